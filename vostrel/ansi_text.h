// Text that the converter takes from a page file. Page files are UTF-8,
// but every byte rule of the converter and the RKSJ CMaps of the EPS fonts
// are Shift_JIS: texts, font names and image file names are converted to
// CP932 as they are read. A character without a CP932 form, and each byte
// of invalid UTF-8, becomes the geta mark "〓" (never dropped); the count
// of such marks per page file goes to the log "vostrel_u.log".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CAnsiText {
public:
    // "〓" in CP932.
    static constexpr std::string_view kGetaMark = "\x81\xAC";

    // utf8 as CP932 into out; substitutions are counted.
    void Convert(std::string_view utf8, std::string& out);
    std::size_t GetCount() const { return m_nCount; }
    void ResetCount() { m_nCount = 0; }

private:
    std::size_t m_nCount = 0;
};

// Text as CP932 with geta marks, for tables whose Japanese keys are
// compared with the CP932 texts of the page files.
std::string AnsiKey(std::string_view utf8);

// Appends the line of a page file whose texts needed count geta marks to
// "vostrel_u.log" in the current folder (created when missing), as the job
// driver keeps its "ulvane_u.log": opened, one line appended, closed;
// past 256 MiB the file becomes "vostrel_u.log.1".
void LogSubstitutions(std::string_view pageFile, std::size_t count);

// Appends the line of a placed file that the page file's EPS does without
// (LeavePlacedFileOut) to the same log: the page file, the placed file as
// the page file names it, and why.
void LogPlacedFileLeftOut(std::string_view pageFile, std::string_view file, std::string_view why);
