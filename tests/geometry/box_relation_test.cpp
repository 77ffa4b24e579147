// Boxes and relations: SIZE, MARGIN and FREE from definition lines, copies,
// positions, overlaps, free sizes and the arithmetic of every base-point
// pair, and a reference cycle that must end in an error.
#include <gtest/gtest.h>

#include <string>

#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"

namespace {

// Feeds one definition line to an object as the reader does.
void Feed(CdbDefBase& obj, CDefParser& p, const std::string& line) {
  // ASSERT_GE in this helper returns only from Feed: a line that fails to classify never reaches
  // SetAttr, and the test itself goes on.
  p.SetLine(line);
  ASSERT_GE(p.Classify(), 0) << line;
  obj.SetAttr(&p);
}

// A box whose position is given by an X relation, as areas are placed.
class RelBox : public CdbBox {
 public:
  RelBox() : m_x('X') {}
  // Places x only, and only when bit 2 of axes is set; other calls return 0 and change nothing. A
  // non-zero result of the relation is passed on and the position stays.
  int CalcPosFrom(CdbBox* base, int axes) override {
    if (!(axes & 2)) return 0;
    double x = 0.0;
    int r = m_x.CalcPosFrom(&x, base);
    if (r != 0) return r;
    m_DefRect.pos.x = x;
    return 0;
  }
  int GetUsedSize(CDblPoint* out) override { return GetSize(out); }
  // A zero limit_ means no limit: -1, with *out untouched.
  int GetMaxLimit(CDblPoint* out) override {
    if (limit_.IsZero()) return -1;
    *out = limit_;
    return 0;
  }
  // Sets the defined and current rectangles alike; the first align letter is vertical, the second
  // horizontal.
  void SetBox(double x, double y, double w, double h, const char* align) {
    m_DefRect.pos.SetXY(x, y);
    m_DefRect.size.SetXY(w, h);
    m_CurRect = m_DefRect;
    m_cAlign[0] = align[0];
    m_cAlign[1] = align[1];
  }
  CdbRelation m_x;
  CDblPoint limit_;
};

// Each test runs in a fresh folder, where the error log goes, from the
// settings of a freshly loaded library.
class BoxTest : public runtest::InTempDir {
 protected:
  // Closes the global error log, then reads ERR_u.LOG from this test's folder; each logged line
  // ends in CR LF.
  std::string ErrLog() {
    g_ErrLog.Close();
    return runtest::ReadFile(m_dir / "ERR_u.LOG");
  }
  CDefParser p;
};

// Modes per axis: 1 for FREE, 2 for [a|FREE], 3 for [a|b], 0 for a number or expression (10*2 =
// 20). A bracket's a is the minimum size; the base size of [a|b] is b and of a free axis 0. Here
// GetFreeXY has 1 for x in mode 1 or 2 and 2 for y, and TakeBracketRoom writes b only on a mode-3
// axis (y = 30 from [5|30]).
TEST_F(BoxTest, SizeModesAndMinimumSizes) {
  struct Case {
    const char* line;
    int modeX, modeY;
    double minX, minY, w, h;
    int freeXY;        // the axes a fit measures against its base's room
    double roomX, roomY;  // the room of a fit that left a size of 1 x 1
  };
  // "[a|FREE]" is free as FREE is; "[a|b]" offers b every record.
  const Case cases[] = {
      {"SIZE = FREE, 20", 1, 0, 0, 0, 0, 20, 1, 1, 1},
      {"SIZE = [12|FREE], [5|30]", 2, 3, 12, 5, 0, 30, 1, 1, 30},
      {"SIZE = [2|40], [5|FREE]", 3, 2, 2, 5, 40, 0, 2, 40, 1},
      {"SIZE = 10*2, 7.5", 0, 0, 0, 0, 20, 7.5, 0, 1, 1},
  };
  for (const Case& c : cases) {
    CdbBox box;
    Feed(box, p, c.line);
    EXPECT_EQ(box.GetFreeX(), c.modeX) << c.line;
    EXPECT_EQ(box.GetFreeY(), c.modeY) << c.line;
    EXPECT_DOUBLE_EQ(box.GetMinSize().x, c.minX) << c.line;
    EXPECT_DOUBLE_EQ(box.GetMinSize().y, c.minY) << c.line;
    CDblPoint size;
    box.GetBaseSize(&size);
    EXPECT_DOUBLE_EQ(size.x, c.w) << c.line;
    EXPECT_DOUBLE_EQ(size.y, c.h) << c.line;
    box.GetSize(&size);  // the current size follows
    EXPECT_DOUBLE_EQ(size.y, c.h) << c.line;
    EXPECT_EQ(box.GetFreeXY(), c.freeXY) << c.line;
    CDblPoint room(1, 1);
    box.TakeBracketRoom(&room);
    EXPECT_DOUBLE_EQ(room.x, c.roomX) << c.line;
    EXPECT_DOUBLE_EQ(room.y, c.roomY) << c.line;
  }
}

// One box takes each line in turn: Z gives 0, then Y 2, then X 3. A margin exists only once MARGIN
// is read, its values evaluated (2+1 = 3).
TEST_F(BoxTest, FreeMarginAndTheFlagWord) {
  CdbBox box;
  Feed(box, p, "FREE = Z");
  EXPECT_EQ(box.GetFreeXY(), 0);
  Feed(box, p, "FREE = Y");
  EXPECT_EQ(box.GetFreeXY(), 2);
  Feed(box, p, "FREE = X");
  EXPECT_EQ(box.GetFreeXY(), 3);
  EXPECT_EQ(box.GetMargin(), nullptr);
  Feed(box, p, "MARGIN = 1, 2+1, 3, 4");
  ASSERT_NE(box.GetMargin(), nullptr);
  EXPECT_DOUBLE_EQ((*box.GetMargin())[1], 3);
  box.SetBoxFlag(1);
  EXPECT_EQ(box.GetBoxFlag(), 1);
  box.SetSizeVal(15, 1);
  EXPECT_EQ(box.GetFreeX(), 0);
  box.SetFreeSize(0);
  EXPECT_EQ(box.GetFreeY(), 1);
}

// 0x401 | 0x2000 is 0x2401. The copy gets its own margin buffer with equal values, and GetAlign
// puts the vertical letter first.
TEST_F(BoxTest, CopyKeepsEverythingIncludingMinimumSizeAndFlag) {
  CdbBox box(0x401 | 0x2000);
  Feed(box, p, "SIZE = [12|FREE], [5|30]");
  Feed(box, p, "MARGIN = 1, 2, 3, 4");
  box.SetHAlign('R');
  box.SetVAlign('T');
  box.SetBoxFlag(1);
  CdbBox copy;
  box.CopyTo(&copy);
  EXPECT_DOUBLE_EQ(copy.GetMinSize().x, 12);
  EXPECT_DOUBLE_EQ(copy.GetMinSize().y, 5);
  EXPECT_EQ(copy.GetBoxFlag(), 1);
  EXPECT_EQ(copy.GetFreeX(), 2);
  EXPECT_EQ(copy.GetFreeY(), 3);
  CDblPoint room;
  copy.TakeBracketRoom(&room);
  EXPECT_DOUBLE_EQ(room.y, 30);
  ASSERT_NE(copy.GetMargin(), nullptr);
  EXPECT_NE(copy.GetMargin(), box.GetMargin());
  EXPECT_DOUBLE_EQ((*copy.GetMargin())[3], 4);
  char align[2];
  copy.GetAlign(align);
  EXPECT_EQ(align[0], 'T');
  EXPECT_EQ(align[1], 'R');
  EXPECT_EQ(copy.GetKind(), 0x2401);
}

// MC at (30, 40), 10 by 4: lower left is 30 - 5 = 25, 40 - 2 = 38; GetBasePos agrees while both
// rectangles are equal.
TEST_F(BoxTest, PositionsAreLowerLeftCorners) {
  RelBox box;
  box.SetBox(30, 40, 10, 4, "MC");
  CDblPoint pos;
  CDblPoint size;
  EXPECT_EQ(box.GetPos(&pos, &size), 0);
  EXPECT_DOUBLE_EQ(pos.x, 25);
  EXPECT_DOUBLE_EQ(pos.y, 38);
  EXPECT_EQ(box.GetBasePos(&pos, &size), 0);
  EXPECT_DOUBLE_EQ(pos.x, 25);
  EXPECT_DOUBLE_EQ(size.x, 10);
}

// Touching edges count here, unlike ChkAlignOverlap's spans.
TEST_F(BoxTest, OverlapsAndOverlapLengths) {
  RelBox a;
  RelBox b;
  a.SetBox(0, 0, 10, 10, "BL");
  b.SetBox(10, 5, 10, 10, "BL");  // touching edges overlap
  EXPECT_EQ(a.Overlaps(&b), 1);
  b.SetBox(10.01, 5, 10, 10, "BL");
  EXPECT_EQ(a.Overlaps(&b), 0);
  b.SetBox(5, 12, 10, 10, "TL");  // top at 12, above a's top
  double out = -1;
  // b spans x 5..15 and y 2..12. Bits 1 and 4 give 2 where b passes a's top (12 > 10) and right
  // (15 > 10); bits 2 and 8 give 1 with b's edge in out (2, 5); no overlap gives 0.
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 1), 2);
  EXPECT_DOUBLE_EQ(out, -1);
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 2), 1);  // bottom: b starts at 2
  EXPECT_DOUBLE_EQ(out, 2);
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 4), 2);
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 8), 1);
  EXPECT_DOUBLE_EQ(out, 5);
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 0), 1);
  b.SetBox(50, 50, 1, 1, "BL");
  EXPECT_EQ(a.GetOverlapLen(&b, &out, 1), 0);
}

