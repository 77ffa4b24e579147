// What a style answers the composer (line pitches, spreading, spacing, the
// line-end rule, baseline shifts), the tags it states on the page-file
// writer, and the half-width punctuation step measured through the pitch
// tables.
#include <map>

#include "geometry/db_box.h"
#include "layout/text/kinsoku_rule.h"
#include "layout/text/style_fixture.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_table.h"
#include "measure/pitch_test_env.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"

using styletest::N;
using styletest::ReadStyle;

namespace {

class StyleMeasure : public styletest::StyleTest {
 protected:
  void TearDown() override {
    g_dCharPitchAdj = 0.0;
    g_PTbl.SetFontType(0);
    styletest::StyleTest::TearDown();
  }
};

// Kinsoku settings as a table: the adjusted break for each break position.
class TableKinsoku : public CKinsokuRule {
 public:
  explicit TableKinsoku(std::map<size_t, int> answers) : m_answers(std::move(answers)) {}
  int AdjustBreak(int mode, std::string_view, size_t pos, size_t lineStart,
                  const CLineMarkup* = nullptr) override {
    ++calls;
    lastMode = mode;
    lastLineStart = lineStart;
    auto it = m_answers.find(pos);
    return it == m_answers.end() ? 0 : it->second;
  }
  int calls = 0;
  int lastMode = 0;
  size_t lastLineStart = 0;

 private:
  std::map<size_t, int> m_answers;
};

// A page-file writer in string mode.
struct StringWriter {
  StringWriter() {
    w.SetStrMode(1);
    w.OpenWrite("page");
  }
  std::string Take() {
    w.Flush();
    std::string s;
    w.GetStr(s);
    w.SetStrMode(1);
    return s;
  }
  COutFileVusk w;
};

}  // namespace

TEST_F(StyleMeasure, LinePitchAndGap) {
  struct Case {
    const char* lines;
    int spreadLines;
    double h;
    const char* expect;  // pitch, gap
  };
  const Case cases[] = {
      {"CSIZE=5\nLTYPE=G,1.5\n", 0, 5, "6.5 1.5"},
      {"CSIZE=5\nLTYPE=P,7\n", 0, 5, "7 2"},
      {"CSIZE=5\nLTYPE=A,8\n", 0, 5, "8 0"},
      {"CSIZE=5\n", 0, 4, "5 0"},  // CSIZE gives the line value
      {"CSIZE=5\nLNTUME=1\n", 1, 4, "4 0"},
      {"CSIZE=5\nLNTUME=1\n", 3, 4, "13 0"},  // spread over the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto s = Style(c.lines);
    s->SetLnTumeLines(c.spreadLines);
    s->PrepareLineSpread(nullptr, CDblPoint(50, 30), c.h, 1);
    EXPECT_EQ(N(s->GetLinePitch(c.h)) + " " + N(s->GetLineGap()), c.expect);
  }
}

TEST_F(StyleMeasure, LineSpreadIsOffInABoxWithoutExtentAcross) {
  auto s = Style("CSIZE=5\nLNTUME=1\n");
  CdbBox fixed;
  s->SetLnTumeLines(4);
  s->PrepareLineSpread(&fixed, CDblPoint(50, 30), 5, 0);
  EXPECT_EQ(s->GetLnTumeLines(), 0);
  EXPECT_EQ(s->GetLnTume(), 1);
  CdbBox freeHeight;
  freeHeight.SetFreeSize(0);
  s->PrepareLineSpread(&freeHeight, CDblPoint(50, 30), 5, 0);
  EXPECT_EQ(s->GetLnTume(), 0);
  // Vertical text spreads its lines over the width.
  auto v = Style("TY=T\nCSIZE=5\nLNTUME=1\n");
  v->PrepareLineSpread(&freeHeight, CDblPoint(50, 30), 5, 0);
  EXPECT_EQ(v->GetLnTume(), 1);
  v->SetLnTumeLines(2);
  v->PrepareLineSpread(nullptr, CDblPoint(50, 30), 5, 1);
  EXPECT_EQ(N(v->GetLinePitch(5)), "45");
}

