#include "ansi_text.h"

#include "platform/codepage.h"
#include "platform/file.h"

void CAnsiText::Convert(std::string_view utf8, std::string& out) {
    platform::Utf8ToAnsi(utf8, out, platform::AnsiReplacement{kGetaMark, &m_nCount});
}

std::string AnsiKey(std::string_view utf8) {
    std::string out;
    platform::Utf8ToAnsi(utf8, out, platform::AnsiReplacement{CAnsiText::kGetaMark});
    return out;
}

void LogSubstitutions(std::string_view pageFile, std::size_t count) {
    platform::File log;
    if (!log.Open("vostrel_u.log", platform::File::kModeWrite | platform::File::kModeCreate |
                                       platform::File::kModeNoTruncate | platform::File::kShareDenyNone))
        return;
    std::string line = "MidToEps fn[" + std::string(pageFile) + "] geta[" + std::to_string(count) + "]\r\n";
    try {
        log.SeekToEnd();
        log.Write(line.data(), line.size());
    } catch (const platform::FileException&) {
        // The log is a note beside the conversion; its failure changes nothing.
    }
}