// BC at x 30 is centred: 2 x min(30, 70) = 60 wide, with 200 - 50 = 150 above it. ML at (30, 150)
// gives 100 - 30 = 70 and 2 x min(150, 50) = 100; TR gives 30 and 50.
TEST_F(BoxTest, FreeSizeUnderTheLimit) {
  RelBox base;
  base.limit_.SetXY(100, 200);
  struct Case {
    const char* align;
    double x, y;
    double w, h;
  };
  const Case cases[] = {
      {"BC", 30, 50, 60, 150}, {"ML", 30, 150, 70, 100}, {"TR", 30, 50, 30, 50},
  };
  for (const Case& c : cases) {
    RelBox box;
    box.SetBox(c.x, c.y, 0, 0, c.align);
    box.m_x.SetRefObj(&base);
    box.m_x.SetParent(&base);
    // Placed against the base's left edge at c.x.
    CDblPoint out;
    box.m_x.SetPosStr((std::to_string(c.x) + ",L,P,L").c_str(), &box, 1);
    box.SetHAlign(c.align[1]);
    // With no reference object left, the relation works from its parent, the base.
    box.m_x.SetRefObj(nullptr);
    EXPECT_EQ(box.CalcFreeSize(&base, &out, 3), 0);
    EXPECT_DOUBLE_EQ(out.x, c.w) << c.align;
    EXPECT_DOUBLE_EQ(out.y, c.h) << c.align;
  }
  // With m_nNoLimit at 0x11, the base's limit is not applied and both sizes come out 500.
  g_PrgMode.m_nNoLimit = 0x11;
  RelBox box;
  box.SetBox(30, 50, 0, 0, "BL");
  CDblPoint out;
  box.CalcFreeSize(&base, &out, 3);
  EXPECT_DOUBLE_EQ(out.x, 500);
  EXPECT_DOUBLE_EQ(out.y, 500);
}

