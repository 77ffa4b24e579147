// The text item kinds built on the standard text item, as the factory makes
// them from definition lines: what their values become (money amounts,
// times, table codes, parity positions, long names, affixes), what the
// show-other, alternate and fixed items take from the items they name, and
// their copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "layout/items/alt_item.h"
#include "layout/items/dsp_other_item.h"
#include "layout/items/dummy_item.h"
#include "layout/items/even_odd_item.h"
#include "layout/items/fixed_item.h"
#include "layout/items/midasi_item.h"
#include "layout/items/subst_item.h"
#include "layout/items/subst_table.h"
#include "layout/items/user_item.h"
#include "layout/page/page_text.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/style_fixture.h"
#include "pagefile/out_file_vusk.h"

namespace {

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

// The item an ITEMDEF of this TYPE and these lines makes.
template <class Item = CStdItem>
std::unique_ptr<Item> Make(const std::string& type, const std::vector<std::string>& lines = {}) {
  CDefParser parser;
  parser.SetLine("TYPE=" + type);
  parser.Classify();
  CdbDefBase* made = CreateItemByType(&parser, "I");
  Feed(*made, lines);
  auto* item = dynamic_cast<Item*>(made);
  EXPECT_NE(item, nullptr) << type;
  if (!item) delete made;
  return std::unique_ptr<Item>(item);
}

std::string Text(CStdItem& item, const char* value) {
  item.SetValue(value);
  return item.GetValueStr();
}

class TextItems : public styletest::StyleTest {};

TEST_F(TextItems, MoneyAmounts) {
  struct Case {
    const char* value;
    int keta;
    const char* text;
  };
  const Case cases[] = {
      {"1234567", 0, "￥123万4千5百67円"},
      {"12345", 2, "￥123万4千5百円"},
      {"1200", 3, "￥120万円"},
      {"35", 4, "￥35万円"},
      {"5", 0, "￥5円"},
      {"125", 3, "￥12万5千円"},
      {"1000000", 0, "￥100万円"},
      {"12300", 2, "￥123万円"},
      {"1020304", 0, "￥102万3百4円"},
      {"1234", 1, "￥1万2千3百40円"},
      {"3", 5, "￥30万円"},
      {"１２３４", 0, "￥１千２百３４円"},
      {"1,234", 0, "￥1,234円"},
      {"-5", 0, "￥-5円"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " KETA " + std::to_string(c.keta));
    auto item = Make("MONEY", {"UTYPE=1", "STR_B=￥", "STR_A=円", "KETA=" + std::to_string(c.keta)});
    EXPECT_EQ(Text(*item, c.value), c.text);
  }
  // An empty value is a blank item, not the last record's amount; NULLSTR
  // applies to it.
  auto item = Make("MONEY", {"UTYPE=1", "S_STR=円"});
  EXPECT_EQ(Text(*item, "1234"), "1千2百34円");
  EXPECT_EQ(Text(*item, ""), "");
  EXPECT_EQ(item->HasValue(), 1);
  auto withNull = Make("MONEY", {"UTYPE=1", "NULLSTR=―"});
  EXPECT_EQ(Text(*withNull, ""), "―");
  // Unit type 0 (the default) prints the amount as it stands.
  auto plain = Make("MONEY", {"STR_B=￥", "STR_A=円"});
  EXPECT_EQ(Text(*plain, "1234567"), "￥1234567円");
  std::unique_ptr<CdbDefBase> copy(withNull->Clone());
  EXPECT_EQ(static_cast<CStdItem&>(*copy).SetValue("12000"), 0);
  EXPECT_STREQ(copy->GetValueStr(), "1万2千");
}

TEST_F(TextItems, TimeInsertion) {
  struct Case {
    const char* value;
    const char* insert;
    int pos;
    const char* text;
  };
  const Case cases[] = {
      {"1230", ":", 2, "12:30"},
      {"1230", ":", 4, "1230"},  // four characters: no insertion
      {"1230", ":", 0, ":1230"},
      {"１２３０", ":", 4, "１２:３０"},
      {"", ":", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(c.pos));
    auto item = Make("TIME", {std::string("STR=") + c.insert, "STRPOS=" + std::to_string(c.pos)});
    EXPECT_EQ(Text(*item, c.value), c.text);
    std::unique_ptr<CdbDefBase> copy(item->Clone());
    EXPECT_EQ(Text(static_cast<CStdItem&>(*copy), c.value), c.text);
  }
  // Without a text to insert the value takes the standard rules.
  auto plain = Make("TIME", {"NULLSTR=--:--"});
  EXPECT_EQ(Text(*plain, "1230"), "1230");
  EXPECT_EQ(Text(*plain, ""), "--:--");
}

TEST_F(TextItems, SubstitutionTable) {
  runtest::WriteFile("codes.tbl", "// codes\r\n1?:A\r\n10:B\r\n2:C\r\n2:D\r\n");
  auto item = Make<CSubstItem>("SUBST", {"SFILE=codes.tbl"});
  EXPECT_EQ(Text(*item, "10"), "A");  // the first matching line wins
  EXPECT_EQ(Text(*item, "19"), "A");
  EXPECT_EQ(Text(*item, "2"), "C");
  EXPECT_EQ(Text(*item, "3"), "3");  // no match: the value
  EXPECT_EQ(Text(*item, "100"), "100");
  // A copy reads the table on its own first value.
  std::unique_ptr<CdbDefBase> copy(item->Clone());
  EXPECT_FALSE(static_cast<CSubstItem&>(*copy).GetTable().IsLoaded());
  EXPECT_EQ(Text(static_cast<CStdItem&>(*copy), "15"), "A");

  // A table that cannot be read passes values and is not tried again.
  auto missing = Make<CSubstItem>("SUBST", {"SFILE=none.tbl"});
  EXPECT_EQ(Text(*missing, "10"), "10");
  runtest::WriteFile("none.tbl", "10:X\r\n");
  EXPECT_EQ(Text(*missing, "10"), "10");
  EXPECT_EQ(Log(), "");
}

TEST_F(TextItems, EvenOddPositionAndFormat) {
  struct Case {
    const char* value;
    double x, y;
    const char* text;
  };
  const Case cases[] = {
      {"7", 150, 10, "No.7"}, {"-3", 150, 10, "No.-3"}, {"0", 20, 10, "No.0"},
      {"", 20, 10, "No."},    {"abc", 20, 10, "No.abc"}, {"12", 20, 10, "No.12"},
  };
  auto item = Make<CEvenOddItem>("EVENODD", {"EVENPOS=20,10", "ODDPOS=150,10", "FORMAT=No.%s"});
  EXPECT_EQ(item->HasOwnPos(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Text(*item, c.value), c.text);
    CDblPoint at;
    item->GetDefPos(&at);
    EXPECT_EQ(styletest::N(at.x) + "," + styletest::N(at.y),
              styletest::N(c.x) + "," + styletest::N(c.y));
  }
  // Formats come from definitions: only one "%s" with flags, width and
  // precision, and "%%"; anything else is a definition error and no format.
  std::string log;
  for (const char* bad : {"%s%s", "%n", "%d", "No.", "%"}) {
    SCOPED_TRACE(bad);
    auto refused = Make<CEvenOddItem>("EVENODD", {std::string("FORMAT=") + bad});
    EXPECT_EQ(Text(*refused, "5"), "5");
    log += testlog::DefErrLine("t.def", 7, ATR_FORMAT, bad);
  }
  auto padded = Make<CEvenOddItem>("EVENODD", {"FORMAT=[%-4s]%%"});
  EXPECT_EQ(Text(*padded, "7"), "[7   ]%");
  EXPECT_EQ(Log(), log);
}

TEST_F(TextItems, LongNamesSplitOntoTwoLines) {
  const std::string name19 = "東京都千代田区丸の内一丁目株式会社山田";
  auto chars = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += name19.substr(3 * i, 3);
    return s;
  };
  struct Case {
    int count;
    int splitAfter;  // 0: the marker in front
  };
  const Case cases[] = {{10, 0}, {11, 8}, {16, 8}, {17, 9}, {18, 9}, {19, 10}};
  auto item = Make("APSPC", {"LFCHAR=＃", "NOTBREAK=＠"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string v = chars(c.count);
    const std::string expected =
        c.splitAfter == 0 ? "＠" + v : v.substr(0, 3 * c.splitAfter) + "＃" + v.substr(3 * c.splitAfter);
    EXPECT_EQ(Text(*item, v.c_str()), expected);
  }
  // A line feed at the end is dropped and keeps the name on one line; one
  // inside is the user's own split.
  EXPECT_EQ(Text(*item, (chars(12) + "＃").c_str()), "＠" + chars(12));
  EXPECT_EQ(Text(*item, (chars(3) + "＃" + chars(12)).c_str()), chars(3) + "＃" + chars(12));
  // Without LFCHAR nothing is split; without NOTBREAK nothing is put in front.
  auto bare = Make("APSPC");
  EXPECT_EQ(Text(*bare, chars(19).c_str()), chars(19));
  EXPECT_EQ(Text(*bare, chars(5).c_str()), chars(5));
}

TEST_F(TextItems, AffixesJoinTheValueUnlessStyled) {
  struct Case {
    const char* type;
    std::vector<std::string> lines;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"POSTFIXED", {"STR=円"}, "100", "100円"},
      {"POSTFIXED", {"STR=円"}, "", ""},  // an empty value gets no affix
      {"POSTTOP", {"S_STR=円"}, "100", "100円"},
      {"PREFIXED", {"STR=￥"}, "100", "￥100"},
      {"PRETOP", {"STR_A=￥"}, "100", "￥100"},
      {"PREFIXED", {"STR=￥", "STYLEREF_B=S"}, "100", "100"},  // drawn apart
      {"PREPOSTFIXED", {"STR_B=（", "STR_A=）"}, "3", "（3）"},
      {"D_STANDARD", {"STR=（", "S_STR=）"}, "", ""},
      {"PPTOP", {"STR_B=（", "STR_A=）", "STYLEREF_A=S"}, "3", "（3"},
      {"PREPOSTFIXED", {"STR_B=（", "STR_A=）", "STYLEREF_B=S"}, "3", "3）"},
      {"PREPOSTFIXED", {"STR_B=（", "STR_A=）", "NULLSTR=なし"}, "", "なし"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    auto item = Make(c.type, c.lines);
    EXPECT_EQ(Text(*item, c.value), c.text);
    std::unique_ptr<CdbDefBase> copy(item->Clone());
    EXPECT_EQ(typeid(*copy), typeid(*item));
    EXPECT_EQ(copy->GetKind(), item->GetKind());
    EXPECT_EQ(Text(static_cast<CStdItem&>(*copy), c.value), c.text);
  }
  // Where each affix reports itself.
  auto post = Make("POSTFIXED", {"STR=円", "STYLEREF_A=S"});
  auto pre = Make("PREFIXED", {"STR=￥"});
  EXPECT_EQ(post->GetPostStr(), "円");
  EXPECT_EQ(post->GetPreStr(), "");
  EXPECT_EQ(pre->GetPreStr(), "￥");
  EXPECT_EQ(pre->GetPostStr(), "");
  EXPECT_EQ(pre->IsPrePostFixedItem(), 0);
  EXPECT_EQ(Make("OTHER")->IsPrePostFixedItem(), 1);
  // The alternate item takes no affix keywords.
  auto alt = Make("ALTITEM", {"STR=x"});
  EXPECT_EQ(Text(*alt, "v"), "v");
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 7, ATR_STR, "STR=x"));
}

