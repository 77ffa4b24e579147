/*
 * Handles the long-name item: it reads CHARCNT, copies its counts, and reshapes each value with
 * SplitLongName before the standard item stores it.
 */
#include "layout/items/ap_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/name_split.h"
#include "util/number_util.h"

CAPItem::~CAPItem() = default;

CdbDefBase* CAPItem::Clone() { return CopyTo(new CAPItem); }

CdbDefBase* CAPItem::CopyTo(CdbDefBase* dst) {
  // A target that is not a CAPItem, or the item itself, keeps its counts, but the standard item's
  // copy still runs on it.
  if (auto* d = dynamic_cast<CAPItem*>(dst); d && d != this) {
    d->m_nCharCnt = m_nCharCnt;
    d->m_nSecondCnt = m_nSecondCnt;
  }
  return CStdItem::CopyTo(dst);
}

int CAPItem::SetAttr(CDefParser* parser) {
  if (parser->Code() != ATR_CHARCNT) return CStdItem::SetAttr(parser);
  m_nCharCnt = StrToInt(parser->Value() ? parser->Value() : "");
  return 0;
}

int CAPItem::SetValue(const char* value) {
  bool notBreak2 = false;
  const std::string& marker = GetNotBreak(&notBreak2);
  // A null value is split as an empty string, using the item's LFCHAR and the NOTBREAK marker; the
  // standard item receives the reshaped text.
  return CStdItem::SetValue(SplitLongName(value ? value : "", GetLFChar(), marker).c_str());
}
