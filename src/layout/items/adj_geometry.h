// The arithmetic of the adjusted items and leaders: where a line or a text
// between two items ends on an item, and how many leader characters fill
// the run from the leader's position to its end item.
#pragma once

#include <string>
#include <string_view>

#include "geometry/dbl_point.h"

class CdbDefBase;

// What the end point of an item is computed from: its current position,
// its size (the composed text extent of a text item, else its laid-out
// box) and its base point along the text (vertical writing: T/M/B, else
// L/C/R; 0 counts as L or B).
struct AdjEnd {
  CDblPoint pos;
  CDblPoint size;
  char base = 0;
};

// The end of item (the parent box when isParent) as AdjEnd, base point
// taken along the text for vertical writing or across it otherwise.
AdjEnd AdjEndOf(CdbDefBase* item, bool isParent, bool vertical);

// The point of an end: side "L"/none, "R" (horizontal) or "T"/none, "B"
// (vertical) picks the item's near or far edge, then the offsets apply.
CDblPoint AdjEndPoint(const AdjEnd& end, char side, double dx, double dy, bool vertical);

// A leader run: the leader text (all of its bytes) repeated to fill the
// length, each pitch long (half the pitch for a single-byte character of
// the host's code page: ASCII or half-width katakana), the count rounded
// down after adding 0.1 of a character. Never more than maxBytes bytes of
// the host's code page (one for a single-byte character, two for any
// other), in whole repetitions; empty for a length or a pitch that is not
// positive.
std::string LeaderRun(std::string_view ch, double length, double pitch, std::size_t maxBytes = 511);

// The length of a leader from start to its end item: horizontal runs go
// right, up to the end item's left edge (by its base point L/C/R) less the
// gap; vertical runs go down, to the end item's top edge (by its base
// point T/M/B) plus the gap. gap is the positive gap of LEADERATTR.
double LeaderLength(const CDblPoint& start, const AdjEnd& end, const char endBase[2], double gap,
                    bool vertical);
