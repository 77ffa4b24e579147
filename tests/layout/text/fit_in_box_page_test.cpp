// What a fit lets pass its box is drawn inside it, on whole pages through
// OrlathMain4, each page file compared whole, its texts held against their
// boxes as written and as the converter draws them (HEADER TEXTBOX=1).
//
// A line may pass its end by half a character, which the converter takes
// back by drawing the line's characters closer: over the gaps between
// them, in a line cut into pieces over the gaps inside each piece. A
// character alone on its line, or in a piece of its own, has no gap and is
// drawn whole: it does not pass the line's end, it begins the next line,
// or, when it is the first character, the record does not fit.
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "measure/pitch_char.h"
#include "orlath.h"
#include "support/drawn_ink.h"
#include "support/page_ink.h"
#include "support/page_run.h"
#include "support/run_program.h"
#include "vostrel/vostrel_test_env.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using fitcase::ExpectCases;
using fitcase::NoFitOf;

using FitInBoxPage = textpage::TextPageTest;

// The first text's tags of a style of font 1 at size sz.
std::string Tags(const char* k, const std::string& bp, const char* sz) {
  return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L(std::string("<TA SZ=") + sz + ">") + L("<TA CP=0.00>");
}

std::string Style(const std::string& lines) {
  return "<STYLEDEF\nNAME=F\nFONT=1\n" + lines + "LTYPE=G,1\n>\n";
}

std::string ItemA(const std::string& lines) {
  return Item("A", "STYLEREF=F\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" + lines);
}

// A (the TOP kind, at the block's corner) and B continuing it 2 mm after
// its text, both in boxes of the size given.
std::string Chain(bool tate, const std::string& size, const std::string& textPos) {
  return Item("A", "STYLEREF=F\n" + size + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos + "\n",
              "STANDARD,TOP") +
         Item("B", "STYLEREF=F\n" + size + "LASTITEM=A," + (tate ? "T" : "Y") + ",2,0\n",
              "STANDARD,CONT");
}

}  // namespace

