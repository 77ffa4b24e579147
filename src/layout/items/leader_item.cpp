/*
 * Implements the leader item. SetAttr gathers the end item's name, the character, the gap, an
 * inline style, a text position and a color. SetDefPtr resolves the end item among the pattern's
 * items or takes the parent. OutputItem measures from the leader's current position to that end
 * item and writes the repeated character as one text run. Without a style or a resolved end item
 * nothing is written. CopyTo copies every setting but the resolved end item, which each copy finds
 * again in SetDefPtr.
 */
#include "layout/items/leader_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/adj_geometry.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

CdbAdjItemDqv::CdbAdjItemDqv() = default;

CdbAdjItemDqv::~CdbAdjItemDqv() = default;

CdbDefBase* CdbAdjItemDqv::Clone() {
  auto* copy = new CdbAdjItemDqv;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CdbAdjItemDqv::CopyTo(CdbDefBase* dst) {
  if (auto* leader = dynamic_cast<CdbAdjItemDqv*>(dst); leader && leader != this) {
    leader->m_DefPlace = m_DefPlace;
    leader->m_strEndName = m_strEndName;
    // The end item belongs to the source's pattern, so the copy starts unresolved until its own
    // SetDefPtr.
    leader->m_pEndItem = nullptr;
    leader->m_dGapX = m_dGapX;
    leader->m_dGapY = m_dGapY;
    leader->m_strChar = m_strChar;
    leader->m_cTextPos[0] = m_cTextPos[0];
    leader->m_cTextPos[1] = m_cTextPos[1];
    leader->m_pStyle.reset();
    // The style is cloned rather than shared, since each item owns its style through a unique_ptr.
    if (m_pStyle) leader->m_pStyle.reset(dynamic_cast<CdbTxtStyle*>(m_pStyle->Clone()));
    leader->m_pColor.reset();
    if (m_pColor) leader->m_pColor = std::make_unique<CCmykColor>(*m_pColor);
  }
  return CdbRelArea::CopyTo(dst);
}

int CdbAdjItemDqv::SetAttr(CDefParser* parser) {
  // The kept place is what ReportMissingStyle points at when SetDefPtr finds no style.
  m_DefPlace.Keep(*parser);
  switch (parser->Code()) {
    case ATR_LEADERATTR: {
      const int n = parser->TokCount();
      m_strEndName = n > 0 ? parser->Tok(0) : "";
      m_strChar = n > 1 ? parser->Tok(1) : "";
      const double gap = n > 2 ? CalcExpr(parser->Tok(2)) : 0.0;
      // The gap is stored negated on X by default: a gap of 2 gives m_dGapX -2, and OutputItem
      // negates it back to 2.
      m_dGapX = -gap;
      // Only a style already given can turn the gap to the Y axis.
      if (m_pStyle && m_pStyle->IsTate()) {
        m_dGapY = -gap;
        m_dGapX = 0.0;
      }
      return 0;
    }
    case CMD_STYLEDEF:
      if (!m_pStyle) m_pStyle = std::make_unique<CdbTxtStyle>();
      parser->PushObj(m_pStyle.get());
      return 0;
    case ATR_TEXTPOS: {
      const char* v = parser->Value() ? parser->Value() : parser->Tok(0);
      m_cTextPos[0] = v[0];
      // The second character is read only when the first is not the terminator, so an empty value
      // gives {0, 0} and never reads past its end.
      m_cTextPos[1] = v[0] ? v[1] : 0;
      return 0;
    }
    case ATR_COLOR:
      if (!m_pColor) m_pColor = std::make_unique<CCmykColor>();
      m_pColor->ReadColor(parser->Value() ? parser->Value() : parser->Tok(0));
      return 0;
    case CMD_AREA:
      parser->PushObj(this);
      return 0;
    default:
      return CdbRelArea::SetAttr(parser);
  }
}

int CdbAdjItemDqv::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) {
  // An empty name or "P" both mean the run ends at the leader's parent.
  m_bEndIsParent = m_strEndName.empty() || m_strEndName == "P";
  if (m_bEndIsParent) {
    m_pEndItem = GetParentUnchecked();
  } else {
    CatItemList* e =
        items ? items->FindDbName(m_strEndName.c_str(), CatItemList::kSearchBoth) : nullptr;
    if (!e) {
      return PointerSetError(GetNamePtr() ? GetNamePtr() : "", AnsiText("終了項目名").c_str(),
                             m_strEndName.c_str());
    }
    m_pEndItem = e->GetItem();
  }
  // A missing style is reported but does not fail the call; the relations are still resolved.
  if (!m_pStyle) ReportMissingStyle(GetNamePtr(), m_DefPlace);
  return SetRefPtr(items);
}

int CdbAdjItemDqv::OutputItem() {
  if (!m_pStyle || !m_pEndItem) return 0;
  const bool vertical = m_pStyle->IsTate() != 0;
  CDblPoint start;
  GetCurPos(&start);
  const AdjEnd end = AdjEndOf(m_pEndItem, m_bEndIsParent, vertical);
  char endBase[2] = {0, 0};
  if (auto* box = AsBox(m_pEndItem)) box->GetAlign(endBase);
  // The gap is taken back to positive on the run's axis: a stored m_dGapY of -2 gives 2 for a
  // vertical run.
  const double gap = vertical ? -m_dGapY : -m_dGapX;
  const double length = LeaderLength(start, end, endBase, gap, vertical);
  const std::string run = LeaderRun(m_strChar, length, m_pStyle->GetCurWidthSize());
  // A run with no characters also writes no style tags.
  if (run.empty()) return 0;
  m_pStyle->WriteStyleTags(g_OutFile, m_cTextPos, m_pColor.get(), 0);
  // A nonzero result from the tag write stops the item before its text.
  if (const int r = g_OutFile.WriteTaTags()) return r;
  return g_OutFile.WriteText(start.x, start.y, run.c_str(), nullptr, 0,
                             static_cast<int>(run.size()));
}
