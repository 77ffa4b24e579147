// A text item inside a group block (a block item of GTYPE 2 or 3): its
// text flows on from where the item before it ended, breaks at the block's
// line length, and its later lines start at the block's line start. The
// block keeps the flow (CBlockItem's fill area); these are the item's
// questions to it and its reports.
#include "layout/items/block_item.h"
#include "layout/text/std_item.h"

CBlockItem* CStdItem::GroupBlock() const {
  CdbDefBase* parent = GetParentUnchecked();
  if (!parent || !parent->IsBlockItem() || !parent->IsInGroupBlock()) return nullptr;
  return dynamic_cast<CBlockItem*>(parent);
}

int CStdItem::GetGroupLimit(double* len, double* across, char dir) {
  const CBlockItem* block = GroupBlock();
  if (!block) return 0;
  block->GetFillLimits(dir == 'T', len, across);
  return 1;
}

int CStdItem::GetGroupUsedLen(double len, char /*dir*/) {
  CBlockItem* block = GroupBlock();
  if (!block) return 0;
  block->WidenFillReach(len);
  return 1;
}

int CStdItem::SetGroupLine(double end, double depth, double extent, char dir, int column) {
  CBlockItem* block = GroupBlock();
  if (!block) return 0;
  block->SetFillArea(end, depth, extent, dir, column);
  return 1;
}

double CStdItem::GetGroupLineExtent() {
  CBlockItem* block = GroupBlock();
  return block ? block->GetFillExtent(this) : 0.0;
}

int CStdItem::GetGroupColumn() {
  CBlockItem* block = GroupBlock();
  return block ? block->GetFillColumn(this) : 0;
}

int CStdItem::SetGroupStart() {
  CBlockItem* block = GroupBlock();
  if (!block) return 0;
  block->BeginFillItem(this);
  return 1;
}

int CStdItem::GetGroupOrigin(CDblPoint* out, char dir) {
  CBlockItem* block = GroupBlock();
  if (!block) return 0;
  block->GetFillOrigin(dir == 'T', out);
  return 1;
}
