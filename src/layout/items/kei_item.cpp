#include "layout/items/kei_item.h"

#include <cmath>
#include <utility>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "geometry/align_util.h"
#include "layout/pattern/cat_item_list.h"

namespace {

enum { kStartX = 0, kStartY = 1, kEndX = 2, kEndY = 3 };

// Whether the end at p2 lies on the other side of the start at p1 than the
// side the end's own base character (end) names from the start's (start).
bool TurnedOver(double p1, double p2, char start, char end) {
  const double toEnd = AlignFraction(end) - AlignFraction(start);
  const double d = p2 - p1;
  return toEnd != 0.0 && d != 0.0 && (toEnd > 0.0) != (d > 0.0);
}

// Where the box between a start at p1 and an end at p2 stands on one axis,
// given by its base point (the start's own base character, start) and its
// length |p2 - p1|. The box spans from the start towards the side the end's
// own base character (end) names; an end that lies on the other side turns
// the box over to it, so that the rule runs between the two points whatever
// their order.
double BoxBase(double p1, double p2, char start, char end) {
  if (!TurnedOver(p1, p2, start, end)) return p1;
  return p1 + (2 * AlignFraction(start) - 1) * std::fabs(p2 - p1);
}

// The base character of the other side of a box: L and R, B and T change
// places; C, M and others stay.
char Mirrored(char c) {
  switch (c) {
    case 'L': return 'R';
    case 'R': return 'L';
    case 'B': return 'T';
    case 'T': return 'B';
    default: return c;
  }
}

}  // namespace

CKeiItem::CKeiItem() : CdbRelArea(kKindKeiItem) {}

CKeiItem::~CKeiItem() = default;

CdbDefBase* CKeiItem::Clone() {
  auto* copy = new CKeiItem;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CKeiItem::CopyTo(CdbDefBase* dst) {
  auto* item = dynamic_cast<CKeiItem*>(dst);
  CdbDefBase* r = CdbRelArea::CopyTo(dst);
  if (item && item != this) {
    item->m_bDqvKeisen = m_bDqvKeisen;
    m_Rule.CopyKeisen(&item->m_Rule);
    item->m_Rule.SetParent(item);
    // The copy resolves its own targets in its own pattern.
    for (int i = 0; i < 4; ++i) {
      m_Rel[i].CopyTo(&item->m_Rel[i]);
      item->m_Rel[i].SetRefObj(nullptr);
    }
  }
  return r;
}

int CKeiItem::SetAttr(CDefParser* parser) {
  const int code = parser->Code();
  switch (code) {
    case ATR_SXPOS:
    case ATR_SYPOS:
    case ATR_EXPOS:
    case ATR_EYPOS:
      // No parent yet: a relation to "P" places by the box the item is laid
      // out in.
      m_Rel[code - ATR_SXPOS].SetPosAttr(parser, nullptr);
      return 0;
    case ATR_DQVKEISEN:
      m_bDqvKeisen = true;
      return 0;
    case ATR_TYPE: {
      const char* v = parser->TokCount() > 0 ? parser->Tok(0) : parser->Value();
      if (v && v[0] == '2') m_Rule.SetMode(CdbKeisen::kModeBox);
      return 0;
    }
    case ATR_LTYPE:
      // Stored definitions drew their rules without it.
      return 0;
    case CMD_NEXT:
      // The next rule of the chain, never a continuation area.
      m_Rule.SetAttr(parser);
      return 0;
    default:
      if (m_Rule.SetAttr(parser)) return 0;
      return CdbRelArea::SetAttr(parser);
  }
}

int CKeiItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) {
  if (!items) return 0;
  if (m_bDqvKeisen) {
    m_Rule.SetPosChars("LBRT");
    m_Rule.SetParent(this);
    // The box is placed by XPOS and YPOS, whose targets are the area's.
    return SetRefPtr(items);
  }
  const char* own = GetNamePtr() ? GetNamePtr() : "";
  for (CdbRelation& rel : m_Rel) {
    const char* name = rel.GetRefNamePtr();
    if (!name) continue;  // the parent
    CatItemList* e = items->FindDbName(name, CatItemList::kSearchBoth);
    if (!e) return PointerSetError(own, AnsiText("罫線位置参照").c_str(), name);
    rel.SetRefObj(e->GetItem());
  }
  SetHAlign(m_Rel[kStartX].GetOwnChar());
  SetVAlign(m_Rel[kStartY].GetOwnChar());
  const char chars[4] = {m_Rel[kStartX].GetOwnChar(), m_Rel[kStartY].GetOwnChar(),
                         m_Rel[kEndX].GetOwnChar(), m_Rel[kEndY].GetOwnChar()};
  m_Rule.SetPosChars(chars);
  m_Rule.SetParent(this);
  return SetRefPtr(items);
}

