// Multi-column settings (MCOL) on whole pages through OrlathMain4: items
// taking one text area definition each go through its columns for
// themselves, the first-column offset holds in the output as in the fit,
// an item inside a block item sets its text in the block's columns, and
// the flow of a group block goes on through the block's columns.
//
// Styles F and FV (vertical) set 5 mm characters 5 mm apart: a column
// 40 mm wide holds eight characters in a line.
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

const std::string kStyleF = "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\n>\n";
const std::string kStyleFV = "<STYLEDEF\nNAME=FV\nFONT=1\nCSIZE=5\nTY=T\n>\n";

std::string Tags(const std::string& bp = "TL", bool vertical = false) {
  return L("<TA F=1>") + L(vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
}

// A definition whose pattern holds block item K only: K of the lines given
// at the block's top-left corner (10, 287), around the items given for the
// fields (field F is item IF).
std::string BlockDefinition(const std::vector<std::string>& fields, const std::string& items,
                            const std::string& blockLines, const std::string& header = "") {
  std::string entries;
  for (const std::string& f : fields) entries += "ITEMSET=" + f + ",I" + f + "\n";
  return Definition(fields,
                    kStyleF + kStyleFV + items +
                        Item("K", "XPOS=0,L,P,L\nYPOS=0,T,P,T\n" + blockLines + "<ITEMLINE\n" +
                                      entries + ">\n",
                             "BLOCK"),
                    header, "BLKITEM=IK\n");
}

const std::string kKana16 = "あいうえおかきくけこさしすせそた";

// One record of block item K: the items inside it, K's lines, the record's
// values, and the page lines expected after the page's head.
struct BlockCase {
  const char* label;
  std::string items;
  std::string block;
  std::string values;
  std::string page;
};

class McolPage : public textpage::TextPageTest {
 protected:
  void RunCases(const std::vector<std::string>& fields, const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
      SCOPED_TRACE(c.label);
      ASSERT_EQ(Run(BlockDefinition(fields, c.items, c.block), c.values + "\n"), 0) << Log();
      EXPECT_EQ(Page(), kHead + c.page);
      EXPECT_EQ(Log(), "");
    }
  }
};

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

// A block item with MCOL holding one text item of its size (one line
// across): the item sets its text in the block's columns, from its own
// start. Before, the block's setting was read and never handed on: the
// text ran on in one line past the first column.
TEST_F(McolPage, TextInABlockItemTakesTheBlocksColumns) {
  const std::string horizontal =
      Item("A", "STYLEREF=F\nSIZE=100,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n");
  const std::string vertical =
      Item("A", "STYLEREF=FV\nSIZE=5,100\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n");
  RunCases({"A"}, {
      {"two columns 45 mm apart", horizontal, "SIZE=100,5\nMCOL=2,40,5,L\n", kKana16,
       Tags() + L("T 10,287 あいうえおかきく") + L("T 55,287 けこさしすせそた")},
      {"a text that ends in the first column", horizontal, "SIZE=100,5\nMCOL=2,40,5,L\n",
       "あいうえお", Tags() + L("T 10,287 あいうえお")},
      {"three columns 33 mm apart", horizontal, "SIZE=100,5\nMCOL=3,30,3,L\n",
       "あいうえおかきくけこさしすせそ",
       Tags() + L("T 10,287 あいうえおか") + L("T 43,287 きくけこさし") + L("T 76,287 すせそ")},
      {"vertical: the columns go down", vertical, "SIZE=5,100\nMCOL=2,40,5,L\n", kKana16,
       Tags("TR", true) + L("T 15,287 あいうえおかきく") + L("T 15,242 けこさしすせそた")},
  });
}

