// MAXLNO with NEXT areas on whole pages through OrlathMain4: each area of
// the chain takes as many lines as the style's line count allows, in the
// fit and in the output alike, and what fits no area is an overflow.
// Before, an area that reached the count gave its last line back (the fit
// went on with one line less in each area: 16 characters in two areas of
// two lines were an overflow) and the output counted the lines of all the
// areas together: the text of later areas was lost without a word.
//
// Style M sets 4 mm characters, 4 mm apart; the areas are 20 mm wide
// (five characters), the NEXT area 30 mm to the right of the first.
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

using NextAreaPage = textpage::TextPageTest;

// Item A of two areas of 20 x height mm in style M with MAXLNO maxLines.
std::string TwoAreas(int maxLines, int height, const std::string& header = "") {
  const std::string h = std::to_string(height);
  return Definition({"A"},
                    "<STYLEDEF\nNAME=M\nFONT=1\nCSIZE=4\nMAXLNO=" + std::to_string(maxLines) +
                        "\n>\n" +
                        Item("A", "STYLEREF=M\nSIZE=20," + h +
                                      "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\nNEXT\nSIZE=20," +
                                      h + "\nXPOS=30,L,P,L\nYPOS=0,T,P,T\n"),
                    header);
}

const std::string kTags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                          L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>");

}  // namespace

