// Blocks, block references and the placement loop, run through the page
// loop on definitions read from text, with scripted patterns that mark
// where each record was laid out.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "layout/block/block_harness.h"
#include "recdata/dbbuffile.h"

namespace fs = std::filesystem;
using blocktest::Journal;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

const char kHead[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

// The data link and the two blocks most tests use: HEAD (100 x 20) and
// BODY (50 x 10), chosen by the record's KIND field.
std::string Blocks(const std::string& linkExtra = "", const std::string& bodyExtra = "") {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\n<DEFITEM\nREFNAME=KIND\n>\n" + linkExtra +
         "ITEM=KIND,NAME,V,END\n>\n"
         "<BLOCKDEF\nNAME=HEAD\nSIZE=100,20\nPATTERNREF=PH\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n" + bodyExtra + ">\n"
         "<PATTERNDEF\nNAME=PH\n>\n<PATTERNDEF\nNAME=PB\n>\n";
}

// A page whose block reference places along steps.
std::string Page(const std::string& refLines, const std::string& pageExtra = "") {
  return "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n" + pageExtra + "<BLOCKREF\nDBLINKREF=LINK\n" +
         refLines + ">\n>\n";
}

const char kSteps[] = "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=2,R,60,N,3,D,15,N\nBLOCK=HEAD,1\nBLOCK=BODY,1\n";

// One marker line of a scripted pattern with its tags.
std::string Mark(const std::string& line) { return "<TA F=F>\r\n<TA SZ=3>\r\n" + line + "\r\n"; }

class BlockRun : public runtest::InTempDir {
 protected:
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  // Reads def, gives the run the data, runs the pages.
  int Run(const std::string& def, const std::string& data,
          const std::map<std::string, std::map<std::string, int>>& failOn = {}) {
    WriteFile("data.csv", data);
    g_PrgMode.m_pszDataFile = "data.csv";
    int r = blocktest::Prepare(def, journal, failOn);
    if (r != 0) {
      CleanupRun(r);
      return r;
    }
    return blocktest::RunPages();
  }
  std::vector<std::string> PageFiles() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(m_dir)) {
      const std::string n = e.path().filename().string();
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".utf") == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BlockRun, KeyedBlocksFollowTheStepSequenceAndFillPages) {
  std::string data = "HEAD,h1,1,x\n";
  for (int i = 1; i <= 7; ++i) data += "BODY,b" + std::to_string(i) + ",1,x\n";
  EXPECT_EQ(Run(Blocks() + Page(kSteps), data), 0);
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P001.utf", "P002.utf"}));
  // Two across (60 apart), three rows (15 apart); HEAD is 20 high, BODY 10,
  // both hung from the top-left point (10, 287).
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 10,267 h1") + Mark("PB 70,277 b1") +
                                      Mark("PB 10,262 b2") + Mark("PB 70,262 b3") +
                                      Mark("PB 10,247 b4") + Mark("PB 70,247 b5"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 10,277 b6") + Mark("PB 70,277 b7"));
  EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(BlockRun, WithoutKeyTheFirstBlockFillsEveryPositionUntilTheDataEnds) {
  std::string def = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=KIND,NAME,V,END\n>\n"
                    "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n>\n<PATTERNDEF\nNAME=PB\n>\n" +
                    Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=3,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "-,a,1,x\n-,b,1,x\n-,c,1,x\n-,d,1,x\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 a") + Mark("PB 0,10 b") + Mark("PB 0,20 c"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 0,0 d"));
  EXPECT_EQ(PageFiles().size(), 2u);
}

TEST_F(BlockRun, OnlyTheAlternativeThatFitsLeavesOutputAndRecordsAreCountedOnce) {
  // Three alternatives; PA and PB do not fit a record whose V is "x". MAXREC
  // 2 counts records, not the three attempts at the first of them.
  std::string def = Blocks("MAXREC=2\n") +
                    "<BLOCKDEF\nNAME=ALT\nSIZE=50,10\nPATTERNREF=PA\nPATTERNREF=PB2\nPATTERNREF=PC\n>\n"
                    "<PATTERNDEF\nNAME=PA\n>\n<PATTERNDEF\nNAME=PB2\n>\n<PATTERNDEF\nNAME=PC\n>\n" +
                    Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=5,U,10,N,1,R,0,N\nBLOCK=ALT,1\n");
  EXPECT_EQ(Run(def, "ALT,first,x,e\nALT,second,y,e\nALT,third,x,e\n",
                {{"PA", {{"x", 500}}}, {"PB2", {{"x", 500}}}}),
            2);  // MAXREC passed: the run stops with the record-limit status
  EXPECT_EQ(journal->attempts, 4);
  EXPECT_EQ(journal->laidOut, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PC 0,0 first") + Mark("PA 0,10 second"));
}

TEST_F(BlockRun, NoAlternativeFitsIsAnErrorOfTheBlock) {
  g_ErrLog.m_nErrMode = 2;
  EXPECT_EQ(Run(Blocks() + Page(kSteps), "BODY,b1,1,e\nBODY,b2,x,e\n", {{"PB", {{"x", 500}}}}),
            -1230);
  // ERRMODE 2 keeps what the page holds; nothing of the failed attempt.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 10,277 b1"));
}

TEST_F(BlockRun, FitResultsThatAreErrorsTravelUpUnchanged) {
  for (int code : {-5, 2000, 7, -1120}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Run(Blocks() + Page(kSteps), "BODY,b1,1,e\nBODY,b2,bad,e\nBODY,b3,1,e\n",
                  {{"PB", {{"bad", code}}}}),
              code);
  }
}

TEST_F(BlockRun, ErrModeOneLeavesOutTheFailedRecordAndKeepsItsPage) {
  // Item overflows are execution errors; under ERRMODE 1 the record that
  // fails is reported and left out, the next record takes its place, and
  // the run, which lays out all the others, ends with -200.
  struct Case {
    const char* data;
    std::vector<std::string> pages;
    std::string lastPage;
    int failed;
  } cases[] = {
      {"BODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\nBODY,d,over,e\nBODY,e,1,e\n", {"P001.utf", "P002.utf"},
       Mark("PB 0,0 c") + Mark("PB 0,10 e"), 1},
      {"BODY,a,over,e\nBODY,b,1,e\nBODY,c,1,e\n", {"P001.utf"}, Mark("PB 0,0 b") + Mark("PB 0,10 c"), 1},
      {"BODY,a,1,e\nBODY,b,over,e\nBODY,c,over,e\nBODY,d,1,e\nBODY,e,1,e\n", {"P001.utf", "P002.utf"},
       Mark("PB 0,0 e"), 2},
  };
  const std::string def = Blocks() + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=2,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    g_ErrLog.m_nErrMode = 1;
    for (const std::string& f : PageFiles()) fs::remove(f);
    EXPECT_EQ(Run(def, c.data, {{"PB", {{"over", 999}}}}), kResultPageDeleted);
    EXPECT_EQ(PageFiles(), c.pages);
    EXPECT_EQ(ReadFile(c.pages.back()), kHead + c.lastPage);
    // Each failed record is in the error log, as failed and as left out.
    g_ErrLog.Close();
    const std::string log = ReadFile("ERR_u.LOG");
    for (const char* line : {"［項目オーバーフロー］", "レコードを出力しません:BODY"}) {
      const std::string text = runtest::Cp932(line);
      int reported = 0;
      for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++reported;
      EXPECT_EQ(reported, c.failed) << log;
    }
  }
  // The first case's page 1 holds a and b; the third's a and d.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 a") + Mark("PB 0,10 d"));
}

TEST_F(BlockRun, ErrModeTwoKeepsTheFailedPageAndStops) {
  g_ErrLog.m_nErrMode = 2;
  const std::string def = Blocks() + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=2,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "BODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\nBODY,d,over,e\nBODY,e,1,e\n",
                {{"PB", {{"over", 999}}}}),
            -300);
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P001.utf", "P002.utf"}));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 0,0 c"));
}

