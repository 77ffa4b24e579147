// Connect items (CONNECT) and placeholder items (DUMMY, ATTRITEM fields):
// their attributes, what a connect item adds to its top item, what a
// placeholder keeps and moves, and both inside a pattern's entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/items/connect_item.h"
#include "layout/items/dummy_item.h"
#include "layout/pattern/pattern_fixture.h"
#include "pagefile/out_file_vusk.h"
#include "support/def_error_line.h"

using namespace pattern_test;

namespace {

// A text item as a connect item sees it: its value text, and a separator.
class TopItem : public TestItem {
 public:
  using TestItem::TestItem;
  std::string sep;
  void AppendText(std::string_view text) override { value += text; }
  std::string GetSepText() override { return sep; }
};

void Feed(CdbDefBase& target, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    CDefParser parser;
    parser.SetFileName("t.def");
    parser.SetLineNo(7);
    parser.SetLine(l);
    parser.Classify();
    target.SetAttr(&parser);
  }
}

// Hands the items of the test's templates: TopItems, connect and
// placeholder items set up by definition lines.
class ItemRegistry : public CatDefTemp {
 public:
  std::map<std::string, std::function<CdbDefBase*()>> makers;
  CdbDefBase* SearchItemPtr(const char* name) override {
    auto it = makers.find(name ? name : "");
    return it == makers.end() ? nullptr : it->second();
  }
  void Connect(const std::string& name, const std::vector<std::string>& lines) {
    makers[name] = [lines] {
      auto* c = new CConnectItem;
      Feed(*c, lines);
      return c;
    };
  }
  void Top(const std::string& name, std::vector<std::string>* log, const std::string& sep) {
    makers[name] = [name, log, sep] {
      auto* t = new TopItem(log, name.c_str());
      t->sep = sep;
      return t;
    };
  }
};

class ConnectTest : public PatternTest {
 protected:
  void TearDown() override {
    g_OutFile.SetOffset(0.0, 0.0);
    PatternTest::TearDown();
  }
  // The top item of a one-connect pattern after one record.
  struct Case {
    std::vector<std::string> lines;  // of the connect item, besides TOPITEM
    std::string sep;
    std::string top;
    std::string value;
    std::string expected;
  };
  std::string ConnectOnce(const Case& c) {
    ItemRegistry reg;
    reg.Top("T", &events, c.sep);
    std::vector<std::string> lines = c.lines;
    lines.push_back("TOPITEM=top");
    reg.Connect("C", lines);
    CdbItemPtrn pattern;
    Lines(pattern, {"ITEMSET=top,T", "ITEMSET=v,C"});
    EXPECT_EQ(pattern.SetDefPtr(&reg, &block, nullptr), 0);
    pattern.SetItemValue("top", c.top.c_str());
    pattern.SetItemValue("v", c.value.c_str());
    EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
    return ItemOf(pattern, "top")->value;
  }
};

TEST_F(ConnectTest, WhatAConnectItemAddsToItsTopItem) {
  const Case cases[] = {
      // Brackets around the value; nothing at all for a blank value.
      {{"STR_B=\"（\"", "STR_A=\"）\""}, "", "合計", "3", "合計（3）"},
      {{"STR_B=\"（\"", "STR_A=\"）\""}, "", "合計", "", "合計"},
      {{"STR_B=\"（\"", "STR_A=\"）\""}, "", "合計", " ", "合計"},
      // STR is the prefix too, S_STR the suffix; the last one given wins.
      {{"STR=a", "STR_B=b", "S_STR=c"}, "", "x", "1", "xb1c"},
      // The top item's separator goes between texts, not before the first.
      {{}, "・", "東京", "大阪", "東京・大阪"},
      {{}, "・", "", "大阪", "大阪"},
      // VALSTR stands in for a value that is there.
      {{"VALSTR=済"}, "", "検査", "yes", "検査済"},
      {{"VALSTR=済"}, "", "検査", "", "検査"},
      // SWAP: only into a blank top item.
      {{"SWAP=1"}, "", "own", "other", "own"},
      {{"SWAP=1"}, "/", "", "other", "other"},
      {{"SWAP=0"}, "", "own", "other", "ownother"},
      // CODECHG: digits to full-width (1), full-width digits back (2); the
      // classes not given stay as they are.
      {{"CODECHG=1"}, "", "", "No12", "No１２"},
      {{"CODECHG=0,1"}, "", "", "No12", "Ｎｏ12"},
      {{"CODECHG=2"}, "", "", "１２ab", "12ab"},
      // DATA lines are taken and do nothing.
      {{"DATA"}, "", "a", "b", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "(none)" : c.lines[0]);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ConnectOnce(c), c.expected);
  }
  EXPECT_EQ(Log(), "");
}

