#include "measure/font_list.h"
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/width_cache.h"
#include "measure_test_util.h"
#include "platform/font_subst.h"
#include "platform/gdi_dc.h"
#include "tests/platform/font_reference.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The widths the cache holds for a face: 95 characters measured at a cell
// height of 500 logical units, in 1/128 of it. A face installed under its
// own name has that cell; a substitute stands for a Windows face whose cell
// is its em, and is measured at an em of 500.
std::string ExpectedWidths(const FontReference& ref, bool substitute = false) {
    double em = substitute ? 500.0 : 500.0 * ref.UnitsPerEm() / ref.Cell();
    std::string w;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        w += static_cast<char>(ref.PixelAdvance(c, em) * 128 / 500);
    return w;
}

std::string Record(const std::string& face, const std::string& widths) {
    std::string r(kWidthRecordSize, '\0');
    std::memcpy(r.data(), face.data(), face.size());
    std::memcpy(r.data() + kWidthRecordName, widths.data(), widths.size());
    return r;
}

class WidthCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_FontMap.Reset();
        ResetFontList();
    }
    void TearDown() override { g_FontMap.Reset(); }
    std::string Widths(const char* key) {
        return std::string(reinterpret_cast<const char*>(g_FontMap.FindByKey(key)->m_Widths), 95);
    }
    ScopedTempDir dir_;
    OrlathDeviceContext dc_;
};

TEST_F(WidthCacheTest, MissingFacesAreMeasuredAndAppendedOnce) {
    FontReference gothic("IPAGothic"), mincho("IPAMincho");
    ASSERT_TRUE(gothic.Ok() && mincho.Ok());
    LoadKeyValueTable("1:IPAGothic,x\n2:IPAGothic,y\n3:IPAGothic,z\n4:ＭＳ 明朝,w\n5:No Such Face,v\n",
                      0, 0);
    ASSERT_EQ(ReadWidthCache(&dc_, "TTFPITCH.ptb"), 0);

    std::string cache = ReadFile("TTFPITCH.ptb");
    ASSERT_EQ(cache.size(), 2 * kWidthRecordSize);  // one per face; none for the absent face
    std::string gw = ExpectedWidths(gothic), mw = ExpectedWidths(mincho, true);
    // ＭＳ 明朝 stands for half an em in its letters: 64/128 ('@').
    EXPECT_EQ(mw['A' - 0x20], 64);
    EXPECT_EQ(cache.substr(0, kWidthRecordSize), Record("IPAGothic", gw));
    EXPECT_EQ(cache.substr(kWidthRecordSize), Record("ＭＳ 明朝", mw));  // through its substitute
    for (const char* key : {"1", "2", "3"}) EXPECT_EQ(Widths(key), gw) << key;
    EXPECT_EQ(Widths("4"), mw);
    EXPECT_EQ(Widths("5"), std::string(95, '\0'));
    EXPECT_FALSE(g_FontMap.FindByKey("5")->m_bWidthsLoaded);
    EXPECT_EQ(dc_.MapMode(), platform::kMmHiMetric);

    // Read again: every face is found, nothing is appended.
    g_FontMap.Reset();
    LoadKeyValueTable("1:IPAGothic,x\n4:ＭＳ 明朝,w\n", 0, 0);
    ASSERT_EQ(ReadWidthCache(&dc_, "TTFPITCH.ptb"), 0);
    EXPECT_EQ(ReadFile("TTFPITCH.ptb"), cache);
    EXPECT_EQ(Widths("1"), gw);
}

TEST_F(WidthCacheTest, RecordsAreReadUpToTheFirstEmptyOne) {
    std::string mine(95, '\x11');
    std::string after(95, '\x22');
    WriteFile("TTFPITCH.ptb", Record("Mine", mine) + Record("", "") + Record("After", after) +
                                  "partial record");
    LoadKeyValueTable("1:Mine,x\n2:After,y\n", 0, 0);
    g_FontMap.FindByKey("1")->m_Widths[95] = 7;
    ASSERT_EQ(ReadWidthCache(nullptr, "TTFPITCH.ptb"), 0);  // no device context: nothing measured
    EXPECT_EQ(Widths("1"), mine);
    EXPECT_EQ(g_FontMap.FindByKey("1")->m_Widths[95], 7);  // 0x7F is not in the record
    EXPECT_EQ(Widths("2"), std::string(95, '\0'));
}