TEST_F(BlockRun, CountUpNumbersTheRecordsOfEachPage) {
  const std::string def =
      Blocks("", "CNTUP=1\n") + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=3,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "BODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\nBODY,d,1,e\nBODY,e,1,e\n"), 0);
  // The record placed next shows how many records the page holds already;
  // the count restarts with the page, the value stays until the next one.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 a") + Mark("PB 0,10 b #1") + Mark("PB 0,20 c #2"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 0,0 d #3") + Mark("PB 0,10 e #1"));
}

TEST_F(BlockRun, NoItemsReadsNoValuesButPassesEachRecord) {
  // The patterns keep the values they hold (none here); the keys still
  // choose the blocks record after record, CNTUP counts, and the data's end
  // ends the page.
  const std::string def = Blocks("", "CNTUP=1\n") +
                          Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=5,U,10,N,1,R,0,N\nBLOCK=HEAD,1\nBLOCK=BODY,1\n",
                               "NOITEMS=2\n");
  EXPECT_EQ(Run(def, "HEAD,h,1,e\nBODY,b1,1,e\nBODY,b2,1,e\n"), 0);
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P001.utf"}));
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,0 ") + Mark("PB 0,10 ") + Mark("PB 0,20  #1"));
}

TEST_F(BlockRun, DataLinePastTheBoundIsADataError) {
  // A line longer than any real record (16 MB) ends the data where the
  // reader stops; the error is an execution error and follows ERRMODE.
  struct Case {
    int errMode;
    int result;
    std::vector<std::string> pages;
  } cases[] = {
      {0, -1222, {"P001.utf"}},        // the run stops, its page kept
      {1000, 0, {"P001.utf"}},         // only logged: the data ends there
  };
  const std::string def = Blocks() + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=3,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  const std::string data = "BODY,b1,1,e\nBODY," + std::string(CdbBufFile::kMaxLineBytes, 'x') + ",1,e\nBODY,b3,1,e\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errMode);
    g_ErrLog.m_nErrMode = c.errMode;
    fs::remove("ERR_u.LOG");
    EXPECT_EQ(Run(def, data), c.result);
    EXPECT_EQ(PageFiles(), c.pages);
    if (!c.pages.empty()) {
      EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 b1"));
      fs::remove("P001.utf");
    }
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              runtest::Cp932("［実行エラー］レコード番号:2, データ:16MBを越える行または項目があります\r\n"));
  }
}

