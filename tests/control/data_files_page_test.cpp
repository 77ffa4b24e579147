// Runs over several data files (DBFILE lines of the page): the records of
// all files are counted as one run of records, so that MAXREC, BEGREC,
// the page range and every log line see the records the data holds; and
// the pages are numbered one after another across the files. Whole page
// files of text items through OrlathMain4, two records a page.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_names.h"

namespace fs = std::filesystem;
using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::InsertAfter;
using textpage::Item;
using textpage::kStyleTags;

namespace {

// The value that does not fit its one-line box.
const std::string kLong = "あいうえおかきく";

// One item (field A) of one line, 30 mm wide, in a run over a.csv and
// b.csv; the link, the page and the HEADER take the lines given.
std::string FilesDefinition(const std::string& linkLines, const std::string& pageLines,
                            const std::string& header = "") {
  std::string def = Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"),
                               header);
  def = InsertAfter(def, "FILETYPE=CSV1(,\"1)\n", linkLines);
  return InsertAfter(def, "OUTFILE=P%03d.utf\n", "DBFILE=a.csv\nDBFILE=b.csv\n" + pageLines);
}

// A page of the records given, in its first and second place.
std::string PageOf(const std::string& first, const std::string& second = "") {
  std::string page = kHead + kStyleTags + L("T 10,281 " + first);
  if (!second.empty()) page += kStyleTags + L("T 10,231 " + second);
  return page;
}

std::string LeftOutLine(int record, int lastPage) {
  return runtest::Cp932("［実行エラー］レコード番号:" + std::to_string(record) +
                        ", ページ番号が最終ページを越えました:" + std::to_string(lastPage) + "\r\n");
}

std::string OverflowLine(int record) {
  return runtest::Cp932("［項目オーバーフロー］レコード番号:" + std::to_string(record) +
                        ", DBITEM:A, ITEMDEF:IA, STYLE:S, 項目値:" + kLong + "\r\n");
}

class DataFilesPage : public textpage::TextPageTest {
 protected:
  // Every case starts in a folder holding only the tables.
  void Clear() {
    for (const auto& e : fs::directory_iterator("."))
      if (e.path().filename() != "fonts.tbl" && e.path().filename() != "ascii.pit")
        fs::remove_all(e.path());
  }
  int RunFiles(const std::string& def, const std::string& a, const std::string& b) {
    Clear();
    runtest::WriteFile("a.csv", a);
    runtest::WriteFile("b.csv", b);
    runtest::WriteFile("text.def", pagerun::Crlf(def));
    return pagerun::RunFiles("text.def", "");
  }
  static std::vector<std::string> PageNames() { return pagerun::PageNames(); }
  // The page files' contents, in the order of their names.
  static std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (const std::string& name : PageNames()) pages.push_back(runtest::ReadFile(name));
    return pages;
  }
};

}  // namespace

// a.csv holds rA-rC, b.csv rD-rG. The record that the end of a.csv
// failed to give is not a record: MAXREC 6 lays out six records (rF on
// the fourth page, then the limit stops the run with 2), MAXREC 4 four, an
// overflow of b.csv's first record is logged as record 4, and the range of
// PAGENO 1,3 reports rF as record 6, as one data file of the same records
// would.
TEST_F(DataFilesPage, RecordsAreCountedAcrossTheDataFiles) {
  const std::string a = "rA\nrB\nrC\n";
  struct Case {
    const char* label;
    std::string def;
    std::string b;
    int result;
    std::vector<std::string> pages;
    std::string log;
  } cases[] = {
      {"MAXREC=6", FilesDefinition("MAXREC=6\n", ""), "rD\nrE\nrF\nrG\n", 2,
       {PageOf("rA", "rB"), PageOf("rC"), PageOf("rD", "rE"), PageOf("rF")}, ""},
      {"MAXREC=4", FilesDefinition("MAXREC=4\n", ""), "rD\nrE\nrF\nrG\n", 2,
       {PageOf("rA", "rB"), PageOf("rC"), PageOf("rD")}, ""},
      {"overflow of b.csv's first record", FilesDefinition("", "", "ERRMODE=1000\n"),
       kLong + "\nrE\n", 0,
       {PageOf("rA", "rB"), PageOf("rC"),
        kHead + kStyleTags + L("T 10,282 あいうえおか") + L("T 10,276 きく") + kStyleTags + L("T 10,231 rE")},
       OverflowLine(4)},
      {"PAGENO=1,3", FilesDefinition("", "PAGENO=1,3\n", "ERRMODE=0\n"), "rD\nrE\nrF\n", -1225,
       {PageOf("rA", "rB"), PageOf("rC"), PageOf("rD", "rE")}, LeftOutLine(6, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RunFiles(c.def, a, c.b), c.result);
    EXPECT_EQ(Pages(), c.pages);
    EXPECT_EQ(Log(), c.log);
  }
}

// The page numbers go on from one data file to the next without a hole,
// a.csv's last page ending with its data as before: P001 (rA rB), P002
// (rC), P003 (rD rE), P004 (rF rG), listed as they are written. A range
// of four pages holds all four; a range of three reports rF, the first
// record beyond it.
TEST_F(DataFilesPage, PagesAreNumberedWithoutHolesAcrossTheDataFiles) {
  const std::vector<std::string> all = {PageOf("rA", "rB"), PageOf("rC"), PageOf("rD", "rE"),
                                        PageOf("rF", "rG")};
  struct Case {
    const char* pageLines;
    int result;
    std::vector<std::string> names;
    size_t pages;  // the first pages of all
    std::string log;
  } cases[] = {
      {"", 0, {"P001.utf", "P002.utf", "P003.utf", "P004.utf"}, 4, ""},
      {"PAGENO=1,4\n", 0, {"P001.utf", "P002.utf", "P003.utf", "P004.utf"}, 4, ""},
      {"PAGENO=1,3\n", -1225, {"P001.utf", "P002.utf", "P003.utf"}, 3, LeftOutLine(6, 3)},
      {"PAGENO=5,8\n", 0, {"P005.utf", "P006.utf", "P007.utf", "P008.utf"}, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageLines);
    EXPECT_EQ(RunFiles(FilesDefinition("", c.pageLines, "LISTFILE=list.txt\n"), "rA\nrB\nrC\n",
                       "rD\nrE\nrF\nrG\n"),
              c.result);
    EXPECT_EQ(PageNames(), c.names);
    EXPECT_EQ(Pages(), std::vector<std::string>(all.begin(), all.begin() + c.pages));
    std::string list;
    for (const std::string& name : c.names) list += name.substr(0, 4) + "\r\n";
    EXPECT_EQ(pagerun::ReadIfThere("list.txt"), list);
    EXPECT_EQ(Log(), c.log);
  }
}

namespace {

// One item of one line, two records a page, over the data files given
// (DBFILE lines), with the output-name list and the data-check log.
std::string ListedDefinition(const std::vector<std::string>& files, const std::string& linkLines) {
  std::string dbFiles;
  for (const std::string& f : files) dbFiles += "DBFILE=" + f + "\n";
  std::string def = Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"),
                               "LISTFILE=list.txt\nDXFCHK=1\n");
  def = InsertAfter(def, "FILETYPE=CSV1(,\"1)\n", linkLines);
  return InsertAfter(def, "OUTFILE=P%03d.utf\n", dbFiles);
}

std::string DataCheckLine(int record, const std::string& page) {
  return runtest::Cp932("レコード番号=" + std::to_string(record) + "-------------" + page + "\r\n");
}

}  // namespace

