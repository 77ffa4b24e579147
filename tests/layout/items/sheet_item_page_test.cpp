// Sheet items through whole runs (OrlathMain4): one row of the sheet's
// pattern for each record of its own data file (tests/data/sheet: five
// records and two records of CODE, NAME, QTY), two title entries written
// with the first row only. The page files are compared whole.
#include <filesystem>

#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::ReadFile;

namespace {

using pagerun::kHead;
using pagerun::L;

// The outer record has one field K (shown by IK at the block's top right);
// the sheet lies at (10, 277) in block 1 and (10, 177) in block 2, its
// title lines 5 mm apart, its first row 10 mm below its top, a row every
// 12 mm (HEIGHTS 5, 5 for the titles, 6, 6 for the row).
std::string Definition(const std::string& sheetLines, const std::string& outerExtra = "",
                       const std::string& patterns = "PATTERNREF=P\n",
                       const std::string& outerEntries = "ITEMSET=K,IK\nBLKITEM=SH\n") {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=K\n>\n"
         "<DBLINKDEF\nNAME=SLINK\nFILETYPE=CSV1(,\"3)\nITEM=CODE,NAME,QTY\n>\n"
         "<ITEMDEF\nNAME=TT1\nTYPE=STANDARD\nSIZE=30,4\nSTR=Code Name\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<ITEMDEF\nNAME=TT2\nTYPE=STANDARD\nSIZE=30,4\nSTR=----\nXPOS=0,L,P,L\nYPOS=-5,T,P,T\n>\n"
         "<ITEMDEF\nNAME=ICODE\nTYPE=STANDARD\nSIZE=10,4\nXPOS=0,L,P,L\nYPOS=-10,T,P,T\n>\n"
         "<ITEMDEF\nNAME=INAME\nTYPE=STANDARD\nSIZE=20,4\nXPOS=12,L,P,L\nYPOS=-10,T,P,T\n>\n"
         "<ITEMDEF\nNAME=SH\nTYPE=SHEET\nXPOS=0,L,P,L\nYPOS=-10,T,P,T\nDBLINKREF=SLINK\n"
         "TITLROW=2\nHEIGHTS=4,5,5,6,6\n" +
         sheetLines +
         "\n<ITEMLINE\nITEMSET=@DUMMY,TT1\nITEMSET=@DUMMY,TT2\nITEMSET=CODE,ICODE\n"
         "ITEMSET=NAME,INAME\n>\n>\n"
         "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=10,4\nXPOS=-1,R,P,R\nYPOS=-1,T,P,T\n>\n" +
         outerExtra + "<PATTERNDEF\nNAME=P\n" + outerEntries + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,90\n" + patterns + ">\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,100,N\nBLOCK=BODY,1\n>\n>\n";
}

class SheetItemPageTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    for (const char* f : {"rows5.csv", "rows2.csv"})
      fs::copy_file(fs::path(ORLATH_TEST_DATA) / "sheet" / f, f);
  }
  int Run(const std::string& def, const std::string& data) {
    return pagerun::Run("sheet.def", def, "outer.csv", data);
  }
  std::string Log() { return pagerun::ErrLog(); }

  block_test::ItemHook hook;
};

// The rows of one outer record in block 1 (top 287) or block 2 (top 187).
std::string Titles(double top) {
  return L("TT1 10," + block_test::Num(top - 14) + " 30x4 Code Name") +
         L("TT2 10," + block_test::Num(top - 19) + " 30x4 ----");
}
std::string Row(double top, int row, const char* code, const char* name) {
  const double y = top - 24 - 12 * row;
  return L("ICODE 10," + block_test::Num(y) + " 10x4 " + code) +
         L("INAME 22," + block_test::Num(y) + " 20x4 " + name);
}

}  // namespace

// MAXREC 3 with five records: three rows, the titles once, and every outer
// record starts again at the file's first record.
TEST_F(SheetItemPageTest, MaxRecThreeOfFiveRecordsTitlesOnceEachOuterRecordFromTheFirstRow) {
  ASSERT_EQ(Run(Definition("FNAME=rows5.csv\nMAXREC=3"), "k1\nk2\n"), 0) << Log();
  const std::string rows = Row(287, 0, "S1", "apple") + Row(287, 1, "S2", "pear") +
                           Row(287, 2, "S3", "plum");
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + Titles(287) + rows + L("IK 99,282 10x4 k1") + Titles(187) +
                Row(187, 0, "S1", "apple") + Row(187, 1, "S2", "pear") +
                Row(187, 2, "S3", "plum") + L("IK 99,182 10x4 k2"));
}

