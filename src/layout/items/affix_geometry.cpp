#include "layout/items/affix_geometry.h"

bool AlignForStyledAffix(AffixLine& line) {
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
  if (!line.vertical && line.align[1] == 'R') line.pos.x -= postWidth;
  if (line.vertical && line.align[0] == 'B') line.pos.y += postWidth;
}

CDblPoint PrefixPos(const AffixLine& entry, double preWidth) {
  CDblPoint at = entry.pos;
  if (!entry.vertical && entry.align[1] == 'R') at.x -= entry.length - preWidth;
  if (entry.vertical && entry.align[0] == 'B') at.y += entry.length - preWidth;
  return at;
}

void MovePastPrefix(AffixLine& line, double preWidth) {
  if (!line.vertical && line.align[1] == 'L') line.pos.x += preWidth;
  if (line.vertical && line.align[0] == 'T') line.pos.y -= preWidth;
  line.length -= preWidth;
}

CDblPoint SuffixPos(const AffixLine& line, double postWidth) {
  CDblPoint at = line.pos;
  const double rest = line.length - postWidth;
  if (line.vertical) {
    if (line.align[0] == 'T') at.y -= rest;
    else if (line.align[0] == 'B') at.y -= postWidth;
  } else {
    if (line.align[1] == 'L') at.x += rest;
    else if (line.align[1] == 'R') at.x += postWidth;
  }
  return at;
}
