// Where an item was defined: the definition file and the line of the
// item's first line (the TYPE that made it, or the line after it). Checks
// of the reference phase, which runs after the whole definition is read,
// name that place in their definition errors.
#pragma once

#include <string>

#include "definition/def_parser.h"

struct ItemDefPlace {
  std::string file;
  int line = 0;

  // Keeps the place of the parser's current line, the first time only.
  void Keep(const CDefParser& parser) {
    if (line != 0) return;
    file = parser.PlaceFileName();
    line = parser.PlaceLineNo();
  }
};

// The definition error of an item without the inline style (STYLEDEF) it
// takes its writing direction and pitch from.
int ReportMissingStyle(const char* itemName, const ItemDefPlace& place);