// Only with both m_cDqvMode and m_nLowRes set does -0.5 become 0, while -1 stays. P resolves to
// the parent and keeps no name.
TEST_F(BoxTest, PositionOffsetsOnLowResolutionDqvOutput) {
  CdbBox parent;
  struct Case {
    const char* line;
    char dqv;
    int16_t lowRes;
    double offset;
  };
  const Case cases[] = {
      {"XPOS = -0.5, L, P, L", 1, 1, 0},
      {"XPOS = -1, L, P, L", 1, 1, -1},
      {"XPOS = -0.5, L, P, L", 0, 1, -0.5},
      {"XPOS = -0.5, L, P, L", 1, 0, -0.5},
  };
  for (const Case& c : cases) {
    g_PrgMode.m_cDqvMode = c.dqv;
    g_PrgMode.m_nLowRes = c.lowRes;
    p.SetLine(c.line);
    ASSERT_EQ(p.Classify(), ATR_XPOS);
    CdbRelation rel('X');
    rel.SetPosAttr(&p, &parent);
    EXPECT_DOUBLE_EQ(rel.GetOffset(), c.offset) << c.line;
    EXPECT_EQ(rel.GetRefObj(), &parent);
    EXPECT_EQ(rel.GetRefNamePtr(), nullptr);
  }
  // Any other name is kept as text with no object yet; the fields are offset, own letter,
  // reference, reference letter.
  p.SetLine("YPOS = 3, T, ITEM1, B");
  ASSERT_EQ(p.Classify(), ATR_YPOS);
  CdbRelation rel('Y');
  rel.SetPosAttr(&p, &parent);
  EXPECT_STREQ(rel.GetRefNamePtr(), "ITEM1");
  EXPECT_EQ(rel.GetRefObj(), nullptr);
  EXPECT_EQ(rel.GetOwnChar(), 'T');
  EXPECT_EQ(rel.GetRefChar(), 'B');
}

