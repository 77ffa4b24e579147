// Operations over all entries of a pattern that block items and the
// running head use.
#include <algorithm>
#include <cstring>
#include <string>

#include "control/error_log.h"
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/pattern/pattern_item_ops.h"
#include "orlath.h"

namespace {

CdbBox* BoxOf(CatItemList* e) { return AsBox(e->GetItem()); }

bool IsBoxFlagged(CatItemList* e) { return e->GetItem() && e->GetItem()->GetBoxFlag(); }

// The entries of the block item of entry e, when e holds one: its walks go
// on inside them. found tells whether e is a block item at all.
CatItemList* BlockEntries(CatItemList* e, bool* found) {
  CdbDefBase* item = e->GetItem();
  *found = item && item->IsBlockItem();
  if (!*found) return nullptr;
  CPatternItemOps* ops = PatternOps(item);
  return ops ? ops->GetActiveEntries() : nullptr;
}

// Widens min and max by the placed entries from head on.
void EntriesExtent(CatItemList* head, CDblPoint* min, CDblPoint* max) {
  for (CatItemList* e = head; e; e = e->Next()) {
    bool block = false;
    if (CatItemList* inner = BlockEntries(e, &block)) {
      EntriesExtent(inner, min, max);
      continue;
    }
    if (block) continue;  // a block item without a pattern places nothing
    const std::string& name = e->GetDbName();
    if (!IsBoxFlagged(e) || name == "d_rub1" || name == "d_rub2") e->AddExtent(min, max);
  }
}

// 0 when some entry from head on that is not box-flagged has a value.
int EntriesBlank(CatItemList* head) {
  for (CatItemList* e = head; e; e = e->Next()) {
    bool block = false;
    CatItemList* inner = BlockEntries(e, &block);
    if (block) {
      if (inner && !IsBoxFlagged(e) && !EntriesBlank(inner)) return 0;
      continue;
    }
    const int blank = e->HasValue();
    if (!blank && !IsBoxFlagged(e)) return 0;
  }
  return 1;
}

}  // namespace

void CdbItemPtrn::ResetItems(int keep) {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->ResetState(keep);
}

void CdbItemPtrn::GetItemsExtent(CDblPoint* min, CDblPoint* max) {
  EntriesExtent(m_pPlaceHead, min, max);
}

void CdbItemPtrn::SetItemGaps(double gap) {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->SetGap(gap);
}

void CdbItemPtrn::ResetItemGaps() {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->ResetGap();
}

void CdbItemPtrn::AlignItems(int flags, const double* shift, const char* align) {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->AlignEntry(flags, shift, align);
}

void CdbItemPtrn::SumSizes(double* total, int* count, int* vertical) {
  *total = 0.0;
  *count = 0;
  *vertical = m_pPlaceHead->GetItem() ? m_pPlaceHead->GetItem()->IsTate() : 0;
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    CdbBox* box = BoxOf(e);
    const int blank = e->HasValue();
    if (!box || blank) continue;
    CDblPoint size;
    box->GetSize(&size);
    *total += *vertical ? size.y : size.x;
    ++*count;
  }
}

void CdbItemPtrn::DropBlankExtent(CatItemList* e) {
  CdbBox* box = BoxOf(e);
  if (!box || !e->HasValue()) return;
  const int vertical = m_pPlaceHead->GetItem() ? m_pPlaceHead->GetItem()->IsTate() : 0;
  CDblPoint size;
  box->GetSize(&size);
  if (vertical)
    size.y = 0.0;
  else
    size.x = 0.0;
  box->SetCurSize(&size);
}

void CdbItemPtrn::SpreadItems(double gap, int bY) {
  int k = 0;
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    CdbBox* box = BoxOf(e);
    const int blank = e->HasValue();
    if (!box || blank) continue;
    CDblPoint pos;
    box->GetCurPos(&pos);
    // Along the writing direction: to the right, or down the page.
    if (bY)
      pos.y -= k * gap;
    else
      pos.x += k * gap;
    box->SetCurPos(pos);
    ++k;
  }
}

void CdbItemPtrn::GetFirstItemPos(CDblPoint* out) {
  if (CdbBox* box = BoxOf(m_pPlaceHead)) box->GetCurPos(out);
}

void CdbItemPtrn::ToggleHidden() {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->ToggleHidden();
}

void CdbItemPtrn::MarkDummyEntries() {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    const std::string& name = e->GetDbName();
    if ((name.empty() || name == "@DUMMY") && e->GetItem()) e->GetItem()->SetBoxFlag(1);
  }
}

int CdbItemPtrn::AllValuesBlank() { return EntriesBlank(m_pPlaceHead); }

int CdbItemPtrn::ApplyItemInfo(iteminfo* items, int n) {
  // Every name is looked up before any value is taken: a record that names
  // an item the pattern does not hold is refused whole, each unknown name
  // reported, so that none of its values is left for the next record.
  int r = 0;
  for (int i = 0; i < n; ++i) {
    if (m_pPlaceHead->FindHostItem(items[i].pszName)) continue;
    static const std::string what = AnsiText("項目名");
    const int e = PointerSetError(GetNamePtr(), what.c_str(), items[i].pszName ? items[i].pszName : "");
    if (r == 0) r = e;
  }
  if (r != 0) return r;
  return m_pPlaceHead->ApplyHostItems(items, n);
}

int CdbItemPtrn::ResetItemInfo(iteminfo* items, int n) {
  return m_pPlaceHead->ReturnHostItems(items, n);
}

int CdbItemPtrn::ForgetItemInfo(iteminfo* items, int n) {
  return m_pPlaceHead->ForgetHostItems(items, n);
}
