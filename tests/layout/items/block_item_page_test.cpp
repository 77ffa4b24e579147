// Block items through whole runs (OrlathMain4): the engine's block item
// lays out a pattern of its own inside an outer pattern; the text items are
// the test items of block_test_items.h (one line per item). The page files
// are compared whole.
#include <filesystem>

#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

const char kHead[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

std::string L(const std::string& line) { return line + "\r\n"; }

// The data link with the fields, the definitions given, a pattern P with
// the entry lines given, a block of 100 x 30 mm and three positions down
// the page, 40 mm apart, from (10, 287): block 1 spans (10, 257) to
// (110, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& defs,
                       const std::string& entries) {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  for (size_t i = 0; i < fields.size(); ++i) link += (i ? "," : "") + fields[i];
  return link + "\n>\n" + defs + "<PATTERNDEF\nNAME=P\n" + entries + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,40,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& name, const std::string& lines,
                 const char* type = "STANDARD") {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=" + type + "\n" + lines + "\n>\n";
}

class BlockItemPageTest : public runtest::InTempDir {
 protected:
  int Run(const std::string& def, const std::string& data) {
    std::string crlf;
    for (char c : def) {
      if (c == '\n') crlf += '\r';
      crlf += c;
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

// Inner items placed inside the block item's box (15, 272) to (65, 282);
// the record's values reach them, and an outer item finds an inner item
// by name for its position.
TEST_F(BlockItemPageTest, InnerEntriesTakeValuesAndArePlacedInTheBlockItem) {
  const std::string def = Definition(
      {"A", "B", "C"},
      Item("IA", "SIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T") +
          Item("IB", "SIZE=20,4\nXPOS=2,L,A,R\nYPOS=0,B,A,B") +
          Item("BK", "SIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>",
               "BLOCK") +
          Item("IC", "SIZE=20,4\nXPOS=3,L,B,R\nYPOS=0,B,B,B"),
      "BLKITEM=BK\nITEMSET=C,IC\n");
  ASSERT_EQ(Run(def, "a1,b1,c1\na2,b2,c2\n"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"),
            std::string(kHead) + L("IA 16,277 20x4 a1") +
                L("IB 38,277 20x4 b1") + L("IC 61,277 20x4 c1") +
                L("IA 16,237 20x4 a2") + L("IB 38,237 20x4 b2") +
                L("IC 61,237 20x4 c2"));
}

}  // namespace
