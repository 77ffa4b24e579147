#include "measure/pdflib_width.h"
#include "measure_test_util.h"
#include "platform/codepage.h"
#include "platform/font_pdf.h"
#include "support/log_lines.h"
#include "tests/platform/font_reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

namespace {

// Width in mm of text (code points) at size mm in the reference font, as
// the PDF width layer sums unhinted advances.
double RefWidth(const FontReference& ref, const std::u32string& text, double sizeMm,
                double scale = 1.0) {
    double units = 0;
    for (char32_t c : text) units += ref.HAdvance(c);
    return units / ref.UnitsPerEm() * sizeMm * scale;
}

// The whole message of a measurement whose font (PDF name pdfName) could
// not be loaded and was replaced.
std::regex Substituted(const std::string& pdfName) {
    return std::regex(R"(CalcStringWidthUsePdflib\(\)   \*S-JIS Font=\[\()" + pdfName +
                      R"(\)load error->\(MS PGothic\)\] Text=\[Ab\] Width=\[\d+\.\d{4}\] )"
                      R"(Point=\[\d+\.\d{6}\] wRate=\[1\.000000\])");
}

class PdfWidthTest : public ::testing::Test {
protected:
    void TearDown() override { DeletePdflib(); }
    double Measure(const char* text, double size, char tate, char chType, double rate,
                   double mojikan, const char* face, const char* pdfName = "",
                   const char* file = "", const char* spec = "") {
        return CalcStringWidthUsePdflib(text, size, tate, chType, rate, mojikan, face, pdfName,
                                        file, spec, message_, 0);
    }
    ScopedTempDir dir_;
    std::string message_;
};

TEST_F(PdfWidthTest, HorizontalWidthsAtRatesAndSpacing) {
    FontReference ref("IPAPGothic");
    ASSERT_TRUE(ref.Ok());
    const std::u32string text = U"Aw1 あ漢ｶ";
    const char* utf8 = "Aw1 あ漢ｶ";
    struct Case {
        char chType;
        double rate, mojikan, scale;
    } cases[] = {
        {0, 1.0, 0.0, 1.0},    {'C', 0.8, 0.0, 0.8},  {'H', 0.8, 0.0, 0.8 * 1.25},
        {'H', 0.7, 0.0, 0.7 * 1.42},  // scaling is truncated to whole percent
        {'N', 0.5, 1.0, 1.0},  {0, 1.0, 1.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.chType) + " " + std::to_string(c.rate));
        double expected = RefWidth(ref, text, 10.0, c.scale) + (text.size() - 1) * c.mojikan;
        EXPECT_NEAR(Measure(utf8, 10.0, 'Y', c.chType, c.rate, c.mojikan, "IPAPGothic"), expected,
                    1e-9);
    }
    // The message of the last measurement, whole; the width before the
    // spacing is added.
    char width[32];
    std::snprintf(width, sizeof width, "%.4f", RefWidth(ref, text, 10.0));
    EXPECT_TRUE(std::regex_match(message_, std::regex(R"(CalcStringWidthUsePdflib\(\)   \*S-JIS Font=\[\] )"
                                                      R"(Text=\[Aw1 あ漢ｶ\] Width=\[)" + std::string(width) +
                                                      R"(\] Point=\[\d+\.\d{6}\] wRate=\[1\.000000\])")))
        << message_;
}

TEST_F(PdfWidthTest, VerticalTextSetsLatinSidewaysAndKanjiUpright) {
    FontReference ref("IPAMincho");
    ASSERT_TRUE(ref.Ok());
    // Condensed: the sideways letters take the flattened options (size times
    // rate, scaling 1/rate), the upright kanji the condensed ones (its height
    // is not scaled).
    double rate = 0.5;
    double sideways = (ref.HAdvance('A') + ref.HAdvance('B')) / double(ref.UnitsPerEm()) * 10.0 *
                      rate * (static_cast<int>(1 / rate * 100) / 100.0);
    double upright = ref.VAdvance(U'漢') / double(ref.UnitsPerEm()) * 10.0;
    EXPECT_NEAR(Measure("AB漢", 10.0, 'T', 'C', rate, 0.0, "IPAMincho"), sideways + upright, 1e-4);
    EXPECT_NEAR(Measure("AB漢", 10.0, 'T', 0, 1.0, 2.0, "IPAMincho"),
                RefWidth(ref, U"AB", 10.0) + upright + 4.0, 1e-4);
}

