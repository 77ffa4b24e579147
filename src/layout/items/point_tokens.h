// A position pair x,y of an item attribute line (EVENPOS, ODDPOS, OFFSET,
// PGFSTOFFSET): tokens 0 and 1 read as sizes or expressions; a missing
// token reads as 0.
#pragma once

#include "geometry/dbl_point.h"

class CDefParser;

CDblPoint ReadPointTokens(CDefParser* parser);
