// External characters inside text items, through OrlathMain4 on
// tests/data/text/gaiji: the figure table (gaiji.tbl, RATE=1, figures drawn
// for a size of 1) maps U+E000 to a cross, U+E001 to a box and U+E080 to a
// figure file that does not exist. Each character is written as "　" and
// its figure is copied over its 5 x 5 mm cell, so a cross or a box
// covers exactly the cell the converter draws the space in.
#include <filesystem>
#include <string>

#include "layout/text/gaiji_table.h"
#include "support/golden_pages.h"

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
