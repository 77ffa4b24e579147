// The sheet item (ITEMDEF TYPE SHEET): a block item whose pattern is laid
// out once for every record of a data file of its own, one row per record,
// like the rows of a table. The rows are laid out and written while the
// item is fitted, so its output writes nothing more.
//
// The data file is named by FNAME (a relative name against the definition
// folder, as INCLUDE names are) and cut into records by the data link that
// DBLINKREF names. The sheet reads through a reading state of its own,
// never through the records of the page's block references, and starts at
// the file's first record at every fit. The first row holds the title
// entries (those without a data item name, or named "@DUMMY"); they are
// written once. Rows step by the row height down the page, or to the right
// with DIRECT X, until MAXREC rows, the end of the data or the link's own
// record limit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/items/block_item.h"

class CdbDbLink;
class CdbItemPtrn;

class CSheetItem : public CBlockItem {
 public:
  CSheetItem();
  ~CSheetItem() override;

  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Lays the rows out and writes them: 0, -100 when the data file cannot
  // be opened, or a layout error of a row.
  int CheckFit(double* size, int* lines) override;                          // 49
  // The rows were written by CheckFit.
  int OutputItem() override { return 0; }                                   // 50
  // Notes the pattern entry that holds the sheet (its cut rows are
  // reported by it), then resolves as a block item.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  // Takes the data link (a pointer-setting error without DBLINKREF or
  // FNAME, or for a link that is not defined), then resolves the patterns
  // against it.
  int SetPtrnDefPtr(CatDefTemp* registry, CdbDbLink* link) override;

  const std::string& GetLinkName() const { return m_strLinkName; }
  const std::string& GetFileName() const { return m_strFileName; }
  char GetDirection() const { return m_cDirect; }
  int GetMaxRec() const { return m_nMaxRec; }
  int GetTitleRows() const { return m_nTitleRows; }
  int GetBodyRows() const { return m_nBodyRows; }
  double GetTitleHeight() const { return m_dTitleHeight; }
  double GetRowHeight() const { return m_dRowHeight; }
  // Rows laid out by the last fit.
  int GetRowsPlaced() const { return m_nRowsPlaced; }

 private:
  // HEIGHTS: count, then the heights.
  void ReadHeights(CDefParser* parser);
  // Fills the active pattern from the next record of the reader: 0 or 1 a
  // row to lay out, 2 the link's record limit, 20 the end of the data or a
  // page end asked for by the data, or a reading error.
  int FillFromRecord(CdbItemPtrn* pattern);
  // Lays out and writes the rows from the item's position on, widening
  // min and max by each row's entries; the position is put back after.
  // Rows end at the sheet's box: the first row past it is not written.
  int LayRows(CdbItemPtrn* pattern, CDblPoint* min, CDblPoint* max);
  // A row that would pass the sheet's box: reported as an item overflow of
  // the sheet (the answer of that report).
  int ReportCut();
  // Title height, row height and body rows from the heights and TITLROW.
  void SumHeights();

  std::string m_strLinkName;
  std::string m_strFileName;
  // The definition's data link, when this item took it from the registry.
  std::unique_ptr<CdbDefBase> m_pLinkObj;
  CdbDbLink* m_pLink = nullptr;             // the definition's link (not owned)
  std::unique_ptr<CdbDbLink> m_pReader;     // this item's own reading state
  char m_cDirect = 'Y';
  int m_nMaxRec = 0;
  int m_nTitleRows = 0;
  int m_nBodyRows = 0;
  std::vector<double> m_Heights;
  double m_dTitleHeight = 0.0;
  double m_dRowHeight = 0.0;
  int m_nRowsPlaced = 0;
  CatItemList* m_pEntry = nullptr;  // the entry holding this item (not owned)
};
