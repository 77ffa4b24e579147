#include "list_file.h"

#include "settings_lines.h"

bool CListFile::Open(const std::string& path) {
    m_strBytes.clear();
    m_nPos = 0;
    m_bEnd = !m_File.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone);
    return !m_bEnd;
}

bool CListFile::ReadBlock() {
    if (m_bEnd) return false;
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

bool CListFile::Next(std::string& entry) {
    for (;;) {
        // A line is whole once a line end follows it or the file has ended.
        std::size_t start = m_nPos;
        while (start < m_strBytes.size() && IsSettingsLineEnd(m_strBytes[start])) ++start;
        std::size_t end = start;
        while (end < m_strBytes.size() && !IsSettingsLineEnd(m_strBytes[end])) ++end;
        if (end == m_strBytes.size() && !m_bEnd) {
            ReadBlock();
            continue;
        }
        m_nPos = end;
        if (start == end) return false;
        entry = CleanSettingsLine(std::string_view(m_strBytes).substr(start, end - start));
        if (!entry.empty()) return true;
    }
}
