#include "platform/message_box.h"

#include <cstdio>

#include "platform/codepage.h"

namespace platform {
namespace {
MessageSink g_sink = nullptr;

// CP932 -> UTF-8 that never fails: a message is shown even when a byte of
// it is not CP932.
std::string AnsiToUtf8Lenient(const std::string& ansi) {
    std::string out;
    if (AnsiToUtf8(ansi, out)) return out;
    out.clear();
    size_t i = 0;
    while (i < ansi.size()) {
        size_t n = IsAnsiLeadByte(static_cast<unsigned char>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
        std::string piece;
        if (AnsiToUtf8(std::string_view(ansi).substr(i, n), piece)) {
            out += piece;
            i += n;
        } else {
            out += '?';
            i += 1;
        }
    }
    return out;
}

int DefaultAnswer(unsigned type) {
    return (type & 0xF) == kMbYesNo ? kIdYes : kIdOk;
}
}  // namespace

MessageSink SetMessageSink(MessageSink sink) {
    MessageSink previous = g_sink;
    g_sink = sink;
    return previous;
}

int MessageBoxUtf8(const std::string& text, const std::string& caption, unsigned type) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    if (g_sink) g_sink(text.c_str(), caption.c_str(), type);
    return DefaultAnswer(type);
}

int MessageBoxAnsi(const std::string& text, const std::string& caption, unsigned type) {
    return MessageBoxUtf8(AnsiToUtf8Lenient(text), AnsiToUtf8Lenient(caption), type);
}

}  // namespace platform