int CKeiItem::CalcRelPos(int last, CdbDefBase* parent, int show) {
  if (m_bDqvKeisen) return CdbRelArea::CalcRelPos(last, parent, show);
  m_Placed = {true, last, parent, show};
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  if (m_Rel[kStartX].CalcPos(&x1, last, parent, this, show) != 0) return -1;
  if (m_Rel[kStartY].CalcPos(&y1, last, parent, this, show) != 0) return -1;
  if (m_Rel[kEndX].CalcPos(&x2, last, parent, this, show) != 0) return -1;
  if (m_Rel[kEndY].CalcPos(&y2, last, parent, this, show) != 0) return -1;
  // The box between the points is both the current and the defined box, so
  // that the pattern keeps its size.
  m_CurRect.pos = CDblPoint(BoxBase(x1, x2, m_Rel[kStartX].GetOwnChar(), m_Rel[kEndX].GetOwnChar()),
                            BoxBase(y1, y2, m_Rel[kStartY].GetOwnChar(), m_Rel[kEndY].GetOwnChar()));
  m_CurRect.size = CDblPoint(std::fabs(x1 - x2), std::fabs(y1 - y2));
  m_DefRect = m_CurRect;
  SetRuleEnds(TurnedOver(x1, x2, m_Rel[kStartX].GetOwnChar(), m_Rel[kEndX].GetOwnChar()),
              TurnedOver(y1, y2, m_Rel[kStartY].GetOwnChar(), m_Rel[kEndY].GetOwnChar()));
  return 0;
}

// The rule's four position characters in the box between its points. On an
// axis whose box is turned over the characters name the other sides, and a
// rule turned over on any axis runs from its end to its start, as rules
// turned over on both axes and turned-over straight rules always have: a
// diagonal turned over on one axis only thus runs between its two points,
// not along the other diagonal. A frame is the same rectangle either way
// and keeps its corners.
void CKeiItem::SetRuleEnds(bool turnedX, bool turnedY) {
  char chars[4] = {m_Rel[kStartX].GetOwnChar(), m_Rel[kStartY].GetOwnChar(),
                   m_Rel[kEndX].GetOwnChar(), m_Rel[kEndY].GetOwnChar()};
  if ((turnedX || turnedY) && m_Rule.GetMode() != CdbKeisen::kModeBox && !m_Rule.GetFrame()) {
    if (turnedX) {
      chars[kStartX] = Mirrored(chars[kStartX]);
      chars[kEndX] = Mirrored(chars[kEndX]);
    }
    if (turnedY) {
      chars[kStartY] = Mirrored(chars[kStartY]);
      chars[kEndY] = Mirrored(chars[kEndY]);
    }
    std::swap(chars[kStartX], chars[kEndX]);
    std::swap(chars[kStartY], chars[kEndY]);
  }
  m_Rule.SetPosChars(chars);
}

int CKeiItem::OutputItem() {
  // The items the rule is tied to may be laid out after it in the pattern,
  // or moved once the pattern was fitted: the rule takes their places as
  // they are written. A relation without a position keeps the fitted box.
  if (m_Placed.valid && !m_bDqvKeisen)
    (void)CalcRelPos(m_Placed.last, m_Placed.parent, m_Placed.show);
  return m_Rule.OutputItem();
}

CdbRelation* CKeiItem::GetRelation(int bY) {
  if (m_bDqvKeisen) return CdbRelArea::GetRelation(bY);
  return &m_Rel[bY ? kStartY : kStartX];
}

CdbDefBase* CKeiItem::GetStartRef(int axis) const {
  return m_Rel[axis ? kStartY : kStartX].GetRefObj();
}
