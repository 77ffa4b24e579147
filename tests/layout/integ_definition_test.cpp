// What definitions read by the definition reader give the layout chain
// when the factory's stand-ins are the items.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "layout/integ_harness.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

class StandInRun : public runtest::InTempDir {
 protected:
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

std::string PageWith(const std::string& patternLines) {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,V\n>\n"
         "<ITEMDEF\nNAME=T_DUMMY\nTYPE=DUMMY\n>\n<ITEMDEF\nNAME=T_CONN\nTYPE=CONNECT\nTOPITEM=NAME\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\n" + patternLines + ">\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,3,U,10,N\nBLOCK=BODY,1\n>\n>\n";
}

// Placeholder and connect items draw nothing: a page of them is written
// without a report for every record.
TEST_F(StandInRun, PlaceholderAndConnectItemsWriteNothingAndReportNothing) {
  WriteFile("data.csv", "a,1\nb,2\n");
  g_PrgMode.m_pszDataFile = "data.csv";
  ASSERT_EQ(integ::Prepare(PageWith("ITEMSET=NAME,T_DUMMY\nITEMSET=V,T_CONN\n"), {}, nullptr,
                           false),
            0);
  EXPECT_EQ(integ::RunPages(), 0);
  EXPECT_EQ(ReadFile("P001.utf"), "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n");
  EXPECT_EQ(Log(), "");
}

// A pattern without entries has no item to resolve its first entry to:
// the definition fails with one pointer-setting report of the list, and
// the registry, asked for no name, adds none of its own.
TEST_F(StandInRun, PatternWithoutEntriesFailsTheDefinitionWithOneReport) {
  EXPECT_NE(integ::Prepare(PageWith(""), {}, nullptr, false), 0);
  CleanupRun(0);
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトのリスト中の項目名:\r\n"));
}

}  // namespace