// MAXREC 3 with two records: two rows, and the sheet fits (it used to
// answer the data's end, which made every such sheet fail its block).
// Without MAXREC all five records make rows.
TEST_F(SheetItemPageTest, RowsEndWithTheDataAndTheSheetStillFits) {
  ASSERT_EQ(Run(Definition("FNAME=rows2.csv\nMAXREC=3"), "k1\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + Titles(287) + Row(287, 0, "S1", "apple") +
                                      Row(287, 1, "S2", "pear") + L("IK 99,282 10x4 k1"));

  ASSERT_EQ(Run(Definition("FNAME=rows5.csv"), "k1\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + Titles(287) + Row(287, 0, "S1", "apple") +
                Row(287, 1, "S2", "pear") + Row(287, 2, "S3", "plum") + Row(287, 3, "S4", "fig") +
                Row(287, 4, "S5", "kiwi") + L("IK 99,282 10x4 k1"));
}

// DIRECT X steps the rows to the right by the row height.
TEST_F(SheetItemPageTest, DirectXStepsRowsToTheRight) {
  ASSERT_EQ(Run(Definition("FNAME=rows2.csv\nDIRECT=X"), "k1\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + Titles(287) + Row(287, 0, "S1", "apple") +
                L("ICODE 22,263 10x4 S2") + L("INAME 34,263 20x4 pear") + L("IK 99,282 10x4 k1"));
}

// A pattern that fails after its sheet laid its rows out leaves no rows:
// the block's next pattern takes the record.
TEST_F(SheetItemPageTest, FailedOuterPatternLeavesNoRows) {
  const std::string def =
      Definition("FNAME=rows5.csv\nMAXREC=2",
                 "<ITEMDEF\nNAME=IK2\nTYPE=STANDARD\nSIZE=40,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
                 "<PATTERNDEF\nNAME=P2\nITEMSET=K,IK2\n>\n",
                 "PATTERNREF=P\nPATTERNREF=P2\n", "BLKITEM=SH\nITEMSET=K,IK\n");
  ASSERT_EQ(Run(def, "short\nmuch too long\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), std::string(kHead) + Titles(287) + Row(287, 0, "S1", "apple") +
                                      Row(287, 1, "S2", "pear") + L("IK 99,282 10x4 short") +
                                      L("IK2 11,182 40x4 much too long"));
}

// In the measuring-only mode (VuskInit, VuskMain) the pattern writes
// nothing, and neither do the rows.
TEST_F(SheetItemPageTest, MeasuringOnlyModeWritesNoRows) {
  g_PrgMode.m_cVuskMode = 1;
  const int r = Run(Definition("FNAME=rows5.csv\nMAXREC=3"), "k1\n");
  g_PrgMode.m_cVuskMode = 0;
  ASSERT_EQ(r, 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), kHead);
}

// A sheet without FNAME or DBLINKREF fails its resolve with a pointer-
// setting error, as a link that is not defined does.
TEST_F(SheetItemPageTest, SheetWithoutDataFileOrLinkFailsItsResolve) {
  struct Case {
    const char* lines;  // in place of DBLINKREF=SLINK
    const char* logged;
  };
  for (const Case& c : {Case{"FNAME=rows5.csv", "DBLINKREF:NULL"},
                        Case{"DBLINKREF=SLINK", "FNAME:NULL"},
                        Case{"FNAME=rows5.csv\nDBLINKREF=NOLINK", "0801:NOLINK"}}) {
    SCOPED_TRACE(c.lines);
    std::string def = Definition("");
    def.replace(def.find("DBLINKREF=SLINK\n"), 16, std::string(c.lines) + "\n");
    EXPECT_LT(Run(def, "k1\n"), 0);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists("P001.utf"));
  }
}

// The sheet and the page's block reference name the same link: the sheet
// reads its own file through a state of its own, and the block reference
// still lays out every outer record.
TEST_F(SheetItemPageTest, SheetOnThePagesOwnLinkReadsItsOwnRecords) {
  std::string def = Definition("FNAME=rows5.csv\nMAXREC=3", "", "PATTERNREF=P\n",
                               "ITEMSET=CODE,IK\nBLKITEM=SH\n");
  def.replace(def.find("DBLINKREF=LINK\nXPOS"), 14, "DBLINKREF=SLINK");
  ASSERT_EQ(Run(def, "o1,x,1\no2,y,2\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + Titles(287) + Row(287, 0, "S1", "apple") +
                Row(287, 1, "S2", "pear") + Row(287, 2, "S3", "plum") + L("IK 99,282 10x4 o1") +
                Titles(187) + Row(187, 0, "S1", "apple") + Row(187, 1, "S2", "pear") +
                Row(187, 2, "S3", "plum") + L("IK 99,182 10x4 o2"));
}

// A row of a sheet whose value is not UTF-8 (saved in CP932) is logged
// with the number of the record of the run's data whose sheet it is: the
// first record's sheet, then the second's. Before, the log named the
// sheet's own row count (its second row, record 2, for both), which names
// no record of the data.
TEST_F(SheetItemPageTest, ARowOfASheetIsLoggedWithTheRecordOfItsSheet) {
  runtest::WriteFile("rows.csv", "S1,apple,1\nS2," + runtest::Cp932("甲") + ",2\n");
  ASSERT_EQ(Run(Definition("FNAME=rows.csv"), "k1\nk2\n"), 0) << Log();
  EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:1, UTF-8ではない項目値:NAME\r\n"
                                  "［実行エラー］レコード番号:2, UTF-8ではない項目値:NAME\r\n"));
}
