/*
 * Tests how text is measured in millimetres in TrueType fonts. GetTTYTextLen and its relatives try
 * the PDF layer first, fall back to a device context when that fails, and use the font table's
 * 1/128-em widths when there is no device context. Expected values are rebuilt from a
 * FontReference of the IPA font with the device-context arithmetic, and pitch-log and error-log
 * lines are compared exactly. SetUp loads a version-2 font list and drops any PDF context.
 * TearDown undoes the font, substitute, OpenType and log state, so no test sees another's.
 */
#include "control/error_log.h"
#include "measure/font_list.h"
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/opentype_adj.h"
#include "measure/pdflib_width.h"
#include "measure/tty_text_len.h"
#include "measure_test_util.h"
#include "platform/codepage.h"
#include "platform/font_subst.h"
#include "platform/gdi_dc.h"
#include "tests/platform/font_reference.h"
#include "support/log_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <cmath>

namespace {

// The device-context measurement as the font file gives it: a font of the
// rounded pixel height as its cell, integer advances, the width scaled
// against the rounded average width.
struct GdiRef {
    // The font file the device-context arithmetic is rebuilt from.
    const FontReference& ref;
    int dpi;
    // A cell height in pixels as an em in pixels: height * unitsPerEm / cell.
    double Em(int height) const { return double(height) * ref.UnitsPerEm() / ref.Cell(); }
    // The font's average width scaled to that em and rounded to whole pixels.
    long Ave(int height) const { return std::lround(ref.AvgWidth() * Em(height) / ref.UnitsPerEm()); }
    double Mm(const std::u32string& text, int height, int width = 0) const {
        // A requested width stretches each advance by width / average width, and 0 leaves advances
        // as they are.
        double xs = width ? double(width) / Ave(height) : 1.0;
        long cx = 0;
        for (char32_t c : text) cx += ref.PixelAdvance(c, Em(height), xs);
        // Integer pixel advances summed, then turned into millimetres at dpi / 25.4 pixels per mm
        // (3.7795 at 96 dpi).
        return cx / (dpi / 25.4);
    }
};

std::string Ansi(const std::string& utf8) {
    std::string out;
    // Text in the ANSI code page, as the logs write it; a failed conversion fails the test.
    EXPECT_TRUE(platform::Utf8ToAnsi(utf8, out));
    return out;
}

// A number as the pitch log writes it ("%.4f").
std::string Fixed4(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

class TtyTextLenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_FontMap.Reset();
        ResetFontList();
        // The version is set before the list is loaded so that it is read as a version-2 list.
        g_nTableVersion = 2;
        LoadFontList(ReadFile(Fixture("list_v2.ftf")), 0);
        // No PDF context at the start; the empty-text test checks that measuring nothing creates
        // none.
        DeletePdflib();
        g_ErrLog.Close();
    }
    void TearDown() override {
        DeletePdflib();
        g_ErrLog.Close();  // unknown fonts were reported into this test's folder
        g_FontMap.Reset();
        g_nTableVersion = 0;
        g_OpenTypeTbl.Clear();
        g_LegacyOpenTypeTbl.Clear();
        platform::ResetFontSubstitutes();
        ResetFontList();
    }
    // Makes every PDF measurement fail, so that the device context measures.
    static void BreakPdf() { g_hPdflib = std::make_unique<platform::PdfWidthContext>(); }

    // The scratch folder is the current folder of each test, so the pitch log read by PitchLogText
    // starts empty.
    ScopedTempDir dir_;
};