TEST_F(BlockRun, PageChangeBlocks) {
  // CHGCOL and CHGPAGE 1 take no room: the step keeps the size of the block
  // before them (G steps by the size). CHGPAGE 2 ends the page after itself
  // and the page file takes the block's head value as its name. A CHGPAGE of
  // another value changes nothing.
  const std::string def =
      Blocks() +
      "<BLOCKDEF\nNAME=COL\nSIZE=30,5\nCHGCOL=1\nPATTERNREF=PB\n>\n"
      "<BLOCKDEF\nNAME=PG1\nSIZE=30,5\nCHGPAGE=1\nPATTERNREF=PB\n>\n"
      "<BLOCKDEF\nNAME=PG2\nSIZE=30,5\nCHGPAGE=2\nPATTERNREF=PB\n>\n"
      "<BLOCKDEF\nNAME=PG3\nSIZE=30,5\nCHGPAGE=3\nPATTERNREF=PB\n>\n" +
      Page("XPOS=0,L,P,L\nYPOS=0,T,P,T\nARRAY=3,R,0,G,9,D,0,G\nBLOCK=BODY,1\nBLOCK=COL,1\nBLOCK=PG1,1\n"
           "BLOCK=PG2,1\nBLOCK=PG3,1\n",
           "OUTPATH=out\\\n");
  fs::create_directory("out");
  EXPECT_EQ(Run(def, "BODY,a,1,e\nCOL,c,1,e\nBODY,b,1,e\nPG1,p,1,e\nBODY,d,1,e\nPG3,q,1,e\nPG2,named,1,e\n"
                     "BODY,f,1,e\n"),
            0);
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator("out")) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"P001.utf", "P003.utf", "named.UTF"}));
  EXPECT_EQ(ReadFile("out/P001.utf"), kHead + Mark("PB 0,287 a") + Mark("PB 50,292 c") +
                                          Mark("PB 0,277 b") + Mark("PB 50,282 p"));
  EXPECT_EQ(ReadFile("out/named.UTF"), kHead + Mark("PB 0,287 d") + Mark("PB 50,292 q") +
                                           Mark("PB 80,292 named"));
  EXPECT_EQ(ReadFile("out/P003.utf"), kHead + Mark("PB 0,287 f"));
}

