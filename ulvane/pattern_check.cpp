#include "pattern_check.h"

#include <algorithm>

#include "job_log.h"
#include "job_run.h"

namespace {

int Fault(const char* record, const std::string& name, const std::string& what) {
    // Record names are UTF-8 in the pattern file; the log is ANSI.
    WriteJobLog(DriverText(std::string(record) + " " + name + ": " + what));
    return kJobPatternFile;
}

// Whether some position of a sheet of n takes an entry: an order value
// from 1 to the data count.
bool OrderNamesAnEntry(const CDataAray& pattern, int n) {
    const std::size_t positions = std::min(pattern.m_nDataOrder.size(), static_cast<std::size_t>(std::max(n, 0)));
    return std::any_of(pattern.m_nDataOrder.begin(), pattern.m_nDataOrder.begin() + static_cast<long>(positions),
                       [&](int order) { return order >= 1 && order <= pattern.m_nDataNum; });
}

}  // namespace

int CheckPatternPlacesPages(const CDataAray& pattern, const CBlkAray& blk) {
    if (!blk.m_strShortKey.empty())
        return Fault("BLKARY", blk.m_strName, blk.m_strShortKey + " has too few values");
    const int n = blk.GetPageCount();
    if (n <= 0) return Fault("BLKARY", blk.m_strName, "PTRN places no page");
    if (!(blk.m_paper.x > 0 && blk.m_paper.y > 0)) return Fault("BLKARY", blk.m_strName, "PAPERSZ gives no sheet");
    if (pattern.m_nDataNum <= 0) return Fault("ARYPTRN", pattern.m_strName, "DATANUM places no page");
    if (!OrderNamesAnEntry(pattern, n)) return Fault("ARYPTRN", pattern.m_strName, "DATAORDER places no page");
    return 0;
}