TEST_F(TtyTextLenTest, EmptyTextMeasuresNothingAndLogsNothing) {
    OrlathDeviceContext dc;
    // An empty or null text returns 0 before any layer is asked.
    EXPECT_DOUBLE_EQ(GetTTYTextLen(&dc, "", "0", 10, 'Y', 0, 1, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(GetTTYTextLen(&dc, nullptr, "0", 10, 'Y', 0, 1, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(GetTTYMixTextLen(&dc, "", "0", "0", "0", 10, 10, 10, 'Y', 0, 1, 0, 0), 0.0);
    EXPECT_EQ(PitchLogText(), "");
    EXPECT_EQ(g_hPdflib, nullptr);
}

TEST_F(TtyTextLenTest, WithoutDeviceContextTheTableGivesMillimetres) {
    CFontPitchEntry* e = g_FontMap.FindByKey("0");
    // 64 is half an em and 128 a whole em, so "AW" at 10 mm is (64 + 128) / 128 * 10 = 15 mm.
    for (int c = 0x20; c < 0x80; ++c) e->m_Widths[c - 0x20] = 64;
    e->m_Widths['W' - 0x20] = 128;
    // Only a font whose widths are marked loaded uses them; font "1" falls back to half an em per
    // byte.
    e->m_bWidthsLoaded = true;
    struct Case {
        const char* text;
        const char* font;
        char tate;
        char chType;
        double rate, mojikan, mm;
    } cases[] = {
        {"あい", "0", 'Y', 0, 1, 0, 20.0},           // two double-byte characters: 2 em
        {"AW", "0", 'Y', 0, 1, 0, 15.0},
        {"ｱｲ", "0", 'Y', 0, 1, 0, 10.0},             // half-width katakana: half an em
        {"あい", "0", 'Y', 'C', 0.5, 0, 10.0},       // condensed
        {"あい", "0", 'Y', 'H', 0.5, 0, 20.0},       // flattened: the width stays
        {"あい", "0", 'T', 'C', 0.5, 0, 20.0},       // vertical, condensed: the length stays
        {"あい", "0", 'T', 'H', 0.5, 0, 10.0},       // vertical, flattened: shorter
        {"あいう", "0", 'Y', 0, 1, 1.5, 33.0},       // spacing between characters
        {"AW", "1", 'Y', 0, 1, 0, 10.0},             // widths never loaded: half an em
        {"AW", "IPAGothic", 'Y', 0, 1, 0, 15.0},     // by name
        {"Aあ", "77", 'Y', 0, 1, 0, 15.0},           // unknown: reported, half an em
    };
    // For example, "あいう" at 10 mm with 1.5 mm spacing is 3 * 10 + 2 * 1.5 = 33 mm, as the spacing
    // goes only between characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + c.font + " " + c.tate + c.chType);
        EXPECT_DOUBLE_EQ(GetTTYTextLen(nullptr, c.text, c.font, 10, c.tate, c.chType, c.rate, c.mojikan, 0),
                         c.mm);
    }
    // Without a device context an unknown font still measures, but its failed lookup is logged.
    EXPECT_TRUE(testlog::HasLine(PitchLogText(), "<T> GetTTYTextLen()     #error# FontTable Lookup Failed!  [77]"));
    // Each run in its own font and size.
    EXPECT_DOUBLE_EQ(GetTTYMixTextLen(nullptr, "あAW1", "0", "0", "1", 10, 5, 2, 'Y', 0, 1, 0, 0),
                     10.0 + 7.5 + 1.0);
}

TEST_F(TtyTextLenTest, PdfLayerMeasuresFirst) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    OrlathDeviceContext dc(96, 96);
    // The PDF width is the sum of the font-unit advances over units per em, times the size in mm.
    double pdf = (ref.HAdvance('A') + ref.HAdvance(U'あ')) / double(ref.UnitsPerEm()) * 10.0;
    EXPECT_NEAR(GetTTYTextLen(&dc, "Aあ", "0", 10, 'Y', 0, 1, 0, 0), pdf, 1e-9);
    EXPECT_NEAR(GetTTYTextLen(&dc, "Aあ", "IPAGothic", 10, 'Y', 0, 1, 0, 0), pdf, 1e-9);
    std::string log = PitchLogText();
    EXPECT_TRUE(testlog::HasLine(log, "<T> GetTTYTextLen()   CalcStringWidthUsePdflib textString=[Aあ] "
                                      "dTextSz=[10.0000] Tate=[89] chType=[0]"));
    EXPECT_TRUE(testlog::HasLine(log, "<T> GetTTYTextLen()   CalcStringWidthUsePdflib wRate=[1.0000] "
                                      "mojikan=[0.0000] fontnamePdflib=[IPAGothic] fontFilePath=[]"));
    // With a device context an unknown font measures 0, unlike the table path, which gives half an
    // em.
    EXPECT_EQ(GetTTYTextLen(&dc, "A", "42", 10, 'Y', 0, 1, 0, 0), 0.0);  // unknown font number
    EXPECT_TRUE(testlog::HasLine(PitchLogText(), "<T> GetTTYTextLen()     #error# FontTable Lookup Failed!  [42]"));
}

TEST_F(TtyTextLenTest, UnknownFontsReachTheErrorLogOncePerRun) {
    g_ErrLog.SetLogPath(dir_.File("ERR_u.LOG").c_str());
    OrlathDeviceContext dc;
    // Three rounds with two unknown fonts: the error log keeps one line per font per run, while
    // the pitch log gets every one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(GetTTYPartStrLen(g_FontMap, &dc, "A", "42", 10, 'Y', 0, 1, 0, 0), 0.0);
        EXPECT_DOUBLE_EQ(GetTTYTextLen(nullptr, "A", "43", 10, 'Y', 0, 1, 0, 0), 5.0);
    }
    // Ending the run lets font 42 be reported to the error log again, which gives the third line.
    DeletePdflib();  // the run's clean-up
    GetTTYPartStrLen(g_FontMap, &dc, "A", "42", 10, 'Y', 0, 1, 0, 0);
    g_ErrLog.Close();
    EXPECT_EQ(ReadFile(dir_.File("ERR_u.LOG")),
              "GetTTYPartStrLen()     #error# FontTable Lookup Failed!  [42]\r\n"
              "GetTTYTextLen()     #error# FontTable Lookup Failed!  [43]\r\n"
              "GetTTYPartStrLen()     #error# FontTable Lookup Failed!  [42]\r\n");
    // The pitch log has every one.
    EXPECT_EQ(testlog::CountLine(PitchLogText(), "<T> GetTTYPartStrLen()     #error# FontTable Lookup Failed!  [42]  "
                                                 "---------------------------------------------- "),
              4);
}

TEST_F(TtyTextLenTest, DeviceContextMeasuresWhenThePdfLayerFails) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok());
    // With the PDF layer failing, every measurement here goes through the device context.
    BreakPdf();
    const std::u32string text = U"Ab1ｱあ漢";
    const char* utf8 = "Ab1ｱあ漢";
    {
        OrlathDeviceContext dc(96, 96);
        GdiRef g{ref, 96};
        // 10 mm at 96 dpi: 37.79 px, rounded to 38.
        EXPECT_NEAR(GetTTYTextLen(&dc, utf8, "0", 10, 'Y', 0, 1, 0, 0), g.Mm(text, 38), 1e-9);
        // Condensed: width = average * rate + 0.5.
        int w = static_cast<int>(g.Ave(38) * 0.5 + 0.5);
        // The condensed width is rounded half up: average * rate, plus 0.5, then truncated.
        EXPECT_NEAR(GetTTYTextLen(&dc, utf8, "0", 10, 'Y', 'C', 0.5, 0, 0), g.Mm(text, 38, w), 1e-9);
        // Flattened below 100 dpi: 18.9 px truncated to 18; width = average / rate + 1.
        w = static_cast<int>(g.Ave(18) / 0.5 + 1.0);
        EXPECT_NEAR(GetTTYTextLen(&dc, utf8, "0", 10, 'Y', 'H', 0.5, 0, 0), g.Mm(text, 18, w), 1e-9);
        // Five characters with 1.5 mm between them.
        EXPECT_NEAR(GetTTYTextLen(&dc, "abcde", "0", 10, 'Y', 0, 1, 1.5, 0),
                    g.Mm(U"abcde", 38) + 6.0, 1e-9);
        // A rate of 0 deforms nothing instead of dividing by zero; absurd
        // rates measure without undefined arithmetic.
        EXPECT_NEAR(GetTTYTextLen(&dc, utf8, "0", 10, 'Y', 'H', 0.0, 0, 0), g.Mm(text, 38), 1e-9);
        // Only a non-negative result is required for these rates, vertical text with 'C' and
        // horizontal with 'H'.
        for (double rate : {1e-300, 1e300, -1.0, std::nan("")})
            for (char type : {'C', 'H'})
                EXPECT_GE(GetTTYTextLen(&dc, utf8, "0", 10, type == 'C' ? 'T' : 'Y', type, rate, 0, 0), 0.0);
        // The mapping mode is set back to text after measuring.
        EXPECT_EQ(dc.MapMode(), platform::kMmText);
        EXPECT_EQ(dc.SelectedFont(), nullptr);  // the previous font is back
    }
    {
        OrlathDeviceContext dc(300, 300);
        GdiRef g{ref, 300};
        // 300 dpi: 59.05 px rounded half up to 59; width = average / rate + 0.5.
        int w = static_cast<int>(g.Ave(59) / 0.5 + 0.5);
        EXPECT_NEAR(GetTTYTextLen(&dc, utf8, "0", 10, 'Y', 'H', 0.5, 0, 0), g.Mm(text, 59, w), 1e-9);
        // This path measures at a 118-pixel height, twice the 59 of GetTTYTextLen at 300 dpi, and
        // logs h=[118].
        const double partMm = GetTTYPartStrLen(g_FontMap, &dc, utf8, "0", 10, 'Y', 0, 1, 0, 0);
        EXPECT_NEAR(partMm, g.Mm(text, 118), 1e-9);
        long pixels = 0;
        // Advances without width scaling, summed as the log's pixellen.
        for (char32_t c : text) pixels += ref.PixelAdvance(c, g.Em(118));
        EXPECT_TRUE(testlog::HasLine(PitchLogText(), "<T> GetTTYPartStrLen() UTF16 Font=[IPAGothic] Str=[" +
                                                         Ansi(utf8) + "] tlen=[" + Fixed4(partMm) +
                                                         "] h=[118] w=[0] pixellen=[" + std::to_string(pixels) + "]"));
    }
}