// IsTumeAllowed(a, b, n) as written: with the limit negative (the largest
// shrink per gap), a the composed length and b the target, -0.5 allows
// -0.3 per gap and refuses -0.7.
TEST_F(StyleMeasure, TumeLimitPerGap) {
  auto s = Style("TTYPE=T,20,-0.5\n");
  EXPECT_EQ(s->IsTumeAllowed(20.9, 20, 3), 1);
  EXPECT_EQ(s->IsTumeAllowed(22.1, 20, 3), 0);
  EXPECT_EQ(s->IsTumeAllowed(20.9, 20, 0), 0);
  EXPECT_EQ(Style("CSIZE=5\n")->IsTumeAllowed(30, 20, 0), 1);
}

TEST_F(StyleMeasure, FixedLengthFromTheBox) {
  auto s = Style("CSIZE=5\n");
  s->SetFixedLen(CDblPoint(30, 8), 'K');
  EXPECT_EQ(s->GetTumeKind(), 'K');
  EXPECT_EQ(N(s->GetFixedLen()), "30");
  EXPECT_EQ(s->HasFixedLen(), 1);
  s->SetFixedLen(CDblPoint(0, 8), 'T');  // no extent along: nothing changes
  EXPECT_EQ(s->GetTumeKind(), 'K');
  auto v = Style("TY=T\nCSIZE=5\n");
  v->SetFixedLen(CDblPoint(30, 8), 'T');
  EXPECT_EQ(N(v->GetFixedLen()), "8");
}

TEST_F(StyleMeasure, CharacterSpacingAndTheDeviceFactor) {
  auto s = Style("CP=0.2\n");
  double out = -9;
  EXPECT_EQ(s->GetCharSpacing(&out, 1), 1);
  EXPECT_EQ(N(out), "0.2");  // no factor set
  g_dCharPitchAdj = 1.5;
  EXPECT_EQ(s->GetCharSpacing(&out, 1), 1);
  EXPECT_EQ(N(out), "0.3");
  EXPECT_EQ(s->GetCharSpacing(&out, 0), 1);
  EXPECT_EQ(N(out), "0.2");
  out = -9;
  EXPECT_EQ(Style("CSIZE=5\n")->GetCharSpacing(&out, 1), 0);
  EXPECT_EQ(N(out), "-9");
}

TEST_F(StyleMeasure, CharBoxAndTheSizeUnit) {
  struct Case {
    const char* lines;
    const char* expect;  // across, along
  };
  const Case cases[] = {
      {"CSIZE=4\nCH=C,0.8\n", "4 3.2"},
      {"CSIZE=4\nCH=H,0.8\n", "3.2 4"},
      {"TY=T\nCSIZE=4\nCH=C,0.8\n", "3.2 4"},
      {"TY=T\nCSIZE=4\nCH=H,0.8\n", "4 3.2"},
      {"CSIZE=4\n", "4 4"},
  };
  for (const Case& c : cases) {
    double across = 0, along = 0;
    Style(c.lines)->GetCharBox(&across, &along);
    EXPECT_EQ(N(across) + " " + N(along), c.expect) << c.lines;
  }
  g_PrgMode.m_Units.m_dCszFactor = 0.25;  // CSZUNIT Q
  auto s = Style("CSIZE=20,12,2\nCSIZEE=16\n");
  s->ReduceSize();
  EXPECT_EQ(N(s->GetCurSize()), "4.5");
  EXPECT_EQ(N(s->GetScriptSize(1)), "3.5");
  EXPECT_EQ(N(s->GetScriptSize(2)), "4.5");
  EXPECT_EQ(N(s->GetReducedSize(10)), "2");
}

