// External characters inside text items, through OrlathMain4 on
// tests/data/text/gaiji: the figure table (gaiji.tbl, RATE=1, figures drawn
// for a size of 1) maps U+E000 to a cross, U+E001 to a box and U+E080 to a
// figure file that does not exist. Each character is written as "　" and
// its figure is copied over its 5 x 5 mm cell, so a cross or a box
// covers exactly the cell the converter draws the space in.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "layout/text/gaiji_table.h"
#include "layout/text/text_page_fixture.h"
#include "support/golden_pages.h"
#include "support/page_render.h"

using pagerun::kHead;
using pagerun::L;
using runtest::ReadFile;

namespace {

class GaijiPage : public pagerun::GoldenPages {
 protected:
  GaijiPage() : GoldenPages("text") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures(
        {"gaiji.def", "gaiji.csv", "fonts.tbl", "gaiji.tbl", "gaiji_cross.utf", "gaiji_box.utf"});
  }
  void TearDown() override {
    g_GaijiTbl.Reset();
    GoldenPages::TearDown();
  }
};

}  // namespace

// The block's top-left corner is (10, 287). By item:
//   G_LINES  TL, two lines: U+E000 is the second character of line 1 (cell
//            15..20 below the top 287), U+E001 the second of line 2, one
//            line pitch (6 mm) lower.
//   G_RIGHT  BR: the run "右　寄せ" (20 mm) ends at x 50, so the second
//            cell starts at 35.
//   G_CENTRE MC: "中　央" (15 mm) centred on x 30, middle 254: the second
//            cell is 27.5..32.5 across 251.5..256.5.
//   G_TATE   vertical, TR: the column hangs from y 287 with its right edge
//            at x 76; the second cell is 277..282.
//   G_TATEB  vertical, BC: the run (15 mm) ends at the box bottom (257),
//            so it starts at 272; the second cell is 262..267, centred on
//            the column at x 83.
//   G_SPREAD TTYPE K,40: "均　等" (15 mm) spread with 6.25 mm before,
//            between and after the characters: the line starts at 16.25,
//            spread to 27.5 mm, the second cell at 16.25 + 5 + 6.25.
//   G_PIECE  after the inline style [M3] line 1 goes on as a piece at x 15
//            in 3 mm characters; U+E001 is its second character, a 3 x 3
//            cell at x 18. The copy states the writer's attributes (size
//            5) again, so the inline size 3 is stated once more before
//            line 2, which is still inside the inline style.
//   G_BAD    line 1 holds U+E080, whose figure file does not exist:
//            reported, and line 2 places its own U+E000 at its own start.
//   G_TSPREAD vertical, TTYPE K,25, bottom-aligned: "縦　均" (15 mm) is
//            spread with 2.5 mm before, between and after the characters
//            (to 20 mm) and ends 2.5 mm above the box bottom 257, so it
//            starts at 279.5 and the second cell is 267..272, at the
//            column's left edge x 90.
//   G_NEXT   line 2 ("い" and U+E001) does not fit the first 10 x 6 area
//            and is composed again in the NEXT area at x 30: its box is
//            placed there once, not also for the line that was dropped.
TEST_F(GaijiPage, FiguresOverTheirCharacterCells) {
  ASSERT_EQ(Main4("gaiji.def", "gaiji.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("gaiji_p001.utf"));
  EXPECT_EQ(Log(), runtest::Cp932("[Open Error] 外字図形ファイル: / FileName:missing.utf\r\n"));
}

// Without its table file the run records no character: the private-use
// characters are set as they are and nothing is reported. The failed read
// stands for the rest of the run, so the file is tried once, not again at
// every character.
TEST_F(GaijiPage, ARunWithoutItsTableSetsTheCharactersAsTheyAre) {
  std::filesystem::remove("gaiji.tbl");
  ASSERT_EQ(Main4("gaiji.def", "gaiji.csv"), 0) << Log();
  const std::string page = ReadFile("P001.utf");
  EXPECT_NE(page.find("T 10,287 あ\xEE\x80\x80いうえお\r\n"), std::string::npos) << page;
  EXPECT_EQ(page.find("　"), std::string::npos);
  EXPECT_EQ(page.find("<LA T=0>\r\nL "), std::string::npos);
  EXPECT_EQ(g_GaijiTbl.GetLoadState(), CGaijiTable::kNotOpened);
  EXPECT_EQ(Log(), "");
}

namespace {

// The pages of text_page_fixture.h (style S sets 5 mm characters) with the
// figure table of tests/data/text/gaiji: U+E001 is drawn as a box over
// its 5 x 5 mm cell.
class GaijiLinePage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    for (const char* name : {"gaiji.tbl", "gaiji_box.utf", "gaiji_cross.utf"})
      runtest::WriteFile(name, runtest::ReadFile(std::filesystem::path(ORLATH_TEST_DATA) / "text" / name));
  }
  void TearDown() override {
    g_GaijiTbl.Reset();
    textpage::TextPageTest::TearDown();
  }
};

const std::string kBoxChar = "\xEE\x80\x81";  // U+E001

}  // namespace

