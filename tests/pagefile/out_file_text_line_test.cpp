// Character-placed text lines: the lines of personal names, horizontal and
// vertical, with the spacing codes of the name layouts, and the character
// centres they report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measure/opentype_adj.h"
#include "pagefile/writer_fixture.h"

namespace pagefile_test {
namespace {

#define W "\xE3\x80\x80"

// The mode word a name item hands over: its name flags (bit 0 laid out,
// bit 1 long form), 0x8000, and its name type in the high half.
constexpr int Mode(int type, int flags) { return (type << 16) | 0x8000 | flags; }

class TextLineTest : public WriterTest {
 protected:
  void Start(char k, const char* bp, double size, const char* font = "F") {
    w.ResetAttr();
    w.SetTaAttr(font, k, size, bp, nullptr);
    w.WriteTaTags();
    Clear();
  }
  void ExpectPoints(const std::vector<CDblPoint>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(points[i].x, expected[i].x, 1e-4) << "point " << i;
      EXPECT_NEAR(points[i].y, expected[i].y, 1e-4) << "point " << i;
    }
  }
  std::vector<CDblPoint> points{{-1, -1}};  // filled anew by every line
};

TEST_F(TextLineTest, SpacedToLengthOneStepForEveryCharacter) {
  // Spacing mode 4: length 30, natural size 20, four characters: a gap of
  // 10/3 after each.
  Start('Y', "BL", 5);
  w.WriteTextLine(10, 20, "一二三四", 20, 30, 4, points, Mode(4, 1));
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=BL>\n"
            "T 10,20 一\nT 18.3333,20 二\nT 26.6667,20 三\nT 35,20 四\n");
  ExpectPoints({{10, 30}, {12.5, 25}, {20.8333, 25}, {29.1667, 25}, {37.5, 25}});
}

TEST_F(TextLineTest, SpacedLayoutFourWithItsSpaces) {
  // Layout 4 of a one-and-one name: seven units spread over 45 mm, the
  // ideographic spaces take their step without being written.
  Start('T', "TC", 5);
  w.WriteTextLine(50, 100, W "一" W W W "あ" W, 35, 45, 2, points, Mode(4, 1));
  EXPECT_EQ(Text(), "<TA TT=0>\n<TA BP=TC>\nT 50,93.3333 一\nT 50,66.6667 あ\n");
  ExpectPoints({{100, 45}, {52.5, 90.8333}, {52.5, 64.1667}});
}

TEST_F(TextLineTest, SpreadTypeOne) {
  // Spacing mode 1: seven ems spread to 40 mm (rate 7/6); the spaces and
  // the half-em code widen, each later character moves on by 1/6 em.
  Start('Y', "BR", 5);
  w.WriteTextLine(60, 20, "佐" W "\xFF\x02藤" W W "\xFF\x02健", 35, 40, 3, points, Mode(1, 1));
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=BL>\n"
            "T 20,20 佐\nT 34.5833,20 藤\nT 55,20 健\n");
  ExpectPoints({{20, 40}, {22.5, 25}, {37.0833, 25}, {57.5, 25}});
}

TEST_F(TextLineTest, SpreadWithSevenCharactersKeepsTheirPitch) {
  Start('Y', "ML", 5);
  w.WriteTextLine(10, 20, "一二三四五六七", 35, 40, 7, points, Mode(1, 1));
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=ML>\n"
            "T 10,20 一\nT 15,20 二\nT 20,20 三\nT 25,20 四\nT 30,20 五\nT 35,20 六\n"
            "T 40,20 七\n");
  EXPECT_EQ(points.size(), 8u);
  EXPECT_NEAR(points[0].y, 40, 1e-9);
  EXPECT_NEAR(points[7].x, 42.5, 1e-9);
  EXPECT_NEAR(points[7].y, 22.5, 1e-9);  // M: y + across / 2
}

TEST_F(TextLineTest, JidoriCodesStretchedToTheLengthVertical) {
  // General spacing: the half-em and quarter-em codes take the 10 mm that
  // four characters leave of 30 mm.
  Start('T', "TC", 5);
  w.WriteTextLine(50, 100, "山\xFF\x02田太\xFF\x01郎", 23.75, 30, 4, points, Mode(60, 1));
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=TC>\n"
            "T 50,100 山\nT 50,88.3333 田\nT 50,83.3333 太\nT 50,75 郎\n");
  ExpectPoints({{100, 30}, {52.5, 97.5}, {52.5, 85.8333}, {52.5, 80.8333}, {52.5, 72.5}});
}

