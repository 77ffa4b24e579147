// Placement of text records: the "Tp" matrix with its origin offsets and
// the tracking operators, asked of a reader that has read a page file.
// Double-byte characters measure 1 em, so ten kanji at size 4 are 40 mm.
#include <gtest/gtest.h>

#include "text_placement.h"
#include "text_test_env.h"

namespace {

using namespace vostreltest;

const std::string kTenKanji = "一二三四五六七八九十";

// The rotate flag is passed to GetTextMatrix, tp is the expected matrix line, and result is its
// expected return value.
struct MatrixCase {
    const char* name;
    std::string lines;
    bool rotate;
    std::string tp;
    int result;
};

// The offsets are worked from 72 72. Right aligned gives 72 - 113.3858 = -41.3858. Middle gives 72
// - 5.6693, half of 4 mm. Top gives 72 - 11.3386. The vertical left case moves right by 5.6693,
// and the vertical middle case moves up by 56.6929, half of 40 mm. Condensed to 0.5, the text is
// 20 mm: 72 - 56.6929 = 15.3071. With TT=P,R=1, nine 1 mm pitches plus 40 mm make 49 mm; half is
// 69.4488 pt, so 72 - 69.4488 = 2.5512.
TEST_F(TextWriterTest, MatrixLineFollowsBasePositionAngleAndMirror) {
    const MatrixCase cases[] = {
        {"bottom left: the origin in six decimals, no offset", "<TA BP=BL>\nT 25.4,25.4 あ\n", false,
         "1 0 0 1 72 72 0 Tp", 0},
        {"no base position at all", "T 10,10 あ\n", false, "1 0 0 1 28.346457 28.346457 0 Tp", 0},
        {"right aligned with TPOS: moved left by the width", "<TA BP=BR>\nT 25.4,25.4 " + kTenKanji + "\n",
         false, "1 0 0 1 -41.3858 72 0 Tp", 1},
        {"right aligned without TPOS: only the middle lowers the origin",
         "<HD TPOS=0>\n<TA BP=MR>\nT 25.4,25.4 " + kTenKanji + "\n", false, "1 0 0 1 72 66.3307 0 Tp", 1},
        {"right aligned without TPOS at the bottom: the TT mode, no offset",
         "<HD TPOS=0>\n<TA BP=BR>\nT 25.4,25.4 " + kTenKanji + "\n", false, "1 0 0 1 72 72 0 Tp", 0},
        {"top: lowered by the whole height", "<TA BP=TL>\nT 25.4,25.4 あ\n", false, "1 0 0 1 72 60.6614 0 Tp",
         1},
        {"vertical, left: the column centre is half a size right", "<TA K=T>\n<TA BP=TL>\nT 25.4,25.4 あ\n",
         false, "1 0 0 1 77.6693 72 0 Tp", 1},
        {"vertical, middle with TPOS: raised by half the height", "<TA K=T>\n<TA BP=MC>\nT 25.4,25.4 " +
         kTenKanji + "\n", false, "1 0 0 1 72 128.6929 0 Tp", 1},
        {"mirror left-right: the full form with m1 = -1", "<TA MR=LR>\nT 25.4,25.4 あ\n", false,
         "-1 0 0 1 72 72 0 Tp", 0},
        {"mirror up-down", "<TA MR=UD>\nT 25.4,25.4 あ\n", false, "1 0 0 -1 72 72 0 Tp", 0},
        {"angle 90 turns the offset with the text", "<TA RA=90>\n<TA BP=TL>\nT 25.4,25.4 あ\n", false,
         "0 1 -1 0 83.3386 72 0 Tp", 1},
        {"rotate flag: 270 degrees whatever the angle, moved by the width", "<TA RA=30>\nT 25.4,25.4 あ\n",
         true, "0 -1 1 0 83.3386 72 0 Tp", 0},
        {"CH compresses the width size: the offset of a right-aligned text",
         "<TA CH=C,R=0.50>\n<TA BP=BR>\nT 25.4,25.4 " + kTenKanji + "\n", false, "1 0 0 1 15.3071 72 0 Tp", 1},
        {"TT total width: the alignment takes the TT value",
         "<TA TT=T,R=20>\n<TA BP=BR>\nT 25.4,25.4 " + kTenKanji + "\n", false, "1 0 0 1 15.3071 72 0 Tp", 1},
        {"TT pitch: the width is the pitches between the characters and the natural width",
         "<TA TT=P,R=1>\n<TA BP=BC>\nT 25.4,25.4 " + kTenKanji + "\n", false, "1 0 0 1 2.5512 72 0 Tp", 1},
    };
    // Each case reads its own page and asks for the matrix with the default font and half set to
    // 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadPage page(c.lines);
        std::string tp;
        TextExtent extent;
        EXPECT_EQ(c.result, GetTextMatrix(page.reader, kDefaultPsFont, 0, tp, extent, c.rotate, false));
        EXPECT_EQ(c.tp, tp);
    }
}

