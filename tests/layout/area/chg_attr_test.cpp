// The host's change information applied to an area: each of the 26 kinds
// against a plain area, a text item, a placed figure and a name item, as
// the rows come from SetChgInfoStr; and the queries.
#include <set>

#include "layout/area/area_fixture.h"
#include "neworder/chg_info.h"

using area_test::AreaTest;
using area_test::Rel;
using area_test::TestFigure;
using area_test::TestTextItem;

namespace {

// The area's own part: defined size (F: free axis), relations, base points.
std::string Geometry(CdbRelArea* a) {
  CDblPoint size;
  a->GetBaseSize(&size);
  char align[2];
  a->GetAlign(align);
  std::string s = DblToStr(size.x, 2) + (a->GetFreeX() ? "F" : "") + "x" + DblToStr(size.y, 2) +
                  (a->GetFreeY() ? "F" : "") + " X=" + Rel(a->GetRelation(0)) +
                  " Y=" + Rel(a->GetRelation(1)) + " A=";
  for (char c : align) s += c ? c : '_';
  return s;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : ";") + x;
  return s;
}

const char kBase[] = "10x20 X=1,L,P,L Y=- A=_L";

class ChgAttrTest : public AreaTest {
 protected:
  void TearDown() override {
    g_ChgInfo.Reset();
    AreaTest::TearDown();
  }
};

TEST_F(ChgAttrTest, EachKindReachesWhatItChanges) {
  enum : int { kText = 1, kFigure = 2, kName = 4 };
  struct Case {
    const char* key;
    const char* value;
    const char* geometry;  // afterwards, the same for every target
    int receivers;         // the items the change is handed to
    const char* handed;
  } cases[] = {
      {"XSIZE", "33", "33x20 X=1,L,P,L Y=- A=_L", 0, ""},
      {"XSIZE", "0", "0Fx20 X=1,L,P,L Y=- A=_L", 0, ""},
      {"YSIZE", "7.5", "10x7.5 X=1,L,P,L Y=- A=_L", 0, ""},
      {"YSIZE", "0", "10x0F X=1,L,P,L Y=- A=_L", 0, ""},
      {"TUME", "1", kBase, kText | kName, "3:1"},
      {"HENKEI", "-80", kBase, kText | kName, "4:-80"},
      {"TEXTPOS", "TL", kBase, kText | kName, "5:TL"},
      {"TEXTPOS", "T", kBase, 0, ""},  // under two characters
      {"TEXTPOS", "縦", kBase, 0, ""},
      {"CP", "2.5", kBase, kText | kName, "6:2.5"},
      {"FONT_E", "明朝,Times", kBase, kText | kName, "7:明朝,Times"},
      {"CSIZE", "3.5", kBase, kText | kName, "8:3.5"},
      {"MAXLNO", "3", kBase, kText | kName, "9:3"},
      {"LFCHAR", "|", kBase, kText | kName, "10:|"},
      {"LNPITCH", "G,1.5", kBase, kText | kName, "11:G,1.5"},
      {"XPOS", "5,R,B,C", "10x20 X=5,R,B,C Y=- A=_R", 0, ""},
      {"XPOS", "-1,C,P,R", "10x20 X=-1,C,P,R Y=- A=_C", 0, ""},
      // A relation the definition did not give is made.
      {"YPOS", "-2,T,P,T", "10x20 X=1,L,P,L Y=-2,T,P,T A=TL", 0, ""},
      {"YINT", "2", kBase, kText | kName, "14:2"},
      {"TUMESTYLE", "0", kBase, kText | kName, "15:0"},
      {"TUMESTYLE", "K", kBase, kText | kName, "15:K"},
      {"KANATUME", "7", kBase, kText | kName, "16:7"},
      {"REFITEMX", "B", "10x20 X=1,L,B,L Y=- A=_L", 0, ""},
      {"REFITEMY", "B", kBase, 0, ""},  // no Y relation: nothing
      {"USERATTR", "u", kBase, kText | kName, "19:u"},
      {"ISEXIST", "EXIST", kBase, 0, ""},
      {"PREPOSTCOM", "", kBase, kText | kName, "21:0"},
      {"IMAGEBASE", "MC", kBase, kFigure, "22:MC"},
      {"IMAGEBASE", "M", kBase, 0, ""},
      {"ADDITEM", "<ITEMDEF>", kBase, 0, ""},
      {"ADDRUBI", "山=やま", kBase, kName, "24:山=やま"},
      {"SWAPITEM", "ALT", kBase, 0, ""},
      {"FONTNAME", "ゴシック", kBase, kText | kName, "26:ゴシック"},
  };
  const std::string box = "\nSIZE=10,20\nXPOS=1,L,P,L\n>\n";
  Read("<AREADEF\nNAME=PLAIN" + box + "<ITEMDEF\nNAME=TEXT\nTYPE=STANDARD" + box +
       "<ITEMDEF\nNAME=FIG\nTYPE=CAD" + box + "<ITEMDEF\nNAME=NAMEITEM\nTYPE=NAME" + box);
  CdbDefBase* textDef = TakeItem("TEXT");
  CdbDefBase* figDef = TakeItem<TestFigure>("FIG");
  CdbDefBase* nameDef = TakeItem("NAMEITEM");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    g_ChgInfo.Reset();
    ASSERT_EQ(g_ChgInfo.Set("ITEM", c.key, c.value, ChgValueForm::kText), 0);
    // Fresh copies of the definitions for each row.
    std::unique_ptr<CdbDefBase> plain(Def("PLAIN")->Clone());
    std::unique_ptr<CdbDefBase> textCopy(textDef->Clone());
    std::unique_ptr<CdbDefBase> figCopy(figDef->Clone());
    std::unique_ptr<CdbDefBase> nameCopy(nameDef->Clone());
    auto* area = dynamic_cast<CdbRelArea*>(plain.get());
    auto* text = dynamic_cast<TestTextItem*>(textCopy.get());
    auto* fig = dynamic_cast<TestFigure*>(figCopy.get());
    auto* name = dynamic_cast<TestTextItem*>(nameCopy.get());
    ApplyChgInfo("ITEM", area);
    ApplyChgInfo("ITEM", text);
    ApplyChgInfo("ITEM", fig);
    ApplyChgInfo("ITEM", name);
    ApplyChgInfo("OTHER", text);  // rows of another item do not apply
    for (CdbRelArea* a : {area, static_cast<CdbRelArea*>(text), static_cast<CdbRelArea*>(fig),
                          static_cast<CdbRelArea*>(name)}) {
      EXPECT_EQ(Geometry(a), c.geometry);
    }
    EXPECT_EQ(Joined(text->chg), c.receivers & kText ? c.handed : "");
    EXPECT_EQ(Joined(fig->chg), c.receivers & kFigure ? c.handed : "");
    EXPECT_EQ(Joined(name->chg), c.receivers & kName ? c.handed : "");
  }
  // Every kind has its row.
  std::set<int> kinds;
  for (const Case& c : cases) kinds.insert(GetChgInfoKind(c.key));
  EXPECT_EQ(kinds.size(), 26u);
  EXPECT_EQ(Log(), "");
}

