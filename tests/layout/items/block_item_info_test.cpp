// Item information of a pattern with a block item (OrlathMain4): the block
// item's entry is not listed itself; the items of its own pattern are
// listed in its place, into the file and into the host's array alike.
#include <filesystem>

#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// A block item BK (50 x 10 at 5, 5 below the block's top-left corner)
// holding IA and IB, followed by IC after it; one block of 100 x 30 from
// (10, 287).
const char kDefinition[] =
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=A,B,C\n>\n"
    "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
    "<ITEMDEF\nNAME=IB\nTYPE=STANDARD\nSIZE=20,4\nXPOS=2,L,A,R\nYPOS=0,B,A,B\n>\n"
    "<ITEMDEF\nNAME=BK\nTYPE=BLOCK\nSIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n"
    "<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>\n>\n"
    "<ITEMDEF\nNAME=IC\nTYPE=STANDARD\nSIZE=20,4\nXPOS=3,L,B,R\nYPOS=0,B,B,B\n>\n"
    "<PATTERNDEF\nNAME=P\nBLKITEM=BK\nITEMSET=C,IC\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
    "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nBLOCK=BODY,1\n>\n>\n";

class BlockItemInfoTest : public runtest::InTempDir {
 protected:
  void TearDown() override {
    ResetAllValue();
    ResetSetItemMode();
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& data) {
    std::string crlf;
    for (const char* c = kDefinition; *c; ++c) {
      if (*c == '\n') crlf += '\r';
      crlf += *c;
    }
    WriteFile("blk.def", crlf);
    WriteFile("blk.csv", data);
    char d[] = "blk.def";
    char f[] = "blk.csv";
    return OrlathMain4(d, f, const_cast<char*>(""), 0, nullptr, "", "");
  }
  std::string Log() { return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string(); }

  block_test::ItemHook hook;
};

}  // namespace

// IA and IB in the block item's box (15, 272)-(65, 282), then IC after the
// block item (the test items report no composed extent). An inner item
// with an empty value is left out as an outer one is.
TEST_F(BlockItemInfoTest, BlockItemListsItsOwnItemsInItsPlace) {
  ASSERT_EQ(SetItemMode(1, "info.dat"), 0);
  ASSERT_EQ(Run("a1,bbb,c1\n"), 0) << Log();
  EXPECT_EQ(ReadFile("info.dat"),
            "<HD PSIZE=210.00,297.00>\r\n"
            "<HD ITEMINF=A,16.00,277.00,20.00,4.00,0.00>\r\n"
            "<HD ITEMINF=B,38.00,277.00,20.00,4.00,0.00>\r\n"
            "<HD ITEMINF=C,61.00,277.00,20.00,4.00,0.00>\r\n");
  ASSERT_EQ(Run("a1,,c1\n"), 0) << Log();
  EXPECT_EQ(ReadFile("info.dat"),
            "<HD PSIZE=210.00,297.00>\r\n"
            "<HD ITEMINF=A,16.00,277.00,20.00,4.00,0.00>\r\n"
            "<HD ITEMINF=C,61.00,277.00,20.00,4.00,0.00>\r\n");
}

// The array stops at its count inside the block item's listing as well.
TEST_F(BlockItemInfoTest, ArrayCountStopsInsideTheBlockItem) {
  SInfoVal vals[4] = {};
  vals[3].dX = -1.0;
  ASSERT_EQ(SetItemMode2(vals, 3), 0);
  ASSERT_EQ(Run("a1,bbb,c1\n"), 0) << Log();
  EXPECT_DOUBLE_EQ(vals[0].dWidth, 210.0);
  EXPECT_DOUBLE_EQ(vals[0].dHeight, 297.0);
  EXPECT_STREQ(vals[1].szName, "A");
  EXPECT_DOUBLE_EQ(vals[1].dX, 16.0);
  EXPECT_STREQ(vals[2].szName, "B");
  EXPECT_DOUBLE_EQ(vals[2].dX, 38.0);
  EXPECT_STREQ(vals[3].szName, "");
  EXPECT_DOUBLE_EQ(vals[3].dX, -1.0);
}