// A text longer than all the columns is an overflow of its record.
TEST_F(McolPage, TextLongerThanTheBlocksColumnsOverflows) {
  const std::string def = BlockDefinition(
      {"A"}, Item("A", "STYLEREF=F\nSIZE=100,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n"),
      "SIZE=100,5\nMCOL=2,40,5,L\n", "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, kKana16 + "なにぬね\n"), 0) << Log();
  // ERRMODE 1000 only logs it: the item is set under the overflow mark,
  // every line in the first column.
  EXPECT_EQ(Page(), kHead + Tags() + L("T 10,287 あいうえおかきく") +
                        L("T 10,282 けこさしすせそた") + L("T 10,277 なにぬね"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:F, 項目値:あいうえおかきくけこさしすせそた") +
                       "\r\n");
}

// Three texts flowing in a group block (GTYPE 3, 12 mm deep: two lines a
// column): each goes on where the one before ended, a line is one column
// long, and a column whose two lines are used hands the flow to the top
// of the next. Before, the flow ran its lines over the whole block width
// and down the block, the columns changing nothing.
TEST_F(McolPage, GroupBlockFlowGoesThroughTheColumns) {
  auto items = [](const char* style, const char* textPos, const char* first) {
    const std::string s =
        std::string("STYLEREF=") + style + "\nSIZE=1,1\nTEXTPOS=" + textPos + "\n";
    return Item("A", s + first) + Item("B", s + "XPOS=0,L,A,R\nYPOS=0,T,A,T\n") +
           Item("C", s + "XPOS=0,L,B,R\nYPOS=0,T,B,T\n");
  };
  const std::string horizontal = items("F", "TL", "XPOS=0,L,P,L\nYPOS=0,T,P,T\n");
  const std::string vertical = items("FV", "TR", "XPOS=0,R,P,R\nYPOS=0,T,P,T\n");
  const std::string acrossFirst =
      items("F\nCTRLCHAR=［］", "TL", "XPOS=0,L,P,L\nYPOS=0,T,P,T\n");
  RunCases({"A", "B", "C"}, {
      // A: あいうえお | かき; B: さしす on A's line, then the first column is
      // full: せそた at the top of the second; C: なに after it, ぬねのはひ
      // below.
      {"two columns", horizontal, "SIZE=55,12\nGTYPE=3\nMCOL=2,25,5,L\n",
       "あいうえおかき,さしすせそた,なにぬねのはひ",
       Tags() + L("T 10,287 あいうえお") + L("T 10,282 かき") + L("T 20,282 さしす") +
           L("T 40,287 せそた") + L("T 55,287 なに") + L("T 40,282 ぬねのはひ")},
      {"a flow that ends in the first column", horizontal, "SIZE=55,12\nGTYPE=3\nMCOL=2,25,5,L\n",
       "あい,うえ,お", Tags() + L("T 10,287 あい") + L("T 20,287 うえ") + L("T 30,287 お")},
      {"three columns, one line each", horizontal, "SIZE=85,5\nGTYPE=3\nMCOL=3,25,5,L\n",
       "あいう,えおかきくけこ,さしすせそ",
       Tags() + L("T 10,287 あいう") + L("T 25,287 えお") + L("T 40,287 かきくけこ") +
           L("T 70,287 さしすせそ")},
      {"vertical: the columns go down", vertical, "SIZE=12,55\nGTYPE=3\nMCOL=2,25,5,L\n",
       "あいうえおかき,さしすせそた,なにぬねのはひ",
       Tags("TR", true) + L("T 22,287 あいうえお") + L("T 17,287 かき") + L("T 17,277 さしす") +
           L("T 22,257 せそた") + L("T 22,242 なに") + L("T 17,257 ぬねのはひ")},
      // C begins with a run set across the line, 10 mm deep, after B's
      // full line: the third line of the first column (15 mm deep) has
      // room for "なに" but not for the run, and goes whole to the top of
      // the second. Before, the run was set there, 5 mm below the box, and
      // "なに" in the second column.
      {"a run across the line after a full line", acrossFirst,
       "SIZE=55,15\nGTYPE=3\nMCOL=2,25,5,L\n", "あいうえおかき,さしす,［T］１２［なに",
       Tags() + L("T 10,287 あいうえお") + L("T 10,282 かき") + L("T 20,282 さしす") +
           L("<TA K=T>") + L("T 40,287 １２") + L("<TA K=Y>") + L("T 45,287 なに")},
  });
}

// What fits no column of the flow is an overflow.
TEST_F(McolPage, GroupFlowLongerThanTheColumnsOverflows) {
  const std::string s = "STYLEREF=F\nSIZE=1,1\nTEXTPOS=TL\n";
  const std::string def = BlockDefinition(
      {"A", "B"},
      Item("A", s + "XPOS=0,L,P,L\nYPOS=0,T,P,T\n") +
          Item("B", s + "XPOS=0,L,A,R\nYPOS=0,T,A,T\n"),
      "SIZE=55,5\nGTYPE=3\nMCOL=2,25,5,L\n", "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, "あいうえおかき,さしすせそ\n"), 0) << Log();
  // Two columns of one line: A takes the first and two characters of the
  // second, B the rest of that line; "せそ" fit nowhere. B is set under the
  // overflow mark, its last line below the column.
  EXPECT_EQ(Page(), kHead + Tags() + L("T 10,287 あいうえお") + L("T 40,287 かき") +
                        L("T 50,287 さしす") + L("T 40,282 せそ"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:B, ITEMDEF:IB, "
                                  "STYLE:F, 項目値:さしすせそ") +
                       "\r\n");
}

// A continuation (B, 3 mm after the text of A) of a text set in two
// columns goes on in the column where that text ended, with that column's
// room, then at the column's line start below and at the top of the next
// column; what fits no column is an overflow. A takes the text area TA of
// 65 x 12 mm: columns of 30 mm, 35 mm apart, two lines of style S (5 mm,
// 6 mm from line to line) each. The same in a block item whose columns
// hold both, down a chain of three (C 2 mm after B, 7 mm after where a
// blank B would have begun) and in vertical writing (the columns go
// down). Before, the continuation was given the room of its whole box from
// where the text ended: it ran past the second column and the box (to
// 83), and its next line went back to the first column, over the text
// there.
TEST_F(McolPage, ContinuationGoesOnInTheColumnOfItsText) {
  const std::string styleV = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
  auto area = [&](bool tate) {
    const std::string size = tate ? "12,65" : "65,12";
    const std::string style = tate ? "V" : "S";
    return styleV + "<TAREADEF\nNAME=TA\nSIZE=" + size +
           "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nMCOL=2,30,5,L\n>\n" +
           Item("A", "STYLEREF=" + style + "\nREFNAME=TA\nTEXTPOS=" + (tate ? "TR" : "TL") + "\n",
                "STANDARD,TOP") +
           Item("B", "STYLEREF=" + style + "\nSIZE=" + size + "\nLASTITEM=A,Y,3,0\n",
                "STANDARD,CONT");
  };
  const std::string c =
      Item("C", "STYLEREF=S\nSIZE=65,12\nLASTITEM=B,Y,2,0,7,0\n", "STANDARD,CONT");
  const std::string block =
      Item("A", "STYLEREF=S\nSIZE=65,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n",
           "STANDARD,TOP") +
      Item("B", "STYLEREF=S\nSIZE=65,12\nLASTITEM=A,Y,3,0\n", "STANDARD,CONT") +
      Item("K", "SIZE=65,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nMCOL=2,30,5,L\n<ITEMLINE\n"
                "ITEMSET=A,IA\nITEMSET=B,IB\n>\n",
           "BLOCK");
  const std::string a14 = "あいうえおかきくけこさしすせ";
  const std::string twoColumns = L("T 10,287 あいうえおか") + L("T 10,281 きくけこさし") +
                                 L("T 45,287 すせ");
  const struct {
    const char* label;
    std::string defs;
    std::string entries;
    std::vector<std::string> fields;
    std::string values;
    std::string page;
    std::string log;
  } cases[] = {
      {"a text that ends in the second column", area(false), "", {"A", "B"}, a14 + ",たちつてと",
       Tags() + twoColumns + L("T 58,287 たちつ") + L("T 45,281 てと"), ""},
      {"from the first column into the second", area(false), "", {"A", "B"},
       "あいうえおかきく,たちつてとなにぬねの",
       Tags() + L("T 10,287 あいうえおか") + L("T 10,281 きく") + L("T 23,281 たちつ") +
           L("T 45,287 てとなにぬね") + L("T 45,281 の"),
       ""},
      {"no room after the text: the line below, in its column", area(false), "", {"A", "B"},
       "あいうえおかきくけこさしすせそたちつ,たち",
       Tags() + L("T 10,287 あいうえおか") + L("T 10,281 きくけこさし") +
           L("T 45,287 すせそたちつ") + L("T 45,281 たち"),
       ""},
      {"in a block item's columns", block, "BLKITEM=IK\n", {"A", "B"}, a14 + ",たちつてと",
       Tags() + twoColumns + L("T 58,287 たちつ") + L("T 45,281 てと"), ""},
      {"a chain of three", area(false) + c, "", {"A", "B", "C"}, a14 + ",たち,なに",
       Tags() + twoColumns + L("T 58,287 たち") + L("T 70,287 な") + L("T 45,281 に"), ""},
      {"a chain of three, the second blank", area(false) + c, "", {"A", "B", "C"}, a14 + ",,なに",
       Tags() + twoColumns + L("T 65,287 なに"), ""},
      {"vertical", area(true), "", {"A", "B"}, a14 + ",たちつてと",
       Tags("TR", true) + L("T 22,287 あいうえおか") + L("T 16,287 きくけこさし") +
           L("T 22,252 すせ") + L("T 22,239 たちつ") + L("T 16,252 てと"),
       ""},
      // Set under the overflow mark (ERRMODE 1000 only logs it), its last
      // line below the column.
      {"longer than the columns", area(false), "", {"A", "B"}, a14 + ",たちつてとなにぬねのはひ",
       Tags() + twoColumns + L("T 58,287 たちつ") + L("T 45,281 てとなにぬね") +
           L("T 45,275 のはひ"),
       runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:B, ITEMDEF:IB, STYLE:S, "
                      "項目値:たちつてとなにぬねのはひ") +
           "\r\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.label);
    ASSERT_EQ(Run(Definition(k.fields, k.defs, "ERRMODE=1000\n", k.entries), k.values + "\n"), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + k.page);
    EXPECT_EQ(Log(), k.log);
    if (&k == &cases[0]) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(46, 277, 54, 280), 60) << "the continuation's second line is drawn";
      EXPECT_EQ(img.Darkest(76, 260, 100, 290), 255) << "nothing right of the second column";
    }
  }
}
