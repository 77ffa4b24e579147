/*
 * Reports a message box without waiting for an answer: the caption and text go to standard error
 * and to the installed sink, if there is one, and the default answer comes back.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/codepage.h"

namespace platform {
namespace {
MessageSink g_sink = nullptr;

int DefaultAnswer(unsigned type) {
    // Only the low four bits choose the button set, so icon flags leave the answer unchanged.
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
