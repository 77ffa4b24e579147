// The long-name item (APSPC): a value of more than ten characters without a
// line feed is split onto two lines by the item's LFCHAR (after 8, 9 or 10
// characters as the value grows); a shorter one gets the NOTBREAK marker in
// front so that it stays on one line.
#pragma once

#include "layout/text/std_item.h"

class CAPItem : public CStdItem {
 public:
  CAPItem() : CStdItem(kKindStdItem) {}
  ~CAPItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  // CHARCNT is kept; the split uses fixed thresholds.
  int SetAttr(CDefParser* parser) override;
  int SetValue(const char* value) override;

  int GetCharCount() const { return m_nCharCnt; }

 private:
  int m_nCharCnt = 10;
  int m_nSecondCnt = 8;
};
