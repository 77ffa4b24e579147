#include "layout/items/item_makers.h"

#include "layout/items/adj_item.h"
#include "layout/items/block_item.h"
#include "layout/items/leader_item.h"
#include "layout/items/sheet_item.h"

CdbDefBase* MakeBlockItem(const ItemTypeEntry&, const char*) { return new CBlockItem; }

CdbDefBase* MakeSheetItem(const ItemTypeEntry&, const char*) { return new CSheetItem; }

CdbDefBase* MakeAdjItemL(const ItemTypeEntry&, const char*) { return new CdbAdjItemL; }

CdbDefBase* MakeAdjItemC(const ItemTypeEntry&, const char*) { return new CdbAdjItemC; }

CdbDefBase* MakeLeaderItem(const ItemTypeEntry&, const char*) { return new CdbAdjItemDqv; }
