// A squeezed line cut into pieces, on whole pages through OrlathMain4, each
// page file compared whole: pieces cut where the font changes (the Dqv
// piece mode, SetDqvMode 2, FONTE not FONT) and pieces cut at inline style
// changes (CTRLCHAR). The converter squeezes each piece over the gaps
// between its own characters (its TT length): the line's squeeze is shared
// out over the gaps inside its pieces, so that the pieces touch in order,
// each as long as its share, together exactly the line, wherever the line
// is aligned. Before, only the piece that passed the line's end was
// squeezed, by the length of the piece before it alone (from three pieces
// on it ran past the box and over the piece before), the pieces of an
// inline style line overlapped by one gap each, and a centred line of
// pieces was placed by its composed length, out of its box.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

class PieceTumePage : public textpage::TextPageTest {
 protected:
  void TearDown() override {
    SetDqvMode(0);
    textpage::TextPageTest::TearDown();
  }

  // Runs A (the TOP kind, set from the top left, vertically the top right)
  // and B continuing it 3 mm after its text, both of style F (4 mm
  // characters, the line-end rules of k.txt) in boxes `along` mm long and
  // `across` mm deep, with the record given; checks the page, an empty log,
  // no text over another or outside its box.
  void ExpectContinuationPage(bool tate, int along, int across, const std::string& record,
                              const std::string& page) {
    const std::string size = "SIZE=" + std::to_string(tate ? across : along) + "," +
                             std::to_string(tate ? along : across) + "\n";
    const std::string def = Definition(
        {"A", "B"},
        std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\nLTYPE=G,1\nKINSOKU=3\n") +
            (tate ? "TY=T\n" : "") + ">\n" +
            Item("A", "STYLEREF=F\nCTRLCHAR=［］\n" + size + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                          (tate ? "TR" : "TL") + "\n",
                 "STANDARD,TOP") +
            Item("B", "STYLEREF=F\nCTRLCHAR=［］\n" + size + "LASTITEM=A," + (tate ? "T" : "Y") +
                          ",3,0\n",
                 "STANDARD,CONT"),
        "TEXTBOX=1\nKINSOKUFILE=k.txt\nERRMODE=1000\n");
    ASSERT_EQ(Run(def, record + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(Page(), pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
  }
};

struct PieceCase {
  const char* label;
  int dqvMode;
  std::string style;  // lines of style F (its size first)
  std::string item;   // size and alignment of item A
  std::string page;   // after the page's head
};

// The first text's tags: font 1, direction k, base point bp, size sz.
std::string Tags(const char* k, const std::string& bp, const char* sz) {
  return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L(std::string("<TA SZ=") + sz + ">") + L("<TA CP=0.00>");
}

// Runs value in item A (style F) for each case, with the kinsoku settings
// given; the first page is also converted and rendered.
void ExpectPages(int (*run)(const std::string&, const std::string&), const std::string& kinsoku,
                 const std::string& value, const std::vector<PieceCase>& cases) {
  runtest::WriteFile("k.txt", kinsoku);
  bool rendered = false;
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.label);
    SetDqvMode(static_cast<char>(c.dqvMode));
    const std::string def = Definition(
        {"A"}, "<STYLEDEF\nNAME=F\nFONT=1\n" + c.style + "LTYPE=G,1\nKINSOKU=11\n>\n" +
                   Item("A", "STYLEREF=F\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\n" + c.item),
        "KINSOKUFILE=k.txt\n");
    ASSERT_EQ(run(def, value + "\n"), 0);
    EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kHead + c.page);
    g_ErrLog.Close();
    EXPECT_EQ(pagerun::ErrLog(), "");
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(10, 275, 30, 287), 60) << "the text is drawn";
      rendered = true;
    }
  }
}

}  // namespace

