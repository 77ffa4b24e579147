// The fill area of a flowing block item (GTYPE 2, 3): where the text items
// inside it start, how far their lines reach, and where the flow stands on
// the page.
//
// Coordinates of the fill area are millimetres from the block's lower-left
// corner. Horizontal writing: the cursor is (length along the line, height
// of the top of the current line); vertical writing: (x of the right edge
// of the current line, length down the line from the top).
#include <algorithm>

#include "geometry/db_relation.h"
#include "layout/items/block_item.h"
#include "layout/pattern/item_ptrn.h"

void CBlockItem::SetUpFillArea(int bOutput) {
  CdbItemPtrn* pattern = GetActivePattern();
  CatItemList* head = pattern ? pattern->GetPlacementHead() : nullptr;
  auto* first = head ? dynamic_cast<CdbRelArea*>(head->GetItem()) : nullptr;
  m_bFillTate = first && first->IsTate() != 0;
  CDblPoint corner(0.0, m_Computed.y);  // the first entry's top-left corner
  CDblPoint size = m_Computed;
  char chars[2] = {0, 0};
  bool placed = first && first->GetCornerInParent(&corner, &size, chars, bOutput) == 0;
  if (!placed) {
    // The first entry lies against another item: the flow starts at the
    // top-left corner of the box (vertical writing: its top-right corner).
    corner.SetXY(0.0, m_Computed.y);
    size = m_Computed;
    if (bOutput) size.y = corner.y;
  }
  m_Fill = FillState();
  m_FillHistory.clear();
  if (m_bFillTate) {
    // The first line stands at the first entry's right edge, its text
    // begins as far down as that entry's top lies below the box's top.
    double right = m_Computed.x;
    if (placed) {
      CDblPoint defSize;
      first->GetBaseSize(&defSize);
      right = corner.x + defSize.x;
    }
    m_FillLimit.SetXY(bOutput ? right : m_Computed.x, m_Computed.y);
    m_Fill.cursor.SetXY(right, m_Computed.y - corner.y);
  } else {
    m_FillLimit = size;
    m_Fill.cursor = corner;
    if (bOutput) m_Fill.cursor.y = m_FillLimit.y;
  }
  m_cFillAlign[0] = chars[0];
  m_cFillAlign[1] = chars[1];
}

void CBlockItem::SetFillArea(double x, double y, double extent, char direction, int column) {
  if (direction == 'T') {
    m_Fill.cursor.x = m_FillLimit.x - y;
    m_Fill.cursor.y = x;
  } else {
    m_Fill.cursor.x = x;
    m_Fill.cursor.y = m_FillLimit.y - y;
  }
  m_Fill.lastExtent = extent;
  // With columns the flow reaches along to the end of the text in its
  // column.
  const double columnStart = m_pMcol && column > 0 ? column * m_pMcol->GetPitch() : 0.0;
  m_Fill.reach = std::max(m_Fill.reach, columnStart + x);
  m_Fill.column = column;
  m_Fill.hasText = true;
}

const CBlockItem::FillState& CBlockItem::FillBefore(const CdbDefBase* item) const {
  // An item that began before starts where it began then.
  for (const auto& [who, before] : m_FillHistory)
    if (who == item) return before;
  return m_Fill;
}

int CBlockItem::GetFillColumn(const CdbDefBase* item) const { return FillBefore(item).column; }

double CBlockItem::GetFillExtent(const CdbDefBase* item) const {
  const FillState& from = FillBefore(item);
  return from.hasText ? from.lastExtent : 0.0;
}

int CBlockItem::GetFillPos(CDblPoint* pos, int vertical, CdbDefBase* item) {
  if (!IsInGroupBlock()) return 0;
  const FillState* from = &FillBefore(item);
  if (vertical)
    pos->SetXY(m_FillLimit.x - from->cursor.x, from->cursor.y);
  else
    pos->SetXY(from->cursor.x, m_FillLimit.y - from->cursor.y);
  // Placed by the block itself (its relations name the block or the
  // parent): the first entry, which starts without a gap.
  auto* box = AsBox(item);
  bool ownPlace = box != nullptr;
  for (int bY = 0; ownPlace && bY < 2; ++bY) {
    CdbRelation* rel = box->GetRelation(bY);
    ownPlace = rel && (rel->GetRefObj() == this || (!rel->GetRefObj() && !rel->GetRefNamePtr()));
  }
  if (ownPlace) return 1;
  // ITEMGAP (GTYPE 2; GTYPE 3 flows without gaps) stands between two
  // texts on one line: none before the first text of the flow, nor at the
  // start of a line.
  double& along = vertical ? pos->y : pos->x;
  if (m_nGType == kGTypeFlowGap && from->hasText && along > 1e-9) along += m_dItemGap;
  return 2;
}

void CBlockItem::BeginFillItem(const CdbDefBase* item) {
  for (size_t k = 0; k < m_FillHistory.size(); ++k) {
    if (m_FillHistory[k].first != item) continue;
    m_Fill = m_FillHistory[k].second;
    m_FillHistory.resize(k);
    break;
  }
  m_FillHistory.emplace_back(item, m_Fill);
}

void CBlockItem::GetFillLimits(int vertical, double* along, double* across) const {
  *along = vertical ? m_FillLimit.y : m_FillLimit.x;
  *across = vertical ? m_FillLimit.x : m_FillLimit.y;
}

void CBlockItem::GetFillOrigin(int vertical, CDblPoint* out) {
  CDblPoint corner;
  CDblPoint size;
  GetPos(&corner, &size);
  out->SetXY(corner.x + (vertical ? m_FillLimit.x : 0.0), corner.y + m_FillLimit.y);
}

void CBlockItem::GetFillUsed(CDblPoint* out) const {
  // A flow that went on into a later column used the whole depth.
  if (m_bFillTate) {
    const double depth = m_FillLimit.x - m_Fill.cursor.x + m_Fill.lastExtent;
    out->SetXY(m_Fill.column > 0 ? std::max(depth, m_FillLimit.x) : depth, m_Fill.reach);
  } else {
    const double depth = m_FillLimit.y - m_Fill.cursor.y + m_Fill.lastExtent;
    out->SetXY(m_Fill.reach, m_Fill.column > 0 ? std::max(depth, m_FillLimit.y) : depth);
  }
}
