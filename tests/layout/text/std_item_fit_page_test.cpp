// The fit paths of standard text items in whole runs through OrlathMain4,
// each page file compared whole: a value continuing in a NEXT area and one
// ending in its first area, DISABLEITEM, NULLRESETPOS moving the next item
// back, an inline-styled item referenced twice, ruled lines around text
// items (KEISEN, KAKOMIKEI, NULLKEI, TRELVAKEI), MAXLNO under the overflow
// mark, and a text that needs two columns.
//
// Style S sets 5 mm characters (1 em each in the table pitches) with 1 mm
// between lines (a line pitch of 6 mm): six characters fill 30 mm.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/log_lines.h"
#include "support/page_run.h"

using runtest::ReadFile;

namespace {

using pagerun::kHead;
using pagerun::L;

using textpage::Definition;
using textpage::Item;
using textpage::kStyleTags;

using StdItemFitPage = textpage::TextPageTest;

}  // namespace

// Item A holds two lines (the first takes a pitch of 6 mm, the last its
// 5 mm) in its 12 mm, then continues in its NEXT area 40 mm to the right,
// 20 mm down. Record 1 needs three lines: the third goes into the NEXT
// area, set from its bottom-left corner as the area's own block of one
// line (at 255, the area's bottom). Record 2 ends on the last line of the
// first area: the NEXT area stays unopened.
TEST_F(StdItemFitPage, ValueContinuesInTheNextAreaOrEndsInTheFirst) {
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nNEXT\nSIZE=30,12\n"
                       "XPOS=40,L,P,L\nYPOS=-20,T,P,T\n"));
  ASSERT_EQ(Run(def, "あいうえおかきくけこさしすせそたちつ\nあいうえおかきくけこさし\n"), 0)
      << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,282 あいうえおか") + L("T 10,276 きくけこさし") +
                        L("T 50,255 すせそたちつ") + kStyleTags + L("T 10,231 あいうえおか") +
                        L("T 10,225 きくけこさし"));
  EXPECT_EQ(Log(), "");
}

// A value longer than the whole chain (30 characters, room for 24) does not
// fit: the overflow is reported and, ERRMODE 1000 only logging it, the
// item is set under the overflow mark, which lays every line out in the
// first area (its room is not asked). Before the NEXT areas were fitted,
// the run reported nothing and the last six characters were lost.
TEST_F(StdItemFitPage, ValueLongerThanTheNextAreasOverflows) {
  const std::string value = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  const std::string def = Definition(
      {"A"},
      Item("A", "STYLEREF=S\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nNEXT\nSIZE=30,12\n"
                "XPOS=40,L,P,L\nYPOS=-20,T,P,T\n"),
      "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, value + "\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,282 あいうえおか") + L("T 10,276 きくけこさし") +
                        L("T 10,270 すせそたちつ") + L("T 10,264 てとなにぬね") +
                        L("T 10,258 のはひふへほ"));
  // The report quotes the first 50 bytes of the value, whole characters.
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:S, 項目値:あいうえおかきくけこさしすせそた") +
                       "\r\n");
}

// A names B by DISABLEITEM: once A is fitted B is skipped, whatever A holds
// (record 2: A blank, B not written either).
TEST_F(StdItemFitPage, DisableItemSkipsTheItemItNames) {
  const std::string def =
      Definition({"A", "B"}, Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                                       "DISABLEITEM=B\n") +
                                 Item("B", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=-10,T,P,T\n"));
  ASSERT_EQ(Run(def, "あい,かき\n,さし\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 あい"));
  EXPECT_EQ(Log(), "");
}

// B hangs 3 mm under A with a free height, C 1 mm under B, and B is
// blank: its height is 0, and NULLRESETPOS takes its 3 mm back, so C comes
// 1 mm under A (at 274); without NULLRESETPOS C stands at 271. Before,
// B's height went into its defined size only, while C was placed against
// its current size (the free room, 33 mm more): C stood at 240.
TEST_F(StdItemFitPage, BlankValueWithNullResetPosMovesTheNextItemBack) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "NULLRESETPOS" : "without");
    const std::string def = Definition(
        {"A", "B", "C"},
        Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n") +
            Item("B", std::string("STYLEREF=S\nSIZE=30,6\nXPOS=0,L,A,L\nYPOS=-3,T,A,B\nFREE=Y\n") +
                          (reset ? "NULLRESETPOS=0,1\n" : "")) +
            Item("C", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,B,L\nYPOS=-1,T,B,B\n"));
    ASSERT_EQ(Run(def, "たち,,なに\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 たち") +
                          L(reset ? "T 10,274 なに" : "T 10,271 なに"));
    EXPECT_EQ(Log(), "");
  }
}