TEST_F(TextLineTest, JidoriCodesAtTheirOwnWidthReportTheUsedLength) {
  // Length 0: every code at its own width, absolute codes in millimetres,
  // relative ones in hundredths of the size; the anchor on the right.
  Start('Y', "BR", 5);
  w.WriteTextLine(60, 20, "山\xFE\x0F田\xEB\x32太", 19, 0, 3, points, Mode(60, 1));
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=BL>\n"
            "T 41,20 山\nT 47.5,20 田\nT 55,20 太\n");
  ExpectPoints({{41, 19}, {43.5, 25}, {50, 25}, {57.5, 25}});
}

TEST_F(TextLineTest, AbsoluteCodesStretchLikeTheOtherSpaces) {
  // 1.5 mm is 0.3 em at 5 mm; with the name stretched to 20 mm the gap
  // takes all of the 10 mm left by two characters.
  Start('Y', "BL", 5);
  w.WriteTextLine(0, 0, "山\xFE\x0F田", 11.5, 20, 2, points, Mode(60, 1));
  EXPECT_EQ(Text(), "<TA TT=0>\n<TA BP=BL>\nT 0,0 山\nT 15,0 田\n");
  ExpectPoints({{0, 20}, {2.5, 5}, {17.5, 5}});
}

TEST_F(TextLineTest, PlaceholdersAndSpacesOfTheName) {
  Start('Y', "BL", 5);
  const std::vector<std::string> subst = {"様", "unused"};
  w.WriteTextLine(10, 20, "山＾田￥", 20, 0, 4, points, Mode(60, 1), &subst);
  EXPECT_EQ(Text(),
            "<TA TT=0>\n<TA BP=BL>\nT 10,20 山\nT 15,20 " W "\nT 20,20 田\nT 25,20 様\n");
  EXPECT_NEAR(points[0].y, 20, 1e-9);
  EXPECT_EQ(points.size(), 5u);
  // Without substitutions the placeholder stays.
  Clear();
  w.WriteTextLine(10, 20, "￥", 5, 0, 1, points, Mode(60, 1));
  EXPECT_EQ(Text(), "<TA BP=BL>\nT 10,20 ￥\n");
}

TEST_F(TextLineTest, LongFormAsOneRunFittedToSizeAndAnEm) {
  // Bit 2 (long form): one text run fitted to the length it fills (its
  // box); the centres are those of the count spread over that length.
  // Without a length it keeps its own. Before, it was fitted to the length
  // plus an em, past the box: a name in a 40 mm box was drawn 45 mm long,
  // and one without a length an em past the extent its fit gave it.
  Start('Y', "BL", 5);
  w.WriteTextLine(10, 20, "一二三四あいう", 35, 40, 7, points, Mode(1, 3));
  EXPECT_EQ(Text(), "<TA TT=T,R=40>\nT 10,20 一二三四あいう\n");
  ExpectPoints({{10, 40}, {12.5, 25}, {18.3333, 25}, {24.1667, 25}, {30, 25}, {35.8333, 25},
                {41.6667, 25}, {47.5, 25}});
  Clear();
  w.WriteTextLine(10, 20, "一二三四あいう", 35, 0, 7, points, Mode(1, 3));
  EXPECT_EQ(Text(), "<TA TT=T,R=35>\nT 10,20 一二三四あいう\n");
}

TEST_F(TextLineTest, TypeTenFittedToTheLengthAsOneRun) {
  Start('Y', "BC", 5);
  g_PrgMode.m_dTextYAdj = 1.5;
  w.WriteTextLine(40, 20, W "林" W, 15, 30, 1, points, Mode(10, 1));
  EXPECT_EQ(Text(), "<TA TT=T,R=30>\nT 40,21.5 " W "林" W "\n");
  ExpectPoints({{25, 30}, {27.5, 26.5}});
  // The name's own space is written as an ideographic space.
  Clear();
  w.WriteTextLine(40, 20, "山＾田", 15, 30, 3, points, Mode(10, 1));
  // Fitting is still on: its tag comes before every run.
  EXPECT_EQ(Text(), "<TA TT=T,R=30>\nT 40,21.5 山" W "田\n");
}

TEST_F(TextLineTest, StarValueFontsSpreadEvenlyFromTheTop) {
  struct StarTable {
    StarTable() { g_OpenTypeTbl.LoadText("*StarFont\t0.12\n"); }
    ~StarTable() { g_OpenTypeTbl.Clear(); }
  } star;
  // In a 40 mm box; the anchor moves to the top left (before, the line
  // set from its centre across was placed from its left edge at the same x,
  // half a character to the right).
  Start('T', "BC", 5, "StarFont");
  w.WriteTextLine(50, 100, "一二三あいうえ", 35, 40, 7, points, Mode(2, 3));
  EXPECT_EQ(Text(),
            "<TA BP=TL>\n"
            "T 47.5,140 一\nT 47.5,134.1667 二\nT 47.5,128.3333 三\nT 47.5,122.5 あ\n"
            "T 47.5,116.6667 い\nT 47.5,110.8333 う\nT 47.5,105 え\n");
  ExpectPoints({{140, 40}, {52.5, 137.5}, {52.5, 131.6667}, {52.5, 125.8333}, {52.5, 120},
                {52.5, 114.1667}, {52.5, 108.3333}, {52.5, 102.5}});
}

