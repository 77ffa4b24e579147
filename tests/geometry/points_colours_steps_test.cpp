// Points, colours and step specifications of the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/cmyk_color.h"
#include "geometry/dbl_point.h"
#include "geometry/step_spec.h"

namespace {

// Restores the colour mode of the library after a test changed it.
class ColourModeGuard {
 public:
  // Saves g_nColorMode when built and restores it when destroyed, so a mode change, failed test or
  // not, does not reach later tests.
  ColourModeGuard() : saved_(g_nColorMode) {}
  ~ColourModeGuard() { g_nColorMode = saved_; }

 private:
  int16_t saved_;
};

// x flags go in the low nibble and y in the high one: 1 for [a|b], 2 for [a|FREE], 4 for FREE, so
// 0x04 | 0x20 = 0x24. [a|b] takes b, a free axis keeps its 7, FREEZE reads as 0, and a null x
// gives 0. Texts are cut to a bracket's first value.
TEST(DblPoint, ReadXYFlagsValuesAndCutTexts) {
  struct Case {
    const char* x;
    const char* y;
    int flags;
    double vx, vy;
    const char* cutX;
    const char* cutY;
  };
  const Case cases[] = {
      {"FREE", "[5|FREE]", 0x24, 7, 7, "FREE", "5"},
      {"[12|30]", "2*3+1", 0x01, 30, 7, "12", "2*3+1"},
      {"[12|FREE]", "[5|30]", 0x12, 7, 30, "12", "5"},
      {"10", "FREEZE", 0x00, 10, 0, "10", "FREEZE"},
      {nullptr, "4", 0x00, 0, 4, nullptr, "4"},
  };
  for (const Case& c : cases) {
    CDblPoint p(7, 7);
    std::string x = c.x ? c.x : "";
    std::string y = c.y;
    int flags = p.ReadXY(c.x ? &x : nullptr, &y);
    EXPECT_EQ(flags, c.flags) << c.x << " " << c.y;
    EXPECT_DOUBLE_EQ(p.x, c.vx) << c.x;
    EXPECT_DOUBLE_EQ(p.y, c.vy) << c.y;
    if (c.cutX) {
      EXPECT_EQ(x, c.cutX);
    }
    EXPECT_EQ(y, c.cutY);
  }
}

// AlignPos turns an aligned point into the lower left: MC subtracts half of 10 by 4 (20 - 5, 20 -
// 2), TR all of it, BL nothing; SetXY returns the point, so calls chain.
TEST(DblPoint, AlignPosAndScaleAdd) {
  CDblPoint p(20, 20);
  p.AlignPos(CDblPoint(10, 4), "MC");
  EXPECT_DOUBLE_EQ(p.x, 15);
  EXPECT_DOUBLE_EQ(p.y, 18);
  p.SetXY(20, 20).AlignPos(CDblPoint(10, 4), "TR");
  EXPECT_DOUBLE_EQ(p.x, 10);
  EXPECT_DOUBLE_EQ(p.y, 16);
  p.SetXY(20, 20).AlignPos(CDblPoint(10, 4), "BL");
  EXPECT_DOUBLE_EQ(p.x, 20);
  EXPECT_DOUBLE_EQ(p.y, 20);
  p.SetXY(2, 3).ScaleAdd(CDblPoint(1, 1), CDblPoint(0, 0));
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, 4);
  p.SetXY(2, 3).ScaleAdd(CDblPoint(1, 1), CDblPoint(2, 0));
  EXPECT_DOUBLE_EQ(p.x, 5);
  EXPECT_DOUBLE_EQ(p.y, 1);
  EXPECT_TRUE(CDblPoint().IsZero());
}

// In mode 0 the all-100 colour prints as 0,0,0,100; in mode 1 stored numbers print as they are.
TEST(CmykColor, TextFormsInBothModes) {
  ColourModeGuard guard;
  CCmykColor c;
  c.SetCmyk(100, 100, 100, 100);
  g_nColorMode = 0;
  EXPECT_EQ(c.GetStr(), "0,0,0,100");
  g_nColorMode = 1;
  EXPECT_EQ(c.GetStr(), "100,100,100,100");
  c.SetCmyk(255, 0, 12, 7);
  EXPECT_EQ(c.GetStr(), "255,0,12,7");
}

// Fields may have leading spaces; two fields change nothing and three set c, m and y. DIC-123
// becomes the name, and an empty text changes nothing.
TEST(CmykColor, ReadColorByFieldCount) {
  CCmykColor c;
  c.SetCmyk(1, 2, 3, 4);
  c.ReadColor("10,20");  // two fields: nothing
  EXPECT_EQ(c.GetStr(), "1,2,3,4");
  c.ReadColor("10, 20, 30");  // three: k stays
  EXPECT_EQ(c.GetStr(), "10,20,30,4");
  c.ReadColor(" 5,6,7,8");
  EXPECT_EQ(c.GetStr(), "5,6,7,8");
  EXPECT_FALSE(c.Name().has_value());
  c.ReadColor("DIC-123");  // a name; numbers stay
  ASSERT_TRUE(c.Name().has_value());
  EXPECT_EQ(*c.Name(), "DIC-123");
  c.ReadColor("0,0,0,100");  // numbers do not clear the name
  EXPECT_TRUE(c.Name().has_value());
  c.ReadColor("");
  EXPECT_EQ(c.GetStr(), "0,0,0,100");
  CCmykColor copy;
  c.CopyTo(&copy);
  EXPECT_EQ(copy.GetStr(), "0,0,0,100");
  EXPECT_EQ(*copy.Name(), "DIC-123");
}

