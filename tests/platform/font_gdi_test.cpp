#include "platform/codepage.h"
#include "platform/font_installed.h"
#include "platform/font_subst.h"
#include "platform/gdi_dc.h"
#include "tests/platform/font_reference.h"
#include "tests/platform/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using platform::DeviceContext;
using platform::Font;
using platform::FontDesc;

std::string Ansi(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToAnsi(utf8, out));
    return out;
}

std::shared_ptr<const Font> MakeFont(const std::string& face, int height, int width = 0) {
    FontDesc d;
    d.height = height;
    d.width = width;
    d.charSet = platform::kDefaultCharset;
    platform::SetFaceName(d, face);
    return Font::Create(d);
}

TEST(FontGdi, ExtentAgreesWithTheFontFile) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok());
    const std::u32string text = U"Aa1 ｱあ漢";
    const std::string utf8 = "Aa1 ｱあ漢";
    for (int height : {38, -30, 500}) {
        SCOPED_TRACE(height);
        DeviceContext dc(96, 96);
        dc.SelectFont(MakeFont("IPAGothic", height));
        int cx = 0, cy = 0;
        ASSERT_TRUE(dc.GetTextExtent(Ansi(utf8), cx, cy));
        // A positive height is the cell (ascent plus descent), a negative one the em.
        double em = height > 0 ? static_cast<double>(height) * ref.UnitsPerEm() / ref.Cell() : -height;
        long expected = 0;
        for (char32_t c : text) expected += ref.PixelAdvance(c, em);
        EXPECT_EQ(cx, expected);
        EXPECT_EQ(cy, std::lround(ref.Cell() * em / ref.UnitsPerEm()));

        // Character extra spacing is added once per character.
        dc.SetTextCharacterExtra(3);
        dc.GetTextExtent(Ansi(utf8), cx, cy);
        EXPECT_EQ(cx, expected + 3 * static_cast<long>(text.size()));
    }
}

TEST(FontGdi, WidthScalesAdvancesAgainstTheAverageWidth) {
    FontReference ref("IPAPGothic");
    ASSERT_TRUE(ref.Ok());
    DeviceContext dc(300, 300);
    auto natural = MakeFont("IPAPGothic", -100);
    dc.SelectFont(natural);
    platform::TextMetrics tm;
    ASSERT_TRUE(dc.GetTextMetrics(tm));
    EXPECT_EQ(tm.aveCharWidth, std::lround(ref.AvgWidth() * 100.0 / ref.UnitsPerEm()));
    int condensed = tm.aveCharWidth / 2;
    dc.SelectFont(MakeFont("IPAPGothic", -100, condensed));
    dc.GetTextMetrics(tm);
    EXPECT_EQ(tm.aveCharWidth, condensed);
    int cx = 0, cy = 0;
    dc.GetTextExtent("Wide", cx, cy);
    double xs = static_cast<double>(condensed) / std::lround(ref.AvgWidth() * 100.0 / ref.UnitsPerEm());
    long expected = 0;
    for (char32_t c : std::u32string(U"Wide")) expected += ref.PixelAdvance(c, 100, xs);
    EXPECT_EQ(cx, expected);
}

// IPAMincho as a vertical font of em 40, width as given.
std::shared_ptr<const Font> VerticalMincho(int width = 0) {
    FontDesc d;
    d.height = -40;
    d.width = width;
    d.escapement = d.orientation = 2700;
    d.faceName = "@IPAMincho";
    return Font::Create(d);
}

TEST(FontGdi, VerticalFontsSetDoubleByteCharactersUpright) {
    FontReference ref("IPAMincho");
    ASSERT_TRUE(ref.Ok());
    DeviceContext dc;
    dc.SelectFont(VerticalMincho());
    int cx = 0, cy = 0;
    dc.GetTextExtent(Ansi("AB漢ｱ"), cx, cy);
    long expected = ref.PixelAdvance('A', 40) + ref.PixelAdvance('B', 40) +
                    std::lround(ref.VAdvance(U'漢') * 40.0 / ref.UnitsPerEm()) +
                    ref.PixelAdvance(U'ｱ', 40);  // half-width kana is single-byte: sideways
    EXPECT_EQ(cx, expected);
    EXPECT_TRUE(dc.SelectedFont()->Vertical());
}

