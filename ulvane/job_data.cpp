#include <string_view>

#include "job_log.h"
#include "pattern_file.h"
#include "pagefile/buf_file_vusk.h"
#include "recdata/out_name.h"
#include "util/path_util.h"

void SkipByteOrderMark(std::string& firstLine) {
    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (firstLine.compare(0, kMark.size(), kMark) == 0) firstLine.erase(0, kMark.size());
}

namespace {

// Whether the first field of record opens a quote that the record never
// closes, as the engine's data link reads a field: a quote turns quoting
// on and off, and a separator ends the field only outside quotes.
bool FirstFieldQuoteOpen(std::string_view record, char sep, char quote) {
    bool quoted = false;
    for (const char c : record) {
        if (c == quote) quoted = !quoted;
        else if (c == sep && !quoted) return false;
    }
    return quoted;
}

}  // namespace

void SplitJobLine(std::string_view line, JobLine& out) {
    // Job data is UTF-8: '|' never occurs inside a character, so the line
    // is split at the bytes themselves.
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        out.defName.assign(line);
        out.pageName.clear();
        out.recordText.assign(line);
        out.nameQuoteOpen = false;
        return;
    }
    out.defName.assign(line.substr(0, bar));
    const std::string_view record = line.substr(bar + 1);
    out.recordText.assign(record);
    // The engine reads the record's first field as the page's name, as its
    // data link reads a field: quotes protect a '|', blanks at the ends go.
    out.pageName = FirstFieldOutName(record, '|', '"');
    out.nameQuoteOpen = FirstFieldQuoteOpen(record, '|', '"');
}

namespace {

std::string PageFolder(const std::string& home) {
    return g_UlvState.explicitFolders ? g_UlvState.outDir : home + "UTF\\";
}

}  // namespace

std::string PageFileStem(const std::string& pageName, const std::string& home) {
    if (!IsNameInsideFolder(pageName)) return {};
    return PageFolder(home) + AnsiPath(pageName);
}

std::string PageFilePath(const std::string& pageName, const std::string& home) {
    if (!IsNameInsideFolder(pageName)) return {};
    return PageFolder(home) + AnsiPath(PageFileOfName(pageName));
}

std::string PageLogPath(const std::string& home, const std::string& fileName) {
    return LogPath(PageFolder(home), fileName);
}

int ReadJobDataList(CBufFileVusk& data, CDataAray& pattern, const std::string& home) {
    // The entries grow with the lines read: a DATANUM far beyond the data
    // asks for nothing.
    if (!pattern.m_bEntriesAllocated) {
        pattern.m_entries.clear();
        pattern.m_bEntriesAllocated = true;
    }
    g_UlvState.recordLineCount = 0;
    std::string line;
    JobLine split;
    for (int k = 0; k < pattern.m_nDataNum; ++k) {
        try {
            if (data.ReadLineWithin(line, CBufFileVusk::kPageLineBound) != 0) break;
        } catch (const platform::FileException&) {
            break;
        }
        SplitJobLine(line, split);
        if (!split.recordText.empty()) ++g_UlvState.recordLineCount;
        if (pattern.m_entries.size() <= static_cast<size_t>(k)) pattern.m_entries.resize(static_cast<size_t>(k) + 1);
        UlvanePageEntry& e = pattern.m_entries[static_cast<size_t>(k)];
        e.defName = std::move(split.defName);
        e.recordText = std::move(split.recordText);
        e.pagePath = PageFilePath(split.pageName, home);
        e.pageName = std::move(split.pageName);
        e.nameQuoteOpen = split.nameQuoteOpen;
    }
    return 0;
}
