// Ruled lines in whole runs: blocks framed and divided around every record,
// over two pages, and the page's own rules on every page. Only the items
// are the test's (integ_harness.h).
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/item_factory.h"
#include "layout/integ_harness.h"
#include "neworder/chg_info.h"
#include "pagefile/page_file_reader.h"

namespace fs = std::filesystem;

namespace {

// A record's name written as a text line at its box's lower-left corner
// plus (2, 2); the ITEMDEF types make it through the factory hook.
class NameItem : public CdbBox, public CPatternItemOps {
 public:
  CPatternItemOps* GetPatternOps() override { return this; }
  NameItem() : CdbBox(0x401) {
    SetSizeVal(20, 1);
    SetSizeVal(5, 0);
  }
  CdbDefBase* Clone() override { return CopyTo(new NameItem); }
  int IsTextItem() override { return 1; }
  int GetAreaType() override { return 1; }
  int SetValue(const char* v) override {
    m_value = v ? v : "";
    return 0;
  }
  int HasValue() override { return m_value.empty() ? 1 : 0; }
  int CalcRelPos(int, CdbDefBase* parent, int) override {
    CDblPoint base;
    if (auto* box = dynamic_cast<CdbBox*>(parent)) box->GetAbsPos(&base);
    SetCurPos(CDblPoint(base.x + 2, base.y + 2));
    return 0;
  }
  int OutputItem() override {
    CDblPoint pos;
    GetCurPos(&pos);
    return g_OutFile.WriteLine("T " + g_OutFile.FormatPoint(pos.x, pos.y) + " " + m_value);
  }

 private:
  std::string m_value;
};

CdbDefBase* MakeNameItem(CDefParser*, const ItemTypeEntry&, const char*) { return new NameItem; }

class FramedRun : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    g_ChgInfo.Reset();
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    return integ::RunWithItems(def, data, MakeNameItem);
  }
  static std::string Page(const char* name) { return integ::CheckedPage(name); }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? runtest::ReadFile("ERR_u.LOG") : std::string();
  }
};

// Two blocks a page, hanging from (10, 287) and (10, 267): 90 x 10 each.
// The block's divider comes before its frame (a frame ends the chain); the
// page's foot area is filled before the blocks, its head rule follows them.
const char kFramedList[] =
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=NAME\n>\n"
    "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=P\n"
    "<KEISEN\nSPOS=30,L,0,B\nEPOS=30,L,0,T\nBCOLOR=0,0,0,100\nLNTYPE=1,1,0.5\n"
    "NEXT\nSPOS=60,L,0,B\nEPOS=60,L,0,T\nBCOLOR=0,0,0,100\n>\n"
    "<KAKOMIKEI\nRULER=1,0,0.3,0,0,0,100\nRULER=3,0,0.3,0,0,0,100\n"
    "RULER=4,0,0.3,0,0,0,100\nRULER=6,0,0.3,0,0,0,100\n>\n>\n"
    "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
    "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,20,N\n"
    "BLOCK=BODY,1\n>\n"
    "<KEISEN\nWIDTH=0.5\nSPOS=10,L,-5,T\nEPOS=-10,R,-5,T\nBCOLOR=0,0,0,100\n>\n"
    "<KAKOMIKEI\nSPOS=10,L,5,B\nEPOS=-10,R,8,B\nACOLOR=0,0,0,20\n>\n>\n";

// widthStated: the first block of a page follows the page's fill, which
// stated the divider's width already.
std::string Block(const std::string& name, int bottom, bool widthStated = false) {
  const std::string b = std::to_string(bottom), t = std::to_string(bottom + 10);
  return "T 12," + std::to_string(bottom + 2) + " " + name + "\n" +
         (widthStated ? "" : "<LA W=0.1>\n") + "<LA T=1,1,0.5>\nL LC 40," + b + " 40," + t + "\n" +
         "L LC 70," + b + " 70," + t + "\n" +
         "<LA W=0.3>\n<LA T=0>\nRT\nR=0.00,0.00,0.00,0.00\n" +
         "10," + b + "\n100," + b + "\n100," + t + "\n10," + t + "\n10," + b + "\nRTEND\n";
}

const char kPageFill[] = "<AA CL=0,0,0,20>\n<LA W=0.1>\nPL C AC\n10,5\n200,5\n200,8\n10,8\n10,5\nPLEND\n";
const char kPageRules[] = "<LA W=0.5>\nL LC 10,292 200,292\n";

TEST_F(FramedRun, EveryBlockFramedAndDividedAndEveryPageRuled) {
  ASSERT_EQ(Run(kFramedList, "apple\nkiwi\nplum\n"), 0);
  const std::string head = "<HD PSIZE=210,297>\n<HD RGB=0>\n";
  EXPECT_EQ(Page("P001.utf"), head + kPageFill + Block("apple", 277, true) + Block("kiwi", 257) + kPageRules);
  EXPECT_EQ(Page("P002.utf"), head + kPageFill + Block("plum", 277, true) + kPageRules);
  EXPECT_FALSE(fs::exists("P003.utf"));
  EXPECT_EQ(Log(), "");
}

// Rule items of the pattern, drawn with every record: an under-line tied
// to the name's box and a divider from the name's right edge across the
// whole block.
const char kRuledItems[] =
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=NAME\n>\n"
    "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
    "<KEIITEM\nNAME=UNDER\nSXPOS=0,L,NAME,L\nSYPOS=-1,B,NAME,B\nEXPOS=0,R,NAME,R\n"
    "EYPOS=-1,B,NAME,B\nWIDTH=0.2\nBCOLOR=0,0,0,100\n>\n"
    "<KEIITEM\nNAME=DIVIDER\nSXPOS=2,L,NAME,R\nSYPOS=0,B,P,B\nEXPOS=2,L,NAME,R\n"
    "EYPOS=0,T,P,T\nBCOLOR=0,100,0,0\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=P\n>\n"
    "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nITEMSET=U,UNDER\nITEMSET=D,DIVIDER\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
    "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,20,N\n"
    "BLOCK=BODY,1\n>\n>\n";

// Every block states its widths again; a block after another states the
// under-line's black too, which the divider before it left magenta.
std::string RuledBlock(const std::string& name, int bottom, bool first = true) {
  const std::string b = std::to_string(bottom);
  return "T 12," + std::to_string(bottom + 2) + " " + name + "\n<LA W=0.2>\n" +
         (first ? "" : "<LA CL=0,0,0,100>\n") +
         "L LC 12," + std::to_string(bottom + 1) + " 32," + std::to_string(bottom + 1) + "\n" +
         "<LA W=0.1>\n<LA CL=0,100,0,0>\nL LC 34," + b + " 34," + std::to_string(bottom + 10) +
         "\n";
}

TEST_F(FramedRun, RuleItemsOfThePatternFollowEveryRecord) {
  ASSERT_EQ(Run(kRuledItems, "apple\nkiwi\nplum\n"), 0);
  const std::string head = "<HD PSIZE=210,297>\n<HD RGB=0>\n";
  EXPECT_EQ(Page("P001.utf"), head + RuledBlock("apple", 277) + RuledBlock("kiwi", 257, false));
  EXPECT_EQ(Page("P002.utf"), head + RuledBlock("plum", 277));
  // The entries of rule items are no fields of the data: noted, as for any
  // item that is not fixed text.
  auto note = [](const char* name) {
    return runtest::Cp932(std::string("[PATTERNDEF]中のデータベース項目名 [") + name +
                          "] が間違っています\r\n");
  };
  EXPECT_EQ(Log(), note("U") + note("D"));
}

}  // namespace
