// Standard text items flowing inside group blocks (block items of GTYPE 2
// and 3) in whole runs through OrlathMain4, each page file compared whole:
// each item starts where the text of the item before ended (after ITEMGAP
// for GTYPE 2), breaks at the block's line length, and its later lines
// start at the block's line start; a GTYPE 3 block puts its SEP between
// the values; a text longer than the block's room is reported and set
// under the overflow mark.
//
// Styles S (horizontal) and V (vertical, TY=T) set 5 mm characters (1 em
// each in the table pitches) with a line pitch of 6 mm (LTYPE G,1); the
// last line of an item counts its 5 mm. The block item BK stands 5 mm in
// from the top-left corner of the block, whose top-left corner is
// (10, 287): BK's top-left corner is (15, 282).
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::kStyleTags;

// The tables, a data link of the fields, styles S and V, the definitions
// given, an outer pattern holding the block item BK only, a block of
// 100 x 40 mm at (10, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& defs,
                       const std::string& header = "") {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  for (size_t i = 0; i < fields.size(); ++i) link += (i ? "," : "") + fields[i];
  return "<HEADER\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n" + link +
         "\n>\n<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n"
         "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
         defs + "<PATTERNDEF\nNAME=P\nBLKITEM=BK\n>\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& name, const std::string& lines,
                 const char* type = "STANDARD") {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=" + type + "\n" + lines + "\n>\n";
}

// The block item BK of the lines given, holding the entries given.
std::string Block(const std::string& lines, const std::string& entries) {
  return Item("BK", "XPOS=5,L,P,L\nYPOS=-5,T,P,T\n" + lines + "\n<ITEMLINE\n" + entries + ">",
              "BLOCK");
}

// Text items IA, IB, IC of style s: IA at the block's top-left corner
// (vertical writing: top-right), IB after IA, IC after IB.
std::string FlowItems(const char* s, const std::string& size) {
  const std::string style = std::string("STYLEREF=") + s + "\nSIZE=" + size + "\n";
  const bool tate = s[0] == 'V';
  const std::string pos = tate ? "TEXTPOS=TR\n" : "";
  return Item("IA", style + pos + (tate ? "XPOS=0,R,P,R\n" : "XPOS=0,L,P,L\n") +
                        "YPOS=0,T,P,T") +
         Item("IB", style + pos + "XPOS=0,L,A,R\nYPOS=0,T,A,T") +
         Item("IC", style + pos + "XPOS=0,L,B,R\nYPOS=0,T,B,T");
}

// A two-text flow: IA (style styleA) at the top-left corner of a GTYPE 3
// block item (vertically its top-right corner), IB (styleB) after it, both
// with the item lines given; the block of the size given.
std::string FlowPair(bool tate, const std::string& styleA, const std::string& styleB,
                     const std::string& itemLines, const std::string& blockSize) {
  const std::string pos = tate ? "TEXTPOS=TR\n" : "";
  return Item("IA", "STYLEREF=" + styleA + "\n" + itemLines + pos +
                        (tate ? "XPOS=0,R,P,R\n" : "XPOS=0,L,P,L\n") + "YPOS=0,T,P,T") +
         Item("IB", "STYLEREF=" + styleB + "\n" + itemLines + pos + "XPOS=0,L,A,R\nYPOS=0,T,A,T") +
         Block("SIZE=" + blockSize + "\nGTYPE=3", "ITEMSET=A,IA\nITEMSET=B,IB\n");
}

// What a page of font 1 states before its first style: the page's head,
// the font, the direction and no condensing.
std::string FlowHead(bool tate) {
  return kHead + L("<TA F=1>") + L(tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>");
}

// The styles K and KV: 5 mm with the line-end rules of k.txt, which the
// definition names.
const std::string kKinsokuStyles =
    "<STYLEDEF\nNAME=K\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\n>\n"
    "<STYLEDEF\nNAME=KV\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nTY=T\n>\n";

using StdItemGroupPage = textpage::TextPageTest;

}  // namespace

