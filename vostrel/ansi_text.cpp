/*
 * Thin wrappers over the platform's UTF-8 to CP932 conversion, with the geta mark as the
 * replacement, and the two log lines for substitutions and left-out placed files.
 */
#include "ansi_text.h"

#include "platform/codepage.h"
#include "platform/log_file.h"

void CAnsiText::Convert(std::string_view utf8, std::string& out) {
    // Passing &m_nCount adds this call's substitutions to a count that keeps growing until
    // ResetCount.
    platform::Utf8ToAnsi(utf8, out, platform::AnsiReplacement{kGetaMark, &m_nCount});
}

std::string AnsiKey(std::string_view utf8) {
    std::string out;
    // No counter is passed, so table keys never touch a page file's geta count.
    platform::Utf8ToAnsi(utf8, out, platform::AnsiReplacement{CAnsiText::kGetaMark});
    return out;
}

void LogSubstitutions(std::string_view pageFile, std::size_t count) {
    // The log is a note beside the conversion; its failure changes nothing.
    platform::AppendToLog("vostrel_u.log",
                          "MidToEps fn[" + std::string(pageFile) + "] geta[" + std::to_string(count) + "]\r\n");
}

void LogPlacedFileLeftOut(std::string_view pageFile, std::string_view file, std::string_view why) {
    platform::AppendToLog("vostrel_u.log", "MidToEps fn[" + std::string(pageFile) + "] image[" + std::string(file) +
                                               "] " + std::string(why) + "\r\n");
}
