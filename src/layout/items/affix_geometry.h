// Where affixes drawn in a style of their own stand beside the composed
// lines of a text item. A line is given by its position, its alignment
// characters ([0] along the vertical axis T, M or B; [1] along the
// horizontal axis L, C or R), its length and its writing direction; y
// grows upward, vertical lines run downward.
#pragma once

#include "geometry/dbl_point.h"

struct AffixLine {
  CDblPoint pos;
  char align[2] = {'B', 'L'};
  double length = 0.0;
  bool vertical = false;
};

// A centred line next to a styled affix is set from its start instead:
// vertical 'M' becomes 'T' at y + length / 2, horizontal 'C' becomes 'L'
// at x - length / 2. True when the line changed.
bool AlignForStyledAffix(AffixLine& line);

// Before the first line, with a separately drawn suffix of postWidth: an
// end-aligned line (horizontal 'R', vertical 'B') ends that much earlier.
void MoveOffSuffix(AffixLine& line, double postWidth);

// Where a prefix of preWidth is drawn, for the line as it stood before
// MoveOffSuffix: before the line's start on end-aligned lines, else at the
// line's position.
CDblPoint PrefixPos(const AffixLine& entry, double preWidth);

// After the prefix is drawn: a start-aligned line (horizontal 'L',
// vertical 'T') starts after it; the remaining length shrinks by it.
void MovePastPrefix(AffixLine& line, double preWidth);

// Where a suffix of postWidth is drawn after the last line.
CDblPoint SuffixPos(const AffixLine& line, double postWidth);