// SetIfChg gives 0 for null or an equal colour and 1 when it takes a different one. Reset gives 0
// on a default colour and 1 after resetting another; in mode 1, zero c, m and y is default
// whatever k, and Reset keeps k at 40.
TEST(CmykColor, ChangeTestsResetAndDefault) {
  ColourModeGuard guard;
  g_nColorMode = 0;
  CCmykColor c;
  c.SetCmyk(0, 0, 0, 100);
  EXPECT_TRUE(c.IsDefault());
  EXPECT_EQ(c.Reset(), 0);
  CCmykColor red;
  red.SetCmyk(0, 100, 100, 0);
  EXPECT_EQ(c.SetIfChg(nullptr), 0);
  EXPECT_EQ(c.SetIfChg(&red), 1);
  EXPECT_EQ(c.SetIfChg(&red), 0);
  EXPECT_FALSE(c.IsDefault());
  EXPECT_EQ(c.Reset(), 1);
  EXPECT_EQ(c.GetStr(), "0,0,0,100");

  g_nColorMode = 1;  // RGB: black whatever k holds
  c.SetCmyk(0, 0, 0, 40);
  EXPECT_TRUE(c.IsDefault());
  EXPECT_EQ(c.Reset(), 0);
  EXPECT_EQ(c.GetStr(), "0,0,0,40");
  c.SetCmyk(3, 0, 0, 40);
  EXPECT_EQ(c.Reset(), 1);
  EXPECT_EQ(c.GetStr(), "0,0,0,40");
}

// Tokens for ReadStep, the start and block size, each position NextPos should reach, then its
// closing result.
struct StepRun {
  std::vector<std::string> tokens;
  CDblPoint start;
  CDblPoint size;
  // Positions reached, then the closing result.
  std::vector<CDblPoint> positions;
  int last;
};

TEST(StepSpec, PlacementSequences) {
  // N is the bare distance: 3 across every 10, 2 rows down every 5, with the start as first
  // position, so the sixth call returns 1. G adds the block size: 12 across until 36 lies past 30,
  // and 5 + 1 = 6 up to the limit 13, where the result is 2.
  const StepRun runs[] = {
      {{"3", "R", "10", "N", "2", "D", "5", "N"},
       {0, 100},
       {1, 1},
       {{10, 100}, {20, 100}, {0, 95}, {10, 95}, {20, 95}},
       1},
      {{"FREE", "R", "0", "G", "1", "D", "0", "N", "30", "0"}, {0, 0}, {12, 5}, {{12, 0}, {24, 0}}, 1},
      // Rows spaced by the block height plus a gap, until the room is used.
      {{"2", "L", "5", "N", "FREE", "U", "1", "G", "0", "13"},
       {50, 0},
       {10, 5},
       {{45, 0}, {50, 6}, {45, 6}, {50, 12}, {45, 12}},
       2},
  };
  for (const StepRun& r : runs) {
    std::vector<const char*> tok;
    for (const std::string& t : r.tokens) tok.push_back(t.c_str());
    CStepSpec s;
    s.ReadStep(tok.data(), static_cast<int>(tok.size()));
    s.StartStep();
    CDblPoint pos = r.start;
    for (const CDblPoint& want : r.positions) {
      ASSERT_EQ(s.NextPos(&pos, &r.size, 1.0, 0, 0), 0) << r.tokens[0];
      EXPECT_DOUBLE_EQ(pos.x, want.x) << r.tokens[0];
      EXPECT_DOUBLE_EQ(pos.y, want.y) << r.tokens[0];
    }
    EXPECT_EQ(s.NextPos(&pos, &r.size, 1.0, 0, 0), r.last) << r.tokens[0];
  }
}

TEST(StepSpec, FlagsAndBackSteps) {
  const char* tok[] = {"3", "R", "10", "N", "2", "D", "5", "N"};
  CStepSpec s;
  s.ReadStep(tok, 8);
  EXPECT_EQ(s.count1, 3);
  EXPECT_EQ(s.dir2, 'D');
  EXPECT_DOUBLE_EQ(s.limitX, 0.0);  // limits only when both are given
  s.StartStep();
  CDblPoint pos(0, 100);
  CDblPoint size(1, 1);
  // Flag 0x4 leaves x at the start, and flag 0x2 returns 1.
  EXPECT_EQ(s.NextPos(&pos, &size, 1.0, 0x4, 0), 0);
  EXPECT_DOUBLE_EQ(pos.x, 0);
  EXPECT_EQ(s.NextPos(&pos, &size, 1.0, 0x2, 0), 1);
  EXPECT_EQ(s.NextPos(&pos, &size, 1.0, 0, 0), 0);
  EXPECT_EQ(s.NextPos(&pos, &size, 1.0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(pos.x, 20);
  // Taking one step back lets the row hold one more position.
  EXPECT_EQ(s.NextPos(&pos, &size, 1.0, 0, 1), 0);
  EXPECT_DOUBLE_EQ(pos.x, 30);
  // Units scale the distance and count as positions.
  s.StartStep();
  pos.SetXY(0, 0);
  // 10 x 2.0 = 20, and counter1 reads 2 after one call.
  EXPECT_EQ(s.NextPos(&pos, &size, 2.0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(pos.x, 20);
  EXPECT_EQ(s.counter1, 2);
}

}  // namespace
