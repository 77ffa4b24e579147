// The personal-name item on its own: NTYPE in the layout mode, the names of
// the layout mode's items, what ComposeName makes of the parts for each
// name type, the ruby it takes out of values and ruby items, and the name
// extent of the fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/names/name_item.h"
#include "layout/names/name_layouts.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"

namespace {

#define W "\xE3\x80\x80"
#define CARET "\xEF\xBC\xBE"

void Feed(CdbDefBase& target, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    CDefParser parser;
    parser.SetFileName("t.def");
    parser.SetLineNo(1);
    parser.SetLine(l);
    parser.Classify();
    target.SetAttr(&parser);
  }
}

// Hands every item a text style of its own.
class StyleRegistry : public CatDefTemp {
 public:
  CdbDefBase* SearchDefPtr(int /*kind*/, const char* /*name*/) override { return new CdbTxtStyle; }
};

// A pattern's entries: the name item first, then text items by name.
class NameItemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_PrgMode.m_cDqvMode = 0;
    g_PrgMode.m_nFennicMode = 0;
  }
  CNameItem* MakeName(const std::vector<std::string>& lines, const char* name = "SEI") {
    auto* item = new CNameItem;
    std::vector<std::string> all = {std::string("NAME=") + name};
    all.insert(all.end(), lines.begin(), lines.end());
    Feed(*item, all);
    list->AddDummy(name)->SetItem(item);
    return item;
  }
  CStdItem* MakeText(const char* name) {
    auto* item = new CStdItem;
    Feed(*item, {std::string("NAME=") + name});
    list->AddDummy(name)->SetItem(item);
    return item;
  }
  StyleRegistry reg;
  std::unique_ptr<CatItemList> list = std::make_unique<CatItemList>();
};

TEST_F(NameItemTest, NameTypeInTheLayoutMode) {
  struct Case {
    int type;
    char dqv;
    int expected;
  };
  const Case cases[] = {{3, 1, 1},  {4, 1, 1},  {5, 1, 1},  {6, 1, 1},   {10, 1, 1},
                        {49, 1, 1}, {1, 1, 1},  {2, 1, 2},  {7, 1, 7},   {11, 1, 1}, 
                        {50, 1, 50}, {3, 0, 3}, {4, 0, 4},  {10, 0, 10}, {0, 1, 0}};
  for (const Case& c : cases) {
    g_PrgMode.m_cDqvMode = c.dqv;
    CNameItem item;
    Feed(item, {"NTYPE=" + std::to_string(c.type)});
    EXPECT_EQ(item.GetNameType(), c.expected) << c.type << " dqv " << int(c.dqv);
  }
}

TEST_F(NameItemTest, LayoutModeNamesTheGivenAndRubyItems) {
  // With the mode of SetFennicMode, d_sei2 takes d_mei2 and the furi items.
  g_PrgMode.m_cDqvMode = 1;
  g_PrgMode.m_nFennicMode = 1;
  CNameItem* sei = MakeName({"NTYPE=1"}, "d_sei2");
  CStdItem* mei = MakeText("d_mei2");
  CStdItem* seiFuri = MakeText("d_sei2furi");
  CStdItem* meiFuri = MakeText("d_mei2furi");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  sei->PutValue("山田");
  mei->PutValue("太郎");
  seiFuri->PutValue("[50やまだ]");
  meiFuri->PutValue("[50たろう]");
  sei->ComposeName();
  EXPECT_EQ(sei->GetRubyMode(), CNameItem::kRubyParts);
  EXPECT_EQ(sei->GetRubySize(), 50);
  EXPECT_EQ(sei->GetRubyTexts(), (std::vector<std::string>{"やまだ", "たろう"}));
  EXPECT_EQ(seiFuri->GetBoxFlag(), 1);
  EXPECT_EQ(meiFuri->GetBoxFlag(), 1);
  EXPECT_EQ(std::string(sei->GetValueStr()), "山" W "田" W "太" W "郎");
  EXPECT_EQ(std::string(mei->GetValueStr()), "");
  EXPECT_EQ(mei->IsNameSet(), 1);
}

TEST_F(NameItemTest, LayoutModeWithoutFennicUsesTheRubItems) {
  g_PrgMode.m_cDqvMode = 1;
  CNameItem* sei = MakeName({"NTYPE=1", "NEXTNAME=MEI"});
  MakeText("MEI");
  CStdItem* rub = MakeText("d_rub1");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  sei->PutValue("山田");
  rub->PutValue("{0やまだ");
  list->FindDbName("MEI", CatItemList::kSearchBoth)->GetItem()->PutValue("太郎");
  sei->ComposeName();
  EXPECT_EQ(sei->GetRubyMode(), CNameItem::kRubyWhole);
  EXPECT_EQ(sei->GetRubySize(), 0);
  EXPECT_EQ(sei->GetRubyTexts(), std::vector<std::string>{"やまだ"});
}