// A pattern's entries: the named items are placeholders (or an affix item)
// that hold values.
class Entries {
 public:
  CdbDefBase* Add(const char* name, CdbDefBase* item = nullptr) {
    CatItemList* e = m_head.AddDummy(name);
    if (item) e->SetItem(item);
    return e->GetItem();
  }
  CatItemList* Head() { return &m_head; }

 private:
  CatItemList m_head;
};

TEST_F(TextItems, ShowOtherBorrowsOncePerRecord) {
  Entries entries;
  auto* other = static_cast<CStdItem*>(
      entries.Add("other", Make("PREPOSTFIXED", {"STR_B=［", "STR_A=］", "STYLEREF_A=S", "STYLEREF=S"}).release()));
  auto item = Make<CDspOtherItem>("OTHER", {"OTHERITEM=other", "STR_B=(", "STR_A=)", "STYLEREF=S"});
  CatDefTemp registry;
  styletest::ReadDef(registry, "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n");
  ASSERT_EQ(other->SetDefPtr(&registry, entries.Head()), 0);
  ASSERT_EQ(item->SetDefPtr(&registry, entries.Head()), 0);

  // No value of its own: the other item's text, the other item cleared, its
  // affixes taken.
  item->SetValue("");
  other->SetValue("7");
  EXPECT_STREQ(other->GetValueStr(), "［7");
  item->TakeOtherValue();
  EXPECT_STREQ(item->GetValueStr(), "(［7)");
  EXPECT_STREQ(other->GetValueStr(), "");
  EXPECT_EQ(item->GetPreStr(), "［");
  EXPECT_EQ(item->GetPostStr(), "］");
  // The next record has a value of its own: its own affixes frame it, and
  // the other item keeps its value without "off".
  item->SetValue("5");
  other->SetValue("8");
  item->TakeOtherValue();
  EXPECT_STREQ(item->GetValueStr(), "(5)");
  EXPECT_EQ(item->GetPostStr(), ")");
  EXPECT_STREQ(other->GetValueStr(), "［8");
  // With "off" an own value clears the other item.
  auto off = Make<CDspOtherItem>("OTHERTOP", {"OTHERITEM=other,off", "STYLEREF=S"});
  ASSERT_EQ(off->SetDefPtr(&registry, entries.Head()), 0);
  EXPECT_TRUE(off->ClearsOther());
  EXPECT_EQ(off->IsSepItem(), 1);
  off->SetValue("5");
  off->TakeOtherValue();
  EXPECT_STREQ(other->GetValueStr(), "");
  // Blank on both sides: nothing to take.
  off->SetValue("");
  off->TakeOtherValue();
  EXPECT_STREQ(off->GetValueStr(), "");

  auto lost = Make<CDspOtherItem>("OTHER", {"OTHERITEM=nobody"});
  EXPECT_EQ(lost->SetDefPtr(&registry, entries.Head()), -1210);
  EXPECT_EQ(Log(), LogLine("［ポインタ設定エラー］\tオブジェクトIの参照項目名:nobody"));
}

