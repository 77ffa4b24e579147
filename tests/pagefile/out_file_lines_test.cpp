// Drawing lines of the page-file writer: text runs (offsets, shifts, fit,
// alignment, top-left anchoring, one character per line), figures, and text
// from records that must stay inside its line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "measure/pitch_char.h"
#include "pagefile/writer_fixture.h"

namespace pagefile_test {
namespace {

using LinesTest = WriterTest;

// Each case has a name for failure messages, one writer call made on a fresh writer, and the exact
// text expected with LF line ends.
struct FigureCase {
  const char* what;
  std::function<void(COutFileVusk&)> write;
  const char* expected;
};

// Radii go corner by corner from (x0,y0) counter-clockwise: 1 at (0,0), 2 at (20,0), 3 at (20,10),
// 0.5 at (0,10), as the arcs of the rounded rectangle show.
TEST_F(LinesTest, FigureLinesHaveTheirExactForm) {
  const double radii[4] = {1, 2, 3, 0.5};
  const double zeros[4] = {0, 0, 0, 0};
  const FigureCase cases[] = {
      {"line", [](COutFileVusk& f) { f.WriteL(1, 2, 3.25, 4, 0); }, "L 1,2 3.25,4\n"},
      {"stroked line", [](COutFileVusk& f) { f.WriteL(1, 2, 3, 4, 2); }, "L LC 1,2 3,4\n"},
      {"arc", [](COutFileVusk& f) { f.WriteA(10, 10, 5, 0, 90, 0); }, "A 10,10 5 0 90\n"},
      {"clockwise arc", [](COutFileVusk& f) { f.WriteA(10, 10, 5, 90, 0, 1); },
       "A R 10,10 5 90 0\n"},
      {"circle", [](COutFileVusk& f) { f.WriteC(1.25, -2.5, 10.0 / 3); }, "C 1.25,-2.5 3.3333\n"},
      {"open polygon",
       [](COutFileVusk& f) {
         f.WritePlBegin(3, 0);
         f.WritePt(0, 0);
         // Coordinates are rounded to four decimals, so 0.00004 is written as 0 and the point
         // reads "5,0".
         f.WritePt(5, 0.00004);
         f.WritePlEnd();
       },
       "PL O AC LC\n0,0\n5,0\nPLEND\n"},
      {"closed polygon",
       [](COutFileVusk& f) {
         f.WritePlBegin(0, 1);
         f.WritePt(1, 1);
         f.WritePlEnd();
       },
       "PL C\n1,1\nPLEND\n"},
      {"rectangle", [](COutFileVusk& f) { f.WritePlRect(0, 0, 10, 5, nullptr, 1); },
       "PL C AC\n0,0\n10,0\n10,5\n0,5\n0,0\nPLEND\n"},
      {"rectangle with zero radii",
       [&](COutFileVusk& f) { f.WritePlRect(0, 0, 10, 5, zeros, 2); },
       "PL C LC\n0,0\n10,0\n10,5\n0,5\n0,0\nPLEND\n"},
      {"rounded rectangle", [&](COutFileVusk& f) { f.WritePlRect(0, 0, 20, 10, radii, 3); },
       "PL C AC LC\n1,0\n18,0\nA 18,2 2 270 360\n20,2\n20,7\nA 17,7 3 0 90\n17,10\n"
       "0.5,10\nA 0.5,9.5 0.5 90 180\n0,9.5\n0,1\nA 1,1 1 180 270\n1,0\nPLEND\n"},
      {"RT block", [&](COutFileVusk& f) { f.WriteRt(0, 0, 20, 10, radii, 2); },
       "RT LC\nR=1.00,2.00,3.00,0.50\n0,0\n20,0\n20,10\n0,10\n0,0\nRTEND\n"},
      {"photo frame", [](COutFileVusk& f) { f.WritePh(1, 2, "P1", "K", 30, 40.5, "ph01"); },
       "PH 1,2 P1 K 30,40.5 ph01\n"},
      {"figure IF",
       [](COutFileVusk& f) { f.WriteI(5, 6, "fig.eps", "EPS", 30, 20, "BL", 0, 1, 1.5, "x"); },
       "IF 5,6 \"fig.eps\" EPS 30,20 BL 1 1.5\n"},
      {"figure IN",
       [](COutFileVusk& f) { f.WriteI(5, 6, "a.tif", "TIF", 30, 20, "TR", 1, 1, 1, nullptr); },
       "IN 5,6 \"a.tif\" TIF 30,20 TR 1 1\n"},
      {"figure IP",
       [](COutFileVusk& f) { f.WriteI(5, 6, "a.pdf", "PDF", 30, 20, "MC", 2, 0.5, 0.5, ""); },
       "IP 5,6 \"a.pdf\" PDF 30,20 MC 0.5 0.5\n"},
      {"own figure file",
       [](COutFileVusk& f) {
         // Of the last arguments given here, only "d_filekoyu" adds the "<HD KOYU>" line ahead of
         // the figure; the mode 0, 1 or 2 picks IF, IN or IP.
         f.WriteI(0, 0, "k.eps", "EPS", 1, 1, "BL", 0, 1, 1, "d_filekoyu");
       },
       "<HD KOYU>\nIF 0,0 \"k.eps\" EPS 1,1 BL 1 1\n"},
  };
  // Each case gets its own writer, so no tag state stated by an earlier case can change what a
  // later case writes.
  for (const FigureCase& c : cases) {
    COutFileVusk f(256);
    f.SetStrMode(1);
    f.OpenWrite("x");
    c.write(f);
    f.Flush();
    std::string s;
    f.GetStr(s);
    PageFile pf = ReadPageFile(s);
    EXPECT_TRUE(pf.ok()) << c.what << "\n" << pf.ErrorText();
    EXPECT_EQ(ToLf(s), c.expected) << c.what;
  }
}

// The trace states full colour for areas itself, so a later WriteAaCl with that colour writes
// nothing, and only a colour that differs from the stated one gives a new tag.
TEST_F(LinesTest, TraceStatesItsAreaColourForLaterAreas) {
  const double x[4] = {0, 10, 0, 10};
  const double y[4] = {0, 0, 5, 5};
  CCmykColor white = Color(0, 0, 0, 0);
  CCmykColor full = Color(100, 100, 100, 100);
  // The corners are written in the order of indices 0, 1, 3, 2 and then 0 again, so (0,5) and
  // (10,5) swap places against the arrays.
  w.WriteTrace(x, y);
  w.WriteAaCl(&full);   // already stated by the trace
  w.WriteAaCl(&white);  // the file no longer says white: written
  EXPECT_EQ(Text(), "<AA CL=100,100,100,100>\nPL C AC\n0,0\n10,0\n10,5\n0,5\n0,0\nPLEND\n"
                    "<AA CL=0,0,0,0>\n");
}

// Points are written plus the current offset: after SetOffset(10,0) the point (1.5,2) is written
// as 11.5,2.
TEST_F(LinesTest, PointsCarryTheOffsetAndThePageOffsets) {
  w.WritePlBegin(0, 0);
  w.SetOffset(10, 0);
  w.WritePt(1.5, 2);
  const double pageOfs[4] = {1, 2, 3, 4};
  w.ApplyPageOfst(1);  // no page offsets given: unchanged
  w.WritePt(0, 0);
  w.SetPageOfst(nullptr);
  EXPECT_FALSE(w.HasPageOfst());
  w.SetPageOfst(pageOfs);
  // Applying page offsets replaces the offset rather than adding to it: pair 1 gives 1,2, pair 2
  // gives 3,4, and 0 keeps 3,4.
  w.ApplyPageOfst(1);
  w.WritePt(0, 0);
  w.ApplyPageOfst(2);
  w.WritePt(0, 0);
  w.ApplyPageOfst(0);
  w.WritePt(0, 0);
  // After rounding to four decimals, -0.00004 is written as 0 and not as -0, and 0.12346 as
  // 0.1235.
  w.SetOfstX(-0.00004);
  w.SetOfstY(0.12346);
  w.WritePt(0, 0);
  w.WritePlEnd();
  COutFileVusk other(1024);
  other.CopyOffset(w);
  // The copied offset is (-0.00004, 0.12346), so (1,1) becomes 0.99996,1.12346, written as
  // "1,1.1235".
  EXPECT_EQ(other.FormatPoint(1, 1), "1,1.1235");
  EXPECT_EQ(Text(), "PL O\n11.5,2\n10,0\n1,2\n3,4\n3,4\n0,0.1235\nPLEND\n");
}

// The TL shift values are checked by their output only: tl0, with 0 first, writes no TL, and tl5
// with 4 writes all five values.
TEST_F(LinesTest, TextRunHeadsShiftsAndDecorations) {
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  Clear();
  const double tl2[5] = {1, 2, -9, 0, 0};
  const double tl5[5] = {1, 2, 3, 4, 5};
  const double tl0[5] = {0, 2, 3, 4, 5};
  w.WriteText(10, 20, "with blanks  inside ", nullptr, 0, 20);
  // The range is byte offsets [2,4), giving "cd"; the prefix is only written when the range starts
  // at 0.
  w.WriteText(10, 20, "abcdef", "pre:", 2, 4);  // range not at 0: no prefix
  w.WriteText(10, 20, "abcdef", "pre:", 0, 3, tl2, 0);
  w.WriteText(10, 20, "abc", nullptr, 0, 99, tl5, 0);
  w.WriteText(10, 20, "abc", nullptr, 0, 3, tl5, 4);
  w.WriteText(10, 20, "abc", nullptr, 0, 3, tl0, 4);
  w.WriteText(10, 20, "abc", nullptr, 2, 2);  // empty range: nothing
  g_PrgMode.m_dTextYAdj = 0.5;
  w.SetTaScriptVal(1.5);
  // The Y adjustment and the script value both raise the run: 20 + 0.5 + 1.5 = 22.
  w.WriteText(10, 20, "up", nullptr, 0, 2);
  CCmykColor red = Color(0, 100, 100, 0);
  w.SetTaAttr("F", 'T', 3, "TC", &red);
  w.WriteTaTags();
  // Only the attributes that changed are tagged (K, BP, CL, not F or size); for vertical text the
  // script value moves x, 10 + 1.5 = 11.5, and the adjustment moves y to 20.5.
  w.WriteText(10, 20, "縦", nullptr, 0, 3);
  EXPECT_EQ(Text(),
            "T 10,20 with blanks  inside \n"
            "T 10,20 cd\n"
            "T TL=1.00,2.00 10,20 pre:abc\n"
            "T TL=1.00,2.00,3.00 10,20 abc\n"
            "T TL=1.00,2.00,3.00,4.00,5.00 10,20 abc\n"
            "T 10,20 abc\n"
            "T 10,22 up\n"
            "<TA K=T>\n<TA BP=TC>\n<TA CL=0,100,100,0>\n"
            "T TC 11.5,20.5 縦\n");
  // Tags stated before a drawing line are the state of that line when read back.
  PageFile pf = ReadPageFile(Bytes());
  ASSERT_FALSE(pf.drawn.empty());
  EXPECT_EQ(pf.drawn.back().state["TA K"], "T");
}

// In CMYK mode a set colour puts TC on the run; in RGB mode the 50% grey counts as black and no TC
// is written.
TEST_F(LinesTest, DefaultTextColourDependsOnTheColourMode) {
  CCmykColor grey = Color(0, 0, 0, 50);
  w.SetTaAttr("F", 'Y', 3, "BL", &grey);
  w.WriteText(0, 0, "a", nullptr, 0, 1);
  g_nColorMode = 1;  // RGB: black in any k
  w.WriteText(0, 0, "b", nullptr, 0, 1);
  w.WriteNameText(0, 0, "c");
  g_nColorMode = 0;
  // "＾" becomes an ideographic space and the trailing newline becomes a space.
  w.WriteNameText(1, 2, "山＾田\n");
  EXPECT_EQ(Text(), "T TC 0,0 a\nT 0,0 b\nT 0,0 c\nT TC 1,2 山　田 \n");
}

// Each CR LF, lone LF, lone CR and 0x1A in record text becomes one space, so no part of it can
// begin a line such as "T" or "END".
TEST_F(LinesTest, RecordTextCannotStartALineOfItsOwn) {
  w.WriteText(0, 0, "a\r\nT 9,9 injected\nEND\rx\x1A" "END", nullptr, 0, 99);
  w.WriteI(0, 0, "a\".eps\" EPS 1,1 BL 1 1\r\nEND", "EPS", 1, 1, "BL", 0, 1, 1, nullptr);
  w.WritePh(0, 0, "a", "c", 1, 1, "n\r\nEND");
  PageFile pf = Parsed();
  ASSERT_EQ(pf.drawn.size(), 3u);
  EXPECT_EQ(pf.drawn[0].line, "T 0,0 a T 9,9 injected END x END");
  // A double quote inside a file name is written as a single quote, so the quoted name still ends
  // where the writer closes it.
  EXPECT_EQ(pf.drawn[1].line, "IF 0,0 \"a'.eps' EPS 1,1 BL 1 1 END\" EPS 1,1 BL 1 1");
  EXPECT_EQ(pf.drawn[2].line, "PH 0,0 a c 1,1 n END");
}

// Each "字" is three bytes, so the run and the 9000-byte file name both exceed the 8192-byte buffer
// of w.
TEST_F(LinesTest, LinesOfAnyLengthAreWrittenWhole) {
  std::string text;
  for (int i = 0; i < 6000; ++i) text += "字";  // 18000 bytes, beyond the buffer
  std::string file(9000, 'f');
  w.WriteText(1, 2, text.c_str(), "前", 0, static_cast<int>(text.size()));
  w.WriteTaNc(text);
  w.WriteI(0, 0, file.c_str(), "EPS", 1, 1, "BL", 0, 1, 1, nullptr);
  PageFile pf = Parsed();
  ASSERT_EQ(pf.drawn.size(), 2u);
  EXPECT_EQ(pf.drawn[0].line, "T 1,2 前" + text);
  // The NC tag is state of the line after it, here the figure line, which is drawn[1].
  EXPECT_EQ(pf.drawn[1].state["TA NC"], text);
  EXPECT_EQ(pf.drawn[1].line, "IF 0,0 \"" + file + "\" EPS 1,1 BL 1 1");
}

// The armed character is dropped from the run, the anchor turns BR and moves 6 right (10 to 16),
// and BP is set back to BL after that one run.
TEST_F(LinesTest, AlignmentCharacterIsMatchedWhole) {
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  Clear();
  // "．" and "１" share their first two bytes; only "．" goes.
  w.SetAlignChar("．", 0, 6, 1);
  w.WriteText(10, 20, "１２．５０", nullptr, 0, 15);
  // Arming lasts one run only, so this run is written as given.
  w.WriteText(10, 15, "１２．５０", nullptr, 0, 15);  // disarmed after a run
  w.SetAlignChar("．", 2, 6, 1);
  w.WriteText(10, 10, "１２５", nullptr, 0, 9);  // no occurrence: disarmed
  w.WriteText(10, 5, "１．５", nullptr, 0, 9);
  w.SetAlignChar(".", 1, 4, 1);
  w.SetAlignChar(".", 1, 4, 0);
  w.WriteText(10, 0, "1.5", nullptr, 0, 3);
  EXPECT_EQ(Text(),
            "<TA BP=BR>\nT 16,20 １２５０\n<TA BP=BL>\n"
            "T 10,15 １２．５０\n"
            "T 10,10 １２５\n"
            "T 10,5 １．５\n"
            "T 10,0 1.5\n");
}

// For vertical text the character is dropped and the MC anchor moves from y 50 to 46; in top-left
// mode with TL the run moves from x 10 to 12 under a BR anchor.
TEST_F(LinesTest, AlignmentOfVerticalTextAndInTopLeftMode) {
  w.SetTaAttr("F", 'T', 3, "TC", nullptr);
  w.WriteTaTags();
  Clear();
  w.SetAlignChar("・", 2, 8, 1);
  w.WriteText(10, 50, "一・五", nullptr, 0, 9);
  w.SetTlMode(1);
  w.SetTaTt('T', 12, 0);
  w.SetTaAttr("F", 'Y', 3, "TL", nullptr);
  w.WriteTaTags();
  w.SetAlignChar(",", 0, 2, 1);
  w.WriteText(10, 50, "1,5", nullptr, 0, 3);
  EXPECT_EQ(Text(),
            "<TA BP=MC>\nT 10,46 一五\n<TA BP=TC>\n"
            "<TA K=Y>\n<TA TT=T,R=12>\n<TA BP=TR>\nT 12,50 15\n<TA BP=TL>\n");
}

// One anchor case: k and bp set the direction and base point, chKind with chRate a condensing, and
// x, y the expected anchor.
struct TopLeftCase {
  const char* what;
  char k;
  char bp[2];
  char chKind;
  double chRate;
  double x, y;
};

// With text at (100,50), size 5 and line length 30: horizontal BR moves left 30 and up 5 (70,55),
// MC half of each, and H 0.8 makes the height 4 (54); vertical BR moves x left 5 and y up 30, and
// C 0.6 makes the width 3, half of it 1.5 (98.5).
TEST_F(LinesTest, TopLeftModeMovesTheAnchorToTheTopLeftCorner) {
  g_PrgMode.m_nPitchMode = 1;  // the run length is the composed line length
  const TopLeftCase cases[] = {
      {"T 70,55 abc", 'Y', {'B', 'R'}, 0, 0, 70, 55},
      {"T 85,52.5 abc", 'Y', {'M', 'C'}, 0, 0, 85, 52.5},
      {"T 100,54 abc", 'Y', {'B', 'L'}, 'H', 0.8, 100, 54},
      {"T 100,50 abc", 'Y', {'T', 'L'}, 0, 0, 100, 50},
      {"T 95,80 abc", 'T', {'B', 'R'}, 0, 0, 95, 80},
      {"T 98.5,65 abc", 'T', {'M', 'C'}, 'C', 0.6, 98.5, 65},
  };
  for (const TopLeftCase& c : cases) {
    COutFileVusk f(1024);
    f.SetStrMode(1);
    f.OpenWrite("x");
    f.SetTlMode(1);
    f.SetTaAttr("F", c.k, 5, c.bp, nullptr);
    f.SetTaChSlRa(c.chKind, c.chRate, 0, 0, 0);
    f.SetTaTt(0, 0, 0);
    f.SetTaLineLen(30);
    f.WriteTaTags();
    f.Flush();
    std::string head;
    f.GetStr(head);
    f.WriteText(100, 50, "abc", nullptr, 0, 3);
    f.Flush();
    std::string s;
    f.GetStr(s);
    // The tags written before the run are cut off with the head, leaving the TT tag stated with
    // the run and the text line.
    EXPECT_EQ(ToLf(s.substr(head.size())), std::string("<TA TT=0>\n") + c.what + "\n") << c.what;
  }
  // With fitting on, the fitted length is the run length.
  w.SetTlMode(1);
  w.SetTaAttr("F", 'Y', 5, "BR", nullptr);
  w.SetTaTt('T', 40, 0);
  w.WriteTaTags();
  // The fitted length 40 replaces the line length: BR gives 100 - 40 = 60 and y 50 + 5 = 55.
  w.WriteText(100, 50, "abc", nullptr, 0, 3);
  std::string text = Text();
  EXPECT_NE(text.find("<TA TT=T,R=40>\nT 60,55 abc\n"), std::string::npos) << text;
}

TEST_F(LinesTest, TopLeftModeMeasuresTheRunWhenNothingElseGivesItsLength) {
  const CPitchSettings saved = g_PitchSettings;
  SetPitchMode(0, 0, 0);  // multi-byte characters are one em each
  w.SetTlMode(1);
  w.SetTaAttr("F", 'Y', 5, "BR", nullptr);
  w.SetTaTt(0, 0, 0);
  w.WriteTaTags();
  Clear();
  // The prefix counts when the range starts at 0: four em of 5 mm.
  w.WriteText(100, 50, "あいう", "「", 0, 9);
  // Bytes 3 to 9 are "いう", two em or 10 mm, so BR gives x 90 and the prefix is left out.
  w.WriteText(100, 50, "あいう", "「", 3, 9);
  w.SetTaAttr("F", 'Y', 5, "MC", nullptr);
  w.SetTaChSlRa('C', 0.5, 0, 0, 0);  // condensed: the run is half as long
  // Condensed by 0.5, three em of 5 mm make 7.5 mm; MC moves half of that, 3.75, to 96.25, and y
  // up half the size to 52.5.
  w.WriteText(100, 50, "あいう", nullptr, 0, 9);
  g_PitchSettings = saved;
  EXPECT_EQ(Text(), "<TA TT=0>\nT 80,55 「あいう\nT 90,55 いう\nT 96.25,52.5 あいう\n");
}

// Each character gets its own line, stepping down by the size 4 from y 100.5: the prefix stays
// with the first character, and an ASCII digit also takes one full step.
TEST_F(LinesTest, VerticalTextOneCharacterPerLine) {
  g_PrgMode.m_cTateBrk = 1;
  g_PrgMode.m_dTextYAdj = 0.5;
  w.SetTaAttr("F", 'T', 4, "TC", nullptr);
  w.WriteTaTags();
  Clear();
  w.WriteText(10, 100, "あ1い", "「", 0, 7);
  w.WriteText(10, 100, "あいう", "「", 3, 6);
  w.SetTaChSlRa('H', 0.5, 0, 0, 0);
  // With H at 0.5 the step halves to 2, so the second character is at 98.5.
  w.WriteText(10, 100, "あい", nullptr, 0, 6);
  EXPECT_EQ(Text(),
            "T 8,100.5 「あ\nT 8,96.5 1\nT 8,92.5 い\n"
            "T 8,100.5 い\n"
            "T 8,100.5 あ\nT 8,98.5 い\n");
}

}  // namespace
}  // namespace pagefile_test