TEST_F(BlockRun, PageEndRecordIsTheLastOfItsPage) {
  const std::string def = Blocks("PGENDITEM\nFNAME=END\n>\n") + Page(kSteps);
  EXPECT_EQ(Run(def, "BODY,a,1,x\nBODY,b,1,\nBODY,c,1,x\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 10,277 a") + Mark("PB 70,277 b"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 10,277 c"));
}

TEST_F(BlockRun, PagesBeforeTheFirstRecordToOutputWriteNothing) {
  const std::string def =
      Blocks("BEGREC=3\n") + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=2,U,10,N,1,R,0,N\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "BODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\nBODY,d,1,e\nBODY,e,1,e\n"), 0);
  // The counter is checked when a page starts: 0 and 2 are below 3.
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P003.utf"}));
  EXPECT_EQ(ReadFile("P003.utf"), kHead + Mark("PB 0,0 e"));
}

TEST_F(BlockRun, PositionsInTheOrderWritten) {
  // A HEAD position without ARRAY, then NEXTPOS and a stepped BODY position;
  // NEXTARRAY positions are read but never filled.
  const std::string refs =
      "XPOS=0,L,P,L\nYPOS=0,T,P,T\nBLOCK=HEAD,1\nNEXTPOS\n"
      "XPOS=0,L,P,L\nYPOS=-20,T,P,T\nARRAY=2,D,10,N,1,R,0,N\nBLOCK=BODY,1\n"
      "NEXTARRAY\nXPOS=100,L,P,L\nYPOS=0,B,P,B\n";
  EXPECT_EQ(Run(Blocks() + Page(refs), "HEAD,h,1,e\nBODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\n"), 0);
  // Attributes are stated anew between the steps of a position, not when
  // the next position starts.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,277 h") + "PB 0,267 a\r\n" + Mark("PB 0,257 b"));
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 0,267 c"));

  // Three NEXTPOS lines give four positions, filled in the order written.
  std::string four;
  for (int i = 0; i < 4; ++i) {
    if (i) four += "NEXTPOS\n";
    four += "XPOS=" + std::to_string(i * 50) + ",L,P,L\nYPOS=0,B,P,B\n";
  }
  four += "BLOCK=BODY,1\n";
  const std::string def = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=KIND,NAME,V,END\n>\n"
                          "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n>\n<PATTERNDEF\nNAME=PB\n>\n" +
                          Page(four);
  EXPECT_EQ(Run(def, "-,1,1,e\n-,2,1,e\n-,3,1,e\n-,4,1,e\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 1") + "PB 50,0 2\r\nPB 100,0 3\r\nPB 150,0 4\r\n");
}

TEST_F(BlockRun, NestedReferencePlacesRelativeToItsBlock) {
  const std::string def =
      Blocks() +
      "<BLOCKDEF\nNAME=OUTER\nSIZE=100,50\nPATTERNREF=PH\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nBLOCK=BODY,1\nNEXTPOS\nXPOS=55,L,P,L\nYPOS=-5,T,P,T\nBLOCK=BODY2,1\n>\n>\n"
      "<BLOCKDEF\nNAME=BODY2\nSIZE=50,10\nPATTERNREF=PB\n>\n" +
      Page("XPOS=20,L,P,L\nYPOS=-20,T,P,T\nARRAY=2,D,60,N,1,R,0,N\nBLOCK=OUTER,1\n");
  EXPECT_EQ(Run(def, "OUTER,o1,1,e\nBODY,i1,1,e\nBODY2,i2,1,e\nOUTER,o2,1,e\nBODY,i3,1,e\nBODY2,i4,1,e\n"), 0);
  // OUTER's lower-left corner is (20, 227); its inner blocks hang 5 mm
  // below its top, 5 and 55 mm from its left edge.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 20,227 o1") + "PB 25,262 i1\r\nPB 75,262 i2\r\n" + Mark("PH 20,167 o2") +
                                      "PB 25,202 i3\r\nPB 75,202 i4\r\n");
}

