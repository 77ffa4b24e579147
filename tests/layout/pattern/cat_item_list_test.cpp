// Entries of a pattern: entry lines, lookups, value distribution, resolve,
// placement of one entry, geometry and the host's item records.
#include <gtest/gtest.h>

#include "layout/pattern/pattern_fixture.h"
#include "neworder/chg_info.h"
#include "orlath.h"
#include "recdata/dblink.h"

using namespace pattern_test;
using Strings = std::vector<std::string>;

namespace {

struct EntryCase {
  const char* line;
  const char* db;
  const char* def;
  int group;
  int pos;
  uint32_t flags;
};

}  // namespace

TEST_F(PatternTest, EntryLinesFillTheListInOrder) {
  const EntryCase cases[] = {
      {"ITEMSET=name,T_NAME", "name", "T_NAME", 0, 0, 0},
      {"ITEMSET=addr,T_ADDR,2,1", "addr", "T_ADDR", 2, 1, 0},
      {"ITEMSET=tel,T_TEL,0,3", "tel", "T_TEL", 0, 0, 0},  // "0": no group at all
      {"ITEMSET=zip,T_ZIP,3", "zip", "T_ZIP", 3, 0, 0},    // missing position reads "0"
      {"HITEMSET=head,T_HEAD,2,2", "head", "T_HEAD", 2, 2, 0x8001},
      {"INAME=photo", "photo", "photo", 0, 0, 0},
      {"INAME=kana,T_KANA,4,1", "kana", "T_KANA", 4, 1, 0},
      {"BLKITEM=inner,block", "inner,block", "inner,block", 0, 0, 0x0002},
      {"ITEMSET=big,T_BIG,257,1", "big", "T_BIG", 1, 1, 0},  // 8-bit group numbers
  };
  CdbItemPtrn pattern;
  for (const EntryCase& c : cases) Line(pattern, c.line);
  CatItemList* e = pattern.GetItems();
  for (const EntryCase& c : cases) {
    ASSERT_NE(e, nullptr) << c.line;
    EXPECT_EQ(e->GetDbName(), c.db) << c.line;
    EXPECT_EQ(e->GetDefName(), c.def) << c.line;
    EXPECT_EQ(e->GetGroup(), c.group) << c.line;
    EXPECT_EQ(e->GetGroupPos(), c.pos) << c.line;
    EXPECT_EQ(e->GetFlags(), c.flags) << c.line;
    e = e->Next();
  }
  EXPECT_EQ(e, nullptr);
}

TEST_F(PatternTest, OtherPatternLinesAreIgnoredAndNameIsKept) {
  CdbItemPtrn pattern;
  Lines(pattern, {"NAME=P1", "ITEMGAP=3", "ITEMSET=a,TA"});
  EXPECT_STREQ(pattern.GetNamePtr(), "P1");
  EXPECT_EQ(pattern.GetItems()->GetDbName(), "a");
  EXPECT_EQ(pattern.GetItems()->Next(), nullptr);
}

TEST_F(PatternTest, LookupsInBothDirections) {
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,TX", "ITEMSET=b,TB", "ITEMSET=a,TY", "ITEMSET=c,TX"});
  CatItemList* first = pattern.GetItems();
  CatItemList* second = first->Next();
  CatItemList* third = second->Next();
  CatItemList* fourth = third->Next();

  struct Case {
    CatItemList* from;
    const char* name;
    int dir;
    CatItemList* db;
    CatItemList* def;
  } cases[] = {
      {second, "a", CatItemList::kSearchBackward, first, nullptr},
      {second, "a", CatItemList::kSearchForward, third, nullptr},
      {second, "a", CatItemList::kSearchBoth, first, nullptr},  // backward first
      {third, "c", CatItemList::kSearchBackward, nullptr, nullptr},
      {third, "c", CatItemList::kSearchBoth, fourth, nullptr},
      {third, "a", CatItemList::kSearchBoth, third, nullptr},   // itself
      {second, "TX", CatItemList::kSearchForward, nullptr, fourth},
      {second, "TX", CatItemList::kSearchBoth, nullptr, first},
      {fourth, "TY", CatItemList::kSearchBackward, nullptr, third},
      {first, "zz", CatItemList::kSearchBoth, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from->FindDbName(c.name, c.dir), c.db) << c.name << " dir " << c.dir;
    EXPECT_EQ(c.from->FindDefName(c.name, c.dir), c.def) << c.name << " dir " << c.dir;
  }
}