// Style F: 5 mm characters, the European font 2 (letters 2.5 mm), in a box
// 20 mm wide (10 to 30). "ABCあ、い" (22.5 mm, 、 kept on the line) and
// "うえDEF。" (22.5, 。 kept) are squeezed to 20; "「GH」" (15) is not.
// Line 1, pieces ABC and あ、い: 2.5 mm over four inner gaps, 0.625 each:
// 6.25 and 13.75 mm. Line 2, pieces うえ, DEF and 。: 2.5 mm over three,
// 5/6 each: 9.1667, 5.8333 and 5 mm, from 10, 19.1667 and 25 to 30. Set
// from the left, centred on 20 and from the right (30), in two columns
// of 12 mm (the third line at the top of the second, x 35) and in a NEXT
// area 30 mm to the right (x 40); vertically from the
// top right (its lines from 287 down to 267). The plain mode writes
// each line whole in the same 10 to 30. Before, "。" was given a length of
// 12.5 mm (the limit less DEF's 7.5) and drawn from 27.5 to 40, and the
// third line's first pieces were written below the first column (area),
// only its last piece in the next.
TEST_F(PieceTumePage, FontPiecesShareTheSqueezeOfTheirLine) {
  const std::string font = "CSIZE=5\nFONTE=2\n";
  auto lines = [](const char* x1, const char* x2, const char* x3, const char* x4,
                  const char* x5, const char* x6, const char* x7, const char* x8,
                  const std::string& y3 = "275") {
    return L("<TA F=2_E>") + L("<TA TT=T,R=6.25>") + L(std::string("T ") + x1 + ",287 ABC") +
           L("<TA F=1>") + L("<TA TT=T,R=13.75>") + L(std::string("T ") + x2 + ",287 あ、い") +
           L("<TA TT=T,R=9.1667>") + L(std::string("T ") + x3 + ",281 うえ") + L("<TA F=2_E>") +
           L("<TA TT=T,R=5.8333>") + L(std::string("T ") + x4 + ",281 DEF") + L("<TA F=1>") +
           L("<TA TT=T,R=5>") + L(std::string("T ") + x5 + ",281 。") + L("<TA TT=0>") +
           L(std::string("T ") + x6 + "," + y3 + " 「") + L("<TA F=2_E>") +
           L(std::string("T ") + x7 + "," + y3 + " GH") + L("<TA F=1>") +
           L(std::string("T ") + x8 + "," + y3 + " 」");
  };
  ExpectPages(Run, "H:、。」\r\nT:「\r\n", "ABCあ、いうえDEF。「GH」",
              {
                  {"from the left", 2, font, "SIZE=20,40\nTEXTPOS=TL\n",
                   Tags("Y", "TL", "5") + lines("10", "16.25", "10", "19.1667", "25", "10", "15", "20")},
                  {"centred", 2, font, "SIZE=20,40\nTEXTPOS=TC\n",
                   Tags("Y", "TC", "5") + lines("13.125", "23.125", "14.5833", "22.0833", "27.5",
                                                "15", "20", "25")},
                  {"from the right", 2, font, "SIZE=20,40\nTEXTPOS=TR\n",
                   Tags("Y", "TR", "5") + lines("16.25", "30", "19.1667", "25", "30", "20", "25",
                                                "30")},
                  {"columns", 2, font, "SIZE=45,12\nTEXTPOS=TL\nMCOL=2,20,5,L\n",
                   Tags("Y", "TL", "5") +
                       lines("10", "16.25", "10", "19.1667", "25", "35", "40", "45", "287")},
                  {"a NEXT area", 2, font,
                   "SIZE=20,12\nTEXTPOS=TL\nNEXT\nSIZE=20,12\nXPOS=30,L,P,L\nYPOS=0,T,P,T\n",
                   Tags("Y", "TL", "5") +
                       lines("10", "16.25", "10", "19.1667", "25", "40", "45", "50", "287")},
                  {"vertical, from the top right", 2, font + "TY=T\n", "SIZE=20,20\nTEXTPOS=TR\n",
                   Tags("T", "TR", "5") + L("<TA F=2_E>") + L("<TA TT=T,R=6.25>") +
                       L("T 30,287 ABC") + L("<TA F=1>") + L("<TA TT=T,R=13.75>") +
                       L("T 30,280.75 あ、い") + L("<TA TT=T,R=9.1667>") + L("T 24,287 うえ") +
                       L("<TA F=2_E>") + L("<TA TT=T,R=5.8333>") + L("T 24,277.8333 DEF") +
                       L("<TA F=1>") + L("<TA TT=T,R=5>") + L("T 24,272 。") + L("<TA TT=0>") +
                       L("T 18,287 「") + L("<TA F=2_E>") + L("T 18,282 GH") + L("<TA F=1>") +
                       L("T 18,277 」")},
                  {"the plain mode", 0, font, "SIZE=20,40\nTEXTPOS=TL\n",
                   L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                       L("<TA SZ=5>") + L("<TA F_E=2>") + L("<TA CP=0.00>") + L("<TA TT=T,R=20>") +
                       L("T 10,287 ABCあ、い") + L("<TA TT=T,R=20>") + L("T 10,281 うえDEF。") +
                       L("<TA TT=0>") + L("T 10,275 「GH」")},
              });
}

