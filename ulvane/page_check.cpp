#include "page_check.h"

#include <sys/stat.h>

#include <map>

#include "job_log.h"
#include "job_run.h"
#include "pattern_file.h"
#include "platform/file_system.h"
#include "recdata/out_name.h"

namespace {

// A page and its entry, as the log names them: "NAME (entry N)", the
// entries counted from the first line after the names.
std::string PageOf(const std::string& pageName, int index) {
    return DriverText(pageName + " (entry " + std::to_string(index + 1) + ")");
}

// The page file's own name as written (only its folders matched without
// regard to case, as the engine creates it), and whether a regular file
// stands there.
bool RegularFileAt(const std::string& native, struct stat& st) {
    return ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int CheckPagesApart(const CDataAray& pattern, int n, const std::string& home) {
    // Page runs follow the data order unturned: the positions' entries are
    // the order's values.
    std::map<std::string, int> byFile;
    const int positions = static_cast<int>(std::min<std::size_t>(pattern.m_nDataOrder.size(),
                                                                 static_cast<std::size_t>(std::max(n, 0))));
    for (int k = 0; k < positions; ++k) {
        const int e = pattern.OrderedEntry(k);
        if (e < 0 || static_cast<std::size_t>(e) >= pattern.m_entries.size()) continue;
        const UlvanePageEntry& entry = pattern.m_entries[static_cast<std::size_t>(e)];
        if (entry.defName.empty() || entry.pagePath.empty()) continue;
        // The engine would lay the page out with every field of its record
        // in its name: a blank card under a name nobody gave.
        if (entry.nameQuoteOpen) {
            WriteJobLog("Page " + PageOf(entry.pageName, e) +
                        " was not made: its name opens a quote that its record does not close");
            return kJobEngineFailed;
        }
        const auto [it, added] = byFile.emplace(entry.pagePath, e);
        if (added || it->second == e) continue;
        const UlvanePageEntry& other = pattern.m_entries[static_cast<std::size_t>(it->second)];
        if (other.defName == entry.defName && other.recordText == entry.recordText) continue;
        WriteJobLog("Pages " + PageOf(other.pageName, it->second) + " and " + PageOf(entry.pageName, e) +
                    " name one page file: " + PageLogPath(home, PageFileOfName(entry.pageName)));
        return kJobEngineFailed;
    }
    return 0;
}

void RemoveEarlierPage(const std::string& pagePath) {
    const std::string native = platform::ResolveNewFilePath(pagePath);
    struct stat st {};
    if (RegularFileAt(native, st)) platform::DeleteNativeFile(native);
}

std::optional<std::int64_t> MadePageSize(const std::string& pagePath) {
    struct stat st {};
    if (!RegularFileAt(platform::ResolveNewFilePath(pagePath), st)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

void LogPageNotMade(const UlvaneEntryView& entry, const std::string& why) {
    WriteJobLog("Page " + PageOf(*entry.pageName, entry.index) + " was not made: " + why);
}

void LogEngineFailed(const UlvaneEntryView& entry, int result) {
    WriteJobLog("Page " + PageOf(*entry.pageName, entry.index) + ": OrlathMain4 ret[" + std::to_string(result) + "]");
}
