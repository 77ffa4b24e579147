/*
 * Provides the maker functions that the item factory's rows call to create items. Block, sheet,
 * adjust and leader items are created bare and ignore their arguments. Text items go through
 * MakeTextItem, which also sets their continuation kind from the row's topFamily and the type's
 * second token.
 */
#include "layout/items/item_makers.h"

#include "layout/items/adj_item.h"
#include "layout/items/block_item.h"
#include "layout/items/divide_item.h"
#include "layout/items/leader_item.h"
#include "layout/items/sheet_item.h"
#include "layout/items/subst_item2.h"
#include "layout/items/yubin_item.h"

namespace {

// A text item class; the type's continuation flag becomes its continuation
// attributes, as for the standard text item.
template <typename Item>
CdbDefBase* MakeTextItem(const ItemTypeEntry& row, const char* second) {
  auto* item = new Item;
  // The continuation kind is set on the new item's records before the item is returned, so the
  // item starts out with it.
  item->GetItemRecords()->SetContKind(ItemContFlag(row.topFamily, second));
  return item;
}

}  // namespace

// These makers create an item with its default constructor and take nothing from the row or from
// the second token.
CdbDefBase* MakeBlockItem(const ItemTypeEntry&, const char*) { return new CBlockItem; }

CdbDefBase* MakeSheetItem(const ItemTypeEntry&, const char*) { return new CSheetItem; }

CdbDefBase* MakeAdjItemL(const ItemTypeEntry&, const char*) { return new CdbAdjItemL; }

CdbDefBase* MakeAdjItemC(const ItemTypeEntry&, const char*) { return new CdbAdjItemC; }

CdbDefBase* MakeLeaderItem(const ItemTypeEntry&, const char*) { return new CdbAdjItemDqv; }

CdbDefBase* MakeYubinItem(const ItemTypeEntry& row, const char* second) {
  return MakeTextItem<CYubinItem>(row, second);
}

CdbDefBase* MakeSubstItem2(const ItemTypeEntry& row, const char* second) {
  return MakeTextItem<CSubstItem2>(row, second);
}

CdbDefBase* MakeDivideItem(const ItemTypeEntry& row, const char* second) {
  return MakeTextItem<CDivideItem>(row, second);
}
