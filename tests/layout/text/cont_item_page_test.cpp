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
#include <map>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_ink.h"
#include "support/page_render.h"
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

// A (a continued item of the TOP kind at the block's corner, style
// styleA, TEXTPOS textPos) and B continuing it gap mm after its text
// (style styleB, vertically below), both with the item lines given.
std::string ContPair(bool tate, const std::string& styleA, const std::string& styleB,
                     const std::string& lines, const std::string& textPos, int gap) {
  return Item("A", "STYLEREF=" + styleA + "\n" + lines + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                       textPos + "\n",
              "STANDARD,TOP") +
         Item("B", "STYLEREF=" + styleB + "\n" + lines + "LASTITEM=A," + (tate ? "T" : "Y") + "," +
                       std::to_string(gap) + ",0\n",
              "STANDARD,CONT");
}

// Style V: S vertically. Styles K and KV: S (V) with the line-end rules of
// k.txt, which the definition names.
const std::string kVerticalStyle = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
const std::string kKinsokuStyles =
    "<STYLEDEF\nNAME=K\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\n>\n"
    "<STYLEDEF\nNAME=KV\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nTY=T\n>\n";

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

// A chain A, B (3 mm after A), C (2 mm after B, 7 mm after where a blank B
// would have begun) aligned to the end or the middle of A's box (horizontal
// 20 to 80, vertical 287 down to 227, x 20 to 32): the chain is one run
// with the gaps of the chain set from the start. "あいう,かき,さし" is 40 mm
// long, "あいう,,さし" 35 mm (B blank), 50 mm lower. A text of two lines
// aligns its last line with what joins it, "すせ" + B + C; B of two lines
// after A ("かきくけこさしす" ends A's line, "せそたち" and C the next).
// Before, B moved back over A's text by what C added (and C followed it,
// the chain ending 12 mm short of the end), and with B blank A stayed where
// it was and C was set over it.
TEST_F(ContItemPage, ChainAlignedToTheEndOrTheMiddleIsOneRun) {
  const std::string vertical = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
  const std::string chains = "あいう,かき,さし\nあいう,,さし\n";
  const struct {
    bool tate;
    const char* textPos;
    std::string records;
    std::string lines;
  } cases[] = {
      {false, "BR", chains,
       L("T 55,275 あいう") + L("T 68,275 かき") + L("T 80,275 さし") + Tags("BR") +
           L("T 60,225 あいう") + L("T 80,225 さし")},
      {false, "BC", chains,
       L("T 37.5,275 あいう") + L("T 53,275 かき") + L("T 65,275 さし") + Tags("BC") +
           L("T 40,225 あいう") + L("T 62.5,225 さし")},
      {false, "TR", chains,
       L("T 55,287 あいう") + L("T 68,287 かき") + L("T 80,287 さし") + Tags("TR") +
           L("T 60,237 あいう") + L("T 80,237 さし")},
      {false, "MC", chains,
       L("T 37.5,281 あいう") + L("T 53,281 かき") + L("T 65,281 さし") + Tags("MC") +
           L("T 40,231 あいう") + L("T 62.5,231 さし")},
      {false, "BR", "あいうえおかきくけこさしすせ,かき,さし\nあいう,かきくけこさしすせそたち,さし\n",
       L("T 80,281 あいうえおかきくけこさし") + L("T 55,275 すせ") + L("T 68,275 かき") +
           L("T 80,275 さし") + Tags("BR") + L("T 37,231 あいう") + L("T 80,231 かきくけこさしす") +
           L("T 68,225 せそたち") + L("T 80,225 さし")},
      {true, "BR", chains,
       L("T 32,252 あいう") + L("T 32,239 かき") + L("T 32,227 さし") + Tags("BR", true) +
           L("T 32,197 あいう") + L("T 32,177 さし")},
      {true, "MR", chains,
       L("T 32,269.5 あいう") + L("T 32,254 かき") + L("T 32,242 さし") + Tags("MR", true) +
           L("T 32,217 あいう") + L("T 32,194.5 さし")},
      {true, "BC", chains,
       L("T 26,252 あいう") + L("T 26,239 かき") + L("T 26,227 さし") + Tags("BC", true) +
           L("T 26,197 あいう") + L("T 26,177 さし")},
  };
  // The records with their fields in the order C, B, A.
  const auto reversed = [](const std::string& records) {
    std::string out;
    for (size_t at = 0; at < records.size();) {
      const size_t end = records.find('\n', at);
      const std::string line = records.substr(at, end - at);
      const size_t c1 = line.find(','), c2 = line.find(',', c1 + 1);
      out += line.substr(c2 + 1) + "," + line.substr(c1 + 1, c2 - c1 - 1) + "," + line.substr(0, c1) +
             "\n";
      at = end + 1;
    }
    return out;
  };
  for (const auto& c : cases) {
    const std::string style = c.tate ? "V" : "S";
    const std::string size = c.tate ? "12,60" : "60,12";
    const std::string dir = c.tate ? "T" : "Y";
    const std::string a =
        Item("A", "STYLEREF=" + style + "\nSIZE=" + size + "\nXPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                      c.textPos + "\n",
             "STANDARD,TOP");
    const std::string b = Item(
        "B", "STYLEREF=" + style + "\nSIZE=" + size + "\nLASTITEM=A," + dir + ",3,0\n", "STANDARD,CONT");
    const std::string cc = Item("C", "STYLEREF=" + style + "\nSIZE=" + size + "\nLASTITEM=B," + dir +
                                         ",2,0,7,0\n",
                                "STANDARD,CONT");
    for (const int dqv : {0, 1}) {
      SCOPED_TRACE(std::string(c.tate ? "vertical " : "horizontal ") + c.textPos + " " +
                   c.records.substr(0, c.records.find('\n')) + (dqv ? ", interactive order" : ""));
      SetDqvMode(dqv);
      const std::string def = dqv ? Definition({"C", "B", "A"}, vertical + a + b + cc)
                                  : Definition({"A", "B", "C"}, vertical + a + b + cc);
      ASSERT_EQ(Run(def, dqv ? reversed(c.records) : c.records), 0) << Log();
      EXPECT_EQ(Page(), kHead + Tags(c.textPos, c.tate) + c.lines);
      EXPECT_EQ(Log(), "");
      if (&c == &cases[0] && dqv == 0) {
        // Printed: ink where the chain ends at the box's end (さし, 70 to
        // 80), none in the box before it begins (20 to 40).
        const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
        EXPECT_LE(img.Darkest(71, 276, 79, 279), 60);
        EXPECT_GE(img.Darkest(20.5, 275.5, 39.5, 286.5), 235);
      }
    }
  }
}

