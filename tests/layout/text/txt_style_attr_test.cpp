// STYLEDEF lines, copies and the setters of change information and item
// attribute lists.
#include <functional>

#include "layout/text/style_fixture.h"
#include "orlath.h"

using styletest::N;

namespace {

// Adds nothing to the style fixture; every test here builds styles through its Style helper and
// reads the error log through Log.
class StyleAttr : public styletest::StyleTest {};

// Joins each entry of the reduce order with a trailing space; std::to_string promotes the uint8_t,
// so entries print as numbers such as "1 2 0 0 0 ", not as characters.
std::string Order(const CdbTxtStyle& s) {
  std::string out;
  for (uint8_t e : s.GetReduceOrder()) out += std::to_string(e) + " ";
  return out;
}

// An absent step pair prints "none"; a present one prints limit/step, so CSIZE=10,8 reads
// "8/0.25".
std::string Pair(const std::optional<CdbTxtStyle::StepPair>& p) {
  return p ? N(p->limit) + "/" + N(p->step) : "none";
}

}  // namespace

// Every STYLEDEF keyword, with the edge cases of each.
TEST_F(StyleAttr, KeywordsSetTheirFields) {
  using Check = std::function<std::string(const CdbTxtStyle&)>;
  // One row per keyword check: the STYLEDEF lines, the reader that renders the fields they set,
  // and the string it must produce.
  struct Case {
    const char* lines;
    Check what;
    const char* expect;
  };
  // Prints "none" for no colour, the name of a named colour, or else the c,m,y,k values;
  // COLOR=0,0,0,100 prints "none" because that value reads back as no colour.
  const auto color = [](const CdbTxtStyle& s) {
    const CCmykColor* c = s.GetColor();
    if (!c) return std::string("none");
    if (c->Name()) return *c->Name();
    return std::to_string(c->c) + "," + std::to_string(c->m) + "," + std::to_string(c->y) + "," +
           std::to_string(c->k);
  };
  // J|E|N fonts; the rows show an invalid or missing European or numeric font copying the Japanese
  // one, so FONT=12 with FONTN=x reads "12|20|12".
  const auto fonts = [](const CdbTxtStyle& s) {
    return s.GetFontJ() + "|" + s.GetFontE() + "|" + s.GetFontN();
  };
  // Reads the J, E and N sizes, the line value and the size step; expressions are evaluated, so
  // CSIZE=2*5 reads 10, and a zero or negative third value keeps the 0.25 step.
  const auto sizes = [](const CdbTxtStyle& s) {
    return N(s.GetSizeOf('J')) + " " + N(s.GetSizeOf('E')) + " " + N(s.GetSizeOf('N')) +
           " line " + N(s.GetLineVal()) + " step " + Pair(s.GetSizeStep());
  };
  // A kind of 0 prints '-'; the rows show an unknown kind such as X read as C, and the trailing F
  // setting flag 1.
  const auto ch = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetHenkeiKind() ? s.GetHenkeiKind() : '-') + " " +
           N(s.GetHenkeiRate()) + " " + Pair(s.GetHenkeiStep()) + " F" +
           std::to_string(s.GetHenkeiFlags());
  };
  // Reads the spacing kind, the fixed length, the pitch step and the optional shrink limit; CP
  // sets kind P unless TTYPE set one first.
  const auto tume = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetTumeKind() ? s.GetTumeKind() : '-') + " " + N(s.GetFixedLen()) +
           " pair " + Pair(s.GetPitchStep()) + " limit " +
           (s.GetTumeLimit() ? N(*s.GetTumeLimit()) : "none");
  };
  // LP alone gives a step only once LTYPE supplies a limit: LP=3,0.5 then LTYPE=P,6,2 reads "P 6
  // 2/0.5".
  const auto line = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetLineKind() ? s.GetLineKind() : '-') + " " + N(s.GetLineVal()) +
           " " + Pair(s.GetLineStep());
  };
  const auto order = [](const CdbTxtStyle& s) { return Order(s); };
  // The rows show OIDASI mapped 3 to 4 and 4 to 8, and 5 to 0.
  const auto switches = [](const CdbTxtStyle& s) {
    return "K" + std::to_string(s.GetKana()) + " S" + std::to_string(s.GetSujih()) + " Y" +
           std::to_string(s.GetYakuh()) + " kinsoku " + std::to_string(s.GetKinsoku()) +
           " oidasi " + std::to_string(s.GetOidasi()) + " max " + std::to_string(s.GetMaxLines()) +
           " lntume " + std::to_string(s.GetLnTume());
  };
  // Reads the J, E and N baseline shifts and the first letter kept from BASELINE, so Center reads
  // C.
  const auto shifts = [](const CdbTxtStyle& s) {
    return N(s.GetShift('J')) + " " + N(s.GetShift('E')) + " " + N(s.GetShift('N')) + " base " +
           std::string(1, s.GetBaseLineChar() ? s.GetBaseLineChar() : '-');
  };
  // Reads the direction, the slant kind with its evaluated value (10/2 gives 5) and the rotation.
  const auto look = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetDir()) + " slant " +
           std::string(1, s.GetSlantKind() ? s.GetSlantKind() : '-') + N(s.GetSlant()) +
           " rotate " + N(s.GetRotate());
  };
  // Each row builds its own style from its lines, so no row depends on another.
  const Case cases[] = {
      {"", color, "none"},
      {"COLOR=0,0,0,100\n", color, "none"},  // the default colour is no colour
      {"COLOR=10,20,30,40\n", color, "10,20,30,40"},
      {"COLOR=GOLD\n", color, "GOLD"},
      {"FONT=0\n", fonts, "1||"},
      {"FONT=-3\n", fonts, "1||"},
      {"FONT=12\nFONTE=0\nFONTN=13\n", fonts, "12|12|13"},
      {"FONT=12\nFONTE=20\nFONTN=x\n", fonts, "12|20|12"},
      {"TY=T\n", look, "T slant -0 rotate 0"},
      {"TY=Yoko\nSLANT=R,10/2\nROTATE=90\n", look, "Y slant R5 rotate 90"},
      {"CSIZE=2*5\n", sizes, "10 0 0 line 10 step none"},
      {"CSIZE=10,8\n", sizes, "10 0 0 line 10 step 8/0.25"},
      {"CSIZE=10,8,0\n", sizes, "10 0 0 line 10 step 8/0.25"},
      {"CSIZE=10,8,-1\nCSIZEE=3+1\nCSIZEN=2\n", sizes, "10 4 2 line 10 step 8/0.25"},
      {"CSIZE=10,4+4,0.5\n", sizes, "10 0 0 line 10 step 8/0.5"},
      {"CH=H,0.8,0.5\n", ch, "H 0.8 0.5/0.1 F0"},
      {"CH=C,2*0.4,0.5+0.1,0.2,F\n", ch, "C 0.8 0.5/0.2 F1"},
      {"CH=X,0.9\n", ch, "C 0.9 none F0"},
      {"CH=C,1,0.7,0\n", ch, "C 1 0.7/0.1 F0"},
      {"TTYPE=T,20,-0.5\n", tume, "T 20 pair none limit -0.5"},
      {"CP=2\n", tume, "P 2 pair none limit none"},
      {"TTYPE=K,30\nCP=1,0.1\n", tume, "K 1 pair 1/0.1 limit none"},
      {"CP=1,0\n", tume, "- 1 pair 1/0 limit none"},
      {"LTYPE=G,1.5\n", line, "G 1.5 none"},
      {"LTYPE=P,6,2\n", line, "P 6 2/0"},
      {"LP=3,0.5\n", line, "- 0 3/0.5"},
      {"LP=3\n", line, "- 0 none"},
      {"LP=3,0.5\nLTYPE=P,6,2\n", line, "P 6 2/0.5"},
      {"KAIHI=CS,CH\n", order, "2 1 0 0 0 "},
      {"KAIHI=CH,CS,Y,CP,LP\n", order, "1 2 4 8 16 "},
      {"KANA=1\nSUJIH=1\nYAKUH=1\nKINSOKU=3\nOIDASI=3\nMAXLNO=300\nLNTUME=1\n", switches,
       "K1 S1 Y1 kinsoku 3 oidasi 4 max 300 lntume 1"},
      {"OIDASI=4\n", switches, "K0 S0 Y0 kinsoku 0 oidasi 8 max 0 lntume 0"},
      {"OIDASI=5\n", switches, "K0 S0 Y0 kinsoku 0 oidasi 0 max 0 lntume 0"},
      // PITCHMODE is the Japanese baseline shift; BASELINE keeps a character.
      {"PITCHMODE=0.3\nBASELINEE=-0.2\nBASELINEN=0.1\nBASELINE=Center\n", shifts,
       "0.3 -0.2 0.1 base C"},
  };
  // SCOPED_TRACE tags any failure with the row's STYLEDEF lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    auto style = Style(c.lines);
    // A null style ends the test here instead of dereferencing it.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(c.what(*style), c.expect);
  }
  // None of these rows may log a definition error, edge cases included.
  EXPECT_EQ(Log(), "");
}

