// Block items through whole runs (OrlathMain4): the engine's block item
// lays out a pattern of its own inside an outer pattern; the text items are
// the test items of block_test_items.h (one line per item). The page files
// are compared whole.
#include <filesystem>

#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::ReadFile;

namespace {

using pagerun::kHead;
using pagerun::L;

// The data link with the fields, the definitions given, a pattern P with
// the entry lines given, a block of 100 x 30 mm and three positions down
// the page, 40 mm apart, from (10, 287): block 1 spans (10, 257) to
// (110, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& defs,
                       const std::string& entries) {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  for (size_t i = 0; i < fields.size(); ++i) link += (i ? "," : "") + fields[i];
  return link + "\n>\n" + defs + "<PATTERNDEF\nNAME=P\n" + entries + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,40,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& name, const std::string& lines,
                 const char* type = "STANDARD") {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=" + type + "\n" + lines + "\n>\n";
}

class BlockItemPageTest : public runtest::InTempDir {
 protected:
  int Run(const std::string& def, const std::string& data) {
    return pagerun::Run("blk.def", def, "blk.csv", data);
  }
  std::string Log() { return pagerun::ErrLog(); }

  block_test::ItemHook hook;
};

// Inner items placed inside the block item's box (15, 272) to (65, 282);
// the record's values reach them, and an outer item finds an inner item
// by name for its position.
TEST_F(BlockItemPageTest, InnerEntriesTakeValuesAndArePlacedInTheBlockItem) {
  const std::string def = Definition(
      {"A", "B", "C"},
      Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T") +
          Item("IB", "SIZE=20,4\nXPOS=2,L,A,R\nYPOS=0,B,A,B") +
          Item("BK", "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>",
               "BLOCK") +
          Item("IC", "SIZE=20,4\nXPOS=3,L,B,R\nYPOS=0,B,B,B"),
      "BLKITEM=BK\nITEMSET=C,IC\n");
  ASSERT_EQ(Run(def, "a1,b1,c1\na2,b2,c2\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + L("IA 16,277 20x4 a1") +
                L("IB 38,277 20x4 b1") + L("IC 61,277 20x4 c1") +
                L("IA 16,237 20x4 a2") + L("IB 38,237 20x4 b2") +
                L("IC 61,237 20x4 c2"));
}

}  // namespace

namespace {

// A block item BK of the given lines holding the entries given, in the
// outer pattern with the outer entries given.
std::string BlockDef(const std::vector<std::string>& fields, const std::string& items,
                     const std::string& blockLines, const std::string& inner,
                     const std::string& outer = "") {
  return Definition(fields,
                    items + Item("BK", blockLines + "\n<ITEMLINE\n" + inner + ">", "BLOCK"),
                    "BLKITEM=BK\n" + outer);
}

}  // namespace

// GTYPE 1: the entries start together (their gaps are reset) and those
// that have a value move apart by the room left: 50 mm wide, three of 10
// mm: gap 10, they move by 0, 10 and 20; a blank one takes no share.
TEST_F(BlockItemPageTest, SpreadTypeMovesEachEntryByItsShareOfTheRoomLeft) {
  const std::string def = BlockDef(
      {"A", "B", "C", "D"},
      Item("IA", "SIZE=10,4\nXPOS=0,L,P,L\nYPOS=0,T,P,T") +
          Item("IB", "SIZE=10,4\nXPOS=10,L,P,L\nYPOS=0,T,P,T") +
          Item("IC", "SIZE=10,4\nXPOS=20,L,P,L\nYPOS=0,T,P,T") +
          Item("ID", "SIZE=10,4\nXPOS=30,L,P,L\nYPOS=0,T,P,T"),
      "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nGTYPE=1",
      "ITEMSET=A,IA\nITEMSET=D,ID\nITEMSET=B,IB\nITEMSET=C,IC\n");
  ASSERT_EQ(Run(def, "a,b,c,\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + L("IA 15,278 10x4 a") +
                                      L("IB 25,278 10x4 b") + L("IC 35,278 10x4 c"));
}

// GTYPE 2: the entries flow one after the other with ITEMGAP 1 between
// them and move to the next line when the text does not fit the block
// item's 30 mm; GTYPE 3 flows without a gap and puts its SEP into the
// entries left without a value, all but the last.
TEST_F(BlockItemPageTest, FlowingTypesSetTextOneAfterTheOther) {
  const std::string items = Item("IA", "SIZE=FREE,4\nXPOS=0,L,P,L\nYPOS=-2,T,P,T") +
                            Item("IB", "SIZE=FREE,4\nXPOS=0,L,A,R\nYPOS=0,T,A,T") +
                            Item("IC", "SIZE=FREE,4\nXPOS=0,L,B,R\nYPOS=0,T,B,T") +
                            Item("IS", "SIZE=FREE,4\nXPOS=0,L,A,R\nYPOS=0,T,A,T");
  const std::string box = "SIZE=30,20\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n";
  {
    const std::string def = BlockDef({"A", "B", "C"}, items, box + "GTYPE=2\nITEMGAP=1",
                                     "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n");
    ASSERT_EQ(Run(def, "aaaa,bbbbbbb,cccc\n"), 0) << Log();
    // A: 8 mm from 0; B: 14 mm after a gap of 1; C would end at 32 past
    // the 30 mm: on the next line, 4 mm lower.
    EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + L("IA flow 15,280 aaaa") +
                                        L("IB flow 24,280 bbbbbbb") + L("IC flow 15,276 cccc"));
  }
  {
    const std::string def = BlockDef(
        {"A", "B", "C"}, items, box + "GTYPE=3\nITEMGAP=0\nSEP=/",
        "ITEMSET=A,IA\nITEMSET=@DUMMY1,IS\nITEMSET=B,IB\nITEMSET=@DUMMY2,IS\nITEMSET=C,IC\n"
        "ITEMSET=@DUMMY3,IS\n");
    ASSERT_EQ(Run(def, "aa,bb,cc\n"), 0) << Log();
    EXPECT_EQ(ReadFile("P001.utf"),
              std::string(kHead) + L("IA flow 15,280 aa") + L("IS flow 19,280 /") +
                  L("IB flow 21,280 bb") + L("IS flow 25,280 /") + L("IC flow 27,280 cc"));
  }
}