// The pointer-setting report's result (level 1210) ends the resolve.
TEST_F(NameItemTest, MissingGivenItemFailsTheResolve) {
  CNameItem* sei = MakeName({"NTYPE=1", "NEXTNAME=nowhere"});
  EXPECT_EQ(sei->SetDefPtr(&reg, list.get()), -1210);
  CNameItem* three = MakeName({"NTYPE=3", "NEXTNAME=SEI"}, "S3");
  EXPECT_EQ(three->SetDefPtr(&reg, list.get()), -1210);  // no NEXTNAME2
  CNameItem* ten = MakeName({"NTYPE=10"}, "S10");
  EXPECT_EQ(ten->SetDefPtr(&reg, list.get()), 0);
}

TEST_F(NameItemTest, ComposeByNameType) {
  struct Case {
    int type;
    const char* sur;
    const char* giv;
    const char* value;
    const char* given;  // the given item's value afterwards
    int flag;           // GetNameFlag & 0xFFFF
  };
  const Case cases[] = {
      {1, "山田", "太郎", "山" W "田" W "太" W "郎", "", 0x8001},
      // An own space is kept as "＾" and counts as a character (three and two).
      {1, "山" W "田", "太郎", "山\xFF\x01" CARET "\xFF\x01田\xFF\x03太\xFF\x03郎", "", 0x8001},
      {1, "長谷川左", "衛門之", "長谷川左衛門之" W, "", 0x8003},            // long form
      // One part: laid out alone.
      {1, "山田", "", "山" W "田", "", 0x8001},
      {2, "山田", "", "山" W "田", "", 0x8001},
      {9, "", "林", W "林" W, "", 0x8001},
      {7, "", "美奈子", "美奈子", "", 0x8001},
      {1, "", "", "", "", 0x8001},  // no name
      {4, "山田", "", "山田", "", 0x8001},    // the non-empty part alone
      {4, "", "太郎", "太郎", "", 0x8001},
      {6, "山田", "太郎", "山田", "太郎", 0x8001},  // no layout: unchanged
      {10, "山田", "太郎", "山" W "田", "太郎", 0x8001},
      {1, "Smith", "John", "Smith", "John", 0},  // single-byte: printed unchanged
      {1, "ＳＭＩＴＨ", "太", "ＳＭＩＴＨ" W "太", "", 0x8001},  // full-width Latin is laid out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.sur + "/" + c.giv);
    list = std::make_unique<CatItemList>();
    CNameItem* sei = MakeName({"NTYPE=" + std::to_string(c.type), "NEXTNAME=MEI"});
    CStdItem* mei = MakeText("MEI");
    ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
    sei->ResetState(0);
    sei->PutValue(c.sur);
    mei->PutValue(c.giv);
    sei->ComposeName();
    EXPECT_EQ(std::string(sei->GetValueStr()), c.value);
    EXPECT_EQ(std::string(mei->GetValueStr()), c.given);
    EXPECT_EQ(sei->GetNameFlag() & 0xFFFF, c.flag);
    if (c.flag) {
      EXPECT_EQ(sei->GetNameFlag() >> 16, c.type);
    }
  }
}

TEST_F(NameItemTest, SingleByteFlagLastsUntilTheNextRecord) {
  CNameItem* sei = MakeName({"NTYPE=1", "NEXTNAME=MEI"});
  CStdItem* mei = MakeText("MEI");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  sei->PutValue("Smith");
  mei->PutValue("太郎");
  sei->ComposeName();
  EXPECT_EQ(sei->GetNameFlag(), 0);
  EXPECT_EQ(sei->HasFixedLen(), 0);
  sei->ResetState(1);
  EXPECT_EQ(sei->GetNameFlag(), 0);
  sei->ResetState(0);
  EXPECT_NE(sei->GetNameFlag(), 0);
}

