// The heading item (MIDASI): prints its value only when it differs from the
// value it last printed, or when its upper heading (UPPERITEM) prints in the
// same record, so that records sorted by a key get one heading per group. A
// suppressed heading takes no room. The value counts as printed when the
// heading is written, so a fit retried after a reduction, in another
// pattern or on the next page decides as the first one did.
#pragma once

#include <string>

#include "layout/items/midasi_state.h"
#include "layout/text/std_item.h"

class CMidasiItem : public CStdItem {
 public:
  // First-position states.
  enum : int { kNotFirst = 0, kFirstOnPage = 1, kFirstOffsetApplied = 2 };
  // The first-position flag of a block that stands first on its page.
  static constexpr int kPageFirstFlag = 4096;

  CMidasiItem() : CStdItem(kKindStdItem) {}
  ~CMidasiItem() override;

  int IsMidasiItem() override { return 1; }
  int IsMidasiOut() override { return m_State.IsPrinted() ? 1 : 0; }
  int IsMidasiChg() override { return m_State.SameAsPrinted(GetValueText()) ? 1 : 0; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  // PGFSTOFFSET x,y[,n], UPPERITEM, LNSIZE, OFFSET x,y.
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int CheckFit(double* size, int* pos) override;
  int OutputItem() override;
  void OffsetLinePos(CDblPoint* at) override {
    at->x += m_Offset.x;
    at->y += m_Offset.y;
  }

  void SetFirstPos(int flags) override {
    m_nFirstPos = flags == kPageFirstFlag ? kFirstOnPage : kNotFirst;
  }
  // The page-first offset across the block (y) and its count, once it
  // was applied to the heading.
  bool GetFirstOffset(double* offset, int* count) override;
  void AddLineSize(double* units) override;

  const std::string& GetPrintedValue() const { return m_State.PrintedValue(); }
  CdbDefBase* GetUpperItem() const { return m_pUpper; }
  double GetPrintedLineSize() const { return m_dPrintedLineSize; }

 private:
  CMidasiState m_State;
  double m_dLineSize = 0.0;
  double m_dPrintedLineSize = 0.0;
  CDblPoint m_Offset;
  int m_nFirstPos = kNotFirst;
  CDblPoint m_PageFirstOffset;
  int m_nPageFirstCount = 0;
  std::string m_strUpperName;
  CdbDefBase* m_pUpper = nullptr;  // an entry's item of the same pattern, not owned
};
