/*
 * Implements the even/odd item, which places its text at EVENPOS or ODDPOS depending on the parity
 * of its value. An optional FORMAT wraps the value text before it is stored. SetAttr parses both
 * positions and the format, and SetValue picks the position first and then stores the value.
 */
#include "layout/items/even_odd_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/point_tokens.h"

CEvenOddItem::~CEvenOddItem() = default;

CdbDefBase* CEvenOddItem::Clone() { return CopyTo(new CEvenOddItem); }

CdbDefBase* CEvenOddItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CEvenOddItem*>(dst); d && d != this) {
    d->m_EvenPos = m_EvenPos;
    d->m_OddPos = m_OddPos;
    d->m_Format = m_Format;
  }
  return CStdItem::CopyTo(dst);
}

int CEvenOddItem::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_EVENPOS: m_EvenPos = ReadPointTokens(parser); return 0;
    case ATR_ODDPOS: m_OddPos = ReadPointTokens(parser); return 0;
    case ATR_FORMAT: {
      const char* value = parser->Value() ? parser->Value() : "";
      m_Format = ParseValueFormat(value);
      if (!m_Format)
        DefineError(parser->FileName().c_str(), parser->LineNo(), ATR_FORMAT, LogText(value).c_str());
      return 0;
    }
    default: return CStdItem::SetAttr(parser);
  }
}

int CEvenOddItem::SetValue(const char* value) {
  const std::string v = value ? value : "";
  const std::optional<CDblPoint>& pos = IsOddValue(v) ? m_OddPos : m_EvenPos;
  // A position that was not defined leaves the item where it already stands.
  if (pos) SetPosXY(*pos);
  if (!m_Format) return CStdItem::SetValue(v.c_str());
  return CStdItem::SetValue(ApplyValueFormat(*m_Format, v).c_str());
}
