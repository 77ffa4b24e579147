// Japanese text comes back out of the converted EPS: Ghostscript makes a
// PDF of it, with the CIDFonts that the EPS names mapped to the IPA faces,
// and pdftotext reads the text back through the RKSJ CMaps. Through those
// CMaps the byte 0x5C reads back as "¥", which stands for a backslash here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ghostscript_folder.h"
#include "conversion.h"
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

}  // namespace