// Style F: 4 mm characters in a box 60 mm wide (10 to 70). The first line,
// "」", "０９３号" flattened to 0.8 and "（下鴨南茶ノ木仁左平）・" (） and ・
// kept on it), is 68 mm: squeezed to 60 over the 14 gaps inside its three
// pieces (4/7 mm each), they are 4, 14.2857 and 41.7143 mm long, from 10,
// 14 and 28.2857; centred on 40 and set from the right (70) the same
// line. Vertically the flattened digits are 3.2 mm along: the line of
// 64.8 mm takes 4.8 over the 14 gaps, its pieces from 287, 283 and
// 271.2286 down to 227. The Dqv piece mode cuts that line at the same
// changes; a style with a European font, not cut where the font changes
// in the plain mode, squeezes it the same. Before, the pieces took one gap
// each past their end (61 mm on the line, each over the next by 0.5 mm),
// and a centred line stood from 6 (its pieces placed by the composed 68
// mm), out of the box; with a European font, each piece was squeezed as a
// whole line would be, the line partly outside the box.
TEST_F(PieceTumePage, InlineStylePiecesOfASqueezedLineTouch) {
  auto lines = [](const char* x1, const char* x2, const char* x3, const char* x4) {
    return L("<TA TT=T,R=4>") + L(std::string("T ") + x1 + ",287 」") + L("<TA CH=H,R=0.8>") +
           L("<TA TT=T,R=14.2857>") + L(std::string("T ") + x2 + ",287 ０９３号") +
           L("<TA CH=0>") + L("<TA TT=T,R=41.7143>") +
           L(std::string("T ") + x3 + ",287 （下鴨南茶ノ木仁左平）・") + L("<TA TT=0>") +
           L(std::string("T ") + x4 + ",282 とん平");
  };
  const std::string size = "CSIZE=4\n";
  ExpectPages(
      Run, "H:」）・\r\n", "」［H0.8］０９３号［（下鴨南茶ノ木仁左平）・とん平",
      {
          {"from the left", 0, size, "SIZE=60,20\nTEXTPOS=TL\n",
           Tags("Y", "TL", "4") + lines("10", "14", "28.2857", "10")},
          {"centred", 0, size, "SIZE=60,20\nTEXTPOS=TC\n",
           Tags("Y", "TC", "4") + lines("12", "21.1429", "49.1429", "40")},
          {"from the right", 0, size, "SIZE=60,20\nTEXTPOS=TR\n",
           Tags("Y", "TR", "4") + lines("14", "28.2857", "70", "70")},
          {"centred, the Dqv piece mode", 2, size + "FONTE=2\n", "SIZE=60,20\nTEXTPOS=TC\n",
           Tags("Y", "TC", "4") + lines("12", "21.1429", "49.1429", "40")},
          {"centred, a European font in the plain mode", 0, size + "FONTE=2\n",
           "SIZE=60,20\nTEXTPOS=TC\n",
           L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TC>") + L("<TA SZ=4>") +
               L("<TA F_E=2>") + L("<TA CP=0.00>") + lines("12", "21.1429", "49.1429", "40")},
          {"vertical, from the top right", 0, size + "TY=T\n", "SIZE=20,60\nTEXTPOS=TR\n",
           Tags("T", "TR", "4") + L("<TA TT=T,R=4>") + L("T 30,287 」") +
               L("<TA CH=H,R=0.8>") + L("<TA TT=T,R=11.7714>") + L("T 30,283 ０９３号") +
               L("<TA CH=0>") + L("<TA TT=T,R=44.2286>") +
               L("T 30,271.2286 （下鴨南茶ノ木仁左平）・") + L("<TA TT=0>") +
               L("T 25,287 とん平")},
      });
}

// The tags of the first text of a style of font 1, 5 mm characters
// condensed (C) or flattened (H) to 0.8, direction k, base point bp.
std::string DeformedTags(const char* k, const char* ch, const std::string& bp) {
  return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") +
         L(std::string("<TA CH=") + ch + ",R=0.8>") + L("<TA BP=" + bp + ">") + L("<TA SZ=5>") +
         L("<TA CP=0.00>");
}

// Condensed to 0.8 (horizontal C, vertical H) characters of 5 mm are 4 mm
// along, those of the inline 3 mm 2.4 mm: "あいう［M3］えお［かき" is a line of
// 12 + 4.8 + 8 = 24.8 mm in three pieces. In a box of defined length a
// condensed line is fitted to the box: spread to 40 mm, each of its six
// gaps 2.5333 mm, the pieces 17.0667, 7.3333 and 10.5333 mm long from 10,
// 29.6 and 39.4667 to 50, set from the left, centred or from the right, or
// down from 287 in vertical writing; in a box of 24 mm squeezed over the
// four gaps inside the pieces (0.2 mm each), 11.6, 4.6 and 7.8 mm from 10
// to 34. Set from the right, a condensed line takes its TTYPE length (20
// mm, from 20 to 40 in a box from 10): "あいう", "えお" and "か" (20.8 mm)
// squeezed over three inner gaps, 11.4667, 4.5333 and 4 mm, vertically
// from the bottom too. Before, every piece was fitted to the whole box
// (40, 24 mm) or TTYPE length (20 mm less what stood before it), each
// running to the line's end over the pieces after it.
TEST_F(PieceTumePage, PiecesOfADeformedLineShareItsFit) {
  const std::string c8 = "CSIZE=5\nCH=C,0.8\n";
  const std::string h8 = "CSIZE=5\nCH=H,0.8\nTY=T\n";
  auto along = [](const char* x1, const char* x2, const char* x3, const char* y,
                  const char* t1, const char* t2, const char* t3) {
    return L(std::string("<TA TT=T,R=") + t1 + ">") + L(std::string("T ") + x1 + "," + y + " あいう") +
           L("<TA SZ=3.00>") + L(std::string("<TA TT=T,R=") + t2 + ">") +
           L(std::string("T ") + x2 + "," + y + " えお") + L("<TA SZ=5.00>") +
           L(std::string("<TA TT=T,R=") + t3 + ">") + L(std::string("T ") + x3 + "," + y + " かき");
  };
  auto down = [](const char* x, const char* y1, const char* y2, const char* y3, const char* t1,
                 const char* t2, const char* t3) {
    return L(std::string("<TA TT=T,R=") + t1 + ">") + L(std::string("T ") + x + "," + y1 + " あいう") +
           L("<TA SZ=3.00>") + L(std::string("<TA TT=T,R=") + t2 + ">") +
           L(std::string("T ") + x + "," + y2 + " えお") + L("<TA SZ=5.00>") +
           L(std::string("<TA TT=T,R=") + t3 + ">") + L(std::string("T ") + x + "," + y3 + " かき");
  };
  const char* spread[] = {"17.0667", "7.3333", "10.5333"};
  ExpectPages(
      Run, "H:、。」\r\nT:「\r\n", "あいう［M3］えお［かき",
      {
          {"spread, from the left", 0, c8, "SIZE=40,12\nTEXTPOS=TL\n",
           DeformedTags("Y", "C", "TL") +
               along("10", "29.6", "39.4667", "287", spread[0], spread[1], spread[2])},
          {"spread, centred", 0, c8, "SIZE=40,12\nTEXTPOS=TC\n",
           DeformedTags("Y", "C", "TC") +
               along("18.5333", "33.2667", "44.7333", "287", spread[0], spread[1], spread[2])},
          {"spread, from the right", 0, c8, "SIZE=40,12\nTEXTPOS=TR\n",
           DeformedTags("Y", "C", "TR") +
               along("27.0667", "36.9333", "50", "287", spread[0], spread[1], spread[2])},
          {"squeezed", 0, c8, "SIZE=24,12\nTEXTPOS=TL\n",
           DeformedTags("Y", "C", "TL") + along("10", "21.6", "26.2", "287", "11.6", "4.6", "7.8")},
          {"vertical, spread from the top", 0, h8, "SIZE=12,40\nTEXTPOS=TR\n",
           DeformedTags("T", "H", "TR") +
               down("22", "287", "267.4", "257.5333", spread[0], spread[1], spread[2])},
          {"TTYPE, from the right", 0, c8 + "TTYPE=T,20\n", "SIZE=30,12\nTEXTPOS=TR\n",
           DeformedTags("Y", "C", "TR") + L("<TA TT=T,R=11.4667>") + L("T 31.4667,287 あいう") +
               L("<TA SZ=3.00>") + L("<TA TT=T,R=4.5333>") + L("T 36,287 えお") +
               L("<TA SZ=5.00>") + L("<TA TT=T,R=4>") + L("T 40,287 か") +
               L("<TA TT=T,R=20>") + L("T 40,281 き")},
          {"TTYPE, vertical from the bottom", 0, h8 + "TTYPE=T,20\n", "SIZE=12,30\nTEXTPOS=BR\n",
           DeformedTags("T", "H", "BR") + L("<TA TT=T,R=11.4667>") + L("T 22,265.5333 あいう") +
               L("<TA SZ=3.00>") + L("<TA TT=T,R=4.5333>") + L("T 22,261 えお") +
               L("<TA SZ=5.00>") + L("<TA TT=T,R=4>") + L("T 22,257 か") +
               L("<TA TT=T,R=20>") + L("T 16,257 き")},
      });
}