TEST_F(TextItems, ReferencesThatNameNoItem) {
  Entries entries;
  entries.Add("fig");
  CatDefTemp registry;
  styletest::ReadDef(registry, "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n");
  auto alt = Make<CAltItem>("ALTITEM", {"ALTNAME=nofig", "STYLEREF=S"});
  EXPECT_EQ(alt->SetDefPtr(&registry, entries.Head()), -1210);
  auto fixed = Make<CFixedItem>("FIXED", {"RELITEM=none", "STR=x", "STYLEREF=S"});
  EXPECT_EQ(fixed->SetDefPtr(&registry, entries.Head()), -1210);
  auto heading = Make<CMidasiItem>("MIDASI", {"UPPERITEM=none", "STYLEREF=S"});
  EXPECT_EQ(heading->SetDefPtr(&registry, entries.Head()), -1210);
  auto styled = Make("POSTFIXED", {"STR=x", "STYLEREF_A=NOSTYLE", "STYLEREF=S"});
  EXPECT_EQ(styled->SetDefPtr(&registry, entries.Head()), -1);
  EXPECT_EQ(Log(), LogLine("［ポインタ設定エラー］\tオブジェクトIのオールトアイテム名:nofig") +
                       LogLine("［ポインタ設定エラー］\tオブジェクトIの関連アイテム名:none") +
                       LogLine("［ポインタ設定エラー］\tオブジェクトIの関連アイテム名:none") +
                       LogLine("［ポインタ設定エラー］\tオブジェクトタイプの0803:NOSTYLE"));
}

