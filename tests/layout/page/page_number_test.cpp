// Page numbers and running heads on pages laid out by the whole chain: a
// definition read by the reader, records from a data file, the tests' own
// items (integ_harness.h) writing one line each.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "layout/integ_harness.h"
#include "layout/page/cdb_hasira_ref.h"
#include "layout/page/cdb_nonburu_ref.h"
#include "support/def_error_line.h"

namespace fs = std::filesystem;
using integ::ItemSetup;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// One record a page: the body block holds NAME (and the running head's
// TITLE as a HITEMSET entry, hidden from the block's own layout).
std::string Definition(const std::string& pageLines, const std::string& pageNo = "") {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,TITLE\n>\n"
         "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_TITLE\nTYPE=STANDARD\n>\n"
         "<ITEMDEF\nNAME=T_ODD\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_EVEN\nTYPE=STANDARD\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nHITEMSET=TITLE,T_TITLE\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n" + pageNo +
         "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nBLOCK=BODY,1\n>\n" +
         pageLines + ">\n";
}

std::map<std::string, ItemSetup> Setups() {
  std::map<std::string, ItemSetup> s;
  s["T_NAME"] = {.x = 0, .y = 0, .w = 40, .h = 10};
  s["T_TITLE"] = {.x = 5, .y = 285, .w = 100, .h = 6};
  s["T_ODD"] = {.x = 190, .y = 5, .w = 15, .h = 5, .hAlign = 'R'};
  s["T_EVEN"] = {.x = 5, .y = 5, .w = 15, .h = 5};
  return s;
}

class PageNumberRun : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    return integ::RunWithSetups(def, data, Setups());
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

const char kHead[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n<TA F=F>\r\n<TA SZ=3>\r\n";
const char kChain[] =
    "<NONBURUREF\nREFNAME=T_ODD\nFORMAT=- %d -\nONPAGE=ODD\nNEXT\n"
    "REFNAME=T_EVEN\nFORMAT=%d\nONPAGE=EVEN\n>\n";

// ODD and EVEN entries take turns: the odd pages carry "- n -" flush right
// at the right edge, the even pages "n" at the left.
TEST_F(PageNumberRun, OddAndEvenEntriesTakeTurns) {
  ASSERT_EQ(Run(Definition(kChain), "a,\nb,\nc,\nd,\ne,\nf,\n"), 0);
  const char* names = "abcdef";
  for (int page = 1; page <= 6; ++page) {
    SCOPED_TRACE(page);
    char file[16];
    std::snprintf(file, sizeof file, "P%03d.utf", page);
    const std::string number =
        page % 2 ? "T_ODD 175,5 15x5 - " + std::to_string(page) + " -\r\n"
                 : "T_EVEN 5,5 15x5 " + std::to_string(page) + "\r\n";
    EXPECT_EQ(ReadFile(file), kHead + std::string("T_NAME 10,277 40x10 ") + names[page - 1] +
                                  "\r\n" + number);
  }
  EXPECT_FALSE(fs::exists("P007.utf"));
  EXPECT_EQ(Log(), "");
}

// Text around the conversion stays; an entry without FORMAT writes the
// plain number.
TEST_F(PageNumberRun, FormatAroundTheNumberAndNoFormat) {
  ASSERT_EQ(Run(Definition("<NONBURUREF\nREFNAME=T_EVEN\nFORMAT=Page %02d of 20\n>\n", "PAGENO=12\n"),
                "a,\n"),
            0);
  EXPECT_EQ(ReadFile("P012.utf"),
            kHead + std::string("T_NAME 10,277 40x10 a\r\nT_EVEN 5,5 15x5 Page 12 of 20\r\n"));
  ASSERT_EQ(Run(Definition("<NONBURUREF\nREFNAME=T_EVEN\n>\n", "PAGENO=12\n"), "b,\n"), 0);
  EXPECT_EQ(ReadFile("P012.utf"),
            kHead + std::string("T_NAME 10,277 40x10 b\r\nT_EVEN 5,5 15x5 12\r\n"));
}

// A FORMAT that asks for anything but one integer is a definition error:
// the entry writes the plain number.
TEST_F(PageNumberRun, FormatsOtherThanOneIntegerAreRefused) {
  for (const char* bad : {"%s", "%d %d", "%n", "no number"}) {
    SCOPED_TRACE(bad);
    ASSERT_EQ(Run(Definition(std::string("<NONBURUREF\nREFNAME=T_EVEN\nFORMAT=") + bad + "\n>\n",
                             "PAGENO=3\n"),
                  "a,\n"),
              0);
    EXPECT_EQ(ReadFile("P003.utf"),
              kHead + std::string("T_NAME 10,277 40x10 a\r\nT_EVEN 5,5 15x5 3\r\n"));
    EXPECT_EQ(Log(), testlog::DefErrLine("test.def", 44, ATR_FORMAT, std::string("FORMAT=") + bad));
  }
}

// A page of a parity no entry serves: -1 ends the page and the run (-300
// under every ERRMODE), which keeps the page written so far, and the log
// names the entry's item and the page. Before, the log stayed empty.
TEST_F(PageNumberRun, MissingNextStopsTheRun) {
  const struct {
    const char* name;
    std::string header;
    std::string pageNo;
    std::string entry;
    int first;  // the page number of the first page; the next one stops
    std::string firstText;
  } cases[] = {
      {"ODD, pages 1 to 3", "", "", "REFNAME=T_ODD\nONPAGE=ODD\n", 1, "T_ODD 175,5 15x5 1"},
      {"ODD, PAGENO 7,9", "", "PAGENO=7,9\n", "REFNAME=T_ODD\nONPAGE=ODD\n", 7, "T_ODD 175,5 15x5 7"},
      {"ODD, PAGENO 7,9, ERRMODE 1", "<HEADER\nERRMODE=1\n>\n", "PAGENO=7,9\n",
       "REFNAME=T_ODD\nONPAGE=ODD\n", 7, "T_ODD 175,5 15x5 7"},
      {"ODD, PAGENO 7,9, ERRMODE 1000", "<HEADER\nERRMODE=1000\n>\n", "PAGENO=7,9\n",
       "REFNAME=T_ODD\nONPAGE=ODD\n", 7, "T_ODD 175,5 15x5 7"},
      {"EVEN, PAGENO 2", "", "PAGENO=2\n", "REFNAME=T_EVEN\nONPAGE=EVEN\n", 2, "T_EVEN 5,5 15x5 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().extension() == ".utf") fs::remove(e.path());
    fs::remove("ERR_u.LOG");
    g_ErrLog.m_nErrMode = 0;
    const bool even = c.entry.find("EVEN") != std::string::npos;
    std::string data = even ? "z,\na,\nb,\n" : "a,\nb,\nc,\n";
    if (even) {
      // Page 2 is served; the run stops at page 3.
      EXPECT_EQ(Run(c.header + Definition("<NONBURUREF\n" + c.entry + ">\n", "PAGENO=2,5\n"), data),
                kResultPageKept);
      EXPECT_EQ(ReadFile("P002.utf"), kHead + std::string("T_NAME 10,277 40x10 z\r\n") + c.firstText + "\r\n");
      EXPECT_EQ(ReadFile("P003.utf"), kHead + std::string("T_NAME 10,277 40x10 a\r\n"));
      EXPECT_FALSE(fs::exists("P004.utf"));
      EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:2, T_EVEN:ページ3に合うONPAGEの指定がありません\r\n"));
      continue;
    }
    EXPECT_EQ(Run(c.header + Definition("<NONBURUREF\n" + c.entry + ">\n", c.pageNo), data), kResultPageKept);
    char first[24], second[24], third[24];
    std::snprintf(first, sizeof first, "P%03d.utf", c.first);
    std::snprintf(second, sizeof second, "P%03d.utf", c.first + 1);
    std::snprintf(third, sizeof third, "P%03d.utf", c.first + 2);
    EXPECT_EQ(ReadFile(first), kHead + std::string("T_NAME 10,277 40x10 a\r\n") + c.firstText + "\r\n");
    EXPECT_EQ(ReadFile(second), kHead + std::string("T_NAME 10,277 40x10 b\r\n"));
    EXPECT_FALSE(fs::exists(third));
    EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:2, T_ODD:ページ" + std::to_string(c.first + 1) +
                                    "に合うONPAGEの指定がありません\r\n"));
  }
}