TEST_F(PdfWidthTest, FontsByFileAndStyleWords) {
    FontReference gothic("IPAGothic"), pgothic("IPAPGothic"), mincho("IPAMincho");
    ASSERT_TRUE(gothic.Ok() && pgothic.Ok() && mincho.Ok());
    double byName = Measure("Wab", 10, 'Y', 0, 1, 0, "IPAPGothic");
    EXPECT_NEAR(Measure("Wab", 10, 'Y', 0, 1, 0, "ignored", "MyFont", pgothic.File().c_str()),
                byName, 1e-9);
    // The style word is cut from the face before loading by name.
    EXPECT_NEAR(Measure("Wab", 10, 'Y', 0, 1, 0, "IPAPGothic ib"), byName, 1e-9);
    EXPECT_NEAR(Measure("Wab", 10, 'Y', 0, 1, 0, "IPAPGothic b"), byName, 1e-9);

    // The external-character font takes the characters of its range; a
    // range of one code may be written as that code alone, and a font file
    // named in CP932 whose name holds the byte '|' (ポ) is still one file.
    std::filesystem::copy_file(mincho.File(), "外字ポ.ttf");
    const double aByMincho = (mincho.HAdvance('A') + pgothic.HAdvance('B')) / 2048.0 * 10.0;
    for (const std::string spec : {mincho.File() + "|U+0041-U+0041", mincho.File() + "|U+0041",
                                   dir_.File("外字ポ.ttf") + "|U+0041"}) {
        SCOPED_TRACE(spec);
        EXPECT_NEAR(Measure("AB", 10, 'Y', 0, 1, 0, "x", "Main", pgothic.File().c_str(), spec.c_str()),
                    aByMincho, 1e-9);
    }
    // A font file named in CP932, as a table saved in CP932 names it.
    std::string ansiFile;
    ASSERT_TRUE(platform::Utf8ToAnsi(dir_.File("外字ポ.ttf"), ansiFile));
    EXPECT_NEAR(Measure("AB", 10, 'Y', 0, 1, 0, "x", "Cp932", ansiFile.c_str()), RefWidth(mincho, U"AB", 10.0),
                1e-9);
    // Codes that are no range: the measure fails, for the device context.
    for (const char* range : {"|U+0042-U+0041", "|U+", "|0041", "|U+0041x"})
        EXPECT_EQ(Measure("AB", 10, 'Y', 0, 1, 0, "x", "Main", pgothic.File().c_str(),
                          (mincho.File() + range).c_str()),
                  -1.0)
            << range;
    // A missing external-character file: no fallback.
    EXPECT_NEAR(Measure("AB", 10, 'Y', 0, 1, 0, "x", "Main2", pgothic.File().c_str(),
                        "/nonexistent/gaiji.ttf|U+0041-U+0041"),
                RefWidth(pgothic, U"AB", 10.0), 1e-9);
}

TEST_F(PdfWidthTest, MetricsFileTakesTheAsciiOutlineBeforeTheBinaryOne) {
    FontReference gothic("IPAGothic"), pgothic("IPAPGothic");
    ASSERT_TRUE(gothic.Ok() && pgothic.Ok()) << "the IPA fonts are not installed";
    // FreeType reads the outline files by their contents: TrueType files
    // stand in for the Type 1 outlines here.
    WriteFile("font.pfm", "metrics");
    std::filesystem::copy_file(pgothic.File(), "font.pfb");
    EXPECT_NEAR(Measure("Wi", 10, 'Y', 0, 1, 0, "x", "T1a", "font.pfm"), RefWidth(pgothic, U"Wi", 10),
                1e-9);
    std::filesystem::copy_file(gothic.File(), "font.pfa");
    WriteFile("FONT2.PFM", "metrics");
    std::filesystem::copy_file(gothic.File(), "FONT2.pfa");
    EXPECT_NEAR(Measure("Wi", 10, 'Y', 0, 1, 0, "x", "T1b", "FONT2.PFM"), RefWidth(gothic, U"Wi", 10),
                1e-9);
}

