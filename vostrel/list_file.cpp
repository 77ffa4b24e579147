/*
 * Reads the list file in blocks and hands back one cleaned name per call. Open resets the buffer
 * and the end flag. Next finds each line between line ends and calls ReadBlock whenever a line
 * runs into the buffer's end before the file has ended. A line longer than kMaxLine gives back
 * only its start, and SkipRestOfLine reads past the rest.
 */
#include "list_file.h"

#include "settings_lines.h"

bool CListFile::Open(const std::string& path) {
    m_strBytes.clear();
    m_nPos = 0;
    m_File.Close();
    m_bEnd = !m_File.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone);
    return !m_bEnd;
}

bool CListFile::ReadBlock() {
    if (m_bEnd) return false;
    // Dropping the bytes already taken keeps only the unfinished line in the buffer before the new
    // block is added.
    m_strBytes.erase(0, m_nPos);
    m_nPos = 0;
    const std::size_t had = m_strBytes.size();
    m_strBytes.resize(had + kBlockSize);
    std::size_t got = 0;
    try {
        got = m_File.Read(m_strBytes.data() + had, kBlockSize);
    } catch (const platform::FileException&) {
        got = 0;
    }
    m_strBytes.resize(had + got);
    if (got == 0) {
        m_bEnd = true;
        m_File.Close();
    }
    return got != 0;
}

void CListFile::SkipRestOfLine() {
    for (;;) {
        while (m_nPos < m_strBytes.size() && !IsSettingsLineEnd(m_strBytes[m_nPos])) ++m_nPos;
        if (m_nPos < m_strBytes.size() || !ReadBlock()) return;
    }
}

CListFile::Entry CListFile::Next(std::string& entry) {
    for (;;) {
        // A line is whole once a line end follows it or the file has ended.
        std::size_t start = m_nPos;
        while (start < m_strBytes.size() && IsSettingsLineEnd(m_strBytes[start])) ++start;
        std::size_t end = start;
        while (end < m_strBytes.size() && !IsSettingsLineEnd(m_strBytes[end])) ++end;
        // This check comes before any further read, so one line never holds much more than
        // kMaxLine plus a block.
        if (end - start > kMaxLine) {
            // Too long for a name: unless it is a comment, only its start
            // is kept, to be named.
            const std::string_view head = std::string_view(m_strBytes).substr(start, kMaxLine);
            const std::size_t text = head.find_first_not_of(" \t");
            const bool comment = text != std::string_view::npos && head.substr(text).starts_with("//");
            entry = CleanSettingsLine(head);
            m_nPos = start + kMaxLine;
            SkipRestOfLine();
            if (comment) continue;
            return Entry::kTooLong;
        }
        if (end == m_strBytes.size() && !m_bEnd) {
            // Going back to start lets the partial line be scanned again once ReadBlock has
            // dropped the bytes before it.
            m_nPos = start;
            ReadBlock();
            continue;
        }
        m_nPos = end;
        // Start meets end only when the file has ended, because an earlier return would have read
        // more.
        if (start == end) return Entry::kEnd;
        entry = CleanSettingsLine(std::string_view(m_strBytes).substr(start, end - start));
        // Blank lines and comments clean to nothing and are skipped.
        if (!entry.empty()) return Entry::kName;
    }
}
