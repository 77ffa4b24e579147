// Linked lists: ownership on delete, copies, appending, and the shared name
// cursor of the data-file lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "util/cat_list_vusk.h"
#include "util/cat_one_way_list.h"
#include "util/cat_ptr_list.h"
#include "util/name_list.h"
#include "util/one_val_list.h"

namespace {

// Node that records its own destruction.
class CountedNode : public CatOneWayList {
 public:
  explicit CountedNode(int* deaths) : m_pDeaths(deaths) {}
  ~CountedNode() override { ++*m_pDeaths; }

 protected:
  CatOneWayList* NewNode() const override { return new CountedNode(m_pDeaths); }

 private:
  int* m_pDeaths;
};

class CountedVusk : public CatListVusk {
 public:
  explicit CountedVusk(int* deaths) : m_pDeaths(deaths) {}
  ~CountedVusk() override { ++*m_pDeaths; }

 private:
  int* m_pDeaths;
};

std::vector<std::string> Values(const C1ValList* list) {
  std::vector<std::string> out;
  for (; list; list = list->GetNext()) out.push_back(list->GetVal());
  return out;
}

}  // namespace

TEST(CatOneWayList, DeletingANodeDeletesItAndTheNodesAfterIt) {
  int deaths = 0;
  {
    auto* head = new CountedNode(&deaths);
    for (int i = 0; i < 4; ++i) head->NewNext();
    delete head;
    EXPECT_EQ(deaths, 5);
  }
  deaths = 0;
  auto* head = new CountedNode(&deaths);
  for (int i = 0; i < 4; ++i) head->NewNext();
  CatOneWayList* second = head->GetNextNode();
  CatOneWayList* third = second->GetNextNode();
  delete third;
  EXPECT_EQ(deaths, 3);
  // The node before keeps its (now stale) link: lists are owned forwards only.
  EXPECT_EQ(second->GetNextNode(), third);
  // Detach before freeing the rest so the test does not touch freed memory.
  second->CutAfter();
  delete head;
  EXPECT_EQ(deaths, 5);
}

TEST(CatOneWayList, NewNextAndAddTailAppendAtTheEnd) {
  int deaths = 0;
  auto* head = new CountedNode(&deaths);
  CatOneWayList* n1 = head->NewNext();
  auto* extra = new CatOneWayList;
  extra->NewNext();  // extra brings one follower along
  EXPECT_EQ(head->AddTail(extra), extra);
  EXPECT_EQ(head->GetNextNode(), n1);
  EXPECT_EQ(n1->GetNextNode(), extra);
  EXPECT_NE(extra->GetNextNode(), nullptr);
  // The tail's class decides the new node's class.
  CatOneWayList* n4 = head->NewNext();
  EXPECT_EQ(dynamic_cast<CountedNode*>(n4), nullptr);
  delete head;
  EXPECT_EQ(deaths, 2);
}

TEST(CatOneWayList, LongChainsAreDeletedAndClonedWithoutRecursion) {
  // A key table or a WHILE recording can be this long; a recursive
  // destructor or clone would overflow the stack (more so under the sanitizer).
  auto* head = new C1ValList;
  C1ValList* tail = head;
  for (int i = 0; i < 300000; ++i) {
    tail->AddVal(std::to_string(i));
    if (tail->GetNext()) tail = tail->GetNext();
  }
  auto* copy = static_cast<C1ValList*>(head->Clone());
  int n = 0;
  const C1ValList* last = nullptr;
  for (const C1ValList* p = copy; p; p = p->GetNext()) {
    ++n;
    last = p;
  }
  EXPECT_EQ(n, 300000);
  EXPECT_STREQ(last->GetVal(), "299999");
  delete head;
  delete copy;
}