TEST_F(TtyTextLenTest, PitchLogOfOneMeasurementThroughTheDeviceContext) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    BreakPdf();
    OrlathDeviceContext dc(96, 96);
    double mm = GetTTYTextLen(&dc, "Ab", "IPAGothic", 10, 'Y', 0, 1.0, 0, 0);
    // The em in pixels of the 38-pixel cell used at 96 dpi.
    double em = 38.0 * ref.UnitsPerEm() / ref.Cell();
    long pix = ref.PixelAdvance('A', em) + ref.PixelAdvance('b', em);
    ASSERT_NEAR(mm, pix / (96 / 25.4), 1e-9);
    // Stamps are masked and the font handle replaced because both change from run to run.
    std::string log = testlog::MaskStamps(PitchLogText());
    log = std::regex_replace(log, std::regex("hfont=[0-9a-f]+"), "hfont=<H>");
    // dTextSz in this line is the pixel height 10 * 96 / 25.4 = 37.80. A chType of 0 is written as
    // a NUL byte, and this line has no line end, so the lfWeight line follows it directly.
    std::string expected =
        "<T> GetTTYTextLen()   CalcStringWidthUsePdflib textString=[Ab] dTextSz=[10.0000] Tate=[89] chType=[0]\r\n"
        "<T> GetTTYTextLen()   CalcStringWidthUsePdflib wRate=[1.0000] mojikan=[0.0000] fontnamePdflib=[] fontFilePath=[]\r\n"
        "<T> APIName[PDF_load_font] ERR[Function must not be called in 'object' scope]\r\n"
        "<T> GetTTYTextLen()   *S-JIS Font=[IPAGothic] Text=[Ab] Width=[" + Fixed4(mm) +
        "] Pix=[" + std::to_string(pix) + "]\r\n"
        " hfont=<H>, hfont2=0, dTextSz=37.80, Tate=Y, chType=" + std::string(1, '\0') +
        ", wRate=1.00, mojikan=0.00"
        "<T>  lfWeight=0 lfItalic=0 lfCharSet=128 lfOutPrecision=3 lfClipPrecision=2 lfQuality=1 lfPitchAndFamily=2\r\n";
    EXPECT_EQ(log, expected);
}