// A width (condensing) of a vertical font runs down the column: it scales
// the upright characters' advance as it scales the sideways letters', as
// the PDF layer gives the lengths of condensed (C) and flattened (H)
// vertical text.
TEST(FontGdi, WidthOfAVerticalFontScalesTheColumn) {
    FontReference ref("IPAMincho");
    ASSERT_TRUE(ref.Ok());
    DeviceContext dc;
    const long ave = std::lround(ref.AvgWidth() * 40.0 / ref.UnitsPerEm());
    for (int width : {0, static_cast<int>(ave / 2), static_cast<int>(ave * 2)}) {
        SCOPED_TRACE(width);
        dc.SelectFont(VerticalMincho(width));
        const double xs = width ? static_cast<double>(width) / ave : 1.0;
        int cx = 0, cy = 0;
        dc.GetTextExtent(Ansi("A漢字"), cx, cy);
        const long expected = ref.PixelAdvance('A', 40, xs) +
                              2 * std::lround(ref.VAdvance(U'漢') * 40.0 / ref.UnitsPerEm() * xs);
        EXPECT_EQ(cx, expected);
    }
}

TEST(FontGdi, CharWidthsAndSelection) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    DeviceContext dc;
    int cx = 0, cy = 0;
    std::vector<int> widths;
    EXPECT_FALSE(dc.GetTextExtent("A", cx, cy));  // no font selected
    EXPECT_FALSE(dc.GetCharWidths(0x20, 0x7E, widths));
    auto f = MakeFont("IPAGothic", -64);
    EXPECT_EQ(dc.SelectFont(f), nullptr);
    ASSERT_TRUE(dc.GetCharWidths(0x20, 0x7E, widths));
    ASSERT_EQ(widths.size(), 95u);
    for (unsigned c = 0x20; c <= 0x7E; ++c) EXPECT_EQ(widths[c - 0x20], ref.PixelAdvance(c, 64));
    ASSERT_TRUE(dc.GetCharWidths(0x82A0, 0x82A0, widths));  // あ as a CP932 code
    EXPECT_EQ(widths[0], ref.PixelAdvance(U'あ', 64));
    EXPECT_FALSE(dc.GetCharWidths(0x7E, 0x20, widths));
    EXPECT_EQ(dc.SelectFont(nullptr), f);
    EXPECT_EQ(dc.SetMapMode(platform::kMmHiMetric), platform::kMmText);
}

TEST(FontGdi, CodePageCharacters) {
    struct Case {
        unsigned code;
        char32_t cp;
    } cases[] = {
        {'A', U'A'}, {0xB1, U'ｱ'}, {0x82A0, U'あ'}, {0x889F, U'亜'},
        {0x817C, U'－'}, {0x80, 0x30FB}, {0x8100, 0x30FB}, {0x4142, 0x30FB},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::Cp932ToUnicode(c.code), c.cp) << std::hex << c.code;
}

TEST(FontGdi, BrokenTextIsMeasuredWithoutReadingPastItsEnd) {
    DeviceContext dc;
    dc.SelectFont(MakeFont("IPAGothic", -20));
    int cx = 0, cy = 0;
    EXPECT_TRUE(dc.GetTextExtent(std::string("A\x82", 2), cx, cy));  // lead byte at the end
    EXPECT_GT(cx, 0);
    EXPECT_TRUE(dc.GetTextExtent(std::string(1, '\0'), cx, cy));
}