// A free width shrinks to the entries (16 to 109: 93 of the 95 mm the
// block leaves); the entry placed against the right edge moves with it,
// and an outer item right of the block item follows the shrunk box.
TEST_F(BlockItemPageTest, FreeAxisShrinksToTheEntriesAndTheEntriesAlignAgain) {
  const std::string def = BlockDef(
      {"A", "B", "Z"},
      Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T") +
          Item("IB", "SIZE=10,4\nXPOS=-1,R,P,R\nYPOS=-1,T,P,T") +
          Item("IZ", "SIZE=10,4\nXPOS=0,L,BK,R\nYPOS=-20,T,P,T"),
      "SIZE=FREE,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T", "ITEMSET=A,IA\nITEMSET=B,IB\n",
      "ITEMSET=Z,IZ\n");
  ASSERT_EQ(Run(def, "a,b,z\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + L("IA 16,277 20x4 a") +
                                      L("IB 97,277 10x4 b") + L("IZ 108,263 10x4 z"));
}

// A block item whose entries are all blank takes back the offset of its
// relation on the axes NULLRESETPOS names: "1,0" X only, "0,1" Y only.
TEST_F(BlockItemPageTest, BlankBlockItemDropsTheRelationOffsetOfTheNamedAxes) {
  struct Case {
    const char* reset;
    const char* z;
  };
  for (const Case& c : {Case{"1,0", "Z 31,275 20x4 z"}, Case{"0,1", "Z 36,278 20x4 z"}}) {
    SCOPED_TRACE(c.reset);
    const std::string def = BlockDef(
        {"X", "A", "Z"},
        Item("IX", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T") +
            Item("IA", "SIZE=20,4\nXPOS=0,L,P,L\nYPOS=0,T,P,T") +
            Item("Z", "SIZE=20,4\nXPOS=0,L,BK,L\nYPOS=0,T,BK,T"),
        std::string("SIZE=FREE,FREE\nXPOS=5,L,X,R\nYPOS=-3,T,X,B\nNULLRESETPOS=") + c.reset,
        "ITEMSET=A,IA\n", "ITEMSET=Z,Z\n");
    // BK is placed after X: X first in the outer pattern.
    std::string ordered = def;
    ordered.replace(ordered.find("BLKITEM=BK\n"), 11, "");
    ordered.replace(ordered.find("ITEMSET=Z,Z\n"), 12, "ITEMSET=X,IX\nBLKITEM=BK\nITEMSET=Z,Z\n");
    ASSERT_EQ(Run(ordered, "x,,z\n"), 0) << Log();
    EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + L("IX 11,282 20x4 x") + L(c.z));
  }
}

// One block item definition referenced by two entries: the second takes a
// copy with its own inline pattern and settings (MCOL among them).
TEST_F(BlockItemPageTest, BlockItemReferencedTwiceKeepsItsPatternAndSettings) {
  const std::string def = Definition(
      {"A", "B"},
      Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T") +
          Item("BK",
               "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nMCOL=2,20,5,L\n<ITEMLINE\nITEMSET=A,IA\n>",
               "BLOCK"),
      "ITEMSET=B1,BK\nITEMSET=B2,BK\n");
  ASSERT_EQ(Run(def, "a,b\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + L("IA 16,277 20x4 mcol=2/25 a") +
                                      L("IA 16,277 20x4 mcol=2/25 a"));
}

// A block item that holds itself, directly (its inline pattern or a named
// pattern names it) or through another block item or a sheet item, is a
// definition error: one pointer-setting line naming the block item whose
// pattern holds it again, the resolve result, and no page.
TEST_F(BlockItemPageTest, BlockItemThatHoldsItselfIsADefinitionError) {
  const std::string ia = Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T");
  const std::string box = "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n";
  struct Case {
    const char* what;
    std::string defs;
    const char* holder;  // the block item whose pattern names the other again
    const char* held;
  } cases[] = {
      {"its inline pattern", Item("BK", box + "<ITEMLINE\nITEMSET=A,IA\nITEMSET=M,BK\n>", "BLOCK"),
       "BK", "BK"},
      {"its named pattern",
       "<PATTERNDEF\nNAME=PB\nITEMSET=A,IA\nBLKITEM=BK\n>\n" + Item("BK", box + "PATTERNREF=PB", "BLOCK"),
       "BK", "BK"},
      {"another block item",
       Item("BJ", box + "<ITEMLINE\nITEMSET=M,BK\n>", "GROUP") +
           Item("BK", box + "<ITEMLINE\nITEMSET=A,IA\nBLKITEM=BJ\n>", "BLOCK"),
       "BJ", "BK"},
      {"a sheet item",
       "<DBLINKDEF\nNAME=SLINK\nFILETYPE=CSV1(,\"1)\nITEM=A\n>\n" +
           Item("SH", box + "DBLINKREF=SLINK\nFNAME=rows.csv\n<ITEMLINE\nITEMSET=A,IA\nITEMSET=M,BK\n>", "SHEET") +
           Item("BK", box + "<ITEMLINE\nBLKITEM=SH\n>", "BLOCK"),
       "SH", "BK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string def = Definition({"A"}, ia + c.defs, "BLKITEM=BK\n");
    EXPECT_EQ(Run(def, "a\n"), -1210);
    EXPECT_EQ(Log(), runtest::Cp932(std::string("［ポインタ設定エラー］\tオブジェクト") + c.holder +
                                    "の循環するブロック項目:" + c.held + "\r\n"));
    EXPECT_FALSE(fs::exists("P001.utf"));
  }
}

// Block items nested into each other many times over -- five levels, each
// holding the next ten times, 11,110 copies -- would take memory and time
// that grow tenfold with every level: past 10,000 nested copies the
// definition is refused, with one line naming the block item that holds
// one copy too many.
TEST_F(BlockItemPageTest, BlockItemsNestedBeyondTenThousandCopiesAreADefinitionError) {
  const std::string box = "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n";
  auto nest = [&](int levels) {
    std::string defs = Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T");
    for (int i = levels; i >= 1; --i) {
      std::string entries;
      if (i == levels) {
        entries = "ITEMSET=A,IA\n";
      } else {
        for (int k = 0; k < 10; ++k) entries += "ITEMSET=M" + std::to_string(k) + ",B" + std::to_string(i + 1) + "\n";
      }
      defs += Item("B" + std::to_string(i), box + "<ITEMLINE\n" + entries + ">", "BLOCK");
    }
    return Definition({"A"}, defs, "BLKITEM=B1\n");
  };
  // Four levels: 1,110 copies, laid out.
  EXPECT_EQ(Run(nest(4), "a\n"), 0) << Log();
  EXPECT_TRUE(fs::exists("P001.utf"));
  fs::remove("P001.utf");
  EXPECT_EQ(Run(nest(5), "a\n"), -1210);
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトB2の入れ子が多すぎるブロック項目:B3\r\n"));
  EXPECT_FALSE(fs::exists("P001.utf"));
}

namespace {

// The engine's own text items in 4 mm characters, framed and chained along
// the writing direction. Horizontal, each 10 x 5 mm: IA at the block item's
// left edge, IB at IA's right edge, IC at IB's right edge. Vertical, each
// 5 x 10 mm: IA at the block item's top, IB below IA, IC below IB.
std::string FramedChain(bool vertical) {
  std::string items;
  const char* across[][2] = {{"IA", "XPOS=0,L,P,L"}, {"IB", "XPOS=0,L,A,R"}, {"IC", "XPOS=0,L,B,R"}};
  const char* down[][2] = {{"IA", "YPOS=0,T,P,T"}, {"IB", "YPOS=0,T,A,B"}, {"IC", "YPOS=0,T,B,B"}};
  for (int i = 0; i < 3; ++i) {
    const std::string place = vertical ? std::string("SIZE=5,10\nXPOS=0,L,P,L\n") + down[i][1]
                                       : std::string("SIZE=10,5\n") + across[i][1] + "\nYPOS=0,T,P,T";
    items += Item(vertical ? down[i][0] : across[i][0],
                  "STYLEREF=S\n" + place +
                      "\n<KAKOMIKEI\nSPOS=0,L,0,B\nEPOS=0,R,0,T\nBCOLOR=0,0,0,100\n>");
  }
  return items;
}

// A framed entry whose lower-left corner is (x, y), with its character; the
// first text of a block states the style's tags.
std::string Framed(int x, int y, const char* ch, bool firstText, bool vertical = false) {
  const std::string xs = std::to_string(x), x2 = std::to_string(x + (vertical ? 5 : 10));
  const std::string y1 = std::to_string(y), y2 = std::to_string(y + (vertical ? 10 : 5));
  std::string lines = L("PL C LC") + L(xs + "," + y1) + L(x2 + "," + y1) + L(x2 + "," + y2) +
                      L(xs + "," + y2) + L(xs + "," + y1) + L("PLEND");
  if (firstText)
    lines += L("<TA F=1>") + L(vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
             L("<TA BP=BL>") + L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  return lines + L("T " + xs + "," + y1 + " " + ch);
}

using SpreadBlockPage = textpage::TextPageTest;

}  // namespace

// GTYPE 1 over chained entries: a block item 60 x 5 mm from x 10, whose
// bottom lies at 272, 242 and 212 for the three records. Three entries
// spread to the box's edges (gap 15); with one of them blank the two left
// spread over the whole box (gap 40) and the last ends at the box's right
// edge, 70: the blank entry keeps no room in the chain.
TEST_F(SpreadBlockPage, BlankEntryOfAChainTakesNoRoom) {
  const std::string def =
      "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=A,B,C\n>\n"
      "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=4\n>\n" +
      FramedChain(false) +
      Item("BK", "SIZE=60,5\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nGTYPE=1\n"
                 "<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n>",
           "BLOCK") +
      "<PATTERNDEF\nNAME=P\nBLKITEM=BK\n>\n<BLOCKDEF\nNAME=BODY\nSIZE=190,30\nPATTERNREF=P\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,30,N\nBLOCK=BODY,1\n>\n>\n";
  ASSERT_EQ(Run(def, "あ,い,う\nあ,,う\n,い,う\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<LA W=0.1>") + Framed(10, 272, "あ", true) +
                        Framed(35, 272, "い", false) + Framed(60, 272, "う", false) +
                        L("<LA W=0.1>") + Framed(10, 242, "あ", true) +
                        Framed(60, 242, "う", false) + L("<LA W=0.1>") +
                        Framed(10, 212, "い", true) + Framed(60, 212, "う", false));
  EXPECT_EQ(Log(), "");
}

// The same down a vertical block item 5 x 60 mm, whose top lies at 277 in
// each of three blocks side by side, 30 mm apart: the entries move down the
// page, the last one to the box's bottom edge, 217 (they went up, out of the
// box, by the gap), and a blank entry keeps no room.
TEST_F(SpreadBlockPage, VerticalEntriesSpreadDownTheBox) {
  const std::string def =
      "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=A,B,C\n>\n"
      "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=4\nTY=T\n>\n" +
      FramedChain(true) +
      Item("BK", "SIZE=5,60\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nGTYPE=1\n"
                 "<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n>",
           "BLOCK") +
      "<PATTERNDEF\nNAME=P\nBLKITEM=BK\n>\n<BLOCKDEF\nNAME=BODY\nSIZE=30,80\nPATTERNREF=P\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=-10,T,P,T\nARRAY=3,R,30,N,1,D,80,N\nBLOCK=BODY,1\n>\n>\n";
  ASSERT_EQ(Run(def, "あ,い,う\nあ,,う\n,い,う\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<LA W=0.1>") + Framed(10, 267, "あ", true, true) +
                        Framed(10, 242, "い", false, true) + Framed(10, 217, "う", false, true) +
                        L("<LA W=0.1>") + Framed(40, 267, "あ", true, true) +
                        Framed(40, 217, "う", false, true) + L("<LA W=0.1>") +
                        Framed(70, 267, "い", true, true) + Framed(70, 217, "う", false, true));
  EXPECT_EQ(Log(), "");
}