// The figures move with their characters, "　" in the text, where the
// line moves (5 mm cells; the box of U+E001 after each, then the writer's
// attributes stated again):
//   RIGHTALIGN ＠ in a box 10 to 50: "あ　いう　" (25 mm) ends at 50 (mode 0),
//   is centred on 30 (C), starts at 10 (L); vertically it ends at 247;
//   within TTYPE T,30 it ends at the TTYPE end 40; a line of pieces
//   ("あ　いう", "え" at 3 mm, "お") ends at 50 as a whole.
//   An inline T piece "う　え" hangs down from the line's top (287) at x 20;
//   an inline Y piece in a vertical line runs across from 15 to 30 (its
//   right edge on the line's), below あい (277).
// Before, every figure stayed where the line stood before it moved (at 15
// and 30 for the first line), and a piece set across the line had its
// figure placed along the line after it, over the next piece.
TEST_F(GaijiLinePage, FiguresMoveWithTheirLine) {
  const std::string styles =
      "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n"
      "<STYLEDEF\nNAME=T\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTTYPE=T,30\n>\n";
  const auto n = [](double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  };
  // The head of the page and the attributes stated again after a figure.
  const auto head = [](const std::string& k, const std::string& bp) {
    return kHead + L("<TA F=1>") + L("<TA K=" + k + ">") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
           L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  };
  const auto restate = [](const std::string& k, const std::string& bp) {
    return L("<TA F=1>") + L("<TA K=" + k + ">") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
           L("<TA SZ=5>") + L("<LA W=0>") + L("<LA T=0>");
  };
  // The box of a cell whose lower-left corner is (x, y).
  const auto box = [&](double x, double y) {
    const std::string x0 = n(x), y0 = n(y), x1 = n(x + 5), y1 = n(y + 5);
    return L("<LA T=0>") + L("L " + x0 + "," + y0 + " " + x1 + "," + y0) +
           L("L " + x1 + "," + y0 + " " + x1 + "," + y1) + L("L " + x1 + "," + y1 + " " + x0 + "," + y1) +
           L("L " + x0 + "," + y1 + " " + x0 + "," + y0);
  };
  const std::string g = kBoxChar;
  const std::string line = "あ" + g + "い＠う" + g;
  const struct {
    std::string item;
    std::string value;
    std::string page;
  } cases[] = {
      {"STYLEREF=S\nSIZE=40,6\nTEXTPOS=TL\nRIGHTALIGN=＠\n", line,
       head("Y", "TL") + L("<TA BP=TR>") + L("T 50,287 あ　いう　") + L("<TA BP=TL>") + box(30, 282) +
           restate("Y", "TL") + box(45, 282) + restate("Y", "TL")},
      {"STYLEREF=S\nSIZE=40,6\nTEXTPOS=TR\nRIGHTALIGN=＠\nRIGHTALIGNMODE=C\n", line,
       head("Y", "TR") + L("<TA BP=TC>") + L("T 30,287 あ　いう　") + L("<TA BP=TR>") +
           box(22.5, 282) + restate("Y", "TR") + box(37.5, 282) + restate("Y", "TR")},
      {"STYLEREF=S\nSIZE=40,6\nTEXTPOS=BR\nRIGHTALIGN=＠\nRIGHTALIGNMODE=L\n", line,
       head("Y", "BR") + L("<TA BP=BL>") + L("T 10,281 あ　いう　") + L("<TA BP=BR>") + box(15, 281) +
           restate("Y", "BR") + box(30, 281) + restate("Y", "BR")},
      {"STYLEREF=V\nSIZE=6,40\nTEXTPOS=TR\nRIGHTALIGN=＠\n", line,
       head("T", "TR") + L("<TA BP=BR>") + L("T 16,247 あ　いう　") + L("<TA BP=TR>") + box(11, 262) +
           restate("T", "TR") + box(11, 247) + restate("T", "TR")},
      {"STYLEREF=T\nSIZE=40,6\nTEXTPOS=TL\nRIGHTALIGN=＠\n", line,
       head("Y", "TL") + L("<TA BP=TR>") + L("T 40,287 あ　いう　") + L("<TA BP=TL>") + box(20, 282) +
           restate("Y", "TL") + box(35, 282) + restate("Y", "TL")},
      {"STYLEREF=S\nSIZE=40,6\nTEXTPOS=TL\nRIGHTALIGN=＠\nCTRLCHAR=［］\n", "あ" + g + "い＠う［M3］え［お",
       head("Y", "TL") + L("T 22,287 あ　いう") + box(27, 282) + restate("Y", "TL") +
           L("<TA SZ=3.00>") + L("T 42,287 え") + L("<TA SZ=5.00>") + L("T 45,287 お")},
      {"STYLEREF=S\nSIZE=40,20\nTEXTPOS=TL\nCTRLCHAR=［］\n", "あい［T］う" + g + "え［おか",
       head("Y", "TL") + L("T 10,287 あい") + L("<TA K=T>") + L("T 20,287 う　え") + box(20, 277) +
           restate("Y", "TL") + L("<TA K=T>") + L("<TA K=Y>") + L("T 25,287 おか")},
      {"STYLEREF=V\nSIZE=20,40\nTEXTPOS=TR\nCTRLCHAR=［］\n", "あい［Y］う" + g + "え［おか",
       head("T", "TR") + L("T 30,287 あい") + L("<TA K=Y>") + L("T 30,277 う　え") + box(20, 272) +
           restate("T", "TR") + L("<TA K=Y>") + L("<TA K=T>") + L("T 30,272 おか")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item + c.value);
    const std::string def = textpage::Definition(
        {"A"}, styles + textpage::Item("A", "XPOS=0,L,P,L\nYPOS=0,T,P,T\n" + c.item),
        "ERRMODE=1000\nFIGFILE=gaiji.tbl\n");
    ASSERT_EQ(Run(def, c.value + "\n"), 0) << Log();
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      // Printed: the boxes over the cells 30 to 35 and 45 to 50, nothing
      // before the line's start (25).
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(29.5, 281.5, 35.5, 287.5), 60);
      EXPECT_LE(img.Darkest(44.5, 281.5, 50.5, 287.5), 60);
      EXPECT_GE(img.Darkest(10.5, 281, 24.5, 288), 235);
    }
  }
}

