// Multi-column settings (MCOL) on whole pages through OrlathMain4: items
// taking one text area definition each go through its columns for
// themselves, and the first-column offset holds in the output as in the
// fit.
//
// Style F sets 5 mm characters 5 mm apart: a column 40 mm wide holds eight
// characters in a line.
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

using McolPage = textpage::TextPageTest;

const std::string kStyleF = "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\n>\n";

std::string Tags(const std::string& bp = "TL") {
  return L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
         L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
}

}  // namespace

// A and B take the text area TA of two columns, two lines deep, and each
// needs both columns (28 characters): each sets its second half in the
// second column. Before, the items shared the area's current column: A
// left it at the second, B found one column and the record was an
// overflow, without a page.
TEST_F(McolPage, ItemsTakingOneAreaEachHaveItsColumns) {
  const std::string def = Definition(
      {"A", "B"},
      kStyleF + "<TAREADEF\nNAME=TA\nSIZE=100,10\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nMCOL=2,40,5,L\n>\n" +
          Item("A", "STYLEREF=F\nREFNAME=TA\nTEXTPOS=TL\n") +
          Item("B", "STYLEREF=F\nREFNAME=TA\nTEXTPOS=BL\n"));
  ASSERT_EQ(Run(def, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ,"
                     "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフ\n"),
            0)
      << Log();
  EXPECT_EQ(Page(), kHead + Tags() + L("T 10,287 あいうえおかきく") + L("T 10,282 けこさしすせそた") +
                        L("T 55,287 ちつてとなにぬね") + L("T 55,282 のはひふ") + L("<TA BP=BL>") +
                        L("T 10,282 アイウエオカキク") + L("T 10,277 ケコサシスセソタ") +
                        L("T 55,282 チツテトナニヌネ") + L("T 55,277 ノハヒフ"));
  EXPECT_EQ(Log(), "");
}

// The first column is smaller by its offset (3, 4): it begins 3 mm in and
// 4 mm down and holds three lines of seven characters; the second column
// has the whole room. Before, the output did not find the room the fit
// had used and set four lines of eight characters in the first column,
// over the room the offset keeps, and none in the second.
TEST_F(McolPage, FirstColumnOffsetHoldsInTheOutput) {
  const std::string def = Definition(
      {"A"}, kStyleF + Item("A", "STYLEREF=F\nSIZE=140,20\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                                 "TEXTPOS=TL\nMCOL=2,40,5,L,3,4\n"));
  ASSERT_EQ(Run(def, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + Tags() + L("T 13,283 あいうえおかき") + L("T 13,278 くけこさしすせ") +
                        L("T 13,273 そたちつてとな") + L("T 55,287 にぬねのはひふへ") +
                        L("T 55,282 ほ"));
  EXPECT_EQ(Log(), "");
}