// APSELECT passes over only the records no block of the page's reference
// takes: an inner reference whose look-ahead meets the next OUTER record
// never passes it over. Each record is on a page once, in order, or the
// run fails and the log names a record. Before, the inner run read past
// the OUTER record with APSELECT and lost it, answering 0.
TEST_F(BlockRun, ApSelectNeverPassesOverARecordOfTheOuterReference) {
  const std::string def =
      "<HEADER\nAPSELECT=1\n>\n" + Blocks() +
      "<BLOCKDEF\nNAME=OUTER\nSIZE=100,50\nPATTERNREF=PH\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nARRAY=3,R,30,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n" +
      Page("XPOS=20,L,P,L\nYPOS=-20,T,P,T\nARRAY=2,D,60,N,1,R,0,N\nBLOCK=OUTER,1\n");
  const int r = Run(def, "OUTER,o1,1,e\nBODY,i1,1,e\nBODY,i2,1,e\nOUTER,o2,1,e\nBODY,i3,1,e\n");
  const std::string log = ReadFile("ERR_u.LOG");
  if (r == 0) {
    EXPECT_EQ(journal->laidOut, (std::vector<std::string>{"o1", "i1", "i2", "o2", "i3"})) << log;
  } else {
    EXPECT_NE(log.find(runtest::Cp932("［実行エラー］レコード番号:4, Block Name Search:OUTER")), std::string::npos)
        << r << " " << log;
  }
}

// A record whose key names no block costs that record alone, wherever it
// stands: with APSELECT it is passed over and the next record takes its
// place; without, the run stops with -100 under every ERRMODE, the log
// names the record and its key, and the page being filled stays with the
// records placed on it. A key read while a full page ends belongs to the
// next page: the full page is written as any other.
TEST_F(BlockRun, KeyNamingNoBlock) {
  // BODY records b<i> at the cells of kSteps (two across, three down).
  auto bodies = [](std::vector<int> names) {
    std::string page = kHead;
    for (size_t i = 0; i < names.size(); ++i) {
      const int x = 10 + 60 * static_cast<int>(i % 2), y = 277 - 15 * static_cast<int>(i / 2);
      page += Mark("PB " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(names[i]));
    }
    return page;
  };
  auto data = [](int before, int after) {
    std::string d;
    for (int i = 1; i <= before; ++i) d += "BODY,b" + std::to_string(i) + ",1,e\n";
    d += "NONE,z,1,e\n";
    for (int i = before + 1; i <= before + after; ++i) d += "BODY,b" + std::to_string(i) + ",1,e\n";
    return d;
  };
  struct Case {
    const char* name;
    int apSelect;
    int errMode;
    std::string data;
    int result;
    std::vector<std::string> pages;  // P001.utf, P002.utf, ... as written
  };
  const std::string refused = "Block Name Search:NONE\r\n";
  const Case cases[] = {
      {"first record of the data", 0, 0, data(0, 2), -100, {}},
      {"first record of the data, APSELECT", 1, 0, data(0, 2), 0, {bodies({1, 2})}},
      {"in the middle of page 2", 0, 0, data(8, 2), -100, {bodies({1, 2, 3, 4, 5, 6}), bodies({7, 8})}},
      {"in the middle of page 2, ERRMODE 1", 0, 1, data(8, 2), -100,
       {bodies({1, 2, 3, 4, 5, 6}), bodies({7, 8})}},
      {"in the middle of page 2, ERRMODE 1000", 0, 1000, data(8, 2), -100,
       {bodies({1, 2, 3, 4, 5, 6}), bodies({7, 8})}},
      {"in the middle of page 2, APSELECT", 1, 0, data(8, 2), 0,
       {bodies({1, 2, 3, 4, 5, 6}), bodies({7, 8, 9, 10})}},
      {"first record of page 2", 0, 0, data(6, 2), -100, {bodies({1, 2, 3, 4, 5, 6})}},
      {"first record of page 2, APSELECT", 1, 0, data(6, 2), 0, {bodies({1, 2, 3, 4, 5, 6}), bodies({7, 8})}},
      {"last record of the data", 0, 0, data(3, 0), -100, {bodies({1, 2, 3})}},
      {"last record of the data, APSELECT", 1, 0, data(3, 0), 0, {bodies({1, 2, 3})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& f : PageFiles()) fs::remove(f);
    fs::remove("ERR_u.LOG");
    g_ErrLog.m_nErrMode = c.errMode;
    const std::string def = "<HEADER\nAPSELECT=" + std::to_string(c.apSelect) + "\n>\n" + Blocks() + Page(kSteps);
    EXPECT_EQ(Run(def, c.data), c.result);
    std::vector<std::string> names, pages;
    for (size_t i = 1; i <= c.pages.size(); ++i) names.push_back("P00" + std::to_string(i) + ".utf");
    EXPECT_EQ(PageFiles(), names);
    for (const std::string& n : PageFiles()) pages.push_back(ReadFile(n));
    EXPECT_EQ(pages, c.pages);
    // The record refused is named by its number, once (the records before
    // it are 12 bytes each).
    const int record = static_cast<int>(c.data.find("NONE") / 12) + 1;
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              c.apSelect ? "" : runtest::Cp932("［実行エラー］レコード番号:" + std::to_string(record) + ", ") + refused);
  }
}

