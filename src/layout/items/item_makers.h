// The makers of the item classes that the item factory's rows name.
#pragma once

#include "definition/item_factory.h"

// Each maker returns an item allocated with new; the block, sheet, adjust and leader makers ignore
// both arguments, while the postal, substitution and divide makers use them to set the
// continuation kind.
CdbDefBase* MakeBlockItem(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeSheetItem(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeAdjItemL(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeAdjItemC(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeLeaderItem(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeYubinItem(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeSubstItem2(const ItemTypeEntry& row, const char* second);
CdbDefBase* MakeDivideItem(const ItemTypeEntry& row, const char* second);