// With the last argument true, no width is measured. dx and dy start at 1 so that the test shows
// they are overwritten; the ML position gives dy -2, half of the 4 mm size.
TEST_F(TextWriterTest, OffsetOfTheExternalCharacterFontIsNotMeasured) {
    ReadPage page("<TA BP=ML>\nT 25.4,25.4 " + kTenKanji + "\n");
    double dx = 1, dy = 1;
    TextExtent extent;
    EXPECT_EQ(1, GetTextOffset(page.reader, dx, dy, kDefaultPsFont, 0, extent, true));
    EXPECT_EQ(0.0, dx);
    EXPECT_EQ(-2.0, dy);
    EXPECT_EQ(0.0, extent.width);
    EXPECT_EQ(0, extent.count);
}

// Latin letters are measured at their widths in the font table, through
// the PostScript name the font lookup gives.
TEST_F(TextWriterTest, CentredLatinTextIsMeasuredAtItsTableWidths) {
    // The widths are in units of 128 per em: i (32) and W (128) make 160 / 128 = 1.25 em, which is
    // 5 mm at 4 mm.
    AddFont("Arial", "_Helvetica", {{'i', 32}, {'W', 128}});
    ReadPage page("<TA F=Arial>\n<TA BP=BC>\nT 25.4,25.4 iW\n");
    std::string font;
    int half = -1;
    EXPECT_EQ(0, FindPsFont(page.reader, font, half));
    EXPECT_EQ("_Helvetica", font);
    EXPECT_EQ(0, half);
    std::string tp;
    TextExtent extent;
    // Centred by half of 5 mm: 2.5 mm is 7.0866 pt, and 72 - 7.0866 = 64.9134.
    EXPECT_EQ(1, GetTextMatrix(page.reader, font, half, tp, extent, false, false));
    EXPECT_EQ(5.0, extent.width);  // 1.25 em at 4 mm
    EXPECT_EQ(2, extent.count);
    EXPECT_EQ("1 0 0 1 64.9134 72 0 Tp", tp);
}

// An unknown font name and an empty one both fall back to kDefaultPsFont with half 0.
// GetPsFontName gives the EPS name where one is set, and the PostScript name otherwise.
TEST_F(TextWriterTest, FontNamesForOutput) {
    AddFont("Minchoh", "_Ryumin-Light-83pv-RKSJ-H").m_strEpsName = "_Gaiji-Font";
    struct Case {
        const char* font;
        std::string ps;
        int half;
        std::string eps;
    } cases[] = {
        {"Minchoh", "_Ryumin-Light-83pv-RKSJ-H", 1, "_Gaiji-Font"},
        {"Unknownh", kDefaultPsFont, 0, kDefaultPsFont},
        {"", kDefaultPsFont, 0, kDefaultPsFont},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        ReadPage page(std::string("<TA F=") + c.font + ">\nT 1,1 a\n");
        std::string name;
        int half = -1;
        EXPECT_EQ(0, FindPsFont(page.reader, name, half));
        EXPECT_EQ(c.ps, name);
        EXPECT_EQ(c.half, half);
        EXPECT_EQ(0, GetPsFontName(page.reader, name));
        EXPECT_EQ(c.eps, name);
        EXPECT_FALSE(FontNameEndsIn(page.reader.TextState(), 'g'));
    }
}

