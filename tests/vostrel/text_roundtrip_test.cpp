// Japanese text comes back out of the converted EPS: Ghostscript makes a
// PDF of it, with the CIDFonts that the EPS names mapped to the IPA faces,
// and pdftotext reads the text back through the RKSJ CMaps. Through those
// CMaps the byte 0x5C reads back as "¥", which stands for a backslash here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ghostscript_folder.h"
#include "conversion.h"
#include "platform/codepage.h"
#include "png_gray.h"
#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

class TextRoundTrip : public GhostscriptFolder {
protected:
    void SetUp() override {
        GhostscriptFolder::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, RunProgram({"pdftotext", "-v"}).exitCode) << "pdftotext (poppler-utils) is needed";
        ASSERT_TRUE(fs::exists(testprog::kIpaMincho)) << "IPA Mincho (fonts-ipafont-mincho) is needed";
        ASSERT_TRUE(fs::exists(testprog::kIpaGothic)) << "IPA Gothic (fonts-ipafont-gothic) is needed";
        WriteFile(Path("cidfmap"), testprog::CidFontMap());
    }

    // The text pdftotext reads from the EPS of a page file with one text
    // record, without blanks and line ends, "¥" read as a backslash. The
    // EPS must render one page without a PostScript error.
    std::string TextBack(const std::string& tags, const std::string& text) {
        WriteFile(Path("page.utf"), "<HD PSIZE=100.00,50.00>\r\n" + tags + "T 10,25 " + text + "\r\n");
        EXPECT_EQ(0, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
        ProgramRun pdf = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                     "-sCIDFMAP=" + Path("cidfmap").string(), "-dEPSCrop",
                                     "-sOutputFile=" + Path("page.pdf").string(), Path("page.eps").string()});
        EXPECT_EQ(0, pdf.exitCode) << pdf.output;
        EXPECT_EQ(std::string::npos, pdf.output.find("Error")) << pdf.output;
        ProgramRun info = RunProgram({"pdfinfo", Path("page.pdf").string()});
        const std::size_t pages = info.output.find("Pages:");
        EXPECT_TRUE(pages != std::string::npos && std::atoi(info.output.c_str() + pages + 6) == 1) << info.output;
        ProgramRun back = RunProgram({"pdftotext", "-enc", "UTF-8", Path("page.pdf").string(), "-"});
        EXPECT_EQ(0, back.exitCode) << back.output;
        std::string out;
        for (std::size_t i = 0; i < back.output.size(); ++i) {
            const char c = back.output[i];
            if (c == ' ' || c == '\n' || c == '\r' || c == '\f') continue;
            if (back.output.compare(i, 2, "\xC2\xA5") == 0) {
                out += '\\';
                ++i;
                continue;
            }
            out += c;
        }
        return out;
    }

    // The rendering (pnggray at dpi) of a page of width x height mm with
    // one text record at x, y.
    GrayImage Render(const std::string& tags, const std::string& text, double width, double height, double x,
                     double y, int dpi) {
        WriteFile(Path("page.utf"), "<HD PSIZE=" + std::to_string(width) + "," + std::to_string(height) + ">\r\n" +
                                        tags + "T " + std::to_string(x) + "," + std::to_string(y) + " " + text +
                                        "\r\n");
        GrayImage img;
        EXPECT_EQ(0, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
        ProgramRun png = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray",
                                     "-r" + std::to_string(dpi), "-sCIDFMAP=" + Path("cidfmap").string(),
                                     "-dEPSCrop", "-sOutputFile=" + Path("page.png").string(),
                                     Path("page.eps").string()});
        EXPECT_EQ(0, png.exitCode) << png.output;
        EXPECT_FALSE(HasPostScriptError(png.output)) << png.output;
        EXPECT_TRUE(img.Read(ReadFile(Path("page.png"))));
        return img;
    }
};

