// Pages, blocks, item patterns, entries and groups working together: a
// definition read by the definition reader and a data file give page files
// whose block and item output is compared whole. Only the items are the
// test's (integ_harness.h); everything between the run and the items is the
// engine's.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "layout/integ_harness.h"
#include "neworder/chg_info.h"
#include "orlath_setters.h"
#include "support/file_size_limit.h"
#include "support/log_lines.h"

namespace fs = std::filesystem;
using integ::ItemSetup;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

const char kHead[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

std::string Fixture(const char* name) {
  return ReadFile(fs::path(ORLATH_TEST_DATA) / "integ" / name);
}

// The items of the price list (list.def): NAME fits 10 characters, two
// more with each of its two reduction steps; WIDE takes 30; PRICE is set
// flush right at the block's right edge.
std::map<std::string, ItemSetup> ListSetups() {
  std::map<std::string, ItemSetup> s;
  s["T_TITLE"] = {.x = 0, .y = 2, .w = 90, .h = 6, .capacity = 40};
  s["T_NAME"] = {.w = 40, .h = 10, .capacity = 10, .perStep = 2, .maxSteps = 2, .writesOnFit = true};
  s["T_WIDE"] = {.w = 70, .h = 10, .capacity = 30};
  s["T_PRICE"] = {.x = 90, .w = 20, .h = 10, .hAlign = 'R'};
  s["T_NOTE"] = {.x = 45, .w = 20, .h = 10, .capacity = 10};
  return s;
}

// Tags of one block's first item: the writer states them anew for each
// block.
std::string Tags(const char* size = "3") {
  return std::string("<TA F=F>\r\n<TA SZ=") + size + ">\r\n";
}
std::string L(const std::string& line) { return line + "\r\n"; }

// The error-log line of the T_WIDE item that keeps overflowing (CR LF not
// included).
std::string Overflow(int record, const std::string& value) {
  return runtest::Cp932("［項目オーバーフロー］レコード番号:" + std::to_string(record) +
                        ", DBITEM:NAME, ITEMDEF:T_WIDE, STYLE:, 項目値:" + value);
}

class IntegRun : public runtest::InTempDir {
 protected:
  integ::Journal journal;

  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    g_ChgInfo.Reset();
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data,
          const std::map<std::string, ItemSetup>& setups) {
    WriteFile("data.csv", data);
    g_PrgMode.m_pszDataFile = "data.csv";
    const int r = integ::Prepare(def, setups, &journal);
    if (r != 0) return CleanupRun(r);
    return integ::RunPages();
  }
  std::vector<std::string> PageFiles() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(m_dir)) {
      const std::string n = e.path().filename().string();
      if (n.size() > 4 && (n.ends_with(".utf") || n.ends_with(".UTF"))) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

// The whole price list: heading and body blocks along the steps, the
// record that NARROW cannot take laid out by WIDE on the next page, reduced
// text with its smaller size, a blank NOTE that writes nothing.
TEST_F(IntegRun, PriceListPagesHoldEveryBlockAndItemInPlace) {
  EXPECT_EQ(Run(Fixture("list.def"), Fixture("list.csv"), ListSetups()), 0);
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P001.utf", "P002.utf"}));
  // Rows hang from y 287, 267, 247 (20 apart); a block is 10 high, so its
  // lower-left corners are at 277, 257 and 237, x 10.
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + Tags() + L("T_TITLE 10,279 90x6 Fruits") +
                L("trial T_NAME apple") + Tags() + L("T_NAME 10,257 40x10 apple") +
                L("T_PRICE 80,257 20x10 120") + L("T_NOTE 55,257 20x10 fresh") +
                // Twelve characters: the first fit failed and left nothing.
                L("trial T_NAME strawberries") + Tags("2.5") +
                L("T_NAME 10,237 40x10 strawberries") + L("<TA SZ=3>") +
                L("T_PRICE 80,237 20x10 300"));
  // NARROW's three fits of the long name left no trial line behind.
  EXPECT_EQ(ReadFile("P002.utf"),
            kHead + Tags() + L("T_WIDE 10,277 70x10 watermelon from okinawa") +
                L("T_PRICE 80,277 20x10 900") + L("trial T_NAME kiwi") + Tags() +
                L("T_NAME 10,257 40x10 kiwi") + L("T_PRICE 80,257 20x10 80") +
                L("T_NOTE 55,257 20x10 sour"));
  EXPECT_EQ(Log(), "");
}