// A block whose reference lists the block itself never lays it out inside
// itself: the key of the block being laid out ends the inner run, and the
// page's reference places that record in its next step.
TEST_F(BlockRun, ABlockIsNeverLaidOutInsideItself) {
  const std::string def =
      Blocks() +
      "<BLOCKDEF\nNAME=LOOP\nSIZE=100,50\nPATTERNREF=PH\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nBLOCK=LOOP,1\n>\n>\n" +
      Page("XPOS=0,L,P,L\nYPOS=0,T,P,T\nARRAY=1,R,0,N,3,D,50,N\nBLOCK=LOOP,1\n");
  EXPECT_EQ(Run(def, "LOOP,x1,1,e\nLOOP,x2,1,e\nLOOP,x3,1,e\n"), 0);
  EXPECT_EQ(journal->attempts, 3);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,247 x1") + Mark("PH 0,197 x2") + Mark("PH 0,147 x3"));
  EXPECT_EQ(PageFiles(), std::vector<std::string>{"P001.utf"});
}

TEST_F(BlockRun, BlocksNamedFromInsideSharedBlocksAreDeletedOnce) {
  // OUTER is named by two references of the page; BODY by OUTER's own
  // reference and by the second reference of the page. Each is deleted
  // once at the clean-up whatever the order in which they became shared
  // (the sanitizer build checks).
  const std::string def =
      Blocks() +
      "<BLOCKDEF\nNAME=OUTER\nSIZE=100,50\nPATTERNREF=PH\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nBLOCK=BODY,1\n>\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
      "<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=OUTER,1\n>\n"
      "<BLOCKREF\nDBLINKREF=LINK\nXPOS=100,L,P,L\nYPOS=0,B,P,B\nBLOCK=OUTER,1\nBLOCK=BODY,1\n>\n>\n";
  EXPECT_EQ(Run(def, "OUTER,o1,1,e\nBODY,i1,1,e\nBODY,b,1,e\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,0 o1") + "PB 5,35 i1\r\nPB 100,0 b\r\n");
}