// A continuation whose first line holds an inline style change and has no
// room after the related text (A fills its 30 mm line) begins at the line
// start below, as the fit set it, every piece of the line with it: the
// style at its start (record 1) or inside it (record 2); vertically the
// column to the left. Before, the fit moved the line below and the output
// wrote it after A's text, past the box (from 43).
TEST_F(ContItemPage, FirstLineOfPiecesWithoutRoomGoesBelowWhole) {
  const std::string data = "あいうえおか,［M3］たち［つて\nあいうえおか,たち［M3］つて［と\n";
  const struct {
    const char* label;
    std::string defs;
    std::string page;
  } cases[] = {
      {"horizontal",
       Item("A", "STYLEREF=S\nSIZE=30,18\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n",
            "STANDARD,TOP") +
           Item("B", "STYLEREF=S\nSIZE=30,18\nLASTITEM=A,Y,3,0\n", "STANDARD,CONT"),
       Tags("TL") + L("T 10,287 あいうえおか") + L("<TA SZ=3.00>") + L("T 10,281 たち") +
           L("<TA SZ=5.00>") + L("T 16,281 つて") + Tags("TL") + L("T 10,237 あいうえおか") +
           L("T 10,231 たち") + L("<TA SZ=3.00>") + L("T 20,231 つて") + L("<TA SZ=5.00>") +
           L("T 26,231 と")},
      {"vertical",
       "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
           Item("A", "STYLEREF=V\nSIZE=18,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n",
                "STANDARD,TOP") +
           Item("B", "STYLEREF=V\nSIZE=18,30\nLASTITEM=A,T,3,0\n", "STANDARD,CONT"),
       Tags("TR", true) + L("T 28,287 あいうえおか") + L("<TA SZ=3.00>") + L("T 22,287 たち") +
           L("<TA SZ=5.00>") + L("T 22,281 つて") + Tags("TR", true) +
           L("T 28,237 あいうえおか") + L("T 22,237 たち") + L("<TA SZ=3.00>") +
           L("T 22,227 つて") + L("<TA SZ=5.00>") + L("T 22,221 と")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Run(Definition({"A", "B"}, c.defs, "ERRMODE=1000\nCTRLCHAR=［］\n"), data), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
}

// A chain A, B (3 mm after A), C (2 mm after B) of 50 x 30 mm boxes whose
// shared line holds a larger size (8 mm) on either side: in A's text
// before B joins it ("あい［M8］えお［", record 1), or at the start of
// B's text ("［M8］かき［", record 2). The shared line is one line, as high
// as the tallest it holds: B's first line stands where A's does, the line
// after it 9 mm (8 + the gap of 1) below its top, and set from the bottom
// the whole line is lifted by the larger size. Before, B's first line was
// set on the line of its own size (a 5 mm line under A's 8 mm one: above
// its box from the top, over A's characters from the bottom), and the line
// after it 6 mm below, over the large characters.
TEST_F(ContItemPage, SharedLineIsAsHighAsTheLargestSizeEitherSideHolds) {
  const std::string vertical = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
  const std::string records =
      "あい［M8］えお［,かきくけこさしすせ,さし\nあいう,［M8］かき［くけこさしすせそ,さし\n";
  const struct {
    bool tate;
    const char* textPos;
    std::string lines;
  } cases[] = {
      {false, "TL",
       L("<TA BX=20,257 70,287 BL>") + Tags("TL") + L("T 20,287 あい") + L("<TA SZ=8.00>") +
           L("T 30,287 えお") + L("<TA SZ=5.00>") + L("<TA BX=20,257 70,287 BL>") +
           L("T 49,287 かきくけ") + L("T 20,278 こさしすせ") + L("<TA BX=20,257 70,287 BL>") +
           L("T 47,278 さし") + L("<TA BX=20,207 70,237 BL>") + Tags("TL") + L("T 20,237 あいう") +
           L("<TA BX=20,207 70,237 BL>") + L("<TA SZ=8.00>") + L("T 38,237 かき") +
           L("<TA SZ=5.00>") + L("T 54,237 くけこ") + L("T 20,228 さしすせそ") +
           L("<TA BX=20,207 70,237 BL>") + L("T 47,228 さし")},
      {false, "BL",
       L("<TA BX=20,257 70,287 BL>") + Tags("BL") + L("T 20,263 あい") + L("<TA SZ=8.00>") +
           L("T 30,263 えお") + L("<TA SZ=5.00>") + L("<TA BX=20,257 70,287 BL>") +
           L("T 49,263 かきくけ") + L("T 20,257 こさしすせ") + L("<TA BX=20,257 70,287 BL>") +
           L("T 47,257 さし") + L("<TA BX=20,207 70,237 BL>") + Tags("BL") + L("T 20,213 あいう") +
           L("<TA BX=20,207 70,237 BL>") + L("<TA SZ=8.00>") + L("T 38,213 かき") +
           L("<TA SZ=5.00>") + L("T 54,213 くけこ") + L("T 20,207 さしすせそ") +
           L("<TA BX=20,207 70,237 BL>") + L("T 47,207 さし")},
      {false, "TR",
       L("<TA BX=20,257 70,287 BL>") + Tags("TR") + L("T 31,287 あい") + L("<TA SZ=8.00>") +
           L("T 47,287 えお") + L("<TA SZ=5.00>") + L("<TA BX=20,257 70,287 BL>") +
           L("T 70,287 かきくけ") + L("T 58,278 こさしすせ") + L("<TA BX=20,257 70,287 BL>") +
           L("T 70,278 さし") + L("<TA BX=20,207 70,237 BL>") + Tags("TR") + L("T 36,237 あいう") +
           L("<TA BX=20,207 70,237 BL>") + L("<TA SZ=8.00>") + L("T 55,237 かき") +
           L("<TA SZ=5.00>") + L("T 70,237 くけこ") + L("T 58,228 さしすせそ") +
           L("<TA BX=20,207 70,237 BL>") + L("T 70,228 さし")},
      {true, "TR",
       L("<TA BX=20,237 50,287 BL>") + Tags("TR", true) + L("T 50,287 あい") + L("<TA SZ=8.00>") +
           L("T 50,277 えお") + L("<TA SZ=5.00>") + L("<TA BX=20,237 50,287 BL>") +
           L("T 50,258 かきくけ") + L("T 41,287 こさしすせ") + L("<TA BX=20,237 50,287 BL>") +
           L("T 41,260 さし") + L("<TA BX=20,187 50,237 BL>") + Tags("TR", true) +
           L("T 50,237 あいう") + L("<TA BX=20,187 50,237 BL>") + L("<TA SZ=8.00>") +
           L("T 50,219 かき") + L("<TA SZ=5.00>") + L("T 50,203 くけこ") + L("T 41,237 さしすせそ") +
           L("<TA BX=20,187 50,237 BL>") + L("T 41,210 さし")},
      {true, "BL",
       L("<TA BX=20,237 50,287 BL>") + Tags("BL", true) + L("T 26,276 あい") + L("<TA SZ=8.00>") +
           L("T 26,260 えお") + L("<TA SZ=5.00>") + L("<TA BX=20,237 50,287 BL>") +
           L("T 26,237 かきくけ") + L("T 20,249 こさしすせ") + L("<TA BX=20,237 50,287 BL>") +
           L("T 20,237 さし") + L("<TA BX=20,187 50,237 BL>") + Tags("BL", true) +
           L("T 26,221 あいう") + L("<TA BX=20,187 50,237 BL>") + L("<TA SZ=8.00>") +
           L("T 26,202 かき") + L("<TA SZ=5.00>") + L("T 26,187 くけこ") + L("T 20,199 さしすせそ") +
           L("<TA BX=20,187 50,237 BL>") + L("T 20,187 さし")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tate ? "vertical " : "horizontal ") + c.textPos);
    const std::string style = "STYLEREF=" + std::string(c.tate ? "V" : "S") +
                              "\nCTRLCHAR=［］\nSIZE=" + (c.tate ? "30,50" : "50,30") + "\n";
    const std::string dir = c.tate ? "T" : "Y";
    const std::string def = Definition(
        {"A", "B", "C"},
        vertical +
            Item("A", style + "XPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + c.textPos + "\n",
                 "STANDARD,TOP") +
            Item("B", style + "LASTITEM=A," + dir + ",3,0\n", "STANDARD,CONT") +
            Item("C", style + "LASTITEM=B," + dir + ",2,0\n", "STANDARD,CONT"),
        "TEXTBOX=1\n");
    ASSERT_EQ(Run(def, records), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.lines);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(36, 280, 50, 286), 60) << "えお is drawn";
      rendered = true;
    }
  }
}