// The line-end rule: OIDASI hangs or pushes out a final "。", the
// last-character check ends the line as it is, and otherwise the kinsoku
// settings move the break (a table stands in for them here). Every
// character is one em, 4 mm.
TEST_F(StyleMeasure, AdjustLineEnd) {
  const std::string text = "あいうえお。";  // 3 bytes a character
  struct Case {
    const char* label;
    const char* lines;
    std::map<size_t, int> kinsoku;  // no entry: the table answers 0
    bool withTable;
    std::string text;
    size_t breakPos, pushPos, endPos;
    int chkLastChar;
    const char* expect;  // result, endPos, width, kinsoku calls, check after
    size_t lineStart = 0;
  };
  const Case cases[] = {
      {"no kinsoku: back to the break", "KINSOKU=0\n", {{12, 18}}, true, text, 12, 0, 15, 0,
       "0 12 16 0 0"},
      {"kinsoku past the end widens", "KINSOKU=1\n", {{12, 18}}, true, text, 12, 0, 15, 0,
       "0 18 24 1 0"},
      {"kinsoku between break and end", "KINSOKU=1\n", {{12, 15}}, true, text, 12, 0, 15, 0,
       "0 15 20 1 0"},
      {"kinsoku before the break", "KINSOKU=2\n", {{12, 9}}, true, text, 12, 0, 15, 0,
       "0 9 12 1 0"},
      {"kinsoku without an answer", "KINSOKU=3\n", {}, true, text, 12, 0, 15, 0, "0 12 16 1 0"},
      {"no kinsoku settings loaded", "KINSOKU=3\n", {{12, 18}}, false, text, 12, 0, 15, 0,
       "0 12 16 0 0"},
      {"OIDASI hangs a final 。", "OIDASI=3\nKINSOKU=1\n", {{12, 3}}, true, text, 12, 0, 15, 0,
       "0 18 24 0 0"},
      {"OIDASI pushes out a final 。", "OIDASI=4\nKINSOKU=1\n", {{12, 3}}, true, text, 12, 9, 15,
       0, "0 9 12 0 0"},
      {"OIDASI: お is no line end", "OIDASI=3\n", {}, true, text, 9, 0, 12, 0, "0 9 16 0 0"},
      {"OIDASI with the check: any last character", "OIDASI=3\n", {}, true, "あいうえお\nか", 12,
       0, 12, 1, "0 15 24 0 1"},
      {"OIDASI: 。 before the CR LF pair", "OIDASI=3\n", {}, true, "あいうえ。\r\nか", 9, 0, 12,
       0, "0 15 24 0 0"},
      {"last-character check at the end", "KINSOKU=1\n", {{15, 9}}, true, text, 15, 0, 18, 1,
       "0 18 20 0 2"},
      {"last-character check needs KINSOKU bit 0", "KINSOKU=2\n", {}, true, text, 15, 0, 18, 1,
       "0 15 16 1 1"},
      {"a break at the start gives no line", "KINSOKU=0\n", {}, true, text, 0, 0, 3, 0,
       "-1 0 16 0 0"},
      {"nor at a later line's start", "KINSOKU=0\n", {}, true, text, 6, 0, 9, 0, "-1 6 16 0 0",
       6},
      {"the line start reaches the kinsoku settings", "KINSOKU=2\n", {{12, 9}}, true, text, 12,
       0, 15, 0, "0 9 12 1 0", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = Style(std::string("CSIZE=4\n") + c.lines);
    TableKinsoku table(c.kinsoku);
    g_PrgMode.m_nChkLastChar = static_cast<int16_t>(c.chkLastChar);
    size_t endPos = c.endPos;
    double width = 20;
    // The line feed is LF, or the pair CR LF where the text has one.
    const bool pair = c.text.find('\r') != std::string::npos;
    const int r = s->AdjustLineEnd(c.text, c.breakPos, c.pushPos, &endPos, &width, 4,
                                   pair ? '\r' : '\n', pair ? '\n' : 0,
                                   c.withTable ? &table : nullptr, c.lineStart);
    EXPECT_EQ(std::to_string(r) + " " + std::to_string(endPos) + " " + N(width) + " " +
                  std::to_string(table.calls) + " " + std::to_string(g_PrgMode.m_nChkLastChar),
              c.expect);
    if (table.calls) {
      EXPECT_EQ(table.lastMode, s->GetKinsoku());
      EXPECT_EQ(table.lastLineStart, c.lineStart);
    }
  }
}

TEST_F(StyleMeasure, BaselineShiftByScript) {
  auto s = Style("PITCHMODE=0.3\nBASELINEE=-0.2\nBASELINEN=0.1\n");
  StringWriter sw;
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"\xC3\xA9", "-0.2"},     // é: European
      {"あ", "0.3"},            // Japanese
      {"\xEF\xBD\xB1", "0.3"},  // half-width katakana: Japanese
      {"5", "0.1"},
      {".", "0.1"},
      {",", "0.1"},
      {"A", "-0.2"},            // any other single byte: European
      {"\xC2\xA7", "0.3"},      // a two-byte character that is no Latin letter
  };
  for (const Case& c : cases) {
    s->SetScriptShift(sw.w, c.text);
    EXPECT_EQ(N(sw.w.TextAttr().m_dShift), c.expect) << c.text;
  }
  s->SetScriptShift(sw.w, "");  // nothing to classify: unchanged
  EXPECT_EQ(N(sw.w.TextAttr().m_dShift), "0.3");
}