TEST_F(BlockRun, ABlockNamedByManyReferencesIsOneObjectResolvedOnce) {
  // BODY is named twice in one reference and again by a second reference of
  // the page; the run's clean-up deletes it once (the sanitizer build checks).
  const std::string def = Blocks() + "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
                                     "<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n"
                                     "BLOCK=BODY,1\nBLOCK=BODY,1\n>\n"
                                     "<BLOCKREF\nDBLINKREF=LINK\nXPOS=100,L,P,L\nYPOS=0,B,P,B\n"
                                     "BLOCK=BODY,1\n>\n>\n";
  EXPECT_EQ(Run(def, "BODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\n"), 0);
  EXPECT_EQ(journal->resolved, 1);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 0,0 a") + "PB 100,0 b\r\n");
  EXPECT_EQ(ReadFile("P002.utf"), kHead + Mark("PB 0,0 c"));
}

TEST_F(BlockRun, ResolutionFailures) {
  struct Case {
    const char* name;
    std::string refLines;
    int result;
  };
  const Case cases[] = {
      {"no position", "BLOCK=BODY,1\n", -1210},
      {"no block entry", "XPOS=0,L,P,L\nYPOS=0,B,P,B\n", -1210},
      {"block not defined", "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=NOSUCH,1\n", -1210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(Blocks() + Page(c.refLines), "BODY,a,1,e\n"), c.result);
    EXPECT_TRUE(PageFiles().empty());
  }
  // A link name that is not defined.
  std::string def = Blocks() + "<PAGEDEF\nSIZE=210,297\n<BLOCKREF\nDBLINKREF=NOLINK\nXPOS=0,L,P,L\n"
                               "YPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n";
  EXPECT_EQ(Run(def, "BODY,a,1,e\n"), -1220);
  // A position relative to something other than its parent.
  EXPECT_EQ(Run(Blocks() + Page("XPOS=0,L,HEAD,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n"), "BODY,a,1,e\n"), -1214);
}

}  // namespace

namespace {

TEST_F(BlockRun, RecordsFromTextInMemory) {
  // The host hands the records over as text; no data file is opened.
  ASSERT_EQ(blocktest::Prepare(Blocks() + Page(kSteps), journal), 0);
  EXPECT_EQ(g_pRootPage->SetRecordText("BODY,m1,1,e\nBODY,m2,1,e\n"), 0);
  EXPECT_EQ(blocktest::RunPages(), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PB 10,277 m1") + Mark("PB 70,277 m2"));
  EXPECT_EQ(PageFiles(), (std::vector<std::string>{"P001.utf"}));
}

}  // namespace

namespace {

TEST_F(BlockRun, ShiftAskedDuringALayoutMovesTheNextPosition) {
  // Up steps of 10 mm, five a row. The block that opens the pass may ask
  // for a shift of the next position, also when another block follows it;
  // it moves the origin of the rows too. Blocks placed later in the pass
  // are not asked (their shift and step code are refused).
  const std::string def = Blocks() + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=5,U,10,N,2,R,60,N\n"
                                          "BLOCK=HEAD,1\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "HEAD,h,shift3,e\nBODY,a,1,e\nBODY,b,shift-2,e\nBODY,c,1,e\n"
                     "BODY,d,shift0/1,e\nBODY,e,1,e\nBODY,f,1,e\n"),
            0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,0 h") + Mark("PB 0,13 a") + Mark("PB 0,23 b") +
                                      Mark("PB 0,33 c") + Mark("PB 0,43 d") + Mark("PB 60,3 e") +
                                      Mark("PB 60,13 f"));
}

TEST_F(BlockRun, StepCodeOfTheOpeningBlockStepsBack) {
  const std::string def = Blocks() + Page("XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=2,U,10,N,2,R,60,N\n"
                                          "BLOCK=HEAD,1\nBLOCK=BODY,1\n");
  EXPECT_EQ(Run(def, "HEAD,h,shift0/1,e\nBODY,a,1,e\nBODY,b,1,e\nBODY,c,1,e\n"), 0);
  // Two a row, but the step back lets the first row take three. The step
  // back leaves both step counters at 0, so the next step starts a new run
  // from a's position: the second row begins at a's height.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + Mark("PH 0,0 h") + Mark("PB 0,10 a") + Mark("PB 0,20 b") +
                                      Mark("PB 60,10 c"));
}

}  // namespace