TEST_F(StyleAttr, DqvModeMarksEuropeanAndNumericFonts) {
  // With the Dqv mode on, a valid European or numeric font gains a script suffix; an invalid one
  // copies the Japanese font with no suffix.
  g_PrgMode.m_cDqvMode = 1;
  auto s = Style("FONT=12\nFONTE=13\nFONTN=0\n");
  EXPECT_EQ(s->GetFontE(), "13_E");
  EXPECT_EQ(s->GetFontN(), "12");  // an invalid value copies the Japanese font as it is
  s = Style("FONT=12\nFONTN=14\n");
  EXPECT_EQ(s->GetFontN(), "14_N");
}

// KAIHI keeps five entries; more tokens, and unknown tokens, are definition
// errors. An unknown token leaves its entry 0, which ends the order there.
TEST_F(StyleAttr, KaihiTokensBeyondFiveOrUnknownAreReported) {
  // Seven tokens: the first five fill the order and the line is logged with error 863.
  auto s = Style("KAIHI=CH,CS,Y,CP,LP,CH,CS\n");
  EXPECT_EQ(Order(*s), "1 2 4 8 16 ");
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 3, 863, "KAIHI=CH,CS,Y,CP,LP,CH,CS"));
  s = Style("KAIHI=CH,XX,CS\n");
  // The unknown XX leaves its slot 0, so the third token lands in slot three.
  EXPECT_EQ(Order(*s), "1 0 2 0 0 ");
  // The log starts anew after it was closed.
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 3, 863, "KAIHI=CH,XX,CS"));
  // Only the first entry is reachable: the 0 ends the order.
  s->ReduceSize();
  // The first reduction spends the CH entry; the 0 after it gives -1.
  EXPECT_EQ(s->ReduceSize(), -1);
}

