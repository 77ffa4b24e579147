// The list file of page files of a list conversion: read in blocks of
// 2048 bytes, split by the line rule of the settings files (CR, LF, NUL or
// 0x1A end a line, blank lines and "//" comments are skipped, blanks and
// tabs around a name dropped). A line cut by the end of a block goes on in
// the next one; the last line counts without a line end too.
//
// Only a regular file is read as a list: a device or a pipe could give
// lines without end, or none. A line is held up to kMaxLine bytes, the
// longest name of a file: a longer one is read past without being held,
// so that memory stays flat whatever the list holds.
#pragma once

#include <string>

#include "platform/file.h"

class CListFile {
public:
    static constexpr std::size_t kBlockSize = 2048;
    static constexpr std::size_t kMaxLine = 4096;

    // What Next found.
    enum class Entry {
        kName,     // a name of the list
        kTooLong,  // a line longer than kMaxLine (that is no comment): its start
        kEnd,      // the end of the list (or a read error)
    };

    // Opens the list (a regular file) for reading from its beginning; false
    // when it cannot be opened.
    bool Open(const std::string& path);
    // The next name of the list, or of a line too long for a name the
    // start (cleaned as a name is).
    Entry Next(std::string& entry);

private:
    // Reads the next block onto the bytes not yet taken; false at the end.
    bool ReadBlock();
    // Drops the bytes from m_nPos up to the next line end (or the end of
    // the list), reading blocks as needed.
    void SkipRestOfLine();

    platform::File m_File;
    std::string m_strBytes;
    std::size_t m_nPos = 0;
    bool m_bEnd = true;
};