// 山 in a one-line box 0.55 of a character long passes its end by 0.45 of
// a character, within the half-character tolerance: before, it was written
// squeezed to the box (<TA TT=T,R=4.4>) and drawn at full width, 1.4 to
// 6.2 mm past the box, and the record was reported fitting. It does not
// fit now, at every size, in both directions, from every anchor: the
// record's overflow is reported, and under ERRMODE 1000 the character is
// set although it does not fit, fitted into its box (the converter draws
// it narrower). A continuation whose
// first character would stand alone in the last 2 mm of a line begins the
// line below (before: squeezed into the 2 mm, drawn 2 mm past the box), and
// so does the second of two pieces of one character each ("［M3］あ［い" in
// 5.2 mm at 4 mm: before, the pieces were squeezed to 2.23 and 2.97 mm and
// い was drawn over the box's end); in one line, the style reduces its
// size until both stand in it.
TEST_F(FitInBoxPage, OneCharacterIsNeverSqueezedPastItsBox) {
  const std::string one = "MAXLNO=1\n";
  ExpectCases({
      {"8 mm, horizontal", {"A"}, Style("CSIZE=8\n" + one) + ItemA("SIZE=4.4,9\nTEXTPOS=TL\n"),
       "山\n",
       L("<TA BX=10,278 14.4,287 BL>") + Tags("Y", "TL", "8") + L("<TA TT=T,R=4.4>") +
           L("T 10,287 山"),
       NoFitOf("山")},
      {"4 mm, vertical", {"A"}, Style("CSIZE=4\nTY=T\n" + one) + ItemA("SIZE=4.5,2.2\nTEXTPOS=TR\n"),
       "山\n",
       L("<TA BX=10,284.8 14.5,287 BL>") + Tags("T", "TR", "4") + L("<TA TT=T,R=2.2>") +
           L("T 14.5,287 山"),
       NoFitOf("山")},
      {"16 mm, vertical from the bottom", {"A"}, Style("CSIZE=16\nTY=T\n" + one) +
       ItemA("SIZE=17,8.8\nTEXTPOS=BR\n"), "山\n",
       L("<TA BX=10,278.2 27,287 BL>") + Tags("T", "BR", "16") + L("<TA TT=T,R=8.8>") +
           L("T 27,278.2 山"),
       NoFitOf("山")},
      {"16 mm, centred in two lines' room", {"A"}, Style("CSIZE=16\n") +
       ItemA("SIZE=8.8,40\nTEXTPOS=TC\n"), "山\n",
       L("<TA BX=10,247 18.8,287 BL>") + Tags("Y", "TC", "16") + L("<TA TT=T,R=8.8>") +
           L("T 14.4,287 山"),
       NoFitOf("山")},
      {"pieces of one character, reduced to fit", {"A"},
       Style("CSIZE=4,3,0.5\nKAIHI=CS\n" + one) +
           ItemA("SIZE=6.6,6\nTEXTPOS=TL\nCTRLCHAR=［］\n"),
       "［M3］あ［い\n",
       L("<TA BX=10,281 16.6,287 BL>") + Tags("Y", "TL", "3.5") + L("<TA SZ=3.00>") +
           L("<TA TT=0>") + L("T 10,287 あ") + L("<TA SZ=3.50>") + L("T 13,287 い"),
       ""},
      {"a continuation, vertically", {"A", "B"}, Style("CSIZE=4\nTY=T\n") +
       Chain(true, "SIZE=20,40\n", "TR"), "代表取締役社長理事,大東文化学園\n",
       L("<TA BX=10,247 30,287 BL>") + Tags("T", "TR", "4") + L("<TA TT=0>") +
           L("T 30,287 代表取締役社長理事") + L("<TA BX=10,247 30,287 BL>") +
           L("T 25,287 大東文化学園"),
       ""},
      {"a continuation, horizontally", {"A", "B"}, Style("CSIZE=4\n") +
       Chain(false, "SIZE=40,20\n", "TL"), "株式会社東京支店長,横塚斉広\n",
       L("<TA BX=10,267 50,287 BL>") + Tags("Y", "TL", "4") + L("<TA TT=0>") +
           L("T 10,287 株式会社東京支店長") + L("<TA BX=10,267 50,287 BL>") +
           L("T 10,282 横塚斉広"),
       ""},
      {"pieces of one character, horizontally", {"A"}, Style("CSIZE=4\n") +
       ItemA("SIZE=5.2,12\nTEXTPOS=TL\nCTRLCHAR=［］\n"), "［M3］あ［い\n",
       L("<TA BX=10,275 15.2,287 BL>") + Tags("Y", "TL", "4") + L("<TA SZ=3.00>") +
           L("<TA TT=0>") + L("T 10,287 あ") + L("<TA SZ=4.00>") + L("T 10,282 い"),
       ""},
      {"pieces of one character, vertically", {"A"}, Style("CSIZE=4\nTY=T\n") +
       ItemA("SIZE=12,5.2\nTEXTPOS=TR\nCTRLCHAR=［］\n"), "［M3］あ［い\n",
       L("<TA BX=10,281.8 22,287 BL>") + Tags("T", "TR", "4") + L("<TA SZ=3.00>") +
           L("<TA TT=0>") + L("T 22,287 あ") + L("<TA SZ=4.00>") + L("T 17,287 い"),
       ""},
  });
}

// The command-line host says so too: a record left out for a character
// that cannot fit (ERRMODE 1) ends the run with -200 and exit code 1,
// never 0, its page holding the record after it (ｱ: the host's pitch file
// sets Latin letters 3/4 em wide, too wide as well); under ERRMODE 1000 the
// run answers 0 with both records on the page and the overflow logged.
// Before, both ended with -999 at the first record, without a page.
TEST_F(FitInBoxPage, HostReportsTheCharacterThatDoesNotFit) {
  for (const std::string mode : {"1", "1000"}) {
    SCOPED_TRACE("ERRMODE=" + mode);
    std::filesystem::remove("P001.utf");
    const std::string def =
        Definition({"A"}, Style("CSIZE=8\nMAXLNO=1\n") + ItemA("SIZE=4.4,9\nTEXTPOS=TL\n"),
                   "ERRMODE=" + mode + "\n");
    runtest::WriteFile("text.def", pagerun::Crlf(def));
    runtest::WriteFile("text.csv", "山\nｱ\n");
    const testprog::ProgramRun run = testprog::RunProgram(
        {(vostreltest::BuildFolder() / "orlath-run").string(), "text.def", "text.csv"});
    const std::string page = pagerun::ReadIfThere("P001.utf");
    if (mode == "1") {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_NE(run.output.find("-200"), std::string::npos) << run.output;
      EXPECT_EQ(page.find("山"), std::string::npos) << page;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_NE(page.find("T 10,287 山\r\n"), std::string::npos) << page;
    }
    EXPECT_NE(page.find(" ｱ\r\n"), std::string::npos) << page;
  }
}