// A continuation 5 mm after A's text ("あいうえおかきく", 40 mm of A's 50 mm
// line) sets "［M3］健太［・": 健 and 太 at 3 mm reach 61 (past the line's
// end 60 by less than half a character), and "・", which may not begin a
// line, would be pulled in after them to 66, 6 mm past the end, more than
// half of what B sets on the line (11 mm). 太 begins the next line with it
// instead, as it does when B's characters are all 5 mm; centred, the chain
// of the first line (48 mm) stands from 11, and "太・" is centred on the
// next. Before, the line was squeezed into its last 5 mm and its second
// piece "・" set back over "健太" (at the same x, from the start; centred,
// 2.5 mm into it).
TEST_F(ContItemPage, CharactersPulledInPastHalfOfAContinuationsRunBeginTheNextLine) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  const struct {
    bool tate;
    const char* textPos;
    std::string lines;
  } cases[] = {
      {false, "TL",
       L("<TA BX=10,270 60,287 BL>") + Tags("TL") + L("T 10,287 あいうえおかきく") +
           L("<TA BX=10,270 60,287 BL>") + L("<TA SZ=3.00>") + L("T 55,287 健") +
           L("T 10,281 太") + L("<TA SZ=5.00>") + L("T 13,281 ・")},
      {false, "TC",
       L("<TA BX=10,270 60,287 BL>") + Tags("TC") + L("T 31,287 あいうえおかきく") +
           L("<TA BX=10,270 60,287 BL>") + L("<TA SZ=3.00>") + L("T 57.5,287 健") +
           L("T 32.5,281 太") + L("<TA SZ=5.00>") + L("T 36.5,281 ・")},
      {true, "TR",
       L("<TA BX=10,237 27,287 BL>") + Tags("TR", true) + L("T 27,287 あいうえおかきく") +
           L("<TA BX=10,237 27,287 BL>") + L("<TA SZ=3.00>") + L("T 27,242 健") +
           L("T 21,287 太") + L("<TA SZ=5.00>") + L("T 21,284 ・")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tate ? "vertical " : "horizontal ") + c.textPos);
    const char* style = c.tate ? "KV" : "K";
    const std::string def = Definition(
        {"A", "B"},
        kKinsokuStyles + ContPair(c.tate, style, style,
                                  std::string("CTRLCHAR=［］\nSIZE=") + (c.tate ? "17,50" : "50,17") +
                                      "\n",
                                  c.textPos, 5),
        "TEXTBOX=1\nKINSOKUFILE=k.txt\n");
    ASSERT_EQ(Run(def, "あいうえおかきく,［M3］健太［・\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.lines);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
  }
}

