// The item classes of ITEMDEF TYPE lines.
#pragma once

#include <span>

struct ItemTypeEntry {
  const char* type;       // first token of TYPE
  const char* className;  // the class the type makes
  int kind;               // its kind code
  bool topFamily;         // TOP, POSTTOP, PRETOP, PPTOP, OTHERTOP
  int flags;              // CdbStandIn flags (adjusted, placeholder item)
};

// The whole table, in the order the types are matched.
std::span<const ItemTypeEntry> ItemTypeTable();

// The continuation-attribute flag an item receives: 1 for the top family,
// else 4 for a second token "CONT", 2 for "TOP", 0 otherwise.
int ItemContFlag(bool topFamily, const char* second);
