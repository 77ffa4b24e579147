// A line that is full exactly where a new piece of it begins, on whole
// pages through OrlathMain4: an inline style change (CTRLCHAR) opening or
// closing there, and a font switch of the Dqv piece mode (SetDqvMode 2,
// FONTE not FONT). The line ends there and the change goes on at the next
// line; before, the piece that had no room for its first character was
// an empty line, which the output took for no progress: the run stopped
// with -999, without its page and without a line in the log. Any failure
// that stops a run is now reported in the log.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

using InlineBreakPage = textpage::TextPageTest;

// Item A of 20 x 20 mm, set from the top left, in style F (4 mm
// characters, five in a line) with the extra style lines given.
std::string FourMillimetres(const std::string& style, const std::string& item = "") {
  return Definition({"A"}, "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\n" + style + ">\n" +
                               Item("A", "STYLEREF=F\nSIZE=20,20\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                                         "TEXTPOS=TL\n" + item));
}

std::string Tags() {
  return L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") + L("<TA SZ=4>") +
         L("<TA CP=0.00>") + L("<TA TT=0>");
}

// A line of pieces (a style change inside it) that has no room left
// across, or that the fit breaks before a change.
struct PiecedLine {
  const char* label;
  std::string item;    // size, columns, areas of item A
  std::string value;
  std::string page;    // after the page's head and the style tags
};

}  // namespace

// Item A sets 4 mm characters, five in a 20 mm line, two lines in 8 mm.
// The line "さし［M3］すせ［そ" has no room left in the first column (area):
// it is set whole in the next, as the fit set it, in the style it had at
// its start. Before, its first piece "さし" was written below the room,
// the rest went on in the next column, and the closing "［" was printed
// there as text (the line started again with the style still open). A
// no-break run (NOTBREAK2 ＃) holding a change goes to the next line whole
// when it passes the line's end, as in the fit, and the change is made
// again there; before, the pieces broke the run like text ("えおか" on
// the first line). That line (21 mm) is squeezed to 20 in the gaps inside
// its pieces (1/3 mm each): the pieces touch, 10 to 14, 14 to 22.33 and
// 22.33 to 30; they overlapped by 0.2 mm each.
TEST_F(InlineBreakPage, PiecedLineGoesOnWholeWhereTheFitSetIt) {
  const std::string kFirstColumn = L("T 10,287 あいうえお") + L("T 10,283 かきくけこ");
  const std::vector<PiecedLine> cases = {
      {"columns", "SIZE=45,8\nMCOL=2,20,5,L\n", "あいうえおかきくけこさし［M3］すせ［そ",
       kFirstColumn + L("T 35,287 さし") + L("<TA SZ=3.00>") + L("T 43,287 すせ") +
           L("<TA SZ=4.00>") + L("T 49,287 そ")},
      {"a style left open", "SIZE=45,8\nMCOL=2,20,5,L\n", "あいうえおかきくけこさし［M3］すせ",
       kFirstColumn + L("T 35,287 さし") + L("<TA SZ=3.00>") + L("T 43,287 すせ") +
           L("<TA SZ=4.00>")},
      {"next area", "SIZE=20,8\nNEXT\nSIZE=20,8\nXPOS=30,L,P,L\nYPOS=0,T,P,T\n",
       "あいうえおかきくけこさし［M3］すせ［そ",
       kFirstColumn + L("T 40,287 さし") + L("<TA SZ=3.00>") + L("T 48,287 すせ") +
           L("<TA SZ=4.00>") + L("T 54,287 そ")},
      {"a no-break run going to the next line whole", "SIZE=20,20\nNOTBREAK2=＃\n",
       "あいう＃え［M3］おかき［く＃けこ",
       L("T 10,287 あいう") + L("<TA TT=T,R=4>") + L("T 10,283 え") + L("<TA SZ=3.00>") +
           L("<TA TT=T,R=8.3333>") + L("T 14,283 おかき") + L("<TA SZ=4.00>") +
           L("<TA TT=T,R=7.6667>") + L("T 22.3333,283 くけ") + L("<TA TT=0>") +
           L("T 10,279 こ")},
  };
  for (const PiecedLine& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"}, "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\n>\n" +
                   Item("A", "STYLEREF=F\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n"
                             "CTRLCHAR=［］\n" + c.item));
    ASSERT_EQ(Run(def, c.value + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + Tags() + c.page);
    EXPECT_EQ(Log(), "");
  }
}

// Record 1: "あいうえお" fills the line and [M6] opens there: "かき" at
// 6 mm begins the next line, under the size tag. Record 2: "うえおかきく"
// at 2 mm fills the line and the style closes there: "けこ" begins the
// next line, back at 4 mm. The lines stand a line pitch (4 mm) apart, as
// the fit broke them.
TEST_F(InlineBreakPage, InlineStyleChangeWhereTheLineIsFull) {
  ASSERT_EQ(Run(FourMillimetres("", "CTRLCHAR=［］\n"),
                "あいうえお［M6］かき\nあい［M2］うえおかきく［けこ\n"),
            0)
      << Log();
  EXPECT_EQ(Page(), kHead + Tags() + L("T 10,287 あいうえお") + L("<TA SZ=6.00>") +
                        L("T 10,283 かき") + L("<TA SZ=4.00>") + Tags() + L("T 10,237 あい") +
                        L("<TA SZ=2.00>") + L("T 18,237 うえおかきく") + L("<TA SZ=4.00>") +
                        L("T 10,233 けこ"));
  EXPECT_EQ(Log(), "");
}

// The Dqv piece mode cuts a line where the font changes: "abcdefghij"
// (2 mm each in the European font) fills the line, and the Japanese piece
// that follows begins the next.
TEST_F(InlineBreakPage, FontPieceWhereTheLineIsFull) {
  SetDqvMode(2);
  ASSERT_EQ(Run(FourMillimetres("FONTE=2\n"), "abcdefghijあいう\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                        L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA F=2_E>") + L("<TA TT=0>") +
                        L("T 10,287 abcdefghij") + L("<TA F=1>") + L("T 10,283 あいう"));
  EXPECT_EQ(Log(), "");
}

// A failure that stops the run is reported: a user item of type 1 whose
// two parts do not fit its 15 mm at any size its style allows (the style
// has no reduction) stops the run (-300, ERRMODE 0), with the item's line
// in the log; its page, which holds no record, is not kept. Before, the
// log stayed empty.
TEST_F(InlineBreakPage, ValueThatCannotBeComposedStopsTheRunWithALogLine) {
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nSIZE=15,100\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n", "USER,1"));
  EXPECT_EQ(Run(def, "山田商事　東京支店\n"), -300);
  EXPECT_EQ(Page(), "");
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:IA, STYLE:S, "
                                  "項目値:山田商事　東京支店:") +
                       "\r\n");
}
