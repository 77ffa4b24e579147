// What stands beside a text takes the text as it is drawn: the under- and
// over-lines of a text item follow each of its lines at the length the
// line is drawn (a line past its end by less than half a character is
// squeezed to it), and an ADJ_L line that begins at an item's side begins
// beside its drawn text. Whole runs through OrlathMain4, each page file
// compared whole and its texts held against their boxes as written and as
// the converter draws them (HEADER TEXTBOX=1).
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace {

using fitcase::ExpectCases;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

using DrawnExtentPage = textpage::TextPageTest;

// Style F: 4 mm characters, 3 mm between lines.
std::string Style(const std::string& lines = "") {
  return "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\nLTYPE=G,3\n" + lines + ">\n";
}

// The first text's tags of style F.
std::string Tags(const char* k, const std::string& bp) {
  return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L("<TA SZ=4>") + L("<TA CP=0.00>");
}

// Item A with an under-line and an over-line of its text, 0.5 mm off it.
std::string Ruled(const std::string& size, const std::string& textPos, bool tate) {
  const std::string under = tate ? "UDLINE=0.5,0,L,0\n" : "UDLINE=0,-0.5,L,0\n";
  const std::string over = tate ? "UPLINE=-0.5,0,L,0\n" : "UPLINE=0,0.5,L,0\n";
  return Item("A", "STYLEREF=F\nSIZE=" + size + "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos +
                       "\n<KEISEN\n" + under + "WIDTH=0.1\nNEXT\n" + over + ">\n");
}

// Three lines: the first passes 40 mm by half a character and is squeezed
// to it, the second fills it, the third holds two characters.
const char kThreeLines[] = "東京都千代田区丸のABC一丁目二番三号東京ビ本館\n";

}  // namespace

// Each line of a ruled text item has its under- and over-line, as long as
// the line is drawn, inside the box: horizontally and vertically, from the
// start, the middle and the end. Before, one under-line and one over-line
// were written, along the first line only and at its length before it was
// squeezed, 2 mm past the box; the lines after it had none.
TEST_F(DrawnExtentPage, UnderAndOverLinesFollowEachLineAsDrawn) {
  // The three lines from base point bp at their points, then the rules.
  auto page = [](bool tate, const std::string& bp, const std::vector<std::string>& at,
                 const std::string& rules) {
    return L(tate ? "<TA BX=10,247 30,287 BL>" : "<TA BX=10,267 50,287 BL>") +
           Tags(tate ? "T" : "Y", bp) + L("<TA TT=T,R=40>") + L("T " + at[0] + " 東京都千代田区丸のABC") +
           L("<TA TT=0>") + L("T " + at[1] + " 一丁目二番三号東京ビ") + L("T " + at[2] + " 本館") +
           L("<LA W=0.1>") + rules;
  };
  // Under-line, then over-line, of each line.
  const std::string across = L("L 10,281.5 50,281.5") + L("L 10,286.5 50,286.5") +
                             L("L 10,274.5 50,274.5") + L("L 10,279.5 50,279.5");
  const std::string down = L("L 29.5,287 29.5,247") + L("L 24.5,287 24.5,247") +
                           L("L 22.5,287 22.5,247") + L("L 17.5,287 17.5,247");
  ExpectCases({
      {"horizontal, from the left", {"A"}, Style() + Ruled("40,20", "ML", false), kThreeLines,
       page(false, "ML", {"10,284", "10,277", "10,270"},
            across + L("L 10,267.5 18,267.5") + L("L 10,272.5 18,272.5")),
       ""},
      {"horizontal, from the right", {"A"}, Style() + Ruled("40,20", "MR", false), kThreeLines,
       page(false, "MR", {"50,284", "50,277", "50,270"},
            across + L("L 42,267.5 50,267.5") + L("L 42,272.5 50,272.5")),
       ""},
      {"vertical, from the top", {"A"}, Style("TY=T\n") + Ruled("20,40", "TC", true), kThreeLines,
       page(true, "TC", {"27,287", "20,287", "13,287"},
            down + L("L 15.5,287 15.5,279") + L("L 10.5,287 10.5,279")),
       ""},
      {"vertical, centred", {"A"}, Style("TY=T\n") + Ruled("20,40", "MC", true), kThreeLines,
       page(true, "MC", {"27,267", "20,267", "13,267"},
            down + L("L 15.5,271 15.5,263") + L("L 10.5,271 10.5,263")),
       ""},
  });
}