// A face name holds 31 bytes in the ANSI code page; a UTF-8 name is cut
// where its CP932 form would pass them, never inside a character.
TEST(FontFaceName, CutAtACharacterBoundary) {
    auto repeat = [](const char* s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const struct {
        const char* label;
        std::string name;
        std::string cut;
    } cases[] = {
        {"short", "Short", "Short"},
        {"ASCII cut at 31 bytes", std::string(100, 'x'), std::string(31, 'x')},
        {"15 kanji fit in 30 CP932 bytes", repeat("明", 15), repeat("明", 15)},
        {"the 16th kanji would pass 31 bytes", repeat("明", 16), repeat("明", 15)},
        {"half-width katakana take one byte each", "ＨＧ創英角ﾎﾟｯﾌﾟ体", "ＨＧ創英角ﾎﾟｯﾌﾟ体"},
        {"31 half-width katakana", repeat("ｱ", 40), repeat("ｱ", 31)},
        {"a kanji after 30 ASCII bytes would pass", std::string(30, 'a') + "明",
         std::string(30, 'a')},
        {"CP932: byte 31 would be a lead byte", "AB" + Ansi(repeat("明", 15)),
         "AB" + Ansi(repeat("明", 14))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(platform::CutFaceName(c.name), c.cut);
        FontDesc d;
        platform::SetFaceName(d, c.name);
        EXPECT_EQ(d.faceName, c.cut);
    }
    // Fixed-size fields of files are cut by their bytes.
    EXPECT_EQ(platform::CutNameBytes(repeat("明", 15), 31), repeat("明", 10));
    EXPECT_EQ(platform::CutNameBytes("AB" + Ansi(repeat("明", 15)), 31), "AB" + Ansi(repeat("明", 14)));
    EXPECT_EQ(platform::FaceNameToUtf8(Ansi("ＭＳ 明朝")), "ＭＳ 明朝");
    EXPECT_EQ(platform::FaceNameToUtf8("ＭＳ 明朝"), "ＭＳ 明朝");
}

TEST(FontEnumeration, JapaneseFamiliesWithBothNamesAndVerticalForms) {
    const auto& families = platform::EnumerateFontFamilies();
    auto find = [&](const std::string& name, std::uint8_t cs) {
        return std::find_if(families.begin(), families.end(), [&](const auto& f) {
            return f.faceName == name && f.charSet == cs;
        });
    };
    for (const char* name : {"IPAGothic", "IPAゴシック", "IPAMincho", "IPA明朝", "@IPAGothic",
                             "IPAPGothic", "IPAPMincho"}) {
        auto sjis = find(name, platform::kShiftJisCharset);
        auto ansi = find(name, platform::kAnsiCharset);
        ASSERT_NE(sjis, families.end()) << name;
        ASSERT_NE(ansi, families.end()) << name;
        EXPECT_LT(sjis - families.begin(), ansi - families.begin()) << name;
        EXPECT_EQ(sjis->weight, 400);
        EXPECT_EQ(sjis->outPrecision, platform::kOutStrokePrecis);
    }
    EXPECT_EQ(find("NoSuchFamily", platform::kAnsiCharset), families.end());
    EXPECT_TRUE(platform::IsFamilyInstalled("ipagothic"));  // case does not matter
}

class FontSubstitution : public ::testing::Test {
protected:
    void TearDown() override { platform::ResetFontSubstitutes(); }
};

TEST_F(FontSubstitution, FileReplacesTheBuiltInTable) {
    EXPECT_EQ(platform::FindFontSubstitute("ＭＳ ゴシック"), "IPAGothic");  // built in
    ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
    const auto& table = platform::FontSubstitutes();
    ASSERT_EQ(table.size(), 2u);  // the malformed lines and the other section are skipped
    EXPECT_EQ(platform::FindFontSubstitute("ＭＳ 明朝"), "IPAMincho");
    EXPECT_EQ(platform::FindFontSubstitute("ＤＦＧ太楷書体"), "IPAGothic");
    EXPECT_EQ(platform::FindFontSubstitute("ＭＳ ゴシック"), "");
    EXPECT_EQ(platform::FindFontSubstitute("Ignored"), "");
    EXPECT_FALSE(platform::LoadFontSubstitutes("/nonexistent/subst.ini"));
    EXPECT_EQ(platform::FontSubstitutes().size(), 2u);
}

TEST_F(FontSubstitution, FaceNotInstalledIsMeasuredWithItsSubstitute) {
    FontReference ref("IPAMincho");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
    auto sub = MakeFont("ＭＳ 明朝", -50);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->Installed());
    EXPECT_EQ(sub->Advance(U'a', false), ref.PixelAdvance(U'a', 50));
    // The face name may come in the ANSI code page as well.
    auto sjis = MakeFont(Ansi("ＭＳ 明朝"), -50);
    ASSERT_NE(sjis, nullptr);
    EXPECT_TRUE(sjis->Installed());
    // A face that is neither installed nor substituted still measures with
    // the font fontconfig picks, and says so.
    auto other = MakeFont("No Such Face At All", -50);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->Installed());
    EXPECT_GT(other->Advance(U'a', false), 0);
}