TEST_F(TextLineTest, TopLeftModeMovesTheAnchorOnce) {
  Start('Y', "MC", 5);
  w.SetTlMode(1);
  w.WriteTextLine(10, 20, "一二", 10, 0, 2, points, Mode(4, 1));
  // The base point tag is not written in top-left mode.
  EXPECT_EQ(Text(), "<TA TT=0>\nT 5,22.5 一\nT 10,22.5 二\n");
  ExpectPoints({{5, 10}, {7.5, 0}, {12.5, 0}});
  w.SetTlMode(0);
}

TEST_F(TextLineTest, CondensedTextUsesItsAlongExtentAndForgetsTheShape) {
  Start('Y', "BL", 5);
  w.SetTaChSlRa('C', 0.8, 0, 0, 0);
  w.WriteTaTags();
  Clear();
  w.WriteTextLine(0, 0, "一" W "二", 12, 0, 2, points, Mode(60, 1));
  EXPECT_EQ(Text(), "<TA TT=0>\n<TA BP=BL>\nT 0,0 一\nT 8,0 二\n");
  ExpectPoints({{0, 12}, {2, 5}, {10, 5}});
  // The next style states its shape and base point again.
  Clear();
  w.SetTaChSlRa('C', 0.8, 0, 0, 0);
  w.SetTaBasePos("BC");
  w.WriteTaTags();
  EXPECT_EQ(Text(), "<TA CH=C,R=0.8>\n<TA BP=BC>\n");
}

TEST_F(TextLineTest, ANulEndsTheText) {
  Start('Y', "BL", 5);
  w.WriteTextLine(0, 0, std::string_view("一\0二", 7), 10, 0, 2, points, Mode(60, 1));
  EXPECT_EQ(Text(), "<TA TT=0>\n<TA BP=BL>\nT 0,0 一\n");
  EXPECT_EQ(points.size(), 2u);
}

// Asked for, every centre names the byte offset of its character in the
// text: spaces and spacing codes between the characters have none, the
// name's own space "＾" is a character, and a line written as one run
// names the characters its centres stand for.
TEST_F(TextLineTest, EachCentreNamesItsCharacter) {
  struct Case {
    const char* text;
    double size, length;
    int count, mode;
    std::vector<size_t> offsets;
  } cases[] = {
      {W "一" W W W "あ" W, 35, 45, 2, Mode(4, 1), {3, 15}},                 // spaced
      {"佐" W "\xFF\x02藤" W W "\xFF\x02健", 35, 40, 3, Mode(1, 1), {0, 8, 19}},  // spread
      {"山＾田￥", 20, 0, 4, Mode(60, 1), {0, 3, 6, 9}},                       // general
      {"山＾田", 15, 30, 3, Mode(10, 1), {0, 3, 6}},                          // one run
      {W "林" W, 15, 30, 1, Mode(10, 1), {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Start('Y', "BL", 5);
    std::vector<size_t> offsets{99};
    w.WriteTextLine(10, 20, c.text, c.size, c.length, c.count, points, c.mode, nullptr, &offsets);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(points.size(), c.offsets.size() + 1);
  }
}

#undef W

// Record text made safe for one page-file line: CR LF, a lone CR, a lone LF
// and Ctrl-Z each become one blank wherever they stand (inside or across
// the eight-byte steps of the scan), and nothing else changes: other
// control bytes, UTF-8, quotes.
TEST(SafeText, LineEndsBecomeOneBlankAnywhere) {
  struct Case {
    std::string text;
    std::string safe;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\r\nb", "a b"},
      {"a\rb\nc\x1A", "a b c "},
      {"\r\n\r\n", "  "},
      {"\n\r", "  "},
      {"1234567\r\n89", "1234567 89"},  // CR LF across a step
      {"\x01\t\x1F\x7F\"q\"", "\x01\t\x1F\x7F\"q\""},
      {"東京都千代田区\r\n丸の内", "東京都千代田区 丸の内"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    COutFileVusk::AppendSafeText(out, c.text);
    EXPECT_EQ(out, "<" + c.safe) << c.text;
  }
  // Every line end at every place of a text longer than two steps.
  for (const std::string end : {"\r", "\n", "\x1A", "\r\n"}) {
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string text(24, 'x');
      text.insert(at, end);
      std::string expected(24, 'x');
      expected.insert(at, " ");
      std::string out;
      COutFileVusk::AppendSafeText(out, text);
      EXPECT_EQ(out, expected) << "at " << at;
    }
  }
}

}  // namespace
}  // namespace pagefile_test
