// Message boxes in place of the Windows user service. A batch run must never
// stop on a dialog, so a message box only reports: the text goes to standard
// error and to a callback that the host may install; the answer is the
// default button.
#pragma once

#include <string>

namespace platform {

// Button sets and answers as the callers know them from the Windows service.
enum MessageBoxType : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbYesNo = 0x4,
    kMbIconError = 0x10,
    kMbIconWarning = 0x30,
    kMbIconInfo = 0x40,
};
enum MessageBoxAnswer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Callback of the host: text and caption in UTF-8, the type flags.
using MessageSink = void (*)(const char* text, const char* caption, unsigned type);

// Installs the host's callback (nullptr removes it); returns the previous one.
MessageSink SetMessageSink(MessageSink sink);

// Reports text (UTF-8) without blocking and returns the answer of the
// default button: OK, or Yes for a Yes/No box.
int MessageBoxUtf8(const std::string& text, const std::string& caption, unsigned type);

// The same for text and caption in the ANSI code page (CP932), as the
// engine's fixed messages are: both are reported in UTF-8; a byte that is
// not CP932 is reported as '?'.
int MessageBoxAnsi(const std::string& text, const std::string& caption, unsigned type);

}  // namespace platform
