/*
 * Implements the CONNECT item, which draws nothing and instead appends its record value to another
 * item's pattern text. SetAttr stores the TOPITEM name, the fixed texts and the flags. SetDefPtr
 * resolves that name among the pattern's entries into m_pTop. SetValue stores each record's value,
 * converted when CODECHG is set. Connect then joins the separator, prefix, value or VALSTR, and
 * suffix, and hands the result to the top item's AppendText. Connect does nothing until SetDefPtr
 * has succeeded, because m_pTop stays null until then.
 */
#include "layout/items/connect_item.h"

#include <algorithm>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/char_util.h"
#include "util/number_util.h"

namespace {

// A single space counts as blank, just as an empty value does, so Connect skips both.
bool IsBlank(std::string_view v) { return v.empty() || v == " "; }

}  // namespace

unsigned ReadCodeChgFlags(const CDefParser* parser) {
  unsigned flags = 0;
  // Only the first four tokens are read and any further ones are ignored; for example, tokens "1",
  // "0", "2" set bit 0 and bit 10, giving 0x401.
  const int n = std::min(parser->TokCount(), 4);
  for (int i = 0; i < n; ++i) {
    const int v = StrToInt(parser->Tok(i));
    if (v == 1) flags |= 1u << i;
    else if (v == 2) flags |= 1u << (8 + i);
  }
  return flags;
}

CdbDefBase* CConnectItem::Clone() { return CopyTo(new CConnectItem); }

CdbDefBase* CConnectItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CConnectItem*>(dst)) {
    d->m_strTopName = m_strTopName;
    d->m_bHasTopName = m_bHasTopName;
    d->m_nFlags = m_nFlags;
    d->m_strPrefix = m_strPrefix;
    d->m_strSuffix = m_strSuffix;
    d->m_strValStr = m_strValStr;
    // m_pTop is not copied; the copy resolves its own top item in SetDefPtr.
    d->m_nCodeChg = m_nCodeChg;
  }
  return CdbDefBase::CopyTo(dst);
}

int CConnectItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_TOPITEM:
      m_strTopName = value;
      m_bHasTopName = true;
      return 0;
    case ATR_STR:
    // Both STR and STR_B set the prefix.
    case ATR_STR_B:
      m_strPrefix = value;
      return 0;
    case ATR_STR_A:  // also S_STR
      m_strSuffix = value;
      return 0;
    case ATR_VALSTR:
      m_strValStr = value;
      // kFixedText makes Connect append VALSTR in place of the record value.
      m_nFlags |= kFixedText;
      return 0;
    case ATR_SWAP:
      if (StrToInt(value) != 0) m_nFlags |= kSwap;
      return 0;
    case ATR_CODECHG:
      m_nCodeChg = ReadCodeChgFlags(parser);
      return 0;
    // DATA is accepted and has no effect here.
    case CMD_DATA:
      return 0;
    default:
      return CdbDefBase::SetAttr(parser);
  }
}

int CConnectItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) {
  // Cleared first so that a failed lookup leaves no pointer from an earlier resolution.
  m_pTop = nullptr;
  CatItemList* e = m_bHasTopName && items
                       ? items->FindDbName(m_strTopName.c_str(), CatItemList::kSearchBoth)
                       : nullptr;
  if (!e || !e->GetItem()) {
    // When no TOPITEM was given, the error names the missing item as "NULL".
    return PointerSetError(GetNamePtr() ? GetNamePtr() : "", AnsiText("TOPITEM名").c_str(),
                           m_bHasTopName ? m_strTopName.c_str() : "NULL");
  }
  m_pTop = e->GetItem();
  return 0;
}

int CConnectItem::SetValue(const char* value) {
  const std::string_view v = value ? value : "";
  // Conversion runs only for a non-empty value with CODECHG flags set; otherwise the value is
  // stored as given.
  if (m_nCodeChg != 0 && !v.empty())
    m_strValue = ChgZenHan(v, m_nCodeChg);
  else
    m_strValue.assign(v);
  return 0;
}

void CConnectItem::Connect() {
  if (!m_pTop || IsBlank(m_strValue)) return;
  // Under SWAP, a top item whose HasValue() returns 0 gets nothing appended.
  if ((m_nFlags & kSwap) && m_pTop->HasValue() == 0) return;
  CPatternItemOps* top = PatternOps(m_pTop);
  if (!top) return;
  std::string text;
  const char* current = m_pTop->GetValueStr();
  // The separator leads only when the top text is non-empty; for example, top "Tokyo", separator "
  // ", prefix "(", value "Chiyoda" and suffix ")" append " (Chiyoda)".
  if (current && *current) text = top->GetSepText();
  text += m_strPrefix;
  text += (m_nFlags & kFixedText) ? m_strValStr : m_strValue;
  text += m_strSuffix;
  top->AppendText(text);
}