// The rows and columns of an image that hold ink.
struct InkProfile {
    std::vector<bool> rows, columns;
    explicit InkProfile(const GrayImage& img) : rows(img.height), columns(img.width) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y) < 128) rows[y] = columns[x] = true;
    }
    static int First(const std::vector<bool>& v) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i]) return static_cast<int>(i);
        return -1;
    }
    static int Last(const std::vector<bool>& v) {
        for (std::size_t i = v.size(); i-- > 0;)
            if (v[i]) return static_cast<int>(i);
        return -1;
    }
    // The longest run of empty rows between the first and the last inked.
    int LongestRowGap() const {
        int longest = 0, run = 0;
        for (int y = First(rows); y >= 0 && y <= Last(rows); ++y) {
            run = rows[y] ? 0 : run + 1;
            longest = std::max(longest, run);
        }
        return longest;
    }
};

TEST_F(TextRoundTrip, JapaneseTextComesBack) {
    struct Case {
        const char* name;
        std::string tags;
        std::string text;
        std::string back;
    } cases[] = {
        {"kana and kanji", "<TA F=Mincho>\r\n", "あいうえお漢字表示", "あいうえお漢字表示"},
        {"half-width katakana", "<TA F=Mincho>\r\n", "ｱｲｳｴｵ", "ｱｲｳｴｵ"},
        {"escaped characters", "<TA F=Mincho>\r\n", "a(b)c\\d", "a(b)c\\d"},
        {"trail bytes 0x5C", "<TA F=Mincho>\r\n", "ソ表", "ソ表"},
        {"a character outside CP932", "<TA F=Mincho>\r\n", "表\xF0\x9F\x98\x80示", "表〓示"},
        {"gothic", "<TA F=Gothic>\r\n", "ゴシック体", "ゴシック体"},
        {"vertical", "<TA F=Mincho>\r\n<TA K=T>\r\n", "縦書きの文字", "縦書きの文字"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.back, TextBack(c.tags, c.text));
    }
}

// Kanji of personal names that CP932 holds among its extensions (IBM and
// NEC rows) print and come back, horizontal and vertical, in a font of the
// table and in the default font of a name that is not in it.
TEST_F(TextRoundTrip, ExtensionKanjiOfNamesComeBack) {
    const struct {
        const char* name;
        std::string tags;
        std::string text;
    } cases[] = {
        {"default font", "<TA F=1>\r\n<TA SZ=8>\r\n", "髙橋一郎"},
        {"gothic", "<TA F=Gothic>\r\n", "山﨑"},
        {"mincho", "<TA F=Mincho>\r\n", "德永栁田"},
        {"vertical, default font", "<TA F=1>\r\n<TA K=T>\r\n", "髙島"},
        {"vertical, gothic", "<TA F=Gothic>\r\n<TA K=T>\r\n", "山﨑栁田"},
        {"NEC row 13 and a NEC-selected kanji", "<TA F=Mincho>\r\n", "①㈱纊"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, TextBack(c.tags, c.text));
    }
}

// A font list (".ftf") saved in CP932, as Windows users write it, whose
// second column is 明朝体 (its last byte 0xCC would lead a UTF-8
// sequence): the text of font 2 is set in the EPS font of the third
// column, Gothic, and comes back. Before, the name swallowed the comma
// after it, and the text was set in the font of the column after.
TEST_F(TextRoundTrip, FontOfACp932ListSetsItsText) {
    std::string table;
    ASSERT_TRUE(platform::Utf8ToAnsi(
        "YKT_FONT_TABLE\r\nFONTELIST\r\nE2,明朝体,_GothicBBB-Medium-83pv-RKSJ-H,ゴシック体,GOTHIC\r\n", table));
    WriteFile(Path("own.ftf"), table);
    g_EpsEnv.SetEnvPath(FolderText(m_dir).c_str(), Path("own.ftf").c_str());
    EXPECT_EQ("教科書体の文字", TextBack("<TA F=2>\r\n", "教科書体の文字"));
    const std::string eps = ReadFile(Path("page.eps"));
    EXPECT_NE(std::string::npos, eps.find("\n/_GothicBBB-Medium-83pv-RKSJ-H ")) << eps;
    EXPECT_EQ(std::string::npos, eps.find("\n/_Ryumin-Light")) << eps;
}

// Letters in a vertical text are set in the horizontal font, turned into
// the column; pdftotext reads turned glyphs in an order of its own, so the
// letters are looked for apart from the kanji.
TEST_F(TextRoundTrip, VerticalTextWithLettersComesBack) {
    std::string back = TextBack("<TA F=Mincho>\r\n<TA K=T>\r\n", "縦AB書き");
    const std::size_t letters = back.find("AB");
    ASSERT_NE(std::string::npos, letters) << back;
    back.erase(letters, 2);
    EXPECT_EQ("縦書き", back);
}

