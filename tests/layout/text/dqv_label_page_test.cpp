// Inline labels of the Dqv main mode on whole pages through DqvVuskMain:
// "￥" with a style label and its argument changes the size, the fonts or
// the condensing of what follows it, and the page file carries what the
// lines were broken for: the label's tag before the text after it (a new
// piece of the line), the style's own values stated again at the item's
// end. Before, the lines were broken for the label's values and written
// in the style's. The label "文章内データ" (the table's first) is taken out
// of the text like the others; before, it was printed and measured.
//
// Item A is 12 mm wide, style F sets 4 mm characters 4 mm apart (a line
// holding larger characters: as far as they are high).
#include <cstdio>
#include <string>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace {

using pagerun::L;
using textpage::Definition;
using textpage::Item;

class DqvLabelPage : public textpage::TextPageTest {
 protected:
  // Runs def on data through DqvVuskMain, on the font tables (the mode
  // reads a spacing table too: an empty one).
  // type 1: the operating system's metrics.
  static int RunDqv(const std::string& def, const std::string& data, int type = 0) {
    runtest::WriteFile("spacepit.tbl", "");
    runtest::WriteFile("text.def", pagerun::Crlf(def));
    runtest::WriteFile("text.csv", data);
    return DqvVuskMain(const_cast<char*>("text.def"), const_cast<char*>("text.csv"), "", 0,
                       nullptr, 1, type, const_cast<char*>(""));
  }
};

// The page of one record of A, whose lines are given (the first after
// the spreading tag tt of the style's); the block's record information
// follows, as the Dqv main mode writes it.
std::string PageOf(const std::string& lines, const std::string& tt = L("<TA TT=0>")) {
  return pagerun::kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
         L("<TA SZ=4>") + L("<TA CP=0.00>") + tt + lines +
         L("<HD BLKINFO=10.00,247.00,100.00,40.00,0>") + L("<HD BLKKEY>");
}

}  // namespace