// ADJ_L beside A, 1 mm off its text: A's first line of letters passes its
// 40 mm by half a character and is squeezed to it. From A's right side to
// the block's, A set from the left, the line begins 1 mm after the drawn
// text, at 51; from the block's left side to A's left, A set from the
// right against x 60, it ends 1 mm before it, at 19. Before, both took the
// text's length before the squeeze: 53 and 17, 3 mm off the ink.
TEST_F(DrawnExtentPage, AdjustedLineBeginsBesideTheDrawnText) {
  struct Case {
    const char* label;
    const char* item;
    const char* ends;
    std::string page;
  };
  const std::string lines = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>");
  const std::string tail = L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=T,R=40>");
  for (const Case& c : {
           Case{"from A's right side", "XPOS=0,L,P,L\nTEXTPOS=TL\n",
                "BEGITEM=A,R,1,0\nENDITEM=P,R,0,0\n",
                L("<TA BX=10,275 50,287 BL>") + lines + L("<TA BP=TL>") + tail +
                    L("T 10,287 ABCDEFGHIJKLMNOPQRSTU") + L("<TA TT=0>") +
                    L("T 10,280 VWXYZABCDEFGHIJ") + L("<LA W=0.3>") + L("L 51,287 110,287")},
           Case{"to A's left side", "XPOS=-50,R,P,R\nTEXTPOS=TR\n",
                "BEGITEM=P,L,0,0\nENDITEM=A,L,-1,0\n",
                L("<TA BX=20,275 60,287 BL>") + lines + L("<TA BP=TR>") + tail +
                    L("T 60,287 ABCDEFGHIJKLMNOPQRSTU") + L("<TA TT=0>") +
                    L("T 60,280 VWXYZABCDEFGHIJ") + L("<LA W=0.3>") + L("L 10,287 19,287")},
       }) {
    SCOPED_TRACE(c.label);
    const std::string defs =
        Style() + Item("A", std::string("STYLEREF=F\nSIZE=40,12\nYPOS=0,T,P,T\n") + c.item) +
        "<ITEMDEF\nNAME=AL\nTYPE=ADJ_L\n" + c.ends + "WIDTH=0.3\n>\n";
    const std::string def = Definition({"A"}, defs, "TEXTBOX=1\n", "ITEMSET=A,IA\nINAME=AL\n");
    ASSERT_EQ(Run(def, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ\n"), 0) << Log();
    // The entry of the line is no field of the data: noted.
    EXPECT_EQ(Log(), runtest::Cp932("[PATTERNDEF]中のデータベース項目名 [AL] が間違っています\r\n"));
    const std::string page = Page();
    EXPECT_EQ(page, pagerun::kHead + c.page);
    EXPECT_EQ(pageink::DrawnFaults(page, pageink::TableEm()), std::vector<std::string>{});
  }
}

// In a NEXT area too: the lines each area holds are ruled there, as long
// as each is drawn (the first, alone in the first area, squeezed to 40 mm;
// the third, after the second in the second area, two characters long).
TEST_F(DrawnExtentPage, UnderAndOverLinesInEachArea) {
  const std::string defs =
      Style() + Item("A",
                     "STYLEREF=F\nSIZE=40,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n"
                     "<KEISEN\nUDLINE=0,-0.5,L,0\nWIDTH=0.1\nNEXT\nUPLINE=0,0.5,L,0\n>\n"
                     "NEXT\nSIZE=40,12\nXPOS=0,L,P,L\nYPOS=-20,T,P,T\n");
  ASSERT_EQ(Run(Definition({"A"}, defs, "TEXTBOX=1\n"), kThreeLines), 0) << Log();
  EXPECT_EQ(Log(), "");
  const std::string page = Page();
  EXPECT_EQ(page, pagerun::kHead + L("<TA BX=10,275 50,287 BL>") + Tags("Y", "TL") +
                      L("<TA TT=T,R=40>") + L("T 10,287 東京都千代田区丸のABC") + L("<LA W=0.1>") +
                      L("L 10,282.5 50,282.5") + L("L 10,287.5 50,287.5") +
                      L("<TA BX=10,255 50,267 BL>") + L("<TA TT=0>") +
                      L("T 10,267 一丁目二番三号東京ビ") + L("T 10,260 本館") +
                      L("L 10,262.5 50,262.5") + L("L 10,267.5 50,267.5") +
                      L("L 10,255.5 18,255.5") + L("L 10,260.5 18,260.5"));
  const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
  EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
  EXPECT_EQ(pageink::DrawnFaults(page, pageink::TableEm()), std::vector<std::string>{});
}