// Half-width katakana measure half an em, as the converter draws them (and
// as they were single bytes in the ANSI code page). Before, each measured
// a whole em: "ｱｲｳｴｵｶｷｸｹ" (22.5 mm at 5 mm) and "ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞ" were
// overflows of a 40 mm line, and a two-line item broke after eight of
// them.
TEST_F(FitInBoxPage, HalfWidthKatakanaMeasureHalfAnEm) {
  const pageink::EmWidth em = [](const std::string&, std::string_view ch) {
    return ch.size() == 1 || IsHalfWidthKana(ch) ? 0.5 : 1.0;
  };
  const std::string box = L("<TA BX=10,267 50,287 BL>");
  ExpectCases(
      {
          {"one line", {"A"}, Style("CSIZE=5\nMAXLNO=1\n") + ItemA("SIZE=40,20\nTEXTPOS=TL\n"),
           "ｱｲｳｴｵｶｷｸｹ\n", box + Tags("Y", "TL", "5") + L("<TA TT=0>") + L("T 10,287 ｱｲｳｴｵｶｷｸｹ"),
           ""},
          {"with voiced marks, from the right", {"A"}, Style("CSIZE=5\nMAXLNO=1\n") +
           ItemA("SIZE=40,20\nTEXTPOS=TR\n"), "ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞ\n",
           box + Tags("Y", "TR", "5") + L("<TA TT=0>") + L("T 50,287 ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞ"), ""},
          {"two lines, the first squeezed", {"A"}, Style("CSIZE=5\n") + ItemA("SIZE=40,20\nTEXTPOS=TL\n"),
           "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ\n",
           box + Tags("Y", "TL", "5") + L("<TA TT=T,R=40>") +
               L("T 10,287 ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁ") + L("<TA TT=0>") + L("T 10,281 ﾂﾃﾄ"),
           ""},
          {"vertically", {"A"}, Style("CSIZE=5\nTY=T\nMAXLNO=1\n") +
           ItemA("SIZE=20,40\nTEXTPOS=TR\n"), "ｱｲｳｴｵｶｷｸｹ\n",
           L("<TA BX=10,247 30,287 BL>") + Tags("T", "TR", "5") + L("<TA TT=0>") +
               L("T 30,287 ｱｲｳｴｵｶｷｸｹ"),
           ""},
      },
      em);
}

// A font whose pitch record the pitch file lacks, while the spacing table
// beside the pitch file gives its space: every other character keeps the
// half em of a font without widths. Before, the spacing table marked the
// font's widths as loaded, so that every letter measured 0: the whole
// text went on one 40 mm line and ran off the page's left edge, with
// result 0.
TEST_F(FitInBoxPage, FontWithoutPitchRecordsKeepsHalfAnEm) {
  runtest::WriteFile("fonts.lst", "YKT_FONT_TABLE\r\nFONTELIST\r\n"
                                  "E1,x,MINCHO_N,IPAMincho,MINCHO\r\n"
                                  "E2,x,NOREC_N,IPAGothic,NOREC\r\n");
  runtest::WriteFile("spacepit.tbl", "NOREC_N,0.5\r\n");
  std::string def = Definition(
      {"A"},
      "<STYLEDEF\nNAME=F\nFONT=2\nCSIZE=5\nLTYPE=G,1\nMAXLNO=3\n>\n" +
          ItemA("SIZE=40,20\nTEXTPOS=TR\n"),
      "TEXTBOX=1\nERRMODE=1000\n");
  def.replace(def.find("FONTTBL=fonts.tbl"), 17, "FONTTBL=fonts.lst");
  ASSERT_EQ(Run(def, "Order No 12345 ABCDEFGHIJ KLMNOPQRS\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA BX=10,267 50,287 BL>") + L("<TA F=2>") + L("<TA K=Y>") +
                        L("<TA CH=0>") + L("<TA BP=TR>") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
                        L("<TA TT=T,R=40>") + L("T 50,287 Order No 12345 AB") +
                        L("<TA TT=T,R=40>") + L("T 50,281 CDEFGHIJ KLMNOPQR") +
                        L("<TA TT=0>") + L("T 50,275 S"));
  EXPECT_EQ(Log(), "");
  const pageink::InkPage ink = pageink::ReadInk(Page(), pageink::TableEm());
  EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
}

