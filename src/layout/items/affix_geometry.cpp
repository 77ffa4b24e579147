/*
 * Works out where prefixes and suffixes drawn in a style of their own stand beside a composed
 * line, and moves or shortens the line to make room for them. Each function reads the line's
 * alignment characters (align[0] for the vertical axis, align[1] for the horizontal axis) and
 * works on one AffixLine in place or reads it. The header's order applies: re-align a centred
 * line, take the suffix off before the first line, place the prefix from the line as it stood
 * before that, move past the prefix, then place the suffix and keep it inside the line's area.
 */
#include "layout/items/affix_geometry.h"

bool AlignForStyledAffix(AffixLine& line) {
  // Because y grows upward, the top of a centred vertical line lies half its length above its
  // middle: y 100 with length 40 becomes 'T' at 120.
  if (line.vertical && line.align[0] == 'M') {
    line.pos.y += line.length / 2;
    line.align[0] = 'T';
    return true;
  }
  if (!line.vertical && line.align[1] == 'C') {
    line.pos.x -= line.length / 2;
    line.align[1] = 'L';
    return true;
  }
  return false;
}

void MoveOffSuffix(AffixLine& line, double postWidth) {
  // Only the anchor moves; the length is kept, so the end-aligned line now ends postWidth before
  // its old end.
  if (!line.vertical && line.align[1] == 'R') line.pos.x -= postWidth;
  if (line.vertical && line.align[0] == 'B') line.pos.y += postWidth;
}

CDblPoint PrefixPos(const AffixLine& entry, double preWidth) {
  CDblPoint at = entry.pos;
  // For example, 'R' at x 100 with length 30 and preWidth 5 puts the prefix at 75, which is
  // preWidth past the line's start at 70.
  if (!entry.vertical && entry.align[1] == 'R') at.x -= entry.length - preWidth;
  if (entry.vertical && entry.align[0] == 'B') at.y += entry.length - preWidth;
  return at;
}

void MovePastPrefix(AffixLine& line, double preWidth) {
  if (!line.vertical && line.align[1] == 'L') line.pos.x += preWidth;
  if (line.vertical && line.align[0] == 'T') line.pos.y -= preWidth;
  // The length shrinks for every alignment, while centred and end-aligned lines keep their anchor.
  line.length -= preWidth;
}

CDblPoint SuffixPos(const AffixLine& line, double postWidth) {
  CDblPoint at = line.pos;
  const double rest = line.length - postWidth;
  if (line.vertical) {
    // For 'T' the suffix sits rest below the top. For 'B' and 'R' it gets back the postWidth that
    // MoveOffSuffix took off. Centred alignments leave at unchanged.
    if (line.align[0] == 'T') at.y -= rest;
    else if (line.align[0] == 'B') at.y -= postWidth;
  } else {
    if (line.align[1] == 'L') at.x += rest;
    else if (line.align[1] == 'R') at.x += postWidth;
  }
  return at;
}

namespace {

// The low and high edges of an extent of len anchored at at by the
// alignment character a (the low, middle or high letter of its axis).
void Span(double at, double len, char a, double* low, double* high) {
  // 'T' counts as the high letter because y grows upward. At 10 with len 4: 'C' gives 8..12, 'R'
  // gives 6..10, and 'L' gives 10..14.
  const bool middle = a == 'C' || a == 'M';
  const bool fromHigh = a == 'R' || a == 'T';
  *low = at - (middle ? len / 2 : fromHigh ? len : 0.0);
  *high = *low + len;
}

}  // namespace

CDblPoint SuffixInsideArea(const AffixLine& line, double along, double across, CDblPoint at) {
  if (line.roomHigh <= line.roomLow) return at;
  // This is a reference into at, so moving the anchor moves the returned point across the line.
  double& anchor = line.vertical ? at.x : at.y;
  const char a = line.vertical ? line.align[1] : line.align[0];
  double low = 0.0, high = 0.0;
  Span(anchor, across, a, &low, &high);
  double moved = low;
  // With room 0..10: an across of 12 gives a low edge of -1 (centred); a low edge of -2 with
  // across 4 moves to 0; a high edge of 12 moves the low edge to 6.
  if (across >= line.roomHigh - line.roomLow)
    moved = (line.roomLow + line.roomHigh - across) / 2;
  else if (low < line.roomLow)
    moved = line.roomLow;
  else if (high > line.roomHigh)
    moved = line.roomHigh - across;
  // The anchor moves by the same amount as the low edge, so the alignment character still
  // describes the result.
  anchor += moved - low;
  if (line.before2.x < line.before1.x) return at;
  // Over the lines before? Then after them along.
  const double eps = 0.01;
  const double b1 = line.vertical ? line.before1.x : line.before1.y;
  const double b2 = line.vertical ? line.before2.x : line.before2.y;
  // The 0.01 tolerance lets a suffix that only touches the earlier box stay where it is.
  if (moved + across <= b1 + eps || moved >= b2 - eps) return at;
  double s1 = 0.0, s2 = 0.0;
  if (line.vertical) {
    Span(at.y, along, line.align[0], &s1, &s2);
    // The suffix moves down until its top meets the bottom of the earlier box. The horizontal
    // branch moves it right until its left edge meets that box's right edge.
    if (s2 > line.before1.y + eps && s1 < line.before2.y - eps) at.y -= s2 - line.before1.y;
  } else {
    Span(at.x, along, line.align[1], &s1, &s2);
    if (s2 > line.before1.x + eps && s1 < line.before2.x - eps) at.x += line.before2.x - s1;
  }
  return at;
}