// Blocks in blocks: the items of a nested block are placed inside that
// block, which the nested reference places relative to its own block.
TEST_F(IntegRun, ItemsOfNestedBlocksFollowTheirBlocks) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,NAME,PRICE\n>\n"
      "<ITEMDEF\nNAME=T_TITLE\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
      "<ITEMDEF\nNAME=T_PRICE\nTYPE=STANDARD\n>\n"
      "<BLOCKDEF\nNAME=OUTER\nSIZE=100,50\nPATTERNREF=PO\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nBLOCK=BODY,1\nNEXTPOS\nXPOS=5,L,P,L\nYPOS=-17,T,P,T\n"
      "BLOCK=BODY2,1\n>\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=PB\n>\n"
      "<BLOCKDEF\nNAME=BODY2\nSIZE=90,10\nPATTERNREF=PB\n>\n"
      "<PATTERNDEF\nNAME=PO\nITEMSET=NAME,T_TITLE\n>\n"
      "<PATTERNDEF\nNAME=PB\nITEMSET=NAME,T_NAME\nITEMSET=PRICE,T_PRICE\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=20,L,P,L\nYPOS=-20,T,P,T\nARRAY=1,R,0,N,2,D,60,N\nBLOCK=OUTER,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups = ListSetups();
  setups["T_NAME"].writesOnFit = false;
  EXPECT_EQ(Run(def,
                "OUTER,Fruits,\nBODY,apple,120\nBODY2,kiwi,80\n"
                "OUTER,Nuts,\nBODY,almond,300\nBODY2,walnut,250\n",
                setups),
            0);
  // OUTER hangs from (20, 277) and (20, 217): lower-left corners at y 227
  // and 167, titles 2 above them. The inner blocks hang 5 and 17 below
  // OUTER's top, 5 from its left edge.
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + Tags() + L("T_TITLE 20,229 90x6 Fruits") + L("T_NAME 25,262 40x10 apple") +
                L("T_PRICE 95,262 20x10 120") + L("T_NAME 25,250 40x10 kiwi") +
                L("T_PRICE 95,250 20x10 80") + Tags() + L("T_TITLE 20,169 90x6 Nuts") +
                L("T_NAME 25,202 40x10 almond") + L("T_PRICE 95,202 20x10 300") +
                L("T_NAME 25,190 40x10 walnut") + L("T_PRICE 95,190 20x10 250"));
}

// CNTUP: after each record the block hands the count of records on the
// page to the items that ask for it, so the next record shows it; the count
// restarts with the page while the item keeps its last text.
TEST_F(IntegRun, RecordNumberWithinThePageReachesItsItem) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=NAME\n>\n"
      "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_NO\nTYPE=RECNO\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nCNTUP=1\nPATTERNREF=P\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nITEMSET=NO,T_NO\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,3,U,10,N\nBLOCK=BODY,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups;
  setups["T_NAME"] = {.w = 40, .h = 5};
  setups["T_NO"] = {.x = 50, .w = 10, .h = 5, .recNoInPage = true};
  EXPECT_EQ(Run(def, "a\nb\nc\nd\ne\n", setups), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Tags() + L("T_NAME 0,0 40x5 a") + Tags() +
                                      L("T_NAME 0,10 40x5 b") + L("T_NO 50,10 10x5 1") + Tags() +
                                      L("T_NAME 0,20 40x5 c") + L("T_NO 50,20 10x5 2"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Tags() + L("T_NAME 0,0 40x5 d") +
                                      L("T_NO 50,0 10x5 3") + Tags() + L("T_NAME 0,10 40x5 e") +
                                      L("T_NO 50,10 10x5 1"));
}

