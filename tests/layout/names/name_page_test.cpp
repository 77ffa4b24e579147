// Whole page files of name lists through OrlathMain4 (tests/data/names):
// every name type over names of two to seven characters, horizontal and
// vertical, with NLEN and box widths, an ASCII surname, jidori, and ruby in
// each of its modes.
#include <filesystem>

#include "control/run_test_env.h"
#include "layout/names/jidori_table.h"
#include "measure/pitch_test_env.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

std::string Fixture(const char* name) {
  return ReadFile(fs::path(ORLATH_TEST_DATA) / "names" / name);
}

class NamePage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    for (const char* f : {"names_h.def", "names_v.def", "names.csv", "names_jidori.txt",
                          "fonts.tbl", "ruby.def", "ruby.csv"})
      WriteFile(f, Fixture(f));
    WriteFile("ascii.pit", pitchtest::StandardPitFile());
    // Each test stands for a fresh load: the jidori file is read anew.
    g_Jidori.Clear();
  }
  void TearDown() override {
    g_Jidori.Clear();
    runtest::InTempDir::TearDown();
  }
  static int Main4(const char* def, const char* data) {
    std::string d = def, f = data;
    return OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", "");
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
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