// GTYPE 2, ITEMGAP 2, a block 30 mm wide (six characters) and 20 mm high.
// The flow's origin is BK's top-left corner (15, 282); a line whose top
// lies d below it has its bottom at 282 - d - 5.
//   A あいうえ: 0 to 20 on the first line (d 0): (15, 277).
//   B かきくけこ: starts at 20 + 2 = 22; か ends at 27, き would end at 32
//     past 30: "か" at (15 + 22, 277) = (37, 277); the rest from the line
//     start on the next line, d 6: きくけこ at (15, 271), ending at 20.
//   C さしす: starts at 22 on B's last line: "さ" at (37, 271); しす on the
//     next line, d 12: (15, 265). Room: 12 + 5 = 17 of 20.
TEST_F(StdItemGroupPage, Gtype2FlowsThreeItemsOverLines) {
  const std::string def =
      Definition({"A", "B", "C"},
                 FlowItems("S", "30,20") + Block("SIZE=30,20\nGTYPE=2\nITEMGAP=2",
                                                 "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n"));
  ASSERT_EQ(Run(def, "あいうえ,かきくけこ,さしす\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あいうえ") + L("T 37,277 か") +
                        L("T 15,271 きくけこ") + L("T 37,271 さ") + L("T 15,265 しす"));
  EXPECT_EQ(Log(), "");
}

// The same flow written vertically in a block 20 mm wide and 30 mm high
// (six characters down a line). The flow's origin is BK's top-right corner
// (35, 282); a line whose right edge lies d left of it stands at
// (35 - d, 282 - along) with TEXTPOS TR.
//   A あいうえ: d 0, along 0: (35, 282), ending 20 down.
//   B: か from 22 down: (35, 260); きくけこ on the next line, d 6: (29, 282).
//   C: さ at d 6 from 22 down: (29, 260); しす at d 12: (23, 282).
TEST_F(StdItemGroupPage, Gtype2FlowsThreeVerticalItemsOverLines) {
  const std::string def =
      Definition({"A", "B", "C"},
                 FlowItems("V", "20,30") + Block("SIZE=20,30\nGTYPE=2\nITEMGAP=2",
                                                 "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n"));
  ASSERT_EQ(Run(def, "あいうえ,かきくけこ,さしす\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                        L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L("T 35,282 あいうえ") + L("T 35,260 か") + L("T 29,282 きくけこ") +
                        L("T 29,260 さ") + L("T 23,282 しす"));
  EXPECT_EQ(Log(), "");
}

// A text in a flow goes on where the one before ended, so the alignment
// along the line (centred, right, bottom) is not followed: the pages are
// those of the two flows above, lines set from their start.
TEST_F(StdItemGroupPage, FlowSetsLinesFromTheirStartWhateverTheAlignmentAlong) {
  auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  };
  const std::string entries = "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n";
  for (const char* along : {"BC", "BR"}) {
    const std::string items = replaceAll(FlowItems("S", "30,20"), "SIZE=30,20\n",
                                         std::string("SIZE=30,20\nTEXTPOS=") + along + "\n");
    const std::string block = Block("SIZE=30,20\nGTYPE=2\nITEMGAP=2", entries);
    ASSERT_EQ(Run(Definition({"A", "B", "C"}, items + block), "あいうえ,かきくけこ,さしす\n"), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あいうえ") + L("T 37,277 か") +
                          L("T 15,271 きくけこ") + L("T 37,271 さ") + L("T 15,265 しす"))
        << along;
  }
  for (const char* along : {"MR", "BR"}) {
    const std::string items =
        replaceAll(FlowItems("V", "20,30"), "TEXTPOS=TR", std::string("TEXTPOS=") + along);
    const std::string block = Block("SIZE=20,30\nGTYPE=2\nITEMGAP=2", entries);
    ASSERT_EQ(Run(Definition({"A", "B", "C"}, items + block), "あいうえ,かきくけこ,さしす\n"), 0)
        << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                          L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                          L("T 35,282 あいうえ") + L("T 35,260 か") + L("T 29,282 きくけこ") +
                          L("T 29,260 さ") + L("T 23,282 しす"))
        << along;
  }
}

