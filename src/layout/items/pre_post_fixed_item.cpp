/*
 * Extends the one-affix item with a prefix and keeps the inherited affix as the suffix. Every step
 * the parent takes for its affix (copying, style lookup, measuring, reducing, resetting) is done
 * first for the prefix and then passed on. SetAttr sends the B codes to the prefix and the A codes
 * to the suffix. SetValue joins an unstyled prefix before the value and an unstyled suffix after
 * it.
 */
#include "layout/items/pre_post_fixed_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"

CPrePostFixedItem::~CPrePostFixedItem() = default;

CdbDefBase* CPrePostFixedItem::Clone() { return CopyTo(new CPrePostFixedItem); }

CdbDefBase* CPrePostFixedItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CPrePostFixedItem*>(dst); d && d != this) m_Prefix.CopyTo(d->m_Prefix);
  return CPostFixedItem::CopyTo(dst);
}

int CPrePostFixedItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_STR:
    case ATR_STR_B:
      m_Prefix.text = value;
      return 0;
    case ATR_STR_A:  // also S_STR
      m_Affix.text = value;
      return 0;
    case ATR_STYLEREF_B:
      m_Prefix.styleName = value;
      return 0;
    case ATR_STYLEREF_A:
      m_Affix.styleName = value;
      return 0;
    default:
      return CStdItem::SetAttr(parser);
  }
}

int CPrePostFixedItem::ResolveAffixes(CatDefTemp* registry) {
  // The prefix is looked up first; if it fails, the suffix is never tried.
  if (m_Prefix.Resolve(registry) != 0) return -1;
  return m_Affix.Resolve(registry) != 0 ? -1 : 0;
}

int CPrePostFixedItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  if (ResolveAffixes(registry) != 0) return -1;
  // Calls CStdItem directly and skips the parent's SetDefPtr, since both affix styles were just
  // resolved.
  return CStdItem::SetDefPtr(registry, items);
}

// An empty value gets no affixes. With unstyled "(" and ")", the value "3" becomes "(3)", while an
// empty value stays empty.
int CPrePostFixedItem::SetValue(const char* value) {
  const std::string v = value ? value : "";
  const int r = CStdItem::SetValue(
      (m_Prefix.HasStyle() || v.empty() ? v : m_Prefix.text + v).c_str());
  if (!m_Affix.HasStyle() && !v.empty()) AppendText(m_Affix.text);
  return r;
}

int CPrePostFixedItem::CheckFit(double* size, int* pos) {
  m_Prefix.Measure(GetValueText().empty());
  return CPostFixedItem::CheckFit(size, pos);
}

int CPrePostFixedItem::ReduceSize() {
  m_Prefix.Reduce(GetValueText().empty());
  return CPostFixedItem::ReduceSize();
}

void CPrePostFixedItem::ResetState(int keep) {
  if (keep == 0) m_Prefix.ResetReductions();
  CPostFixedItem::ResetState(keep);
}

void CPrePostFixedItem::AdjustAffixAlign(AffixLine& line) {
  // When the call for a styled prefix returns true, the suffix's adjustment is skipped.
  if (m_Prefix.Style() && AlignForStyledAffix(line)) return;
  CPostFixedItem::AdjustAffixAlign(line);
}