// Letters in a vertical text stand in the column, in the cells the vertical
// font gives its characters: they start where the kanji before them ends,
// the kanji after them starts where they end, and they lie across the
// column as the kanji do.
TEST_F(TextRoundTrip, LettersOfVerticalTextStandInTheColumn) {
    const int dpi = 144;
    const double em = 10 * dpi / 25.4;  // the size of 10 mm in pixels
    const std::string tags = "<TA F=Mincho>\r\n<TA K=T>\r\n<TA SZ=10.00>\r\n";
    const InkProfile kanji(Render(tags, "田田", 40, 80, 15, 70, dpi));
    const InkProfile mixed(Render(tags, "田AB田", 40, 80, 15, 70, dpi));
    ASSERT_GE(InkProfile::First(kanji.rows), 0);
    ASSERT_GE(InkProfile::First(mixed.rows), 0);
    // The letters do not leave an empty cell behind the first kanji, and
    // they lengthen the column by their width (about an em for two
    // letters) instead of being set over the second kanji.
    EXPECT_LT(mixed.LongestRowGap(), 0.3 * em);
    const int kanjiHeight = InkProfile::Last(kanji.rows) - InkProfile::First(kanji.rows);
    const int mixedHeight = InkProfile::Last(mixed.rows) - InkProfile::First(mixed.rows);
    EXPECT_GT(mixedHeight - kanjiHeight, 0.8 * em);
    EXPECT_LT(mixedHeight - kanjiHeight, 1.6 * em);
    // The column is no wider than its kanji.
    EXPECT_GE(InkProfile::First(mixed.columns), InkProfile::First(kanji.columns) - 0.05 * em);
    EXPECT_LE(InkProfile::Last(mixed.columns), InkProfile::Last(kanji.columns) + 0.05 * em);
}

// A postal code as the postal-code item writes it: "〒" in vertical text
// with its top and centre at a point, and below it the code in horizontal
// text condensed to 45 %, centred on the same x. Both stand centred on x:
// the vertical character hangs from its point as an interpreter that
// honours the vertical origin of the font sets it, and the code spans its
// condensed width.
TEST_F(TextRoundTrip, PostalMarkAndCondensedCodeShareTheirCentre) {
    const int dpi = 600;
    const double pxPerMm = dpi / 25.4;
    const double x = 20, size = 2.8, page = 40;
    const std::string tags = "<TA F=Mincho>\r\n<TA BP=TC>\r\n<TA SZ=2.80>\r\n";
    const InkProfile mark(Render(tags + "<TA K=T>\r\n", "〒", page, page, x, 30, dpi));
    const InkProfile code(Render(tags + "<TA K=Y>\r\n<TA CH=C,R=0.45>\r\n", "2183405", page, page, x, 27.48, dpi));
    ASSERT_GE(InkProfile::First(mark.columns), 0);
    ASSERT_GE(InkProfile::First(code.columns), 0);
    auto left = [&](const InkProfile& ink) { return InkProfile::First(ink.columns) / pxPerMm; };
    auto right = [&](const InkProfile& ink) { return (InkProfile::Last(ink.columns) + 1) / pxPerMm; };
    EXPECT_NEAR((left(mark) + right(mark)) / 2, x, 0.05 * size);
    EXPECT_NEAR((left(code) + right(code)) / 2, x, 0.05 * size);
    // Seven half-width digits condensed: 7 x 0.5 x 2.8 x 0.45 = 4.41 mm.
    EXPECT_GT(right(code) - left(code), 0.8 * 4.41);
    EXPECT_LT(right(code) - left(code), 1.05 * 4.41);
    // The mark hangs from y 30 into its cell.
    const double markTop = page - InkProfile::First(mark.rows) / pxPerMm;
    const double markBottom = page - (InkProfile::Last(mark.rows) + 1) / pxPerMm;
    EXPECT_LE(markTop, 30 + 0.02 * size);
    EXPECT_GE(markBottom, 30 - size);
}

}  // namespace
