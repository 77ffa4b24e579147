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
  // The area the line stands in, across the line (x for a vertical line,
  // y for a horizontal one); roomHigh <= roomLow when it is not known.
  double roomLow = 0.0;
  double roomHigh = 0.0;
  // The lines of the area drawn before this one, as a box (page
  // millimetres, lower-left and upper-right); none when x2 < x1.
  CDblPoint before1{1.0, 1.0};
  CDblPoint before2{0.0, 0.0};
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

// A suffix of along x across mm, drawn at at with the line's alignment,
// moved across as far as it must to stand inside the line's area (centred
// on it when it is wider than the area); where it would then stand over
// the lines drawn before (a suffix wider than its line), it follows them
// along instead.
CDblPoint SuffixInsideArea(const AffixLine& line, double along, double across, CDblPoint at);
