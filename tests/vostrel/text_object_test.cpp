// Text objects of the EPS body: page-file text records written by the
// body writer, each body compared whole.
#include <gtest/gtest.h>

#include "text_test_env.h"
#include "text_writer.h"

namespace {

using namespace vostreltest;

// The horizontal font line of the default text: the size 4 mm is 11.3386 pt, and the two numbers
// after it are 0.88 and -0.36 times that size (11.3386 x 0.88 = 9.978, x 0.36 = 4.0819).
const std::string kFontH = "/_Ryumin-Light-90msp-RKSJ-H 11.3386 9.978 -4.0819 Tf\n";
// The vertical form of the same font, whose line carries zeros after the size instead of the two
// horizontal numbers.
const std::string kFontV = "/_Ryumin-Light-90msp-RKSJ-V 11.3386 0 0 Tf\n";
// The text state of the first text object of a page.
const std::string kFirstA = "0 TA\n0 0 0 TC\n100 100 100 TW\n0 TG\n0 0 0 Ti\n";
// kFirstA and kFirstB are written only in the first text object of a page; later objects in the
// expected bodies leave them out, together with the colour line, the Tz line and the Tt/Tc lines
// while these stay unchanged.
const std::string kFirstB = "0 Tq\n1 Tg\n0 0 Tl\n0 Tw\n";

// The lines of a first text object from its "Tp" line to its strings.
std::string FirstText(const std::string& tp, const std::string& strings, const std::string& font = kFontH,
                      const std::string& tv = "0 Tv\n", const std::string& ta = "0 Ta\n",
                      const std::string& td = "") {
    // Assembles the expected body of a first text object in the writer's order: fill colour and
    // gray, the Tp matrix, Tv, TP, an optional Td shift, render mode, the font line, scaling, the
    // whole state, tracking, the strings and TO; callers override the font, Tv, Ta and Td parts
    // for vertical or aligned text.
    return "0 To\n0 0 0 1 k\n0 g\n" + tp + "\n" + tv + "TP\n" + td + "0 Tr\n0 O\n" + font + "0 Ts\n100 100 Tz\n1 TV\n" +
           kFirstA + ta + kFirstB + "0 Tt\n0 Tc\n" + strings + "TO\n";
}

// One case of a whole-body comparison: a name for the trace, the page-file lines fed to the
// writer, and the exact body expected back.
struct TextCase {
    const char* name;
    std::string lines;
    std::string body;
};

// Each body is compared byte for byte, so any change in the order or the number format of a state
// line fails every case that writes it.
TEST_F(TextWriterTest, TextObjectsAreWrittenWhole) {
    // The text record stands at 25.4 mm, 25.4 mm, which is 72 pt on each axis, so the matrix
    // origin is 72 72.
    const std::string tp = "1 0 0 1 72 72 0 Tp";
    // In the right-aligned case, -11.3386 Td is a shift of 4 mm: "ab" measures 2 mm per letter, 4
    // mm in all at the 4 mm size. In the vertical cases a letter switches back to kFontH and a
    // kanji to kFontV, and a text that starts with letters first writes an empty string in the
    // vertical font.
    const TextCase cases[] = {
        {"the first text of a page, then one in the same state",
         "T 25.4,25.4 ab\nT 25.4,25.4 cd\n",
         FirstText(tp, "(ab) Tx\n") + "0 To\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(cd) Tx\nTO\n"},
        {"parentheses escaped, a lone backslash doubled",
         "T 25.4,25.4 a(b)c\\d\n", FirstText(tp, "(a\\(b\\)c\\\\d) Tx\n")},
        {"escapes present in the text stand as they are",
         "T 25.4,25.4 x\\ny\\(z\\\\(\\101\\\n", FirstText(tp, "(x\\ny\\(z\\\\\\(\\101\\\\) Tx\n")},
        {"double-byte characters as octal escapes, a trail byte 0x5C too",
         "T 25.4,25.4 あソ表\n", FirstText(tp, "(\\202\\240\\203\\134\\225\\134) Tx\n")},
        {"vertical text: the double-byte run in the vertical font, the letter in the horizontal one",
         "<TA K=T>\nT 25.4,25.4 あA\n",
         FirstText(tp, kFontV + "(\\202\\240) Tx\n" + kFontH + "(A) Tx\n", kFontV, "1 Tv\n")},
        {"vertical text starting with letters: an empty vertical run first",
         "<TA K=T>\nT 25.4,25.4 Aあ\n",
         FirstText(tp, kFontV + "() Tx\n" + kFontH + "(A) Tx\n" + kFontV + "(\\202\\240) Tx\n", kFontV, "1 Tv\n")},
        {"vertical minus becomes the vertical bar",
         "<TA K=T>\nT 25.4,25.4 一−\n", FirstText(tp, "(\\210\\352\\201\\134) Tx\n", kFontV, "1 Tv\n")},
        {"a vertical dagger is a minus turned by 270 degrees",
         "<TA K=T>\nT 25.4,25.4 ‡\n",
         FirstText("0 -1 1 0 83.3386 72 0 Tp", "(\\201\\174) Tx\n", kFontV, "1 Tv\n")},
        {"right aligned without TPOS: shifted by Td and aligned by Ta",
         "<HD TPOS=0>\n<TA BP=BR>\nT 25.4,25.4 ab\n",
         FirstText("1 0 0 1 72 72 0 Tp", "(ab) Tx\n", kFontH, "0 Tv\n", "2 Ta\n", "-11.3386 0 Td\n")},
    };
    // SCOPED_TRACE puts the case name into every failure of the comparison inside this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// The font registered here treats the characters listed in m_strHankaku as half-width: each is
// written as its full-width code followed by a Tk kerning, and the run after the last one is an
// empty string.
TEST_F(TextWriterTest, HalfWidthFontSetsHalfWidthCharactersFullWidthWithKerning) {
    AddFont("Minchoh", "_Ryumin-Light-90msp-RKSJ-H");
    // The list holds the ten digits and the single byte of the half-width character used in the
    // last case.
    g_FontMap.m_strHankaku = "0123456789\xBF";
    const std::string tp = "1 0 0 1 72 72 0 Tp";
    const TextCase cases[] = {
        {"12: two full-width digits, then an empty string", "<TA F=Minchoh>\nT 25.4,25.4 12\n",
         FirstText(tp, "(\\202\\120) Tx 0 500 Tk\n(\\202\\121) Tx 0 250 Tk\n() Tx\n")},
        {"a letter before a digit ends its run with the kerning", "<TA F=Minchoh>\nT 25.4,25.4 a1b\n",
         FirstText(tp, "(a) Tx 0 250 Tk\n(\\202\\120) Tx 0 250 Tk\n(b) Tx\n")},
        {"a kanji before a digit", "<TA F=Minchoh>\nT 25.4,25.4 表1\n",
         FirstText(tp, "(\\225\\134) Tx 0 250 Tk\n(\\202\\120) Tx 0 250 Tk\n() Tx\n")},
        {"half-width so: its full-width form is escaped, never a raw 0x5C",
         "<TA F=Minchoh>\nT 25.4,25.4 ｿ\n", FirstText(tp, "(\\203\\134) Tx 0 250 Tk\n() Tx\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// Latin letters and digits of a size or font of their own (SZ_E, SZ_N,
// F_E, F_N) are drawn as pieces of their own, each after the font line of
// its font and size (a vertical text's single bytes in the horizontal form);
// the text's own font line is written again after them, and the next text
// object states its font. Punctuation and brackets of YAKUH are drawn
// whole and pulled back by half an em: before an opening one, after a
// closing one; the text is measured so for its alignment.
TEST_F(TextWriterTest, ScriptsAndHalfWidthPunctuationAreDrawnInRuns) {
    // Every case places its text at 72 72, so only the strings and the font lines differ.
    const std::string tp = "1 0 0 1 72 72 0 Tp";
    // The font line for digits at SZ_N=2: 2 mm is 5.6693 pt, with 0.88 and -0.36 of it after the
    // size.
    const std::string digits2 = "/_Ryumin-Light-90msp-RKSJ-H 5.6693 4.989 -2.0409 Tf\n";
    // The vertical line for letters at SZ_E=3 (3 mm = 8.5039 pt); it comes before an empty string,
    // and the letters are then drawn in the horizontal line below.
    const std::string letters3V = "/_Ryumin-Light-90msp-RKSJ-V 8.5039 0 0 Tf\n";
    // The horizontal line at 3 mm: 8.5039 x 0.88 = 7.4835 and 8.5039 x 0.36 = 3.0614.
    const std::string letters3H = "/_Ryumin-Light-90msp-RKSJ-H 8.5039 7.4835 -3.0614 Tf\n";
    // In the right-aligned YAKUH case, 「東」 measures 2 em at 4 mm: 8 mm, or 22.6772 pt. The origin
    // is therefore 72 - 22.6772 = 49.3228.
    const TextCase cases[] = {
        {"digits at 2 mm", "<TA SZ_N=2>\nT 25.4,25.4 あ12い\n",
         FirstText(tp, "(\\202\\240) Tx\n" + digits2 + "(12) Tx\n" + kFontH + "(\\202\\242) Tx\n")},
        {"letters at 3 mm in font 2, vertically: turned in the horizontal form",
         "<TA K=T>\n<TA F_E=2>\n<TA SZ_E=3>\nT 25.4,25.4 あAbい\n",
         FirstText(tp, "(\\202\\240) Tx\n" + letters3V + "() Tx\n" + letters3H + "(Ab) Tx\n" + kFontV +
                           "(\\202\\242) Tx\n",
                   kFontV, "1 Tv\n")},
        {"a size of 0 is the text's", "<TA SZ_N=0>\nT 25.4,25.4 あ12\n", FirstText(tp, "(\\202\\24012) Tx\n")},
        {"YAKUH: opening and closing marks", "<TA YAKUH=1>\nT 25.4,25.4 （株）、東\n",
         FirstText(tp, "() Tx 0 500 Tk\n(\\201\\151\\212\\224\\201\\152) Tx 0 500 Tk\n(\\201\\101) Tx 0 500 Tk\n"
                       "(\\223\\214) Tx\n")},
        {"YAKUH set from the end is measured at half width: 「東」 2 em at 4 mm",
         "<TA YAKUH=1>\n<TA BP=BR>\nT 25.4,25.4 「東」\n",
         FirstText("1 0 0 1 49.3228 72 0 Tp", "() Tx 0 500 Tk\n(\\201\\165\\223\\214\\201\\166) Tx 0 500 Tk\n() Tx\n")},
        {"YAKUH vertically", "<TA K=T>\n<TA YAKUH=1>\nT 25.4,25.4 東「山」\n",
         FirstText(tp, "(\\223\\214) Tx 0 500 Tk\n(\\201\\165\\216\\122\\201\\166) Tx 0 500 Tk\n() Tx\n", kFontV,
                   "1 Tv\n")},
        {"the next text states its font", "<TA SZ_N=2>\nT 25.4,25.4 1\n<TA SZ_N=0>\nT 25.4,25.4 あ\n",
         FirstText(tp, digits2 + "(1) Tx\n") + "0 To\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH +
             "0 Ts\n1 TV\n0 Ta\n(\\202\\240) Tx\nTO\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// A text of one character fitted (TT) to less than its width has no gap to
// take the squeeze: the character is drawn narrower along the line (with a
// ratio along the line, times that), and the next text states its own
// scaling again. Fitted to more, or of more characters, it is drawn as
// before (tracking).
TEST_F(TextWriterTest, AOneCharacterTextFittedShorterIsDrawnNarrower) {
    // Both texts of every case stand at 72 72.
    const std::string tp = "1 0 0 1 72 72 0 Tp";
    // The head of the second text, which carries its own "100 100 Tz" because the first text was
    // drawn with a scaling of its own.
    const std::string next = "0 To\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n100 100 Tz\n1 TV\n0 Ta\n";
    // The scale is the first text's whole Tz line. Condensed to 0.8, the character is 3.2 mm wide,
    // and fitting it to 2 mm gives 2 / 3.2 = 0.625; 0.8 x 0.625 = 0.5, which is 50. Flattened by
    // H, the 0.5 acts across the line, and the fit alone gives 2 of 4 mm along it.
    const struct {
        const char* name;
        std::string lines;
        std::string scale;  // the first text's Tz line
    } cases[] = {
        {"3 of 4 mm", "<TA TT=T,R=3>\nT 25.4,25.4 あ\n", "75 100 Tz\n"},
        {"condensed along: 2 of 0.8 x 4 mm", "<TA CH=C,R=0.8>\n<TA TT=T,R=2>\nT 25.4,25.4 あ\n",
         "50 100 Tz\n"},
        {"flattened across: along alone", "<TA CH=H,R=0.5>\n<TA TT=T,R=2>\nT 25.4,25.4 あ\n",
         "50 50 Tz\n"},
    };
    // Each case resets TT and CH before a second one-character text, so that text falls back to
    // plain scaling.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second text "い" is always the text expected to state its own scaling.
        const std::string body = BodyOf(c.lines + "<TA TT=0>\n<TA CH=0>\nT 25.4,25.4 い\n");
        // The first text's scaling, the first Tz line.
        const size_t tz = body.find(" Tz\n");
        ASSERT_NE(tz, std::string::npos);
        // When tz sits on the first line, rfind returns npos, and npos + 1 wraps to 0, so the line
        // start is still correct.
        const size_t line = body.rfind('\n', tz) + 1;
        // tz + 4 takes the " Tz\n" ending in, so the whole line is compared with the case's scale.
        EXPECT_EQ(body.substr(line, tz + 4 - line), c.scale) << body;
        // The next text states its own.
        EXPECT_NE(body.find(next), std::string::npos) << body;
    }
    // Fitted to more than its width: no scaling of its own.
    EXPECT_EQ(BodyOf("<TA TT=T,R=6>\nT 25.4,25.4 あ\n").find("75 100 Tz"), std::string::npos);
}

// With a table version, a text starting in the user-defined area is set
// in the external-character font; "髙橋" (0xFB 0xFC, IBM extension) is
// not, and the next ordinary text writes its own font again.
TEST_F(TextWriterTest, ExternalCharactersUseTheirFont) {
    // AddFont returns the font's record, and its EPS name becomes the font used for external
    // characters.
    AddFont("Mincho", "_Ryumin-Light-90msp-RKSJ-H").m_strEpsName = "_Gaiji-Font";
    // With table version 1, a text that starts in the user-defined area takes the
    // external-character font.
    SetTableVersion(1);
    // Both texts stand at 72 72.
    const std::string tp4 = "1 0 0 1 72 72 0 Tp";
    // The first object is complete, with its own font line, "/_Gaiji-Font" at 4 mm, in place of
    // kFontH.
    const std::string gaiji = "0 To\n0 0 0 1 k\n0 g\n" + tp4 + "\n0 Tv\nTP\n0 Tr\n0 O\n" +
                              "/_Gaiji-Font 11.3386 9.978 -4.0819 Tf\n0 Ts\n100 100 Tz\n1 TV\n" + kFirstA +
                              "0 Ta\n" + kFirstB + "0 Tt\n0 Tc\n(\\360\\100) Tx\nTO\n";
    // The second object writes kFontH again, because the font in force is the external one, but it
    // writes no colour line.
    const std::string names = "0 To\n0 g\n" + tp4 + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH +
                              "0 Ts\n1 TV\n0 Ta\n(\\373\\374\\213\\264) Tx\nTO\n";
    CEpsBodyWriter writer;
    std::vector<std::string> fonts;
    // Both records go into one page through one writer, so the second object sees the state the
    // first left behind.
    const std::string body = BodyOfPage(PageText("<TA F=Mincho>\nT 25.4,25.4 \xEE\x80\x80\nT 25.4,25.4 髙橋\n"),
                                        writer);
    EXPECT_EQ(gaiji + names, body);

    // With table version 0, the same character is set in the text's own font, as an ordinary first
    // text.
    SetTableVersion(0);
    CEpsBodyWriter plain;
    EXPECT_EQ(FirstText("1 0 0 1 72 72 0 Tp", "(\\360\\100) Tx\n"),
              BodyOfPage(PageText("<TA F=Mincho>\nT 25.4,25.4 \xEE\x80\x80\n"), plain));
}

TEST_F(TextWriterTest, StateOperatorsFollowTheirChanges) {
    // Every text of these cases stands at 72 72.
    const std::string tp = "1 0 0 1 72 72 0 Tp";
    // The head of a later text object: no colour line and no full state, only what has changed
    // afterwards.
    const std::string second = "0 To\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n";
    // Tracking with TT=T,R=10 for "ab": two letters measure 4 mm, so the single gap is 6 mm. That
    // gives 6 / 4 x 1000 = 1500 Tt and 6 mm = 17.0079 pt Tc. TT=0 writes "0 Tt" and "0 Tc" once.
    // In the outline cases, TR=0.254 mm becomes "0.72 w", and the white CL becomes "1 G". The line
    // after the outline restates its "0.2835 w" (0.1 mm) and its black stroke.
    const TextCase cases[] = {
        {"a new size writes the font line again",
         "T 25.4,25.4 a\n<TA SZ=8>\nT 25.4,25.4 b\n",
         FirstText(tp, "(a) Tx\n") + second + "/_Ryumin-Light-90msp-RKSJ-H 22.6772 19.9559 -8.1638 Tf\n0 Ts\n1 TV\n0 Ta\n(b) Tx\nTO\n"},
        {"CH compression: the width scaled", "T 25.4,25.4 a\n<TA CH=C,R=0.80>\nT 25.4,25.4 b\n",
         FirstText(tp, "(a) Tx\n") + second + "0 Ts\n80 100 Tz\n1 TV\n0 Ta\n(b) Tx\nTO\n"},
        {"tracking written, then switched off once",
         "<TA TT=T,R=10>\nT 25.4,25.4 ab\nT 25.4,25.4 cd\n<TA TT=0>\nT 25.4,25.4 ef\n",
         "0 To\n0 0 0 1 k\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH + "0 Ts\n100 100 Tz\n1 TV\n" +
             kFirstA + "0 Ta\n" + kFirstB + "1500 Tt\n17.0079 Tc\n(ab) Tx\nTO\n" + second +
             "0 Ts\n1 TV\n0 Ta\n1500 Tt\n17.0079 Tc\n(cd) Tx\nTO\n" + second +
             "0 Ts\n1 TV\n0 Ta\n0 Tt\n0 Tc\n(ef) Tx\nTO\n"},
        {"coloured text", "<TA CL=0,100,0,0>\nT TC 25.4,25.4 a\n",
         "0 To\n0 1 0 0 k\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH + "0 Ts\n100 100 Tz\n1 TV\n" + kFirstA +
             "0 Ta\n" + kFirstB + "0 Tt\n0 Tc\n(a) Tx\nTO\n"},
        {"outlined text is written twice, the copy filled on top",
         "<TA TR=0.254,CL=0,0,0,0>\nT 25.4,25.4 a\n",
         "0 To\n0 0 0 1 k\n0 g\n" + tp + "\n0 Tv\nTP\n2 Tr\n0 O\n0.72 w\n1 G\n" + kFontH +
             "0 Ts\n100 100 Tz\n1 TV\n" + kFirstA + "0 Ta\n" + kFirstB + "0 Tt\n0 Tc\n(a) Tx\nTO\n0 To\n" + tp +
             "\n0 Tv\nTP\n0 Tr\n(a) Tx\nTO\n"},
        {"empty text: no strings", "T 25.4,25.4 \n", FirstText(tp, "")},
        {"tinted text: its tint and no gray line; the same tint again stays in force",
         "<TA AM=50>\nT TA 25.4,25.4 a\nT TA 25.4,25.4 b\n",
         "0 To\n50 k\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH + "0 Ts\n100 100 Tz\n1 TV\n" + kFirstA +
             "0 Ta\n" + kFirstB + "0 Tt\n0 Tc\n(a) Tx\nTO\n0 To\n" + tp +
             "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(b) Tx\nTO\n"},
        {"tinted text after a black one: the tint written again",
         "<TA AM=50>\nT TA 25.4,25.4 a\nT 25.4,25.4 b\nT TA 25.4,25.4 c\n",
         "0 To\n50 k\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + kFontH + "0 Ts\n100 100 Tz\n1 TV\n" + kFirstA +
             "0 Ta\n" + kFirstB + "0 Tt\n0 Tc\n(a) Tx\nTO\n0 To\n0 0 0 1 k\n0 g\n" + tp +
             "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(b) Tx\nTO\n" +
             "0 To\n50 k\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(c) Tx\nTO\n"},
        {"a line after an outlined text is stroked black again, not in the outline's white",
         "<TA TR=0.254,CL=0,0,0,0>\nL 0,0 25.4,0\nT 25.4,25.4 a\nL 0,0 25.4,0\n",
         "0 0 m\n0 0 0 1 K\n72 0 L\nS\n0 To\n0 0 0 1 k\n0 g\n" + tp + "\n0 Tv\nTP\n2 Tr\n0 O\n0.72 w\n1 G\n" +
             kFontH + "0 Ts\n100 100 Tz\n1 TV\n" + kFirstA + "0 Ta\n" + kFirstB +
             "0 Tt\n0 Tc\n(a) Tx\nTO\n0 To\n" + tp + "\n0 Tv\nTP\n0 Tr\n(a) Tx\nTO\n" +
             "0 0 m\n0.2835 w\n0 0 0 1 K\n72 0 L\nS\n"},
    };
    // Each case starts from its own page, so no state carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// Returns s repeated n times; it returns an empty string when n is 0 or less.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// One case for the run walker: the raw text, whether it is vertical, and the expected sequence of
// (font request, written string) pairs, one per call.
struct RunCase {
    const char* name;
    std::string text;
    bool vertical;
    std::vector<std::pair<int, std::string>> runs;  // font request and string
};

// The run walker stays inside the text whatever its last byte is.
TEST_F(TextWriterTest, RunWalkerStopsAtTheEndOfTheText) {
    // In the vertical case, request 2 comes before kanji runs (and before the leading empty run),
    // and request 1 comes before letter runs. Strings are cut at 4,096 bytes: 5,000 letters give
    // 4,096 and 904 letters, and 2,049 two-byte kanji give 2,048 kanji and then 1 kanji, with
    // request 0 after the cut.
    const RunCase cases[] = {
        {"a lead byte as the last byte", std::string("a\x82", 2), false, {{0, "(a\\202) Tx"}}},
        {"only a lead byte, vertical", std::string("\x82", 1), true, {{0, "(\\202) Tx"}}},
        {"a NUL inside the text is a character", std::string("a\0b", 3), false, {{0, std::string("(a\0b) Tx", 8)}}},
        {"a backslash as the last byte", "a\\", false, {{0, "(a\\\\) Tx"}}},
        {"vertical: letters, kanji, letters", "ab\x88\xEA" "c", true,
         {{2, "() Tx"}, {1, "(ab) Tx"}, {2, "(\\210\\352) Tx"}, {1, "(c) Tx"}}},
        {"a long text in strings of 4,096 bytes", std::string(5000, 'a'), false,
         {{0, "(" + std::string(4096, 'a') + ") Tx"}, {0, "(" + std::string(904, 'a') + ") Tx"}}},
        {"a long vertical text: the string after a cut needs no font line", Repeat("\x88\xEA", 2049), true,
         {{0, "(" + Repeat("\\210\\352", 2048) + ") Tx"}, {0, "(\\210\\352) Tx"}}},
    };
    // Each case gets a fresh writer state and starts with state 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTextWriterState ws;
        std::string text = c.text, out;
        int state = 1;
        std::vector<std::pair<int, std::string>> runs;
        do {
            // Each call writes one run into out and returns the font request that run needs; a
            // state of 0 afterwards means the text is used up.
            const int request = WriteTxRun(text, out, c.vertical, state, nullptr, ws);
            runs.emplace_back(request, out);
        } while (state != 0 && runs.size() < 20);
        EXPECT_EQ(c.runs, runs);
    }
}

// Lead bytes 0xF0 and 0xF9 count as the user-defined area. 0xFA and 0xFB (IBM extensions), 0xEF,
// an empty text and an ASCII letter do not.
TEST_F(TextWriterTest, GaijiLeadIsTheUserDefinedArea) {
    const std::pair<std::string, int> cases[] = {
        {"\xF0\x40", 1}, {"\xF9\xFC", 1}, {"\xFA\xB1", 0}, {"\xFB\xFC", 0}, {"\xEF\x40", 0}, {"", 0}, {"a", 0},
    };
    for (const auto& [text, lead] : cases) EXPECT_EQ(lead, IsGaijiLead(text)) << text;
}

// VerticalFontName edits the line in place. "-83pv-RKSJ-H" becomes "-RKSJ-V" without "83pv", and
// "-90msp-RKSJ-H" keeps its "90msp". The Biblos and Helvetica names stay as they are, and anything
// after the name is kept.
TEST_F(TextWriterTest, VerticalFontNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"/_Ryumin-Light-83pv-RKSJ-H 11.3386 ", "/_Ryumin-Light-RKSJ-V 11.3386 "},
        {"/_Ryumin-Light-90msp-RKSJ-H 11.3386 ", "/_Ryumin-Light-90msp-RKSJ-V 11.3386 "},
        {"/_GothicBBB-Medium-83pv-RKSJ-H", "/_GothicBBB-Medium-RKSJ-V"},
        {"/_Biblos-83pv-RKSJ-H 11 ", "/_Biblos-83pv-RKSJ-H 11 "},
        {"/_Helvetica 11 ", "/_Helvetica 11 "},
    };
    // The pair is bound by value so that the call edits a copy and the cases stay intact.
    for (auto [line, vertical] : cases) {
        VerticalFontName(line);
        EXPECT_EQ(vertical, line);
    }
}

}  // namespace
