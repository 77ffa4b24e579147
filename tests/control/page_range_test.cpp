// The page range of PAGENO (10,000 pages without it) against the records of
// the data: whole runs (OrlathMain4) of a definition that lays one record on
// a page, its text item the test item of block_test_items.h. The range stops
// the run; records that it leaves out are reported, never dropped unseen.
#include <filesystem>
#include <string>

#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;

namespace {

// One record (one field K) on each page; pages P00001.utf, ...
std::string Definition(const std::string& pageLines, const std::string& headerLines = "") {
  return (headerLines.empty() ? "" : "<HEADER\n" + headerLines + "\n>\n") +
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=K\n>\n"
         "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=K,IK\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\n" +
         pageLines +
         "OUTFILE=P%05d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,40,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Records(int from, int to) {
  std::string data;
  for (int i = from; i <= to; ++i) data += "r" + std::to_string(i) + "\n";
  return data;
}

std::string PageName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "P%05d.utf", n);
  return name;
}

// The page files of the folder, by name.
std::vector<std::string> Pages() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().extension() == ".utf") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The page of record n.
std::string Page(int n) { return pagerun::kHead + pagerun::L("IK 11,282 20x4 r" + std::to_string(n)); }

std::string LeftOutLine(int record, int lastPage) {
  return Cp932("［実行エラー］レコード番号:" + std::to_string(record) +
               ", ページ番号が最終ページを越えました:" + std::to_string(lastPage) + "\r\n");
}

class PageRangeTest : public runtest::InTempDir {
 protected:
  // Every test case starts in an empty folder.
  void Clear() {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  }
  int Run(const std::string& def, const std::string& data) {
    Clear();
    return pagerun::Run("range.def", def, "range.csv", data);
  }

  block_test::ItemHook hook;
};

}  // namespace

// More records than pages: the pages of the range are written, then one
// line names the first record left out and the last page, and the run
// answers by ERRMODE (0: the negative level). As many records as pages, or
// fewer: the pages they fill, 0 and no line.
TEST_F(PageRangeTest, RecordsBeyondTheLastPageAreReported) {
  struct Case {
    const char* pageNo;
    int records;
    int first, last;  // pages written
    int result;
    std::string log;
  } cases[] = {
      {"PAGENO=1,3\n", 5, 1, 3, -1225, LeftOutLine(4, 3)},
      {"PAGENO=1,3\n", 4, 1, 3, -1225, LeftOutLine(4, 3)},
      {"PAGENO=1,3\n", 3, 1, 3, 0, ""},
      {"PAGENO=1,3\n", 2, 1, 2, 0, ""},
      {"PAGENO=5\n", 2, 5, 5, -1225, LeftOutLine(2, 5)},
      {"PAGENO=5\n", 1, 5, 5, 0, ""},
      {"PAGENO=0,2\n", 3, 1, 2, -1225, LeftOutLine(3, 2)},
      {"PAGENO=9,8\n", 1, 0, -1, -1225, LeftOutLine(1, 8)},
      {"PAGENO=9,8\n", 0, 0, -1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pageNo) + std::to_string(c.records) + " records");
    EXPECT_EQ(Run(Definition(c.pageNo), Records(1, c.records)), c.result);
    std::vector<std::string> expected;
    for (int p = c.first; p <= c.last; ++p) expected.push_back(PageName(p));
    EXPECT_EQ(Pages(), expected);
    // The last page holds the last record laid out.
    const int laidOut = c.last - c.first + 1;
    if (laidOut > 0) {
      EXPECT_EQ(ReadFile(PageName(c.last)), Page(laidOut));
    }
    EXPECT_EQ(pagerun::ErrLog(), c.log);
  }
}

// Without PAGENO the range is pages 1 to 10,000.
TEST_F(PageRangeTest, WithoutPageNumbersTheRangeIsTenThousandPages) {
  struct Case {
    int records;
    int result;
    std::string log;
  } cases[] = {
      {10001, -1225, LeftOutLine(10001, 10000)},
      {10000, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    EXPECT_EQ(Run(Definition(""), Records(1, c.records)), c.result);
    const std::vector<std::string> pages = Pages();
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.records > 10000 ? 10000 : c.records));
    EXPECT_EQ(pages.back(), PageName(static_cast<int>(pages.size())));
    EXPECT_EQ(ReadFile(pages.back()), Page(static_cast<int>(pages.size())));
    EXPECT_EQ(pagerun::ErrLog(), c.log);
  }
}

// The report follows ERRMODE: 1 and 2 answer as for an execution error
// (-200, -300), 1000 only logs; the pages of the range stay in every mode.
// A second data file whose records all lie beyond the range is reported
// with the record that follows the last one laid out.
TEST_F(PageRangeTest, TheReportAnswersByErrMode) {
  struct Case {
    const char* header;
    int result;
  } cases[] = {{"ERRMODE=1", -200}, {"ERRMODE=2", -300}, {"ERRMODE=1000", 0}, {"ERRMODE=0", -1225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(Run(Definition("PAGENO=1,2\n", c.header), Records(1, 3)), c.result);
    EXPECT_EQ(Pages(), (std::vector<std::string>{PageName(1), PageName(2)}));
    EXPECT_EQ(pagerun::ErrLog(), LeftOutLine(3, 2));
  }
  Clear();
  runtest::WriteFile("range.def", pagerun::Crlf(Definition("PAGENO=1,2\nDBFILE=one.csv\nDBFILE=two.csv\n")));
  runtest::WriteFile("one.csv", Records(1, 2));
  runtest::WriteFile("two.csv", Records(3, 4));
  EXPECT_EQ(pagerun::RunFiles("range.def", ""), -1225);
  EXPECT_EQ(Pages(), (std::vector<std::string>{PageName(1), PageName(2)}));
  EXPECT_EQ(pagerun::ErrLog(), LeftOutLine(3, 2));
}
