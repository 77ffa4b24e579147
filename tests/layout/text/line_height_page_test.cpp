// How far apart the lines of a text item stand when a line holds more than
// the style's size across, on whole pages through OrlathMain4, each page
// file compared whole: an inline size (or flattening) larger than the one
// in force where the line ends, and a run set across the line (an inline T
// in a horizontal line, Y in a vertical one) of several characters. The
// line takes the room of the largest it holds: the next line (column)
// stands that far plus the style's gap below it, lines set from the bottom
// (left) put their characters on the line's bottom, and the box's room,
// its columns and its NEXT areas count that room. Before, the pitch came
// from the size in force at the line's end and one character across: the
// next line was set over the large characters, and a line set from the
// bottom reached up into the line before it.
//
// Style S sets 5 mm characters (1 em each in the table pitches) with a
// line pitch of 6 mm (LTYPE G,1); style V the same vertically. Item A
// stands at the block's top-left corner (10, 287).
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

const std::string kVertical = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";

// The tags of the first text: style S (or V) from the base point bp.
std::string Tags(const std::string& bp, bool vertical = false) {
  return L("<TA F=1>") + L(vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
}

struct LineCase {
  const char* label;
  bool vertical;
  std::string item;  // size, alignment, areas of item A
  const char* value;
  std::string page;  // after the page's head
};

using LineHeightPage = textpage::TextPageTest;

// Checks each case's page and an empty log; the first page is also
// converted and rendered.
void ExpectPages(const std::vector<LineCase>& cases,
                 int (*run)(const std::string&, const std::string&)) {
  bool rendered = false;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"}, kVertical + Item("A", std::string("STYLEREF=") + (c.vertical ? "V" : "S") +
                                         "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n" + c.item));
    ASSERT_EQ(run(def, std::string(c.value) + "\n"), 0);
    EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kHead + c.page);
    g_ErrLog.Close();
    EXPECT_EQ(pagerun::ErrLog(), "");
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(10, 250, 50, 287), 60) << "the text is drawn";
      rendered = true;
    }
  }
}

}  // namespace

// "あいう［M8］えおかきくけ［こさしすせそ" in a 40 mm line: あいう (15) and
// えおか at 8 mm (24); きくけ at 8 mm and こさし, back at 5 mm at the line's
// end; すせそ. Each of the first two lines is 8 mm high: the next stands
// 9 mm below it (8 plus the gap of 1). The line set from the bottom:
// "あいうえおかきく" fills the first line (40), "けこ［M8］さし［す" the
// second, 8 mm high: 6 + 8 = 14 mm from the box's bottom (247) up, the
// first line's bottom at 256, the second's at 247. Vertically the lines
// stand leftward from the right edge (50) or, set from the left, from
// 10 + 14 = 24 down to 10. Flattened to 0.75 (6 mm high) the lines stand
// 7 mm apart. With columns (two of 40 mm, 5 apart) and with a NEXT area
// the third line has no room left in a box 20 mm high (9 + 9 + 5 = 23)
// and goes on in the next column or area.
TEST_F(LineHeightPage, NextLineStandsBelowTheLargestSizeOfTheLineBefore) {
  const char* larger = "あいう［M8］えおかきくけ［こさしすせそ";
  const char* later = "あいうえおかきくけこ［M8］さし［す";
  const std::string firstTwo = L("T 10,287 あいう") + L("<TA SZ=8.00>") + L("T 25,287 えおか") +
                               L("T 10,278 きくけ") + L("<TA SZ=5.00>") + L("T 34,278 こさし");
  ExpectPages(
      {
          {"from the top left", false, "SIZE=40,40\nTEXTPOS=TL\n", larger,
           Tags("TL") + firstTwo + L("T 10,269 すせそ")},
          {"from the bottom left", false, "SIZE=40,40\n", later,
           Tags("BL") + L("T 10,256 あいうえおかきく") + L("T 10,247 けこ") + L("<TA SZ=8.00>") +
               L("T 20,247 さし") + L("<TA SZ=5.00>") + L("T 36,247 す")},
          {"from the middle left", false, "SIZE=40,40\nTEXTPOS=ML\n", later,
           Tags("ML") + L("T 10,271.5 あいうえおかきく") + L("T 10,264 けこ") +
               L("<TA SZ=8.00>") + L("T 20,264 さし") + L("<TA SZ=5.00>") + L("T 36,264 す")},
          {"flattened", false, "SIZE=40,40\nTEXTPOS=TL\n", "あいう［M8H0.75］えおかきくけ［こさしすせそ",
           Tags("TL") + L("T 10,287 あいう") + L("<TA SZ=8.00>") + L("<TA CH=H,R=0.75>") +
               L("T 25,287 えおか") + L("T 10,280 きくけ") + L("<TA SZ=5.00>") + L("<TA CH=0>") +
               L("T 34,280 こさし") + L("T 10,273 すせそ")},
          {"vertical, from the top right", true, "SIZE=40,40\nTEXTPOS=TR\n", larger,
           Tags("TR", true) + L("T 50,287 あいう") + L("<TA SZ=8.00>") + L("T 50,272 えおか") +
               L("T 41,287 きくけ") + L("<TA SZ=5.00>") + L("T 41,263 こさし") +
               L("T 32,287 すせそ")},
          {"vertical, from the bottom left", true, "SIZE=40,40\n", later,
           Tags("BL", true) + L("T 19,247 あいうえおかきく") + L("T 10,268 けこ") +
               L("<TA SZ=8.00>") + L("T 10,252 さし") + L("<TA SZ=5.00>") + L("T 10,247 す")},
          {"columns", false, "SIZE=85,20\nTEXTPOS=TL\nMCOL=2,40,5,L\n", larger,
           Tags("TL") + firstTwo + L("T 55,287 すせそ")},
          {"a NEXT area", false,
           "SIZE=40,20\nTEXTPOS=TL\nNEXT\nSIZE=40,20\nXPOS=50,L,P,L\nYPOS=0,T,P,T\n", larger,
           Tags("TL") + firstTwo + L("T 60,287 すせそ")},
      },
      Run);
}