// TOP with two connect items: each appends once per record, after the top
// item's separator, whichever entry they follow; a retry after a reduction
// appends nothing again, and the next record starts from its own values.
TEST_F(ConnectTest, TopItemWithTwoConnectItemsAndSeparator) {
  ItemRegistry reg;
  reg.Top("T", &events, "、");
  reg.Connect("C1", {"TOPITEM=name", "STR_B=\"（\"", "STR_A=\"）\""});
  reg.Connect("C2", {"TOPITEM=name", "STR_A=様"});
  reg.makers["OTHER"] = [this] {
    auto* t = new TestItem(&events, "other");
    t->needSteps = 1;
    t->maxSteps = 2;
    return t;
  };
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=name,T", "ITEMSET=kana,C1", "ITEMSET=x,OTHER", "ITEMSET=title,C2"});
  ASSERT_EQ(pattern.SetDefPtr(&reg, &block, nullptr), 0);
  const char* records[][4] = {{"山田", "やまだ", "o", "殿"}, {"", "すずき", "o", "先生"}};
  const char* expected[] = {"山田、（やまだ）、殿様", "（すずき）、先生様"};
  for (int r = 0; r < 2; ++r) {
    pattern.SetItemValue("name", records[r][0]);
    pattern.SetItemValue("kana", records[r][1]);
    pattern.SetItemValue("x", records[r][2]);
    pattern.SetItemValue("title", records[r][3]);
    ASSERT_EQ(pattern.Layout(&block, nullptr), 0);
    EXPECT_EQ(ItemOf(pattern, "name")->value, expected[r]);
    // The other item needed a reduction: the pattern was fitted twice.
    EXPECT_EQ(ItemOf(pattern, "x")->fitCalls, 2 * (r + 1));
  }
}

// An item that shows another item's value borrows it once per record,
// before its first fit, whether or not it separates (OTHER as OTHERTOP);
// retries after a reduction do not borrow again.
TEST_F(ConnectTest, ShowOtherItemsBorrowOncePerRecord) {
  struct ShowOther : TestItem {
    using TestItem::TestItem;
    bool separates = false;
    int borrowed = 0;
    int IsDspOtherItem() override { return 1; }
    int IsSepItem() override { return separates ? 1 : 0; }
    void TakeOtherValue() override { ++borrowed; }
  };
  for (bool separates : {false, true}) {
    CatItemList entry;
    auto* item = new ShowOther(&events, "other");
    item->separates = separates;
    item->needSteps = 1;
    item->maxSteps = 1;
    entry.SetItem(item);
    EXPECT_EQ(entry.PlaceEntry(&block, &block, 1), 20);
    item->ReduceSize();
    EXPECT_EQ(entry.PlaceEntry(&block, &block, 0), 0);
    EXPECT_EQ(item->borrowed, 1) << separates;
  }
}

TEST_F(ConnectTest, MissingTopItemFailsTheResolve) {
  struct Case {
    std::vector<std::string> lines;
    const char* reported;
  };
  const Case cases[] = {{{}, "NULL"}, {{"TOPITEM=nowhere"}, "nowhere"}};
  for (const Case& c : cases) {
    ItemRegistry reg;
    reg.Top("T", &events, "");
    reg.Connect("C", c.lines);
    CdbItemPtrn pattern;
    Lines(pattern, {"ITEMSET=top,T", "ITEMSET=v,C"});
    EXPECT_EQ(pattern.SetDefPtr(&reg, &block, nullptr), -1) << c.reported;
    EXPECT_EQ(Log(), runtest::Cp932(std::string("［ポインタ設定エラー］\tオブジェクトのTOPITEM名:") +
                                    c.reported + "\r\n"));
    std::remove("ERR_u.LOG");
  }
}

TEST_F(ConnectTest, CloneKeepsTheDefinitionAndFindsItsOwnTopItem) {
  CConnectItem original;
  Feed(original, {"NAME=C", "TOPITEM=top", "STR_B=<", "STR_A=>", "VALSTR=v", "SWAP=1",
                  "CODECHG=1,0,0,2"});
  std::unique_ptr<CdbDefBase> copy(original.Clone());
  auto* c = dynamic_cast<CConnectItem*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->GetNamePtr(), "C");
  EXPECT_EQ(c->GetKind(), kKindConnectItem);
  EXPECT_EQ(c->GetFlags(), CConnectItem::kFixedText | CConnectItem::kSwap);
  EXPECT_EQ(c->GetCodeChg(), 0x801u);
  EXPECT_EQ(c->OutputItem(), 0);
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=top,X"});
  auto* top = new TopItem(&events, "top");
  pattern.GetItems()->SetItem(top);
  ASSERT_EQ(c->SetDefPtr(nullptr, pattern.GetItems()), 0);
  EXPECT_EQ(c->GetTopItem(), top);
  EXPECT_EQ(original.GetTopItem(), nullptr);
  // The value is converted (CODECHG 1: digits to full-width); VALSTR
  // stands in for it; SWAP: the top item is blank.
  c->SetValue("12");
  EXPECT_EQ(c->GetConnectValue(), "１２");
  c->Connect();
  EXPECT_EQ(top->value, "<v>");
}

// --- placeholders --------------------------------------------------------------------