TEST_F(TextItems, FixedTextFollowsItsRelatedItem) {
  Entries entries;
  CdbDefBase* rel = entries.Add("rel");
  CatDefTemp registry;
  styletest::ReadDef(registry, "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n");
  auto fixed = Make<CFixedItem>("FIXED", {"STR=様方", "RELITEM=rel", "STYLEREF=S"});
  ASSERT_EQ(fixed->SetDefPtr(&registry, entries.Head()), 0);
  EXPECT_EQ(fixed->IsFixedItem(), 1);
  EXPECT_STREQ(fixed->GetValueStr(), "様方");
  double size[2] = {40, 6};
  int pos = 0;
  // A blank related item: the item is not laid out (no composing, 0).
  rel->SetValue("");
  EXPECT_EQ(fixed->CheckFit(size, &pos), 0);
  EXPECT_EQ(fixed->OutputItem(), 0);
  rel->SetValue("x");
  EXPECT_EQ(fixed->CheckFit(size, &pos), 10);
  // The copy is a fixed item with its text.
  std::unique_ptr<CdbDefBase> copy(fixed->Clone());
  EXPECT_EQ(copy->IsFixedItem(), 1);
  EXPECT_STREQ(copy->GetValueStr(), "様方");
}

TEST_F(TextItems, UserItemOfTypeOne) {
  auto item = Make<CUserItem_1>("USER,1", {"CHARCNT=12"});
  EXPECT_EQ(item->GetUserType(), 1);
  EXPECT_EQ(item->GetCharCnt(), 12);
  EXPECT_EQ(item->GetKind(), 0x40F);
  item->GetTwoParts().state = CUserItem_1::kMeasured;
  item->GetTwoParts().splitPos = 6;
  item->ResetState(0);
  EXPECT_EQ(item->GetTwoParts().state, CUserItem_1::kUnset);
  EXPECT_EQ(item->GetTwoParts().splitPos, 0);
  std::unique_ptr<CdbDefBase> copy(item->Clone());
  auto* user = dynamic_cast<CUserItem_1*>(copy.get());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetCharCnt(), 12);
}

}  // namespace

