// Continuation items (TYPE ...,CONT with LASTITEM) on whole pages through
// OrlathMain4: a continuation goes on after the text of the item it names,
// on that item's last line, moved by the LASTITEM offset point, and what
// does not fit there goes on at the line start below. Chains of them, the
// second offset point for a blank related item, end- and bottom-aligned
// text, vertical writing, and the interactive order (SetDqvMode), which
// keeps each continuation behind the text it continues.
//
// Style S sets 5 mm characters with 1 mm between lines (a line pitch of
// 6 mm); item A's box is 60 mm wide, twelve characters, from x 20.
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

using ContItemPage = textpage::TextPageTest;

// The style tags of S with base point bp (vertical writing with vertical).
std::string Tags(const std::string& bp, bool vertical = false) {
  return L("<TA F=1>") + L(vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
}

// A (a continued item of the TOP kind, 60 x 12 mm at x 20, TEXTPOS
// textPos) and B continuing it 3 mm after its text.
std::string TwoItems(const std::string& textPos) {
  return Definition({"A", "B"},
                    Item("A", "STYLEREF=S\nSIZE=60,12\nXPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                                  textPos + "\n",
                         "STANDARD,TOP") +
                        Item("B", "STYLEREF=S\nSIZE=60,12\nLASTITEM=A,Y,3,0\n", "STANDARD,CONT"));
}

}  // namespace

// Record 1: A one line, B goes on 3 mm after it. Record 2: B is longer
// than the rest of A's line: "かき" end it at 78 (the line's end is 80),
// the rest goes on at the line start below. Set from the top left, from
// the bottom left (the block of A and B's lines stands on the box's
// bottom: A's line moves up by B's second line), and from the top right
// (A's line and B's first line are aligned as one line: A moves left by
// what B adds to it). Before, B stood on A's first line left of A's box
// (x 15: A's end less A's x), the offset doing nothing.
TEST_F(ContItemPage, ContinuationGoesOnAfterTheRelatedText) {
  const struct {
    const char* textPos;
    std::string page;
  } cases[] = {
      {"TL", kHead + Tags("TL") + L("T 20,287 あいう") + L("T 38,287 かき") + Tags("TL") +
                 L("T 20,237 あいうえおかきくけ") + L("T 68,237 かき") + L("T 20,231 くけこさし")},
      {"BL", kHead + Tags("BL") + L("T 20,275 あいう") + L("T 38,275 かき") + Tags("BL") +
                 L("T 20,231 あいうえおかきくけ") + L("T 68,231 かき") + L("T 20,225 くけこさし")},
      {"TR", kHead + Tags("TR") + L("T 67,287 あいう") + L("T 80,287 かき") + Tags("TR") +
                 L("T 67,237 あいうえおかきくけ") + L("T 80,237 かき") + L("T 80,231 くけこさし")},
  };
  for (const auto& c : cases) {
    for (const int dqv : {0, 1}) {
      SCOPED_TRACE(std::string(c.textPos) + (dqv ? ", interactive order" : ""));
      SetDqvMode(dqv);
      ASSERT_EQ(Run(TwoItems(c.textPos), "あいう,かき\nあいうえおかきくけ,かきくけこさし\n"), 0)
          << Log();
      EXPECT_EQ(Page(), c.page);
      EXPECT_EQ(Log(), "");
    }
  }
}

// A of two lines: B goes on on A's second line (record 1). A whose last
// line is full leaves no room after it: B begins at the line start below
// (record 2); before, it was set over A's line.
TEST_F(ContItemPage, ContinuationOfATwoLineText) {
  ASSERT_EQ(Run(TwoItems("TL"),
                "あいうえおかきくけこさしすせ,かき\nあいうえおかきくけこさし,かきくけ\n"),
            0)
      << Log();
  EXPECT_EQ(Page(), kHead + Tags("TL") + L("T 20,287 あいうえおかきくけこさし") +
                        L("T 20,281 すせ") + L("T 33,281 かき") + Tags("TL") +
                        L("T 20,237 あいうえおかきくけこさし") + L("T 20,231 かきくけ"));
  EXPECT_EQ(Log(), "");
}

// A chain of three: C goes on 2 mm after B, which goes on 3 mm after A.
// When B is blank C takes its second offset point, 7 mm from where B
// would have begun. Defined in the order C, B, A, the interactive order
// sets them out A, B, C all the same.
TEST_F(ContItemPage, ChainOfThreeAndTheSecondPointForABlankItem) {
  const std::string a = Item(
      "A", "STYLEREF=S\nSIZE=60,12\nXPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n", "STANDARD,TOP");
  const std::string b = Item("B", "STYLEREF=S\nSIZE=60,12\nLASTITEM=A,Y,3,0\n", "STANDARD,CONT");
  const std::string c =
      Item("C", "STYLEREF=S\nSIZE=60,12\nLASTITEM=B,Y,2,0,7,0\n", "STANDARD,CONT");
  const std::string page = kHead + Tags("TL") + L("T 20,287 あいう") + L("T 38,287 かき") +
                           L("T 50,287 さし") + Tags("TL") + L("T 20,237 あいう") + L("T 45,237 さし");
  ASSERT_EQ(Run(Definition({"A", "B", "C"}, a + b + c), "あいう,かき,さし\nあいう,,さし\n"), 0)
      << Log();
  EXPECT_EQ(Page(), page);
  SetDqvMode(1);
  ASSERT_EQ(Run(Definition({"C", "B", "A"}, a + b + c), "さし,かき,あいう\nさし,,あいう\n"), 0)
      << Log();
  EXPECT_EQ(Page(), page);
  EXPECT_EQ(Log(), "");
}

// Vertical writing from the top right: B goes on 3 mm below A's text, in
// A's column, and on in the next column to the left from the top.
TEST_F(ContItemPage, VerticalContinuation) {
  const std::string def = Definition(
      {"A", "B"},
      "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
          Item("A", "STYLEREF=V\nSIZE=12,60\nXPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n",
               "STANDARD,TOP") +
          Item("B", "STYLEREF=V\nSIZE=12,60\nLASTITEM=A,T,3,0\n", "STANDARD,CONT"));
  ASSERT_EQ(Run(def, "あいう,かき\nあいうえおかきくけ,かきくけこさし\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + Tags("TR", true) + L("T 32,287 あいう") + L("T 32,269 かき") + Tags("TR", true) +
                        L("T 32,237 あいうえおかきくけ") + L("T 32,189 かき") +
                        L("T 26,237 くけこさし"));
  EXPECT_EQ(Log(), "");
}