TEST_F(WidthCacheTest, FixtureCacheWithABrokenTail) {
    std::filesystem::copy_file(Fixture("TTFPITCH.ptb"), "TTFPITCH.ptb");
    LoadKeyValueTable("1:IPAGothic,x\n2:ＭＳ 明朝,y\n3:broken partial,z\n", 0, 0);
    ASSERT_EQ(ReadWidthCache(nullptr, "TTFPITCH.ptb"), 0);
    EXPECT_EQ(Widths("1"), std::string(95, '\x40'));
    std::string ramp;
    for (int i = 1; i <= 95; ++i) ramp += static_cast<char>(i);
    EXPECT_EQ(Widths("2"), ramp);
    EXPECT_FALSE(g_FontMap.FindByKey("3")->m_bWidthsLoaded);  // the partial record is not read
}

TEST_F(WidthCacheTest, LongFaceNamesAreCutTheSameWayWhenWrittenAndRead) {
    std::string longFace = "IPAGothic";
    longFace += std::string(40, 'x');
    std::string cut = platform::CutFaceName(longFace);
    WriteFile("TTFPITCH.ptb", Record(cut, std::string(95, '\x33')));
    LoadKeyValueTable("1:" + longFace + ",x\n", 0, 0);
    ASSERT_EQ(ReadWidthCache(&dc_, "TTFPITCH.ptb"), 0);
    EXPECT_EQ(Widths("1"), std::string(95, '\x33'));
    EXPECT_EQ(ReadFile("TTFPITCH.ptb").size(), kWidthRecordSize);
}

// A Japanese face whose UTF-8 name is longer than the record's name field is
// measured under its whole name (through its substitute); its record keeps
// the name cut to the field at a character boundary and is found again.
TEST_F(WidthCacheTest, LongJapaneseFaceIsMeasuredWholeAndRecordedCut) {
    FontReference ref("IPAPGothic");
    ASSERT_TRUE(ref.Ok());
    WriteFile("subst.ini", "[FontSubstitutes]\nＨＧ創英角ﾎﾟｯﾌﾟ体=IPAPGothic\n");
    ASSERT_TRUE(platform::LoadFontSubstitutes(dir_.File("subst.ini")));
    LoadKeyValueTable("1:ＨＧ創英角ﾎﾟｯﾌﾟ体,x\n", 0, 0);
    ASSERT_EQ(ReadWidthCache(&dc_, "TTFPITCH.ptb"), 0);
    platform::ResetFontSubstitutes();
    const std::string widths = ExpectedWidths(ref, true);
    EXPECT_EQ(Widths("1"), widths);
    const std::string cache = ReadFile("TTFPITCH.ptb");
    EXPECT_EQ(cache, Record("ＨＧ創英角ﾎﾟｯﾌﾟ", widths));  // 30 bytes of the 33

    g_FontMap.Reset();
    LoadKeyValueTable("1:ＨＧ創英角ﾎﾟｯﾌﾟ体,x\n", 0, 0);
    ASSERT_EQ(ReadWidthCache(&dc_, "TTFPITCH.ptb"), 0);
    EXPECT_EQ(ReadFile("TTFPITCH.ptb"), cache);
    EXPECT_EQ(Widths("1"), widths);
}

TEST_F(WidthCacheTest, UnopenableCacheKeepsTheTable) {
    LoadKeyValueTable("1:IPAGothic,x\n", 0, 0);
    EXPECT_EQ(ReadWidthCache(&dc_, "/nonexistent/folder/TTFPITCH.ptb"), -2);
    EXPECT_EQ(ReadWidthCache(&dc_, nullptr), -2);
    EXPECT_EQ(g_FontMap.Size(), 1u);
}

}  // namespace
