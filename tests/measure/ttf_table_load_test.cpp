// ReadTTFTable and the files it reads beside a version-2 font list.
#include <gtest/gtest.h>

#include <string>

#include "measure/font_pitch_map.h"
#include "measure/opentype_adj.h"
#include "measure_test_util.h"
#include "orlath_font.h"

namespace {

class TtfTableLoad : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        g_FontMap.Reset();
        g_nTableVersion = 0;
        g_OpenTypeTbl.Clear();
        g_LegacyOpenTypeTbl.Clear();
        g_dCharPitchAdj = 0.0;
    }
    // The three OpenType files and a table, in a folder of the scratch
    // folder, so that "the folder of the table" is not the current one.
    void WriteFolder(const std::string& table) {
        std::filesystem::create_directory(dir_.File("t"));
        for (const char* f : {"opentype.dat", "legacy_opentype.dat", "charpitchadj.dat"})
            WriteFile(dir_.File(std::string("t/") + f), ReadFile(Fixture(f)));
        WriteFile(dir_.File("t/fonts.ftf"), table);
    }
    long Load() {
        return ReadTTFTable(nullptr, dir_.File("t/fonts.ftf").c_str(), dir_.File("t/TTFPITCH.ptb").c_str(),
                            0, 0);
    }
    ScopedTempDir dir_;
};

}  // namespace

// A version-2 list (by its version line or by SetTableVersion) brings the
// OpenType tables and the character pitch adjustment from its folder; a
// first-format list and a key:value table leave them as they were.
TEST_F(TtfTableLoad, OpenTypeFilesComeWithVersion2Lists) {
    const std::string v2 = ReadFile(Fixture("list_v2.ftf"));
    const std::string v1 = "YKT_FONT_TABLE\nFONTJLIST\nJ1,x,IPAGothic,IPAGothic\n";
    const struct {
        const char* label;
        std::string table;
        long version;
        bool loads;
    } cases[] = {
        {"version line", v2, 0, true},
        {"version set by the host", v1, 2, true},
        {"first format", v1, 0, false},
        {"key:value table", "1:IPAGothic,x\n", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Clean();
        SetTableVersion(c.version);
        WriteFolder(c.table);
        ASSERT_EQ(0, Load());
        EXPECT_EQ(c.loads, !g_OpenTypeTbl.Empty());
        EXPECT_EQ(c.loads, !g_LegacyOpenTypeTbl.Empty());
        EXPECT_DOUBLE_EQ(c.loads ? 1.2 : 0.0, g_dCharPitchAdj);
    }
    // The tables answer for the fonts of the list.
    Clean();
    WriteFolder(v2);
    ASSERT_EQ(0, Load());
    ASSERT_NE(nullptr, g_FontMap.FindByKey("0"));
    EXPECT_DOUBLE_EQ(1.2, GetOpenTypeScale("0"));
    EXPECT_DOUBLE_EQ(0.7, GetOpenTypeVals("0"));
    double star = 0;
    EXPECT_EQ(1, g_OpenTypeTbl.GetStarValue("1", &star));
    EXPECT_DOUBLE_EQ(0.12, star);
}