// The Dqv piece mode (FONTE 2, its letters 2 mm along) cuts the lines of
// "ABCあいうえおかきDEFくけ" in a box of 30 mm where the font changes. A
// style of fonts that differ by script has its condensed lines fitted to
// the box of defined length as any condensed line, each piece taking its
// share, as the plain mode fits each whole line: "ABC" 6 mm and
// "あいうえおか" 24 mm (to 40), "き", "DEF", "くけ" (18 mm) spread to 30
// on the next; from the right (rule of the TTYPE length) they are set as
// composed. Before, each font piece was fitted to the length of the piece
// before it on its line, or of the line's first piece: the last piece of
// the first line, "あいうえおか", was squeezed into 6 mm.
TEST_F(PieceTumePage, FontPiecesOfADeformedLineAreSetAsThePlainModeSetsIt) {
  const std::string style = "CSIZE=5\nCH=C,0.8\nFONTE=2\n";
  auto lines = [](const char* x1, const char* x2, const char* x3, const char* x4,
                  const char* x5) {
    return L("<TA F=2_E>") + L("<TA TT=0>") + L(std::string("T ") + x1 + ",287 ABC") +
           L("<TA F=1>") + L(std::string("T ") + x2 + ",287 あいうえおか") +
           L(std::string("T ") + x3 + ",281 き") + L("<TA F=2_E>") +
           L(std::string("T ") + x4 + ",281 DEF") + L("<TA F=1>") +
           L(std::string("T ") + x5 + ",281 くけ");
  };
  ExpectPages(Run, "H:、。」\r\nT:「\r\n", "ABCあいうえおかきDEFくけ",
              {
                  {"in a box of defined length", 2, style, "SIZE=30,20\nTEXTPOS=TL\n",
                   DeformedTags("Y", "C", "TL") + L("<TA F=2_E>") + L("<TA TT=T,R=6>") +
                       L("T 10,287 ABC") + L("<TA F=1>") + L("<TA TT=T,R=24>") +
                       L("T 16,287 あいうえおか") + L("<TA TT=T,R=4>") + L("T 10,281 き") +
                       L("<TA F=2_E>") + L("<TA TT=T,R=10.8>") + L("T 16.4,281 DEF") +
                       L("<TA F=1>") + L("<TA TT=T,R=10.4>") + L("T 29.6,281 くけ")},
                  {"from the right, TTYPE", 2, style + "TTYPE=T,30\n", "SIZE=30,20\nTEXTPOS=TR\n",
                   DeformedTags("Y", "C", "TR") + lines("16", "40", "26", "32", "40")},
                  {"the plain mode", 0, style, "SIZE=30,20\nTEXTPOS=TL\n",
                   L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=C,R=0.8>") + L("<TA BP=TL>") +
                       L("<TA SZ=5>") + L("<TA F_E=2>") + L("<TA CP=0.00>") + L("<TA TT=T,R=30>") +
                       L("T 10,287 ABCあいうえおか") + L("<TA TT=T,R=30>") + L("T 10,281 きDEFくけ")},
              });
}