// GTYPE 3 puts its SEP "・" into the entries left blank, all but the last,
// and flows without a gap in a block 30 mm wide:
//   あい 0-10, ・ 10-15, かき 15-25, ・ 25-30 (the line is full), さし:
//   not one character fits at 30, so it starts the next line (d 6) at the
//   line start; the last separator entry stays blank and writes nothing.
TEST_F(StdItemGroupPage, Gtype3PutsItsSeparatorBetweenTheValues) {
  const std::string sep = "STYLEREF=S\nSIZE=30,20\nXPOS=0,L,A,R\nYPOS=0,T,A,T";
  const std::string def = Definition(
      {"A", "B", "C"},
      FlowItems("S", "30,20") + Item("IS", sep) +
          Block("SIZE=30,20\nGTYPE=3\nSEP=・",
                "ITEMSET=A,IA\nITEMSET=@DUMMY1,IS\nITEMSET=B,IB\nITEMSET=@DUMMY2,IS\n"
                "ITEMSET=C,IC\nITEMSET=@DUMMY3,IS\n"));
  ASSERT_EQ(Run(def, "あい,かき,さし\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あい") + L("T 25,277 ・") + L("T 30,277 かき") +
                        L("T 40,277 ・") + L("T 15,271 さし"));
  EXPECT_EQ(Log(), "");
}

// A text longer than the block's room (three lines of 6 + 6 + 5 mm in a
// block 12 mm high): the fit gives 2, the item has no reduction left, the
// overflow is reported and, ERRMODE 1000 only logging it, the item is set
// under the overflow mark, its third line below the block (d 12: 265).
TEST_F(StdItemGroupPage, TextLongerThanTheBlockIsReportedAndSetUnderTheMark) {
  const std::string def = Definition(
      {"A"}, FlowItems("S", "30,12") + Block("SIZE=30,12\nGTYPE=2\nITEMGAP=2", "ITEMSET=A,IA\n"),
      "ERRMODE=1000\n");
  ASSERT_EQ(Run(def, "あいうえおかきくけこさしすせそ\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あいうえおか") + L("T 15,271 きくけこさし") +
                        L("T 15,265 すせそ"));
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, "
                                  "STYLE:S, 項目値:あいうえおかきくけこさしすせそ") +
                       "\r\n");
}

// A group block of free size shrinks to its flow: across to the depth of
// its last line plus that line's extent, along to the length its lines
// reach (not to the room left after the last text). The block may be 95 mm
// wide (100 - 5) and 35 mm high: あい 0-10, かき from 12 to 22 on the
// first line (d 0, extent 5): BK becomes 22 x 5, from (15, 282) to
// (37, 277); the entries' boxes (10 x 5, all at the flow's origin) reach
// less. IZ stands 1 mm right of BK, its top at BK's top: its box (38, 276)
// to (68, 282) holds its line at the bottom, 276.
TEST_F(StdItemGroupPage, FreeGroupBlockShrinksToItsFlow) {
  const std::string items =
      Item("IA", "STYLEREF=S\nSIZE=10,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T") +
      Item("IB", "STYLEREF=S\nSIZE=10,5\nXPOS=0,L,A,R\nYPOS=0,T,A,T") +
      Item("IZ", "STYLEREF=S\nSIZE=30,6\nXPOS=1,L,BK,R\nYPOS=0,T,BK,T");
  std::string def = Definition(
      {"A", "B", "Z"},
      items + Block("SIZE=FREE,FREE\nGTYPE=2\nITEMGAP=2", "ITEMSET=A,IA\nITEMSET=B,IB\n"));
  def.replace(def.find("BLKITEM=BK\n"), 11, "BLKITEM=BK\nITEMSET=Z,IZ\n");
  ASSERT_EQ(Run(def, "あい,かき,z\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あい") + L("T 27,277 かき") +
                        L("T 38,276 z"));
  EXPECT_EQ(Log(), "");
}

