// The placement order of the interactive modes: items after the items they
// refer to, continuations behind the item they continue, leaders last, and
// circular references reported, in time linear in the pattern's size.
#include <algorithm>
#include <ctime>
#include <map>

#include "control/prg_mode.h"
#include "layout/area/area_fixture.h"
#include "neworder/chg_info.h"
#include "neworder/new_order.h"

using area_test::AreaTest;
using area_test::TestTextItem;
using runtest::Cp932;
using V = std::vector<std::string>;

namespace {

std::string Cycle(const char* name) {
  return Cp932(std::string("［循環参照エラー］\t項目[") + name + "]が自分の位置を参照しています\r\n");
}

class OrderTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    g_PrgMode.m_cDqvMode = 1;
  }
  // One ITEMDEF per (name, lines); the pattern P holds them in that order,
  // each under its own name as database name.
  void Define(const std::vector<std::pair<std::string, std::string>>& items,
              const std::string& type = "STANDARD") {
    std::string text;
    std::string pattern = "<PATTERNDEF\nNAME=P\n";
    for (const auto& [name, lines] : items) {
      const bool leader = name.rfind("LEAD", 0) == 0;
      const bool cont = name.rfind("CONT", 0) == 0;
      text += "<ITEMDEF\nNAME=T_" + name + "\nTYPE=" +
              (leader ? std::string("LEADER") : cont ? type + ",CONT" : type) + "\n" + lines +
              "\n>\n";
      pattern += "ITEMSET=" + name + ",T_" + name + "\n";
    }
    Read(text + pattern + ">\n");
  }
};

TEST_F(OrderTest, ItemsFollowTheItemsTheyReferTo) {
  Define({{"C", "XPOS=1,L,B,R"}, {"FREE1", ""}, {"B", "YPOS=1,T,A,B"}, {"A", ""}, {"FREE2", ""}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"FREE1", "FREE2", "A", "B", "C"}));
  // Without the interactive modes the definition's order stands where it
  // places every item after the items it refers to ...
  g_PrgMode.m_cDqvMode = 0;
  Define({{"FREE1", ""}, {"A", ""}, {"B", "YPOS=1,T,A,B"}, {"FREE2", ""}, {"C", "XPOS=1,L,B,R"}});
  p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"FREE1", "A", "B", "FREE2", "C"}));
  // ... and items placed against later ones are ordered as in those modes.
  Define({{"C", "XPOS=1,L,B,R"}, {"B", "YPOS=1,T,A,B"}, {"A", ""}});
  p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"A", "B", "C"}));
  // DqvVuskMain's mode orders them too.
  g_PrgMode.m_cDqvMainMode = 1;
  Define({{"C", "XPOS=1,L,B,R"}, {"B", "YPOS=1,T,A,B"}, {"A", ""}});
  p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"A", "B", "C"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(OrderTest, ItemsReferringToEachOtherFailThePattern) {
  Define({{"FREE", ""}, {"X", "XPOS=1,L,Y,R"}, {"Y", "YPOS=1,T,X,B"}});
  CdbItemPtrn* p = Pattern("P");
  EXPECT_EQ(Resolve(p), -1213);
  EXPECT_EQ(Log(), Cycle("X"));
  // Nothing moved.
  EXPECT_EQ(Order(p), (V{"FREE", "X", "Y"}));
}