// A continuation that begins with a run set across the line (an inline T
// or Y) and has no room after the related text (A fills its 45 mm line)
// begins at the line start below, the run taking one character along the
// line there too: "三" (5 mm) and "山田様方マンショ" (40 mm) fill the line
// below, set from the end from 10 to 55 (vertically up from 242 to 287),
// the line as high as the run. Before, the run's length along was lost
// when the line moved below: the line was aligned 5 mm short, past the
// box, and its second piece set a line lower than the run.
TEST_F(ContItemPage, RunAcrossTheLineBeginningAContinuationGoesBelowWhole) {
  const struct {
    const char* label;
    std::string defs;
    const char* data;
    std::string page;
  } cases[] = {
      {"horizontal, from the right", ContPair(false, "S", "S", "SIZE=45,23\n", "BR", 2),
       "京都府京都市左京区,［T］三［山田様方マンショ\n",
       Tags("BR") + L("T 55,270 京都府京都市左京区") + L("<TA K=T>") + L("T 15,264 三") +
           L("<TA K=Y>") + L("T 55,264 山田様方マンショ")},
      {"vertical, from the bottom", kVerticalStyle + ContPair(true, "V", "V", "SIZE=23,45\n", "BR", 2),
       "京都府京都市左京区,［Y］三［山田様方マンショ\n",
       Tags("BR", true) + L("T 33,242 京都府京都市左京区") + L("<TA K=Y>") + L("T 27,282 三") +
           L("<TA K=T>") + L("T 27,242 山田様方マンショ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Run(Definition({"A", "B"}, c.defs, "ERRMODE=1000\nCTRLCHAR=［］\n"), c.data), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(Page(), pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
  }
}

// After the related text only the continuation's own characters can be
// squeezed back into the room left; a run set across the line is drawn
// whole, so it does not pass the line's end there: "あいうえおかきく"
// (40 mm) in a 46 mm line, the continuation 3 mm after it; its run "１２"
// (5 mm along) would end at 48, past the box: it begins the line below,
// with the text after it, vertically the column to the left. Before, the
// run was set from 43 to 48, 2 mm outside the box.
TEST_F(ContItemPage, RunAcrossTheLineDoesNotPassTheLineEndAfterRelatedText) {
  const struct {
    const char* label;
    std::string defs;
    const char* data;
    std::string page;
  } cases[] = {
      {"horizontal", ContPair(false, "S", "S", "SIZE=46,23\n", "TL", 3),
       "あいうえおかきく,［T］１２［さしす\n",
       Tags("TL") + L("T 10,287 あいうえおかきく") + L("<TA K=T>") + L("T 10,281 １２") +
           L("<TA K=Y>") + L("T 15,281 さしす")},
      {"vertical", kVerticalStyle + ContPair(true, "V", "V", "SIZE=23,46\n", "TR", 3),
       "あいうえおかきく,［Y］１２［さしす\n",
       Tags("TR", true) + L("T 33,287 あいうえおかきく") + L("<TA K=Y>") + L("T 27,287 １２") +
           L("<TA K=T>") + L("T 27,282 さしす")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Run(Definition({"A", "B"}, c.defs, "ERRMODE=1000\nCTRLCHAR=［］\n"), c.data), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
}

// A continuation that begins with a run set across the line followed by a
// character that may not begin a line: "あいうえおかきく" (40 mm) fills
// A's 48 mm line but for the continuation's gap and its run "三" (5 mm);
// "ー" after it must stay with it, and the run is drawn whole, not
// squeezed: the run and "ー" begin the line below together, with the
// rest. Every anchor, both directions: no text over another, none outside
// its box. Before, "ー" was pulled in after the run and set over it, or
// past the box.
TEST_F(ContItemPage, RunAcrossTheLineAndTheCharacterItKeepsGoBelowTogether) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  // The whole page where the anchor is one of these.
  const std::map<std::string, std::string> pages = {
      {"horizontal TL", L("<TA BX=10,270 58,287 BL>") + Tags("TL") +
                            L("T 10,287 あいうえおかきく") + L("<TA BX=10,270 58,287 BL>") +
                            L("<TA K=T>") + L("T 10,281 三") + L("<TA K=Y>") + L("T 15,281 ーさし")},
      {"horizontal BR", L("<TA BX=10,270 58,287 BL>") + Tags("BR") +
                            L("T 58,276 あいうえおかきく") + L("<TA BX=10,270 58,287 BL>") +
                            L("<TA K=T>") + L("T 43,270 三") + L("<TA K=Y>") + L("T 58,270 ーさし")},
      {"vertical TR", L("<TA BX=10,239 27,287 BL>") + Tags("TR", true) +
                          L("T 27,287 あいうえおかきく") + L("<TA BX=10,239 27,287 BL>") +
                          L("<TA K=Y>") + L("T 21,287 三") + L("<TA K=T>") + L("T 21,282 ーさし")},
      {"vertical BR", L("<TA BX=10,239 27,287 BL>") + Tags("BR", true) +
                          L("T 27,239 あいうえおかきく") + L("<TA BX=10,239 27,287 BL>") +
                          L("<TA K=Y>") + L("T 21,254 三") + L("<TA K=T>") + L("T 21,239 ーさし")},
  };
  for (bool tate : {false, true}) {
    for (const char* textPos : {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"}) {
      const std::string label = std::string(tate ? "vertical " : "horizontal ") + textPos;
      SCOPED_TRACE(label);
      const char* style = tate ? "KV" : "K";
      const std::string def = Definition(
          {"A", "B"},
          kKinsokuStyles + ContPair(tate, style, style,
                                    std::string("SIZE=") + (tate ? "17,48" : "48,17") + "\n",
                                    textPos, 3),
          "TEXTBOX=1\nKINSOKUFILE=k.txt\nERRMODE=1000\nCTRLCHAR=［］\n");
      ASSERT_EQ(Run(def, std::string("あいうえおかきく,") + (tate ? "［Y］" : "［T］") + "三［ーさし\n"),
                0)
          << Log();
      const std::string page = Page();
      if (auto it = pages.find(label); it != pages.end()) EXPECT_EQ(page, kHead + it->second);
      EXPECT_EQ(Log(), "");
      const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
      EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{}) << page;
      EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{}) << page;
      if (label == "horizontal TL") {
        // Converted and rendered: "ー" is drawn on the line below, after the
        // run; nothing right of the box (58).
        const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
        EXPECT_LE(img.Darkest(15.5, 276, 19.5, 281), 60) << "ー below";
        EXPECT_GE(img.Darkest(58.5, 270, 66, 287), 235) << "nothing right of the box";
      }
    }
  }
}

// A continuation whose first line has no room after the related text and
// begins with a smaller inline size: A (3 mm characters) leaves 1 mm of
// its 39 mm line; B (a 5 mm style) begins with "［M3］": its first line
// stands below A's, 4 mm (3 and the gap of 1) from its top, as the fit
// measured it, in the box's 8 mm; vertically the column 4 mm to the left.
//
// Without the inline size ("たちつてと" at 5 mm) the line below stands the
// same 4 mm below A's, one pitch of A's line, and fits the box: before,
// it moved by the pitch of its own size (6 mm) and the record was logged
// as an overflow.
TEST_F(ContItemPage, ContinuationWrappingInASmallerInlineSizeStandsWhereTheFitMeasuredIt) {
  const char* inlineSize = "あいうえおかきくけこさしす,［M3］たちつてと［";
  const char* ownSize = "あいうえおかきくけこさしす,たちつてと";
  const struct {
    bool tate;
    const char* box;
    const char* value;
    std::string lines;
  } cases[] = {
      {false, "39,8", inlineSize, L("<TA BX=10,279 49,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                  L("<TA BP=TL>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                  L("T 10,287 あいうえおかきくけこさしす") + L("<TA BX=10,279 49,287 BL>") +
                  L("<TA SZ=5>") + L("<TA SZ=3.00>") + L("T 10,283 たちつてと") +
                  L("<TA SZ=5.00>")},
      {true, "8,39", inlineSize, L("<TA BX=10,248 18,287 BL>") + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") +
                 L("<TA BP=TR>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                 L("T 18,287 あいうえおかきくけこさしす") + L("<TA BX=10,248 18,287 BL>") +
                 L("<TA SZ=5>") + L("<TA SZ=3.00>") + L("T 14,287 たちつてと") +
                 L("<TA SZ=5.00>")},
      {false, "39,9", ownSize,
       L("<TA BX=10,278 49,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
           L("<TA BP=TL>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 10,287 あいうえおかきくけこさしす") + L("<TA BX=10,278 49,287 BL>") +
           L("<TA SZ=5>") + L("T 10,283 たちつてと")},
      {true, "9,39", ownSize,
       L("<TA BX=10,248 19,287 BL>") + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") +
           L("<TA BP=TR>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 19,287 あいうえおかきくけこさしす") + L("<TA BX=10,248 19,287 BL>") +
           L("<TA SZ=5>") + L("T 15,287 たちつてと")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tate ? "vertical" : "horizontal");
    const std::string def = Definition(
        {"A", "B"},
        std::string("<STYLEDEF\nNAME=S3\nFONT=1\nCSIZE=3\nLTYPE=G,1\n") +
            (c.tate ? "TY=T\n" : "") + ">\n" + kVerticalStyle +
            ContPair(c.tate, "S3", c.tate ? "V" : "S",
                     std::string("CTRLCHAR=［］\nSIZE=") + c.box + "\n", c.tate ? "TR" : "TL", 0),
        "ERRMODE=1000\nTEXTBOX=1\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// A continuation that begins with a run set across the line (［T］三［, ［Y］
// in vertical writing, one character long) 3 mm after M1's text, then
// characters that may not begin a line (）ー, ） half-width under YAKUH),
// with 3 mm of M1's 40 left for them: they would pass the line's end by
// 3 mm, more than their one gap can be squeezed (half a character). The
// next line would begin with ）, which it may not: the whole line goes on
// below, beginning with the run, as a line whose first unit has no room
// does. It was: ）ー squeezed from 6 to 3 mm, ー drawn over 三. Without the
// run the three characters share two gaps and are squeezed in place.
TEST_F(ContItemPage, ARunAcrossTheLineBeforeCharactersThatMayNotBeginOneGoesOnBelowWithThem) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  runtest::WriteFile("spacepit.tbl", "");
  const struct {
    bool tate;
    const char* value;
    std::string lines;
  } cases[] = {
      {false, "［T］三［）ー￥第一ビル",
       L("<TA K=T>") + L("T 10,282 三") + L("<TA K=Y>") + L("T 14,282 ）ー") + L("T 10,277 第一ビル")},
      {true, "［Y］三［）ー￥第一ビル",
       L("<TA K=Y>") + L("T 19,287 三") + L("<TA K=T>") + L("T 19,283 ）ー") + L("T 14,287 第一ビル")},
      {false, "三）ー￥第一ビル",
       L("<TA TT=T,R=7>") + L("T 43,287 三）ー") + L("<TA TT=0>") + L("T 10,282 第一ビル")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.tate ? " vertical" : ""));
    const std::string size = c.tate ? "SIZE=14,40\n" : "SIZE=40,14\n";
    const std::string def = Definition(
        {"M1", "M2"},
        std::string("<STYLEDEF\nNAME=SM\nFONT=1\nCSIZE=4\nLTYPE=G,1\nKINSOKU=3\nYAKUH=1\n") +
            (c.tate ? "TY=T\n" : "") + ">\n" +
            Item("M1", "LFCHAR=￥\nSTYLEREF=SM\n" + size + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                           (c.tate ? "TR" : "TL") + "\n",
                 "STANDARD,TOP") +
            Item("M2", "LFCHAR=￥\nSTYLEREF=SM\n" + size + "LASTITEM=M1," + (c.tate ? "T" : "Y") + ",3,0\n",
                 "STANDARD,CONT"),
        "KINSOKUFILE=k.txt\nCTRLCHAR=［］\nTEXTBOX=1\n");
    ASSERT_EQ(Run(def, std::string("山田」三丁目様方,") + c.value + "\n"), 0) << Log();
    const std::string box = L(c.tate ? "<TA BX=10,247 24,287 BL>" : "<TA BX=10,273 50,287 BL>");
    const std::string page = Page();
    EXPECT_EQ(page, kHead + box + L("<TA F=1>") + L(c.tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                        L(c.tate ? "<TA BP=TR>" : "<TA BP=TL>") + L("<TA SZ=4>") + L("<TA YAKUH=1>") +
                        L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L(c.tate ? "T 24,287 山田」三丁目様方" : "T 10,287 山田」三丁目様方") + box + c.lines);
    EXPECT_EQ(Log(), "");
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
}