// A run set across the line takes the room of its length across: "１２"
// set vertically in a horizontal line is 10 mm high, so the line is, and
// the next stands 11 mm below its top. In a box 18 mm high (10 + 1 + 5):
// from the top (287, the next line at 276), from the bottom (the line's
// top at 269 + 16 = 285: the run from 285 down to 275, the characters on
// 275, the next line at 269) and from the middle (the top at 286). The
// same with a horizontal run "１２" in a vertical line, 10 mm wide: the
// next line's right edge 11 mm left of the first's (28 to 17). Before,
// the next line stood one character's pitch (6 mm) away, over the run.
// Two runs of 10 mm in one line: the line is 10 mm high, not 20 (the fit
// added the second run's length to the first's and logged the record as
// an overflow).
TEST_F(LineHeightPage, RunAcrossTheLineTakesItsLength) {
  const char* across = "あいう［T］１２［えおかきくけこさしすせそたちつてと";
  const char* twoRuns = "あ［T］１２［い［T］３４［うえおかきくけこさしすせそたちつてと";
  const std::string run = L("<TA K=T>");
  ExpectPages(
      {
          {"from the top left", false, "SIZE=60,18\nTEXTPOS=TL\n", across,
           Tags("TL") + L("T 10,287 あいう") + run + L("T 25,287 １２") + L("<TA K=Y>") +
               L("T 30,287 えおかきくけこさ") + L("T 10,276 しすせそたちつてと")},
          {"from the bottom left", false, "SIZE=60,18\n", across,
           Tags("BL") + L("T 10,275 あいう") + run + L("T 25,275 １２") + L("<TA K=Y>") +
               L("T 30,275 えおかきくけこさ") + L("T 10,269 しすせそたちつてと")},
          {"from the middle left", false, "SIZE=60,18\nTEXTPOS=ML\n", across,
           Tags("ML") + L("T 10,281 あいう") + run + L("T 25,281 １２") + L("<TA K=Y>") +
               L("T 30,281 えおかきくけこさ") + L("T 10,272.5 しすせそたちつてと")},
          {"vertical, from the top right", true, "SIZE=18,60\nTEXTPOS=TR\n",
           "あいう［Y］１２［えおかきくけこさしすせそたちつてと",
           Tags("TR", true) + L("T 28,287 あいう") + L("<TA K=Y>") + L("T 28,272 １２") +
               L("<TA K=T>") + L("T 28,267 えおかきくけこさ") + L("T 17,287 しすせそたちつてと")},
          {"two runs in a line", false, "SIZE=60,18\nTEXTPOS=TL\n", twoRuns,
           Tags("TL") + L("T 10,287 あ") + run + L("T 15,287 １２") + L("<TA K=Y>") +
               L("T 20,287 い") + run + L("T 25,287 ３４") + L("<TA K=Y>") +
               L("T 30,287 うえおかきくけこ") + L("T 10,276 さしすせそたちつてと")},
          {"two runs in a vertical line", true, "SIZE=18,60\nTEXTPOS=TR\n",
           "あ［Y］１２［い［Y］３４［うえおかきくけこさしすせそたちつてと",
           Tags("TR", true) + L("T 28,287 あ") + L("<TA K=Y>") + L("T 28,282 １２") +
               L("<TA K=T>") + L("T 28,277 い") + L("<TA K=Y>") + L("T 28,272 ３４") +
               L("<TA K=T>") + L("T 28,267 うえおかきくけこ") + L("T 17,287 さしすせそたちつてと")},
      },
      Run);
}

