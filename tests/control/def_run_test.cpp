// A definition read through a run entry: definition errors reach the log
// with the file and line that hold them, and a definition-only run writes no
// page.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "orlath.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;

namespace {

class DefRun : public runtest::InTempDir {
 protected:
  void TearDown() override {
    ResetAllValue();
    runtest::InTempDir::TearDown();
  }
  static int Main(const std::string& def) {
    std::string d = def;
    return OrlathMain(d.data(), const_cast<char*>(""), const_cast<char*>(""));
  }
};

}  // namespace

TEST_F(DefRun, DefinitionErrorsAreLoggedWhereTheyStandAndTheRunGoesOn) {
  runtest::WriteFile("sub.def", "// styles\r\n<STYLEDEF\r\nNAME=S\r\nFOO=1\r\n>\r\n");
  runtest::WriteFile("main.def",
                     "<DEFINE\r\nN=1\r\n>\r\n<INCLUDE FNAME=sub.def>\r\n<PAGEDEF\r\nNOITEMS=%N%\r\n"
                     "SIZE=210,297\r\n>\r\nBROKEN LINE\r\n");
  EXPECT_EQ(Main("main.def"), 0);
  const std::string head = Cp932("［定義エラー］\t定義ファイル名:");
  EXPECT_EQ(runtest::ReadFile("ERR_u.LOG"),
            head + "sub.def" + Cp932(", 行:4, コマンド番号:-1, コマンド:") + "FOO=1\r\n" +
                head + "main.def" + Cp932(", 行:9, コマンド番号:-1, コマンド:") + "BROKEN LINE\r\n");
  // NOITEMS 1: the definition is read and no page file is written.
  std::vector<std::string> files;
  for (auto& e : fs::directory_iterator(m_dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"ERR_u.LOG", "main.def", "sub.def"}));
}

TEST_F(DefRun, MissingIncludeEndsTheRunWithTheOpenError) {
  runtest::WriteFile("main.def", "<PAGEDEF\r\nNOITEMS=1\r\n>\r\n<INCLUDE FNAME=gone.def>\r\n");
  EXPECT_EQ(Main("main.def"), -1110);
  EXPECT_EQ(runtest::ReadFile("ERR_u.LOG"),
            "[Open Error] " + Cp932("定義") + " / FileName:gone.def\r\n");
}

// A host runs one definition many times in one process: each run reads it
// from scratch, so a long NEXT chain and a flood of definition errors (a
// block takes no NEXT) cost every run the same and leave the same log. The
// flood is written up to the bound of a run's definition errors, then one
// line says that the rest are not.
TEST_F(DefRun, RepeatedRunsOfALongNextChainGiveTheSameLog) {
  runtest::WriteFile("main.def",
                     "<PAGEDEF\r\nNOITEMS=1\r\n>\r\n"
                     "<AREADEF\r\nNAME=LONG\r\n<WHILE\r\n3000\r\nNEXT\r\n>\r\n>\r\n"
                     "<BLOCKDEF\r\nNAME=B\r\n<WHILE\r\n3000\r\nNEXT\r\n>\r\n>\r\n");
  ASSERT_EQ(Main("main.def"), 0);
  const std::string first = runtest::ReadFile("ERR_u.LOG");
  const std::string line = Cp932("［定義エラー］\t定義ファイル名:") + "main.def" +
                           Cp932(", 行:15, コマンド番号:1000, コマンド:") + "NEXT\r\n";
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += line;
  expected += "[Define Error] more than 1000 definition errors: the rest of this run's are not written\r\n";
  ASSERT_EQ(first, expected);
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(Main("main.def"), 0);
    EXPECT_EQ(runtest::ReadFile("ERR_u.LOG"), first) << "run " << run + 2;
  }
}
