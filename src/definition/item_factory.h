// The item classes of ITEMDEF TYPE lines.
#pragma once

#include <span>

class CDefParser;
class CdbDefBase;
struct ItemTypeEntry;

// Makes the item of one row; second is the TYPE line's second token or null.
using ItemMaker = CdbDefBase* (*)(const ItemTypeEntry& row, const char* second);

struct ItemTypeEntry {
  const char* type;       // first token of TYPE
  const char* className;  // the class the type makes
  int kind;               // its kind code
  bool topFamily;         // TOP, POSTTOP, PRETOP, PPTOP, OTHERTOP
  int flags;              // CdbStandIn flags (adjusted, placeholder item)
  ItemMaker make = nullptr;  // the class's maker; none yet: a CdbStandIn
};

// The whole table, in the order the types are matched.
std::span<const ItemTypeEntry> ItemTypeTable();

// The continuation-attribute flag an item receives: 1 for the top family,
// else 4 for a second token "CONT", 2 for "TOP", 0 otherwise.
int ItemContFlag(bool topFamily, const char* second);

// Tests lay out definitions read by the real reader with item classes of
// their own: a hook installed here is asked first and makes the item of a
// row (null lets the table decide). Null removes the hook.
using ItemFactoryHook = CdbDefBase* (*)(CDefParser* parser, const ItemTypeEntry& row,
                                         const char* second);
void SetItemFactoryHook(ItemFactoryHook hook);
