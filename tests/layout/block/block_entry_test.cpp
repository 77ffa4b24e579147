// Whole runs through the exported entries on the definitions and data
// files of tests/data/block; the patterns there have no items, so the page
// files show what the page and the blocks write themselves.
#include <algorithm>
#include <filesystem>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "orlath.h"
#include "support/comma_locale.h"

namespace fs = std::filesystem;
using runtest::ReadFile;

namespace {

class BlockEntryTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    for (auto& e : fs::directory_iterator(std::string(ORLATH_TEST_DATA) + "/block")) {
      fs::copy_file(e.path(), e.path().filename());
    }
  }
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  static int Main4(const char* def, const char* data) {
    std::string d = def, f = data;
    return OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", "");
  }
  static std::vector<std::string> Files(const std::string& dir, const std::string& ext) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      std::string lower = n;
      std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
      if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(BlockEntryTest, PagesNumberedIntoTheOutputPathFromSeveralDataFiles) {
  fs::create_directory("out");
  EXPECT_EQ(Main4("files.def", ""), 0);
  // Two records a page: a1 a2 | a3 | (next data file) b1 b2. The pages
  // are numbered on from one data file to the next, without a hole.
  EXPECT_EQ(Files("out", ".utf"), (std::vector<std::string>{"F03.utf", "F04.utf", "F05.utf"}));
  for (const char* f : {"out/F03.utf", "out/F04.utf", "out/F05.utf"}) {
    // 210.4 x 297.6 mm is written as whole millimetres.
    EXPECT_EQ(ReadFile(f), "<HD PSIZE=210,298>\r\n<HD RGB=0>\r\n") << f;
  }
  EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(BlockEntryTest, PageFlowThroughTheData) {
  // Page 1 (a b c) lies before BEGREC 3 and is not written; page 2 ends
  // after the CHGPAGE 1 block (d p); page 3 after the record with an empty
  // page-end field (e); page 4 is full (f g h); the tenth record passes
  // MAXREC 9 before page 5 holds a record: the run stops with that status,
  // and page 5, which holds nothing, is not written.
  EXPECT_EQ(Main4("flow.def", "flow.csv"), 2);
  EXPECT_EQ(Files(".", ".utf"), (std::vector<std::string>{"P002.utf", "P003.utf", "P004.utf"}));
  for (const char* f : {"P002.utf", "P003.utf", "P004.utf"}) {
    EXPECT_EQ(ReadFile(f), "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n") << f;
  }
  EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(BlockEntryTest, RunDataFileReplacesTheDefinitionsFiles) {
  fs::create_directory("out");
  EXPECT_EQ(Main4("files.def", "b.csv"), 0);
  EXPECT_EQ(Files("out", ".utf"), (std::vector<std::string>{"F03.utf"}));
}

TEST_F(BlockEntryTest, BlockInformationShowsWhereEachRecordWent) {
  char def[] = "blkinfo.def";
  char data[] = "blkinfo.csv";
  char* names[] = {const_cast<char*>("NAME"), const_cast<char*>("V")};
  EXPECT_EQ(DqvVuskMain(def, data, "dqv.utf", 2, names, 0, 0, const_cast<char*>("")), 0);
  // HEAD takes two step units, so BODY starts the next row.
  EXPECT_EQ(ReadFile("dqv.utf"),
            "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"
            "<HD BLKINFO=10.00,267.00,100.00,20.00,2>\r\n<HD BLKKEY=h1,10>\r\n"
            "<HD BLKINFO=10.00,262.00,50.00,10.00,2>\r\n<HD BLKKEY=b1,11>\r\n"
            "<HD BLKINFO=70.00,262.00,50.00,10.00,2>\r\n<HD BLKKEY=b2,12>\r\n"
            "<HD BLKINFO=10.00,247.00,50.00,10.00,2>\r\n<HD BLKKEY=b3,13>\r\n"
            "<HD BLKINFO=70.00,247.00,50.00,10.00,2>\r\n<HD BLKKEY=b4,14>\r\n");
  EXPECT_FALSE(fs::exists("P001.utf"));
}

TEST_F(BlockEntryTest, BlockInformationWithoutNames) {
  char def[] = "blkinfo.def";
  char data[] = "blkinfo.csv";
  EXPECT_EQ(DqvVuskMain(def, data, "dqv.utf", 0, nullptr, 0, 0, const_cast<char*>("")), 0);
  EXPECT_EQ(ReadFile("dqv.utf"),
            "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"
            "<HD BLKINFO=10.00,267.00,100.00,20.00,0>\r\n<HD BLKKEY>\r\n"
            "<HD BLKINFO=10.00,262.00,50.00,10.00,0>\r\n<HD BLKKEY>\r\n"
            "<HD BLKINFO=70.00,262.00,50.00,10.00,0>\r\n<HD BLKKEY>\r\n"
            "<HD BLKINFO=10.00,247.00,50.00,10.00,0>\r\n<HD BLKKEY>\r\n"
            "<HD BLKINFO=70.00,247.00,50.00,10.00,0>\r\n<HD BLKKEY>\r\n");
}

TEST_F(BlockEntryTest, BlockInformationDoesNotFollowTheProcessLocale) {
  // Under a decimal-comma locale the numbers keep their point: the line
  // keeps its five fields.
  std::string page;
  {
    testlocale::ScopedCommaLocale comma;
    if (!comma.Name()) GTEST_SKIP() << "no locale with a decimal comma installed";
    char def[] = "blkinfo.def";
    char data[] = "blkinfo.csv";
    char* names[] = {const_cast<char*>("NAME")};
    EXPECT_EQ(DqvVuskMain(def, data, "dqv.utf", 1, names, 0, 0, const_cast<char*>("")), 0);
    page = ReadFile("dqv.utf");
  }
  EXPECT_EQ(page,
            "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n"
            "<HD BLKINFO=10.00,267.00,100.00,20.00,1>\r\n<HD BLKKEY=h1>\r\n"
            "<HD BLKINFO=10.00,262.00,50.00,10.00,1>\r\n<HD BLKKEY=b1>\r\n"
            "<HD BLKINFO=70.00,262.00,50.00,10.00,1>\r\n<HD BLKKEY=b2>\r\n"
            "<HD BLKINFO=10.00,247.00,50.00,10.00,1>\r\n<HD BLKKEY=b3>\r\n"
            "<HD BLKINFO=70.00,247.00,50.00,10.00,1>\r\n<HD BLKKEY=b4>\r\n");
}

TEST_F(BlockEntryTest, RecordsNameTheirPageFiles) {
  EXPECT_EQ(Main4("outitem.def", "outitem.csv"), 0);
  // ".UTF" is added unless the name has ".utf" already; the page counter
  // does not advance.
  EXPECT_EQ(Files(".", ".utf"), (std::vector<std::string>{"alpha.UTF", "beta.utf"}));
  EXPECT_EQ(ReadFile("alpha.UTF"), "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n");
}

TEST_F(BlockEntryTest, RecordNamesStayInsideTheOutputFolder) {
  fs::create_directory("work");
  runtest::WriteFile("work/escape.csv", "n1,../outside\nn2,x\nn3,inside\nn4,y\n");
  fs::copy_file("outitem.def", "work/outitem.def");
  fs::current_path("work");
  // The refused record is on no page: the run fails, once it has laid out
  // the others.
  EXPECT_EQ(Main4("outitem.def", "escape.csv"), kResultPageDeleted);
  fs::current_path("..");
  EXPECT_FALSE(fs::exists("outside.UTF"));
  EXPECT_FALSE(fs::exists("outside"));
  // The refused record is reported and passed; the run goes on with the
  // next record.
  EXPECT_EQ(Files("work", ".utf"), (std::vector<std::string>{"x.UTF", "y.UTF"}));
  EXPECT_EQ(ReadFile("work/ERR_u.LOG"),
            runtest::Cp932("［実行エラー］レコード番号:1, 出力ファイル名が不正です:../outside\r\n"));
}

// A record whose name cannot name a page file -- one that leaves the folder,
// ".", a name too long for the file system, a folder that does not exist --
// is skipped by itself: one line with its own record number and the name
// (Japanese characters in the log's code page), and the next record names
// the next page. Two records go on a page. The records skipped are on no
// page: the run fails at its end (-200), unless errors are only to be
// logged (ERRMODE 1000).
TEST_F(BlockEntryTest, BadRecordNamesSkipTheirRecordOnly) {
  const std::string tooLong(300, 'n');
  const std::vector<std::string> bad = {"../outside", ".", tooLong, "nosuch/p", "表/../../x"};
  std::string data;
  std::vector<std::string> pages;
  int record = 0;
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string page = "good" + std::to_string(i + 1);
    data += "n" + std::to_string(++record) + "," + bad[i] + "\n";
    data += "n" + std::to_string(++record) + "," + page + "\n";
    data += "n" + std::to_string(++record) + ",z\n";
    pages.push_back(page + ".UTF");
  }
  runtest::WriteFile("bad.csv", data);
  EXPECT_EQ(Main4("outitem.def", "bad.csv"), kResultPageDeleted);
  EXPECT_EQ(Files(".", ".utf"), pages);
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  const std::string line = "［実行エラー］レコード番号:";
  EXPECT_EQ(ReadFile("ERR_u.LOG"),
            runtest::Cp932(line + "1, 出力ファイル名が不正です:../outside\r\n" + line +
                           "4, 出力ファイル名が不正です:.\r\n" + line + "7, 出力ファイルが開けません:" + tooLong +
                           "\r\n" + line + "10, 出力ファイルが開けません:nosuch/p\r\n" + line +
                           "13, 出力ファイル名が不正です:表/../../x\r\n"));
  for (const std::string& page : pages) fs::remove(page);
  g_ErrLog.m_nErrMode = kErrModeLogOnly;
  EXPECT_EQ(Main4("outitem.def", "bad.csv"), 0);
  EXPECT_EQ(Files(".", ".utf"), pages);
}

TEST_F(BlockEntryTest, HostFixedNameReplacesTheWholeName) {
  fs::create_directory("out");
  char def[] = "files.def";
  char data[] = "b.csv";
  char out[] = "fixed.utf";
  EXPECT_EQ(OrlathMain5(def, data, out, const_cast<char*>(""), 0, nullptr, const_cast<char*>(""),
                        const_cast<char*>("")),
            0);
  EXPECT_EQ(ReadFile("fixed.utf"), "<HD PSIZE=210,298>\r\n<HD RGB=0>\r\n");
  EXPECT_TRUE(Files("out", ".utf").empty());
}

}  // namespace