// A template REFNAME does not name fails the page's resolution.
TEST_F(PageNumberRun, MissingTemplateFailsTheResolution) {
  EXPECT_EQ(Run(Definition("<NONBURUREF\nREFNAME=T_NONE\n>\n"), "a,\n"), -1);
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトの項目名:T_NONE\r\n"));
}

// The running head lays out the HITEMSET entries of the page's last
// pattern, relative to the page box, after the page number; the block's
// own layout skipped them.
TEST_F(PageNumberRun, RunningHeadShowsTheHitemsetEntries) {
  ASSERT_EQ(Run(Definition(std::string(kChain) + "<HASIRAREF\nNEXT\n>\n"), "a,Chapter 1\nb,Chapter 2\n"),
            0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + std::string("T_NAME 10,277 40x10 a\r\nT_ODD 175,5 15x5 - 1 -\r\n"
                                "T_TITLE 5,285 100x6 Chapter 1\r\n"));
  EXPECT_EQ(ReadFile("P002.utf"),
            kHead + std::string("T_NAME 10,277 40x10 b\r\nT_EVEN 5,5 15x5 2\r\n"
                                "T_TITLE 5,285 100x6 Chapter 2\r\n"));
}

TEST(RunningHead, NothingWithoutALaidOutPattern) {
  g_OutFile.SetStrMode(1);
  g_OutFile.OpenWrite("page");
  CdbHasiraRef head;
  EXPECT_EQ(head.Output(nullptr), 0);
  g_OutFile.Flush();
  std::string out;
  g_OutFile.GetStr(out);
  EXPECT_EQ(out, "");
  g_OutFile.SetStrMode(0);
}

}  // namespace
