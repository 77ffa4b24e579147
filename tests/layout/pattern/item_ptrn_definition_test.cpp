// Patterns read from a definition file through the reader, the parser and
// the registry: their lines, the copies later references receive, and
// their resolve against the item definitions.
#include <gtest/gtest.h>

#include <memory>

#include "definition/def_reader.h"
#include "definition/def_stand_in.h"
#include "definition/item_factory.h"
#include "definition/shared_def_objects.h"
#include "layout/pattern/pattern_fixture.h"

using namespace pattern_test;

namespace {

class PatternDefinitionTest : public PatternTest {
 protected:
  void TearDown() override {
    g_SharedDefObjs.Clear();
    g_PrgMode.g_pItemLine = nullptr;
    PatternTest::TearDown();
  }
  void Read(CatDefTemp& defs, const char* file) {
    CDefParser parser;
    parser.SetFileName(file);
    const std::string text = runtest::ReadFile(std::string(ORLATH_TEST_DATA) + "/pattern/" + file);
    ASSERT_FALSE(text.empty());
    // The patterns are what is tested: every item type makes a stand-in.
    SetItemFactoryHook([](CDefParser*, const ItemTypeEntry& row, const char* second) -> CdbDefBase* {
      auto* item = new CdbStandIn(row.kind, row.className, true, row.flags);
      item->SetContFlag(ItemContFlag(row.topFamily, second));
      return item;
    });
    const int r = ReadDefText(&defs, &parser, text);
    SetItemFactoryHook(nullptr);
    ASSERT_EQ(r, 0);
  }
  static std::string Describe(CdbItemPtrn* p) {
    std::string out;
    for (CatItemList* e = p->GetItems(); e; e = e->Next()) {
      out += e->GetDbName() + "/" + e->GetDefName() + "/" + std::to_string(e->GetGroup()) + "/" +
             std::to_string(e->GetGroupPos()) + "/" + std::to_string(e->GetFlags()) + ";";
    }
    for (CatGroupList* g = p->GetGroups(); g; g = g->Next())
      out += "G" + std::to_string(g->GetGroup()) + "," + std::to_string(g->GetMode()) + ";";
    return out;
  }
};

}  // namespace

TEST_F(PatternDefinitionTest, EveryReferenceGetsThePatternWithItsGroups) {
  CatDefTemp defs;
  Read(defs, "grouped.def");
  const std::string expected =
      "name/T_NAME/1/1/0;addr/T_ADDR/1/2/0;kana/T_NAME/2/1/0;head/T_NAME/0/0/32769;"
      "T_ADDR/T_ADDR/0/0/0;G1,3;G2,2;";

  auto* first = dynamic_cast<CdbItemPtrn*>(defs.SearchDefPtr(kKindItemPtrn, "P1"));
  ASSERT_NE(first, nullptr);
  std::unique_ptr<CdbDefBase> copy(defs.SearchDefPtr(kKindItemPtrn, "P1"));
  auto* second = dynamic_cast<CdbItemPtrn*>(copy.get());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(Describe(first), expected);
  EXPECT_EQ(Describe(second), expected);

  // Both resolve against the item definitions: each finds its own items
  // and the head entries of both groups.
  for (CdbItemPtrn* p : {first, second}) {
    ASSERT_EQ(p->SetDefPtr(&defs, &block, nullptr), 0);
    EXPECT_EQ(p->GetGroups()->GetHead(), p->GetItems());
    EXPECT_EQ(p->GetGroups()->Next()->GetHead(), p->GetItems()->Next()->Next());
    for (CatItemList* e = p->GetItems(); e; e = e->Next()) {
      ASSERT_NE(e->GetItem(), nullptr) << e->GetDbName();
      EXPECT_EQ(e->GetItem()->GetKind() & kKindMask, kKindStdItem);
    }
  }
  EXPECT_NE(first->GetItems()->GetItem(), second->GetItems()->GetItem());
  EXPECT_EQ(Log(), "");
  delete first;
}