namespace {

// The host's folders decide where a run reads and writes: the page files go
// to the output folder under their own names (the definition's OUTPATH is
// not used while the folders are set), the error log to the log folder; after
// ResetAllValue the definition's OUTPATH holds again.
TEST_F(BlockEntryTest, HostFoldersSendPageFilesAndLogsWhereTheHostSays) {
  fs::create_directory("host_out");
  fs::create_directory("host_log");
  fs::create_directory("out");
  ASSERT_EQ(VuskSetFilePath("", "", "host_out", "", "host_log", ""), 0);
  EXPECT_EQ(Main4("files.def", ""), 0);
  EXPECT_EQ(Files("host_out", ".utf"), (std::vector<std::string>{"F03.utf", "F04.utf", "F05.utf"}));
  EXPECT_TRUE(Files("out", ".utf").empty());

  // A definition that cannot be read reports into the host's log folder.
  EXPECT_EQ(Main4("missing.def", ""), -1110);
  EXPECT_TRUE(fs::exists("host_log/ERR_u.LOG"));
  EXPECT_FALSE(fs::exists("ERR_u.LOG"));

  ResetAllValue();
  EXPECT_EQ(Main4("files.def", ""), 0);
  EXPECT_EQ(Files("out", ".utf"), (std::vector<std::string>{"F03.utf", "F04.utf", "F05.utf"}));
}

}  // namespace

