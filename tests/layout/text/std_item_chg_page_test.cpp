// A whole page of standard text items through OrlathMain4 with the host's
// change rows of the text kinds (SetChgInfoStr), on the definition of
// std_item_page_test.cpp (tests/data/text/std_items.def) and records of
// their own (std_items_chg.csv).
#include "neworder/chg_info.h"
#include "support/golden_pages.h"

using runtest::ReadFile;

extern "C" int SetChgInfoStr(const char* itemName, const char* key, const char* value);

namespace {

class StdItemChgPage : public pagerun::GoldenPages {
 protected:
  StdItemChgPage() : GoldenPages("text") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"std_items.def", "std_items_chg.csv", "fonts.tbl", "std_kinsoku.txt"});
  }
  void TearDown() override {
    g_ChgInfo.Reset();
    GoldenPages::TearDown();
  }
};

}  // namespace

// The rows, by record field (std_items.def):
//   NAME HENKEI -80: the name flattened to 80 % ("<TA CH=H,R=0.8>"), its
//     lines 4 mm high; the long name of record 2 still shrinks to fit. A
//     deformed style in a box of defined width fits its line to the box
//     ("<TA TT=T,R=30>").
//   ADDR CSIZE 4 and LNPITCH G,2: the address at 4 mm, lines 2 mm apart.
//     The memo takes the same style (SA) after the address and keeps its
//     5 mm: the change belongs to the address alone.
//   NOTE CP 1: the vertical note with 1 mm between characters.
//   MEMO TEXTPOS TL: the pieces of its inline style [M3] (3 mm) stand at
//     the line's top with the 5 mm text, not 2 mm lower.
// The memo of record 2 ends inside its inline style [M3]: the old size is
// stated again after it, since the inline tags go past the writer's
// attribute state, which still holds 5 mm (an item after it in the block
// would otherwise be set at 3 mm).
TEST_F(StdItemChgPage, TextKindsOfTheHostOnAPage) {
  ASSERT_EQ(SetChgInfoStr("NAME", "HENKEI", "-80"), 0);
  ASSERT_EQ(SetChgInfoStr("ADDR", "CSIZE", "4"), 0);
  ASSERT_EQ(SetChgInfoStr("ADDR", "LNPITCH", "G,2"), 0);
  ASSERT_EQ(SetChgInfoStr("NOTE", "CP", "1"), 0);
  ASSERT_EQ(SetChgInfoStr("MEMO", "TEXTPOS", "TL"), 0);
  ASSERT_EQ(Main4("std_items.def", "std_items_chg.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("std_items_chg_p001.utf"));
  EXPECT_EQ(Log(), "");
}