// An end-aligned line of a style with character spacing (CP=2, 3 mm)
// cut into pieces at an inline size change: "守井［M5］正紀［" is 3 + 2 + 3
// + 2 + 5 + 2 + 5 = 22 mm, its pieces drawn without the spacing after
// their last characters, from 28 and 38 to 50 set from the right (before,
// each piece was placed with that spacing: 正紀 ended 2 mm past the box, at
// 52), centred on 30 from 19 and 29 (before, 1 mm to the right), and
// vertically from the bottom, from 269 and 259 down to 247 (before, 2 mm
// below the box). Set from the left, and without pieces, the lines were
// right.
TEST_F(FitInBoxPage, EndAlignedPiecesWithCharacterSpacingEndAtTheBoxEnd) {
  auto page = [](const char* k, const char* bp, const std::string& box, const char* first,
                 const char* second) {
    return L(box) + L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
           L(std::string("<TA BP=") + bp + ">") + L("<TA SZ=3>") + L("<TA CP=2.00>") +
           L("<TA TT=0>") + L(std::string("T ") + first + " 守井") + L("<TA SZ=5.00>") +
           L(std::string("T ") + second + " 正紀") + L("<TA SZ=3.00>");
  };
  const std::string h = "<TA BX=10,277 50,287 BL>";
  const std::string v = "<TA BX=10,247 20,287 BL>";
  auto item = [](const char* size, const char* textPos, bool tate) {
    return Style(std::string("CSIZE=3\nCP=2\n") + (tate ? "TY=T\n" : "")) +
           ItemA(std::string("SIZE=") + size + "\nTEXTPOS=" + textPos + "\nCTRLCHAR=［］\n");
  };
  const std::string value = "守井［M5］正紀［\n";
  ExpectCases({
      {"from the right", {"A"}, item("40,10", "TR", false), value,
       page("Y", "TR", h, "36,287", "50,287"), ""},
      {"centred", {"A"}, item("40,10", "TC", false), value, page("Y", "TC", h, "23,287", "35,287"),
       ""},
      {"from the left", {"A"}, item("40,10", "TL", false), value,
       page("Y", "TL", h, "10,287", "20,287"), ""},
      {"vertically from the bottom", {"A"}, item("10,40", "BR", true), value,
       page("T", "BR", v, "20,261", "20,247"), ""},
  });
}