TEST_F(StyleMeasure, ScriptFontsReduceWithTheStyle) {
  auto s = Style("FONT=12\nFONTE=13\nCSIZE=5,3,0.5\nCSIZEE=4\nBASELINEE=-0.2\n");
  s->ReduceSize();
  StringWriter sw;
  s->SetScriptFont(sw.w, 2);
  EXPECT_EQ(sw.w.TextAttr().m_strFont, "13");
  EXPECT_EQ(N(sw.w.TextAttr().m_dSize), "3.5");
  EXPECT_EQ(N(sw.w.TextAttr().m_dShift), "-0.2");
  s->SetScriptFont(sw.w, 3);  // no numeric font or size: the Japanese ones
  EXPECT_EQ(sw.w.TextAttr().m_strFont, "12");
  EXPECT_EQ(N(sw.w.TextAttr().m_dSize), "4.5");
  s->SetScriptFont(sw.w, 1);
  EXPECT_EQ(N(sw.w.TextAttr().m_dSize), "4.5");
}

// The tags are stated on the writer's attribute state: the first text
// states everything, an unchanged style nothing, a reduction only what it
// changed. The line-record flag marks text lines with "TY ".
TEST_F(StyleMeasure, StyleTagsOnlyOnChange) {
  auto s = Style(
      "FONT=12\nFONTE=13\nCSIZE=5,3,0.5\nCH=C,0.8,0.6,0.1\nYAKUH=1\nCP=0.2\nKAIHI=CH,CS\n"
      "COLOR=0,100,0,0\n");
  StringWriter sw;
  s->WriteStyleTags(sw.w, "BL", s->GetColor(), 0);
  sw.w.WriteTaTags();
  sw.w.WriteText(10, 20, "text", "", 0, 4);
  EXPECT_EQ(sw.Take(),
            "<TA F=12>\r\n<TA K=Y>\r\n<TA CH=C,R=0.8>\r\n<TA BP=BL>\r\n<TA SZ=5>\r\n"
            "<TA CL=0,100,0,0>\r\n<TA YAKUH=1>\r\n<TA F_E=13>\r\n<TA CP=0.20>\r\n"
            "T TC 10,20 text\r\n");
  s->WriteStyleTags(sw.w, "BL", s->GetColor(), 0);
  sw.w.WriteTaTags();
  EXPECT_EQ(sw.Take(), "");
  s->ReduceSize();  // rate 0.7
  s->WriteStyleTags(sw.w, "BL", s->GetColor(), 0);
  sw.w.WriteTaTags();
  EXPECT_EQ(sw.Take(), "<TA CH=C,R=0.7>\r\n");
  // raw: the defined rate.
  s->WriteStyleTags(sw.w, "BL", s->GetColor(), 1);
  sw.w.WriteTaTags();
  EXPECT_EQ(sw.Take(), "<TA CH=C,R=0.8>\r\n");
  s->ReduceSize();  // 0.6, the limit
  s->ReduceSize();  // CH spent: back to 0.8
  s->ReduceSize();  // the next size
  s->WriteStyleTags(sw.w, "BL", nullptr, 0);
  sw.w.WriteTaTags();
  EXPECT_EQ(sw.Take(), "<TA SZ=4.5>\r\n<TA CL=0,0,0,100>\r\n");
  s->SetYInt(1);
  s->WriteStyleTags(sw.w, "BL", nullptr, 0);
  sw.w.WriteTaTags();
  sw.w.WriteText(10, 20, "text", "", 0, 4);
  const std::string page = sw.Take();
  EXPECT_EQ(page, "T TY 10,20 text\r\n");
  EXPECT_TRUE(pagefile_test::ReadPageFile(page).ok());
}

