/*
 * Accepts a UTF-8 path only when its CP932 form converts back to exactly the same text.
 */
#include "platform/codepage_path.h"

#include "platform/codepage.h"

namespace platform {

bool Utf8PathToAnsi(std::string_view utf8Path, std::string& ansi) {
    bool lossy = false;
    std::string back;
    if (utf8Path.find('\\') == std::string_view::npos && Utf8ToAnsi(utf8Path, ansi, &lossy) && !lossy &&
        AnsiToUtf8(ansi, back) && back == utf8Path)
        return true;
    // Cleared so that a failure never leaves partial output.
    ansi.clear();
    return false;
}

}  // namespace platform
