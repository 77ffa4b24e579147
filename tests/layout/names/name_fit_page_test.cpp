// Personal names fitted to their boxes are drawn inside them, on whole
// pages through OrlathMain4, each page file compared whole, its texts held
// against their boxes as written and as the converter draws them: the
// long form of name type 1, whose trailing space is not printed, names of
// half-width katakana, vertical names at the page's top, and names of the
// types placed character by character (6, 7, 11) that their fit squeezed
// within its tolerance.
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "measure/font_pitch_map.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_char.h"
#include "orlath.h"
#include "orlath_dc.h"
#include "orlath_font.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace {

using fitcase::ExpectCases;
using pagerun::kHead;
using pagerun::L;
using textpage::Item;

using NameFitPage = textpage::TextPageTest;

// Style N (font, size and direction given) and the name item ISEI (name
// type, box and alignment given) whose given name is MEI, set in a box of
// its own far below.
std::string NamePair(const std::string& style, const std::string& ntype, const std::string& size,
                     const std::string& textPos, const std::string& ypos = "0") {
  return "<STYLEDEF\nNAME=N\n" + style + ">\n" +
         Item("SEI", "NTYPE=" + ntype + "\nNEXTNAME=MEI\nSTYLEREF=N\n" + size +
                         "XPOS=0,L,P,L\nYPOS=" + ypos + ",T,P,T\nTEXTPOS=" + textPos + "\n",
              "NAME") +
         Item("MEI", "STYLEREF=N\nSIZE=30,30\nXPOS=60,L,P,L\nYPOS=-60,T,P,T\nTEXTPOS=TR\n");
}

// The first text's tags: font f, direction k, base point bp, size sz.
std::string Tags(const char* f, const char* k, const char* bp, const char* sz) {
  return L(std::string("<TA F=") + f + ">") + L(std::string("<TA K=") + k + ">") +
         L("<TA CH=0>") + L(std::string("<TA BP=") + bp + ">") +
         L(std::string("<TA SZ=") + sz + ">") + L("<TA CP=0.00>");
}

pageink::EmWidth HalfKana() {
  return [](const std::string&, std::string_view ch) {
    return ch.size() == 1 || IsHalfWidthKana(ch) ? 0.5 : 1.0;
  };
}

}  // namespace

// A name of type 1 with seven characters or more takes the long form: the
// name and an ideographic space, which is not printed. The space is not
// measured either, and the name fills its box, as names of other lengths
// do, never more. Before, a name in a box of defined length was written <TA TT=T,R=box + one character>: on a
// vertical card, フレッチャー + みち (12 x 58 mm, 7.5 mm characters after
// the reductions) ran 7.5 mm above its box, over the title set above it;
// and the first fit, which still measured the space, reduced names that
// fitted. Names of half-width katakana (ﾔﾏﾀﾞ + ﾀﾛｳ: seven characters, the
// long form) measure half an em a character and are spread to their 40 mm
// box, where they were written <TA TT=T,R=45> and drawn 5 mm past it,
// horizontally and vertically, from either end.
TEST_F(NameFitPage, LongFormStaysInItsBox) {
  const std::string card =
      "<STYLEDEF\nNAME=T\nFONT=1\nCSIZE=5\nTY=T\n>\n" +
      Item("T", "STYLEREF=T\nSIZE=12,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BR\n") +
      "<STYLEDEF\nNAME=N\nFONT=1\nCSIZE=11,7,0.5\nKAIHI=CS\nTY=T\n>\n" +
      Item("SEI", "NTYPE=1\nNEXTNAME=MEI\nSTYLEREF=N\nSIZE=12,58\nXPOS=0,L,P,L\nYPOS=-30,T,P,T\n"
                  "TEXTPOS=BR\n",
           "NAME") +
      Item("MEI", "STYLEREF=N\nSIZE=30,30\nXPOS=60,L,P,L\nYPOS=-60,T,P,T\nTEXTPOS=TR\n");
  const std::string kana = "FONT=1\nCSIZE=5,3,0.5\nKAIHI=CS\n";
  ExpectCases(
      {
          {"a vertical card", {"T", "SEI", "MEI"}, card, "代表取締役,フレッチャー,みち\n",
           L("<TA BX=10,257 22,287 BL>") + Tags("1", "T", "BR", "5") + L("<TA TT=0>") +
               L("T 22,257 代表取締役") + L("<TA BX=10,199 22,257 BL>") + L("<TA SZ=7.5>") +
               L("<TA TT=T,R=58>") + L("T 22,199 フレッチャーみち"),
           ""},
          {"half-width katakana", {"SEI", "MEI"}, NamePair(kana, "1", "SIZE=40,6\n", "TL"),
           "ﾔﾏﾀﾞ,ﾀﾛｳ\n",
           L("<TA BX=10,281 50,287 BL>") + Tags("1", "Y", "TL", "5") + L("<TA TT=T,R=40>") +
               L("T 10,287 ﾔﾏﾀﾞﾀﾛｳ"),
           ""},
          {"half-width katakana, vertically", {"SEI", "MEI"},
           NamePair(kana + "TY=T\n", "1", "SIZE=6,40\n", "TR"), "ﾔﾏﾀﾞ,ﾀﾛｳ\n",
           L("<TA BX=10,247 16,287 BL>") + Tags("1", "T", "TR", "5") + L("<TA TT=T,R=40>") +
               L("T 16,287 ﾔﾏﾀﾞﾀﾛｳ"),
           ""},
          {"half-width katakana, from the foot", {"SEI", "MEI"},
           NamePair(kana + "TY=T\n", "1", "SIZE=6,40\n", "BR"), "ﾔﾏﾀﾞ,ﾀﾛｳ\n",
           L("<TA BX=10,247 16,287 BL>") + Tags("1", "T", "BR", "5") + L("<TA TT=T,R=40>") +
               L("T 16,247 ﾔﾏﾀﾞﾀﾛｳ"),
           ""},
      },
      HalfKana());
}