// The half-width punctuation step measured: after it, and after the pitch
// switches are set from the style as the composer sets them before every
// fit, the text is narrower by the half widths of its punctuation; after
// ResetReductions it is as wide as before.
class YakuhStep : public pitchtest::PitchTest {};

TEST_F(YakuhStep, MeasuredThroughThePitchTables) {
  LoadStandard();
  auto s = ReadStyle("FONT=12\nCSIZE=4\nKAIHI=Y\n");
  const std::string text = "（株）A、。";
  auto setup = [&] {
    SetPitchMode(s->GetPitchSwitch('S'), s->GetPitchSwitch('Y'), s->GetPitchSwitch('K'));
    SetPitchFont(s->GetFontJ().c_str(), s->GetFontE().c_str(), s->GetFontN().c_str());
    SetPitchRate(s->GetSizeOf('J'), s->GetSizeOf('E'), s->GetSizeOf('N'));
  };
  const double a = 77 / 128.0;  // "A" of the font 12's pitch file
  setup();
  const double full = s->GetTextWidth(text);
  EXPECT_DOUBLE_EQ(full, (5 + a) * 4);
  ASSERT_EQ(s->ReduceSize(), 0);
  setup();
  EXPECT_DOUBLE_EQ(s->GetTextWidth(text), (3 + a) * 4);  // （ ） 、 。 at half width
  s->ResetReductions();
  setup();
  EXPECT_DOUBLE_EQ(s->GetTextWidth(text), full);
  // A condensed style measures its reduced size and rate along the line.
  auto c = ReadStyle("FONT=12\nCSIZE=4,2,1\nCH=C,0.8\nKAIHI=CS\n");
  c->ReduceSize();
  EXPECT_DOUBLE_EQ(c->GetTextWidth("あい"), 2 * 3 * 0.8);
}

// In the Dqv layout mode with TrueType tables the width comes from the text
// measure of the operating system (here without a device context: the
// table widths), given the style's spacing scaled by the tables' factor;
// an undeformed style asks for the table sums.
TEST_F(StyleMeasure, DqvModeMeasuresThroughTheTextMeasure) {
  g_PrgMode.m_cDqvMode = 1;
  g_PTbl.SetFontType(1);
  g_dCharPitchAdj = 2.0;
  auto plain = Style("CSIZE=4\nCP=0.5\n");
  EXPECT_DOUBLE_EQ(plain->GetTextWidth("あい"), 8.0);
  auto condensed = Style("CSIZE=4,2,1\nCH=C,0.8\nCP=0.5\nKAIHI=CS\n");
  condensed->ReduceSize();
  // Two characters of 3 mm at 0.8, and one gap of 0.5 x 2.
  EXPECT_DOUBLE_EQ(condensed->GetTextWidth("あい"), 2 * 3 * 0.8 + 1.0);
  g_PTbl.SetFontType(0);
  g_PrgMode.m_cDqvMode = 0;
  // Outside the mode the spacing is the composer's, not the width's.
  EXPECT_DOUBLE_EQ(condensed->GetTextWidth("あい"), 2 * 3 * 0.8);
}