// The target spans x 10..50 and y 20..50, and 5 is added to the chosen point: C is 30 + 5 = 35, M
// is 35 + 5 = 40.
TEST_F(BoxTest, CalcPosOfEveryReferencePoint) {
  RelBox target;
  target.SetBox(10, 20, 40, 30, "BL");
  struct Case {
    char axis;
    char ref;
    double want;
  };
  const Case cases[] = {
      {'X', 'L', 15}, {'X', 'C', 35}, {'X', 'R', 55},
      {'Y', 'B', 25}, {'Y', 'M', 40}, {'Y', 'T', 55},
  };
  for (const Case& c : cases) {
    CdbRelation rel(c.axis);
    std::string text = std::string("5,L,T1,") + c.ref;
    rel.SetPosStr(text.c_str(), nullptr, 1);
    rel.SetRefObj(&target);
    double out = 0;
    EXPECT_EQ(rel.CalcPos(&out, 0, nullptr, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(out, c.want) << c.axis << c.ref;
  }
  // Without a target: the parent; without either: an error.
  CdbRelation rel('X');
  rel.SetPosStr("2,L,P,R", nullptr, 1);
  double out = 0;
  // The parent's right edge plus 2: 50 + 2 = 52.
  EXPECT_EQ(rel.CalcPos(&out, 0, &target, nullptr, 0), 0);
  EXPECT_DOUBLE_EQ(out, 52);
  EXPECT_EQ(rel.CalcPos(&out, 0, nullptr, nullptr, 0), -1201);
  // A name that was never resolved is an error too.
  rel.SetRefName("NOWHERE");
  EXPECT_EQ(rel.CalcPos(&out, 0, &target, nullptr, 0), -1201);
  EXPECT_EQ(ErrLog(), "Parent object not set\r\nParent object not set\r\n");
}

TEST_F(BoxTest, CalcPosFromConvertsBetweenBasePoints) {
  RelBox base;
  base.SetBox(0, 0, 100, 50, "BL");
  RelBox target;
  target.SetBox(20, 0, 10, 4, "BL");
  target.m_x.SetPosStr("20,L,P,L", nullptr, 1);
  target.m_x.SetRefObj(nullptr);
  struct Case {
    char own;
    char ref;
    double want;
  };
  // target's own point at x = 20, width 10; this relation adds 1.
  const Case cases[] = {
      {'L', 'L', 21}, {'L', 'C', 26}, {'L', 'R', 31}, {'C', 'L', 16}, {'C', 'C', 21},
      {'C', 'R', 26}, {'R', 'L', 11}, {'R', 'C', 16}, {'R', 'R', 21},
  };
  // Own L spans 20..30, C 15..25, R 10..20; so R with ref L is 10 + 1 = 11.
  for (const Case& c : cases) {
    target.SetHAlign(c.own);
    CdbRelation rel('X');
    rel.SetPosStr((std::string("1,L,T,") + c.ref).c_str(), nullptr, 1);
    rel.SetRefObj(&target);
    double out = 0;
    EXPECT_EQ(rel.CalcPosFrom(&out, &base), 0);
    EXPECT_DOUBLE_EQ(out, c.want) << c.own << c.ref;
  }
  // Against the base itself: the point inside the base's used size.
  CdbRelation rel('X');
  rel.SetPosStr("1,L,P,C", nullptr, 1);
  double out = 0;
  // C of the used width 100 is 50, plus 1 is 51; the base is also stored as reference object.
  EXPECT_EQ(rel.CalcPosFrom(&out, &base), 0);
  EXPECT_DOUBLE_EQ(out, 51);
  EXPECT_EQ(rel.GetRefObj(), &base);
}

TEST_F(BoxTest, AReferenceCycleIsAnErrorNotAnEndlessRecursion) {
  RelBox base;
  base.SetBox(0, 0, 100, 50, "BL");
  RelBox a;
  RelBox b;
  a.SetBox(0, 0, 10, 10, "BL");
  b.SetBox(0, 0, 10, 10, "BL");
  a.m_x.SetPosStr("1,L,B,R", nullptr, 1);
  a.m_x.SetRefObj(&b);
  b.m_x.SetPosStr("1,L,A,R", nullptr, 1);
  b.m_x.SetRefObj(&a);
  // a places against b and b against a; the call returns -1201 and logs one object error line.
  EXPECT_EQ(a.CalcPosFrom(&base, 2), -1201);
  EXPECT_EQ(ErrLog(), "[Object Error] ObjectName:(null) / Type:0804 / FunctionName:CalcPosFrom / ErrorNo:1\r\n");
  // The guard is released: a resolvable placement works afterwards.
  b.m_x.SetRefObj(&base);
  EXPECT_EQ(a.CalcPosFrom(&base, 2), 0);
}

TEST_F(BoxTest, GapPositionsAndCopies) {
  CdbRelation x('X');
  x.SetPosStr("0,C,PREV,C", nullptr, 1);
  // Against PREV, the gap turns the relation into own L against ref R with 2.5 as offset; the
  // reset keeps R and sets the offset to 0.
  x.SetGapPos(2.5);
  EXPECT_EQ(x.GetOwnChar(), 'L');
  EXPECT_EQ(x.GetRefChar(), 'R');
  EXPECT_DOUBLE_EQ(x.GetOffset(), 2.5);
  x.ResetGapPos();
  EXPECT_EQ(x.GetRefChar(), 'R');
  EXPECT_DOUBLE_EQ(x.GetOffset(), 0);
  CdbRelation y('Y');
  y.SetPosStr("0,M,P,M", nullptr, 0);
  // After the reset, both letters are T.
  y.SetGapPos(3);  // no target name: unchanged
  EXPECT_EQ(y.GetOwnChar(), 'M');
  y.ResetGapPos();
  EXPECT_EQ(y.GetOwnChar(), 'T');
  EXPECT_EQ(y.GetRefChar(), 'T');

  CdbBox box;
  // Given a box, SetPosStr returns 1 and sets the box's horizontal letter to the own letter R.
  EXPECT_EQ(x.SetPosStr("4,R,P,L", &box, 1), 1);
  char align[2];
  box.GetAlign(align);
  EXPECT_EQ(align[1], 'R');
  x.SetRefName("ITEM");
  // The clone is a new relation owned by the caller, with name, axis and offset copied.
  CdbDefBase* clone = x.Clone();
  auto* copy = dynamic_cast<CdbRelation*>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &x);
  EXPECT_STREQ(copy->GetRefNamePtr(), "ITEM");
  EXPECT_TRUE(copy->IsRelX());
  EXPECT_DOUBLE_EQ(copy->GetOffset(), 4);
  delete clone;
}

}  // namespace