TEST_F(ChgAttrTest, QueriesAnswerTheDefinedSizeOfEachArea) {
  Read("<AREADEF\nNAME=A\nSIZE=10,20\n>\n<AREADEF\nNAME=B\nSIZE=30,40\n>\n");
  CdbRelArea* a = Def("A");
  CdbRelArea* b = Def("B");
  // The laid-out size is another.
  const CDblPoint laidOut(99, 99);
  a->SetCurSize(&laidOut);
  void* wa = nullptr;
  void* wb = nullptr;
  void* hb = nullptr;
  a->GetChkAttr(kChgXSize, &wa);
  b->GetChkAttr(kChgXSize, &wb);
  b->GetChkAttr(kChgYSize, &hb);
  ASSERT_NE(wa, nullptr);
  // Each area answers from itself: a later question to another area does
  // not change an earlier answer.
  EXPECT_EQ(*static_cast<double*>(wa), 10.0);
  EXPECT_EQ(*static_cast<double*>(wb), 30.0);
  EXPECT_EQ(*static_cast<double*>(hb), 40.0);
  void* exist = nullptr;
  a->GetChkAttr(kChgIsExist, &exist);
  EXPECT_STREQ(static_cast<const char*>(exist), "EXIST");
  double untouched = 0;
  void* other = &untouched;
  a->GetChkAttr(kChgCSize, &other);
  EXPECT_EQ(other, &untouched);
  // Through the change information, after the overrides of the same item.
  g_ChgInfo.Set("A", "XSIZE", "12", ChgValueForm::kText);
  g_ChgInfo.AddQuery("A", "XSIZE");
  g_ChgInfo.AddQuery("A", "ISEXIST");
  g_ChgInfo.AddQuery("A", "CSIZE");
  ApplyChgInfo("A", a);
  double width = 0;
  EXPECT_TRUE(g_ChgInfo.GetAnswer("A", "XSIZE", &width));
  EXPECT_EQ(width, 12.0);
  ChgValue isExist{};  // the answer is the row's 8 value bytes
  EXPECT_TRUE(g_ChgInfo.GetAnswer("A", "ISEXIST", &isExist));
  EXPECT_EQ(isExist.i, 1);
  double csize = -1;
  EXPECT_FALSE(g_ChgInfo.GetAnswer("A", "CSIZE", &csize));
}

}  // namespace