TEST_F(NextAreaPage, EachAreaCountsItsOwnLines) {
  const struct {
    const char* label;
    int maxLines;
    int height;
    const char* value;
    std::string lines;
  } cases[] = {
      {"MAXLNO 2, areas of two lines, 12 characters", 2, 8, "あいうえおかきくけこさし",
       L("T 10,287 あいうえお") + L("T 10,283 かきくけこ") + L("T 40,287 さし")},
      {"MAXLNO 3, areas of three lines, 21 characters", 3, 12,
       "あいうえおかきくけこさしすせそたちつてとなに",
       L("T 10,287 あいうえお") + L("T 10,283 かきくけこ") + L("T 10,279 さしすせそ") +
           L("T 40,287 たちつてと") + L("T 40,283 なに")},
      {"MAXLNO 2, areas of three lines, 16 characters", 2, 12, "あいうえおかきくけこさしすせそた",
       L("T 10,287 あいうえお") + L("T 10,283 かきくけこ") + L("T 40,287 さしすせそ") +
           L("T 40,283 た")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Run(TwoAreas(c.maxLines, c.height), std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + kTags + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// 21 characters need five lines; two areas of two lines hold 20: the
// overflow is reported (ERRMODE 1000 only logs it) and the item is set
// under the overflow mark, every line in the first area.
TEST_F(NextAreaPage, TextLongerThanTheChainIsAnOverflow) {
  ASSERT_EQ(Run(TwoAreas(2, 8, "ERRMODE=1000\n"), "あいうえおかきくけこさしすせそたちつてとなに\n"), 0)
      << Log();
  EXPECT_EQ(Page(), kHead + kTags + L("T 10,287 あいうえお") + L("T 10,283 かきくけこ") +
                        L("T 10,279 さしすせそ") + L("T 10,275 たちつてと") + L("T 10,271 なに"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:M, 項目値:あいうえおかきくけこさしすせそた") +
                       "\r\n");
}

// The fit of a NEXT area takes up the inline style in force where the text
// goes on: "あいう［M3］えおかきくけこさしす" fills the first area (45 mm,
// one line of 6 mm), "せそたちつてとなにぬね" (3 mm each, 33) and "の"
// (5 mm, the style closed before it) make one line of 38 mm, which the
// NEXT area (50 mm to the right; vertically 20 mm, 6 mm wide) holds, as
// the output sets it. Before, the NEXT area was fitted at the style's 5 mm
// (two lines, 11 mm): the record was logged as an overflow and set in the
// first area under the overflow mark, its lines over each other. Set from
// the bottom, the NEXT area's line, the text's last, stands on the area's
// bottom (281), as a last line does.
TEST_F(NextAreaPage, NextAreaGoesOnInTheInlineStyleOfItsStart) {
  const std::string value = "あいう［M3］えおかきくけこさしすせそたちつてとなにぬね［の\n";
  auto tags = [](const char* k, const char* bp) {
    return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
           L(std::string("<TA BP=") + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
           L("<TA TT=0>");
  };
  const struct {
    const char* label;
    const char* style;
    const char* item;
    std::string page;
  } cases[] = {
      {"from the top left", "", "SIZE=45,6\nTEXTPOS=TL\nNEXT\nSIZE=45,6\nXPOS=50,L,P,L\n",
       tags("Y", "TL") + L("T 10,287 あいう") + L("<TA SZ=3.00>") + L("T 25,287 えおかきくけこさしす") +
           L("T 60,287 せそたちつてとなにぬね") + L("<TA SZ=5.00>") + L("T 93,287 の")},
      {"from the bottom left", "", "SIZE=45,6\nNEXT\nSIZE=45,6\nXPOS=50,L,P,L\n",
       tags("Y", "BL") + L("T 10,282 あいう") + L("<TA SZ=3.00>") +
           L("T 25,282 えおかきくけこさしす") + L("T 60,281 せそたちつてとなにぬね") +
           L("<TA SZ=5.00>") + L("T 93,281 の")},
      {"vertical, from the top right", "TY=T\n",
       "SIZE=6,45\nTEXTPOS=TR\nNEXT\nSIZE=6,45\nXPOS=20,L,P,L\n",
       tags("T", "TR") + L("T 16,287 あいう") + L("<TA SZ=3.00>") +
           L("T 16,272 えおかきくけこさしす") + L("T 36,287 せそたちつてとなにぬね") +
           L("<TA SZ=5.00>") + L("T 36,254 の")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"}, std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\nLTYPE=G,1\n") + c.style + ">\n" +
                   Item("A", std::string("STYLEREF=F\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n") +
                                 c.item + "YPOS=0,T,P,T\n"),
        "ERRMODE=1000\n");
    ASSERT_EQ(Run(def, value), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(60, 284, 93, 287), 60) << "the NEXT area's text is drawn";
    }
  }
}

// A NEXT area sets the lines it holds as a block of its own, aligned in
// its own box by TEXTPOS, as the first area sets its lines. Twenty 5 mm
// characters (six a line of 30 mm, 6 mm from line to line) in a first
// area of one line and a NEXT area 50 mm to the right of three (14
// characters: three lines, 17 mm deep); vertically the NEXT area lies 50
// mm to the left. Before, the NEXT area's lines were placed as the first
// area's block was (6 mm deep): set from the bottom, its later lines fell
// below the area (at 264 and 258 in an area from 269), set from the left
// of a vertical area, left of it; an area holding fewer lines than the
// first stood at the depth of the first's block.
TEST_F(NextAreaPage, EachAreaAlignsItsOwnLines) {
  const std::string value = "あいうえおかきくけこさしすせそたちつてと\n";
  auto tags = [](const char* k, const char* bp) {
    return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
           L(std::string("<TA BP=") + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
           L("<TA TT=0>");
  };
  const std::string firstBox = L("<TA BX=10,281 40,287 BL>");
  const std::string nextBox = L("<TA BX=60,269 90,287 BL>");
  const std::string firstTate = L("<TA BX=60,257 66,287 BL>");
  const std::string nextTate = L("<TA BX=10,257 28,287 BL>");
  const struct {
    const char* label;
    const char* style;  // more lines of the style
    const char* sizes;  // SIZE of the first area, then of the NEXT area
    const char* textPos;
    std::string page;
  } cases[] = {
      {"from the bottom left", "", "30,6 30,18", "BL",
       firstBox + tags("Y", "BL") + L("T 10,282 あいうえおか") + nextBox +
           L("T 60,281 きくけこさし") + L("T 60,275 すせそたちつ") + L("T 60,269 てと")},
      {"from the bottom right", "", "30,6 30,18", "BR",
       firstBox + tags("Y", "BR") + L("T 40,282 あいうえおか") + nextBox +
           L("T 90,281 きくけこさし") + L("T 90,275 すせそたちつ") + L("T 90,269 てと")},
      {"centred", "", "30,6 30,18", "MC",
       firstBox + tags("Y", "MC") + L("T 25,284.5 あいうえおか") + nextBox +
           L("T 75,284 きくけこさし") + L("T 75,278 すせそたちつ") + L("T 75,272 てと")},
      {"from the top left", "", "30,6 30,18", "TL",
       firstBox + tags("Y", "TL") + L("T 10,287 あいうえおか") + nextBox +
           L("T 60,287 きくけこさし") + L("T 60,281 すせそたちつ") + L("T 60,275 てと")},
      {"a NEXT area holding fewer lines than the first, from the bottom", "", "30,18 30,18",
       "BL",
       L("<TA BX=10,269 40,287 BL>") + tags("Y", "BL") + L("T 10,282 あいうえおか") +
           L("T 10,276 きくけこさし") + L("T 10,270 すせそたちつ") + nextBox + L("T 60,269 てと")},
      {"vertical, from the top left", "TY=T\n", "6,30 18,30", "TL",
       firstTate + tags("T", "TL") + L("T 61,287 あいうえおか") + nextTate +
           L("T 22,287 きくけこさし") + L("T 16,287 すせそたちつ") + L("T 10,287 てと")},
      {"vertical, from the bottom, centred across", "TY=T\n", "6,30 18,30", "BC",
       firstTate + tags("T", "BC") + L("T 63.5,257 あいうえおか") + nextTate +
           L("T 25,257 きくけこさし") + L("T 19,257 すせそたちつ") + L("T 13,257 てと")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string sizes = c.sizes;
    const std::string first = sizes.substr(0, sizes.find(' '));
    const std::string next = sizes.substr(sizes.find(' ') + 1);
    const bool tate = std::string(c.style).find("TY=T") != std::string::npos;
    const std::string def = Definition(
        {"A"}, std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\nLTYPE=G,1\n") + c.style + ">\n" +
                   Item("A", "STYLEREF=F\nSIZE=" + first + "\nXPOS=" + (tate ? "50" : "0") +
                                 ",L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + c.textPos + "\nNEXT\nSIZE=" +
                                 next + "\nXPOS=" + (tate ? "0" : "50") +
                                 ",L,P,L\nYPOS=0,T,P,T\n"),
        "ERRMODE=1000\nTEXTBOX=1\n");
    ASSERT_EQ(Run(def, value), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(60, 270, 70, 274), 60) << "the NEXT area's last line is drawn";
      EXPECT_EQ(img.Darkest(40, 250, 100, 268), 255) << "nothing below the NEXT area";
    }
  }
}

// A no-break run (NOTBREAK2) longer than a line is broken like text and
// goes on so into the NEXT area, up to its closing mark; the next run, too
// long for the rest of the line, begins the line below. The NEXT area's
// fit reads the marks before it as the output does: its three lines
// (17 mm) stand in the 18 mm area, from the bottom or the middle. Before,
// the fit took the run's closing mark for an opening one and composed two
// lines: from the bottom the third line fell below the area (at 263 in an
// area from 269), from the middle it stood 3 mm low.
TEST_F(NextAreaPage, NoBreakRunGoesOnIntoTheNextArea) {
  const std::string value = "＃あいうえおかきく＃＃けこさしす＃たちつて\n";
  const struct {
    const char* textPos;
    std::string lines;
  } cases[] = {
      {"BL", L("T 10,282 あいうえおか") + L("<TA BX=60,269 90,287 BL>") + L("T 60,281 きく") +
                 L("T 60,275 けこさしすた") + L("T 60,269 ちつて")},
      {"MC", L("T 25,284.5 あいうえおか") + L("<TA BX=60,269 90,287 BL>") +
                 L("T 75,284 きく") + L("T 75,278 けこさしすた") + L("T 75,272 ちつて")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.textPos);
    const std::string def = Definition(
        {"A"}, std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n") +
                   Item("A", std::string("STYLEREF=F\nNOTBREAK2=＃\nSIZE=30,6\nXPOS=0,L,P,L\n"
                                         "YPOS=0,T,P,T\nTEXTPOS=") +
                                 c.textPos +
                                 "\nNEXT\nSIZE=30,18\nXPOS=50,L,P,L\nYPOS=0,T,P,T\n"),
        "ERRMODE=1000\nTEXTBOX=1\n");
    ASSERT_EQ(Run(def, value), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA BX=10,281 40,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") +
                          L("<TA CH=0>") + L(std::string("<TA BP=") + c.textPos + ">") +
                          L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") + c.lines);
    EXPECT_EQ(Log(), "");
  }
}