TEST_F(PatternTest, BlockItemEntriesAreSearchedFirst) {
  // A block item whose current pattern holds an entry of the same name.
  CdbItemPtrn inner;
  Line(inner, "ITEMSET=x,TI");
  struct BlockItem : TestItem {
    CatItemList* entries = nullptr;
    using TestItem::TestItem;
    int IsBlockItem() override { return 1; }
    CatItemList* GetActiveEntries() override { return entries; }
    int SetItemValue(const char* name, const char* v) override {
      return entries->SetItemValue(name, v) == 0 ? 0 : 1;
    }
  };
  CdbItemPtrn outer;
  Lines(outer, {"ITEMSET=x,TO", "BLKITEM=blk"});
  auto* blk = new BlockItem(&events, "blk", kKindBlockItem);
  blk->entries = inner.GetItems();
  outer.GetItems()->Next()->SetItem(blk);
  inner.GetItems()->SetItem(new TestItem(&events, "inner-x"));

  CatItemList* fromBlock = outer.GetItems()->Next();
  EXPECT_EQ(fromBlock->FindDbName("x", CatItemList::kSearchBoth), inner.GetItems());
  EXPECT_EQ(outer.GetItems()->FindDbName("x", CatItemList::kSearchForward), outer.GetItems());
  // A record value reaches the block item's pattern, which answers for it.
  EXPECT_EQ(outer.SetItemValue("x", "v"), 0);
  EXPECT_EQ(dynamic_cast<TestItem*>(inner.GetItems()->GetItem())->value, "v");
}

TEST_F(PatternTest, RecordValuesReachEveryEntryOfTheName) {
  Template("T1", [](TestItem& i) { i.funcCond["X"] = "replaced"; });
  Template("T2");
  Template("TR", [](TestItem& i) { i.recNoInPage = true; });
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=n1,T2", "ITEMSET=dup,T2", "ITEMSET=dup,T2", "ITEMSET=fc,T1",
                  "ITEMSET=fc,T2", "ITEMSET=rec,TR", "ITEMSET=other,T2"});
  ASSERT_EQ(Resolve(pattern), 0);
  CatItemList* dup1 = pattern.GetItems()->Next();
  CatItemList* dup2 = dup1->Next();
  auto value = [](CatItemList* e) { return dynamic_cast<TestItem*>(e->GetItem())->value; };

  EXPECT_EQ(pattern.SetItemValue("dup", "v1"), 0);
  EXPECT_EQ(value(dup1), "v1");
  EXPECT_EQ(value(dup2), "v1");

  // The first entry's FUNCCOND replaces the value and ends the distribution.
  EXPECT_EQ(pattern.SetItemValue("fc", "X"), 0);
  EXPECT_EQ(value(dup2->Next()), "replaced");
  EXPECT_EQ(value(dup2->Next()->Next()), "");
  EXPECT_EQ(pattern.SetItemValue("fc", "Y"), 0);
  EXPECT_EQ(value(dup2->Next()->Next()), "Y");

  // "#RECNOINPG" goes only to the items that ask for it.
  EXPECT_EQ(pattern.SetItemValue("#RECNOINPG", "7"), 0);
  EXPECT_EQ(ItemOf(pattern, "rec")->value, "7");
  EXPECT_EQ(ItemOf(pattern, "other")->value, "");
  EXPECT_EQ(ItemOf(pattern, "n1")->value, "");

  EXPECT_EQ(pattern.SetItemValue("nobody", "v"), -1);
  std::string out;
  EXPECT_EQ(pattern.GetItems()->GetDbValue("dup", out), 0);
  EXPECT_EQ(out, "v1");
  EXPECT_EQ(pattern.GetItems()->GetDbValue("nobody", out), -1);
}