// A text that goes on the line of a larger text before it and wraps sets
// its next line below the larger one: A at 8 mm (style L; LV vertically)
// makes the flow's first line 8 mm high, so B's (C's) next line stands
// 8 + 1 mm below its top, at d 9 (282 - 9 - 5 = 268; vertically its right
// edge at 45 - 9 = 36). Block BK is 40 mm along its lines and 30 across.
//   A あいう 0-24 at (15, 274); B かきく from 24 to 39 on A's line, its top
//   on the line's top (277); けこさしすせそ at d 9.
//   With A filling the line (あいうえお, 40), B begins the next line at d 9
//   and goes on at d 15 (262).
//   Three texts: B かき ends on A's line (24-34), C く 34-39, けこさし d 9.
// Before, the next line stood B's own pitch (6 mm) below the top, 2 mm
// over A's characters.
TEST_F(StdItemGroupPage, WrappedLineStandsBelowTheLargerTextBefore) {
  const std::string large = "<STYLEDEF\nNAME=L\nFONT=1\nCSIZE=8\nLTYPE=G,1\n>\n"
                            "<STYLEDEF\nNAME=LV\nFONT=1\nCSIZE=8\nLTYPE=G,1\nTY=T\n>\n";
  auto items = [&](bool tate) {
    const std::string pos = tate ? "TEXTPOS=TR\n" : "";
    const std::string small = std::string("STYLEREF=") + (tate ? "V" : "S") + "\nSIZE=40,40\n" + pos;
    return large +
           Item("IA", std::string("STYLEREF=") + (tate ? "LV" : "L") + "\nSIZE=40,40\n" + pos +
                          (tate ? "XPOS=0,R,P,R\n" : "XPOS=0,L,P,L\n") + "YPOS=0,T,P,T") +
           Item("IB", small + "XPOS=0,L,A,R\nYPOS=0,T,A,T") +
           Item("IC", small + "XPOS=0,L,B,R\nYPOS=0,T,B,T");
  };
  const std::string entries = "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n";
  auto tags = [](bool tate) {
    return L("<TA F=1>") + L(tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
           L(tate ? "<TA BP=TR>" : "<TA BP=BL>") + L("<TA SZ=8>") + L("<TA CP=0.00>") +
           L("<TA TT=0>");
  };
  const struct {
    const char* label;
    bool tate;
    const char* block;
    const char* values;
    std::string lines;
  } cases[] = {
      {"B wraps after A", false, "SIZE=40,30\nGTYPE=3", "あいう,かきくけこさしすせそ,",
       L("T 15,274 あいう") + L("<TA SZ=5>") + L("T 39,277 かきく") + L("T 15,268 けこさしすせそ")},
      {"A fills the line, GTYPE 2", false, "SIZE=40,30\nGTYPE=2\nITEMGAP=2",
       "あいうえお,かきくけこさしすせそ,",
       L("T 15,274 あいうえお") + L("<TA SZ=5>") + L("T 15,268 かきくけこさしす") +
           L("T 15,262 せそ")},
      {"three texts", false, "SIZE=40,30\nGTYPE=3", "あいう,かき,くけこさし",
       L("T 15,274 あいう") + L("<TA SZ=5>") + L("T 39,277 かき") + L("T 49,277 く") +
           L("T 15,268 けこさし")},
      {"vertical", true, "SIZE=30,40\nGTYPE=3", "あいう,かきくけこさしすせそ,",
       L("T 45,282 あいう") + L("<TA SZ=5>") + L("T 45,258 かきく") + L("T 36,282 けこさしすせそ")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition({"A", "B", "C"}, items(c.tate) + Block(c.block, entries));
    ASSERT_EQ(Run(def, std::string(c.values) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + tags(c.tate) + c.lines);
    EXPECT_EQ(Log(), "");
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(15, 268, 55, 282), 60) << "the texts are drawn";
      rendered = true;
    }
  }
}

// A group block of free size is as deep as the tallest text of its last
// line: A at 8 mm and B at 5 mm on one line make BK 8 mm deep (282 to
// 274), and IZ, 1 mm below BK, has its top at 273 (its line at the bottom
// of its 6 mm box, 267). Before, BK took B's 5 mm and IZ was set over A.
TEST_F(StdItemGroupPage, FreeGroupBlockIsAsDeepAsItsTallestText) {
  const std::string items =
      "<STYLEDEF\nNAME=L\nFONT=1\nCSIZE=8\nLTYPE=G,1\n>\n" +
      Item("IA", "STYLEREF=L\nSIZE=10,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T") +
      Item("IB", "STYLEREF=S\nSIZE=10,5\nXPOS=0,L,A,R\nYPOS=0,T,A,T") +
      Item("IZ", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,BK,L\nYPOS=-1,T,BK,B");
  std::string def = Definition(
      {"A", "B", "Z"},
      items + Block("SIZE=FREE,FREE\nGTYPE=2\nITEMGAP=2", "ITEMSET=A,IA\nITEMSET=B,IB\n"));
  def.replace(def.find("BLKITEM=BK\n"), 11, "BLKITEM=BK\nITEMSET=Z,IZ\n");
  ASSERT_EQ(Run(def, "あい,かき,z\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                        L("<TA SZ=8>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L("T 15,274 あい") + L("<TA SZ=5>") + L("T 33,277 かき") +
                        L("T 15,267 z"));
  EXPECT_EQ(Log(), "");
}

// A text whose style is larger than the flow's line, set smaller by an
// inline size closed at its end ("［M3］かき［" of an 8 mm style after A's
// 5 mm "あいう"), takes on its line only the room of what it sets: the
// line stays 5 mm high and the block one line deep (5 mm) holds both.
// Before, the text's last line took the size given back after it (8 mm):
// the record was logged as an overflow though its text stood in the block.
TEST_F(StdItemGroupPage, SmallerInlineSizeAtATextsEndKeepsTheFlowsLine) {
  const std::string styles =
      "<STYLEDEF\nNAME=L\nFONT=1\nCSIZE=8\nLTYPE=G,1\n>\n"
      "<STYLEDEF\nNAME=LV\nFONT=1\nCSIZE=8\nLTYPE=G,1\nTY=T\n>\n";
  const struct {
    const char* label;
    bool tate;
    std::string lines;
  } cases[] = {
      {"horizontal", false,
       L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 15,277 あいう") + L("<TA SZ=8>") + L("<TA SZ=3.00>") + L("T 30,279 かき") +
           L("<TA SZ=8.00>")},
      {"vertical", true,
       L("<TA BP=TR>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 20,282 あいう") + L("<TA SZ=8>") + L("<TA SZ=3.00>") + L("T 20,267 かき") +
           L("<TA SZ=8.00>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A", "B"},
        styles + FlowPair(c.tate, c.tate ? "V" : "S", c.tate ? "LV" : "L",
                          "SIZE=40,40\nCTRLCHAR=［］\n", c.tate ? "5,40" : "40,5"),
        "ERRMODE=1000\n");
    ASSERT_EQ(Run(def, "あいう,［M3］かき［\n"), 0) << Log();
    EXPECT_EQ(Page(), FlowHead(c.tate) + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// A no-break run that begins a text after the flow's line has no room left
// on it goes to the flow's next line whole, also when the text changes its
// size inline later (its lines are written in pieces): A "あいうえ" (20 mm)
// fills half of a 40 mm line, B's run "かきくけこ" (25 mm) goes to the next
// line, followed by "さし" at 3 mm. Before, the output, measuring the line
// of pieces apart from the flow, broke the run after "かきくけ" on A's line
// while the fit had moved it below: the page differed from the fit, and
// where the fit needed another line the record was a false overflow.
TEST_F(StdItemGroupPage, NoBreakRunBeginningAPiecedTextGoesToTheFlowsNextLine) {
  const struct {
    const char* label;
    bool tate;
    std::string lines;
  } cases[] = {
      {"horizontal", false,
       L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 15,277 あいうえ") + L("T 15,271 かきくけこ") + L("<TA SZ=3.00>") +
           L("T 40,271 さし") + L("<TA SZ=5.00>")},
      {"vertical", true,
       L("<TA BP=TR>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 27,282 あいうえ") + L("T 21,282 かきくけこ") + L("<TA SZ=3.00>") +
           L("T 21,257 さし") + L("<TA SZ=5.00>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const char* style = c.tate ? "V" : "S";
    const std::string def = Definition(
        {"A", "B"},
        FlowPair(c.tate, style, style, "SIZE=40,40\nNOTBREAK2=＃\nCTRLCHAR=［］\n",
                 c.tate ? "12,40" : "40,12"),
        "ERRMODE=1000\n");
    ASSERT_EQ(Run(def, "あいうえ,＃かきくけこ＃［M3］さし［\n"), 0) << Log();
    EXPECT_EQ(Page(), FlowHead(c.tate) + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// A text going on in a GTYPE 3 flow that begins with a run set across the
// line followed by a character that may not begin a line: A
// "あいうえおかきく" (40 mm) leaves the run "三" (5 mm) just room on the
// block's 45 mm line; "ー" must stay with the run, which is drawn whole:
// the run and "ー" begin the flow's next line together. Before, "ー" was
// pulled in after the run and set over it.
TEST_F(StdItemGroupPage, RunAcrossTheLineAndTheCharacterItKeepsGoToTheFlowsNextLine) {
  const struct {
    const char* label;
    bool tate;
    std::string lines;
  } cases[] = {
      {"horizontal", false,
       L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 15,277 あいうえおかきく") + L("<TA K=T>") + L("T 15,271 三") + L("<TA K=Y>") +
           L("T 20,271 ーさし")},
      {"vertical", true,
       L("<TA BP=TR>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 27,282 あいうえおかきく") + L("<TA K=Y>") + L("T 21,282 三") + L("<TA K=T>") +
           L("T 21,277 ーさし")},
  };
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const char* style = c.tate ? "KV" : "K";
    const std::string def = Definition(
        {"A", "B"},
        kKinsokuStyles + FlowPair(c.tate, style, style, "SIZE=45,45\nCTRLCHAR=［］\n",
                                  c.tate ? "12,45" : "45,12"),
        "ERRMODE=1000\nKINSOKUFILE=k.txt\n");
    ASSERT_EQ(Run(def, std::string("あいうえおかきく,") + (c.tate ? "［Y］" : "［T］") + "三［ーさし\n"), 0)
        << Log();
    const std::string page = Page();
    EXPECT_EQ(page, FlowHead(c.tate) + c.lines);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
  }
}

// A text going on in a GTYPE 3 flow below a line of smaller characters
// moves one pitch of that line below it: A (3 mm) leaves at most 1 mm of
// the block's 39 mm line, and B (a 5 mm style) stands 4 mm (3 and the gap
// of 1) below A's line, in the block: B beginning with "［M3］" (an 8 mm
// block), and B in its own size (a 9 mm block). Before, the output moved
// B's line by the pitch of B's style (6 mm), one line lower than the fit
// had it with the inline size, past the block; in its own size the fit
// moved it so too, and the record was logged as an overflow. The page is
// also converted and rendered: B's line is drawn, inside the block.
TEST_F(StdItemGroupPage, TextWrappingBelowASmallerLineMovesByThatLinesPitch) {
  const struct {
    const char* label;
    bool tate;
    const char* block;
    const char* value;
    std::string lines;
  } cases[] = {
      {"an inline size", false, "39,8", "あいうえおかきくけこさしす,［M3］たちつてと［",
       L("<TA BP=BL>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 15,279 あいうえおかきくけこさしす") + L("<TA SZ=5>") + L("<TA SZ=3.00>") +
           L("T 15,275 たちつてと") + L("<TA SZ=5.00>")},
      {"an inline size, vertical", true, "8,39", "あいうえおかきくけこさしす,［M3］たちつてと［",
       L("<TA BP=TR>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 23,282 あいうえおかきくけこさしす") + L("<TA SZ=5>") + L("<TA SZ=3.00>") +
           L("T 19,282 たちつてと") + L("<TA SZ=5.00>")},
      {"its own size", false, "39,9", "あいうえおかきくけこさしす,たちつてと",
       L("<TA BP=BL>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 15,279 あいうえおかきくけこさしす") + L("<TA SZ=5>") + L("T 15,273 たちつてと")},
      {"its own size, vertical", true, "9,39", "あいうえおかきくけこさしす,たちつてと",
       L("<TA BP=TR>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 24,282 あいうえおかきくけこさしす") + L("<TA SZ=5>") + L("T 20,282 たちつてと")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A", "B"},
        std::string("<STYLEDEF\nNAME=S3\nFONT=1\nCSIZE=3\nLTYPE=G,1\n") +
            (c.tate ? "TY=T\n" : "") + ">\n" +
            FlowPair(c.tate, "S3", c.tate ? "V" : "S",
                     std::string("SIZE=") + c.block + "\nCTRLCHAR=［］\n", c.block),
        "ERRMODE=1000\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, FlowHead(c.tate) + c.lines);
    EXPECT_EQ(Log(), "");
    if (!rendered) {
      // B's line, 273 to 278 from x 15, is drawn; nothing below the block
      // (its bottom at 274).
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(15, 275.5, 30, 277.5), 60) << "B's line is drawn";
      EXPECT_GE(img.Darkest(15, 268, 60, 273.5), 235) << "nothing below the block";
      rendered = true;
    }
  }
}