// A style of a fixed line length (TTYPE T, 20 mm, one line an area) keeps
// it in the NEXT area (7.2 x 45 mm, vertical): "中大塚英典" fills the first
// area and "AB" (set across the line) with "床嶋", spread to the rest of
// the 20 mm, the next; with "ミヤマ" more the text does not fit its allowed
// lines, and the record is reported (ERRMODE 0 ends the run with it, -99).
// "［M6］中大塚［英典": 中大塚 at 6 mm and 英 squeezed into 20 mm, 典 in the
// next area. Before, the NEXT area took its whole
// length as the line's limit: "AB床嶋ミヤマ" (24 mm) went on its one line
// and was squeezed to the 20 mm of TTYPE, and an inline size change put
// whole lines there squeezed by more than half a character in each gap,
// with result 0 and nothing logged.
TEST_F(FitInBoxPage, FixedLineLengthHoldsInEveryArea) {
  const std::string defs =
      Style("CSIZE=4\nTTYPE=T,20\nMAXLNO=1\nTY=T\nKINSOKU=3\n") +
      ItemA("SIZE=7.2,45\nTEXTPOS=TR\nCTRLCHAR=［］\nNEXT\nSIZE=7.2,45\nXPOS=20,L,P,L\n"
            "YPOS=0,T,P,T\n");
  runtest::WriteFile("k.txt", "H:］\r\nT:［\r\n");
  const std::string head = L("<TA BX=10,242 17.2,287 BL>") + Tags("T", "TR", "4");
  const std::string next = L("<TA BX=30,242 37.2,287 BL>");
  ExpectCases(
      {
          {"two areas", {"A"}, defs, "中大塚英典［Y］AB［床嶋\n",
           head + L("<TA TT=0>") + L("T 17.2,287 中大塚英典") + L("<TA K=Y>") + next +
               L("<TA TT=0>") + L("T 37.2,287 AB") + L("<TA K=T>") + L("<TA TT=T,R=12>") +
               L("T 37.2,279 床嶋"),
           ""},
          {"more than two areas hold", {"A"}, defs, "中大塚英典［Y］AB［床嶋ミヤマ\n", "",
           NoFitOf("中大塚英典［Y］AB［床嶋ミヤマ"), -99},
          {"an inline size", {"A"}, defs, "［M6］中大塚［英典\n",
           head + L("<TA SZ=6.00>") + L("<TA TT=T,R=16>") + L("T 17.2,287 中大塚") +
               L("<TA SZ=4.00>") + L("<TA TT=T,R=4>") + L("T 17.2,271 英") + next +
               L("<TA TT=0>") + L("T 37.2,279 典"),
           ""},
          {"an inline size, more than two areas hold", {"A"}, defs,
           "［M6］中大塚［英典床嶋ミヤマ\n", "", NoFitOf("［M6］中大塚［英典床嶋ミヤマ"), -99},
      },
      pageink::TableEm(), "KINSOKUFILE=k.txt\nERRMODE=0\n");
  // Spread over TTYPE K,40 with CP 0.5 in the same areas, 8 mm characters
  // and an inline size: the line ends before the closing mark, which the
  // line-end rule must not take for a character of the line (it took 6 mm
  // off the line, and 惠久子 was spread 6.5 mm below the box).
  struct Spread {
    const char* anchor;
    const char* first;  // where ABC川北, 惠久子 and 竜吉 stand
    const char* second;
    const char* next;
  } spreads[] = {
      {"BR", "T 17.2,261.5 ", "T 17.2,242 ", "T 37.2,242 "},
      {"TR", "T 17.2,287 ", "T 17.2,263.5 ", "T 37.2,287 "},
  };
  for (const Spread& c : spreads) {
    const std::string anchor = c.anchor;
    const std::string spread =
        Style("CSIZE=8,4,0.5\nTTYPE=K,40\nCP=0.5\nMAXLNO=1\nTY=T\nKINSOKU=3\n") +
        ItemA("SIZE=7.2,45\nTEXTPOS=" + anchor +
              "\nCTRLCHAR=［］\nNEXT\nSIZE=7.2,45\nXPOS=20,L,P,L\nYPOS=0,T,P,T\n");
    const std::string page = L("<TA BX=10,242 17.2,287 BL>") + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") +
                             L("<TA BP=" + anchor + ">") + L("<TA SZ=6>") + L("<TA CP=0.50>") + L("<TA TT=0>") +
                             L(c.first + std::string("ABC川北")) + L("<TA SZ=6.00>") +
                             L(c.second + std::string("惠久子")) + L("<TA SZ=6.00>") + next +
                             L(c.next + std::string("竜吉"));
    ExpectCases({{c.anchor, {"A"}, spread, "ABC川北［M6］惠久子［竜吉\n", page, ""}}, pageink::TableEm(),
                "KINSOKUFILE=k.txt\nERRMODE=0\n");
  }
}