namespace {

// A page may hold a long chain of block references (a WHILE over one
// BLOCKREF): appending, resolving and placing walk the chain instead of
// recursing or re-walking it, so 25,000 references neither exhaust the
// stack nor take quadratic time.
TEST_F(BlockEntryTest, LongChainOfBlockReferences) {
  std::string def =
      "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"2)\r\nITEM=NAME,V\r\n>\r\n"
      "<ITEMDEF\r\nNAME=HIDDEN\r\nTYPE=DUMMY\r\n>\r\n"
      "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=50,10\r\nPATTERNREF=PB\r\n>\r\n"
      "<PATTERNDEF\r\nNAME=PB\r\nHITEMSET=NAME,HIDDEN\r\n>\r\n"
      "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=C%03d.utf\r\n"
      "<WHILE 25000\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\nXPOS=0,L,P,L\r\nYPOS=0,B,P,B\r\n"
      "ARRAY=1,R,0,N,1,U,0,N\r\nBLOCK=BODY,1\r\n>\r\n>\r\n>\r\n";
  runtest::WriteFile("chain.def", def);
  runtest::WriteFile("chain.csv", "a,1\r\nb,2\r\n");
  EXPECT_EQ(Main4("chain.def", "chain.csv"), 0);
  EXPECT_EQ(Files(".", ".utf"), (std::vector<std::string>{"C001.utf"}));
}

}  // namespace
