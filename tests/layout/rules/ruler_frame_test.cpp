// Ruler frames: a KAKOMIKEI (or KEISEN) with RULER, CORNER and AREACOLOR
// lines drawn over the 40 x 10 box at (10, 20), so the frame runs from
// (10, 20) to (50, 30).
#include <gtest/gtest.h>

#include <string>

#include "layout/rules/keisen_fixture.h"
#include "layout/rules/ruler_frame.h"

using keisen_test::RuleBox;
using keisen_test::RuleTest;

namespace {

std::string Frame(const std::string& lines) { return "<KAKOMIKEI\n" + lines + ">\n"; }
std::string Ruler(int n, const char* width, const char* cmyk = "0,0,0,100") {
  return "RULER=" + std::to_string(n) + ",0," + width + "," + cmyk + "\n";
}
std::string Rt(const char* radii) {
  return std::string("RT\nR=") + radii + "\n10,20\n50,20\n50,30\n10,30\n10,20\nRTEND\n";
}

// The four edges: one rectangle in ruler 1's width, whatever the others'
// widths; the centre lines and diagonals after it, each in its own width
// and colour.
TEST_F(RuleTest, FourEdgesMakeOneRectangleThenTheInnerRulers) {
  EXPECT_EQ(Draw(Frame(Ruler(1, "0.3") + Ruler(3, "0.2") + Ruler(4, "0.4") + Ruler(6, "0.5") +
                       Ruler(8, "0.1", "0,0,0,100") + Ruler(7, "0.1", "0,0,100,0") +
                       Ruler(5, "0.1", "0,100,0,0") + Ruler(2, "0.1", "100,0,0,0"))),
            "<LA W=0.3>\n" + Rt("0.00,0.00,0.00,0.00") +
                "<LA W=0.1>\n<LA CL=100,0,0,0>\nL 10,25 50,25\n"
                "<LA CL=0,100,0,0>\nL 30,20 30,30\n"
                "<LA CL=0,0,100,0>\nL 10,30 50,20\n"
                "<LA CL=0,0,0,100>\nL 10,20 50,30\n");
}

TEST_F(RuleTest, EdgesOfOneWidthJoinIntoAPolyline) {
  EXPECT_EQ(Draw(Frame(Ruler(3, "0.2") + Ruler(6, "0.2") + Ruler(1, "0.5"))),
            "<LA W=0.2>\nPL O\n10,20\n50,20\n50,20\n50,30\nPLEND\n<LA W=0.5>\nL 10,30 50,30\n");
}

TEST_F(RuleTest, SingleRulerIsALine) {
  EXPECT_EQ(Draw(Frame(Ruler(4, "0.2"))), "<LA W=0.2>\nL 10,20 10,30\n");
}

TEST_F(RuleTest, CutCornerBetweenJoinedEdges) {
  EXPECT_EQ(Draw(Frame("CORNER=2,2,3,2\n" + Ruler(6, "0.2") + Ruler(1, "0.2"))),
            "<LA W=0.2>\nPL O\n50,20\n50,28\n47,30\n10,30\nPLEND\n");
}

// The radius record takes corner 1's second value third (stored frames
// were drawn with it).
TEST_F(RuleTest, RoundedCornerOfAWholeFrame) {
  EXPECT_EQ(Draw(Frame("CORNER=1,1,2,2\n" + Ruler(1, "0.2") + Ruler(3, "0.2") + Ruler(4, "0.2") +
                       Ruler(6, "0.2"))),
            "<LA W=0.2>\n" + Rt("0.00,0.00,2.00,2.00"));
}

// A radius without the four edges draws the whole rounded rectangle in the
// page file's current line attributes, and nothing else.
TEST_F(RuleTest, RadiusWithoutAllEdgesDrawsAWholeRoundedRectangle) {
  EXPECT_EQ(Draw(Frame("CORNER=3,2,2,2\n" + Ruler(3, "0.2") + Ruler(4, "0.2") + Ruler(2, "0.2"))),
            Rt("2.00,0.00,0.00,0.00"));
  EXPECT_EQ(Draw(Frame("CORNER=1,1,3,3\n" + Ruler(3, "0.2") + Ruler(4, "0.2"))),
            Rt("0.00,0.00,3.00,3.00"));
}

// A cut corner with all four edges is traced edge by edge; unequal widths
// join nothing.
TEST_F(RuleTest, FourRulersOfUnequalWidthsWithACutCorner) {
  EXPECT_EQ(Draw(Frame("CORNER=2,2,3,2\n" + Ruler(1, "0.1") + Ruler(3, "0.2") + Ruler(4, "0.3") +
                       Ruler(6, "0.4"))),
            "<LA W=0.2>\nL 10,20 50,20\n<LA W=0.4>\nL 50,20 50,30\n"
            "<LA W=0.1>\nL 10,30 50,30\n<LA W=0.3>\nL 10,20 10,30\n");
}

// Corners along a polyline of three edges: corner 4 cut by its second
// value, corner 2 rounded by its first.
TEST_F(RuleTest, RoundedAndCutCornersOfPartialRulers) {
  EXPECT_EQ(Draw(Frame("CORNER=2,1,2,2\nCORNER=4,2,0,1\n" + Ruler(3, "0.2") + Ruler(6, "0.2") +
                       Ruler(1, "0.2"))),
            "<LA W=0.2>\nPL O\n10,20\n50,20\n50,21\n50,28\nA 48,28 2 0 90\n48,30\n10,30\nPLEND\n");
  // Around the left: the top joins the left, the left joins the bottom,
  // which was drawn first on its own (it has no right edge to join); the
  // cut corner 3 ends the polyline.
  EXPECT_EQ(Draw(Frame("CORNER=3,2,0,2\n" + Ruler(1, "0.3", "0,0,0,50") + Ruler(4, "0.3", "0,0,0,60") +
                       Ruler(3, "0.3", "0,0,0,70"))),
            "<LA W=0.3>\n<LA CL=0,0,0,70>\nL 10,20 50,20\n<LA CL=0,0,0,50>\nPL O\n50,30\n10,30\n"
            "10,30\n10,22\n10,20\nPLEND\n");
}

TEST_F(RuleTest, AreaColourFillsBeforeTheRulers) {
  EXPECT_EQ(Draw(Frame("AREACOLOR=0,0,0,0\n" + Ruler(4, "0.2"))), "<LA W=0.2>\nL 10,20 10,30\n");
  g_OutFile.ResetAttr();
  EXPECT_EQ(Draw(Frame("AREACOLOR=10,0,0,0\n" + Ruler(4, "0.2"))),
            "<AA CL=10,0,0,0>\nPL C AC\n10,20\n50,20\n50,30\n10,30\n10,20\nPLEND\n"
            "<LA W=0.2>\nL 10,20 10,30\n");
  // Given by name only, the colour fills nothing; the frame alone draws
  // nothing and still ends the chain.
  EXPECT_EQ(Draw(Frame("AREACOLOR=GREY\n") + "<KEISEN\nSPOS=0,L,0,B\nEPOS=0,R,0,B\nBCOLOR=0,0,0,100\n>\n"),
            "");
}

// Rulers are solid whatever dash a rule before them left in the page file.
TEST_F(RuleTest, RulersAreSolidAfterADashedRule) {
  EXPECT_EQ(Draw("<KEISEN\nSPOS=0,L,5,B\nEPOS=0,R,5,B\nBCOLOR=0,0,0,100\nLNTYPE=2,1,1,2,2\n>\n" +
                 Frame(Ruler(3, "0.1") + Ruler(6, "0.2"))),
            "<LA W=0.1>\n<LA T=2,1,1,2,2>\nL LC 10,25 50,25\n<LA T=0>\nL 10,20 50,20\n"
            "<LA W=0.2>\nL 50,20 50,30\n");
}

// The frame covers the box; offsets given after the first frame line move
// its corners.
TEST_F(RuleTest, FrameOffsetsMoveItsCorners) {
  EXPECT_EQ(Draw(Frame(Ruler(4, "0.2") + "SPOS=2,L,1,B\nEPOS=-2,R,-1,T\n" + Ruler(6, "0.2"))),
            "<LA W=0.2>\nL 48,21 48,29\nL 12,21 12,29\n");
}

TEST_F(RuleTest, FrameValuesAsRead) {
  RuleBox box;
  Read(&box, Frame("RULER=5,3,0.25,1,2,3,4\nCORNER=4,1,1.5,2.5\nAREACOLOR=5,6,7,8\n"));
  const CRulerFrame* frame = box.chain.Head()->GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->HasRuler(5));
  EXPECT_FALSE(frame->HasRuler(1));
  EXPECT_EQ(frame->RulerWidth(5), 0.25);
  EXPECT_EQ(frame->RulerColor(5).GetStr(), "1,2,3,4");
  EXPECT_EQ(frame->CornerKind(4), CRulerFrame::kRoundCorner);
  EXPECT_EQ(frame->CornerH(4), 1.5);
  EXPECT_EQ(frame->CornerV(4), 2.5);
  EXPECT_EQ(frame->AreaColor().GetStr(), "5,6,7,8");
  EXPECT_EQ(std::string(box.chain.Head()->GetPosChars(), 4), "LBRT");
}

}  // namespace