TEST_F(DqvLabelPage, StyleLabelsReachThePageFile) {
  const std::string def =
      Definition({"A"}, "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\n>\n" +
                            Item("A", "STYLEREF=F\nSIZE=12,40\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                                      "TEXTPOS=TL\n"));
  const struct {
    const char* value;
    std::string lines;
  } cases[] = {
      // 8 mm characters: "い" ends the first line, "う" and "え" a line
      // each, 8 mm below the line before (8 mm high).
      {"あ￥文字サイズ（8）いうえ", L("T 10,287 あ") + L("<TA SZ=8.00>") + L("T 14,287 い") +
                                   L("T 10,279 う") + L("T 10,271 え") + L("<TA SZ=4.00>")},
      // A line holding characters larger than the size in force at its
      // end (a label gave the size back, or condensed the larger ones
      // along the line) is as high as they are: the next line stands 8 mm
      // below its top. Before, the pitch came from the size at the line's
      // end (4 mm): "うえお" was set over "い", "えおか" over "いう".
      {"あ￥文字サイズ（8）い￥文字サイズ（4）うえおか",
       L("T 10,287 あ") + L("<TA SZ=8.00>") + L("T 14,287 い") + L("<TA SZ=4.00>") +
           L("T 10,279 うえお") + L("T 10,275 か") + L("<TA SZ=4.00>")},
      {"あ￥文字サイズ（8）￥長体（50）いう￥文字サイズ（4）￥長体（0）えおか",
       L("T 10,287 あ") + L("<TA SZ=8.00>") + L("<TA CH=C,R=0.5>") + L("T 14,287 いう") +
           L("<TA SZ=4.00>") + L("<TA CH=0>") + L("T 10,279 えおか") + L("<TA SZ=4.00>") +
           L("<TA CH=0>")},
      // Condensed to half: four characters in the 8 mm after "あ".
      {"あ￥長体（50）いうえお",
       L("T 10,287 あ") + L("<TA CH=C,R=0.5>") + L("T 14,287 いうえお") + L("<TA CH=0>")},
      {"あ￥平体（25）いう",
       L("T 10,287 あ") + L("<TA CH=H,R=0.75>") + L("T 14,287 いう") + L("<TA CH=0>")},
      // The fonts, and a label right after another.
      {"あ￥和書体（2）￥欧書体（3）いう", L("T 10,287 あ") + L("<TA F=2>") + L("<TA F_E=3>") +
                                          L("T 14,287 いう") + L("<TA F=1>") + L("<TA F_E=0>")},
      // No tags for a label that changes no style; the data label goes.
      {"あ￥文字色（1）いう", L("T 10,287 あいう")},
      {"あ￥文章内データ（x）いう", L("T 10,287 あいう")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(RunDqv(def, std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), PageOf(c.lines));
    EXPECT_EQ(Log(), "");
  }
}

// A line cut at a label that has no room left in its area goes on whole
// in the next area of the chain, as the fit set it: A's first area holds
// two lines, the third ("き", then "くけ" at 3 mm) stands in the NEXT area
// 30 mm to the right. Before, "き" was written below the first area and
// only the piece after the label went on in the next. The fit of the NEXT
// area goes on in the size a label set before it: with areas of one line,
// "あいう" and "え" at 2 mm (14 mm, squeezed to 12 in the three gaps of
// "あいう": 10 and 2 mm) fill the first, "おかきくけ" at 2 mm (10 mm) the
// next. Before, the NEXT area was fitted at 4 mm (two lines): the record
// was logged as an overflow and set in the first area.
TEST_F(DqvLabelPage, LineCutAtALabelGoesOnWholeInTheNextArea) {
  const struct {
    int height;
    const char* value;
    std::string lines;
  } cases[] = {
      {8, "あいうえおかき￥文字サイズ（3）くけ",
       L("T 10,287 あいう") + L("T 10,283 えおか") + L("T 40,287 き") + L("<TA SZ=3.00>") +
           L("T 44,287 くけ") + L("<TA SZ=4.00>")},
      {4, "あいう￥文字サイズ（2）えおかきくけ",
       L("<TA TT=T,R=10>") + L("T 10,287 あいう") + L("<TA SZ=2.00>") + L("<TA TT=T,R=2>") +
           L("T 20,287 え") + L("<TA TT=0>") + L("T 40,287 おかきくけ") + L("<TA SZ=4.00>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string h = std::to_string(c.height);
    const std::string def = Definition(
        {"A"}, "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=4\n>\n" +
                   Item("A", "STYLEREF=F\nSIZE=12," + h + "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n"
                             "NEXT\nSIZE=12," + h + "\nXPOS=30,L,P,L\nYPOS=0,T,P,T\n"),
        "ERRMODE=1000\n");
    ASSERT_EQ(RunDqv(def, std::string(c.value) + "\n"), 0) << Log();
    EXPECT_EQ(Page(), c.height == 8 ? PageOf(c.lines) : PageOf(c.lines, ""));
    EXPECT_EQ(Log(), "");
  }
}

// The labels 外字 and 連文字 stand for one character each, an em of the
// size in force, in the composer and at the line's end alike: its em stays
// blank on the line ("　"), which is drawn as long as it was measured. In
// a 40 mm box at 5 mm, "東京￥外字（ABC）都港区芝公園" is 8 em before 園,
// which begins the next line; so is it with 連文字. Before, 外字 was measured
// and dropped (the line "東京都港区芝公" drawn 35 mm long), 連文字 counted
// nothing in the composer and an em at the line's end ("東京都港区芝公園" on
// one line). In the whole-text measure (SetDqvMode(1) with the operating
// system's metrics) the labels are taken out of the text and act as they
// do in the composer: a label of no style is neither measured nor printed,
// a size label sets what follows it at its size (the line cut there into
// pieces), 外字 is an em; in a 50 mm box the text fits on one line. Before,
// the labels' bytes were measured as text (a false overflow, nothing
// written) and printed. Vertically the same.
TEST_F(DqvLabelPage, LabelsOfACharacterAndLabelsInTheWholeTextMeasure) {
  const std::string style = "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\n>\n<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nTY=T\n>\n";
  const std::string tags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                           L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  const std::string tagsV = L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                            L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  // The block's record information (the interactive mode states the page's
  // room for it).
  const std::string tail = L("<HD BLKINFO=10.00,247.00,100.00,40.00,0>") + L("<HD BLKKEY>");
  const std::string tailWhole = L("<HD BLKINFO=10.00,-10.00,210.00,297.00,0>") + L("<HD BLKKEY>");
  const struct {
    bool whole;  // the whole-text measure
    bool tate;
    int along;   // the box's length
    const char* value;
    std::string lines;
  } cases[] = {
      {false, false, 40, "東京￥外字（ABC）都港区芝公園",
       tags + L("T 10,287 東京　都港区芝公") + L("T 10,282 園")},
      {false, false, 40, "東京￥連文字（AB）都港区芝公園",
       tags + L("T 10,287 東京　都港区芝公") + L("T 10,282 園")},
      {false, true, 40, "東京￥外字（ABC）都港区芝公園",
       tagsV + L("T 20,287 東京　都港区芝公") + L("T 15,287 園")},
      {true, false, 40, "東京￥文字色（赤）都", tags + L("T 10,287 東京都")},
      {true, false, 40, "東京￥文字サイズ（2）都港区芝公園四丁目",
       tags + L("T 10,287 東京") + L("<TA SZ=2.00>") + L("T 20,287 都港区芝公園四丁目") + L("<TA SZ=5.00>")},
      {true, false, 50, "東京￥外字（ABC）都港区芝公園", tags + L("T 10,287 東京　都港区芝公園")},
      {true, true, 40, "東京￥斜体（1）都", tagsV + L("T 20,287 東京都")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.whole ? " whole" : "") + (c.tate ? " vertical" : ""));
    const std::string size = c.tate ? "10," + std::to_string(c.along) : std::to_string(c.along) + ",10";
    const std::string def = Definition(
        {"A"}, style + Item("A", std::string("STYLEREF=") + (c.tate ? "V" : "F") + "\nSIZE=" + size +
                                     "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + (c.tate ? "TR" : "TL") + "\n"),
        "ERRMODE=1000\nTEXTBOX=1\n");
    std::remove("ERR_u.LOG");
    if (c.whole) SetDqvMode(1);
    ASSERT_EQ(RunDqv(def, std::string(c.value) + "\n", c.whole ? 1 : 0), 0) << Log();
    const std::string page = Page();
    const std::string box = c.tate ? "<TA BX=10," + std::to_string(287 - c.along) + " 20,287 BL>"
                                   : "<TA BX=10,277 " + std::to_string(10 + c.along) + ",287 BL>";
    EXPECT_EQ(page, pagerun::kHead + L(box) + c.lines + (c.whole ? tailWhole : tail));
    EXPECT_EQ(Log(), "");
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
}
