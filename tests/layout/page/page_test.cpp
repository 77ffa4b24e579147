// The root page: its attributes, output naming and page header.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "layout/block/block_harness.h"
#include "layout/block/cdb_block_ref.h"
#include "support/def_error_line.h"
#include "util/name_list.h"

namespace {

using blocktest::Journal;

// A link with NAME and V, a 50 x 10 block BODY and an empty pattern PB; every page definition here
// starts with these so that its BLOCKREF has a link and a block to name.
const char kBlocks[] =
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,V\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n>\n<PATTERNDEF\nNAME=PB\n>\n";

class RootPageTest : public runtest::InTempDir {
 protected:
  // CleanupRun(0) runs before the temp directory's own teardown, so each test's prepared objects
  // are dropped first.
  void TearDown() override {
    CleanupRun(0);
    runtest::InTempDir::TearDown();
  }
  // A page with the given PAGEDEF lines and one block reference.
  CdbPage* Page(const std::string& pageLines, const std::string& more = "") {
    // The definition is kBlocks, then `more`, then a 210 x 297 PAGEDEF holding pageLines and one
    // BLOCKREF at the page's lower-left (XPOS 0 L, YPOS 0 B); Prepare must answer 0, and the page
    // is then read from g_pRootPage.
    EXPECT_EQ(blocktest::Prepare(std::string(kBlocks) + more + "<PAGEDEF\nSIZE=210,297\n" + pageLines +
                                     "<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n"
                                     "BLOCK=BODY,1\n>\n>\n",
                                 std::make_shared<Journal>()),
              0);
    return g_pRootPage;
  }
  // The names the page forms until it answers non-zero (at most max).
  static std::vector<std::string> Names(CdbPage* page, int max, int* last) {
    std::vector<std::string> names;
    std::string name;
    int r = 0;
    // Stops either at max names or at the first non-zero answer; r keeps that answer, so it stays
    // 0 when the cap ends the loop. Example: PAGENO=5 gives "P005.utf", then 1.
    while (names.size() < static_cast<size_t>(max) && (r = page->NextOutName(name)) == 0) {
      names.push_back(name);
    }
    *last = r;
    return names;
  }
};

TEST_F(RootPageTest, PageNumbersAndNames) {
  struct Case {
    const char* name;
    std::string lines;
    std::string fixed;
    std::vector<std::string> names;
  };
  // PAGENO=0,3 is read as pages 1 to 3; a fixed output name replaces the OUTPATH prefix as well
  // and is repeated for each page; without OUTFILE the name is the number plus ".UTF"; an 80-wide
  // format gives 79 zeros and the 1.
  const Case cases[] = {
      {"PAGENO with one token makes one page", "PAGENO=5\nOUTFILE=P%03d.utf\n", "", {"P005.utf"}},
      {"PAGENO 0 starts at 1", "PAGENO=0,3\nOUTFILE=P%d.utf\n", "", {"P1.utf", "P2.utf", "P3.utf"}},
      {"OUTPATH prefixes the name", "PAGENO=7\nOUTPATH=out\\\nOUTFILE=P%03d.utf\n", "", {"out\\P007.utf"}},
      {"the host's name replaces the prefix too", "PAGENO=7,8\nOUTPATH=out\\\nOUTFILE=P%03d.utf\n", "host.utf",
       {"host.utf", "host.utf"}},
      {"without OUTFILE the number names the file", "PAGENO=2,3\n", "", {"2.UTF", "3.UTF"}},
      {"widths from the definition are not cut", "PAGENO=1\nOUTFILE=%080d.utf\n", "",
       {std::string(79, '0') + "1.utf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdbPage* page = Page(c.lines);
    // Set after Page() and cleared after each case, so the fixed name does not reach later cases.
    g_PrgMode.m_pszFixOutName = c.fixed;
    int last = 0;
    EXPECT_EQ(Names(page, 10, &last), c.names);
    // Each case ends with 1 after its last name, well within the cap of 10.
    EXPECT_EQ(last, 1);
    g_PrgMode.m_pszFixOutName.clear();
  }
}

TEST_F(RootPageTest, WithoutPageNumbersTheLastPageIs10000) {
  CdbPage* page = Page("OUTFILE=P%05d.utf\n");
  int last = 0;
  // The cap of 20000 lies above 10000, so the loop ends on the page's own answer of 1, not on the
  // cap.
  std::vector<std::string> names = Names(page, 20000, &last);
  EXPECT_EQ(names.size(), 10000u);
  EXPECT_EQ(names.front(), "P00001.utf");
  EXPECT_EQ(names.back(), "P10000.utf");
  EXPECT_EQ(last, 1);
}

TEST_F(RootPageTest, OutFileFormatsAreChecked) {
  // Exactly one integer conversion; flags and width allowed. Any other
  // format is a definition error and names nothing.
  struct Case {
    const char* format;
    const char* name;  // null: refused
  };
  // "%x" of 4 also gives "4", so it is taken as the one integer; a star width, "%n", a float, two
  // conversions, a trailing "%" and no conversion at all are refused.
  const Case cases[] = {
      {"P%03d.utf", "P004.utf"}, {"%d", "4"},       {"%%%d.utf", "%4.utf"}, {"A%-3dB", "A4  B"},
      {"%+05d", "+0004"},        {"%x", "4"},       {"%s", nullptr},        {"%d%d", nullptr},
      {"%n", nullptr},           {"%5.2f", nullptr}, {"P%", nullptr},        {"plain", nullptr},
      {"%*d", nullptr},          {"%d%s", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The log is closed and removed before each case, so the read below holds only this case's
    // error.
    g_ErrLog.Close();
    std::filesystem::remove("ERR_u.LOG");
    CdbPage* page = Page("PAGENO=4\nOUTFILE=" + std::string(c.format) + "\n");
    std::string name;
    ASSERT_EQ(page->NextOutName(name), 0);
    g_ErrLog.Close();
    const std::string log = runtest::ReadFile("ERR_u.LOG");
    if (c.name) {
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(log, "");
    } else {
      EXPECT_EQ(name, "4.UTF");
      EXPECT_EQ(log, testlog::DefErrLine("test.def", 17, ATR_OUTFILE, "OUTFILE=" + std::string(c.format))) << log;
    }
  }
}

TEST_F(RootPageTest, RecordNamedPagesDoNotAdvanceTheCounter) {
  runtest::WriteFile("d.csv", "a,first\nb,second\n");
  // OUTITEM with REFNAME=OUT makes each record's OUT value name its file: "o\" + "first" + ".UTF".
  EXPECT_EQ(blocktest::Prepare(
                "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nOUTITEM\nREFNAME=OUT\n>\nITEM=NAME,OUT\n>\n"
                "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n>\n<PATTERNDEF\nNAME=PB\n>\n"
                "<PAGEDEF\nSIZE=210,297\nOUTPATH=o\\\nDBFILE=d.csv\n<BLOCKREF\nDBLINKREF=LINK\n"
                "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n",
                std::make_shared<Journal>()),
            0);
  CdbPage* page = g_pRootPage;
  // The data file list is set up here before NextOutName is asked.
  page->SetDataFileList();
  std::string name;
  ASSERT_EQ(page->NextOutName(name), 0);
  EXPECT_EQ(name, "o\\first.UTF");
  EXPECT_EQ(page->GetCurName(), "first.UTF");
  // The current name has no OUTPATH prefix, and the page counter stays 0 for a record-named page.
  EXPECT_EQ(page->GetCurPage(), 0);
}

TEST_F(RootPageTest, FolderModeCutsRecordNames) {
  struct Case {
    const char* value;
    int mode;
    const char* name;
    int modeAfter;
  };
  // The mode is m_cMkDirMode: with 1 or 2, "PAGE001" becomes folder "PAGE" and file "001.UTF" and
  // the mode ends at 2; with 0 nothing is cut; "iu123456" under 1 is not cut and the mode stays 1.
  const Case cases[] = {
      {"PAGE001", 1, "PAGE\\001.UTF", 2},
      {"PAGE001", 2, "PAGE\\001.UTF", 2},
      {"PAGE001", 0, "PAGE001.UTF", 0},
      {"iu123456", 1, "iu123456.UTF", 1},
      // The cut never splits a character: 東 is three bytes.
      {"東京都001", 1, "東京\\都001.UTF", 2},
      // ".UTF" is added before the cut.
      {"ABCD", 1, "ABCD\\.UTF", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    runtest::WriteFile("d.csv", std::string(c.value) + "\n");
    ASSERT_EQ(blocktest::Prepare(
                  "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nOUTITEM\nREFNAME=OUT\n>\nITEM=OUT\n>\n"
                  "<BLOCKDEF\nNAME=BODY\nSIZE=50,10\nPATTERNREF=PB\n>\n<PATTERNDEF\nNAME=PB\n>\n"
                  "<PAGEDEF\nSIZE=210,297\nDBFILE=d.csv\n<BLOCKREF\nDBLINKREF=LINK\n"
                  "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n",
                  std::make_shared<Journal>()),
              0);
    g_PrgMode.m_cMkDirMode = static_cast<char>(c.mode);
    g_pRootPage->SetDataFileList();
    std::string name;
    ASSERT_EQ(g_pRootPage->GetBlockRef()->GetOutFileName(name), 1);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(g_PrgMode.m_cMkDirMode, c.modeAfter);
    // Both are reset so the next case's Prepare and data list start without this case's objects or
    // list position.
    CleanupRun(0);
    CNameList::ResetCursor();
  }
}

// The page header, written by a page whose header is all it lays out.
class HeaderPage : public CdbPage {
 public:
  using CdbPage::WriteHeader;
};

TEST_F(RootPageTest, PageHeader) {
  struct Case {
    const char* name;
    double w, h, host[2], ofs[2];
    char tpos;
    int16_t colorMode;
    const char* expected;
  };
  // Sizes are rounded (210.4, 296.5 give 210, 297); m_dOfs is added to the page's own size (100 +
  // 5, 50 + 7 give 105, 57); a host size from SetPageSize is written as it is, without the offset;
  // m_cTPos 2 adds a TPOS=0 line and 1 adds none; g_nColorMode becomes RGB.
  const Case cases[] = {
      {"own size", 210, 297, {0, 0}, {0, 0}, 0, 0, "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"},
      {"whole millimetres", 210.4, 296.5, {0, 0}, {0, 0}, 0, 0, "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"},
      {"output offset added", 100, 50, {0, 0}, {5, 7}, 0, 0, "<HD PSIZE=105,57>\r\n<HD RGB=0>\r\n"},
      {"host size instead", 100, 50, {300, 400}, {5, 7}, 0, 0, "<HD PSIZE=300,400>\r\n<HD RGB=0>\r\n"},
      {"TPOS NOP", 210, 297, {0, 0}, {0, 0}, 2, 0, "<HD PSIZE=210,297>\r\n<HD TPOS=0>\r\n<HD RGB=0>\r\n"},
      {"TPOS TL", 210, 297, {0, 0}, {0, 0}, 1, 0, "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"},
      {"RGB", 210, 297, {0, 0}, {0, 0}, 0, 1, "<HD PSIZE=210,297>\r\n<HD RGB=1>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeaderPage page;
    CDblPoint size{c.w, c.h};
    page.SetCurSize(&size);
    page.SetPageSize(c.host);
    g_PrgMode.m_dOfs[0] = c.ofs[0];
    g_PrgMode.m_dOfs[1] = c.ofs[1];
    g_PrgMode.m_cTPos = c.tpos;
    g_nColorMode = c.colorMode;
    g_OutFile.SetStrMode(1);
    g_OutFile.OpenWrite("x");
    EXPECT_EQ(page.WriteHeader(), 0);
    g_OutFile.Flush();
    std::string out;
    g_OutFile.GetStr(out);
    g_OutFile.SetStrMode(0);
    EXPECT_EQ(out, c.expected);
  }
  // These are globals shared with later tests, so the values the cases set are reset here.
  g_nColorMode = 0;
  g_PrgMode.m_dOfs[0] = g_PrgMode.m_dOfs[1] = 0.0;
  g_PrgMode.m_cTPos = 0;
}

TEST_F(RootPageTest, TwoBlockReferencesFormAChain) {
  CdbPage* page = Page("", "");
  // With one BLOCKREF the chain ends after the first reference.
  EXPECT_EQ(page->GetBlockRef()->GetNextRef(), nullptr);
  CleanupRun(0);
  ASSERT_EQ(blocktest::Prepare(std::string(kBlocks) +
                                   "<PAGEDEF\nSIZE=210,297\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\n"
                                   "YPOS=0,B,P,B\nBLOCK=BODY,1\n>\n<BLOCKREF\nDBLINKREF=LINK\n"
                                   "XPOS=9,L,P,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n",
                               std::make_shared<Journal>()),
            0);
  CdbBlockRef* first = g_pRootPage->GetBlockRef();
  // The second BLOCKREF is linked after the first, with the root page as its parent and its XPOS
  // value 9 as the offset of its first position.
  ASSERT_NE(first->GetNextRef(), nullptr);
  EXPECT_EQ(first->GetNextRef()->GetParentUnchecked(), g_pRootPage);
  EXPECT_EQ(first->GetNextRef()->GetPositions()->Rel(0).GetOffset(), 9.0);
  EXPECT_EQ(first->GetNextRef()->GetNextRef(), nullptr);
}

TEST_F(RootPageTest, NextGoesToTheContinuationStep) {
  // A page has no continuation object: NEXT is no definition error, and the
  // page's lines after it, up to its ">", reach no object. What follows the
  // page is read as usual (the block the reference names comes after it).
  ASSERT_EQ(blocktest::Prepare(std::string(kBlocks) +
                                   "<PAGEDEF\nSIZE=210,297\nOUTFILE=A%d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
                                   "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=LATER,1\n>\nNEXT\nOUTFILE=B%d.utf\n"
                                   "PAGENO=9\n<BLOCKREF\nXPOS=5,L,P,L\n>\n>\n"
                                   "<BLOCKDEF\nNAME=LATER\nSIZE=5,5\nPATTERNREF=PB\n>\n",
                               std::make_shared<Journal>()),
            0);
  EXPECT_FALSE(std::filesystem::exists("ERR_u.LOG"));
  int last = 0;
  // Only the names from A%d.utf appear, so OUTFILE=B%d.utf and PAGENO=9 after NEXT were not
  // applied, and the BLOCKREF there was not chained.
  EXPECT_EQ(Names(g_pRootPage, 2, &last), (std::vector<std::string>{"A1.utf", "A2.utf"}));
  EXPECT_EQ(g_pRootPage->GetBlockRef()->GetNextRef(), nullptr);
}

TEST_F(RootPageTest, MaxLimitIsTheSizeLessTheMargins) {
  CdbPage* page = Page("MARGIN=10,20,5,15\n");
  CDblPoint limit;
  page->GetMaxLimit(&limit);
  // MARGIN=10,20,5,15: the first two values come off the width (210 - 10 - 20 = 180) and the last
  // two off the height (297 - 5 - 15 = 277).
  EXPECT_EQ(limit.x, 180.0);
  EXPECT_EQ(limit.y, 277.0);
}

}  // namespace