TEST_F(TtyTextLenTest, VerticalFacesAndTheDfgDash) {
    FontReference ref("IPAGothic");
    ASSERT_TRUE(ref.Ok()) << "the IPA fonts are not installed";
    ASSERT_TRUE(platform::LoadFontSubstitutes(Fixture("font_subst.ini")));
    BreakPdf();
    OrlathDeviceContext dc(96, 96);
    // The face stands in for a Windows face, whose cell of 38 pixels is its em.
    const double em = 38.0;
    // In vertical text the dash counts its vertical advance, scaled to the em and rounded, while
    // 'A' counts its horizontal pixel advance.
    long cx = ref.PixelAdvance('A', em) + std::lround(ref.VAdvance(U'－') * em / ref.UnitsPerEm());
    const double mm = GetTTYPartStrLenNoPdflib(&dc, "A－", "ＤＦＧ太楷書体", 10, 'T', 0, 1, 0, 0);
    EXPECT_NEAR(mm, cx / (96 / 25.4), 1e-9);
    // The DFG face measures its dash as the integral sign.
    EXPECT_EQ(testlog::Lines(PitchLogText()),
              std::vector<std::string>{"<T> GetTTYPartStrLenNoPdflib() UTF16 Font=[ＤＦＧ太楷書体] Str=[" + Ansi("A∬") +
                                       "] tlen=[" + Fixed4(mm) + "] h=[38] w=[0] pixellen=[" + std::to_string(cx) + "]"});
}

