// The sheet and block items' definition lines and copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/block/cdb_block.h"
#include "layout/items/sheet_item.h"

namespace {

class SheetItemTest : public runtest::InTempDir {
 protected:
  // One definition line to item.
  void Line(CdbDefBase& item, const std::string& line) {
    parser.SetLine(line);
    parser.Classify();
    item.SetAttr(&parser);
  }
  CDefParser parser;
};

}  // namespace

// HEIGHTS: count, then the heights; the first TITLROW of them make the
// title height, the rest the row height. A count past the heights given,
// or title rows beyond the count, is a definition error that leaves the
// setting as it was.
TEST_F(SheetItemTest, HeightsSplitIntoTitleAndRowHeights) {
  struct Case {
    std::vector<std::string> lines;
    double title, row;
    int body;
  };
  const Case cases[] = {
      {{"TITLROW=1", "HEIGHTS=3,5,4,4"}, 5, 8, 2},
      {{"HEIGHTS=3,5,4,4", "TITLROW=1"}, 5, 8, 2},
      {{"HEIGHTS=2,6,6"}, 0, 12, 2},
      // Refused: four heights counted, three given; title rows past them.
      {{"HEIGHTS=2,6,6", "HEIGHTS=4,1,1,1"}, 0, 12, 2},
      {{"HEIGHTS=2,6,6", "TITLROW=3"}, 0, 12, 2},
      {{"TITLROW=3", "HEIGHTS=2,6,6"}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CSheetItem sheet;
    std::string trace;
    for (const std::string& l : c.lines) {
      trace += l + " ";
      Line(sheet, l);
    }
    SCOPED_TRACE(trace);
    EXPECT_DOUBLE_EQ(sheet.GetTitleHeight(), c.title);
    EXPECT_DOUBLE_EQ(sheet.GetRowHeight(), c.row);
    EXPECT_EQ(sheet.GetBodyRows(), c.body);
  }
}

// A copy is of the same class with every setting, named patterns to be
// found again and an inline pattern of its own.
TEST_F(SheetItemTest, CloneKeepsClassSettingsAndPatterns) {
  CSheetItem sheet;
  for (const char* l : {"NAME=SH", "DBLINKREF=SLINK", "FNAME=rows.csv", "MAXREC=4", "DIRECT=X",
                        "TITLROW=1", "HEIGHTS=2,3,9", "GTYPE=2", "POSTYPE=1", "ITEMGAP=1.5",
                        "SEP=/", "NULLRESETPOS=1,0", "MCOL=2,20,5,L"})
    Line(sheet, l);
  std::unique_ptr<CdbDefBase> copy(sheet.Clone());
  auto* s = dynamic_cast<CSheetItem*>(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetNamePtr(), "SH");
  EXPECT_EQ(s->GetLinkName(), "SLINK");
  EXPECT_EQ(s->GetFileName(), "rows.csv");
  EXPECT_EQ(s->GetMaxRec(), 4);
  EXPECT_EQ(s->GetDirection(), 'X');
  EXPECT_DOUBLE_EQ(s->GetTitleHeight(), 3);
  EXPECT_DOUBLE_EQ(s->GetRowHeight(), 9);
  EXPECT_EQ(s->GetGType(), 2);
  EXPECT_EQ(s->GetPosType(), 1);
  EXPECT_DOUBLE_EQ(s->GetItemGap(), 1.5);
  EXPECT_EQ(s->GetSep(), "/");
  EXPECT_EQ(s->GetNullReset()[0], 1);
  EXPECT_EQ(s->GetNullReset()[1], 0);
  ASSERT_NE(s->GetMultiColumn(), nullptr);
  EXPECT_EQ(s->GetMultiColumn()->GetCount(), 2);

  CBlockItem block;
  Line(block, "PATTERNREF=PA");
  Line(block, "PATTERNREF=PB");
  std::unique_ptr<CdbDefBase> named(block.Clone());
  auto* b = dynamic_cast<CBlockItem*>(named.get());
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->GetPatternList(), nullptr);
  EXPECT_STREQ(b->GetPatternList()->GetNamePtr(), "PA");
  ASSERT_NE(b->GetPatternList()->GetNext(), nullptr);
  EXPECT_STREQ(b->GetPatternList()->GetNext()->GetNamePtr(), "PB");
  EXPECT_EQ(b->GetPatternList()->GetPattern(), nullptr);  // found again by name

  CBlockItem inline_;
  parser.SetLine("<ITEMLINE");
  parser.Classify();
  inline_.SetAttr(&parser);
  CdbDefBase* own = inline_.GetPatternList()->GetPattern();
  ASSERT_NE(own, nullptr);
  std::unique_ptr<CdbDefBase> copied(inline_.Clone());
  CdbDefBase* theirs = dynamic_cast<CBlockItem*>(copied.get())->GetPatternList()->GetPattern();
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, own);
}
