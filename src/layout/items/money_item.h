// The money item (MONEY): an amount written with Japanese units between a
// prefix (STR_B) and a suffix (STR_A): with UTYPE 1 and KETA 0, 1234567 is
// 123万4千5百67. KETA gives implied trailing zeros.
#pragma once

#include <string>

#include "layout/text/std_item.h"

class CMoneyItem : public CStdItem {
 public:
  CMoneyItem() : CStdItem(kKindStdItem) {}
  ~CMoneyItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  // The amount's text is the item's text as it stands; an empty value is
  // a blank item (NULLSTR applies).
  int SetValue(const char* value) override;

 private:
  int m_nUnitType = 0;
  int m_nKeta = 0;
  std::string m_strPrefix;
  std::string m_strSuffix;
};