// width and count are passed to GetTrackingOps as given. ops is the expected text, with its lines
// joined by "\r\n", and result is the expected return.
struct TrackingCase {
    const char* name;
    std::string lines;
    double width;
    int count;
    std::string ops;
    int result;
};

// TT=T: (60 - 40) / (5 - 1) = 5 mm per gap, which is 5 / 4 x 1000 = 1250 Tt and 5 mm = 14.1732 Tc;
// 30 mm gives -2.5 mm, so -625 Tt. CH=C at 0.5 doubles the gap to 2500 Tt. A pitch of 2 mm is 500
// Tt, and it becomes 1000 Tt when the ratio acts along the line.
TEST_F(TextWriterTest, TrackingOperatorsOfTheTtModes) {
    const TrackingCase cases[] = {
        {"total 60 mm, natural 40 mm, five characters: a gap of 5 mm", "<TA TT=T,R=60>\nT 1,1 a\n", 40, 5,
         "1250 Tt\r\n14.1732 Tc", 2},
        {"total narrower than the text: a negative gap", "<TA TT=T,R=30>\nT 1,1 a\n", 40, 5,
         "-625 Tt\r\n-7.0866 Tc", 1},
        {"one character has no gap", "<TA TT=T,R=60>\nT 1,1 a\n", 40, 1, "", 0},
        {"CH compression widens the gap", "<TA CH=C,R=0.50>\n<TA TT=T,R=60>\nT 1,1 a\n", 40, 5,
         "2500 Tt\r\n28.3465 Tc", 2},
        {"pitch: the width value is the pitch", "<TA TT=P,R=2>\nT 1,1 a\n", 2, 5, "500 Tt\r\n5.6693 Tc", 2},
        // The spacing is drawn scaled along the line with the characters:
        // only a ratio that acts along the line is taken out of it.
        {"pitch of a flattened horizontal text: the ratio acts across", "<TA CH=H,R=0.50>\n<TA TT=P,R=2>\nT 1,1 a\n",
         2, 5, "500 Tt\r\n5.6693 Tc", 2},
        {"pitch of a flattened vertical text: the ratio acts along",
         "<TA K=T>\n<TA CH=H,R=0.50>\n<TA TT=P,R=2>\nT 1,1 a\n", 2, 5, "1000 Tt\r\n11.3386 Tc", 2},
        {"pitch of a condensed horizontal text", "<TA CH=C,R=0.50>\n<TA TT=P,R=2>\nT 1,1 a\n", 2, 5,
         "1000 Tt\r\n11.3386 Tc", 2},
        {"TT switched off: tracking back to 0", "<TA TT=T,R=60>\n<TA TT=0>\nT 1,1 a\n", 40, 5, "0 Tt\r\n0 Tc", 2},
        {"no TT ever: nothing", "T 1,1 a\n", 40, 5, "", 0},
        {"letter K writes nothing", "<TA TT=K,R=3>\nT 1,1 a\n", 40, 5, "", 0},
    };
    // A fresh page per case keeps the one-time TT change of one case from reaching the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadPage page(c.lines);
        std::string ops;
        EXPECT_EQ(c.result, GetTrackingOps(page.reader, ops, c.width, c.count));
        EXPECT_EQ(c.ops, ops);
    }
}

// After the first call has written the switch-off, the same page gives 0 and no text, so "0 Tt" is
// written only once.
TEST_F(TextWriterTest, TrackingChangeIsTakenOnce) {
    ReadPage page("<TA TT=T,R=60>\n<TA TT=0>\nT 1,1 a\n");
    std::string ops;
    EXPECT_EQ(2, GetTrackingOps(page.reader, ops, 40, 5));
    ops.clear();
    EXPECT_EQ(0, GetTrackingOps(page.reader, ops, 40, 5));
    EXPECT_EQ("", ops);
}

}  // namespace