// The order in which a pattern fits and writes its items: all fits (with
// the reductions between them) before any output; a pattern that does not
// fit gives the record to the next one, which fits from the start.
TEST_F(IntegRun, PatternFitsEveryItemBeforeWritingAndTheSecondPatternStartsAfresh) {
  EXPECT_EQ(Run(Fixture("list.def"),
                "BODY,strawberries,300,\nBODY,watermelon from okinawa,900,big\n", ListSetups()),
            0);
  EXPECT_EQ(journal, (integ::Journal{
                         "fit:T_NAME=0", "reduce:T_NAME=1", "fit:T_NAME=1", "fit:T_PRICE=0",
                         "fit:T_NOTE=0", "out:T_NAME", "out:T_PRICE", "out:T_NOTE",
                         // NARROW runs out of reductions: WIDE reads the record again.
                         "fit:T_NAME=0", "reduce:T_NAME=1", "fit:T_NAME=1", "reduce:T_NAME=2",
                         "fit:T_NAME=2", "fit:T_WIDE=0", "fit:T_PRICE=0", "out:T_WIDE",
                         "out:T_PRICE"}));
}

// An item that overlaps an earlier one (2000) is shrunk to the room left
// and fitted again; its first attempt leaves nothing in the page, and every
// record starts from the defined size again.
TEST_F(IntegRun, OverlapShrinkRetriesTheItemAndKeepsOnlyTheLastAttempt) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=A,B\n>\n"
      "<ITEMDEF\nNAME=T_LEFT\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_RIGHT\nTYPE=STANDARD\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=P\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=A,T_LEFT\nITEMSET=B,T_RIGHT\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,2,U,10,N\nBLOCK=BODY,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups;
  setups["T_LEFT"] = {.w = 30, .h = 5};
  // Right edge at 60, 40 wide: it overlaps T_LEFT (0..30) by 10.
  setups["T_RIGHT"] = {.x = 60, .w = 40, .h = 5, .hAlign = 'R', .overlapSides = 4, .overlapGap = 1,
                      .writesOnFit = true};
  EXPECT_EQ(Run(def, "a,b\nc,d\n", setups), 0);
  // 60 - 30 - 1 = 29 wide: from 31 to 60, for both records.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + L("trial T_RIGHT b") + Tags() + L("T_LEFT 0,0 30x5 a") +
                                      L("T_RIGHT 31,0 29x5 b") + L("trial T_RIGHT d") + Tags() +
                                      L("T_LEFT 0,10 30x5 c") + L("T_RIGHT 31,10 29x5 d"));
  EXPECT_EQ(journal, (integ::Journal{"fit:T_LEFT=0", "fit:T_RIGHT=0", "fit:T_RIGHT=0", "out:T_LEFT",
                                     "out:T_RIGHT", "fit:T_LEFT=0", "fit:T_RIGHT=0",
                                     "fit:T_RIGHT=0", "out:T_LEFT", "out:T_RIGHT"}));
}