TEST_F(PatternTest, PutValueFillsBlankItemsButTheLast) {
  Template("T");
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T", "ITEMSET=c,T", "ITEMSET=d,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  ItemOf(pattern, "b")->value = "has";
  Events();

  // a and c are blank with a later blank after them; d is the last blank.
  pattern.PutValue("p1");
  EXPECT_EQ(ItemOf(pattern, "a")->value, "p1");
  EXPECT_EQ(ItemOf(pattern, "b")->value, "has");
  EXPECT_EQ(ItemOf(pattern, "c")->value, "p1");
  EXPECT_EQ(ItemOf(pattern, "d")->value, "");
  pattern.PutValue("p2");  // only d is blank now: nothing is stored
  EXPECT_EQ(ItemOf(pattern, "a")->value, "p1");
  EXPECT_EQ(ItemOf(pattern, "d")->value, "");

  // With only one item lacking a value nothing is stored.
  CdbItemPtrn one;
  Lines(one, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(one), 0);
  ItemOf(one, "a")->value = "x";
  Events();
  one.PutValue("v");
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(ItemOf(one, "b")->value, "");
}

TEST_F(PatternTest, ResolveFailuresAreReported) {
  Template("T");
  CdbItemPtrn missing;
  Lines(missing, {"ITEMSET=a,T", "ITEMSET=b,NOPE"});
  EXPECT_EQ(Resolve(missing), -1210);
  EXPECT_NE(missing.GetItems()->GetItem(), nullptr);

  CdbItemPtrn headless;
  Lines(headless, {"GROUP=1,3", "ITEMSET=a,T,1,2"});
  EXPECT_EQ(Resolve(headless), -1);

  // An item that refuses its own resolve fails the entries with -1.
  struct Refusing : TestItem {
    using TestItem::TestItem;
    int SetDefPtr(CatDefTemp*, CatItemList*) override { return -5; }
  };
  struct RefusingRegistry : TestRegistry {
    CdbDefBase* SearchItemPtr(const char*) override { return new Refusing(nullptr, "r"); }
  } refusing;
  CdbItemPtrn itemError;
  Lines(itemError, {"ITEMSET=a,T"});
  EXPECT_EQ(itemError.SetDefPtr(&refusing, &block, nullptr), -1);

  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトbのリスト中の項目名:NOPE\r\n") +
                       "CatGroupList::SetDefPtr\r\n");
}

TEST_F(PatternTest, ResolvedItemsHangUnderTheBlockAndSoDoesThePattern) {
  Template("T");
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  EXPECT_EQ(pattern.GetParentUnchecked(), &block);
  EXPECT_EQ(ItemOf(pattern, "a")->GetParentUnchecked(), &block);
  EXPECT_EQ(ItemOf(pattern, "b")->GetParentUnchecked(), &block);
}

TEST_F(PatternTest, PlaceEntryWalksTheContinuationAreas) {
  struct Case {
    int firstAnswer;
    int secondAnswer;
    int result;
    int secondCalls;
  } cases[] = {
      {10, 0, 0, 0},    // the text ended in the first area
      {11, 0, 0, 0},
      {0, 0, 0, 1},     // both areas placed
      {0, 20, 20, 1},   // the last area's answer
      {-7, 0, -7, 0},   // an error at once
  };
  for (const Case& c : cases) {
    CatItemList entry;
    auto* first = new TestItem(&events, "a");
    TestItem second(&events, "a2");
    first->chainResult = c.firstAnswer;
    second.chainResult = c.secondAnswer;
    if (c.firstAnswer < 0) first->fitError = c.firstAnswer;
    first->nextArea = &second;
    first->value = "v";
    entry.SetItem(first);
    EXPECT_EQ(entry.PlaceEntry(&block, &block, 1), c.result) << c.firstAnswer;
    EXPECT_EQ(second.fitCalls, c.secondCalls) << c.firstAnswer;
    EXPECT_EQ(first->lastShow, 1);
  }
}

TEST_F(PatternTest, PlaceEntryPreparesValuesOnTheFirstAttemptOnly) {
  CatItemList entry;
  auto* item = new TestItem(&events, "a");
  entry.SetItem(item);
  entry.PlaceEntry(&block, &block, 1);
  entry.PlaceEntry(&block, &block, 0);
  EXPECT_EQ(item->prepareCalls, 1);
  // A blank value is placed hidden.
  EXPECT_EQ(item->lastShow, 0);

  // Connected items are not placed at all.
  CatItemList connect;
  auto* c = new TestItem(&events, "c", kKindConnectItem);
  connect.SetItem(c);
  EXPECT_EQ(connect.PlaceEntry(&block, &block, 1), 0);
  EXPECT_EQ(c->fitCalls, 0);
  CDblPoint pos, size;
  double len = 0.0;
  EXPECT_EQ(connect.GetBox(&pos, &size), 0);
  EXPECT_EQ(connect.GetInfoBox(&pos, &size, &len), 0);
}

