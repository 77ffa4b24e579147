// Whole page files of the listing item kinds through OrlathMain4, on
// definitions read by the engine's reader (tests/data/items):
//   listing    a heading per area, a money amount with "￥"/"円", an opening
//              time, a kind code through a table, a name joined with its
//              reading and title by connect items, a count with a styled
//              unit; three records over a page break, two of one heading
//              group and one of the next;
//   headings   two heading levels, a reduction retry from the heading, a
//              suppressed heading whose name moves up, a heading repeated
//              on the next page.
#include <filesystem>

#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

std::string Fixture(const std::string& name) {
  return ReadFile(fs::path(ORLATH_TEST_DATA) / "items" / name);
}

class ItemsPage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    WriteFile("fonts.tbl", ReadFile(fs::path(ORLATH_TEST_DATA) / "text" / "fonts.tbl"));
    WriteFile("ascii.pit", pitchtest::StandardPitFile());
  }
  int Run(const std::string& name) {
    for (const char* ext : {".def", ".csv"}) WriteFile(name + ext, Fixture(name + ext));
    std::string d = name + ".def", f = name + ".csv";
    return OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", "");
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

// Page 1: record 1 with its heading 東京, the name joined with （やまだ） and
// 先生様, 123万4千5百67 between its texts, 11:30, the table's 和食 and 12
// with its unit 件 in its smaller style; record 2 under the same heading,
// which takes no room (its lines move up), its code A7 through the
// wildcard line. Page 2: record 3 under the new heading 大阪, a code
// the table does not hold and no count.
TEST_F(ItemsPage, ListingRecordsOverAPageBreak) {
  WriteFile("kinds.tbl", Fixture("kinds.tbl"));
  ASSERT_EQ(Run("listing"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("listing_p001.utf"));
  EXPECT_EQ(ReadFile("P002.utf"), Fixture("listing_p002.utf"));
  EXPECT_FALSE(fs::exists("P003.utf"));
  EXPECT_EQ(Log(), "");
}

// Page 1: 東京/和食/山田; 洋食 under the unchanged 東京 (the group heading
// takes no room), the long name reduced to fit and the heading written
// once after the retry; 大阪 with 洋食 again under it. Page 2: the fourth
// record repeats both headings: only the name, at the block's top.
TEST_F(ItemsPage, HeadingsOfTwoLevels) {
  ASSERT_EQ(Run("headings"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("headings_p001.utf"));
  EXPECT_EQ(ReadFile("P002.utf"), Fixture("headings_p002.utf"));
  EXPECT_EQ(Log(), "");
}

}  // namespace
