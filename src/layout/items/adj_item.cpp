/*
 * Reads, resolves and writes the adjusted items. SetAttr stores BEGITEM and ENDITEM tokens in the
 * two End records. SetDefPtr must run before OutputItem: it resolves each end's name against the
 * pattern's item list, and a missing name or "P" means the parent. OutputItem turns the resolved
 * ends into points through adj_geometry, and an unresolved end writes nothing. CopyTo passes from
 * the derived class to the base, and each level copies only its own fields.
 */
#include "layout/items/adj_item.h"

#include <cstring>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/adj_geometry.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace {

// An empty name counts as the parent, the same as "P".
bool NamesParent(const std::string& name) { return name.empty() || name == "P"; }

// A text item: kind bit 0x400 with neither 0x20 nor 0x40.
bool IsTextKind(const CdbDefBase* item) {
  // For example, kind 0x400 is a text item, but 0x420 or 0x440 is not.
  const int32_t k = item->GetKind();
  return (k & 0x400) && !(k & 0x20) && !(k & 0x40);
}

}  // namespace

// --- common base ------------------------------------------------------------------------

CdbAdjItem::~CdbAdjItem() = default;

CdbDefBase* CdbAdjItem::CopyTo(CdbDefBase* dst) {
  // When dst is this object or not an adjusted item, the own fields are skipped and only the base
  // copy runs.
  if (auto* adj = dynamic_cast<CdbAdjItem*>(dst); adj && adj != this) {
    adj->m_nFlags = m_nFlags;
    adj->m_Begin = m_Begin;
    adj->m_End = m_End;
    // The copy finds its own items.
    adj->m_Begin.item = adj->m_End.item = nullptr;
  }
  return CdbDefBase::CopyTo(dst);
}

// The tokens are positional: name, side, dx, dy; a missing one gives an empty name, no side or 0.
// For example, "A R 2 0" gives item A, side 'R' and dx 2. Only the first character of the side
// token is kept.
void CdbAdjItem::ReadEnd(CDefParser* parser, End* end) {
  const int n = parser->TokCount();
  end->name = n > 0 ? parser->Tok(0) : "";
  end->side = n > 1 ? parser->Tok(1)[0] : 0;
  end->dx = n > 2 ? CalcExpr(parser->Tok(2)) : 0.0;
  end->dy = n > 3 ? CalcExpr(parser->Tok(3)) : 0.0;
}

// Each code taken here returns 0.
int CdbAdjItem::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_BEGITEM: ReadEnd(parser, &m_Begin); return 0;
    case ATR_ENDITEM: ReadEnd(parser, &m_End); return 0;
    case ATR_NULLBEG: m_nFlags |= kNullBeg; return 0;
    default: return CdbDefBase::SetAttr(parser);
  }
}

// A parent end takes the parent without a check. Any other name is searched by FindDbName with
// kSearchBoth, and a miss is reported naming this item, the label given as what, and the name.
int CdbAdjItem::ResolveEnd(End* end, CatItemList* items, const char* what) {
  end->isParent = NamesParent(end->name);
  if (end->isParent) {
    end->item = GetParentUnchecked();
    return 0;
  }
  CatItemList* e = items ? items->FindDbName(end->name.c_str(), CatItemList::kSearchBoth) : nullptr;
  if (!e) {
    return PointerSetError(GetNamePtr() ? GetNamePtr() : "", AnsiText(what).c_str(),
                           end->name.c_str());
  }
  end->item = e->GetItem();
  return 0;
}

int CdbAdjItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) {
  // The begin end is resolved first, so when it fails the end item stays unresolved.
  if (const int r = ResolveEnd(&m_Begin, items, "開始項目名")) return r;
  return ResolveEnd(&m_End, items, "終了項目名");
}

CDblPoint CdbAdjItem::EndPoint(const End& end, bool vertical) {
  return AdjEndPoint(AdjEndOf(end.item, end.isParent, vertical), end.side, end.dx, end.dy,
                     vertical);
}

// --- line ------------------------------------------------------------------------------------

