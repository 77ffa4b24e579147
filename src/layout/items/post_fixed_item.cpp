/*
 * Implements the one-affix item and the affix record it holds. Definition attributes set the affix
 * text and style name, and SetDefPtr looks the style up in the registry before the base item
 * resolves. SetValue joins an unstyled affix into the value text, before or after it as Follows()
 * says. A styled affix stays apart: CheckFit and ReduceSize measure and shrink it in its own style
 * before the base item works on the value. WritePreStr and WritePostStr then draw it beside the
 * composed lines through DrawAffix.
 */
#include "layout/items/post_fixed_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/text/cdb_txt_style.h"
#include "measure/pitch_char.h"
#include "pagefile/out_file_vusk.h"

CItemAffix::CItemAffix() = default;
CItemAffix::~CItemAffix() = default;

// The resolved style and the width are not copied. The copy drops its own, so its Resolve and
// Measure have to fill them again.
void CItemAffix::CopyTo(CItemAffix& dst) const {
  dst.text = text;
  dst.styleName = styleName;
  dst.style.reset();
  dst.width = 0.0;
}

// The old style is cleared first, so a failed lookup leaves none. An empty name means an unstyled
// affix and succeeds.
int CItemAffix::Resolve(CatDefTemp* registry) {
  style.reset();
  if (styleName.empty()) return 0;
  auto* found =
      dynamic_cast<CdbTxtStyle*>(registry ? registry->SearchDefPtr(kKindTxtStyle, styleName.c_str())
                                          : nullptr);
  if (!found) return -1;
  style.reset(found);
  return 0;
}

namespace {

// The measuring takes the affix style's fonts, its half-width switches
// (YAKUH, SUJIH, KANA) and the sizes of its scripts, as the affix is drawn
// in that style: not those the item measured before it left.
void MeasureInStyle(const CdbTxtStyle& style) {
  SetPitchMode(style.GetPitchSwitch('S'), style.GetPitchSwitch('Y'), style.GetPitchSwitch('K'));
  SetPitchFont(style.GetFontJ().c_str(), style.GetFontE().c_str(), style.GetFontN().c_str());
  SetPitchRate(style.GetCurSize(), style.GetScriptSize(1), style.GetScriptSize(2));
}

}  // namespace

// Width goes back to 0 before the check, so an unstyled affix or an empty value adds no width to
// the fit.
void CItemAffix::Measure(bool valueEmpty) {
  width = 0.0;
  if (!style || valueEmpty) return;
  MeasureInStyle(*style);
  width = style->GetTextWidth(text);
}

void CItemAffix::Reduce(bool valueEmpty) {
  if (!style || valueEmpty) return;
  MeasureInStyle(*style);
  style->ReduceSize();
}

void CItemAffix::ResetReductions() {
  if (style) style->ResetReductions();
}

CPostFixedItem::CPostFixedItem(int32_t kind) : CStdItem(kind) {}
CPostFixedItem::~CPostFixedItem() = default;

CdbDefBase* CPostFixedItem::Clone() {
  return CopyTo(new CPostFixedItem(GetKind() & ~kKindTaken));
}

CdbDefBase* CPostFixedItem::CopyTo(CdbDefBase* dst) {
  // Only the affix is copied here; the base CopyTo copies the rest. Copying onto itself is
  // skipped.
  if (auto* d = dynamic_cast<CPostFixedItem*>(dst); d && d != this) m_Affix.CopyTo(d->m_Affix);
  return CStdItem::CopyTo(dst);
}

int CPostFixedItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    // All three text codes set the single affix, whether it stands before or after the value.
    case ATR_STR:
    case ATR_STR_B:
    case ATR_STR_A:  // also S_STR
      m_Affix.text = value;
      return 0;
    case ATR_STYLEREF_B:
    case ATR_STYLEREF_A:
      m_Affix.styleName = value;
      return 0;
    default:
      return CStdItem::SetAttr(parser);
  }
}

int CPostFixedItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  if (m_Affix.Resolve(registry) != 0) return -1;
  return CStdItem::SetDefPtr(registry, items);
}

// An empty value or a styled affix leaves the value text as given. Otherwise the affix joins the
// text: after it for a following affix (value "12" with "cm" gives "12cm"), or before it (affix
// "No." with "5" gives "No.5").
int CPostFixedItem::SetValue(const char* value) {
  const std::string v = value ? value : "";
  if (m_Affix.HasStyle() || v.empty()) return CStdItem::SetValue(v.c_str());
  if (Follows()) {
    const int r = CStdItem::SetValue(v.c_str());
    AppendText(m_Affix.text);
    return r;
  }
  return CStdItem::SetValue((m_Affix.text + v).c_str());
}

// The affix is measured before the base fit, so its width is current when the base item fits the
// value.
int CPostFixedItem::CheckFit(double* size, int* pos) {
  m_Affix.Measure(GetValueText().empty());
  return CStdItem::CheckFit(size, pos);
}

int CPostFixedItem::ReduceSize() {
  m_Affix.Reduce(GetValueText().empty());
  return CStdItem::ReduceSize();
}

// Only a full reset (keep 0) undoes the affix style's reductions; other resets keep them.
void CPostFixedItem::ResetState(int keep) {
  if (keep == 0) m_Affix.ResetReductions();
  CStdItem::ResetState(keep);
}

void CPostFixedItem::AdjustAffixAlign(AffixLine& line) {
  // Only a styled affix changes the line's alignment.
  if (m_Affix.Style()) AlignForStyledAffix(line);
}

int CPostFixedItem::DrawAffix(CdbTxtStyle* style, const std::string& text, double width,
                              const CDblPoint& pos, const char align[2]) {
  // The item's own colour takes precedence over the style's. The width passed in becomes the text
  // line length.
  const CCmykColor* color = GetItemColor() ? GetItemColor() : style->GetColor();
  style->WriteStyleTags(g_OutFile, align, color, 0);
  g_OutFile.WriteTaTags();
  g_OutFile.WriteTaTtOff();
  g_OutFile.SetTaLineLen(width);
  return g_OutFile.WriteText(pos.x, pos.y, text.c_str(), "", 0, static_cast<int>(text.size()));
}

int CPostFixedItem::WritePreStr(AffixLine& line) {
  // The line is kept as it arrived, so the prefix is placed from that position even though the
  // line is then moved off the suffix's width and past the prefix.
  const AffixLine entry = line;
  // Room for a styled suffix is taken from the line before the prefix is drawn.
  if (GetPostStyle()) MoveOffSuffix(line, GetPostWidth());
  CdbTxtStyle* style = GetPreStyle();
  if (!style) return 0;
  const double d = GetPreWidth();
  const int r = DrawAffix(style, GetPreStr(), d, PrefixPos(entry, d), line.align);
  MovePastPrefix(line, d);
  return r;
}

int CPostFixedItem::WritePostStr(const AffixLine& line) {
  CdbTxtStyle* style = GetPostStyle();
  if (!style) return 0;
  const double b = GetPostWidth();
  // A suffix larger than the value stands inside the area across, not
  // centred on (or set from) the last line, and not over the lines before.
  double across = style->GetCurSize();
  // When the style's deform kind matches the writing direction ('C' vertical, 'H' horizontal), the
  // across size is scaled by the style's rate: size 10 at rate 0.8 gives 8.
  const char deform = style->GetHenkeiKind();
  if (deform == (line.vertical ? 'C' : 'H')) across *= style->GetCurRate();
  const CDblPoint at = SuffixInsideArea(line, b, across, SuffixPos(line, b));
  return DrawAffix(style, GetPostStr(), b, at, line.align);
}
