#include "info_lists.h"

#include <algorithm>

#include "job_log.h"

CInfoLists::CInfoLists() = default;

CInfoLists::~CInfoLists() { RemoveAll(); }

void CInfoLists::RemoveAll() {
    // The ARYLST records only point at the others: they go last.
    m_dataAray.clear();
    m_blkAray.clear();
    m_aryLst.clear();
}

CDataAray* FindDataAray(const CInfoLists& lists, const std::string& name1, const std::string& name2) {
    if (g_UlvState.aryLstMode) {
        for (const auto& a : lists.m_aryLst)
            if (a->m_strName == name2) return a->m_pPtrn;
        return nullptr;
    }
    for (const auto& p : lists.m_dataAray)
        if (p->m_strName == name1) return p.get();
    return nullptr;
}

CBlkAray* FindBlkAray(const CInfoLists& lists, const std::string& name2) {
    if (g_UlvState.aryLstMode) {
        for (const auto& a : lists.m_aryLst)
            if (a->m_strName == name2) return a->m_pBlk;
        return nullptr;
    }
    for (const auto& b : lists.m_blkAray)
        if (b->m_strName == name2) return b.get();
    return nullptr;
}

// ---- page positions ---------------------------------------------------------

int CBlkAray::GetPageCount() const {
    long long n = m_nFreeGrid ? static_cast<long long>(m_nFreeCols) * m_nFreeRows
                              : static_cast<long long>(m_nCols) * m_nRows;
    if (m_nFreeGrid == 0 && (m_nCols <= 0 || m_nRows <= 0)) return 0;
    return static_cast<int>(std::clamp(n, 0LL, static_cast<long long>(INT32_MAX)));
}

UlvanePoint CBlkAray::GetPagePos(int k) const {
    UlvanePoint p = m_ofs;
    if (k < 0) return p;
    if (m_nFreeGrid) {
        const int cols = std::max(m_nFreeCols, 1);
        const size_t c = static_cast<size_t>(k % cols);
        const size_t r = static_cast<size_t>(k / cols);
        for (size_t i = 0; i < c && i < m_stepX.size(); ++i) p.x += m_stepX[i];
        for (size_t i = 0; i < r && i < m_stepY.size() && i < static_cast<size_t>(m_nFreeRows); ++i)
            p.y += m_stepY[i];
        return p;
    }
    // Position 0 is the top left; positions run along a row, rows from the
    // top down (y grows upward).
    if (m_nCols <= 0) return p;
    p.x += (k % m_nCols) * m_dPitchX;
    p.y += (static_cast<double>(m_nRows) - k / m_nCols - 1) * m_dPitchY;
    return p;
}

// ---- page entries -----------------------------------------------------------

int CDataAray::ChgOrder(int n, int k) const {
    int result = k;
    if (m_nTate && (n == 6 || n == 8 || n == 10) && k >= 0 && k < n)
        result = k < n / 2 ? n - 2 - 2 * k : 2 * n - 1 - 2 * k;
    WriteJobLogF("ChgOrder::m_nTate=%d,%d=>%d", m_nTate, k, result);
    return result;
}

int CDataAray::EntryAt(int k, int n) const {
    if (k < 0 || k >= n) return -1;
    // The turned order first, then the bounds of the data order, so that a
    // remapped position never reads past its values.
    if (m_nDataNum > 4) k = ChgOrder(n, k);
    return OrderedEntry(k);
}

int CDataAray::OrderedEntry(int k) const {
    if (k < 0 || static_cast<size_t>(k) >= m_nDataOrder.size()) return -1;
    // Order numbers count from 1; any int can come from the job data.
    const int order = m_nDataOrder[static_cast<size_t>(k)];
    if (order <= 0 || order > m_nDataNum) return -1;
    return order - 1;
}

bool CDataAray::GetEntry(int k, int n, UlvaneEntryView& out) const {
    static const std::string kEmpty;
    const int e = EntryAt(k, n);
    if (e < 0) return false;
    out.repeatCount = m_nRepeatCnt;
    out.index = e;
    if (static_cast<size_t>(e) < m_entries.size()) {
        const UlvanePageEntry& entry = m_entries[static_cast<size_t>(e)];
        out.defName = &entry.defName;
        out.recordText = &entry.recordText;
        out.pageName = &entry.pageName;
        out.pagePath = &entry.pagePath;
    } else {
        // An entry the job data did not fill: no definition, no record.
        out.defName = out.recordText = out.pageName = out.pagePath = &kEmpty;
    }
    return true;
}

const std::string* CDataAray::GetPageFile(int k, int n) const {
    const int e = EntryAt(k, n);
    if (e < 0 || static_cast<size_t>(e) >= m_entries.size()) return nullptr;
    const UlvanePageEntry& entry = m_entries[static_cast<size_t>(e)];
    if (entry.defName.empty() || entry.pagePath.empty()) return nullptr;
    return &entry.pagePath;
}