TEST_F(StyleAttr, HostKaihiModeFixesTheOrder) {
  // With the host's KAIHI mode set, KAIHI=CS is overridden and the full order 1 2 4 8 16 results.
  g_PrgMode.m_nKaihiMode = 1;
  auto s = Style("KAIHI=CS\n");
  EXPECT_EQ(Order(*s), "1 2 4 8 16 ");
}

TEST_F(StyleAttr, OtherLinesAreDefinitionErrors) {
  // An unknown keyword is logged with -1, SIZE with 41; both are skipped and the style keeps its
  // name S.
  auto s = Style("SIZE=10,10\nNAMEX=1\n");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->GetNamePtr(), "S");
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 3, 41, "SIZE=10,10") +
                       testlog::DefErrLine("t.def", 4, -1, "NAMEX=1"));
}

// A copy owns every value: changing or reducing the original leaves it as
// it was, and it carries the counters the original had.
TEST_F(StyleAttr, CopyIsIndependent) {
  // Sets every field the copy checks: fonts, colour, size, deformation, pitch, line steps, shrink
  // limit and order.
  auto s = Style(
      "FONT=12\nFONTE=13\nCOLOR=1,2,3,4\nCSIZE=5,3,0.5\nCH=C,1,0.7,0.1,F\nCP=1,0.2\n"
      "LP=2,0.5\nTTYPE=T,20,-0.5\nKAIHI=CH,CS\nMAXLNO=3\nYAKUH=1\n");
  // The deformation runs 1, 0.9, 0.8, 0.7 in steps of 0.1, reaching its 0.7 limit on the third
  // call.
  for (int i = 0; i < 3; ++i) s->ReduceSize();  // rate 0.7, the limit
  s->IsMaxLine(0);  // the next deformation step passes the limit: a second line
  // Clone returns the base type; the cast and unique_ptr give the test ownership of the copy.
  std::unique_ptr<CdbTxtStyle> copy(static_cast<CdbTxtStyle*>(s->Clone()));
  EXPECT_STREQ(copy->GetNamePtr(), "S");
  EXPECT_EQ(copy->GetKind(), s->GetKind());
  // The copy allows two lines after the IsMaxLine call on the original.
  EXPECT_EQ(copy->GetAllowedLines(), 2);
  EXPECT_EQ(N(copy->GetCurRate()), "1");
  EXPECT_EQ(copy->GetHenkeiSteps(), 0);

  // Each call changes the original only; the checks below read the copy.
  s->SetFontEPair("12,20");
  s->SetHenkei(-0.5);
  s->SetAllFonts("30");
  s->ReduceSize();
  s->SetLinePitchText("G,9");
  s->ResetReductions();
  EXPECT_EQ(copy->GetFontJ(), "12");
  EXPECT_EQ(copy->GetFontE(), "13");
  EXPECT_EQ(copy->GetHenkeiKind(), 'C');
  EXPECT_EQ(copy->GetColor()->c, 1);
  EXPECT_EQ(Pair(copy->GetSizeStep()), "3/0.5");
  EXPECT_EQ(Pair(copy->GetPitchStep()), "1/0.2");
  EXPECT_EQ(Pair(copy->GetLineStep()), "2/0.5");
  EXPECT_EQ(N(*copy->GetTumeLimit()), "-0.5");
  EXPECT_EQ(copy->GetLineKind(), 0);
  // Only the two KAIHI entries, CH and CS, are set; the rest stay 0.
  EXPECT_EQ(Order(*copy), "1 2 0 0 0 ");
  // The copy reduces on its own.
  EXPECT_EQ(copy->ReduceSize(), 0);
  // The copy's own first CH step takes its rate from 1 to 0.9, while the original, reset above,
  // shows no deformation steps.
  EXPECT_EQ(N(copy->GetCurRate()), "0.9");
  EXPECT_EQ(s->GetHenkeiSteps(), 0);
}

