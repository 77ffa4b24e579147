/*
 * Holds the user type of a user item and, for type 1, a character count (CHARCNT, 10 unless given)
 * plus the current record's two-part split. Clone and CopyTo carry the type and the count but not
 * the split. ResetState empties the split before the base reset.
 */
#include "layout/items/user_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "util/number_util.h"

CUserItem::~CUserItem() = default;

CdbDefBase* CUserItem::Clone() { return CopyTo(new CUserItem(m_nUserType)); }

CdbDefBase* CUserItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CUserItem*>(dst); d && d != this) d->m_nUserType = m_nUserType;
  return CStdItem::CopyTo(dst);
}

CUserItem_1::~CUserItem_1() = default;

CdbDefBase* CUserItem_1::Clone() { return CopyTo(new CUserItem_1); }

CdbDefBase* CUserItem_1::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CUserItem_1*>(dst); d && d != this) d->m_nCharCnt = m_nCharCnt;
  return CUserItem::CopyTo(dst);
}

int CUserItem_1::SetAttr(CDefParser* parser) {
  // Every other attribute goes to CStdItem, since CUserItem handles none itself.
  if (parser->Code() != ATR_CHARCNT) return CStdItem::SetAttr(parser);
  m_nCharCnt = StrToInt(parser->Value() ? parser->Value() : "");
  return 0;
}

void CUserItem_1::ResetState(int keep) {
  m_Parts = TwoParts{};
  CUserItem::ResetState(keep);
}
