/*
 * Implements the money item. Attributes set the unit type, the implied zeros (KETA), the prefix
 * and the suffix. SetValue passes each non-empty value through MoneyText and stores the result as
 * the item's text.
 */
#include "layout/items/money_item.h"

#include <algorithm>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/money_text.h"
#include "util/number_util.h"

namespace {

// Implied zeros beyond any amount a page can show are not written.
constexpr int kMaxKeta = 255;

}  // namespace

CMoneyItem::~CMoneyItem() = default;

CdbDefBase* CMoneyItem::Clone() { return CopyTo(new CMoneyItem); }

CdbDefBase* CMoneyItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CMoneyItem*>(dst); d && d != this) {
    d->m_nUnitType = m_nUnitType;
    d->m_nKeta = m_nKeta;
    d->m_strPrefix = m_strPrefix;
    d->m_strSuffix = m_strSuffix;
  }
  return CStdItem::CopyTo(dst);
}

int CMoneyItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_STR_B: m_strPrefix = value; return 0;
    case ATR_STR_A: m_strSuffix = value; return 0;  // also S_STR
    case ATR_UTYPE: m_nUnitType = StrToInt(value); return 0;
    // KETA is clamped to 0..255: -3 becomes 0, 300 becomes 255.
    case ATR_KETA: m_nKeta = std::clamp(StrToInt(value), 0, kMaxKeta); return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CMoneyItem::SetValue(const char* value) {
  // An empty or null value skips MoneyText, so no prefix or suffix is written around an empty
  // amount.
  if (!value || !*value) return CStdItem::SetValue("");
  return PutValue(MoneyText(value, m_nUnitType, m_nKeta, m_strPrefix, m_strSuffix).c_str());
}