TEST_F(PdfWidthTest, FontsThatCannotBeLoadedAreReplaced) {
    FontReference pgothic("IPAPGothic");
    ASSERT_TRUE(pgothic.Ok()) << "the IPA fonts are not installed";
    double expected = RefWidth(pgothic, U"Ab", 10.0);  // ＭＳ Ｐゴシック stands in
    EXPECT_NEAR(Measure("Ab", 10, 'Y', 0, 1, 0, "No Such Face"), expected, 1e-9);
    EXPECT_TRUE(std::regex_match(message_, Substituted(""))) << message_;
    // A .pfm file whose outline files are missing.
    WriteFile("font.pfm", "not a font");
    EXPECT_NEAR(Measure("Ab", 10, 'Y', 0, 1, 0, "x", "T1", "font.pfm"), expected, 1e-9);
    EXPECT_TRUE(std::regex_match(message_, Substituted("T1"))) << message_;
}

TEST_F(PdfWidthTest, FaultsGiveMinusOneAndTheHandleStays) {
    FontReference pgothic("IPAPGothic");
    ASSERT_TRUE(pgothic.Ok()) << "the IPA fonts are not installed";
    EXPECT_DOUBLE_EQ(Measure("Ab", 10, 'Y', 'H', 0.0, 0, "IPAGothic"), -1.0);
    EXPECT_EQ(message_, "APIName[PDF_set_text_option] ERR[Bad horizscaling rate]");
    EXPECT_NE(g_hPdflib, nullptr);
    EXPECT_DOUBLE_EQ(Measure("Ab", 10, 'Y', 'C', -2.0, 0, "IPAGothic"), -1.0);
    EXPECT_DOUBLE_EQ(Measure("Ab", 10, 'Y', 0, 1, 0, "x", "Bad", "/nonexistent/font.ttf",
                             "gaiji.ttf|U+ZZZZ"),
                     RefWidth(pgothic, U"Ab", 10.0));
    // Invalid UTF-8 is measured byte by byte, never read past its end.
    EXPECT_GT(Measure("A\xE3\x81", 10, 'Y', 0, 1, 0, "IPAGothic"), 0.0);
}

TEST_F(PdfWidthTest, DeletingTheHandleStartsANewDocumentAndWritesTheLog) {
    ASSERT_GT(Measure("A", 10, 'Y', 0, 1, 0, "IPAGothic"), 0);
    platform::PdfWidthContext* first = g_hPdflib.get();
    ASSERT_NE(first, nullptr);
    DeletePdflib();
    EXPECT_EQ(g_hPdflib, nullptr);
    EXPECT_EQ(testlog::Lines(ReadFile("VUSK_PDFLib.log")),
              (std::vector<std::string>{"begin_document", "load_font [IPAGothic] -> 0"}));
    ASSERT_GT(Measure("A", 10, 'Y', 0, 1, 0, "IPAGothic"), 0);
    EXPECT_NE(g_hPdflib, nullptr);
}

TEST(PdfWidthContext, CallsOutOfOrderRaise) {
    platform::PdfWidthContext pdf;
    EXPECT_THROW(pdf.LoadFont("IPAGothic", {}), platform::PdfError);
    pdf.BeginDocument();
    EXPECT_THROW(pdf.BeginDocument(), platform::PdfError);
    pdf.BeginPage(100, 100);
    EXPECT_EQ(pdf.LoadFont("No Such Face", {}), -1);
    EXPECT_THROW(pdf.SetFont(-1, 10), platform::PdfError);
    EXPECT_THROW(pdf.InfoTextline("A", platform::PdfExtent::kTextWidth), platform::PdfError);
    int f = pdf.LoadFont("IPAGothic", {});
    ASSERT_GE(f, 0);
    EXPECT_EQ(pdf.LoadFont("IPAGothic", {}), f);  // loaded once
    EXPECT_THROW(pdf.SetFont(f, 0), platform::PdfError);
    pdf.SetFont(f, 12);
    EXPECT_DOUBLE_EQ(pdf.InfoTextline("", platform::PdfExtent::kTextWidth), 0.0);
    EXPECT_DOUBLE_EQ(pdf.InfoTextline("あ", platform::PdfExtent::kTextWidth), 12.0);
    try {
        pdf.SetFont(99, 12);
        FAIL();
    } catch (const platform::PdfError& e) {
        EXPECT_EQ(e.ApiName(), "PDF_setfont");
    }
}

}  // namespace