TEST_F(ConnectTest, PlaceholderAttributesAndValues) {
  struct Case {
    std::vector<std::string> lines;
    int flags;
    const char* value;
    const char* kept;
    double ofsX, ofsY;
  };
  const Case cases[] = {
      {{"CHGCOL=1", "CHGPAGE=2"}, 3, "7", "7", 0, 0},
      {{"CHGCOL=0", "CHGPAGE=-1", "OFFSET_X=0"}, 0, "7", "7", 0, 0},
      // Offsets from record data move the writer's offset.
      {{"OFFSET_X=1"}, 0x10, "10", "10", 10, 0},
      {{"OFFSET_Y=1"}, 0x20, "-2.5", "-2.5", 0, -2.5},
      // Both apply, each to its own axis.
      {{"OFFSET_X=1", "OFFSET_Y=1"}, 0x30, "4", "4", 4, 4},
      {{"OFFSET_X=1"}, 0x10, "abc", "abc", 0, 0},
      // SUBSTLIST replaces a value it lists, after the offset was taken.
      {{"SUBSTLIST=1,一", "SUBSTLIST=2,二"}, 0, "2", "二", 0, 0},
      {{"SUBSTLIST=1,一", "SUBSTLIST=2,二"}, 0, "3", "3", 0, 0},
      {{"OFFSET_X=1", "SUBSTLIST=5,五"}, 0x10, "5", "五", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " " + c.value);
    g_OutFile.SetOffset(0.0, 0.0);
    CDummyItem item;
    Feed(item, c.lines);
    EXPECT_EQ(item.GetFlags(), c.flags);
    EXPECT_EQ(item.SetValue(c.value), 0);
    EXPECT_STREQ(item.GetValueStr(), c.kept);
    EXPECT_DOUBLE_EQ(g_OutFile.GetOfstX(), c.ofsX);
    EXPECT_DOUBLE_EQ(g_OutFile.GetOfstY(), c.ofsY);
  }
}

TEST_F(ConnectTest, PlaceholderAnswers) {
  CDummyItem item;
  Feed(item, {"NAME=D", "SUBSTLIST=a,3"});
  EXPECT_EQ(item.IsDummyItem(), 1);
  EXPECT_EQ(item.GetKind(), 0);
  EXPECT_EQ(item.HasValue(), 1);
  item.SetValue(" ");
  EXPECT_EQ(item.HasValue(), 0);  // only an empty value is none
  // The page-change kind and the integer value: 2 and 3 read as they are.
  struct Case {
    const char* value;
    int head;
  } cases[] = {{"2", 2}, {"3", 3}, {" 3", 3}, {"a", 3}, {"x", 0}, {"", 0}, {"-1", -1}};
  for (const Case& c : cases) {
    item.SetValue(c.value);
    EXPECT_EQ(item.GetHeadValue(), c.head) << c.value;
    EXPECT_EQ(item.GetValueInt(), c.head) << c.value;
  }
  item.SetValue("a");
  std::string out;
  item.GetValue(out);
  EXPECT_EQ(out, "3");
  EXPECT_EQ(item.OutputItem(), 0);
  EXPECT_EQ(Log(), "");
}

TEST_F(ConnectTest, PlaceholderCloneHasItsOwnList) {
  auto original = std::make_unique<CDummyItem>();
  Feed(*original, {"NAME=D", "OFFSET_Y=1", "SUBSTLIST=k,v"});
  original->SetValue("k");
  std::unique_ptr<CdbDefBase> copy(original->Clone());
  original.reset();
  auto* d = dynamic_cast<CDummyItem*>(copy.get());
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->GetNamePtr(), "D");
  EXPECT_EQ(d->GetFlags(), CDummyItem::kOffsetY);
  EXPECT_STREQ(d->GetValueStr(), "");  // values are the record's, not copied
  d->SetValue("k");
  EXPECT_STREQ(d->GetValueStr(), "v");
}

// ATTRITEM fields that the pattern does not hold become placeholder
// entries: they take the record's values and are read back by name.
TEST_F(ConnectTest, AddDummyMakesAPlaceholderEntry) {
  CatItemList empty;
  EXPECT_EQ(empty.AddDummy("F"), &empty);
  EXPECT_EQ(empty.GetDbName(), "F");
  EXPECT_EQ(empty.GetItem()->IsDummyItem(), 1);

  Template("T");
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  CatItemList* added = pattern.GetItems()->Next()->AddDummy("attr");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(pattern.GetItems()->Next()->Next(), added);
  EXPECT_EQ(added->Next(), nullptr);
  EXPECT_EQ(pattern.SetItemValue("attr", "red"), 0);
  std::string v;
  EXPECT_EQ(pattern.GetItems()->GetDbValue("attr", v), 0);
  EXPECT_EQ(v, "red");
  // The placeholder is no box: placing the pattern fits only the items.
  Events();
  ASSERT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"fit:T=0", "fit:T=0", "out:T", "out:T"}));
}

}  // namespace
