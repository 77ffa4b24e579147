// Affixes drawn in styles of their own beside the composed line: the line
// is set from its start next to a styled affix, moves off a suffix and
// past a prefix, and each affix stands at the line's ends. One line of 30
// mm holds prefix (5 mm), value and suffix (4 mm).
#include <gtest/gtest.h>

#include <string>

#include "layout/items/affix_geometry.h"

namespace {

struct Drawn {
  double prefix = -1, value = -1, suffix = -1;  // along the writing direction
  std::string align;                             // of the value's line
};

// What a prefix-and-suffix item does with one line, in the output's order.
Drawn Draw(char textPos, bool vertical, bool preStyled, bool postStyled) {
  AffixLine line;
  line.vertical = vertical;
  line.length = 30;
  const double d = 5, b = 4;
  if (vertical) {
    line.align[0] = textPos;  // the box runs from y 100 down to 70
    line.pos = CDblPoint(10, textPos == 'T' ? 100 : textPos == 'M' ? 85 : 70);
  } else {
    line.align[1] = textPos;  // the box runs from x 0 to 30
    line.pos = CDblPoint(textPos == 'L' ? 0 : textPos == 'C' ? 15 : 30, 10);
  }
  if (preStyled) AlignForStyledAffix(line);
  if (postStyled) AlignForStyledAffix(line);
  Drawn out;
  const AffixLine entry = line;
  if (postStyled) MoveOffSuffix(line, b);
  auto along = [vertical](const CDblPoint& p) { return vertical ? p.y : p.x; };
  if (preStyled) {
    out.prefix = along(PrefixPos(entry, d));
    MovePastPrefix(line, d);
  }
  out.value = along(line.pos);
  if (postStyled) out.suffix = along(SuffixPos(line, b));
  out.align = std::string(1, line.align[0]) + line.align[1];
  return out;
}

TEST(AffixGeometry, AffixesAroundTheLineByTextPosAndDirection) {
  struct Case {
    char textPos;
    bool vertical, pre, post;
    Drawn drawn;
  };
  const Case cases[] = {
      // Horizontal: prefix 0..5, value 5..26, suffix 26..30 whatever the
      // alignment; a centred line is set from its start.
      {'L', false, true, true, {0, 5, 26, "BL"}},
      {'C', false, true, true, {0, 5, 26, "BL"}},
      {'R', false, true, true, {5, 26, 30, "BR"}},
      {'L', false, true, false, {0, 5, -1, "BL"}},
      {'C', false, true, false, {0, 5, -1, "BL"}},
      {'R', false, true, false, {5, 30, -1, "BR"}},
      {'L', false, false, true, {-1, 0, 26, "BL"}},
      {'C', false, false, true, {-1, 0, 26, "BL"}},
      {'R', false, false, true, {-1, 26, 30, "BR"}},
      // Without styled affixes the line stays as TEXTPOS puts it.
      {'C', false, false, false, {-1, 15, -1, "BC"}},
      // Vertical, downward: prefix 100..95, value 95..74, suffix 74..70.
      {'T', true, true, true, {100, 95, 74, "TL"}},
      {'M', true, true, true, {100, 95, 74, "TL"}},
      {'B', true, true, true, {95, 74, 70, "BL"}},
      {'M', true, true, false, {100, 95, -1, "TL"}},
      {'B', true, true, false, {95, 70, -1, "BL"}},
      {'T', true, false, true, {-1, 100, 74, "TL"}},
      {'M', true, false, true, {-1, 100, 74, "TL"}},
      {'B', true, false, true, {-1, 74, 70, "BL"}},
      {'M', true, false, false, {-1, 85, -1, "ML"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.textPos) + (c.vertical ? " vertical" : " horizontal") +
                 (c.pre ? " prefix" : "") + (c.post ? " suffix" : ""));
    const Drawn d = Draw(c.textPos, c.vertical, c.pre, c.post);
    EXPECT_DOUBLE_EQ(d.prefix, c.drawn.prefix);
    EXPECT_DOUBLE_EQ(d.value, c.drawn.value);
    EXPECT_DOUBLE_EQ(d.suffix, c.drawn.suffix);
    EXPECT_EQ(d.align, c.drawn.align);
  }
}

// A line changed by the prefix rule is not changed again by the suffix's.
TEST(AffixGeometry, ACentredLineIsSetFromItsStartOnce) {
  AffixLine line;
  line.pos = CDblPoint(50, 10);
  line.align[1] = 'C';
  line.length = 20;
  EXPECT_TRUE(AlignForStyledAffix(line));
  EXPECT_FALSE(AlignForStyledAffix(line));
  EXPECT_DOUBLE_EQ(line.pos.x, 40);
  EXPECT_EQ(line.align[1], 'L');
  // The other axis is not the writing direction: nothing changes.
  AffixLine across;
  across.align[0] = 'M';
  EXPECT_FALSE(AlignForStyledAffix(across));
}

}  // namespace