// Item IT has its own style (a STYLE block: 5 mm, coloured) and CTRLCHAR
// []; fields A and B both refer to it, so B's item is a copy. The copy
// prints as the first: the same colour, the inline style [M3] at 3 mm and
// back, and no bracket printed as text.
TEST_F(StdItemFitPage, InlineStyledItemReferencedTwicePrintsAlike) {
  const std::string def =
      "<HEADER\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=A,B\n>\n"
      "<ITEMDEF\nNAME=IT\nTYPE=STANDARD\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=[]\n"
      "<STYLE\nFONT=1\nCSIZE=5\nCOLOR=0,100,0,0\n>\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=A,IT\nITEMSET=B,IT\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,50,N\nBLOCK=BODY,1\n>\n>\n";
  ASSERT_EQ(Run(def, "あ[M3]いう[え,か[M3]きく[け\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                        L("<TA SZ=5>") + L("<TA CL=0,100,0,0>") + L("<TA CP=0.00>") +
                        L("<TA TT=0>") + L("T TC 10,281 あ") + L("<TA SZ=3.00>") +
                        L("T TC 15,281 いう") + L("<TA SZ=5.00>") + L("T TC 21,281 え") +
                        L("T TC 10,281 か") + L("<TA SZ=3.00>") + L("T TC 15,281 きく") +
                        L("<TA SZ=5.00>") + L("T TC 21,281 け"));
  EXPECT_EQ(Log(), "");
}

// A is framed (KAKOMIKEI), B, C and D are underlined (KEISEN); B has
// NULLKEI, C TRELVAKEI TGL. Record 1: the frame and the lines of B and D,
// not C's (the alternation starts without). Record 2: A and D are blank and
// draw nothing; B is blank but draws its line (NULLKEI); C draws its line
// this time.
TEST_F(StdItemFitPage, RuledLinesAroundTextItems) {
  const std::string frame = "<KAKOMIKEI\nSPOS=0,L,0,B\nEPOS=0,R,0,T\nBCOLOR=0,0,0,100\n>\n";
  const std::string under = "<KEISEN\nSPOS=0,L,0,B\nEPOS=0,R,0,B\nBCOLOR=0,0,0,100\n>\n";
  const std::string def = Definition(
      {"A", "B", "C", "D"},
      Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" + frame) +
          Item("B", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=-8,T,P,T\nNULLKEI=1\n" + under) +
          Item("C", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=-16,T,P,T\nTRELVAKEI=TGL\n" +
                        under) +
          Item("D", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=-24,T,P,T\n" + under));
  ASSERT_EQ(Run(def, "あ,か,さ,た\n,,し,\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<LA W=0.1>") + L("PL C LC") + L("10,281") + L("40,281") +
                        L("40,287") + L("10,287") + L("10,281") + L("PLEND") + kStyleTags +
                        L("T 10,281 あ") + L("L LC 10,273 40,273") + L("T 10,273 か") +
                        L("T 10,265 さ") + L("L LC 10,257 40,257") + L("T 10,257 た") +
                        L("<LA W=0.1>") + L("L LC 10,223 40,223") +
                        L("L LC 10,215 40,215") + kStyleTags + L("T 10,215 し"));
  EXPECT_EQ(Log(), "");
}

// MAXLNO 1 and a value of two lines: no reduction is left, the overflow is
// reported (ERRMODE 1000 only logs it) and the item is set under the
// overflow mark, both lines, as the fit laid them out.
TEST_F(StdItemFitPage, MaxLinesUnderTheOverflowMark) {
  const std::string def = Definition(
      {"A"},
      "<STYLEDEF\nNAME=S1\nFONT=1\nCSIZE=5\nLTYPE=G,1\nMAXLNO=1\n>\n" +
          Item("A", "STYLEREF=S1\nSIZE=30,20\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"),
      "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, "あいうえおかきく\nあいう\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,273 あいうえおか") + L("T 10,267 きく") + kStyleTags +
                        L("T 10,217 あいう"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:S1, 項目値:あいうえおかきく") +
                       "\r\n");
}

// Two columns of 35 mm (seven characters) side by side in a box one line
// high: record 1's second line does not fit across (12) and is set in the
// second column. The block of lines counts the first line's pitch (6 mm:
// more text followed it), so both lines stand 1 mm above the box's bottom.
TEST_F(StdItemFitPage, TextNeedingTwoColumns) {
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nSIZE=70,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nMCOL=2,35,0,R\n"));
  ASSERT_EQ(Run(def, "あいうえおかきくけこ\nあいう\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,282 あいうえおかき") + L("T 45,282 くけこ") +
                        kStyleTags + L("T 10,231 あいう"));
  EXPECT_EQ(Log(), "");
}

// The free height is the text's in every record: record 1 leaves B blank
// (0 mm high), record 2 gives it two lines (11 mm: a pitch of 6 and the
// last line's 5). C stands 1 mm under B each time; before, the first
// record's height of 0 stayed for every later record and fixed the axis:
// record 2's two lines did not fit.
TEST_F(StdItemFitPage, FreeHeightFollowsEachRecord) {
  const std::string def = Definition(
      {"A", "B", "C"},
      Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n") +
          Item("B", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,A,L\nYPOS=-3,T,A,B\nFREE=Y\n") +
          Item("C", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,B,L\nYPOS=-1,T,B,B\n"));
  ASSERT_EQ(Run(def, "たち,,なに\nたち,あいうえおかきく,なに\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 たち") + L("T 10,271 なに") + kStyleTags +
                        L("T 10,231 たち") + L("T 10,223 あいうえおか") + L("T 10,217 きく") +
                        L("T 10,210 なに"));
  EXPECT_EQ(Log(), "");
}

// An inline style of 3 mm inside 5 mm text, the item set from its top: the
// pieces of the line share its top (287, the box's top), whatever their
// size; vertical, set from the right, they share its right edge (x 50,
// the box's right). Before, a piece of another size was placed by its own
// size under the line's 5 mm: its top 2 mm low (285), its right edge 2 mm
// in (48).
TEST_F(StdItemFitPage, InlinePiecesOfAnotherSizeShareTheLineTop) {
  const std::string def = Definition(
      {"A", "B"},
      "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
          Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n"
                    "CTRLCHAR=[]\n") +
          Item("B", "STYLEREF=V\nSIZE=6,36\nXPOS=34,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n"
                    "CTRLCHAR=[]\n"));
  ASSERT_EQ(Run(def, "あ[M3]いう[え,か[M3]きく[け\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                        L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") + L("T 10,287 あ") +
                        L("<TA SZ=3.00>") + L("T 15,287 いう") + L("<TA SZ=5.00>") +
                        L("T 21,287 え") + L("<TA K=T>") + L("<TA BP=TR>") + L("T 50,287 か") +
                        L("<TA SZ=3.00>") + L("T 50,282 きく") + L("<TA SZ=5.00>") +
                        L("T 50,276 け"));
  EXPECT_EQ(Log(), "");
}

// TTYPE T,40 spreads a line of 21 mm, five characters in three pieces cut
// at the inline style [M3] ("あい" 10 mm, "うえ" 6 mm, "お" 5 mm), to 40 mm:
// 19 mm over four gaps, 4.75 mm each. Each piece is spread by its own
// gaps (the first to 14.75 mm, the second to 10.75 mm, the last, one
// character, not at all) and starts further along by the gaps before it:
// the second at 10 + 10 + 2 x 4.75 = 29.5, the last at 10 + 16 + 4 x 4.75
// = 45, so that it ends at 50, the end of the 40 mm. Before, every piece
// was given the line's 40 mm from its own start.
TEST_F(StdItemFitPage, PiecesOfASpreadLineShareItsSpreading) {
  const std::string def = Definition(
      {"A"}, "<STYLEDEF\nNAME=T\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTTYPE=T,40\n>\n" +
                 Item("A", "STYLEREF=T\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=[]\n"));
  ASSERT_EQ(Run(def, "あい[M3]うえ[お\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                        L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=T,R=14.75>") +
                        L("T 10,281 あい") + L("<TA SZ=3.00>") + L("<TA TT=T,R=10.75>") +
                        L("T 29.5,281 うえ") + L("<TA SZ=5.00>") + L("<TA TT=T,R=5>") +
                        L("T 45,281 お"));
  EXPECT_EQ(Log(), "");
}