// The values of change information (HENKEI, CP, FONT_E, LNPITCH, FONTNAME,
// ...) as the host gives them.
TEST_F(StyleAttr, ChangeInformationSetters) {
  // One row per setter: a label for the trace, the call made on a fresh style, and the reader of
  // its result.
  struct Case {
    const char* label;
    std::function<void(CdbTxtStyle&)> set;
    std::function<std::string(const CdbTxtStyle&)> what;
    const char* expect;
  };
  // A cleared deformation prints '-' with rate 1.
  const auto deform = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetHenkeiKind() ? s.GetHenkeiKind() : '-') + N(s.GetHenkeiRate());
  };
  const auto fonts = [](const CdbTxtStyle& s) {
    return s.GetFontJ() + "|" + s.GetFontE() + "|" + s.GetFontN() + " " + N(s.GetSizeOf('E')) +
           " " + N(s.GetSizeOf('N'));
  };
  const auto line = [](const CdbTxtStyle& s) {
    return std::string(1, s.GetLineKind() ? s.GetLineKind() : '-') + N(s.GetLineVal());
  };
  // The return value flags whether spacing is set; v stays -1 when it is not.
  const auto spacing = [](const CdbTxtStyle& s) {
    double v = -1;
    const int r = s.GetCharSpacing(&v, 0);
    return std::to_string(r) + " " + N(v) + " " +
           std::string(1, s.GetTumeKind() ? s.GetTumeKind() : '-');
  };
  // The rows show SetHenkei's sign choosing H (negative) or C (positive) and a magnitude above 1
  // read as a percent, so -80 and -0.8 both give H0.8.
  const Case cases[] = {
      {"HENKEI -80 flattens to 80 %", [](CdbTxtStyle& s) { s.SetHenkei(-80); }, deform, "H0.8"},
      {"HENKEI 80 condenses", [](CdbTxtStyle& s) { s.SetHenkei(80); }, deform, "C0.8"},
      {"HENKEI -0.8 is a factor", [](CdbTxtStyle& s) { s.SetHenkei(-0.8); }, deform, "H0.8"},
      {"HENKEI 100 is the full width", [](CdbTxtStyle& s) { s.SetHenkei(100); }, deform, "C1"},
      {"HENKEI 0 clears", [](CdbTxtStyle& s) { s.SetHenkei(80); s.SetHenkei(0); }, deform, "-1"},
      {"CP 0.5", [](CdbTxtStyle& s) { s.SetCharSpacing(0.5); }, spacing, "1 0.5 P"},
      {"CP 0 clears", [](CdbTxtStyle& s) { s.SetCharSpacing(0.5); s.SetCharSpacing(0); },
       spacing, "0 -1 -"},
      {"FONT_E for the style's J font", [](CdbTxtStyle& s) { s.SetFontEPair("12,20"); }, fonts,
       "12|20|14 3 0"},
      {"FONT_E for another J font", [](CdbTxtStyle& s) { s.SetFontEPair("11,20"); }, fonts,
       "12|13|14 3 0"},
      {"FONT_E with one token", [](CdbTxtStyle& s) { s.SetFontEPair("12"); }, fonts,
       "12|13|14 3 0"},
      {"FONTNAME: all fonts and sizes", [](CdbTxtStyle& s) { s.SetAllFonts("20"); }, fonts,
       "20|20|20 5 5"},
      {"LNPITCH G,2.5", [](CdbTxtStyle& s) { s.SetLinePitchText("G,2.5"); }, line, "G2.5"},
      {"LNPITCH with one token", [](CdbTxtStyle& s) { s.SetLinePitchText("G"); }, line, "-5"},
      {"LNPITCH with three tokens", [](CdbTxtStyle& s) { s.SetLinePitchText("G,1,2"); }, line,
       "-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The base style has E size 3 and no N size, so the fonts rows read "3 0" unless FONTNAME sets
    // every size to the J size 5.
    auto s = Style("FONT=12\nFONTE=13\nFONTN=14\nCSIZE=5\nCSIZEE=3\n");
    c.set(*s);
    EXPECT_EQ(c.what(*s), c.expect);
  }
  // FONT_E does nothing while the style has no J font.
  CdbTxtStyle empty;
  // A default-built style has no J font, so even a pair with an empty J leaves FONT_E empty.
  empty.SetFontEPair(",20");
  EXPECT_EQ(empty.GetFontE(), "");

  auto s = Style("CSIZE=5\n");
  s->SetSizeJ(6);
  s->SetSizeE(4);
  s->SetSizeN(3);
  s->SetMaxLines(2);
  s->SetKana(1);
  s->SetTumeKind('T');
  s->SetYInt(1);
  s->SetUserAttr("user");
  s->SetFontE("E1");
  s->SetFontN("N1");
  s->SetFontJ("J1");
  // The three sizes concatenate, so 6, 4 and 3 read "643".
  EXPECT_EQ(N(s->GetCurSize()) + N(s->GetScriptSize(1)) + N(s->GetScriptSize(2)), "643");
  EXPECT_EQ(s->GetMaxLines(), 2);
  // GetPitchSwitch('K') reads back the value SetKana stored.
  EXPECT_EQ(s->GetPitchSwitch('K'), 1);
  EXPECT_EQ(s->GetTumeKind(), 'T');
  EXPECT_EQ(s->GetYInt(), 1);
  EXPECT_EQ(s->GetUserAttr(), "user");
  EXPECT_EQ(s->GetFontJ() + s->GetFontE() + s->GetFontN(), "J1E1N1");
  // SetFont writes all three fonts at once.
  s->SetFont("F");
  EXPECT_EQ(s->GetFontJ() + s->GetFontE() + s->GetFontN(), "FFF");
}