TEST_F(PatternTest, GeometryOfAnEntry) {
  CatItemList entry;
  auto* item = new TestItem(&events, "a");
  item->Place(50.0, 40.0, 20.0, 10.0);
  item->SetHAlign('R');
  item->SetVAlign('T');
  item->lineLen = 12.5;
  item->charSize = 3.5;
  item->rate = -80.0;
  entry.SetItem(item);
  item->value = "v";
  ASSERT_EQ(entry.PlaceEntry(&block, &block, 1), 0);

  CDblPoint pos, size;
  ASSERT_EQ(entry.GetBox(&pos, &size), 1);
  EXPECT_DOUBLE_EQ(pos.x, 30.0);  // right base point: x minus the width
  EXPECT_DOUBLE_EQ(pos.y, 30.0);  // top base point: y minus the height
  EXPECT_DOUBLE_EQ(size.x, 20.0);

  CDblPoint min(100.0, 100.0), max(0.0, 0.0);
  entry.AddExtent(&min, &max);
  EXPECT_DOUBLE_EQ(min.x, 30.0);
  EXPECT_DOUBLE_EQ(min.y, 30.0);
  EXPECT_DOUBLE_EQ(max.x, 50.0);
  EXPECT_DOUBLE_EQ(max.y, 40.0);

  double len = 0.0;
  ASSERT_EQ(entry.GetInfoBox(&pos, &size, &len), 1);
  EXPECT_DOUBLE_EQ(len, 12.5);
  EXPECT_DOUBLE_EQ(pos.x, 30.0);
  double cs = 0.0, rate = 0.0;
  EXPECT_EQ(entry.GetInfoStyle(&cs, &rate), 0);
  EXPECT_DOUBLE_EQ(cs, 3.5);
  EXPECT_DOUBLE_EQ(rate, -80.0);

  // A free axis reports the laid-out size, a fixed axis the defined one.
  item->SetFreeSize(1);
  CDblPoint laidOut(7.0, 4.0);
  item->SetCurSize(&laidOut);
  ASSERT_EQ(entry.GetInfoBox(&pos, &size, &len), 1);
  EXPECT_DOUBLE_EQ(size.x, 7.0);
  EXPECT_DOUBLE_EQ(size.y, 10.0);
}

TEST_F(PatternTest, HostItemRecordsInAndOut) {
  Template("T", [](TestItem& i) { i.Place(0, 0, 10, 10); });
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(pattern), 0);

  iteminfo recs[2] = {};
  recs[0].pszName = "b";
  recs[0].dWidth = 30.0;
  recs[0].dHeight = 15.0;
  recs[0].pszValue = "host text";
  recs[1].pszName = "a";
  recs[1].pszValue = nullptr;
  recs[1].dWidth = 5.0;
  recs[1].dHeight = 6.0;
  EXPECT_EQ(pattern.ApplyItemInfo(recs, 2), 0);
  EXPECT_EQ(ItemOf(pattern, "b")->value, "host text");
  EXPECT_DOUBLE_EQ(ItemOf(pattern, "b")->DefinedSize().x, 30.0);
  EXPECT_DOUBLE_EQ(ItemOf(pattern, "b")->DefinedSize().y, 15.0);

  ASSERT_EQ(pattern.Layout(&block, nullptr), 0);
  CDblPoint laidOut(22.0, 11.0);
  ItemOf(pattern, "b")->SetCurSize(&laidOut);
  // After the layout the records of box items read 0.0 x 0.0 and the
  // boxes forget their laid-out size: records handed in again give no
  // size of this record to the next.
  EXPECT_EQ(pattern.ResetItemInfo(recs, 2), 0);
  EXPECT_DOUBLE_EQ(recs[0].dWidth, 0.0);
  EXPECT_DOUBLE_EQ(recs[0].dHeight, 0.0);
  EXPECT_DOUBLE_EQ(recs[1].dWidth, 0.0);
  EXPECT_DOUBLE_EQ(recs[1].dHeight, 0.0);
  CDblPoint cur;
  ItemOf(pattern, "b")->GetSize(&cur);
  EXPECT_DOUBLE_EQ(cur.x, 0.0);
  EXPECT_DOUBLE_EQ(cur.y, 0.0);
  EXPECT_DOUBLE_EQ(ItemOf(pattern, "b")->DefinedSize().x, 30.0);

  iteminfo unknown[2] = {};
  unknown[0].pszName = "zz";
  unknown[1].pszName = "a";
  unknown[1].pszValue = "never";
  // A record naming an item the pattern does not hold: reported (the
  // pointer-setting report), and no record of the call is applied.
  EXPECT_EQ(pattern.ApplyItemInfo(unknown, 2), -1210);
  EXPECT_NE(ItemOf(pattern, "a")->value, "never");
  EXPECT_EQ(pattern.ResetItemInfo(unknown, 2), -1);
}