// A character that cannot fit its box at all is an overflow of its record,
// handled by ERRMODE like any other: 山 at 8 mm in a box 4.4 mm long (0.55
// of a character), then A, which fits, in the next position. ERRMODE 1000
// logs the overflow and goes on: 山 is set although it does not fit,
// fitted into its box (drawn narrower), and A follows; ERRMODE 1 leaves
// the record out, says so and goes on with A (the run answers -200, a
// record was lost); ERRMODE 2 stops with -300 and keeps the page as far
// as it got, which here holds no record and so is no page; ERRMODE 0 stops
// the run with -99. Before, every ERRMODE ended the run with -999 at
// record 1, without its page.
TEST_F(FitInBoxPage, CharacterThatCannotFitIsAnOverflowOfItsRecord) {
  // A text of the page: its box in block position slot (0 or 1, 50 mm
  // apart), its tags, its fitted length (TT) and the text.
  auto placed = [](bool tate, int slot, const std::string& tt, const std::string& text) {
    const int top = 287 - 50 * slot;
    const std::string t = std::to_string(top);
    return L(tate ? "<TA BX=10," + std::to_string(top - 5) + ".6 19," + t + " BL>"
                  : "<TA BX=10," + std::to_string(top - 9) + " 14.4," + t + " BL>") +
           Tags(tate ? "T" : "Y", tate ? "TR" : "TL", "8") + L("<TA TT=" + tt + ">") +
           L("T " + std::string(tate ? "19," : "10,") + t + " " + text);
  };
  struct Case {
    const char* errMode;
    int result;
    std::string log;
    // The texts of the page: 山 and A (ERRMODE 1000), A alone (ERRMODE 1);
    // no page (ERRMODE 2 and 0).
    int texts;
  };
  const std::string leftOut =
      runtest::Cp932("［実行エラー］レコード番号:1, レコードを出力しません:BODY\r\n");
  for (const Case& c : {
           Case{"ERRMODE=1000\n", 0, NoFitOf("山"), 2},
           Case{"ERRMODE=1\n", -200, NoFitOf("山") + leftOut, 1},
           Case{"ERRMODE=2\n", -300, NoFitOf("山"), -1},
           Case{"ERRMODE=0\n", -99, NoFitOf("山"), -1},
       }) {
    for (const bool tate : {false, true}) {
      SCOPED_TRACE(std::string(c.errMode) + (tate ? "vertical" : "horizontal"));
      std::filesystem::remove("P001.utf");
      std::filesystem::remove("ERR_u.LOG");
      const std::string def = Definition(
          {"A"},
          Style(std::string("CSIZE=8\nMAXLNO=1\n") + (tate ? "TY=T\n" : "")) +
              ItemA(tate ? "SIZE=9,4.4\nTEXTPOS=TR\n" : "SIZE=4.4,9\nTEXTPOS=TL\n"),
          std::string("TEXTBOX=1\n") + c.errMode);
      EXPECT_EQ(pagerun::Run("text.def", def, "text.csv", "山\nA\n"), c.result);
      EXPECT_EQ(Log(), c.log);
      std::string expected;
      if (c.texts == 2) expected = kHead + placed(tate, 0, "T,R=4.4", "山") + placed(tate, 1, "0", "A");
      if (c.texts == 1) expected = kHead + placed(tate, 0, "0", "A");
      const std::string page = Page();
      EXPECT_EQ(page, expected);
      if (c.texts <= 0) continue;
      EXPECT_EQ(pageink::TextOverText(pageink::ReadInk(page, pageink::TableEm())),
                std::vector<std::string>{});
      EXPECT_EQ(pageink::DrawnInkOutsideItsBox("P001.utf"), std::vector<std::string>{});
    }
  }
}

// A NEXT area without room for one character hands the text to the next
// area of the chain: 山 at 8 mm, 4.4 mm of the first area, stands in the
// 9 mm of the second (20 mm to the right), whole, and the run answers 0
// with nothing logged. Before, the fit stopped without progress in the
// first area and the run ended with -999.
TEST_F(FitInBoxPage, CharacterThatCannotFitAnAreaGoesOnInTheNextArea) {
  ExpectCases({
      {"horizontal", {"A"},
       Style("CSIZE=8\nMAXLNO=1\n") +
           ItemA("SIZE=4.4,9\nTEXTPOS=TL\nNEXT\nSIZE=9,9\nXPOS=20,L,P,L\nYPOS=0,T,P,T\n"),
       "山\n",
       L("<TA BX=10,278 14.4,287 BL>") + L("<TA BX=30,278 39,287 BL>") + Tags("Y", "TL", "8") +
           L("<TA TT=0>") + L("T 30,287 山"),
       ""},
      {"vertical", {"A"},
       Style("CSIZE=8\nMAXLNO=1\nTY=T\n") +
           ItemA("SIZE=9,4.4\nTEXTPOS=TR\nNEXT\nSIZE=9,9\nXPOS=20,L,P,L\nYPOS=0,T,P,T\n"),
       "山\n",
       L("<TA BX=10,282.6 19,287 BL>") + L("<TA BX=30,278 39,287 BL>") + Tags("T", "TR", "8") +
           L("<TA TT=0>") + L("T 39,287 山"),
       ""},
  });
}
