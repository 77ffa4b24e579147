// The root page of a layout definition (PAGEDEF): one per run. The run asks
// it for the name of the next page file and lets it lay out and write one
// page into the open page file; the page owns everything a page consists of
// (data-file list, page numbering and output naming, the block reference
// that reads records and places blocks, ruled lines, page number, running
// head, imposition and layout files).
//
// The operations the run drives are virtual so that the run can be driven
// by another page object (a host test, for one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/db_box.h"
#include "geometry/dbl_point.h"
#include "layout/rules/keisen_chain.h"

class CdbBlockRef;
class CdbNonburuRef;
class CdbHasiraRef;
class CBlkAryList;
class CatLayoutFile;
class CNameList;
class CdbDbLink;

class CdbPage : public CdbBox {
public:
    CdbPage();
    ~CdbPage() override;

    using CdbDefBase::SetDefPtr;
    using CdbDefBase::SetItemInfo;

    // The page's own attributes: data files, page numbers, output naming,
    // NOITEMS and PAGEOFST; the rest (SIZE, MARGIN, NAME ...) goes to the box.
    int SetAttr(CDefParser* parser) override;
    // The same with the parser's values taken apart.
    int ApplyPageAttr(int code, const char* value, int nTok, const std::string* tokens);

    // Resolves the page's references once the whole definition is read:
    // its ruled lines, its block reference (its failure is returned), page
    // number, running head and imposition (-1 when one fails).
    int SetDefPtr(CatDefTemp* registry);

    // Forms the name of the next page file: 0 formed, 1 past the last page
    // number, else the block reference's answer. On 0 the file-name part is
    // also kept as the page's current name. The page counter never passes
    // the last page number.
    virtual int NextOutName(std::string& name);
    // The page range has ended (NextOutName answered 1): when the data still
    // holds a record to lay out (in item mode: the host's items of this
    // call), one execution error names that record and the last page
    // number, and its result by ERRMODE is returned; else 0.
    int ReportRecordsLeft();
    // Whether the last name NextOutName formed came from the record data
    // (the data link's output-name item).
    bool IsNamedByRecord() const { return m_bNamedByRecord; }
    // The page of the number NextOutName took last is not made (its data
    // file has ended): the next page takes that number again.
    void GiveBackPageNumber();
    // The page of such a name cannot be opened: its record is passed and
    // reported (its number and name); the next record names the next page.
    int RefuseNamedRecord();
    // Lays out one page into the open page file: 0, 20 (the data ended on
    // this page), 30 (a block ended the page and names its file), or an
    // error; -90 of the block reference becomes -200 under APSELECT, else
    // -100.
    virtual int OutputPage(const std::string& name);
    // Whether the page OutputPage laid out last holds a record: a page
    // that found none (its data had ended, MAXREC was passed) is no page.
    bool HeldRecord() const { return m_bHeldRecord; }

    // A data file of the run replaces the definition's DBFILE list; the
    // list then goes to the block reference.
    void SetDataFileList();
    // The PAGEOFST record (four values), or null when none was given.
    const double* GetPageOffset() const { return m_nPageOfst ? m_dPageOfst : nullptr; }
    // The page size of the header instead of the page's own: (0, 0) none.
    void SetPageSize(const double size[2]);
    const double* GetHostSize() const { return m_HostSize; }

    // Data-file questions, answered by the block reference and its data
    // link; without them: not before BEGREC, not at the end, no next file.
    virtual int IsBeforeBegRec();
    virtual int IsDataEnd();
    virtual void CloseDataFile();
    virtual int HasNextDataFile();
    // Item mode: 0 when the data holds a line for the host's call, else the
    // report of what is missing (CdbBlockRef::CheckHostRecord).
    virtual int CheckHostRecord();
    // Record text in memory for the data link; -1220 without one.
    int SetRecordText(const char* text);
    // The host's item records: pass 0 applies them, pass 1 writes back.
    int SetItemInfo(iteminfo* items, int n, int pass);

    // The current size less the margins (MARGIN: left, right, bottom, top).
    int GetMaxLimit(CDblPoint* out) override;
    // A page always lies at (0, 0).
    int GetAbsPos(CDblPoint* out) override;

    int GetCurPage() const { return m_nCurPage; }
    const std::string& GetCurName() const { return m_strCurName; }
    CNameList* GetDataFiles() const { return m_pDataFiles.get(); }
    CdbBlockRef* GetBlockRef() const { return m_pBlockRef; }
    // The data link of the block reference, or null.
    CdbDbLink* GetLink() const;

protected:
    // The page header: "<HD PSIZE=w,h>", "<HD TPOS=0>" for TPOS NOP, and
    // "<HD RGB=n>"; 0 or the writer's error.
    int WriteHeader();
    // The entry a NONBURUREF or HASIRAREF command opens.
    CdbDefBase* NestedPageEntry(int code);
    // The imposition of the page named name: 0 imposed (the page's current
    // size becomes the sheet's), 1 not imposed, else the failure.
    int ImposePage(const std::string& name, CdbDefBase* lastPattern);

    double m_HostSize[2] = {0.0, 0.0};
    int32_t m_nFirstPage = 0;
    int32_t m_nLastPage = 10000;
    int32_t m_nCurPage = 0;
    int32_t m_nPrevPage = 0;  // before NextOutName took the current one
    bool m_bNamedByRecord = false;
    bool m_bHeldRecord = false;
    std::unique_ptr<CNameList> m_pDataFiles;
    std::string m_pszOutFile;
    std::string m_pszOutPath;
    CdbBlockRef* m_pBlockRef = nullptr;
    CdbNonburuRef* m_pNonburu = nullptr;
    CdbHasiraRef* m_pHasira = nullptr;
    CKeisenChain m_Keisen;  // KEISEN, KAKOMIKEI
    CBlkAryList* m_pBlkAryList = nullptr;
    std::string m_pszAryItem;
    std::unique_ptr<CatLayoutFile> m_pLayout;  // LAYOUT
    int16_t m_nPageOfst = 0;
    double m_dPageOfst[4] = {0.0, 0.0, 0.0, 0.0};
    std::string m_strCurName;
    // The size the page had before an imposition gave it the sheet's; the
    // next page is laid out on the page again.
    CDblPoint m_SizeBeforeSheet;
    bool m_bOnSheet = false;
};

// The file-name part of a page name formed from the OUTFILE format: every
// conversion of the format takes the page number (a format is accepted only
// with one integer conversion, see IsPageNameFormat).
std::string FormatPageName(const std::string& format, int pageNo);
// Whether format holds exactly one integer conversion (d, i, u, o, x, X with
// flags, width and precision) and otherwise only "%%".
bool IsPageNameFormat(const std::string& format);
