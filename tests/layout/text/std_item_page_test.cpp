// Whole page files of standard text items through OrlathMain4, on
// definitions read by the engine's reader (tests/data/text/std_items.def):
// a name that shrinks into its one-line box, an address broken into lines
// with kinsoku, a note set vertically, and blank values that write nothing.
#include "support/golden_pages.h"

using runtest::ReadFile;

namespace {

class StdItemPage : public pagerun::GoldenPages {
 protected:
  StdItemPage() : GoldenPages("text") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"std_items.def", "std_items.csv", "fonts.tbl", "std_kinsoku.txt"});
  }
};

}  // namespace

// By record (std_items.csv), each a block 35 mm below the last:
//   1 the name fits at 5 mm; the address breaks after six characters, the
//     "、" that would start the second line pulled into the first (squeezed
//     by a TT tag); the note is set vertically, lines at x - pitch; the
//     memo's inline style [M3] writes the new size before its text and the
//     old size after it, each piece at the end of the one before.
//   2 the name shrinks to 3 mm to fit its one line; the address keeps
//     "「" off the end of its first line.
//   3 blank values write nothing.
TEST_F(StdItemPage, NamesAddressesAndNotes) {
  ASSERT_EQ(Main4("std_items.def", "std_items.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("std_items_p001.utf"));
  EXPECT_EQ(Log(), "");
}
