/*
 * Inserts a fixed text into a TIME item's value. SetAttr takes the text from any of the three STR
 * attributes and the position from STRPOS. SetValue builds the result with InsertAtWidth and
 * stores it with PutValue. Without a text, values pass unchanged to the standard SetValue.
 */
#include "layout/items/time_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/time_text.h"
#include "util/number_util.h"

CTimeItem::~CTimeItem() = default;

CdbDefBase* CTimeItem::Clone() { return CopyTo(new CTimeItem); }

CdbDefBase* CTimeItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CTimeItem*>(dst); d && d != this) {
    d->m_Insert = m_Insert;
    d->m_nPos = m_nPos;
  }
  return CStdItem::CopyTo(dst);
}

int CTimeItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_STR:
    case ATR_STR_B:
    case ATR_STR_A:  // also S_STR
      m_Insert = value;
      return 0;
    case ATR_STRPOS: m_nPos = StrToInt(value); return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CTimeItem::SetValue(const char* value) {
  if (!m_Insert) return CStdItem::SetValue(value);
  return PutValue(InsertAtWidth(value ? value : "", *m_Insert, m_nPos).c_str());
}
