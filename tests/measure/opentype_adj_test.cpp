/*
 * Checks the OpenType adjustment table: star records give one value per face, plain records give
 * up to four values and a scale, and a later line for a face replaces an earlier one of either
 * kind. The global table g_OpenTypeTbl is also queried by font number, which resolves through
 * g_FontMap. The character pitch adjustment is parsed from VUSK= text and read from files.
 */
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/opentype_adj.h"
#include "measure_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenTypeAdjTable, StarAndPlainRecords) {
    COpenTypeAdjTable t;
    ASSERT_EQ(t.Load(Fixture("opentype.dat").c_str()), 1);
    double v = 0, vals[4] = {};
    EXPECT_EQ(t.GetStarValue("ＭＳ 明朝", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.12);
    EXPECT_EQ(t.GetScale("ＭＳ 明朝", &v), 0);  // a star record has no scale
    EXPECT_EQ(t.GetVals("ＭＳ 明朝", vals), 0);

    // vals[2] holds the scale field, as the line F\t1.5,-2\t0.9 below shows with scale 0.9.
    ASSERT_EQ(t.GetVals("ＭＳ ゴシック", vals), 1);
    EXPECT_DOUBLE_EQ(vals[0], -1.5);
    EXPECT_DOUBLE_EQ(vals[1], 2.0);
    EXPECT_DOUBLE_EQ(vals[2], 0.9);
    EXPECT_DOUBLE_EQ(vals[3], 0.0);
    EXPECT_EQ(t.GetStarValue("ＭＳ ゴシック", &v), 0);

    ASSERT_EQ(t.GetVals("IPAGothic", vals), 1);
    EXPECT_DOUBLE_EQ(vals[0], -3.0);
    EXPECT_DOUBLE_EQ(vals[1], -4.0);
    EXPECT_DOUBLE_EQ(vals[3], 0.7);

    ASSERT_EQ(t.GetVals("Dup", vals), 1);  // the later line replaced the first
    EXPECT_DOUBLE_EQ(vals[0], -5.0);
    EXPECT_DOUBLE_EQ(vals[1], 0.0);
    EXPECT_DOUBLE_EQ(vals[2], 6.0);
    EXPECT_EQ(t.GetScale("onlyone", &v), 0);

    // A later plain line for the star face replaces its star record.
    t.LoadText("*F\t0.12\nF\t1.5,-2\t0.9\n");
    EXPECT_EQ(t.GetStarValue("F", &v), 0);
    EXPECT_EQ(t.GetScale("F", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.9);
}

TEST(OpenTypeAdjTable, LegacyTableFixture) {
    COpenTypeAdjTable t;
    ASSERT_EQ(t.Load(Fixture("legacy_opentype.dat").c_str()), 1);
    double v = 0;
    EXPECT_EQ(t.GetScale("IPAGothic", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.95);
    EXPECT_EQ(t.GetStarValue("IPAMincho", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.2);
    EXPECT_EQ(t.GetScale("malformed line without tab", &v), 0);
}

// A failed load returns 0 and also drops the records of the earlier successful load.
TEST(OpenTypeAdjTable, MissingFileLeavesItEmpty) {
    COpenTypeAdjTable t;
    t.Load(Fixture("opentype.dat").c_str());
    EXPECT_EQ(t.Load("/nonexistent/opentype.dat"), 0);
    EXPECT_TRUE(t.Empty());
}

// Font numbers go through g_FontMap: key 2 names ＭＳ 明朝, whose star value is found, while key 9 has
// no entry.
TEST(OpenTypeAdjTable, FontNumberQueriesGoThroughTheMap) {
    g_FontMap.Reset();
    LoadKeyValueTable("1:ＭＳ ゴシック,x\n2:ＭＳ 明朝,x\n3:Other,x\n", 0, 0);
    g_OpenTypeTbl.Load(Fixture("opentype.dat").c_str());
    double v = 0;
    EXPECT_EQ(g_OpenTypeTbl.GetStarValue("2", &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.12);
    EXPECT_EQ(g_OpenTypeTbl.GetStarValue("9", &v), 0);

    // When nothing applies, the defaults are scale 1.0 and values 0.0, except that an unknown
    // number gives 1.0 for the values as well. A face name passed in place of a number gets the
    // defaults, not its record.
    struct Case {
        const char* font;
        double scale, vals;
    } cases[] = {
        {"1", 0.9, 0.0},      // plain record
        {"2", 1.0, 0.0},      // star record only
        {"3", 1.0, 0.0},      // no record
        {"9", 1.0, 1.0},      // no entry
        {"ＭＳ ゴシック", 1.0, 0.0},  // not a font number
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(GetOpenTypeScale(c.font), c.scale) << c.font;
        EXPECT_DOUBLE_EQ(GetOpenTypeVals(c.font), c.vals) << c.font;
    }
    // Clearing both globals keeps them from leaking into later tests.
    g_OpenTypeTbl.Clear();
    g_FontMap.Reset();
}

// The value after VUSK= (matched in any case) is divided by 100 and kept only from 1 to 199: 150
// gives 1.5 and 199 gives 1.99. A value of 200 or 0, a non-number, an empty value or a number too
// large all give 0.0.
TEST(CharPitchAdj, KeyIsFoundInAnyCase) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"VUSK=150", 1.5},   {"vusk=50\n", 0.5},  {"[x]\r\nVusk=199", 1.99},
        {"vusk=200", 0.0},   {"vusk=0", 0.0},     {"vusk=abc", 0.0},
        {"nothing", 0.0},    {"vusk=", 0.0},      {"vusk=99999999999999999999", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseCharPitchAdj(c.text), c.value) << c.text;

    ReadCharPitchAdj(Fixture("charpitchadj.dat").c_str());
    EXPECT_DOUBLE_EQ(g_dCharPitchAdj, 1.2);
    // The temporary folder gives the relative file name a private home that is removed afterwards.
    ScopedTempDir dir;
    WriteFile("charpitchadj.dat", "VUSK=150\n");
    ReadCharPitchAdj("charpitchadj.dat");
    EXPECT_DOUBLE_EQ(g_dCharPitchAdj, 1.5);
    // A missing file resets the adjustment to 0.0 rather than keeping 1.5.
    ReadCharPitchAdj("missing.dat");
    EXPECT_DOUBLE_EQ(g_dCharPitchAdj, 0.0);
}

}  // namespace
