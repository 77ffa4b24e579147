// Whole page files of name lists through OrlathMain4 (tests/data/names):
// every name type over names of two to seven characters, horizontal and
// vertical, with NLEN and box widths, an ASCII surname, jidori, and ruby in
// each of its modes.
#include <cstdlib>

#include "layout/names/jidori_table.h"
#include "support/golden_pages.h"

using runtest::ReadFile;
using runtest::WriteFile;

namespace {

class NamePage : public pagerun::GoldenPages {
 protected:
  NamePage() : GoldenPages("names") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"names_h.def", "names_v.def", "names.csv", "names_jidori.txt", "fonts.tbl",
                  "ruby.def", "ruby.csv"});
    // Each test stands for a fresh load: the jidori file is read anew.
    g_Jidori.Clear();
  }
  void TearDown() override {
    g_Jidori.Clear();
    GoldenPages::TearDown();
  }
  void ExpectPage(const char* expected) {
    const std::string got = ReadFile("P001.utf");
    if (std::getenv("ORLATH_DUMP_GOLDEN")) WriteFile(std::string("/tmp/") + expected, got);
    EXPECT_EQ(got, Fixture(expected));
  }
};

}  // namespace

TEST_F(NamePage, EveryNameTypeHorizontal) {
  ASSERT_EQ(Main4("names_h.def", "names.csv"), 0) << Log();
  ExpectPage("names_h_p001.utf");
  EXPECT_EQ(Log(), "");
}

TEST_F(NamePage, EveryNameTypeVertical) {
  ASSERT_EQ(Main4("names_v.def", "names.csv"), 0) << Log();
  ExpectPage("names_v_p001.utf");
  EXPECT_EQ(Log(), "");
}

TEST_F(NamePage, RubyModes) {
  ASSERT_EQ(Main4("ruby.def", "ruby.csv"), 0) << Log();
  ExpectPage("ruby_p001.utf");
  EXPECT_EQ(Log(), "");
}