// A run set across a line of condensed (vertical) or flattened
// (horizontal) characters is as long across the line as its characters
// are drawn: "12" in a vertical line of 5 mm characters condensed to 0.6
// is 3 mm wide, as wide as the line's characters; "三" in a horizontal
// line flattened to 0.6 is 3 mm high. Three lines of 3 mm, 1 mm apart,
// fill the box's 11 mm. Before, the line took the run's characters' size
// along the line (5 mm) as its own across, and the record was logged as an
// overflow.
TEST_F(LineHeightPage, RunAcrossACondensedLineIsAsLongAcrossAsItIsDrawn) {
  const struct {
    const char* label;
    bool vertical;
    const char* value;
    std::string page;
  } cases[] = {
      {"horizontal, flattened", false, "あいう［T］三［えおかきくけこさしすせそ",
       L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=H,R=0.6>") + L("<TA BP=TL>") + L("<TA SZ=5>") +
           L("<TA CP=0.00>") + L("<TA TT=T,R=15>") + L("T 10,287 あいう") + L("<TA K=T>") +
           L("<TA TT=0>") + L("T 25,287 三") + L("<TA K=Y>") + L("<TA TT=T,R=10>") +
           L("T 30,287 えお") + L("<TA TT=T,R=30>") + L("T 10,283 かきくけこさ") +
           L("<TA TT=T,R=30>") + L("T 10,279 しすせそ")},
      {"vertical, condensed", true, "あいう［Y］12［えおかきくけこさしすせそ",
       L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=C,R=0.6>") + L("<TA BP=TR>") + L("<TA SZ=5>") +
           L("<TA CP=0.00>") + L("<TA TT=T,R=15>") + L("T 21,287 あいう") + L("<TA K=Y>") +
           L("<TA TT=0>") + L("T 21,272 12") + L("<TA K=T>") + L("<TA TT=T,R=10>") +
           L("T 21,267 えお") + L("<TA TT=T,R=30>") + L("T 17,287 かきくけこさ") +
           L("<TA TT=T,R=30>") + L("T 13,287 しすせそ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"},
        std::string("<STYLEDEF\nNAME=D\nFONT=1\nCSIZE=5\nLTYPE=G,1\n") +
            (c.vertical ? "TY=T\nCH=C,0.6\n" : "CH=H,0.6\n") + ">\n" +
            Item("A", std::string("STYLEREF=D\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n") +
                          (c.vertical ? "SIZE=11,30\nTEXTPOS=TR\n" : "SIZE=30,11\nTEXTPOS=TL\n")),
        "ERRMODE=1000\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
}

// A run across the line longer than the box's room across (four
// characters, 20 mm, in 18) fits nowhere: the record is an overflow
// (ERRMODE 1000 logs it and goes on), set under the overflow mark. Before,
// it was set, reaching 5 mm below the box, and the next line over it.
TEST_F(LineHeightPage, RunAcrossLongerThanTheBoxIsAnOverflow) {
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\nSIZE=60,18\n"
                       "TEXTPOS=TL\n"),
      "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, "あいう［T］えおかき［くけこ\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + Tags("TL") + L("T 10,287 あいう") + L("<TA K=T>") +
                        L("T 25,287 えおかき") + L("<TA K=Y>") + L("T 30,287 くけこ"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:S, 項目値:あいう［T］えおかき［くけこ") +
                       "\r\n");
}

// A box of free height takes the room of its lines: A (40 mm wide, set
// from the top) holds "あいう［M8］えおかきくけ［こさしすせそ" in three lines
// (9 + 9 + 5 = 23 mm), and B, 1 mm below A, has its top at 287 - 24 = 263.
// Before, A was 20 mm high, its third line at 272 over its second, and B
// at 266.
TEST_F(LineHeightPage, FreeBoxTakesTheRoomOfItsLargerLines) {
  const std::string def = Definition(
      {"A", "B"},
      Item("A", "STYLEREF=S\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\nSIZE=40,FREE\n"
                "TEXTPOS=TL\n") +
          Item("B", "STYLEREF=S\nXPOS=0,L,A,L\nYPOS=-1,T,A,B\nSIZE=40,6\nTEXTPOS=TL\n"));
  ASSERT_EQ(Run(def, "あいう［M8］えおかきくけ［こさしすせそ,かき\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + Tags("TL") + L("T 10,287 あいう") + L("<TA SZ=8.00>") +
                        L("T 25,287 えおか") + L("T 10,278 きくけ") + L("<TA SZ=5.00>") +
                        L("T 34,278 こさし") + L("T 10,269 すせそ") + L("T 10,263 かき"));
  EXPECT_EQ(Log(), "");
}

// A larger size that begins where a line breaks (after its last character:
// "あいうえおかきく" fills the 40 mm line, "［M8］けこ［" begins the next) is
// the next line's: the first line, of 5 mm characters only, takes the
// pitch of 6 mm, the second (8 mm) stands 6 mm below its top; from the
// bottom the two lines take 5 + 1 + 8 = 14 mm. In a box 14 mm high with
// two columns, or a NEXT area, both lines stay in the first. Before, the
// first line took the pitch of the larger size (9 mm): its next line stood
// 3 mm too low and went on in the next column or area.
TEST_F(LineHeightPage, LargerSizeBeginningAtTheBreakIsTheNextLines) {
  const char* value = "あいうえおかきく［M8］けこ［さしすせ";
  const std::string top = Tags("TL") + L("T 10,287 あいうえおかきく") + L("<TA SZ=8.00>") +
                          L("T 10,281 けこ") + L("<TA SZ=5.00>") + L("T 26,281 さしすせ");
  ExpectPages({{"from the top left", false, "SIZE=40,40\nTEXTPOS=TL\n", value, top},
               {"from the bottom left", false, "SIZE=40,40\n", value,
                Tags("BL") + L("T 10,256 あいうえおかきく") + L("<TA SZ=8.00>") +
                    L("T 10,247 けこ") + L("<TA SZ=5.00>") + L("T 26,247 さしすせ")},
               {"vertical, from the top right", true, "SIZE=40,40\nTEXTPOS=TR\n", value,
                Tags("TR", true) + L("T 50,287 あいうえおかきく") + L("<TA SZ=8.00>") +
                    L("T 44,287 けこ") + L("<TA SZ=5.00>") + L("T 44,271 さしすせ")},
               {"columns", false, "SIZE=85,14\nTEXTPOS=TL\nMCOL=2,40,5,L\n", value, top},
               {"a NEXT area", false,
                "SIZE=40,14\nTEXTPOS=TL\nNEXT\nSIZE=40,14\nXPOS=50,L,P,L\nYPOS=0,T,P,T\n", value,
                top}},
              Run);
}

// A smaller inline size closed at the text's end ("けこ" at 3 mm on the
// second line of a 40 mm box, the style's 5 mm given back after them) sets
// nothing of the larger size on the last line: that line is 3 mm high, and
// the two lines take 6 + 3 = 9 mm, the box's room. Before, the last line
// took the size given back (5 mm): 11 mm, the record an overflow though
// its text stood in its box.
TEST_F(LineHeightPage, SmallerSizeClosedAtTheTextsEndSetsTheLastLinesHeight) {
  const char* value = "あいうえおかきく［M3］けこ［";
  const auto page = [](const std::string& tags, const std::string& first,
                       const std::string& second) {
    return tags + L("T " + first + " あいうえおかきく") + L("<TA SZ=3.00>") +
           L("T " + second + " けこ") + L("<TA SZ=5.00>");
  };
  ExpectPages({{"from the top left", false, "SIZE=40,9\nTEXTPOS=TL\n", value,
                page(Tags("TL"), "10,287", "10,281")},
               {"from the bottom left", false, "SIZE=40,9\n", value,
                page(Tags("BL"), "10,282", "10,278")},
               {"vertical, from the top right", true, "SIZE=9,40\nTEXTPOS=TR\n", value,
                page(Tags("TR", true), "19,287", "13,287")},
               {"vertical, from the bottom left", true, "SIZE=9,40\n", value,
                page(Tags("BL", true), "14,247", "10,247")}},
              Run);
}

// A line whose break falls right before the closing mark of an inline style
// ends the text: "・", which may not begin a line, is pulled into the full
// line after "あいうえおか" (30 mm) and the style closed after it ("［") is
// all that is left. Nothing of it is set, so the line is the text's last:
// the item one line deep holds it, squeezed to 30 mm (TTYPE K or T of 30,
// or a 30 mm box), in both directions, whatever the change (a size, a
// font). Before, the closing mark was left alone after the break, as a
// line of nothing that did not fit, and the record was logged as an
// overflow while its text stood in its box. The same with the closing
// mark of a no-break run ("＃あいうえおか・＃", NOTBREAK2, longer than the
// line and broken like text).
TEST_F(LineHeightPage, ClosingMarkLeftAfterTheBreakEndsTheText) {
  runtest::WriteFile("k.txt", "H:・\r\n");
  struct Case {
    const char* label;
    bool vertical;
    std::string style;  // lines of style K
    std::string item;   // size and alignment of item A
    const char* value;
    std::string page;   // after the page's head
  };
  // The line in two pieces squeezed together to 30 mm: "あいうえおか" from
  // first, "・" from second; at 3 mm (27 + 3) or, with the font, at 5 mm
  // (25 + 5).
  const auto squeezed = [](const std::string& bp, bool vertical, const std::string& first,
                           const std::string& second, bool sized = true) {
    const std::string tags = Tags(bp, vertical);
    return tags.substr(0, tags.find("<TA TT=0>")) +
           (sized ? L("<TA TT=T,R=27>") + L("T " + first + " あいうえおか") + L("<TA SZ=3.00>") +
                        L("<TA TT=T,R=3>") + L("T " + second + " ・") + L("<TA SZ=5.00>")
                  : L("<TA TT=T,R=25>") + L("T " + first + " あいうえおか") + L("<TA F=1>") +
                        L("<TA TT=T,R=5>") + L("T " + second + " ・") + L("<TA F=1>"));
  };
  // The same line of one piece, its run longer than a line (NOTBREAK2)
  // broken like text.
  const auto unpieced = [](const std::string& bp, bool vertical, const std::string& at) {
    const std::string tags = Tags(bp, vertical);
    return tags.substr(0, tags.find("<TA TT=0>")) + L("<TA TT=T,R=30>") +
           L("T " + at + " あいうえおか・");
  };
  const char* value = "あいうえおか［M3］・［";
  const std::vector<Case> cases = {
      {"TTYPE K", false, "TTYPE=K,30\n", "SIZE=40,5\nTEXTPOS=TL\n", value,
       squeezed("TL", false, "10,287", "37,287")},
      {"TTYPE T", false, "TTYPE=T,30\n", "SIZE=40,5\nTEXTPOS=TL\n", value,
       squeezed("TL", false, "10,287", "37,287")},
      {"a 30 mm box", false, "", "SIZE=30,5\nTEXTPOS=TL\n", value,
       squeezed("TL", false, "10,287", "37,287")},
      {"a font", false, "TTYPE=K,30\n", "SIZE=40,5\nTEXTPOS=TL\n", "あいうえおか［F1］・［",
       squeezed("TL", false, "10,287", "35,287", false)},
      {"from the bottom right", false, "TTYPE=K,30\n", "SIZE=40,5\nTEXTPOS=BR\n", value,
       squeezed("BR", false, "47,282", "50,282")},
      {"vertical", true, "TTYPE=K,30\n", "SIZE=5,40\nTEXTPOS=TR\n", value,
       squeezed("TR", true, "15,287", "15,260")},
      {"a no-break run", false, "", "SIZE=30,5\nTEXTPOS=TL\nNOTBREAK2=＃\n", "＃あいうえおか・＃",
       unpieced("TL", false, "10,287")},
      {"a no-break run, vertical", true, "", "SIZE=5,30\nTEXTPOS=TR\nNOTBREAK2=＃\n",
       "＃あいうえおか・＃", unpieced("TR", true, "15,287")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"},
        "<STYLEDEF\nNAME=K\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=1\n" +
            std::string(c.vertical ? "TY=T\n" : "") + c.style + ">\n" +
            Item("A", "STYLEREF=K\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n" + c.item),
        "ERRMODE=1000\nKINSOKUFILE=k.txt\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
}