TEST(C1ValList, AddFillsTheHeadFirstAndIgnoresEmptyText) {
  C1ValList list;
  list.AddVal(static_cast<const char*>(nullptr));
  list.AddVal("");
  EXPECT_FALSE(list.HasVal());
  EXPECT_EQ(list.GetNext(), nullptr);
  EXPECT_EQ(list.SearchVal("a"), 0);
  EXPECT_EQ(list.SearchHead("abc"), 0);
  EXPECT_STREQ(list.GetVal(), "");

  list.AddVal("x");
  list.AddVal("y");
  list.AddVal("z");
  EXPECT_EQ(Values(&list), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(list.SearchVal("y"), 1);
  EXPECT_EQ(list.SearchVal("xy"), 0);
  EXPECT_EQ(list.SearchVal(""), 0);
}

TEST(C1ValList, SearchHeadGivesTheFirstMatchingValueInChainOrder) {
  struct Case {
    std::vector<std::string> values;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {{"ab", "a"}, "abc", 2},
      {{"a", "ab"}, "abc", 1},
      {{"b", "c"}, "abc", 0},
      {{"abcd"}, "abc", 0},
      {{"\xE3\x81\x82"}, "\xE3\x81\x82\xE3\x81\x84", 3},
  };
  for (const auto& c : cases) {
    C1ValList list;
    for (const auto& v : c.values) list.AddVal(v);
    EXPECT_EQ(list.SearchHead(c.text), c.expected) << c.text;
  }
}

TEST(C1ValList, CloneCopiesEveryValueIndependently) {
  C1ValList list;
  list.AddVal("a");
  list.AddVal("b");
  std::unique_ptr<CatOneWayList> copy(list.Clone());
  auto* c = dynamic_cast<C1ValList*>(copy.get());
  ASSERT_NE(c, nullptr);
  list.AddVal("c");
  EXPECT_EQ(Values(c), (std::vector<std::string>{"a", "b"}));
  // CopyTo replaces what followed the target.
  C1ValList target;
  target.AddVal("old1");
  target.AddVal("old2");
  target.AddVal("old3");
  list.CopyTo(&target);
  EXPECT_EQ(Values(&target), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(C1ValList, ReadCharsTakesEveryCharacterOfEveryLine) {
  const std::string path = ::testing::TempDir() + "chars_test.txt";
  {
    std::ofstream out(path, std::ios::binary);
    // ASCII, two- three- and four-byte UTF-8, CR LF and a lone CR, and a
    // final sequence cut short by the end of the file.
    out << "a\xC3\xA9\r\n\xE3\x80\x81\r\xF0\x9F\x98\x80\n\xE3\x80";
  }
  C1ValList list;
  EXPECT_EQ(list.ReadChars(path.c_str()), 0);
  EXPECT_EQ(Values(&list), (std::vector<std::string>{"a", "\xC3\xA9", "\xE3\x80\x81",
                                                      "\xF0\x9F\x98\x80", "\xE3\x80"}));
  EXPECT_EQ(list.SearchVal("\xE3\x80\x81"), 1);
  std::remove(path.c_str());
  EXPECT_EQ(list.ReadChars(path.c_str()), -1);
  EXPECT_EQ(list.ReadChars(nullptr), -1);
}

TEST(CatPtrList, AddPtrFillsTheHeadThenAppendsAndClonesKeepThePointer) {
  CatPtrList list;
  int target = 0;
  EXPECT_EQ(list.AddPtr("A"), &list);
  CatPtrList* b = list.AddPtr("B");
  ASSERT_NE(b, &list);
  EXPECT_EQ(list.GetNext(), b);
  b->SetPtr(&target);
  std::unique_ptr<CatOneWayList> copy(list.Clone());
  auto* c = dynamic_cast<CatPtrList*>(copy.get());
  ASSERT_TRUE(c && c->GetNext());
  EXPECT_EQ(c->GetName(), "A");
  EXPECT_EQ(c->GetNext()->GetName(), "B");
  EXPECT_EQ(c->GetNext()->GetPtr(), &target);  // not owned: copied as it is
  EXPECT_NE(c->GetNext(), b);
}

TEST(CatAttrList, KeysMapToTheirCodesAndUnknownKeysToZero) {
  const std::pair<const char*, int> keys[] = {
      {"STR_PRE", 1},    {"STR_SFX", 2},    {"ARRANGEMENT", 3}, {"MARGIN_TOP", 4},
      {"MARGIN_BTM", 5}, {"MARGIN_LFT", 6}, {"MARGIN_RGT", 7},  {"BG_MODE", 8},
      {"BG_COLOR", 9},   {"FONT", 10},      {"FONTJ", 11},      {"FONTE", 12},
      {"FONTN", 13},     {"FNT_SIZE", 14},  {"FNT_SIZEJ", 15},  {"FNT_SIZEE", 16},
      {"FNT_SIZEN", 17}, {"FNT_COLOR", 18}, {"font", 0},        {"OTHER", 0},
  };
  CatAttrList list;
  for (const auto& [key, code] : keys) EXPECT_EQ(list.AddAttr(key, std::string("v") + key), 0);
  const CatAttrList* node = &list;
  for (const auto& [key, code] : keys) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetKeyCode(), code) << key;
    EXPECT_EQ(node->GetValue(), std::string("v") + key);
    node = node->GetNext();
  }
  EXPECT_EQ(node, nullptr);
  std::unique_ptr<CatOneWayList> copy(list.Clone());
  auto* c = dynamic_cast<CatAttrList*>(copy.get());
  ASSERT_TRUE(c && c->GetNext());
  EXPECT_EQ(c->GetNext()->GetKeyCode(), 2);
  EXPECT_EQ(c->GetNext()->GetValue(), "vSTR_SFX");
}

TEST(CatListVusk, DeletingAnyNodeDeletesTheWholeList) {
  for (int victim = 0; victim < 5; ++victim) {
    int deaths = 0;
    std::vector<CountedVusk*> nodes;
    for (int i = 0; i < 5; ++i) nodes.push_back(new CountedVusk(&deaths));
    for (int i = 1; i < 5; ++i) nodes[0]->AddNode(nodes[i]);
    EXPECT_EQ(nodes[3]->GetCount(), 5);
    delete nodes[victim];
    EXPECT_EQ(deaths, 5) << victim;
  }
  // Long lists go without recursion.
  auto* head = new CatListVusk;
  CatListVusk* tail = head;
  for (int i = 0; i < 300000; ++i) tail = tail->AddList(new CatListVusk);
  delete tail->GetPrev();
}

TEST(CatListVusk, LinkOperationsKeepBothDirectionsConsistent) {
  CatListVusk a, b, c, d, e;
  a.AddNode(&b);
  a.AddNode(&c);
  // InsertBefore in the middle and at the head.
  c.InsertBefore(&d);  // a b d c
  a.InsertBefore(&e);  // e a b d c
  std::vector<CatListVusk*> fwd, back;
  for (CatListVusk* n = c.GetHead(); n; n = n->GetNext()) fwd.push_back(n);
  for (CatListVusk* n = &c; n; n = n->GetPrev()) back.insert(back.begin(), n);
  EXPECT_EQ(fwd, (std::vector<CatListVusk*>{&e, &a, &b, &d, &c}));
  EXPECT_EQ(back, fwd);
  EXPECT_EQ(b.GetCount(), 5);
  // Unlink joins the neighbours; the node keeps its links until relinked.
  d.Unlink();
  EXPECT_EQ(b.GetNext(), &c);
  EXPECT_EQ(c.GetPrev(), &b);
  EXPECT_EQ(d.GetNext(), &c);
  EXPECT_EQ(a.GetCount(), 4);
  // AddNode clears the appended node's next link.
  e.AddNode(&d);
  EXPECT_EQ(c.GetNext(), &d);
  EXPECT_EQ(d.GetNext(), nullptr);
  EXPECT_EQ(d.GetPrev(), &c);
  // Stack nodes: cut the links so that no destructor deletes a neighbour.
  for (CatListVusk* n = e.GetHead(); n;) n = n->CutAfter();
}

TEST(CNameList, AddNameGetNextNameAndTheSharedCursor) {
  CNameList::ResetCursor();
  auto* list = new CNameList;
  EXPECT_EQ(list->GetNextName(0), nullptr);
  list->AddName("one.csv");
  list->AddName("two.csv");
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_STREQ(list->GetNextName(0), "one.csv");
  EXPECT_STREQ(list->GetNextName(0), "one.csv");  // advance 0 only asks
  EXPECT_STREQ(list->GetNextName(1), "one.csv");
  // Asked from any node, the walk starts at the head.
  EXPECT_STREQ(list->GetNext()->GetNextName(1), "two.csv");
  EXPECT_EQ(list->GetNextName(1), nullptr);
  EXPECT_EQ(CNameList::GetCursor(), 2);
  // The cursor is shared by every name list.
  CNameList other;
  other.AddName("a");
  other.AddName("b");
  other.AddName("c");
  EXPECT_STREQ(other.GetNextName(0), "c");
  CNameList::ResetCursor();
  EXPECT_STREQ(other.GetNextName(0), "a");
  delete list;
  delete other.CutAfter();
}

TEST(CNameList, CopyToCopiesTheWholeListFromItsHead) {
  CNameList src;
  src.AddName("a");
  src.AddName("b");
  src.AddName("c");
  auto* dst = new CNameList;
  dst->AddName("old");
  dst->AddName("older");
  src.GetNext()->GetNext()->CopyTo(dst);  // from any node: the whole list
  std::vector<std::string> names;
  for (CNameList* n = dst; n; n = n->GetNext()) names.push_back(n->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(dst->GetNext()->GetPrev(), dst);
  EXPECT_NE(dst->GetNext(), src.GetNext());
  delete dst;
  // src's nodes are left intact by deleting the copy.
  EXPECT_EQ(src.GetCount(), 3);
  // src is on the stack: free the appended nodes as a list of their own.
  delete src.CutAfter();
}

// Names go on from where the last one was put, also after the list was cut:
// 100,000 data-file names are added in linear time.
TEST(CNameList, ManyNamesAreAppendedInOrderAndAfterACut) {
  CNameList list;
  for (int i = 0; i < 100000; ++i) list.AddName("f" + std::to_string(i));
  EXPECT_EQ(list.GetCount(), 100000);
  EXPECT_EQ(static_cast<CNameList*>(list.GetTail())->GetName(), "f99999");
  delete list.CutAfter();
  list.AddName("g");
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetNext()->GetName(), "g");
  delete list.CutAfter();
}