CdbDefBase* CdbAdjItemL::Clone() {
  auto* copy = new CdbAdjItemL;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CdbAdjItemL::CopyTo(CdbDefBase* dst) {
  if (auto* line = dynamic_cast<CdbAdjItemL*>(dst); line && line != this) {
    line->m_cLineType = m_cLineType;
    line->m_LineValues = m_LineValues;
    line->m_dWidth = m_dWidth;
  }
  return CdbAdjItem::CopyTo(dst);
}

int CdbAdjItemL::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_WIDTH: {
      // The width is the value when there is one, otherwise the first token.
      const char* v = parser->Value() ? parser->Value() : parser->Tok(0);
      m_dWidth = CalcExpr(v);
      return 0;
    }
    case ATR_LNTYPE: {
      std::vector<std::string> tokens;
      for (int i = 0; i < parser->TokCount(); ++i) tokens.emplace_back(parser->Tok(i));
      char type = 0;
      std::vector<double> values;
      // The line values come from ReadLnType and are cleared when it fails. The line type is the
      // first token read as an integer.
      if (ReadLnType(tokens, type, values)) m_LineValues = std::move(values);
      else m_LineValues.clear();
      m_cLineType = static_cast<char>(StrToInt(parser->Tok(0)));
      return 0;
    }
    default:
      return CdbAdjItem::SetAttr(parser);
  }
}

int CdbAdjItemL::OutputItem() {
  if (!m_Begin.item || !m_End.item) return 0;
  // With NULLBEG, no line is drawn when the begin item is a text item whose HasValue gives 1.
  if ((m_nFlags & kNullBeg) && IsTextKind(m_Begin.item) && m_Begin.item->HasValue() == 1) return 0;
  // A line always uses the horizontal rules. For example, base 'R', pos.x 50, size.x 20 and side
  // 'L' give x 30, and then dx is added.
  const CDblPoint p1 = EndPoint(m_Begin, false);
  const CDblPoint p2 = EndPoint(m_End, false);
  // The line tags go out before the line; with no line values, a null pointer is passed.
  g_OutFile.WriteLaTags(m_dWidth, m_cLineType,
                        m_LineValues.empty() ? nullptr : m_LineValues.data(), nullptr, nullptr);
  return g_OutFile.WriteL(p1.x, p1.y, p2.x, p2.y, 0);
}

// --- text between two items --------------------------------------------------------------

CdbAdjItemC::CdbAdjItemC() = default;

CdbAdjItemC::~CdbAdjItemC() = default;

CdbDefBase* CdbAdjItemC::Clone() {
  auto* copy = new CdbAdjItemC;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CdbAdjItemC::CopyTo(CdbDefBase* dst) {
  if (auto* adj = dynamic_cast<CdbAdjItemC*>(dst); adj && adj != this) {
    adj->m_DefPlace = m_DefPlace;
    adj->m_strText = m_strText;
    adj->m_cTextPos[0] = m_cTextPos[0];
    adj->m_cTextPos[1] = m_cTextPos[1];
    // The style is dropped first, so a source without a style leaves the copy without one.
    // Otherwise the copy gets its own clone.
    adj->m_pStyle.reset();
    if (m_pStyle) adj->m_pStyle.reset(dynamic_cast<CdbTxtStyle*>(m_pStyle->Clone()));
  }
  return CdbAdjItem::CopyTo(dst);
}

int CdbAdjItemC::SetAttr(CDefParser* parser) {
  // Every line's place is kept, so a missing STYLEDEF is reported at the last line read.
  m_DefPlace.Keep(*parser);
  switch (parser->Code()) {
    case ATR_STR:
      m_strText = parser->Value() ? parser->Value() : "";
      return 0;
    case ATR_TEXTPOS: {
      const char* v = parser->Value() ? parser->Value() : parser->Tok(0);
      m_cTextPos[0] = v[0];
      // The second character is read only when the first is not 0, so an empty value leaves both
      // as 0.
      m_cTextPos[1] = v[0] ? v[1] : 0;
      return 0;
    }
    case CMD_STYLEDEF:
      // A repeated STYLEDEF reuses the same style. PushObj sends the lines that follow to it.
      if (!m_pStyle) m_pStyle = std::make_unique<CdbTxtStyle>();
      parser->PushObj(m_pStyle.get());
      return 0;
    default:
      return CdbAdjItem::SetAttr(parser);
  }
}

int CdbAdjItemC::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  // The missing style is only reported, and the result is the one from resolving the ends.
  if (!m_pStyle) ReportMissingStyle(GetNamePtr(), m_DefPlace);
  return CdbAdjItem::SetDefPtr(registry, items);
}

int CdbAdjItemC::OutputItem() {
  if (!m_pStyle || !m_Begin.item || !m_End.item) return 0;
  const bool vertical = m_pStyle->IsTate() != 0;
  // Both points are known; stored jobs were printed with nothing here.
  (void)EndPoint(m_Begin, vertical);
  (void)EndPoint(m_End, vertical);
  return 0;
}

// A null item name counts as empty, so the message reads ": STYLEDEF".
int ReportMissingStyle(const char* itemName, const ItemDefPlace& place) {
  const std::string what = std::string(itemName ? itemName : "") + ": STYLEDEF";
  return DefineError(place.file.c_str(), place.line, CMD_STYLEDEF, AnsiText(what).c_str());
}
