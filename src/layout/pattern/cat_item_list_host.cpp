// The host's item records (VuskMain): applied before the layout, the
// laid-out sizes written back after it.
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "layout/pattern/cat_item_list.h"
#include "orlath.h"

int CatItemList::ApplyHostItems(iteminfo* items, int n) {
  for (int i = 0; i < n; ++i) {
    iteminfo& rec = items[i];
    CatItemList* e = FindDbName(rec.pszName, kSearchBoth);
    if (!e) return -1;
    CdbDefBase* item = e->m_pItem;
    if (!item) continue;
    item->SetValue(rec.pszValue ? rec.pszValue : "");
    // A width or height of 0.0 (a host that clears its records) gives no
    // size: the box keeps the one it has.
    if (item->IsBox()) {
      if (auto* box = AsBox(item)) {
        if (rec.dWidth > 0.0) box->SetSizeVal(rec.dWidth, 1);
        if (rec.dHeight > 0.0) box->SetSizeVal(rec.dHeight, 0);
      }
    }
    item->SetItemInfo(&rec);
  }
  return 0;
}

int CatItemList::ReturnHostItems(iteminfo* items, int n) {
  for (int i = 0; i < n; ++i) {
    iteminfo& rec = items[i];
    CatItemList* e = FindDbName(rec.pszName, kSearchBoth);
    if (!e) return -1;
    CdbDefBase* item = e->m_pItem;
    if (!item || !item->IsBox()) continue;
    if (auto* box = AsBox(item)) {
      CDblPoint size;
      box->GetSize(&size);
      rec.dWidth = size.x;
      rec.dHeight = size.y;
    }
  }
  return 0;
}