// A condensed continuation in a box of defined length is fitted to what
// is left of its first line after the text it continues: "かきく" goes on
// 3 mm after "あいう" (from 38 in a box from 20 to 80; vertically from
// 269 down to 227) and is spread over the 42 mm left; a second line is
// spread over the whole 60 mm. Before, the first line was spread over
// 60 mm from where it began, 18 mm past the box.
TEST_F(PieceTumePage, ACondensedContinuationIsFittedToTheRestOfItsLine) {
  const struct {
    const char* label;
    std::string styles;
    std::string a;
    std::string b;
    std::string page;
  } cases[] = {
      {"horizontal", "<STYLEDEF\nNAME=C\nFONT=1\nCSIZE=5\nCH=C,0.8\nLTYPE=G,1\n>\n",
       "STYLEREF=S\nSIZE=60,12\n", "STYLEREF=C\nSIZE=60,12\nLASTITEM=A,Y,3,0\n",
       textpage::StyleTags("TL") + L("T 20,287 あいう") + L("<TA CH=C,R=0.8>") +
           L("<TA TT=T,R=42>") + L("T 38,287 かきく") + textpage::StyleTags("TL") +
           L("T 20,237 あいう") + L("<TA CH=C,R=0.8>") + L("<TA TT=T,R=42>") +
           L("T 38,237 かきくけこさしすせそた") + L("<TA TT=T,R=60>") + L("T 20,231 ちつてと")},
      {"vertical",
       "<STYLEDEF\nNAME=C\nFONT=1\nCSIZE=5\nCH=H,0.8\nTY=T\nLTYPE=G,1\n>\n"
       "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nTY=T\nLTYPE=G,1\n>\n",
       "STYLEREF=V\nSIZE=12,60\n", "STYLEREF=C\nSIZE=12,60\nLASTITEM=A,T,3,0\n",
       textpage::StyleTags("TL", true) + L("T 20,287 あいう") + L("<TA CH=H,R=0.8>") +
           L("<TA TT=T,R=42>") + L("T 20,269 かきく") + textpage::StyleTags("TL", true) +
           L("T 26,237 あいう") + L("<TA CH=H,R=0.8>") + L("<TA TT=T,R=42>") +
           L("T 26,219 かきくけこさしすせそた") + L("<TA TT=T,R=60>") + L("T 20,237 ちつてと")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A", "B"},
        c.styles +
            Item("A", c.a + "XPOS=10,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n", "STANDARD,TOP") +
            Item("B", c.b, "STANDARD,CONT"));
    ASSERT_EQ(Run(def, "あいう,かきく\nあいう,かきくけこさしすせそたちつてと\n"), 0);
    EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
  const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
  EXPECT_LE(img.Darkest(20, 227, 30, 287), 60) << "the text is drawn";
}

// A line whose one character is of a larger inline size, past the line's
// end by less than half of it: the converter draws a character alone at
// its full width, so it begins the line below. Style F sets 3 mm
// characters; B goes on 3 mm after A's "あいうえおかきくけこさし1" (37.5
// mm) in a box 45 mm long from 10: "［M5］あ［" (5 mm) would have 4.5 mm
// left, from 50.5 to 55; it stands at the line start below (set from the
// right, A ends at the box's end, 55, and あ below it; vertically, the
// line to the left). Item C alone, 5 mm long, holds the same character.
// Record 2: B "あ［M5］い［" (8 mm) after A's 34.5 mm would pass the end by
// 0.5 mm in two pieces of one character each: "い" begins the line below.
// Before, the one character was squeezed to 4.5 mm (<TA TT=T,R=4.5>) and
// drawn 5 mm long, 0.5 mm past the box (before that, set from the right B
// stood at 55.5 and A moved left by the excess); and the pieces of one
// character were moved, not squeezed, over each other by 0.5 mm, then
// given shares of the squeeze (2.8125 and 4.6875 mm) that the converter
// does not draw.
TEST_F(PieceTumePage, OneLargerCharacterPastTheEndBeginsTheLineBelow) {
  const struct {
    const char* label;
    bool tate;
    const char* textPos;
    std::string page;
  } cases[] = {
      {"from the left", false, "TL",
       Tags("Y", "TL", "3") + L("<TA TT=0>") + L("T 10,287 あいうえおかきくけこさし1") +
           L("<TA SZ=5.00>") + L("T 10,283 あ") + L("<TA SZ=3.00>") + L("<TA SZ=5.00>") +
           L("T 70,287 あ") + L("<TA SZ=3.00>") + Tags("Y", "TL", "3") + L("<TA TT=0>") +
           L("T 10,237 あいうえおかきくけこさ1") + L("T 47.5,237 あ") + L("<TA SZ=5.00>") +
           L("T 10,233 い") + L("<TA SZ=3.00>")},
      {"from the right", false, "TR",
       Tags("Y", "TR", "3") + L("<TA TT=0>") + L("T 55,287 あいうえおかきくけこさし1") +
           L("<TA SZ=5.00>") + L("T 55,283 あ") + L("<TA SZ=3.00>") + L("<TA SZ=5.00>") +
           L("T 75,287 あ") + L("<TA SZ=3.00>") + Tags("Y", "TR", "3") + L("<TA TT=0>") +
           L("T 49,237 あいうえおかきくけこさ1") + L("T 55,237 あ") + L("<TA SZ=5.00>") +
           L("T 55,233 い") + L("<TA SZ=3.00>")},
      {"vertical", true, "TR",
       Tags("T", "TR", "3") + L("<TA TT=0>") + L("T 20,287 あいうえおかきくけこさし1") +
           L("<TA SZ=5.00>") + L("T 16,287 あ") + L("<TA SZ=3.00>") + L("<TA SZ=5.00>") +
           L("T 80,287 あ") + L("<TA SZ=3.00>") + Tags("T", "TR", "3") + L("<TA TT=0>") +
           L("T 20,237 あいうえおかきくけこさ1") + L("T 20,199.5 あ") + L("<TA SZ=5.00>") +
           L("T 16,237 い") + L("<TA SZ=3.00>")},
  };
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string style = std::string("STYLEREF=F\nCTRLCHAR=［］\nSIZE=") +
                              (c.tate ? "10,45\n" : "45,10\n");
    const std::string def = Definition(
        {"A", "B", "C"},
        std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=3\nLTYPE=G,1\nKINSOKU=3\n") + (c.tate ? "TY=T\n" : "") +
            ">\n" +
            Item("A", style + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + c.textPos + "\n",
                 "STANDARD,TOP") +
            Item("B", style + "LASTITEM=A," + (c.tate ? "T" : "Y") + ",3,0\n", "STANDARD,CONT") +
            Item("C", std::string("STYLEREF=F\nCTRLCHAR=［］\nSIZE=") + (c.tate ? "10,5" : "5,10") +
                          "\nXPOS=60,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + c.textPos + "\n"),
        "KINSOKUFILE=k.txt\n");
    ASSERT_EQ(Run(def, "あいうえおかきくけこさし1,［M5］あ［,［M5］あ［\nあいうえおかきくけこさ1,あ［M5］い［,\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(11, 279, 14, 282), 60) << "あ is drawn below";
      EXPECT_GE(img.Darkest(48, 283.5, 58, 287), 235) << "and nothing after A's line";
      rendered = true;
    }
  }
}

// The last line of a text of a fixed line length (TTYPE K or T, 35 mm in a
// box 50 mm long from 10), cut into pieces at an inline size change, is
// set as it is, not spread: "あいうえおかきくけこさし" (36 mm) is squeezed
// to 35; the last line "す［M4］せそ［た" is 3 + 8 + 3 = 14 mm, its pieces
// touching in order, from the left (10 to 24), from the right (46 to 60)
// and vertically down from 287. Before, the first piece of such a line was
// spread over the fixed length and drawn apart from the others (from the
// right, 26 mm before them, over the first line's start).
TEST_F(PieceTumePage, LastLineOfPiecesOfAFixedLengthIsNotSpread) {
  const struct {
    const char* label;
    const char* ttype;
    bool tate;
    const char* textPos;
    const char* value;
    std::string page;
  } cases[] = {
      {"K from the left", "K", false, "TL", "あいうえおかきくけこさしす［M4］せそ［た",
       L("<TA BX=10,276 60,287 BL>") + Tags("Y", "TL", "3") + L("<TA TT=T,R=35>") +
           L("T 10,287 あいうえおかきくけこさし") + L("<TA TT=0>") + L("T 10,283 す") +
           L("<TA SZ=4.00>") + L("T 13,283 せそ") + L("<TA SZ=3.00>") + L("T 21,283 た")},
      {"K from the right", "K", false, "TR", "あいうえおかきくけこさしす［M4］せそ［た",
       L("<TA BX=10,276 60,287 BL>") + Tags("Y", "TR", "3") + L("<TA TT=T,R=35>") +
           L("T 60,287 あいうえおかきくけこさし") + L("<TA TT=0>") + L("T 49,283 す") +
           L("<TA SZ=4.00>") + L("T 57,283 せそ") + L("<TA SZ=3.00>") + L("T 60,283 た")},
      {"T from the right", "T", false, "TR", "あいうえおかきくけこさしす［M4］せそ［た",
       L("<TA BX=10,276 60,287 BL>") + Tags("Y", "TR", "3") + L("<TA TT=T,R=35>") +
           L("T 60,287 あいうえおかきくけこさし") + L("<TA TT=0>") + L("T 49,283 す") +
           L("<TA SZ=4.00>") + L("T 57,283 せそ") + L("<TA SZ=3.00>") + L("T 60,283 た")},
      {"K vertical", "K", true, "TR", "あいうえおかきくけこさしす［M4］せそ［た",
       L("<TA BX=10,237 21,287 BL>") + Tags("T", "TR", "3") + L("<TA TT=T,R=35>") +
           L("T 21,287 あいうえおかきくけこさし") + L("<TA TT=0>") + L("T 17,287 す") +
           L("<TA SZ=4.00>") + L("T 17,284 せそ") + L("<TA SZ=3.00>") + L("T 17,276 た")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"},
        std::string("<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=3\nLTYPE=G,1\nTTYPE=") + c.ttype + ",35\n" +
            (c.tate ? "TY=T\n" : "") + ">\n" +
            Item("A", std::string("STYLEREF=F\nCTRLCHAR=［］\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nSIZE=") +
                          (c.tate ? "11,50" : "50,11") + "\nTEXTPOS=" + c.textPos + "\n"),
        "TEXTBOX=1\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(10, 280, 24, 283), 60) << "the last line is drawn";
      rendered = true;
    }
  }
}

// A run set across the line (an inline T in a horizontal line, Y in a
// vertical one) takes one character's room along the line, drawn whole: a
// squeezed or fitted line takes its squeeze in the gaps inside its other
// pieces, and the run moves on with the pieces before it. 5 mm characters
// in a box 23 mm long: "あい", the run "１２" (5 mm along, 10 mm across)
// and "うえ" make 25 mm, squeezed to 23 over the two inner gaps (1 mm
// each): あい from 10 to 19, the run from 19 to 24, うえ from 24 to 33; the
// next line 11 mm below the run's top. Set from the left, centred, from
// the right, vertically down from 287. Condensed to 0.8 (4 mm characters
// 3.2 along) in a box of 50 mm, a line of the run "三" and 15 characters
// (51.2 mm) is fitted to the box: 三 from 10 to 13.2, the rest 46.8 mm,
// with a right-align mark in it (the line stays: it fills the box) set
// from the start, the middle or the end. Before, the run stood where the
// unsqueezed pieces put it, over the piece after it, and a right-align
// mark moved the run by the 1.2 mm the line was too long.
TEST_F(PieceTumePage, ARunAcrossTheLineMovesWithTheSqueezeOfItsLine) {
  const std::string squeezed = "あい［T］１２［うえおか";
  const std::string fitted = "［T］三［」。＠ハイツ東京都千代田区丸の内京都府";
  const struct {
    const char* label;
    std::string style;
    std::string item;
    std::string value;
    std::string page;
  } cases[] = {
      {"from the left", "CSIZE=5\n", "SIZE=23,16\nTEXTPOS=TL\n", squeezed,
       L("<TA BX=10,271 33,287 BL>") + Tags("Y", "TL", "5") + L("<TA TT=T,R=9>") +
           L("T 10,287 あい") + L("<TA K=T>") + L("<TA TT=0>") + L("T 19,287 １２") +
           L("<TA K=Y>") + L("<TA TT=T,R=9>") + L("T 24,287 うえ") + L("<TA TT=0>") +
           L("T 10,276 おか")},
      {"centred", "CSIZE=5\n", "SIZE=23,16\nTEXTPOS=TC\n", squeezed,
       L("<TA BX=10,271 33,287 BL>") + Tags("Y", "TC", "5") + L("<TA TT=T,R=9>") +
           L("T 14.5,287 あい") + L("<TA K=T>") + L("<TA TT=0>") + L("T 21.5,287 １２") +
           L("<TA K=Y>") + L("<TA TT=T,R=9>") + L("T 28.5,287 うえ") + L("<TA TT=0>") +
           L("T 21.5,276 おか")},
      {"from the right", "CSIZE=5\n", "SIZE=23,16\nTEXTPOS=TR\n", squeezed,
       L("<TA BX=10,271 33,287 BL>") + Tags("Y", "TR", "5") + L("<TA TT=T,R=9>") +
           L("T 19,287 あい") + L("<TA K=T>") + L("<TA TT=0>") + L("T 24,287 １２") +
           L("<TA K=Y>") + L("<TA TT=T,R=9>") + L("T 33,287 うえ") + L("<TA TT=0>") +
           L("T 33,276 おか")},
      {"vertical, from the top right", "CSIZE=5\nTY=T\n", "SIZE=16,23\nTEXTPOS=TR\n",
       "あい［Y］１２［うえおか",
       L("<TA BX=10,264 26,287 BL>") + Tags("T", "TR", "5") + L("<TA TT=T,R=9>") +
           L("T 26,287 あい") + L("<TA K=Y>") + L("<TA TT=0>") + L("T 26,278 １２") +
           L("<TA K=T>") + L("<TA TT=T,R=9>") + L("T 26,273 うえ") + L("<TA TT=0>") +
           L("T 15,287 おか")},
      {"condensed, fitted, the mark to the start", "CSIZE=4\nCH=C,0.8\n",
       "SIZE=50,14\nTEXTPOS=BC\nRIGHTALIGN=＠\nRIGHTALIGNMODE=L\n", fitted,
       L("<TA BX=10,273 60,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") +
           L("<TA CH=C,R=0.8>") + L("<TA BP=BC>") + L("<TA SZ=4>") + L("<TA CP=0.00>") +
           L("<TA K=T>") + L("<TA TT=0>") + L("T 11.6,278 三") + L("<TA K=Y>") +
           L("<TA TT=T,R=46.8>") + L("T 36.6,278 」。ハイツ東京都千代田区丸の内") +
           L("<TA TT=T,R=50>") + L("T 35,273 京都府")},
      {"condensed, fitted, the mark to the end", "CSIZE=4\nCH=C,0.8\n",
       "SIZE=50,14\nTEXTPOS=BC\nRIGHTALIGN=＠\n", fitted,
       L("<TA BX=10,273 60,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") +
           L("<TA CH=C,R=0.8>") + L("<TA BP=BC>") + L("<TA SZ=4>") + L("<TA CP=0.00>") +
           L("<TA K=T>") + L("<TA TT=0>") + L("T 11.6,278 三") + L("<TA K=Y>") +
           L("<TA TT=T,R=46.8>") + L("T 36.6,278 」。ハイツ東京都千代田区丸の内") +
           L("<TA TT=T,R=50>") + L("T 35,273 京都府")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(
        {"A"}, "<STYLEDEF\nNAME=F\nFONT=1\n" + c.style + "LTYPE=G,1\n>\n" +
                   Item("A", "STYLEREF=F\nCTRLCHAR=［］\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" + c.item),
        "TEXTBOX=1\n");
    ASSERT_EQ(Run(def, c.value + "\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    if (!rendered) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(19, 277, 24, 287), 60) << "the run is drawn";
      rendered = true;
    }
  }
}


// A continuation that begins with a run set across the line, after its
// related text on the same line: "大阪府大阪市北区" (4 mm characters, 32
// mm) in a 40 mm line, the continuation 3 mm after it: the run "三" (4 mm
// along) and "、", kept on the line, would pass its end by 3 mm. The run
// is drawn whole and takes no share of the squeeze; "、" alone could take
// only half of its 4 mm, so the run and "、" begin the line below
// together, with the text after them; vertically the column to the left.
// Before the run took a share by its length and "、" was drawn over it;
// then "、" took the whole 3 mm, squeezed to a quarter of its width.
TEST_F(PieceTumePage, ARunAcrossTheLineTakesNoShareOfTheSqueezeAfterRelatedText) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\n");
  const struct {
    const char* label;
    bool tate;
    const char* value;
    std::string page;
  } cases[] = {
      {"from the top left", false, "大阪府大阪市北区,［T］三［、大阪府大阪市北区梅田",
       L("<TA BX=10,267 50,287 BL>") + Tags("Y", "TL", "4") + L("<TA TT=0>") +
           L("T 10,287 大阪府大阪市北区") + L("<TA BX=10,267 50,287 BL>") + L("<TA K=T>") +
           L("T 10,282 三") + L("<TA K=Y>") + L("T 14,282 、大阪府大阪市北区") +
           L("T 10,277 梅田")},
      {"vertical, from the top right", true, "大阪府大阪市北区,［Y］三［、大阪府大阪市北区梅田",
       L("<TA BX=10,247 30,287 BL>") + Tags("T", "TR", "4") + L("<TA TT=0>") +
           L("T 30,287 大阪府大阪市北区") + L("<TA BX=10,247 30,287 BL>") + L("<TA K=Y>") +
           L("T 25,287 三") + L("<TA K=T>") + L("T 25,283 、大阪府大阪市北区") +
           L("T 20,287 梅田")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectContinuationPage(c.tate, 40, 20, c.value, c.page);
  }
}


// A continuation whose first line, cut into pieces, has too few gaps
// inside its pieces for its squeeze: "あいうえおか" (4 mm characters, 24
// mm) in a 35 mm line, the continuation 3 mm after it: "佐藤" (3 mm), "・"
// (4 mm) and "ー" (kept on the line) would be 14 mm in the 8 mm left. The
// converter spaces only the characters of a piece (a piece of one
// character is drawn at its full width), and the one gap inside "佐藤"
// cannot take 6 mm: "藤" begins the line below with "・" and "ー"; "佐" stays
// at 37 to 40; vertically the column to the left. Before, the gap took it
// all: "佐藤" was drawn 0 mm long, "・" over it at 37; then each character
// was given a share of the squeeze, and "ー", drawn at its full width,
// reached 1.7 mm past the box.
TEST_F(PieceTumePage, PiecesWithTooFewGapsForTheirSqueezeGoOnBelow) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\n");
  const struct {
    const char* label;
    bool tate;
    std::string page;
  } cases[] = {
      {"from the top left", false,
       L("<TA BX=10,273 45,287 BL>") + Tags("Y", "TL", "4") + L("<TA TT=0>") +
           L("T 10,287 あいうえおか") + L("<TA BX=10,273 45,287 BL>") + L("<TA SZ=3.00>") +
           L("T 37,287 佐") + L("T 10,282 藤") + L("<TA SZ=4.00>") + L("<TA SZ=4.00>") +
           L("T 13,282 ・") + L("<TA SZ=4.00>") + L("T 17,282 ー")},
      {"vertical, from the top right", true,
       L("<TA BX=10,252 24,287 BL>") + Tags("T", "TR", "4") + L("<TA TT=0>") +
           L("T 24,287 あいうえおか") + L("<TA BX=10,252 24,287 BL>") + L("<TA SZ=3.00>") +
           L("T 24,260 佐") + L("T 19,287 藤") + L("<TA SZ=4.00>") + L("<TA SZ=4.00>") +
           L("T 19,284 ・") + L("<TA SZ=4.00>") + L("T 19,280 ー")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectContinuationPage(c.tate, 35, 14, "あいうえおか,［M3］佐藤［［Q16］・［ー", c.page);
    if (!rendered) {
      // Converted and rendered: "佐" and the line below are drawn, nothing
      // right of the box (45).
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(37, 284, 40, 287), 60) << "佐 is drawn";
      EXPECT_LE(img.Darkest(17, 279, 21, 282), 60) << "ー is drawn below";
      EXPECT_GE(img.Darkest(45.5, 273, 55, 287), 235) << "nothing right of the box";
      rendered = true;
    }
  }
}
