// Placeholder and connect items in whole runs: a record field read by a
// placeholder moves everything written after it on the page, connect items
// join fields into their top item's text, and a placeholder first entry
// names the page that its block ends.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "definition/item_factory.h"
#include "layout/integ_harness.h"
#include "pagefile/page_file_reader.h"

namespace fs = std::filesystem;

namespace {

// A text item reduced to what these runs show: its text, with what connect
// items add after its separator (SEP), written at its block's lower-left
// corner plus (2, 2) through the writer's coordinates.
class JoinItem : public CdbBox, public CPatternItemOps {
 public:
  CPatternItemOps* GetPatternOps() override { return this; }
  JoinItem() : CdbBox(0x401) {
    SetSizeVal(80, 1);
    SetSizeVal(5, 0);
  }
  CdbDefBase* Clone() override {
    auto* copy = new JoinItem;
    copy->m_sep = m_sep;
    return CopyTo(copy);
  }
  int SetAttr(CDefParser* parser) override {
    if (parser->Code() != ATR_SEP) return CdbBox::SetAttr(parser);
    m_sep = parser->Value();
    return 0;
  }
  int IsTextItem() override { return 1; }
  int GetAreaType() override { return 1; }
  int SetValue(const char* v) override {
    m_text = v ? v : "";
    return 0;
  }
  const char* GetValueStr() override { return m_text.c_str(); }
  int HasValue() override { return m_text.empty() || m_text == " " ? 1 : 0; }
  void AppendText(std::string_view text) override { m_text += text; }
  std::string GetSepText() override { return m_sep; }
  int CalcRelPos(int, CdbDefBase* parent, int) override {
    CDblPoint base;
    if (auto* box = dynamic_cast<CdbBox*>(parent)) box->GetAbsPos(&base);
    SetCurPos(CDblPoint(base.x + 2, base.y + 2));
    return 0;
  }
  int OutputItem() override {
    if (HasValue()) return 0;
    CDblPoint pos;
    GetCurPos(&pos);
    return g_OutFile.WriteLine("T " + g_OutFile.FormatPoint(pos.x, pos.y) + " " + m_text);
  }

 private:
  std::string m_text;
  std::string m_sep;
};

CdbDefBase* MakeJoinItem(CDefParser*, const ItemTypeEntry& row, const char*) {
  return row.kind == 0x401 ? new JoinItem : nullptr;
}

class PlaceholderRun : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_OutFile.SetOffset(0.0, 0.0);
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    return integ::RunWithItems(def, data, MakeJoinItem);
  }
  static std::string Page(const char* name) { return integ::CheckedPage(name); }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? runtest::ReadFile("ERR_u.LOG") : std::string();
  }
};

// Three records a page, 20 mm apart from the top. The second record's
// OFS field moves the writer by 10 mm for everything written after it on
// the page; an empty field puts the offset back to 0. The connect items join
// reading and title after the name, the title only when given.
TEST_F(PlaceholderRun, OffsetFromRecordDataAndConnectedFields) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=OFS,NAME,KANA,TITLE\n>\n"
      "<ITEMDEF\nNAME=T_OFS\nTYPE=DUMMY\nOFFSET_X=1\n>\n"
      "<ITEMDEF\nNAME=T_NAME\nTYPE=TOP\nSEP=\" \"\n>\n"
      "<ITEMDEF\nNAME=T_KANA\nTYPE=CONNECT\nTOPITEM=NAME\nSTR_B=\"（\"\nSTR_A=\"）\"\n>\n"
      "<ITEMDEF\nNAME=T_TITLE\nTYPE=CONNECT\nTOPITEM=NAME\nS_STR=様\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=P\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=OFS,T_OFS\nITEMSET=NAME,T_NAME\nITEMSET=KANA,T_KANA\n"
      "ITEMSET=TITLE,T_TITLE\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n"
      "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,20,N\n"
      "BLOCK=BODY,1\n>\n>\n";
  EXPECT_EQ(Run(def, ",山田,やまだ,\n10,鈴木,すずき,先生\n,佐藤,,\n,田中,たなか,\n"), 0);
  EXPECT_EQ(Page("P001.utf"),
            "<HD PSIZE=210,297>\n<HD RGB=0>\n"
            "T 12,279 山田 （やまだ）\n"
            "T 22,259 鈴木 （すずき） 先生様\n"
            "T 12,239 佐藤\n");
  EXPECT_EQ(Page("P002.utf"), "<HD PSIZE=210,297>\n<HD RGB=0>\nT 12,279 田中 （たなか）\n");
  EXPECT_EQ(Log(), "");
}

}  // namespace