// A GROUP line of the definition makes its members shrink together: the
// member that fits is reduced with the one that does not, and the group is
// placed again from its head.
TEST_F(IntegRun, GroupMembersShrinkTogetherInThePage) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=A,B\n>\n"
      "<ITEMDEF\nNAME=T_A\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_B\nTYPE=STANDARD\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=P\n>\n"
      "<PATTERNDEF\nNAME=P\nGROUP=1,3\nITEMSET=A,T_A,1,1\nITEMSET=B,T_B,1,2\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups;
  setups["T_A"] = {.w = 40, .h = 5, .capacity = 10, .maxSteps = 3, .writesOnFit = true};
  setups["T_B"] = {.x = 50, .w = 40, .h = 5, .capacity = 3, .perStep = 1, .maxSteps = 3};
  EXPECT_EQ(Run(def, "a,bcde\n", setups), 0);
  // The group is placed again from its head: T_A's first attempt, accepted
  // before T_B failed, leaves nothing either.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + L("trial T_A a") + Tags("2.5") + L("T_A 0,0 40x5 a") +
                                      L("T_B 50,0 40x5 bcde"));
  EXPECT_EQ(journal, (integ::Journal{"fit:T_A=0", "fit:T_B=0", "reduce:T_A=1", "reduce:T_B=1",
                                     "fit:T_A=1", "fit:T_B=1", "out:T_A", "out:T_B"}));
}

// A pattern named by two blocks: the second block holds a copy, which keeps
// the groups, so its members shrink together too.
TEST_F(IntegRun, CopyOfAGroupedPatternKeepsItsGroups) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,A,B\n>\n"
      "<ITEMDEF\nNAME=T_A\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_B\nTYPE=STANDARD\n>\n"
      "<BLOCKDEF\nNAME=ONE\nSIZE=100,10\nPATTERNREF=P\n>\n"
      "<BLOCKDEF\nNAME=TWO\nSIZE=100,10\nPATTERNREF=P\n>\n"
      "<PATTERNDEF\nNAME=P\nGROUP=1,3\nITEMSET=A,T_A,1,1\nITEMSET=B,T_B,1,2\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,2,U,10,N\nBLOCK=ONE,1\nBLOCK=TWO,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups;
  setups["T_A"] = {.w = 40, .h = 5, .capacity = 10, .maxSteps = 3};
  setups["T_B"] = {.x = 50, .w = 40, .h = 5, .capacity = 3, .perStep = 1, .maxSteps = 3};
  EXPECT_EQ(Run(def, "ONE,a,bcde\nTWO,c,fghi\n", setups), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Tags("2.5") + L("T_A 0,0 40x5 a") +
                                      L("T_B 50,0 40x5 bcde") + Tags("2.5") +
                                      L("T_A 0,10 40x5 c") + L("T_B 50,10 40x5 fghi"));
}

// The colour line that a pattern writes while it fits (ALLCOLOR) stays
// only for the pattern that took the record.
TEST_F(IntegRun, ColourLineOfAFailedPatternLeavesNothing) {
  const std::string def =
      "<HEADER\nALLCOLOR=COL\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,COL\n>\n"
      "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_WIDE\nTYPE=STANDARD\n>\n"
      "<ITEMDEF\nNAME=T_COL\nTYPE=DUMMY\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=NARROW\nPATTERNREF=WIDE\n>\n"
      "<PATTERNDEF\nNAME=NARROW\nHITEMSET=COL,T_COL\nITEMSET=NAME,T_NAME\n>\n"
      "<PATTERNDEF\nNAME=WIDE\nHITEMSET=COL,T_COL\nITEMSET=NAME,T_WIDE\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,2,U,10,N\nBLOCK=BODY,1\n>\n>\n";
  std::map<std::string, ItemSetup> setups;
  setups["T_NAME"] = {.w = 40, .h = 5, .capacity = 5};
  setups["T_WIDE"] = {.w = 90, .h = 5, .capacity = 50};
  EXPECT_EQ(Run(def, "short,1 2 3 4\nmuch longer,5 6 7 8\n", setups), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<HD RGB=0>") + Tags() + L("T_NAME 0,0 40x5 short color=1 2 3 4") +
                L("<HD RGB=0>") + Tags() + L("T_WIDE 0,10 90x5 much longer color=5 6 7 8"));
}