// On a line that holds several sizes, each figure takes the cell of its own
// character, at that character's size, where the line sets it: in
// "あ\uE001い［M8］か\uE001き［く" (40 mm box) the first figure is 5 x 5 at
// 15..20, the second 8 x 8 at 33..41 (after "か" at 25). From the top the
// characters hang from the line's top (287); from the bottom they stand on
// its bottom (270 in a 17 mm box: both cells from 270 up); from the middle
// they are centred on it (278.5). Vertically (a 17 mm wide box) the cells
// stand below "あ" and "か" at the line's right edge (27) or left edge (10).
// A run set across the line at 8 mm ("［M8T］う\uE001え［") has its figure
// 8 x 8 below "う", from the line's top.
TEST_F(GaijiLinePage, FiguresTakeTheSizeOfTheirCharacterOnALineOfSeveralSizes) {
  const std::string g = kBoxChar;
  const std::string sizes = "あ" + g + "い［M8］か" + g + "き［く";
  // The box of a w x w cell whose lower-left corner is (x, y).
  const auto box = [](double x, double y, double w) {
    const auto n = [](double v) {
      std::ostringstream out;
      out << v;
      return out.str();
    };
    const std::string x0 = n(x), y0 = n(y), x1 = n(x + w), y1 = n(y + w);
    return L("<LA T=0>") + L("L " + x0 + "," + y0 + " " + x1 + "," + y0) +
           L("L " + x1 + "," + y0 + " " + x1 + "," + y1) +
           L("L " + x1 + "," + y1 + " " + x0 + "," + y1) +
           L("L " + x0 + "," + y1 + " " + x0 + "," + y0);
  };
  const struct {
    std::string item;
    std::string value;
    std::vector<double> cells;  // x, y, w of each figure, in order
  } cases[] = {
      {"STYLEREF=S\nSIZE=60,17\nTEXTPOS=TL\n", sizes, {15, 282, 5, 33, 279, 8}},
      {"STYLEREF=S\nSIZE=60,17\nTEXTPOS=BL\n", sizes, {15, 270, 5, 33, 270, 8}},
      {"STYLEREF=S\nSIZE=60,17\nTEXTPOS=ML\n", sizes, {15, 276, 5, 33, 274.5, 8}},
      {"STYLEREF=V\nSIZE=17,60\nTEXTPOS=TR\n", sizes, {22, 277, 5, 19, 256, 8}},
      {"STYLEREF=V\nSIZE=17,60\nTEXTPOS=BL\n", sizes, {10, 261, 5, 10, 240, 8}},
      {"STYLEREF=S\nSIZE=60,30\nTEXTPOS=TL\n", "あい［M8T］う" + g + "え［おか", {20, 271, 8}},
      {"STYLEREF=S\nSIZE=60,30\nTEXTPOS=BL\n", "あい［M8T］う" + g + "え［おか", {20, 265, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item + c.value);
    const std::string def = textpage::Definition(
        {"A"},
        "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
            textpage::Item("A", "XPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n" + c.item),
        "ERRMODE=1000\nFIGFILE=gaiji.tbl\n");
    ASSERT_EQ(Run(def, c.value + "\n"), 0) << Log();
    const std::string page = Page();
    size_t at = 0;
    for (size_t i = 0; i + 2 < c.cells.size(); i += 3) {
      const std::string cell = box(c.cells[i], c.cells[i + 1], c.cells[i + 2]);
      const size_t found = page.find(cell, at);
      EXPECT_NE(found, std::string::npos) << "figure " << i / 3 + 1 << "\n" << page;
      if (found != std::string::npos) at = found + cell.size();
    }
    EXPECT_EQ(Log(), "");
  }
}

// A figure that states its own size (its page file begins with
// "<HD PSIZE=w,h>", as every page file the engine writes does) is scaled
// from that size to its character's cell, times the table's RATE,
// whatever size value the table gives it: the box of 10 x 10 (or
// 10 x 20) mm of U+E010 fills the 5 x 5 mm cell of "AB\uE010CD" (A and B
// are 2.5 mm each: the cell is 15..20), horizontally and vertically (the
// cell below AB, 282..277, at the column's 11..16). Before, the scale
// from the table's size was divided again by the figure's own size: only
// a table size of 1 gave a usable figure, one of 10 a box 0.5 mm wide.
TEST_F(GaijiLinePage, AFigureOfItsOwnSizeFillsItsCell) {
  const std::string g = "\xEE\x80\x90";  // U+E010
  auto boxOf = [](double w, double h) {
    const std::string sw = std::to_string(static_cast<int>(w));
    const std::string sh = std::to_string(static_cast<int>(h));
    return "<HD PSIZE=" + sw + "," + sh + ">\r\nL 0,0 " + sw + ",0\r\nL " + sw + ",0 " + sw + "," + sh +
           "\r\nL " + sw + "," + sh + " 0," + sh + "\r\nL 0," + sh + " 0,0\r\n";
  };
  runtest::WriteFile("own10.utf", boxOf(10, 10));
  runtest::WriteFile("own10x20.utf", boxOf(10, 20));
  const std::string cellH = L("<LA T=0>") + L("L 15,282 20,282") + L("L 20,282 20,287") + L("L 20,287 15,287") +
                            L("L 15,287 15,282");
  const std::string cellV = L("<LA T=0>") + L("L 11,277 16,277") + L("L 16,277 16,282") + L("L 16,282 11,282") +
                            L("L 11,282 11,277");
  const struct {
    const char* table;
    bool tate;
    const std::string& cell;
  } cases[] = {
      {":own10.utf,10,0,0", false, cellH},   {":own10.utf,1,0,0", false, cellH},
      {":own10.utf,4,0,0", true, cellV},     {":own10x20.utf,10,0,0", false, cellH},
      {":own10x20.utf,10,0,0", true, cellV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.tate ? " vertical" : ""));
    runtest::WriteFile("own.tbl", g + c.table + "\r\nRATE=1.0\r\n");
    g_GaijiTbl.Reset();
    const std::string def = textpage::Definition(
        {"A"},
        "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
            textpage::Item("A", std::string("XPOS=0,L,P,L\nYPOS=0,T,P,T\n") +
                                    (c.tate ? "STYLEREF=V\nSIZE=6,40\nTEXTPOS=TR\n"
                                            : "STYLEREF=S\nSIZE=40,6\nTEXTPOS=TL\n")),
        "ERRMODE=1000\nFIGFILE=own.tbl\n");
    ASSERT_EQ(Run(def, "AB" + g + "CD\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_NE(page.find(c.cell), std::string::npos) << page;
    EXPECT_EQ(Log(), "");
    // Printed: the box's sides lie on the cell's edges.
    const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
    const double x = c.tate ? 11 : 15;
    const double y = c.tate ? 277 : 282;
    EXPECT_LE(img.Darkest(x - 0.4, y + 1, x + 0.4, y + 4), 60) << "left side";
    EXPECT_LE(img.Darkest(x + 4.6, y + 1, x + 5.4, y + 4), 60) << "right side";
    EXPECT_LE(img.Darkest(x + 1, y + 4.6, x + 4, y + 5.4), 60) << "top";
    EXPECT_GE(img.Darkest(x + 1.5, y + 1.5, x + 3.5, y + 3.5), 235) << "nothing inside";
  }
}