// A page that finds no record -- its data file is empty or holds only a
// byte-order mark, or MAXREC has been reached -- is no page: it is neither
// written nor listed, the data-check log (DXFCHK) has no line for it, and
// the next page takes its number, so that the numbers have no hole. The
// data-check log holds one line for each page written, with its first
// record. Before, each case ended with an empty page (P002 between a.csv
// and b.csv), listed, and the data-check log named a page twice or a page
// never written.
TEST_F(DataFilesPage, APageThatFindsNoRecordIsNoPage) {
  struct Page {
    int first;  // its first record
    std::string text;
  };
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // DBFILE names and data
    const char* linkLines;
    int result;
    std::vector<Page> pages;  // P001, P002, ...
  } cases[] = {
      {"an empty data file", {{"a.csv", ""}}, "", 0, {}},
      {"a byte-order mark alone", {{"a.csv", "\xEF\xBB\xBF"}}, "", 0, {}},
      {"an empty first file", {{"e.csv", ""}, {"a.csv", "rA\nrB\nrC\n"}}, "", 0,
       {{1, PageOf("rA", "rB")}, {3, PageOf("rC")}}},
      {"an empty file between two", {{"a.csv", "rA\nrB\n"}, {"e.csv", ""}, {"b.csv", "rC\n"}}, "", 0,
       {{1, PageOf("rA", "rB")}, {3, PageOf("rC")}}},
      {"two files of three records", {{"a.csv", "rA\nrB\nrC\n"}, {"b.csv", "rD\nrE\nrF\n"}}, "", 0,
       {{1, PageOf("rA", "rB")}, {3, PageOf("rC")}, {4, PageOf("rD", "rE")}, {6, PageOf("rF")}}},
      {"one file of six records", {{"a.csv", "rA\nrB\nrC\nrD\nrE\nrF\n"}}, "", 0,
       {{1, PageOf("rA", "rB")}, {3, PageOf("rC", "rD")}, {5, PageOf("rE", "rF")}}},
      {"MAXREC=2 over three records", {{"a.csv", "rA\nrB\nrC\n"}}, "MAXREC=2\n", 2, {{1, PageOf("rA", "rB")}}},
      {"MAXREC=2 over two files of two", {{"a.csv", "rA\nrB\n"}, {"b.csv", "rC\nrD\n"}}, "MAXREC=2\n", 2,
       {{1, PageOf("rA", "rB")}}},
      {"MAXREC=4 over six records", {{"a.csv", "rA\nrB\nrC\nrD\nrE\nrF\n"}}, "MAXREC=4\n", 2,
       {{1, PageOf("rA", "rB")}, {3, PageOf("rC", "rD")}}},
      {"MAXREC=0", {{"a.csv", "rA\n"}}, "MAXREC=0\n", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clear();
    std::vector<std::string> names;
    for (const auto& [name, data] : c.files) {
      runtest::WriteFile(name, data);
      names.push_back(name);
    }
    runtest::WriteFile("text.def", pagerun::Crlf(ListedDefinition(names, c.linkLines)));
    EXPECT_EQ(pagerun::RunFiles("text.def", ""), c.result);
    std::vector<std::string> pageNames, pages;
    std::string list, dataCheck;
    for (size_t i = 0; i < c.pages.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "P%03d", static_cast<int>(i + 1));
      pageNames.push_back(std::string(name) + ".utf");
      pages.push_back(c.pages[i].text);
      list += std::string(name) + "\r\n";
      dataCheck += DataCheckLine(c.pages[i].first, pageNames.back());
    }
    EXPECT_EQ(PageNames(), pageNames);
    EXPECT_EQ(Pages(), pages);
    EXPECT_EQ(pagerun::ReadIfThere("list.txt"), list);
    EXPECT_EQ(pagerun::ReadIfThere("DATACHK_u.LOG"), dataCheck);
    EXPECT_EQ(Log(), "");
  }
}
