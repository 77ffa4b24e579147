// The list file of page files of a list conversion: read in blocks of
// 2048 bytes, split by the line rule of the settings files (CR, LF, NUL or
// 0x1A end a line, blank lines and "//" comments are skipped, blanks and
// tabs around a name dropped). A line cut by the end of a block goes on in
// the next one; the last line counts without a line end too. Lines of any
// length.
#pragma once

#include <string>

#include "platform/file.h"

class CListFile {
public:
    static constexpr std::size_t kBlockSize = 2048;

    // Opens the list for reading from its beginning; false when it cannot
    // be opened.
    bool Open(const std::string& path);
    // The next name of the list; false at its end (or at a read error).
    bool Next(std::string& entry);

private:
    // Reads the next block onto the bytes not yet taken; false at the end.
    bool ReadBlock();

    platform::File m_File;
    std::string m_strBytes;
    std::size_t m_nPos = 0;
    bool m_bEnd = true;
};