TEST_F(OrderTest, AnItemReferringToItselfIsCaught) {
  g_PrgMode.m_cDqvMode = 0;
  Define({{"A", ""}, {"S", "XPOS=0,L,P,L"}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  // The resolve refuses a relation to the item itself; set it by hand.
  TestTextItem* s = Item(p, "S");
  s->GetRelation(0)->SetRefObj(s);
  CNewOrder order;
  EXPECT_EQ(order.ReorderItems(p->GetItems()), 0);
  EXPECT_EQ(Log(), Cycle("S"));
}

TEST_F(OrderTest, ARelationOutsideThePatternIsFree) {
  g_PrgMode.m_cDqvMode = 0;
  Define({{"B", "XPOS=0,L,A,R"}, {"A", "XPOS=0,L,P,L"}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  TestTextItem outside;
  Item(p, "A")->GetRelation(0)->SetRefObj(&outside);
  CNewOrder order;
  ASSERT_EQ(order.ReorderItems(p->GetItems()), 1);
  V names;
  for (CatItemList* e = order.GetHead(); e; e = e->Next()) names.push_back(e->GetDbName());
  EXPECT_EQ(names, (V{"A", "B"}));
}

TEST_F(OrderTest, LeadersComeLastAlsoWhenTheyReferToItems) {
  Define({{"LEAD1", "XPOS=0,L,A,R\nYPOS=0,B,B,T"},
          {"Z", "XPOS=1,L,LEAD1,R"},
          {"A", ""},
          {"LEAD2", ""},
          {"B", "XPOS=1,L,A,R"},
          {"FREE", ""}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  // An item placed against a leader comes after that leader.
  EXPECT_EQ(Order(p), (V{"FREE", "A", "B", "LEAD1", "Z", "LEAD2"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(OrderTest, ContinuationsStayBehindTheItemTheyContinue) {
  Define({{"L2", "LASTITEM=L1"},
          {"X", ""},
          {"Y", "XPOS=0,L,CONTH,R"},
          {"L1", "LASTITEM=CONTH"},
          {"CONTH", ""},
          {"W", "YPOS=0,T,X,B"}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"X", "W", "CONTH", "L1", "L2", "Y"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(OrderTest, ContinuationCyclesAreCircularReferences) {
  // CONTH's text goes on in L1 and L2, and CONTH continues L2.
  Define({{"CONTH", "LASTITEM=L2"}, {"L1", "LASTITEM=CONTH"}, {"L2", "LASTITEM=L1"}});
  CdbItemPtrn* p = Pattern("P");
  EXPECT_EQ(Resolve(p), -1213);
  EXPECT_EQ(Log(), Cycle("CONTH"));
  std::filesystem::remove("ERR_u.LOG");
  // An item that continues itself.
  Define({{"A", ""}, {"CONTSELF", "LASTITEM=CONTSELF"}});
  p = Pattern("P");
  EXPECT_EQ(Resolve(p), -1213);
  EXPECT_EQ(Log(), Cycle("CONTSELF"));
}

// A ladder of diamonds: J(i) refers to A(i) and B(i), which both refer to
// J(i-1). Every path through it is walked once.
std::vector<std::pair<std::string, std::string>> Ladder(int rungs) {
  std::vector<std::pair<std::string, std::string>> items;
  std::string below = "J0";
  items.push_back({"J0", ""});
  for (int i = 1; i <= rungs; ++i) {
    const std::string n = std::to_string(i);
    items.push_back({"J" + n, "XPOS=0,L,A" + n + ",R\nYPOS=0,T,B" + n + ",B"});
    items.push_back({"A" + n, "XPOS=0,L," + below + ",R"});
    items.push_back({"B" + n, "YPOS=0,T," + below + ",B"});
    below = "J" + n;
  }
  return items;
}

// Thread CPU time of f, in milliseconds: the figure of a loaded machine.
template <class F>
double CpuMs(F f) {
  timespec a{}, b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
}

TEST_F(OrderTest, DiamondLaddersAreOrderedAndCyclesBehindThemFound) {
  const int rungs = 40;
  auto items = Ladder(rungs);
  std::reverse(items.begin(), items.end());
  Define(items);
  CdbItemPtrn* p = Pattern("P");
  int resolved = -1;
  EXPECT_LT(CpuMs([&] { resolved = Resolve(p); }), 2000.0);
  ASSERT_EQ(resolved, 0);
  // Every item after what it refers to.
  V order = Order(p);
  ASSERT_EQ(order.size(), items.size());
  EXPECT_EQ(order.front(), "J0");
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < order.size(); ++i) at[order[i]] = i;
  for (int i = 1; i <= rungs; ++i) {
    const std::string n = std::to_string(i);
    const std::string below = "J" + std::to_string(i - 1);
    EXPECT_LT(at[below], at["A" + n]);
    EXPECT_LT(at[below], at["B" + n]);
    EXPECT_LT(at["A" + n], at["J" + n]);
    EXPECT_LT(at["B" + n], at["J" + n]);
  }
  // A cycle hanging from the top of the ladder.
  items = Ladder(rungs);
  items.push_back({"C1", "XPOS=0,L,J" + std::to_string(rungs) + ",R\nYPOS=0,T,C2,B"});
  items.push_back({"C2", "XPOS=0,L,C1,R"});
  Define(items);
  p = Pattern("P");
  EXPECT_EQ(Resolve(p), -1213);
  EXPECT_EQ(Log(), Cycle("C1"));
}

// 10,000 items, each placed against the one defined after it.
TEST_F(OrderTest, LongChainDefinedBackwardsIsOrderedQuickly) {
  g_PrgMode.m_cDqvMode = 0;
  const int n = 10000;
  std::string text = "<ITEMDEF\nNAME=T\nTYPE=STANDARD\n>\n<PATTERNDEF\nNAME=P\n";
  for (int i = n - 1; i >= 0; --i) text += "ITEMSET=E" + std::to_string(i) + ",T\n";
  Read(text + ">\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  std::vector<TestTextItem*> items(n);
  for (CatItemList* e = p->GetItems(); e; e = e->Next())
    items[static_cast<size_t>(std::stoi(e->GetDbName().substr(1)))] = dynamic_cast<TestTextItem*>(e->GetItem());
  for (TestTextItem* item : items) item->SetChgAttr(kChgXPos, nullptr, "1,L,E,R");
  // Five rounds, each against the order the round before left: E(i)
  // refers to E(i-1) in the even rounds, to E(i+1) in the odd ones. The
  // best round counts: a loaded machine slows some of them down.
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const bool up = round % 2 == 0;
    for (int i = 0; i < n; ++i) {
      const int target = up ? i - 1 : i + 1;
      items[static_cast<size_t>(i)]->GetRelation(0)->SetRefObj(
          target >= 0 && target < n ? items[static_cast<size_t>(target)] : nullptr);
    }
    CNewOrder order;
    int r = 0;
    best = std::min(best, CpuMs([&] { r = order.ReorderItems(p->GetItems()); }));
    ASSERT_EQ(r, 1);
    int i = 0;
    for (CatItemList* e = order.GetHead(); e; e = e->Next(), ++i)
      ASSERT_EQ(e->GetDbName(), "E" + std::to_string(up ? i : n - 1 - i));
    EXPECT_EQ(i, n);
  }
  RecordProperty("reorder_ms", std::to_string(best));
#ifdef NDEBUG
  // A few milliseconds here, 5.5 while the machine runs the whole test
  // suite beside it; an order found pair by pair would take hundreds.
  EXPECT_LT(best, 40.0);
#else
  EXPECT_LT(best, 1000.0);  // instrumented builds
#endif
}

// The pattern keeps its first entry among the others after a reordering;
// copies and deletion follow the new order.
TEST_F(OrderTest, ReorderedPatternsAreClonedAndDeleted) {
  Define({{"C", "XPOS=1,L,B,R"}, {"B", "YPOS=1,T,A,B"}, {"A", ""}, {"LEAD", "XPOS=0,L,A,R"}});
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  EXPECT_EQ(Order(p), (V{"A", "B", "C", "LEAD"}));
  EXPECT_NE(p->GetPlacementHead(), p->GetItems());
  std::unique_ptr<CdbDefBase> clone(p->Clone());
  auto* q = dynamic_cast<CdbItemPtrn*>(clone.get());
  ASSERT_EQ(Resolve(q), 0);
  EXPECT_EQ(Order(q), (V{"A", "B", "C", "LEAD"}));
  EXPECT_EQ(Item(q, "C")->GetRefTarget(0), Item(q, "B"));
  g_PrgMode.m_cDqvMode = 0;
  std::unique_ptr<CdbDefBase> plain(p->Clone());
  q = dynamic_cast<CdbItemPtrn*>(plain.get());
  ASSERT_EQ(Resolve(q), 0);
  EXPECT_EQ(Order(q), (V{"A", "B", "C", "LEAD"}));
  EXPECT_EQ(Log(), "");
}

}  // namespace
