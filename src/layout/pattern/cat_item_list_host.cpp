// The host's item records (VuskMain): applied before the layout, the
// records and the boxes cleared after it, and the values taken back once
// the call has ended.
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "layout/pattern/cat_item_list.h"
#include "orlath.h"
#include "util/codepage_util.h"

CatItemList* CatItemList::FindHostItem(const char* name) {
  if (!name) return FindDbName(name, kSearchBoth);
  std::string utf8;
  if (AnsiToUtf8(name, utf8) != 0) {
    if (CatItemList* e = FindDbName(utf8.c_str(), kSearchBoth)) return e;
  }
  return FindDbName(name, kSearchBoth);
}

int CatItemList::ApplyHostItems(iteminfo* items, int n) {
  for (int i = 0; i < n; ++i) {
    iteminfo& rec = items[i];
    CatItemList* e = FindHostItem(rec.pszName);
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

// The records of box items read 0.0 x 0.0 after the call and the boxes
// forget the size this record's layout gave them: a host that hands its
// records in again with new values gets each record's own box, never the
// size the last record's text left behind (which would fix a FREE axis).
int CatItemList::ReturnHostItems(iteminfo* items, int n) {
  for (int i = 0; i < n; ++i) {
    iteminfo& rec = items[i];
    CatItemList* e = FindHostItem(rec.pszName);
    if (!e) return -1;
    CdbDefBase* item = e->m_pItem;
    if (!item || !item->IsBox()) continue;
    if (auto* box = AsBox(item)) {
      const CDblPoint none;
      box->SetCurSize(&none);
      rec.dWidth = 0.0;
      rec.dHeight = 0.0;
    }
  }
  return 0;
}

// Each call's values serve that call alone: a later call that does not
// name the item (or names none) never lays out this record's text again.
int CatItemList::ForgetHostItems(iteminfo* items, int n) {
  for (int i = 0; i < n; ++i) {
    CatItemList* e = FindHostItem(items[i].pszName);
    if (!e) return -1;
    if (CdbDefBase* item = e->m_pItem) item->SetValue("");
  }
  return 0;
}
