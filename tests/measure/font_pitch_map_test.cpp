/*
 * Exercises the global font map g_FontMap: per-character widths, lookups by font number, name,
 * alternate name and face, the current entry that a number search sets, used-font collection, and
 * replacement of entries. Each test starts from a map holding only the entries of
 * keyvalue_pitname.tbl and leaves it reset, because the map is shared global state.
 */
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure_test_util.h"
#include "support/log_lines.h"

#include <gtest/gtest.h>

namespace {

class FontPitchMapTest : public ::testing::Test {
protected:
    // Reset comes before loading so that no entry from an earlier test survives; the fixture
    // supplies keys 12 and 13.
    void SetUp() override {
        g_FontMap.Reset();
        LoadKeyValueTable(ReadFile(Fixture("keyvalue_pitname.tbl")), 1, 0);
    }
    void TearDown() override { g_FontMap.Reset(); }
    ScopedTempDir dir_;
};

// Widths are stored from character 0x20 upward, in 128ths of an em. Characters below 0x20 or above
// 0x7F read as 64, half an em. The face "Times New Roman", spelled exactly, gives 95 for 'w' in
// place of the stored 100, and a trailing space defeats that match.
TEST_F(FontPitchMapTest, CharWidthRules) {
    CFontPitchEntry e;
    e.m_Widths['w' - 0x20] = 100;
    e.m_Widths['A' - 0x20] = 77;
    e.m_Widths[0x7F - 0x20] = 12;
    struct Case {
        const char* face;
        unsigned char c;
        int width;
    } cases[] = {
        {"Arial", 'w', 100},           {"Times New Roman", 'w', 95},
        {"Times New Roman ", 'w', 100}, {"Times New Roman", 'A', 77},
        {"Times New Roman", 0x7F, 12},  {"Times New Roman", 0x80, 64},
        {"Times New Roman", 0x1F, 64},  {"Times New Roman", 0xFF, 64},
    };
    for (const Case& c : cases) {
        e.m_strFace = c.face;
        EXPECT_EQ(GetCharWidth128(e, c.c), c.width) << c.face << " " << int(c.c);
    }
}

TEST_F(FontPitchMapTest, FontNumberSearches) {
    std::string out;
    EXPECT_EQ(NewSearchFnt("12", out, 0), 0);
    EXPECT_EQ(out, "明朝体");
    EXPECT_EQ(g_FontMap.m_pCurEntry, g_FontMap.FindByKey("12"));
    EXPECT_EQ(NewSearchFnt("12", out, 1), 0);
    EXPECT_EQ(out, "ＭＳ 明朝");
    // 13 + 0x10000 masks to 13, so the entry under key "13" answers with its name "G".
    EXPECT_EQ(SearchFontNo(13 + 0x10000, out, 0), 0);  // low 16 bits
    EXPECT_EQ(out, "G");

    // A failed search returns -1, leaves the output string untouched and writes an error line to
    // the pitch log.
    out = "unchanged";
    EXPECT_EQ(NewSearchFnt("99", out, 0), -1);
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(testlog::HasLine(PitchLogText(), "<T> NewSearchFnt() #error#  FontTable Lookup Failed! fontno[99]"));
    EXPECT_EQ(SearchFontNo(0xFFFF, out, 0), -1);  // key "-1"

    // The half-width characters come from the loaded table.
    EXPECT_EQ(GetEpsFontName("99", out), -1);
    std::string hankaku;
    GetHankakuStr(hankaku);
    EXPECT_EQ(hankaku, "ｱｲｳ()");
}

TEST_F(FontPitchMapTest, SameFontAndLookupsByName) {
    EXPECT_EQ(ChkSameFont("12", "12", 1), 1);
    EXPECT_EQ(ChkSameFont("12", "13", 1), 0);
    // A key missing from the table makes the fonts count as different rather than fail.
    EXPECT_EQ(ChkSameFont("12", "99", 0), 0);
    EXPECT_EQ(g_FontMap.FindByName("明朝体"), g_FontMap.FindByKey("12"));
    // Faces match lookups by name only in a table of kind 1.
    EXPECT_EQ(g_FontMap.FindByName("ＭＳ 明朝"), nullptr);
    g_FontMap.m_nTableKind = 1;
    EXPECT_EQ(g_FontMap.FindByName("ＭＳ 明朝"), g_FontMap.FindByKey("12"));
    EXPECT_EQ(g_FontMap.FindByAltName("G"), g_FontMap.FindByKey("13"));
}

TEST_F(FontPitchMapTest, CurrentPitchAndRate) {
    CFontPitchEntry* e = g_FontMap.FindByKey("12");
    e->m_Widths['A' - 0x20] = 77;
    // GetCurPitch answers only for the entry a number search made current, so before NewSearchFnt
    // it returns 0 and the rate reads 0.0.
    double pitch = 0;
    EXPECT_EQ(g_FontMap.GetCurPitch("明朝体", 'A', &pitch, 0), 0);  // no current entry
    EXPECT_DOUBLE_EQ(GetCurFntRate(), 0.0);
    std::string out;
    NewSearchFnt("12", out, 0);
    // Once key 12 is current, its name matches and the pitch is the width over 128: 77 / 128 =
    // 0.6015625.
    EXPECT_EQ(g_FontMap.GetCurPitch("明朝体", 'A', &pitch, 0), 1);
    EXPECT_DOUBLE_EQ(pitch, 77 / 128.0);
    // With flag 1 the name 明朝体 no longer matches, but the entry's face ＭＳ 明朝 does.
    EXPECT_EQ(g_FontMap.GetCurPitch("明朝体", 'A', &pitch, 1), 0);  // flags: match by face
    EXPECT_EQ(g_FontMap.GetCurPitch("ＭＳ 明朝", 'A', &pitch, 1), 1);
}

// MarkUsed ignores names with no entry. CollectUsed appends each marked name and clears its mark
// without dropping names gathered before, so a name marked in two rounds appears twice.
TEST_F(FontPitchMapTest, UsedFontsAreCollectedAndCleared) {
    g_FontMap.MarkUsed("明朝体");
    g_FontMap.MarkUsed("nobody");
    g_FontMap.CollectUsed();
    EXPECT_EQ(g_FontMap.m_UsedFonts, std::vector<std::string>{"明朝体"});
    g_FontMap.CollectUsed();  // flags were cleared
    EXPECT_EQ(g_FontMap.m_UsedFonts.size(), 1u);
    g_FontMap.MarkUsed("明朝体");
    g_FontMap.CollectUsed();  // a name collected before appears again
    EXPECT_EQ(g_FontMap.m_UsedFonts.size(), 2u);
}

// Storing under an existing key replaces the entry and clears the current pointer that pointed at
// the old one. Reset also empties the half-width string.
TEST_F(FontPitchMapTest, StoringUnderAnExistingKeyReplacesAndResetEmpties) {
    std::string out;
    NewSearchFnt("12", out, 0);
    auto e = std::make_unique<CFontPitchEntry>();
    e->m_strName = "new";
    g_FontMap.Store("12", std::move(e));
    EXPECT_EQ(g_FontMap.m_pCurEntry, nullptr);  // the current entry was the replaced one
    EXPECT_EQ(g_FontMap.FindByKey("12")->m_strName, "new");
    g_FontMap.Reset();
    EXPECT_EQ(g_FontMap.Size(), 0u);
    EXPECT_TRUE(g_FontMap.m_strHankaku.empty());
    // The entry found last is forgotten with the table.
    EXPECT_EQ(g_FontMap.FindByKey("12"), nullptr);
    EXPECT_NE(NewSearchFnt("12", out, 0), 0);
}

}  // namespace