// A vertical name whose box (6 x 40 mm) begins 2 mm below the page's top:
// 勅使河原 + 左衛門, the long form at 5 mm, is spread to its box from the
// foot, the middle or the top. Before, it was written <TA TT=T,R=45>: set
// from the foot, 勅 began 5 mm above the box and was cut off at the page's
// edge; from the middle 2.5 mm above it; from the top it ran 5 mm below.
TEST_F(NameFitPage, VerticalNameAtThePageTopStaysInItsBox) {
  std::vector<fitcase::FitCase> cases;
  for (const char* pos : {"BR", "MR", "TR"}) {
    const std::string at = pos[0] == 'B' ? "255" : pos[0] == 'M' ? "275" : "295";
    cases.push_back({pos, {"SEI", "MEI"},
                     NamePair("FONT=1\nCSIZE=5\nTY=T\n", "1", "SIZE=6,40\n", pos, "8"),
                     "勅使河原,左衛門\n",
                     L("<TA BX=10,255 16,295 BL>") + Tags("1", "T", pos, "5") +
                         L("<TA TT=T,R=40>") + L("T 16," + at + " 勅使河原左衛門"),
                     ""});
  }
  ExpectCases(cases);
}

// The same name with a font whose OpenType table gives a star value: the
// characters are placed one by one over the length, from the top. Before,
// they were spread over 45 mm from the foot, 勅 5 mm above the box, and a
// character's width to the right of it (set from the right edge, placed
// from the left at the same x). Run
// by a host of its own: font type 1 (the fonts' own metrics) and a
// version-2 font list.
TEST_F(NameFitPage, VerticalNameOfAStarFontStaysInItsBox) {
  runtest::WriteFile("fonts.lst", "YKT_FONT_TABLE\r\nVersion2\r\nFONTJLIST\r\n"
                                  "J1,x,IPAMincho,IPAMincho,,\r\n");
  runtest::WriteFile("opentype.dat", "*IPAMincho\t0.12\r\n");
  std::string def = textpage::Definition(
      {"SEI", "MEI"}, NamePair("FONT=1\nCSIZE=5\nTY=T\n", "1", "SIZE=6,40\n", "BR", "8"),
      "TEXTBOX=1\nERRMODE=1000\n");
  def.replace(def.find("FONTTBL=fonts.tbl"), 17, "FONTTBL=fonts.lst");
  runtest::WriteFile("text.def", pagerun::Crlf(def));
  runtest::WriteFile("text.csv", "勅使河原,左衛門\n");
  HDC dc = OrlathCreateDC(600, 600);
  const int r = OrlathMain4(const_cast<char*>("text.def"), const_cast<char*>("text.csv"),
                            const_cast<char*>(""), 1, dc, "", "");
  OrlathDeleteDC(dc);
  g_OpenTypeTbl.Clear();
  SetTableVersion(0);
  ASSERT_EQ(r, 0) << Log();
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Page(), kHead + L("<TA BX=10,255 16,295 BL>") + Tags("1", "T", "BR", "5") +
                        L("<TA BP=TL>") + L("T 11,295 勅") +
                        L("T 11,289.1667 使") + L("T 11,283.3333 河") + L("T 11,277.5 原") +
                        L("T 11,271.6667 左") + L("T 11,265.8333 衛") + L("T 11,260 門"));
  const pageink::InkPage ink = pageink::ReadInk(Page(), pageink::TableEm());
  EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
  EXPECT_EQ(pageink::DrawnInkOutsideItsBox("P001.utf"), std::vector<std::string>{});
}