// A positive height is the cell of the face named. A face installed under
// its own name is measured at the em its cell gives; a substitute stands
// for a Windows Japanese face, whose cell is its em, and is measured at an
// em of that height: ＭＳ 明朝's letters are half an em, as the Windows
// face's are. A negative height is the em for every face.
TEST_F(FontSubstitution, SubstitutesAreMeasuredAtTheEmOfTheCellTheyStandFor) {
    FontReference ref("IPAMincho");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
    const double cellEm = 500.0 * ref.UnitsPerEm() / ref.Cell();
    const struct {
        std::string face;
        int height;
        double em;
    } cases[] = {
        {"IPAMincho", 500, cellEm},
        {"ＭＳ 明朝", 500, 500.0},
        {Ansi("ＭＳ 明朝"), 500, 500.0},
        {"IPAMincho", -500, 500.0},
        {"ＭＳ 明朝", -500, 500.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face + " " + std::to_string(c.height));
        auto f = MakeFont(c.face, c.height);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Advance(U'A', false), ref.PixelAdvance(U'A', c.em));
        EXPECT_EQ(f->Advance(U'漢', false), ref.PixelAdvance(U'漢', c.em));
    }
    EXPECT_EQ(MakeFont("ＭＳ 明朝", 500)->Advance(U'A', false), 250);
}

// A face that is neither installed nor substituted is measured in a font
// that writes Japanese, as a Japanese system maps an unknown face: its
// kanji are a whole em, not the missing glyph of a Latin font.
TEST_F(FontSubstitution, UnknownFacesFallBackToAJapaneseFace) {
    ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
    for (const std::string face : {"ＭＳ Ｐゴシック", "No Such Face At All", "@ＭＳ Ｐゴシック"}) {
        SCOPED_TRACE(face);
        auto f = MakeFont(face, -100);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->Installed());
        for (char32_t c : std::u32string(U"東京都千代田区"))
            EXPECT_EQ(f->Advance(c, true), 100) << static_cast<unsigned>(c);
    }
}

// A Windows face whose name fits a face name in CP932 but takes more than
// 31 bytes in UTF-8 is still found under its whole name and measured with
// its substitute.
TEST_F(FontSubstitution, LongJapaneseFaceNamesKeepTheirSubstitute) {
    FontReference ref("IPAPGothic");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    testing_support::ScratchFolder dir;
    testing_support::WriteBytes(dir / "subst.ini", "[FontSubstitutes]\nＨＧ創英角ﾎﾟｯﾌﾟ体=IPAPGothic\n");
    ASSERT_TRUE(platform::LoadFontSubstitutes(dir / "subst.ini"));
    for (const std::string& face : {std::string("ＨＧ創英角ﾎﾟｯﾌﾟ体"), Ansi("ＨＧ創英角ﾎﾟｯﾌﾟ体")}) {
        auto f = MakeFont(face, -50);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->Installed());
        EXPECT_EQ(f->Advance(U'ア', false), ref.PixelAdvance(U'ア', 50));
    }
}

}  // namespace
