/*
 * Implements the placeholder item, which keeps its record value for other items to read and may
 * shift the page file's offsets. SetAttr turns positive CHGCOL, CHGPAGE and OFFSET values into
 * flag bits and collects SUBSTLIST pairs into a condition list. SetValue applies the offsets and
 * then substitutes the value.
 */
#include "layout/items/dummy_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "pagefile/out_file_vusk.h"
#include "recdata/vallist.h"
#include "util/number_util.h"

CDummyItem::CDummyItem() : CdbDefBase(0) {}

CDummyItem::~CDummyItem() = default;

CdbDefBase* CDummyItem::Clone() {
  auto* copy = new CDummyItem;
  copy->m_nFlags = m_nFlags;
  // Clone deep-copies the substitution list, so each copy owns its own list.
  if (m_pSubst) copy->m_pSubst.reset(static_cast<CCondList*>(m_pSubst->Clone()));
  return CdbDefBase::CopyTo(copy);
}

int CDummyItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  // A bit is set only for a value above zero; zero or a negative value leaves it unset, and no
  // attribute ever clears a bit.
  auto flagIfPositive = [&](int bit) {
    if (StrToInt(value) > 0) m_nFlags |= bit;
    return 0;
  };
  switch (parser->Code()) {
    case ATR_CHGCOL: return flagIfPositive(kChgCol);
    case ATR_CHGPAGE: return flagIfPositive(kChgPage);
    case ATR_OFFSET_X: return flagIfPositive(kOffsetX);
    case ATR_OFFSET_Y: return flagIfPositive(kOffsetY);
    case ATR_SUBSTLIST:
      // The list is created by the first SUBSTLIST line, and each later line adds a pair to it.
      if (!m_pSubst) m_pSubst = std::make_unique<CCondList>();
      m_pSubst->AddCond(parser->Tok(0), parser->Tok(1), kCondSubst);
      return 0;
    default:
      return CdbDefBase::SetAttr(parser);
  }
}

int CDummyItem::SetValue(const char* value) {
  const std::string_view v = value ? value : "";
  // The offsets are read from the raw value before substitution, so a substituted text does not
  // change them.
  if (m_nFlags & kOffsetX) g_OutFile.SetOfstX(StrToDbl(v));
  if (m_nFlags & kOffsetY) g_OutFile.SetOfstY(StrToDbl(v));
  const std::string* subst = m_pSubst ? m_pSubst->SearchSubst(v) : nullptr;
  if (subst)
    m_strValue = *subst;
  else
    m_strValue.assign(v);
  return 0;
}

int CDummyItem::GetValueInt() { return StrToInt(m_strValue); }