// Errors of an item reach the run's result unchanged, through pattern,
// block, block reference and page; the error mode decides the page.
TEST_F(IntegRun, ItemErrorsTravelUpToTheRunResult) {
  struct Case {
    const char* what;
    int errMode;
    const char* badRecord;  // NAME,PRICE
    int result;
    std::vector<std::string> pages;
    std::string firstPage;  // expected P001.utf when kept
  };
  const std::string keptPart = kHead + L("trial T_NAME apple") + Tags() +
                               L("T_NAME 10,277 40x10 apple") + L("T_PRICE 80,277 20x10 1");
  const Case cases[] = {
      {"fit error", 0, "ERR1120,2", -1120, {"P001.utf"}, keptPart},
      {"fit error, page kept", 2, "ERR1120,2", -1120, {"P001.utf"}, keptPart},
      // The record's NAME has been written when PRICE fails: none of it
      // stays.
      {"write error of the second item's output", 2, "pear,OUT1120", -1120, {"P001.utf"},
       keptPart},
      // Under ERRMODE 1 the record is left out, the next one takes its
      // position, and the run that laid out the others fails.
      {"error of the last pattern's overflow report, record left out", 1,
       "a name far too long for the wide pattern's item,2", -200, {"P001.utf", "P002.utf"},
       keptPart + L("trial T_NAME x") + Tags() + L("T_NAME 10,257 40x10 x") + L("T_PRICE 80,257 20x10 3") +
           L("trial T_NAME y") + Tags() + L("T_NAME 10,237 40x10 y") + L("T_PRICE 80,237 20x10 4")},
      {"overflow report only logged: set under the mark", 1000,
       "a name far too long for the wide pattern's item,2", 0, {"P001.utf", "P002.utf"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& f : PageFiles()) fs::remove(f);
    fs::remove("ERR_u.LOG");
    g_ErrLog.m_nErrMode = c.errMode;
    const std::string data = std::string("BODY,apple,1,\nBODY,") + c.badRecord +
                             ",\nBODY,x,3,\nBODY,y,4,\nBODY,z,5,\n";
    EXPECT_EQ(Run(Fixture("list.def"), data, ListSetups()), c.result);
    EXPECT_EQ(PageFiles(), c.pages);
    if (!c.firstPage.empty()) {
      EXPECT_EQ(ReadFile("P001.utf"), c.firstPage);
    }
    if (c.errMode == 1 || c.errMode == 1000) {
      const std::string log = Log();
      EXPECT_TRUE(testlog::HasLine(log, Overflow(2, "a name far too long for the wide pattern's item")));
      EXPECT_EQ(c.errMode == 1 ? 1 : 0,
                testlog::CountLine(log, runtest::Cp932("［実行エラー］レコード番号:2, レコードを出力しません:BODY")))
          << log;
    }
  }
}

// A page file that cannot be written (the disk is full): the run ends with
// the write error and writes no further page; the page that failed is not
// left behind, neither under its name nor under a hidden one.
TEST_F(IntegRun, WriteErrorOfThePageFileIsTheRunResult) {
  int r = 0;
  {
    // Room for the data file and a log line, not for the first page.
    testing_support::FileSizeLimit full(200);
    r = Run(Fixture("list.def"), Fixture("list.csv"), ListSetups());
  }
  EXPECT_EQ(r, -1120);
  EXPECT_EQ(Log(), "[Write Error] " + runtest::Cp932("出力") + " / FileName:P001.utf\r\n");
  for (auto& e : fs::directory_iterator(m_dir)) {
    const std::string n = e.path().filename().string();
    EXPECT_TRUE(n == "ERR_u.LOG" || n == "data.csv" || n == "pitch_u.log") << n;
  }
}

// Under ERRMODE 1000 the item that keeps overflowing in the last pattern
// is set anyway, under the overflow mark, after its report.
TEST_F(IntegRun, LastPatternSetsAnOverflowingItemAfterItsReport) {
  g_ErrLog.m_nErrMode = 1000;
  const std::string name = "a name far too long for the wide pattern's item";
  EXPECT_EQ(Run(Fixture("list.def"), "BODY," + name + ",2,\n", ListSetups()), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + Tags() + L("T_WIDE 10,277 70x10 " + name) + L("T_PRICE 80,277 20x10 2"));
  EXPECT_TRUE(testlog::HasLine(Log(), Overflow(1, name)));
}

// A block with CHGPAGE 2 names its page after the head value of its
// pattern: the value of a placeholder (DUMMY) first entry. Another first
// item gives no head value, and the run ends with the rename's error.
TEST_F(IntegRun, PageEndedByABlockIsNamedAfterThePlaceholderValue) {
  struct Case {
    const char* headType;
    int result;
    std::vector<std::string> pages;
  };
  const Case cases[] = {
      {"DUMMY", 0, {"P002.utf"}},
      {"STANDARD", -1, {"P001.utf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headType);
    for (const std::string& f : PageFiles()) fs::remove(f);
    fs::remove("ERR_u.LOG");
    const std::string def =
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,NAME,V\n>\n"
        "<ITEMDEF\nNAME=T_HEAD\nTYPE=" + std::string(c.headType) + "\n>\n"
        "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=PB\n>\n"
        "<BLOCKDEF\nNAME=END\nSIZE=100,10\nCHGPAGE=2\nPATTERNREF=PE\n>\n"
        "<PATTERNDEF\nNAME=PB\nITEMSET=NAME,T_NAME\n>\n"
        "<PATTERNDEF\nNAME=PE\nHITEMSET=NAME,T_HEAD\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,5,U,10,N\nBLOCK=BODY,1\nBLOCK=END,1\n>\n>\n";
    std::map<std::string, ItemSetup> setups;
    setups["T_NAME"] = {.w = 40, .h = 5};
    EXPECT_EQ(Run(def, "BODY,a,\nEND,Chapter1,\nBODY,b,\n", setups), c.result);
    EXPECT_EQ(PageFiles(), c.pages);
    if (c.result == 0) {
      // A page name without a folder takes the head value as it stands.
      EXPECT_EQ(ReadFile("Chapter1"), kHead + Tags() + L("T_NAME 0,0 40x5 a"));
      fs::remove("Chapter1");
    } else {
      EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:2, :Missing file name for Rename\r\n"));
    }
  }
}

// The host's change information reaches the entries when the definition
// resolves: SWAPITEM puts another item definition in a field's place,
// FONTNAME keeps an item's font when ALLFONT changes every other one, an
// override changes the item and a query reads it back after the overrides.
TEST_F(IntegRun, ChangeInformationSwapsItemsKeepsFontsAndChangesSizes) {
  ASSERT_EQ(SetChgInfoStr("NAME", "SWAPITEM", "T_WIDE"), 0);
  ASSERT_EQ(SetChgInfoStr("PRICE", "FONTNAME", "keep"), 0);
  ASSERT_EQ(SetChgInfoStr("PRICE", "XSIZE", "25"), 0);
  char price[] = "PRICE";
  char xsize[] = "XSIZE";
  char* names[] = {price};
  char* keys[] = {xsize};
  ASSERT_EQ(SetChkInfo(names, keys, 1), 0);
  const std::string def = "<HEADER\nALLFONT=NOTE\n>\n" + Fixture("list.def");
  EXPECT_EQ(Run(def, "BODY,watermelon from okinawa,900,Mincho\n", ListSetups()), 0);
  // NARROW holds T_WIDE for NAME and takes the long name itself; PRICE,
  // 25 wide now, still ends at the block's right edge.
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<TA F=Mincho>") + L("<TA SZ=3>") +
                L("T_WIDE 10,277 70x10 watermelon from okinawa") + L("<TA F=F>") +
                L("T_PRICE 75,277 25x10 900") + L("<TA F=Mincho>") +
                L("T_NOTE 55,277 20x10 Mincho"));
  exgvalue answer{};
  ASSERT_EQ(GetChkInfo(names, keys, &answer, 1), 0);
  EXPECT_DOUBLE_EQ(answer.d, 25.0);
}

}  // namespace