TEST_F(NameItemTest, SecondGivenNameAfterTheSeparator) {
  CNameItem* sei = MakeName({"NTYPE=3", "NEXTNAME=MEI", "NEXTNAME2=MEI2", "SEP=・"});
  CStdItem* mei = MakeText("MEI");
  CStdItem* mei2 = MakeText("MEI2");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  sei->PutValue("山田");
  mei->PutValue("太郎");
  mei2->PutValue("花子");
  sei->ComposeName();
  EXPECT_EQ(std::string(sei->GetValueStr()), "山" W "田" W "太" W "郎・花" W "子");
  EXPECT_EQ(std::string(mei2->GetValueStr()), "");
  // One and one: an ideographic space before the separator.
  sei->PutValue("林");
  mei->PutValue("一");
  mei2->PutValue("花子");
  sei->ComposeName();
  std::string expected;
  LayoutType1(expected, NameParts{"林", "一", 1, 1}, 2);
  EXPECT_EQ(std::string(sei->GetValueStr()), expected + W "・花" W "子");
}

TEST_F(NameItemTest, RubyMarkupIsTakenOutOfTheValues) {
  CNameItem* sei = MakeName({"NTYPE=1", "NEXTNAME=MEI", "RUBINAME=R1"});
  CStdItem* mei = MakeText("MEI");
  CStdItem* r1 = MakeText("R1");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  sei->PutValue("{山!やま}{田!だ}");
  mei->PutValue("{太}{郎!ろう}");
  sei->ComposeName();
  EXPECT_EQ(std::string(sei->GetValueStr()), "山" W "田" W "太" W "郎");
  // The given name's readings are stored only with a given-name ruby item;
  // its "{太}" group still holds an empty place.
  EXPECT_EQ(sei->GetRubyTexts(), (std::vector<std::string>{"やま", "だ", ""}));
  EXPECT_EQ(sei->GetRubyMode(), CNameItem::kRubyMarkup);
  EXPECT_EQ(r1->GetBoxFlag(), 1);
  // A ruby value without a bracket leaves the mode 0.
  r1->SetBoxFlag(0);
  sei->PutValue("山田");
  mei->PutValue("太郎");
  r1->PutValue("やまだ");
  sei->ComposeName();
  EXPECT_EQ(sei->GetRubyMode(), CNameItem::kRubyNone);
  EXPECT_EQ(r1->GetBoxFlag(), 0);
}

TEST_F(NameItemTest, SetRubyNamesReadsKeyLines) {
  CNameItem* sei = MakeName({"NTYPE=1", "NEXTNAME=MEI"});
  MakeText("MEI");
  CStdItem* a = MakeText("A");
  sei->SetRubyNames("OTHER=x\r\nRUBINAME=A\nRUBINAME2=B");
  ASSERT_EQ(sei->SetDefPtr(&reg, list.get()), 0);
  a->PutValue("<0あ>");
  list->FindDbName("MEI", CatItemList::kSearchBoth)->GetItem()->PutValue("太郎");
  sei->PutValue("山田");
  sei->ComposeName();
  EXPECT_EQ(sei->GetRubyMode(), CNameItem::kRubyStart);
  EXPECT_EQ(sei->GetRubyTexts(), (std::vector<std::string>{"あ", ""}));
}

TEST_F(NameItemTest, NameExtent) {
  struct Case {
    const char* text;
    double fixed;
    double natural;
    int surCount;
    int total;
    int flag;  // name flags | type << 16
    double extent;
    const char* after;  // the text afterwards
  };
  const int t1 = 1 << 16, t4 = 4 << 16, t2 = 2 << 16;
  const Case cases[] = {
      // Two and two, set close: up to 太.
      {"山" W "田" W "太" W "郎", 0, 35, 2, 4, t1 | 1, 20, nullptr},
      // Spread to 42 mm: rate (42 - 5) / 30, the stretch before 太 included.
      {"山" W "田" W "太" W "郎", 42, 35, 2, 4, t1 | 1, 24.6666667, nullptr},
      // Type 4: a gap of (c - b) / (units - 1) after every unit.
      {"山" W "太", 25, 15, 1, 2, t4 | 1, 5 + 5 + 10, nullptr},
      // Other types scale by c / b; a half-em code counts half.
      {"山\xFF\x02田" W "太", 0, 20, 2, 3, t2 | 1, 12.5 + 5, nullptr},
      {"山\xFF\x02田" W "太", 35, 17.5 + 5, 2, 3, t2 | 1, 17.5 * 35 / 22.5, nullptr},
      // Long form: the trailing space goes, whole characters are walked.
      {"長谷川左衛門之" W, 0, 40, 4, 7, t1 | 3, 20, "長谷川左衛門之"},
      // Not laid out: no extent.
      {"山田", 0, 10, 1, 2, t1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_NEAR(CNameItem::CalcNameWidth(text, 5, c.natural, c.fixed, c.total, c.surCount, c.flag),
                c.extent, 1e-6);
    EXPECT_EQ(text, c.after ? c.after : c.text);
  }
}

}  // namespace
