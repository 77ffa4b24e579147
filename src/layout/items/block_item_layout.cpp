// The block item's layout: its box, the fit of its pattern inside it
// (flowing, shrinking, blank reset, spreading) and its output.
#include <algorithm>

#include "geometry/db_relation.h"
#include "layout/block/cdb_block.h"
#include "layout/items/block_item.h"
#include "layout/pattern/item_ptrn.h"

namespace {

bool Flows(int gtype) {
  return gtype == CBlockItem::kGTypeFlowGap || gtype == CBlockItem::kGTypeFlow;
}

}  // namespace

int CBlockItem::GetPos(CDblPoint* pos, CDblPoint* size) {
  *pos = m_CurRect.pos;
  pos->AlignPos(m_Computed, m_cAlign);
  *size = m_Computed;
  return 0;
}

int CBlockItem::GetMaxLimit(CDblPoint* out) {
  *out = m_DefRect.size;
  if (out->x == 0.0) out->x = m_Computed.x;
  if (out->y == 0.0) out->y = m_Computed.y;
  return 0;
}

int CBlockItem::GetUsedSize(CDblPoint* out) {
  *out = m_Computed;
  return 0;
}

int CBlockItem::GetGroupFirstPos(CDblPoint* out) {
  if (!Flows(m_nGType) || !GetActivePattern()) return -1;
  GetFirstItemPos(out);
  return 0;
}

int CBlockItem::ReduceSize() { return -1; }

void CBlockItem::PlaceInParent() {
  // The pattern's entry has placed the box by its relations and given it
  // its size (free axes: the room its base leaves) before the fit.
  m_Computed = m_CurRect.size;
  m_ShrinkShift = CDblPoint();
}

int CBlockItem::AllEntriesBlank() {
  CdbItemPtrn* pattern = GetActivePattern();
  return pattern ? pattern->AllValuesBlank() : 1;
}

int CBlockItem::CheckFit(double* /*size*/, int* /*lines*/) {
  CdbItemPtrn* pattern = GetActivePattern();
  if (!pattern) return 0;
  PlaceInParent();
  if (m_nGType == kGTypeFlow && !m_strSep.empty()) pattern->PutValue(m_strSep.c_str());
  if (Flows(m_nGType)) {
    SetUpFillArea(0);
    m_SavedFillCursor = m_Fill.cursor;
  }
  const int r = pattern->FitItems(this);
  if (r != 0) return r;
  if (GetFreeXY() != 0) {
    CDblPoint min(1e9, 1e9);
    CDblPoint max(-1e9, -1e9);
    pattern->GetItemsExtent(&min, &max);
    ShrinkToEntries(min, max);
  }
  if (AllEntriesBlank()) ResetPos(m_cNullReset);
  if (m_nGType == kGTypeSpread) Spread();
  return 0;
}

void CBlockItem::ShrinkToEntries(const CDblPoint& min, const CDblPoint& max) {
  const int free = GetFreeXY();
  const bool flows = Flows(m_nGType);
  m_ShrinkShift = CDblPoint();
  // A flow uses, along its lines, the length they reach and, across them,
  // the depth of its last line plus that line's extent.
  CDblPoint flowUsed;
  if (flows) GetFillUsed(&flowUsed);
  // A size "[a|FREE]" takes the entries' extent, but at least a.
  if (free & 1) {
    double used = max.x >= min.x ? max.x - min.x : 0.0;
    if (flows) used = std::max(used, flowUsed.x);
    if (m_cFreeX == kSizeMinFree) used = std::max(used, m_MinSize.x);
    m_ShrinkShift.x = m_Computed.x - used;
    m_Computed.x = used;
  }
  if (free & 2) {
    double used = max.y >= min.y ? max.y - min.y : 0.0;
    if (flows) used = std::max(used, flowUsed.y);
    if (m_cFreeY == kSizeMinFree) used = std::max(used, m_MinSize.y);
    m_ShrinkShift.y = m_Computed.y - used;
    m_Computed.y = used;
  }
  if (free & 1) m_CurRect.size.x = m_Computed.x;
  if (free & 2) m_CurRect.size.y = m_Computed.y;
  if (CdbItemPtrn* pattern = GetActivePattern()) {
    const double shift[2] = {m_ShrinkShift.x, m_ShrinkShift.y};
    pattern->AlignItems(free, shift, m_cAlign);
  }
}

void CBlockItem::Spread() {
  CdbItemPtrn* pattern = GetActivePattern();
  if (!pattern) return;
  double total = 0.0;
  int count = 0;
  int vertical = 0;
  pattern->SumSizes(&total, &count, &vertical);
  const double length = vertical ? m_Computed.y : m_Computed.x;
  const double gap = count > 1 ? (length - total) / (count - 1) : 0.0;
  pattern->SpreadItems(gap, vertical);
}

int CBlockItem::OutputItem() {
  CdbItemPtrn* pattern = GetActivePattern();
  if (!pattern) return 0;
  if (Flows(m_nGType)) SetUpFillArea(1);
  double units = 0.0;
  return pattern->OutputItems(&units);
}