namespace {

// A heading decides at every fit, and its value counts as printed only when
// it is written: values A, A, B print the first and the third; a fit retried
// before the output (after a reduction, in another pattern, on the next
// page) decides as the first one did.
TEST_F(TextItems, HeadingPrintsWhenItsValueChanges) {
  CatDefTemp registry;
  styletest::ReadDef(registry, "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n");
  Entries entries;
  auto* upper = static_cast<CMidasiItem*>(
      entries.Add("upper", Make<CMidasiItem>("MIDASI", {"STYLEREF=S", "SIZE=40,6"}).release()));
  auto heading = Make<CMidasiItem>(
      "MIDASI", {"STYLEREF=S", "SIZE=40,6", "UPPERITEM=upper", "LNSIZE=3", "PGFSTOFFSET=2,-4,1"});
  ASSERT_EQ(upper->SetDefPtr(&registry, entries.Head()), 0);
  ASSERT_EQ(heading->SetDefPtr(&registry, entries.Head()), 0);
  g_OutFile.OpenWrite("page");
  double size[2] = {40, 6};
  auto fit = [&](CMidasiItem& item, const char* value) {
    item.SetValue(value);
    int pos = 0;
    return item.CheckFit(size, &pos);
  };
  // The upper heading stays U; the lower goes A, A (retried), A, B.
  EXPECT_EQ(fit(*upper, "U"), 10);
  EXPECT_EQ(fit(*heading, "A"), 10);
  EXPECT_EQ(heading->IsMidasiOut(), 1);
  EXPECT_EQ(fit(*heading, "A"), 10);  // a retry before the output still prints
  EXPECT_EQ(heading->OutputItem(), 0);
  EXPECT_EQ(heading->GetPrintedValue(), "A");
  double units = 0.0;
  heading->AddLineSize(&units);
  EXPECT_EQ(units, 3.0);
  upper->OutputItem();
  // The next record: both unchanged: suppressed, no room, no line size.
  EXPECT_EQ(fit(*upper, "U"), 0);
  EXPECT_EQ(fit(*heading, "A"), 0);
  EXPECT_EQ(heading->IsMidasiOut(), 0);
  EXPECT_EQ(heading->IsMidasiChg(), 1);
  CDblPoint composed;
  heading->GetComposedSize(&composed);
  EXPECT_EQ(composed.x + composed.y, 0.0);
  units = 0.0;
  heading->AddLineSize(&units);
  EXPECT_EQ(units, 0.0);
  // The upper heading changes: the lower one prints with its old value.
  EXPECT_EQ(fit(*upper, "V"), 10);
  EXPECT_EQ(fit(*heading, "A"), 10);
  // A new value prints; standing first on a page it moves by its
  // page-first offset and hands it on with its count.
  fit(*upper, "V");
  upper->OutputItem();
  fit(*upper, "V");
  heading->SetCurPos(CDblPoint(10, 50));
  heading->SetFirstPos(CMidasiItem::kPageFirstFlag);
  EXPECT_EQ(fit(*heading, "B"), 10);
  CDblPoint at;
  heading->GetCurPos(&at);
  EXPECT_EQ(styletest::N(at.x) + "," + styletest::N(at.y), "12,46");
  double offset = 0.0;
  int count = 0;
  EXPECT_TRUE(heading->GetFirstOffset(&offset, &count));
  EXPECT_EQ(offset, -4.0);
  EXPECT_EQ(count, 1);
  heading->SetFirstPos(0);
  EXPECT_FALSE(heading->GetFirstOffset(&offset, &count));
  g_OutFile.Close();
  // A copy keeps what was printed and finds its own upper heading.
  std::unique_ptr<CdbDefBase> copy(heading->Clone());
  auto* h2 = dynamic_cast<CMidasiItem*>(copy.get());
  ASSERT_NE(h2, nullptr);
  EXPECT_EQ(h2->GetPrintedValue(), "A");
  EXPECT_EQ(h2->GetUpperItem(), nullptr);
}

}  // namespace

