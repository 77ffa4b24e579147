// Text measured through the host's device context (font type 1, a device
// context of 300 dpi from OrlathCreateDC) on whole pages through
// OrlathMain4: the faces a table names are measured through their
// substitutes at the em the Windows faces have, a face that nothing stands
// for falls back to a Japanese face, and the device context gives
// condensed and flattened vertical text the lengths the PDF layer gives.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "measure/font_list.h"
#include "measure/font_pitch_map.h"
#include "measure/opentype_adj.h"
#include "orlath_dc.h"
#include "platform/font_subst.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "tests/platform/font_reference.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

class DeviceContextPage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    ResetFontList();
    m_dc = OrlathCreateDC(300, 300);
  }
  void TearDown() override {
    OrlathDeleteDC(m_dc);
    SetDqvMode(0);
    platform::ResetFontSubstitutes();
    ResetFontList();
    g_nTableVersion = 0;
    g_OpenTypeTbl.Clear();
    textpage::TextPageTest::TearDown();
  }
  // The run of def on data with font type 1 and the device context; the
  // definition's FONTTBL is the table.
  int RunDc(const std::string& def, const std::string& data) {
    std::remove("P001.utf");
    runtest::WriteFile("text.def", pagerun::Crlf(def));
    runtest::WriteFile("text.csv", data);
    char defName[] = "text.def";
    char dataName[] = "text.csv";
    char option[] = "";
    return OrlathMain4(defName, dataName, option, 1, m_dc, "", "");
  }
  // The Dqv mode's run (SetDqvMode 1, which a run's clean-up clears) of
  // one item of the style and item lines given on the record: its page,
  // which must hold two pieces, and where the second begins, from the
  // start of the line (the top of the item at y 287 vertically, its left
  // x 10 horizontally).
  double SecondPieceAt(const std::string& style, const std::string& item, const std::string& record,
                       std::string& page) {
    SetDqvMode(1);
    const std::string def = Definition(
        {"A"}, "<STYLEDEF\nNAME=D\nCSIZE=10\nLTYPE=G,1\n" + style + ">\n" +
                   Item("A", "STYLEREF=D\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" + item),
        "TEXTBOX=1\n");
    EXPECT_EQ(RunDc(def, record), 0) << Log();
    page = Page();
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink, 1.0), std::vector<std::string>{});
    if (ink.texts.size() != 2) {
      ADD_FAILURE() << "not two pieces: " << page;
      return -1;
    }
    const pageink::Text& second = ink.texts[1];
    return style.find("TY=T") != std::string::npos ? 287 - second.ink.y2 : second.ink.x1 - 10;
  }
  HDC m_dc = nullptr;
};

}  // namespace

