// The records of the imposition pattern file and the page entries of a
// job: ARYLST pairs (CArayLst), ARYPTRN patterns (CDataAray) and BLKARY
// sheets (CBlkAray), held by CInfoLists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ulvane.h"
#include "ulvane_state.h"

class CDataAray;
class CBlkAray;

// An ARYLST record: a named pair of one ARYPTRN and one BLKARY.
class CArayLst {
public:
    std::string m_strName;
    int m_nDataNum = 0;  // DATANUM: kept, not used
    std::string m_strPtrnRef;
    std::string m_strBlkRef;
    // Linked at the end of the pattern file in ARYLST lookup mode; not owned.
    CDataAray* m_pPtrn = nullptr;
    CBlkAray* m_pBlk = nullptr;
};

// One page entry of a job.
struct UlvanePageEntry {
    std::string defName;     // definition file (UTF-8)
    std::string recordText;  // record data of the page, from the page name on
    std::string pageName;    // the page's name, read from the record as the engine reads it (UTF-8)
    std::string pagePath;    // its page file; empty when the page name was refused
    bool nameQuoteOpen = false;  // the page name opens a quote its record never closes
};

// What GetEntry gives for a position.
struct UlvaneEntryView {
    const std::string* defName = nullptr;
    const std::string* recordText = nullptr;
    const std::string* pageName = nullptr;
    const std::string* pagePath = nullptr;
    int repeatCount = 1;
    int index = -1;  // of the entry (0 for the first line after the names)
};

// An ARYPTRN record and the page entries of the current job.
class CDataAray {
public:
    std::string m_strName;
    int m_nDataNum = 0;    // DATANUM: number of page entries
    int m_nRepeatCnt = 0;  // REPEATCNT: positions each page fills
    std::vector<int> m_nDataOrder;  // DATAORDER: 1-based entry per position
    int m_nTate = 0;       // set when the composer turns the sheet

    // Allocated once (data-count entries) by ReadJobDataList.
    std::vector<UlvanePageEntry> m_entries;
    bool m_bEntriesAllocated = false;

    void SetTate() { m_nTate = 1; }
    bool IsOneUp() const { return m_strName == "ULVANE-1-A"; }
    // The repeat count as placement uses it: at least 1.
    int RepeatCount() const { return m_nRepeatCnt < 1 ? 1 : m_nRepeatCnt; }

    // Position k of a sheet of n positions to entry index, or -1 (no page).
    int EntryAt(int k, int n) const;
    // The entry the data order names at position k, before any turned
    // order, or -1.
    int OrderedEntry(int k) const;
    // The entry's definition name, record text and the repeat count for
    // position k; false when position k has no page.
    bool GetEntry(int k, int n, UlvaneEntryView& out) const;
    // The page file for position k; null when position k has no page (its
    // entry has no definition name, or its page name was refused).
    const std::string* GetPageFile(int k, int n) const;
    // The order in which a turned sheet takes its positions (sheets of 6, 8
    // and 10); every call is written to the job log.
    int ChgOrder(int n, int k) const;
};

// A BLKARY record: the sheet.
class CBlkAray {
public:
    std::string m_strName;
    std::string m_strTmb;  // crop-mark file, ANSI code page
    double m_dPitchX = 0, m_dPitchY = 0;
    int m_nCols = 0, m_nRows = 0;
    UlvanePoint m_ofs;     // OFFSET: origin of the page grid
    UlvanePoint m_tmbOfs;  // LOFFSET: origin of the crop-mark file
    UlvanePoint m_paper;   // PAPERSZ: width, height
    int m_nFreeGrid = 0;   // NEW_PTRN
    std::vector<double> m_stepX, m_stepY;
    // Columns and rows of the free grid (steps + 1 each).
    int m_nFreeCols = 0, m_nFreeRows = 0;
    // The first key whose list held fewer numbers than it needs (PTRN
    // four, OFFSET, LOFFSET and PAPERSZ two); empty when none did. The
    // missing numbers read as 0, and a job on this sheet fails.
    std::string m_strShortKey;

    int GetPageCount() const;
    UlvanePoint GetPagePos(int k) const;
};

// CInfoLists, the three record lists of a pattern file that own their
// records, is declared in ulvane.h: a host creates it.

// The pattern and the sheet of a job by the names of its first line.
CDataAray* FindDataAray(const CInfoLists& lists, const std::string& name1, const std::string& name2);
CBlkAray* FindBlkAray(const CInfoLists& lists, const std::string& name2);
