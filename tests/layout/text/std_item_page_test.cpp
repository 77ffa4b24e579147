// Whole page files of standard text items through OrlathMain4, on
// definitions read by the engine's reader (tests/data/text/std_items.def):
// a name that shrinks into its one-line box, an address broken into lines
// with kinsoku, a note set vertically, and blank values that write nothing.
#include <filesystem>

#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

std::string Fixture(const char* name) {
  return ReadFile(fs::path(ORLATH_TEST_DATA) / "text" / name);
}

class StdItemPage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    for (const char* f : {"std_items.def", "std_items.csv", "fonts.tbl", "std_kinsoku.txt"})
      WriteFile(f, Fixture(f));
    WriteFile("ascii.pit", pitchtest::StandardPitFile());
  }
  static int Main4(const char* def, const char* data) {
    std::string d = def, f = data;
    return OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", "");
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

}  // namespace

// By record (std_items.csv), each a block 35 mm below the last:
//   1 the name fits at 5 mm; the address breaks after six characters, the
//     "、" that would start the second line pulled into the first (squeezed
//     by a TT tag); the note is set vertically, lines at x - pitch.
//   2 the name shrinks to 3 mm to fit its one line; the address keeps
//     "「" off the end of its first line.
//   3 blank values write nothing.
TEST_F(StdItemPage, NamesAddressesAndNotes) {
  ASSERT_EQ(Main4("std_items.def", "std_items.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("std_items_p001.utf"));
  EXPECT_EQ(Log(), "");
}
