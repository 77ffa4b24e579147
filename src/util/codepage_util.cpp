/*
 * Wraps the platform code-page conversions in the engine's integer convention: on failure the
 * output is cleared and 0 returned, on success a count or 1.
 */
#include "util/codepage_util.h"

#include "platform/codepage.h"

int Utf8ToWide(std::string_view src, std::u16string& dst) {
    if (!platform::Utf8ToWide(src, dst)) {
        dst.clear();
        return 0;
    }
    // An empty input also gives 0, just as a failure does.
    return static_cast<int>(dst.size());
}

int Utf8ToAnsi(std::string_view utf8, std::string& out) {
    if (!platform::Utf8ToAnsi(utf8, out)) {
        out.clear();
        return 0;
    }
    return 1;
}

// A null pointer is handled here because it cannot become a string_view.
int Utf8ToAnsi(const char* utf8, std::string& out) {
    if (!utf8) {
        out.clear();
        return 0;
    }
    return Utf8ToAnsi(std::string_view(utf8), out);
}

int AnsiToWide(const char* ansi, std::u16string& out) {
    out.clear();
    if (!ansi) return 0;
    if (!platform::AnsiToWide(ansi, out)) {
        out.clear();
        return 0;
    }
    return 1;
}

int AnsiToUtf8(const char* ansi, std::string& out) {
    out.clear();
    if (!ansi) return 0;
    if (!platform::AnsiToUtf8(ansi, out)) {
        out.clear();
        return 0;
    }
    // The +1 counts the terminator, so a successful empty result still returns 1.
    return static_cast<int>(out.size()) + 1;
}