// Fonts 1 and 3 are ＭＳ 明朝 and ＭＳ ゴシック, measured through IPAMincho
// and IPAGothic at the em their cells give the Windows faces: a letter is
// half an em (the width cache holds 'A' as 64/128) and a kanji a whole em,
// as in the Windows faces. Font 2 names IPAMincho itself and keeps the
// rule of its own cell (1.1 em): its letters 58/128, its kanji 0.91 em.
// Six kanji at 5 mm fill a line of 30 mm in fonts 1 and 3, and the seventh
// begins the next line (vertically too); of fourteen letters (35 mm)
// thirteen are squeezed into the line, by half a letter, and the last
// begins the next; in font 2 seven kanji are 31.8 mm, squeezed into the
// line. Before, the substitutes were measured at their own cell like font
// 2, 7 to 9 % narrow, and every text was squeezed into one line.
TEST_F(DeviceContextPage, SubstitutedFacesAreMeasuredAtTheEmOfTheirWindowsFaces) {
  FontReference mincho("IPAMincho");
  ASSERT_TRUE(mincho.Ok()) << "the IPA fonts are not installed";
  runtest::WriteFile("fonts.tbl", "1:ＭＳ 明朝,ＭＳ 明朝\r\n2:IPAMincho,IPAMincho\r\n3:ＭＳ ゴシック,ＭＳ ゴシック\r\n");
  // KANA=1: kanji are measured through the device context too.
  const std::string styles = "<STYLEDEF\nNAME=M\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKANA=1\n>\n"
                             "<STYLEDEF\nNAME=MV\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKANA=1\nTY=T\n>\n"
                             "<STYLEDEF\nNAME=I\nFONT=2\nCSIZE=5\nLTYPE=G,1\nKANA=1\n>\n"
                             "<STYLEDEF\nNAME=G\nFONT=3\nCSIZE=5\nLTYPE=G,1\nKANA=1\n>\n";
  const struct {
    const char* label;
    std::vector<std::string> fields;
    std::string items;
    const char* data;
    std::string page;
  } cases[] = {
      {"letters of ＭＳ 明朝", {"A"},
       Item("A", "STYLEREF=M\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"), "AAAAAAAAAAAAAA\n",
       L("<TA BX=10,275 40,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") +
           L("<TA KANA=1>") + L("<TA CP=0.00>") + L("<TA TT=T,R=30>") +
           L("T 10,281 AAAAAAAAAAAAA") + L("<TA TT=0>") + L("T 10,275 A")},
      {"kanji of ＭＳ 明朝, vertical", {"A"},
       Item("A", "STYLEREF=MV\nSIZE=12,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n"), "漢字漢字漢字漢\n",
       L("<TA BX=10,257 22,287 BL>") + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") + L("<TA SZ=5>") +
           L("<TA KANA=1>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 22,287 漢字漢字漢字") + L("T 16,287 漢")},
      {"IPAMincho named itself keeps its cell", {"A"},
       Item("A", "STYLEREF=I\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"), "漢字漢字漢字漢\n",
       L("<TA BX=10,275 40,287 BL>") + L("<TA F=2>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") +
           L("<TA KANA=1>") + L("<TA CP=0.00>") + L("<TA TT=T,R=30>") +
           L("T 10,275 漢字漢字漢字漢")},
      {"two items, ＭＳ ゴシック from the right", {"A", "B"},
       Item("A", "STYLEREF=G\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BR\n") +
           Item("B", "STYLEREF=M\nSIZE=30,12\nXPOS=40,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BC\n"),
       "AAAAAAAAAAAAAA,漢字漢字漢字漢\n",
       L("<TA BX=10,275 40,287 BL>") + L("<TA F=3>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BR>") + L("<TA SZ=5>") +
           L("<TA KANA=1>") + L("<TA CP=0.00>") + L("<TA TT=T,R=30>") +
           L("T 40,281 AAAAAAAAAAAAA") + L("<TA TT=0>") + L("T 40,275 A") + L("<TA BX=50,275 80,287 BL>") +
           L("<TA F=1>") + L("<TA BP=BC>") + L("T 65,281 漢字漢字漢字") + L("T 65,275 漢")},
  };
  // The widths as the faces give them: fonts 1 and 3 at their em, font 2
  // at its cell (the width cache's 500 units, a kanji at 1000).
  const pageink::EmWidth em = [&](const std::string& font, std::string_view ch) {
    const bool ownCell = font == "2";
    if (ch.size() > 1) {
      const double px = ownCell ? 1000.0 * mincho.UnitsPerEm() / mincho.Cell() : 1000.0;
      return mincho.PixelAdvance(U'漢', px) / 1000.0;
    }
    const double px = ownCell ? 500.0 * mincho.UnitsPerEm() / mincho.Cell() : 500.0;
    return static_cast<int>(mincho.PixelAdvance(static_cast<char32_t>(ch[0]), px) * 128 / 500) / 128.0;
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(RunDc(Definition(c.fields, styles + c.items, "TEXTBOX=1\n"), c.data), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, em);
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_EQ(img.Darkest(40.5, 274, 48, 288), 255) << "nothing is drawn past the box";
      rendered = true;
    }
  }
  // The width cache: ＭＳ 明朝 holds 'A' as half an em, IPAMincho as its cell
  // gives it.
  const std::string cache = runtest::ReadFile("TTFPITCH.ptb");
  for (const auto& [face, a] : {std::pair<std::string, int>{"ＭＳ 明朝", 64}, {"IPAMincho", 58}}) {
    const size_t at = cache.find(face + std::string(1, '\0'));
    ASSERT_NE(at, std::string::npos) << face;
    EXPECT_EQ(static_cast<unsigned char>(cache[at + 32 + 'A' - 0x20]), a) << face;
  }
}