TEST_F(PatternTest, ResolveChecksFieldNamesAndHandsOverHostSettings) {
  CdbDbLink link;
  {
    CDefParser p;
    p.PushObj(&link);
    for (const char* l : {"FILETYPE=CSV1(,\"2)", "ITEM=ID,NAME", ">"}) {
      p.SetLine(l);
      p.Step();
    }
  }
  Template("T");
  Template("FIX", [](TestItem& i) { i.fixedItem = true; });
  Template("FIG", [](TestItem&) {});
  registry.kinds["FIG"] = kKindCadItem;
  g_PrgMode.AddTrgComItem("NAME", 0, 0, 0, 0, 0, 0, 0x24);
  g_PrgMode.m_strLFChar = "|";
  g_PrgMode.m_nLFCharSet = 1;

  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=ID,T", "ITEMSET=NAME,T", "ITEMSET=@DUMMY2,T", "ITEMSET=WRONG,T",
                  "ITEMSET=CONST,FIX", "ITEMSET=PIC,FIG"});
  // Unknown field names are warned about and the resolve goes on.
  ASSERT_EQ(pattern.SetDefPtr(&registry, &block, &link), 0);
  EXPECT_EQ(Log(), runtest::Cp932("[PATTERNDEF]中のデータベース項目名 [WRONG] が間違っています\r\n"
                                  "[PATTERNDEF]中のデータベース項目名 [PIC] が間違っています\r\n"));
  // Text items take the trigger record of their field and the line-feed
  // characters; other items do not.
  EXPECT_EQ(ItemOf(pattern, "NAME")->trgFlags, 0x26);  // the record's flag word
  EXPECT_EQ(ItemOf(pattern, "ID")->trgFlags, -1);
  EXPECT_EQ(ItemOf(pattern, "ID")->lfChars, "|");
  EXPECT_EQ(ItemOf(pattern, "PIC")->lfChars, "");
}

TEST_F(PatternTest, ReferenceLookupsForTheItemOrder) {
  Template("T");
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T", "ITEMSET=c,T", "ITEMSET=d,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  TestItem* a = ItemOf(pattern, "a");
  TestItem* b = ItemOf(pattern, "b");
  TestItem* c = ItemOf(pattern, "c");
  TestItem outside(nullptr, "x");
  CatItemList* ea = pattern.GetItems();
  CatItemList* eb = ea->Next();
  CatItemList* ec = eb->Next();
  CatItemList* ed = ec->Next();
  a->RelY().SetRefObj(c);
  b->RelX().SetRefObj(&outside);
  ItemOf(pattern, "d")->areaType = 0;
  ec->SetVisitState(2);

  CatItemList* found = nullptr;
  EXPECT_EQ(ea->GetRefEntry(&found, 1), 2);  // c, already visited
  EXPECT_EQ(found, ec);
  EXPECT_EQ(ea->GetRefEntry(&found, 0), 10);   // no X target
  EXPECT_EQ(eb->GetRefEntry(&found, 0), -2);   // target outside the list
  EXPECT_EQ(ed->GetRefEntry(&found, 0), 3);    // no area
  ec->SetVisitState(3);
  EXPECT_EQ(ec->GetVisitState(), 3);

  // LASTITEM continuation: the entry whose item continues another.
  c->lastItem = true;
  c->lastItemRef = a;
  EXPECT_EQ(ea->FindContRef(a, CatItemList::kSearchForward), ec);
  EXPECT_EQ(ed->FindContRef(a, CatItemList::kSearchBackward), ec);
  EXPECT_EQ(ed->FindContRef(a, CatItemList::kSearchForward), nullptr);
  EXPECT_EQ(ea->FindItem(b, CatItemList::kSearchForward), eb);
  EXPECT_EQ(ec->FindItem(b, CatItemList::kSearchForward), nullptr);
}

