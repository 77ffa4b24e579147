// The pattern's entries ask an item for its pattern abilities through a
// virtual answer of the item base, not a cast: every item class the factory
// makes, and the areas, blocks and rule items, must answer exactly as the
// class tree says, or an item would silently lose what it offers its
// pattern (its fit of NEXT areas, connect texts, headings, ...).
#include <gtest/gtest.h>

#include <memory>

#include "definition/item_factory.h"
#include "layout/area/rel_area.h"
#include "layout/block/cdb_block.h"
#include "layout/items/kei_item.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/pattern/pattern_item_ops.h"
#include "layout/text/text_area.h"

namespace {

void ExpectAnswersAsItsClass(CdbDefBase* object, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(object->GetPatternOps(), dynamic_cast<CPatternItemOps*>(object));
  EXPECT_EQ(object->GetPatternHost(), dynamic_cast<CPatternHost*>(object));
  EXPECT_EQ(PatternOps(object), dynamic_cast<CPatternItemOps*>(object));
  EXPECT_EQ(PatternHost(object), dynamic_cast<CPatternHost*>(object));
}

TEST(PatternOpsQuery, EveryItemClassAnswersAsItsClassTreeSays) {
  int withOps = 0;
  for (const ItemTypeEntry& row : ItemTypeTable()) {
    if (!row.make) continue;
    std::unique_ptr<CdbDefBase> item(row.make(row, nullptr));
    ASSERT_NE(item, nullptr) << row.type;
    ExpectAnswersAsItsClass(item.get(), row.className);
    if (item->GetPatternOps()) ++withOps;
  }
  // The text items at least have the abilities.
  EXPECT_GT(withOps, 10);

  CdbRelArea area;
  CdbTextArea textArea;
  CdbBlock block;
  CdbItemPtrn pattern;
  CKeiItem rule;
  ExpectAnswersAsItsClass(&area, "CdbRelArea");
  ExpectAnswersAsItsClass(&textArea, "CdbTextArea");
  ExpectAnswersAsItsClass(&block, "CdbBlock");
  ExpectAnswersAsItsClass(&pattern, "CdbItemPtrn");
  ExpectAnswersAsItsClass(&rule, "CKeiItem");
  EXPECT_NE(block.GetPatternHost(), nullptr);
  EXPECT_EQ(PatternOps(nullptr), nullptr);
  EXPECT_EQ(PatternHost(nullptr), nullptr);
}

}  // namespace