namespace {

// A placed figure as the alternate item sees it: its file name as value,
// its box, whether it was placed, and whether an alternate refers to it.
class Figure : public CdbBox {
 public:
  Figure() : CdbBox(0x423) {}
  std::string file;
  int placed = 0;
  int altRefs = 0;
  int SetValue(const char* v) override {
    file = v ? v : "";
    return 0;
  }
  int HasValue() override { return file.empty() || file == " " ? 1 : 0; }
  int IsPlaced() override { return placed; }
  void SetAltRef() override { ++altRefs; }
};

// The alternate item stands in the figure's box while the figure has a file
// name and prints only when the figure was not placed; a figure without a
// file name leaves it a normal text item.
TEST_F(TextItems, AlternateTextForAFigure) {
  CatDefTemp registry;
  styletest::ReadDef(registry, "<STYLEDEF\nNAME=S\nCSIZE=4\n>\n");
  Entries entries;
  auto* figure = static_cast<Figure*>(entries.Add("fig", new Figure));
  auto alt = Make<CAltItem>("ALTITEM", {"ALTNAME=fig", "STYLEREF=S", "SIZE=30,5"});
  ASSERT_EQ(alt->SetDefPtr(&registry, entries.Head()), 0);
  EXPECT_EQ(figure->altRefs, 1);
  alt->SetValue("写真なし");
  double size[2] = {30, 5};
  int pos = 0;
  // The figure has a file: the item takes its box, base point B L of the
  // figure's (10, 20) centred box of 40 by 30 turned to the item's own.
  figure->SetValue("a.eps");
  figure->SetCurPos(CDblPoint(30, 35));
  CDblPoint box(40, 30);
  figure->SetCurSize(&box);
  figure->SetHAlign('C');
  figure->SetVAlign('M');
  alt->SetHAlign('L');
  alt->SetVAlign('B');
  EXPECT_EQ(alt->CheckFit(size, &pos), 0);
  CDblPoint at, got;
  alt->GetCurPos(&at);
  alt->GetSize(&got);
  EXPECT_EQ(styletest::N(at.x) + "," + styletest::N(at.y), "10,20");
  EXPECT_EQ(styletest::N(got.x) + "," + styletest::N(got.y), "40,30");
  layout_test::PageText page;
  figure->placed = 1;
  EXPECT_EQ(alt->OutputItem(), 0);
  EXPECT_EQ(layout_test::PageText::Take(), "");
  figure->placed = 0;
  EXPECT_EQ(alt->OutputItem(), 0);
  EXPECT_NE(layout_test::PageText::Take().find("写真なし"), std::string::npos);
  // No file name: a normal text item in its own box.
  figure->SetValue("");
  pos = 0;
  EXPECT_EQ(alt->CheckFit(size, &pos), 10);
}

}  // namespace