TEST_F(PatternTest, ChangeInformationOfTheHostReachesTheItems) {
  struct ResetRows {
    ~ResetRows() { g_ChgInfo.Reset(); }
  } resetRows;
  Template("T", [](TestItem& i) { i.Place(0, 0, 12.5, 4); });
  Template("ALT", [](TestItem& i) { i.Place(0, 0, 30, 4); });
  g_ChgInfo.Set("b", "SWAPITEM", "ALT", ChgValueForm::kText);
  g_ChgInfo.Set("a", "TEXTPOS", "TL", ChgValueForm::kText);
  g_ChgInfo.Set("*", "CP", "2", ChgValueForm::kText);
  g_ChgInfo.AddQuery("b", "XSIZE");

  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  // SWAPITEM puts another template in the field's place.
  EXPECT_DOUBLE_EQ(ItemOf(pattern, "b")->DefinedSize().x, 30.0);
  // Overrides by name and for every item, in the order of the rows.
  const std::string textpos = std::to_string(kChgTextPos) + ":TL";
  const std::string cp = std::to_string(kChgCp) + ":2";
  EXPECT_EQ(ItemOf(pattern, "a")->chgApplied, (std::vector<std::string>{textpos, cp}));
  // The SWAPITEM row changes nothing in the item.
  EXPECT_EQ(ItemOf(pattern, "b")->chgApplied, (std::vector<std::string>{cp}));
  // Queries are answered by the item.
  double width = 0.0;
  EXPECT_TRUE(g_ChgInfo.GetAnswer("b", "XSIZE", &width));
  EXPECT_DOUBLE_EQ(width, 30.0);

  // A swap to a template that does not exist names the template sought.
  g_ChgInfo.Set("a", "SWAPITEM", "GONE", ChgValueForm::kText);
  CdbItemPtrn swapped;
  Lines(swapped, {"ITEMSET=a,T"});
  EXPECT_EQ(Resolve(swapped), -1210);
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトaのリスト中の項目名:GONE\r\n"));
}

TEST_F(PatternTest, AreaReferencesAreResolvedFromTheRegistry) {
  CdbRelArea area;
  registry.areas["AR"] = &area;
  Template("T", [](TestItem& i) { i.refName = "AR"; });
  Template("MISSING", [](TestItem& i) { i.refName = "NONE"; });
  Template("REFUSING", [](TestItem& i) {
    i.refName = "AR";
    i.refusesArea = true;
  });
  CdbItemPtrn pattern;
  Lines(pattern, {"ITEMSET=a,T", "ITEMSET=b,T"});
  ASSERT_EQ(Resolve(pattern), 0);
  // One definition shared by both items.
  EXPECT_EQ(ItemOf(pattern, "a")->areaDef, &area);
  EXPECT_EQ(ItemOf(pattern, "b")->areaDef, &area);

  CdbItemPtrn missing;
  Lines(missing, {"ITEMSET=m,MISSING"});
  EXPECT_EQ(Resolve(missing), -1210);
  CdbItemPtrn refusing;
  Lines(refusing, {"ITEMSET=r,REFUSING"});
  EXPECT_EQ(Resolve(refusing), -1210);
  // The registry reports the name it did not find, the item the area it
  // could not take.
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトタイプの0000:NONE\r\n"
                                  "［ポインタ設定エラー］\tオブジェクトmのエリア参照中のエリア名:NONE\r\n"
                                  "［ポインタ設定エラー］\tオブジェクトrのエリア参照中のエリア名:AR\r\n"));
}