// Names placed character by character whose fit took the tolerance are
// drawn as squeezed as they were fitted. 水嶋木曽 at 8 mm (32 mm) in a box
// 30 mm long, as name type 6 (set as it stands) or 11 (its parts laid out
// alone), from the left, from the right and vertically: the characters
// move closer by 2/3 mm each. Before, they were written one by one at
// 8 mm steps and 曽 ran 2 mm past the box's end (with BR the name still
// starting at the box's start). Name type 7 in font 2 with kinsoku that
// keeps small kana off a line's start: 新藤 + リュボーフィ is 72 mm in a
// 60 mm box; its full-width space takes no room and the characters move
// closer by 4/7 mm. Before, the space took -4 mm and リ was drawn over 藤.
TEST_F(NameFitPage, CharacterPlacedNamesStayInTheirBoxes) {
  runtest::WriteFile("k.txt", "H:ァィゥェォャュョッー\r\n");
  auto each = [](const char* x, const char* y, const std::vector<std::string>& steps,
                 const std::string& text, bool tate) {
    std::string lines;
    size_t i = 0;
    for (size_t at = 0; at < text.size(); ++i) {
      const size_t n = 3;
      const std::string ch = text.substr(at, n);
      lines += L("T " + (tate ? std::string(x) + "," + steps[i] : steps[i] + "," + y) + " " + ch);
      at += n;
    }
    return lines;
  };
  const std::vector<std::string> h6 = {"10", "17.3333", "24.6667", "32"};
  const std::vector<std::string> v6 = {"287", "279.6667", "272.3333", "265"};
  const std::string s8 = "FONT=1\nCSIZE=8\n";
  // The given name in its own box.
  const std::string mei = L("<TA BX=70,197 100,227 BL>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                          L("T 100,227 太郎");
  ExpectCases(
      {
          {"type 6 from the left", {"SEI", "MEI"}, NamePair(s8, "6", "SIZE=30,12\n", "TL"),
           "水嶋木曽,太郎\n",
           L("<TA BX=10,275 40,287 BL>") + Tags("1", "Y", "TL", "8") + L("<TA TT=0>") +
               L("<TA BP=TL>") + each("", "287", h6, "水嶋木曽", false) +
               mei,
           ""},
          {"type 6 from the right", {"SEI", "MEI"}, NamePair(s8, "6", "SIZE=30,12\n", "BR"),
           "水嶋木曽,太郎\n",
           L("<TA BX=10,275 40,287 BL>") + Tags("1", "Y", "BR", "8") + L("<TA TT=0>") +
               L("<TA BP=BL>") + each("", "275", h6, "水嶋木曽", false) +
               mei,
           ""},
          {"type 6 vertically", {"SEI", "MEI"},
           NamePair(s8 + "TY=T\n", "6", "SIZE=12,30\n", "TR"), "水嶋木曽,太郎\n",
           L("<TA BX=10,257 22,287 BL>") + Tags("1", "T", "TR", "8") + L("<TA TT=0>") +
               L("<TA BP=TR>") + each("22", "", v6, "水嶋木曽", true) +
               L("<TA BX=70,197 100,227 BL>") + L("<TA CH=0>") + L("T 100,227 太郎"),
           ""},
          {"type 11", {"SEI", "MEI"}, NamePair(s8, "11", "SIZE=30,12\n", "TL"), "水嶋木曽,\n",
           L("<TA BX=10,275 40,287 BL>") + Tags("1", "Y", "TL", "8") + L("<TA TT=0>") +
               L("<TA BP=TL>") + each("", "287", h6, "水嶋木曽", false),
           ""},
          {"type 7", {"SEI", "MEI"},
           NamePair("FONT=1\nCSIZE=8\nKINSOKU=3\n", "7", "SIZE=60,12\n", "TL"),
           "新藤,リュボーフィ\n",
           L("<TA BX=10,275 70,287 BL>") + Tags("1", "Y", "TL", "8") + L("<TA TT=0>") +
               L("<TA BP=TL>") +
               each("", "287",
                    {"10", "17.4286", "24.8571", "32.2857", "39.7143", "47.1429", "54.5714", "62"},
                    "新藤リュボーフィ", false),
           ""},
          {"type 7 vertically", {"SEI", "MEI"},
           NamePair("FONT=1\nCSIZE=8\nKINSOKU=3\nTY=T\n", "7", "SIZE=12,60\n", "TR"),
           "新藤,リュボーフィ\n",
           L("<TA BX=10,227 22,287 BL>") + Tags("1", "T", "TR", "8") + L("<TA TT=0>") +
               L("<TA BP=TR>") +
               each("22", "",
                    {"287", "279.5714", "272.1429", "264.7143", "257.2857", "249.8571", "242.4286",
                     "235"},
                    "新藤リュボーフィ", true),
           ""},
      },
      pageink::TableEm(), "KINSOKUFILE=k.txt\n", 1.0);
}

// A name placed character by character (type 6, set as it stands) whose
// style keeps a character off a line's start by pulling it in (KINSOKU 9):
// ヤブリンスキー, vertically in a 14 x 30 mm box (and across in 30 x 14),
// reduced from 10 mm, where six characters and the pulled-in ー pass the
// box by more than the characters may close up. It does not fit: its overflow is reported, and
// at 5 mm (the least size) its characters close up by a tenth of their
// size at most and are drawn clear of each other, the last one past the
// box (as reported). Before, the fit accepted it at 5.4 mm and the writer
// packed the seven characters into 30 mm, 1.3 mm over each other, with
// nothing logged. Without KINSOKU 9 the name needs a second line (its
// style allows one): reported as well, and drawn on two inside the box.
TEST_F(NameFitPage, APulledInCharacterIsNoRoomOfANamePlacedByCharacters) {
  runtest::WriteFile("k.txt", "H:ァィゥェォャュョッー\r\n");
  struct Case {
    const char* kinsoku;
    const char* dir;
    const char* size;
    const char* textPos;
    size_t pastTheBox;  // drawn texts that pass their box
  };
  const Case cases[] = {
      {"KINSOKU=9\n", "TY=T\n", "SIZE=14,30\n", "TR", 1},
      {"KINSOKU=9\n", "", "SIZE=30,14\n", "TL", 1},
      {"", "TY=T\n", "SIZE=14,30\n", "TR", 0},
  };
  const std::string overflow = runtest::Cp932(
      "［項目オーバーフロー］レコード番号:1, DBITEM:SEI, ITEMDEF:ISEI, STYLE:N, 項目値:ヤブリンスキー\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kinsoku) + c.dir + c.textPos);
    std::filesystem::remove("P001.utf");
    std::filesystem::remove("ERR_u.LOG");
    const std::string def = textpage::Definition(
        {"SEI", "MEI"},
        NamePair(std::string("FONT=1\nCSIZE=10,5,0.1\nKAIHI=CS\n") + c.dir + c.kinsoku, "6", c.size,
                 c.textPos),
        "TEXTBOX=1\nERRMODE=1000\nKINSOKUFILE=k.txt\n");
    ASSERT_EQ(Run(def, "ヤブリンスキー,\n"), 0);
    EXPECT_EQ(Log(), overflow);
    const std::string page = Page();
    pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    std::string written;
    for (const pageink::Text& t : ink.texts) written += t.text;
    EXPECT_EQ(written, "ヤブリンスキー");
    // Closer by a tenth of the size at most, as written.
    EXPECT_EQ(pageink::TextOverText(ink, 0.5 + pageink::kTolerance), std::vector<std::string>{});
    ASSERT_EQ(pageink::DrawInk(ink, page), "");
    EXPECT_EQ(pageink::DrawnOverDrawn(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::DrawnOutsideItsBox(ink).size(), c.pastTheBox) << page;
  }
}