TEST_F(TtyTextLenTest, MixedTextIsMeasuredInRuns) {
    OrlathDeviceContext dc(300, 300);
    auto part = [&](const char* run, const char* font, double size) {
        return GetTTYPartStrLen(g_FontMap, &dc, run, font, size, 'Y', 0, 1, 1.0, 0);
    };
    // The alphabet goes in 12_E at 8 mm, numerals in 5_N at 6 mm and Japanese in 1 at 10 mm; 2.0
    // is the 1.0 mm spacing at each of the two joins between the three runs.
    double expected = part("ABC", "12_E", 8) + part("123", "5_N", 6) + part("あい", "1", 10) + 2.0;
    EXPECT_NEAR(GetTTYMixTextLen(&dc, "ABC123あい", "1", "12_E", "5_N", 10, 8, 6, 'Y', 0, 1, 1.0, 0),
                expected, 1e-9);
    // Accented Latin letters are alphabet, half-width katakana go with the
    // Japanese font, "." and "," with the numerals.
    expected = part("é", "12_E", 8) + part("ｱ", "1", 10) + part("1,5", "5_N", 6) + 2.0;
    EXPECT_NEAR(GetTTYMixTextLen(&dc, "éｱ1,5", "1", "12_E", "5_N", 10, 8, 6, 'Y', 0, 1, 1.0, 0),
                expected, 1e-9);
}

TEST_F(TtyTextLenTest, PdfToDeviceRatio) {
    OrlathDeviceContext dc(300, 300);
    // Without a legacy table the ratio is 1.
    EXPECT_DOUBLE_EQ(GetPdflibGdiRatio(&dc, "0", 10), 1.0);  // no legacy table
    g_LegacyOpenTypeTbl.LoadText("Other\t0,0\t1.0\n");
    // With a legacy table, an unknown font number gives a ratio of 0.
    EXPECT_DOUBLE_EQ(GetPdflibGdiRatio(&dc, "77", 10), 0.0);
    std::string msg;
    for (double size : {1.0, 2.5, 10.0}) {
        double pdf = CalcStringWidthUsePdflib("ABCDEFG", size, 'Y', 'N', 1, 0, "IPAGothic", "IPAGothic",
                                              "", "", msg, 0);
        double gdi = GetTTYPartStrLenNoPdflib(&dc, "ABCDEFG", "IPAGothic", size, 'Y', 0, 0, 0, 0);
        double r = gdi / pdf;
        // The ratio is device width over PDF width, snapped to 1 when it lies within 3 percent of
        // it.
        EXPECT_DOUBLE_EQ(GetPdflibGdiRatio(&dc, "0", size), std::fabs(r - 1) < 0.03 ? 1.0 : r) << size;
    }
    // A legacy scale of 0 or less measures nothing.
    g_LegacyOpenTypeTbl.LoadText("IPAGothic\t0,0\t-1\n");
    EXPECT_DOUBLE_EQ(GetTTYPartStrLenNoPdflib(&dc, "ABC", "IPAGothic", 10, 'Y', 0, 1, 0, 0), 0.0);
}

TEST(FontHeight, RoundingOfThePixelHeight) {
    struct Case {
        double px;
        bool truncate;
        int height;
    } cases[] = {
        {18.897, true, 18}, {18.897, false, 19}, {59.055, false, 59},
        {37.5, false, 38},  {37.49, false, 37},  {1e300, false, 0},
    };
    // 18.897 is 18 when truncated and 19 when rounded; rounding is half up (37.5 to 38, 37.49 to
    // 37), and a value out of int range gives 0.
    for (const Case& c : cases) EXPECT_EQ(FontHeightFromPixels(c.px, c.truncate), c.height) << c.px;
}

}  // namespace