// The Dqv mode (SetDqvMode 1) measures whole pieces of text through the
// device context once the PDF layer cannot load the face: font 1 is ＭＳ Ｐゴシック, which a
// substitution table without it leaves to fall back to a Japanese face.
// 東京都千代田区 at 10 mm is one piece and "1" in font 2 (FONTN) the next,
// set where the first ends: 70 mm on, as the PDF layer measures it, when
// the condensing acts across the line (C vertically, none horizontally);
// 35 mm on when it acts along (H vertically, C horizontally). Before, the
// face fontconfig picked for the name had no kanji, and vertically the
// condensing was applied the other way round: the pieces were measured 30
// (C) and 60 mm (H) vertically and 36 mm horizontally, and "1" was set
// over the kanji or far past them.
TEST_F(DeviceContextPage, PiecesOfAFaceNothingStandsForAreMeasuredAsThePdfLayerWould) {
  // The tags of the first piece, in direction k from base point bp.
  auto Tags = [](const std::string& k, const std::string& ch, const std::string& bp) {
    return L(k == "T" ? "<TA BX=10,167 30,287 BL>" : "<TA BX=10,267 130,287 BL>") + L("<TA F=1>") +
           L("<TA K=" + k + ">") + L("<TA CH=" + ch + ">") + L("<TA BP=" + bp + ">") + L("<TA SZ=10>") +
           L("<TA CP=0.00>") + L("<TA TT=0>");
  };
  ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
  runtest::WriteFile("fonts.tbl", "1:ＭＳ Ｐゴシック,ＭＳ Ｐゴシック\r\n2_N:IPAGothic,IPAGothic\r\n");
  const struct {
    const char* label;
    const char* style;
    const char* size;
    double along;  // where "1" begins, from the start of the line
    std::string page;
  } cases[] = {
      {"vertical, condensed", "TY=T\nCH=C,0.5\n", "SIZE=20,120\nTEXTPOS=TR\n", 70,
       Tags("T", "C,R=0.5", "TR") + L("T 30,287 東京都千代田区") + L("<TA F=2_N>") + L("T 30,217.0653 1")},
      {"vertical, flattened", "TY=T\nCH=H,0.5\n", "SIZE=20,120\nTEXTPOS=TR\n", 35,
       Tags("T", "H,R=0.5", "TR") + L("T 30,287 東京都千代田区") + L("<TA F=2_N>") + L("T 30,251.44 1")},
      {"horizontal", "", "SIZE=120,20\nTEXTPOS=TL\n", 70,
       Tags("Y", "0", "TL") + L("T 10,287 東京都千代田区") + L("<TA F=2_N>") + L("T 79.9347,287 1")},
      {"horizontal, condensed", "CH=C,0.5\n", "SIZE=120,20\nTEXTPOS=TL\n", 35,
       Tags("Y", "C,R=0.5", "TL") + L("T 10,287 東京都千代田区") + L("<TA F=2_N>") + L("T 45.56,287 1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string page;
    const double at = SecondPieceAt(std::string("FONT=1\nFONTN=2\n") + c.style, c.size, "東京都千代田区1\n", page);
    EXPECT_EQ(page, kHead + c.page);
    // The device's whole pixels (300 dpi) and its rounded widths make the
    // lengths differ from the PDF layer's by a pixel a character.
    EXPECT_NEAR(at, c.along, 1.0);
  }
}

// A font of a version-2 list given by its file, with an external-character
// font for one code: "gaiji|U+0041" (the code alone, not U+0041-U+0041),
// the Latin font (FONTE) of a style. The Dqv mode measures "AAHello" as
// the PDF layer does: A by the external-character font (IPAMincho), every
// other letter by the font's own file (IPAPGothic), so the kanji after it
// (the Japanese font, IPAGothic) follows at that width; condensed to half,
// at half of it; vertically the letters lie sideways in the horizontal
// font, which takes no external characters. Before, the spec was refused,
// the PDF layer failed, and the device context measured the face, which is
// not installed, in the face it falls back to: the kanji stood 0.3 to 2.4
// mm off.
TEST_F(DeviceContextPage, OneCodeExternalCharacterRangeIsARangeOfThatCode) {
  FontReference mincho("IPAMincho"), pgothic("IPAPGothic");
  ASSERT_TRUE(mincho.Ok() && pgothic.Ok()) << "the IPA fonts are not installed";
  runtest::WriteFile("fonts.tbl", "YKT_FONT_TABLE\r\nVersion,2\r\nFONTJLIST\r\nF2,,IPAGothic,IPAGothic,,\r\n"
                                  "FONTELIST\r\nE1,,NoSuchFace,MainFont," +
                                      mincho.File() + "|U+0041," + pgothic.File() + "\r\n");
  // Width in mm at 10 mm of text, each letter from the font that takes it.
  auto width = [&](const std::u32string& text, bool aByMincho) {
    double units = 0;
    for (char32_t c : text) units += (aByMincho && c == U'A' ? mincho : pgothic).HAdvance(c);
    return units / pgothic.UnitsPerEm() * 10.0;
  };
  const struct {
    const char* label;
    const char* style;
    const char* size;
    double along;
  } cases[] = {
      {"horizontal", "", "SIZE=120,20\nTEXTPOS=TL\n", width(U"AAHello", true)},
      {"horizontal, condensed", "CH=C,0.5\n", "SIZE=120,20\nTEXTPOS=TL\n", width(U"AAHello", true) / 2},
      {"vertical", "TY=T\n", "SIZE=20,120\nTEXTPOS=TR\n", width(U"AAHello", false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string page;
    EXPECT_NEAR(SecondPieceAt(std::string("FONT=2\nFONTE=1\n") + c.style, c.size, "AAHello漢\n", page), c.along,
                1e-4)
        << page;
  }
}

// The OpenType values of a version-2 list (opentype.dat beside it): IPAMincho
// and IPAGothic are set at 0.8 of their size (4 mm for CSIZE=5), IPAMincho
// with a fourth value. A horizontal item in IPAMincho that has a value
// keeps the width of the size it was defined in, 5 mm, as its defined
// width: its text stands from that width's right end, and from the second
// record on its box is that wide ("漢字" takes two lines of it). A vertical
// item, or one in IPAGothic, keeps its box. Before, the scale alone reached
// the page.
TEST_F(DeviceContextPage, OpenTypeValuesOfTheJapaneseFontReachTheBox) {
  runtest::WriteFile("fonts.tbl", "YKT_FONT_TABLE\r\nVersion,2\r\nFONTJLIST\r\nF1,,IPAMincho,IPAMincho,,\r\n"
                                  "F2,,IPAGothic,IPAGothic,,\r\n");
  runtest::WriteFile("opentype.dat", "IPAMincho\t0,0\t0.8\t1\r\nIPAGothic\t0,0\t0.8\t0\r\n");
  // A record's tags: its box, font f, direction k.
  auto Tags = [](const std::string& box, const std::string& f, const std::string& k) {
    return L("<TA BX=" + box + " BL>") + L("<TA F=" + f + ">") + L("<TA K=" + k + ">") + L("<TA CH=0>") +
           L("<TA BP=BR>") + L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  };
  const struct {
    const char* label;
    const char* style;
    const char* item;
    std::string page;
  } cases[] = {
      {"horizontal, IPAMincho", "FONT=1\n", "SIZE=40,10\nTEXTPOS=BR\n",
       Tags("10,277 50,287", "1", "Y") + L("T 15,277 漢") + Tags("10,227 15,237", "1", "Y") + L("T 15,232 漢") +
           L("T 15,227 字")},
      {"vertical, IPAMincho", "FONT=1\nTY=T\n", "SIZE=10,40\nTEXTPOS=BR\n",
       Tags("10,247 20,287", "1", "T") + L("T 20,247 漢") + Tags("10,197 20,237", "1", "T") + L("T 20,197 漢字")},
      {"horizontal, IPAGothic", "FONT=2\n", "SIZE=40,10\nTEXTPOS=BR\n",
       Tags("10,277 50,287", "2", "Y") + L("T 50,277 漢") + Tags("10,227 50,237", "2", "Y") + L("T 50,227 漢字")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"},
        std::string("<STYLEDEF\nNAME=O\nCSIZE=5\nLTYPE=G,1\n") + c.style + ">\n" +
            Item("A", std::string("STYLEREF=O\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n") + c.item),
        "TEXTBOX=1\n");
    ASSERT_EQ(RunDc(def, "漢\n漢字\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
  }
}
