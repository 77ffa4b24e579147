// The output-name list and the logs of a run never take the place of a
// file the run reads -- its definition, its data, its font table -- nor of
// one of its pages. Whole runs through OrlathMain4 of two pages (rA rB,
// rC), the files compared byte for byte afterwards.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "orlath_dc.h"
#include "support/alarm_guard.h"

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using textpage::kStyleTags;

namespace {

class RunFilesPage : public textpage::TextPageTest {};

const std::string kData = "rA\nrB\nrC\n";
const std::string kPage1 = kHead + kStyleTags + L("T 10,281 rA") + kStyleTags + L("T 10,231 rB");
const std::string kPage2 = kHead + kStyleTags + L("T 10,281 rC");

// Item A (40 x 6 mm) with the lines given, the HEADER lines given.
std::string RunDefinition(const std::string& header, const std::string& itemLines = "") {
  return Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" + itemLines),
                    header);
}

}  // namespace

// A list or log that names such a file is refused before anything is
// replaced: the file stays as it was, the list is reported as a list that
// cannot be opened, an ERRLOG so refused leaves its messages to ERR_u.LOG
// (the refusal first), a WARNINGF or FILEERR is noted, and the run answers
// by ERRMODE as for a list it cannot write (0 -1111, 1 -200 once every
// page is written, 2 -300, 1000 only logs). A page that comes to a list's
// or log's name stays the page. Before, LISTFILE=text.csv deleted the data
// before it was read, a list or log named after the definition or the font
// table replaced it, LISTFILE=P001.utf replaced page 1 by the list, and a
// log named after the data fed its own lines back as records.
TEST_F(RunFilesPage, AListOrLogNeverReplacesAFileOfTheRun) {
  const std::string listError = "[Open Error] 出力名リスト / FileName:";
  const std::string overflow =
      "［項目オーバーフロー］レコード番号:1, DBITEM:A, ITEMDEF:IA, STYLE:S, 項目値:あいうえおかきくけこ\r\n";
  struct Case {
    const char* label;
    std::string header;
    std::string itemLines;
    std::string data;
    int result;
    std::map<std::string, std::string> pages;  // the page files, each with its text
    std::string list;                          // list.txt, "" none
    std::string log;                           // ERR_u.LOG (UTF-8, written in CP932)
  } cases[] = {
      {"LISTFILE names the data", "LISTFILE=text.csv\n", "", kData, -1111, {{"P001.utf", kPage1}}, "",
       listError + "text.csv\r\n"},
      {"LISTFILE names the definition, ERRMODE 1", "LISTFILE=text.def\nERRMODE=1\n", "", kData, -200,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "", listError + "text.def\r\n"},
      {"LISTFILE names the font table, ERRMODE 2", "LISTFILE=fonts.tbl\nERRMODE=2\n", "", kData, -300,
       {{"P001.utf", kPage1}}, "", listError + "fonts.tbl\r\n"},
      {"LISTFILE names the first page, ERRMODE 1", "LISTFILE=P001.utf\nERRMODE=1\n", "", kData, -200,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "", listError + "P001.utf\r\n"},
      {"LISTFILE names the second page, ERRMODE 1000", "LISTFILE=P002.utf\nERRMODE=1000\n", "", kData, 0,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "", listError + "P002.utf\r\n"},
      {"ERRLOG names the data", "ERRLOG=text.csv\n", "BOGUS=1\n", kData, -1111,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "",
       "[Open Error] ERRLOG / FileName:text.csv\r\n"
       "［定義エラー］\t定義ファイル名:text.def, 行:26, コマンド番号:-1, コマンド:BOGUS=1\r\n"},
      {"ERRLOG names the definition, ERRMODE 1000", "ERRLOG=text.def\nERRMODE=1000\n", "BOGUS=1\n", kData, 0,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "",
       "[Open Error] ERRLOG / FileName:text.def\r\n"
       "［定義エラー］\t定義ファイル名:text.def, 行:27, コマンド番号:-1, コマンド:BOGUS=1\r\n"},
      {"ERRLOG names the second page, ERRMODE 1", "ERRLOG=P002.utf\nERRMODE=1\n", "BOGUS=1\n", kData, -200,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "", "[Open Error] ERRLOG / FileName:P002.utf\r\n"},
      {"WARNINGF names the data, ERRMODE 1000", "WARNINGF=text.csv\nERRMODE=1000\n", "", "あいうえおかきくけこ\n",
       0, {{"P001.utf", kHead + kStyleTags + L("T 10,282 あいうえおかきく") + L("T 10,276 けこ")}}, "",
       overflow + "[Open Error] WARNINGF / FileName:text.csv\r\n"},
      {"a list that names none of them", "LISTFILE=list.txt\n", "", kData, 0,
       {{"P001.utf", kPage1}, {"P002.utf", kPage2}}, "P001\r\nP002\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* f : {"P001.utf", "P002.utf", "list.txt", "ERR_u.LOG"}) std::remove(f);
    // ERRMODE outlives a run: each case starts from none.
    g_ErrLog.m_nErrMode = 0;
    const std::string def = RunDefinition(c.header, c.itemLines);
    const std::string fonts = runtest::ReadFile("fonts.tbl");
    EXPECT_EQ(Run(def, c.data), c.result);
    EXPECT_EQ(runtest::ReadFile("text.def"), pagerun::Crlf(def));
    EXPECT_EQ(runtest::ReadFile("text.csv"), c.data);
    EXPECT_EQ(runtest::ReadFile("fonts.tbl"), fonts);
    for (const char* f : {"P001.utf", "P002.utf"}) {
      const auto page = c.pages.find(f);
      EXPECT_EQ(pagerun::ReadIfThere(f), page == c.pages.end() ? "" : page->second) << f;
    }
    EXPECT_EQ(pagerun::ReadIfThere("list.txt"), c.list);
    EXPECT_EQ(Log(), runtest::Cp932(c.log));
  }
}

// A run on the host's device context (type 1) keeps the widths it measures
// in TTFPITCH.ptb beside its font table. A table named with '\' between
// folders (tables\fonts.tbl) has its cache in that folder, as a Windows
// host expects: one record for the table's face. Something other than a
// regular file at the cache's name (a pipe) is neither read nor written:
// the run measures without it and ends with the same page. Before, the
// cache was opened with the C library's own open: the first run made a
// file named "tables\TTFPITCH.ptb" in the current folder, and a pipe held
// the run forever.
TEST_F(RunFilesPage, TheWidthCacheLiesBesideTheFontTable) {
  AlarmGuard alarm(60);
  HDC dc = OrlathCreateDC(300, 300);
  std::filesystem::create_directory("tables");
  runtest::WriteFile("tables/fonts.tbl", "1:IPAMincho,IPAMincho\r\n");
  std::string def = RunDefinition("");
  const std::string tables = "FONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n";
  def.replace(def.find(tables), tables.size(), "FONTTBL=tables\\fonts.tbl\n");
  runtest::WriteFile("text.def", pagerun::Crlf(def));
  runtest::WriteFile("text.csv", kData);
  char defName[] = "text.def", dataName[] = "text.csv", option[] = "";
  ASSERT_EQ(OrlathMain4(defName, dataName, option, 1, dc, "", ""), 0) << Log();
  const std::string page = Page();
  EXPECT_NE(page.find("T 10,281 rA"), std::string::npos) << page;
  const std::string cache = runtest::ReadFile("tables/TTFPITCH.ptb");
  ASSERT_EQ(cache.size(), 128u);
  EXPECT_EQ(cache.substr(0, 10), std::string("IPAMincho") + '\0');
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_EQ(e.path().filename().string().find('\\'), std::string::npos) << e.path();

  std::filesystem::remove("tables/TTFPITCH.ptb");
  ASSERT_EQ(::mkfifo("tables/TTFPITCH.ptb", 0600), 0);
  std::remove("P001.utf");
  ASSERT_EQ(OrlathMain4(defName, dataName, option, 1, dc, "", ""), 0) << Log();
  EXPECT_EQ(Page(), page);
  EXPECT_TRUE(std::filesystem::is_fifo("tables/TTFPITCH.ptb"));
  OrlathDeleteDC(dc);
}