TEST_F(StyleAttr, HostItemRecordSetsSizeDeformationAndPitch) {
  auto s = Style("CSIZE=5\nCH=H,0.9\nLTYPE=P,7\n");
  // Value-initialised so unset fields are zero; the calls below set only the size, the kind, the
  // rate and the line pitch.
  iteminfo info{};
  info.dCharSize = 4;
  info.nCondKind = 1;
  info.dCondRate = 0.8;
  info.dLinePitch = 0;
  s->SetItemInfo(&info);
  EXPECT_EQ(s->GetHenkeiKind(), 'C');
  EXPECT_EQ(N(s->GetHenkeiRate()), "0.8");
  EXPECT_EQ(N(s->GetSizeJ()), "4");
  EXPECT_EQ(N(s->GetLineVal()), "7");  // 0 keeps the line pitch
  // Kind 2 selects H, and a nonzero line pitch replaces the defined 7.
  info.nCondKind = 2;
  info.dCondRate = 0.7;
  info.dLinePitch = 6;
  s->SetItemInfo(&info);
  EXPECT_EQ(s->GetHenkeiKind(), 'H');
  EXPECT_EQ(N(s->GetLineVal()), "6");
  // Kind 3 is neither 1 nor 2 and clears the deformation kind to 0.
  info.nCondKind = 3;
  s->SetItemInfo(&info);
  EXPECT_EQ(s->GetHenkeiKind(), 0);
}
