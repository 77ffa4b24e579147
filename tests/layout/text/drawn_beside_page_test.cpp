// Texts that follow one another on a line, drawn where the engine set them:
// a condensed or flattened text (CH) with another text after it on its
// line (the next link of a chain, an affix in a style of its own, the
// next item of a group block), affixes drawn in a style of their own
// after an item of another style, and texts of a size of their own for
// Latin letters and digits (CSIZEE, CSIZEN). Each page is run through OrlathMain4
// with its boxes stated (TEXTBOX=1), converted, rendered, and the ink of
// every text held against its box and its neighbours.
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/job_run.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using textpage::Definition;
using textpage::Item;

class DrawnBesidePage : public textpage::TextPageTest {
 protected:
  // Runs def on data: the run answers 0 and logs nothing; every text of
  // the page drawn inside its box and over no other. The page.
  std::string ExpectDrawnBeside(const std::string& def, const std::string& data) {
    EXPECT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string page = Page();
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm()))
      ADD_FAILURE() << f << "\n" << page;
    return page;
  }

  // The same without holding the ink to the character boxes the page file
  // sets: rotated Latin letters larger than the line's characters reach
  // across past the line (inside the box).
  std::string ExpectDrawnInBoxes(const std::string& def, const std::string& data) {
    EXPECT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string page = Page();
    pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::DrawInk(ink, page), "");
    std::vector<std::string> faults = pageink::DrawnOverDrawn(ink);
    for (const std::string& f : pageink::DrawnOutsideItsBox(ink)) faults.push_back(f);
    for (const std::string& f : faults) ADD_FAILURE() << f << "\n" << page;
    return page;
  }

  // The same for the items of a group block, whose texts flow past the
  // boxes of their entries: every text drawn inside the block's rectangle
  // (mm, the page's corners) and over no other.
  std::string ExpectDrawnInBlock(const std::string& def, const std::string& data,
                                 const pageink::Rect& block) {
    EXPECT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string page = Page();
    pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::DrawInk(ink, page), "");
    std::vector<std::string> faults = pageink::DrawnOverDrawn(ink);
    for (const std::string& f : pageink::DrawnPastWritten(ink)) faults.push_back(f);
    const double tol = pageink::kDrawnTolerance;
    for (const pageink::Text& t : ink.texts)
      if (t.drawn.x1 < block.x1 - tol || t.drawn.x2 > block.x2 + tol || t.drawn.y1 < block.y1 - tol ||
          t.drawn.y2 > block.y2 + tol)
        faults.push_back(pageink::Describe(t) + " drawn " + pageink::Describe(t.drawn) +
                         " outside the block " + pageink::Describe(block));
    for (const std::string& f : faults) ADD_FAILURE() << f << "\n" << page;
    return page;
  }
};

// A chain of three links (A, B continuing A, C continuing B) in an 85 mm
// box (vertically 45 mm) of the style given, from the anchor given.
std::string Chain(bool tate, const std::string& style, const std::string& textPos) {
  const std::string size = tate ? "SIZE=14,45\n" : "SIZE=85,14\n";
  const std::string dir = tate ? "T" : "Y";
  return Definition(
      {"A", "B", "C"},
      "<STYLEDEF\nNAME=CH\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + style + (tate ? "TY=T\n" : "") + ">\n" +
          Item("A", "STYLEREF=CH\n" + size + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos + "\n",
               "STANDARD,TOP") +
          Item("B", "STYLEREF=CH\n" + size + "LASTITEM=A," + dir + ",0,0\n", "STANDARD,CONT") +
          Item("C", "STYLEREF=CH\n" + size + "LASTITEM=B," + dir + ",0,0\n", "STANDARD,CONT"),
      "TEXTBOX=1\n");
}

// One affix item A of the type given, in a box of the size given at the
// block's corner, its value in style CH (the style lines given) and its
// affixes (the item lines given) in the 4 mm style SA.
std::string AffixItem(bool tate, const std::string& style, const std::string& type,
                      const std::string& size, const std::string& textPos,
                      const std::string& affixes) {
  const std::string dir = tate ? "TY=T\n" : "";
  return Definition({"A"},
                    "<STYLEDEF\nNAME=CH\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + style + dir + ">\n" +
                        "<STYLEDEF\nNAME=SA\nFONT=1\nCSIZE=4\n" + dir + ">\n" +
                        Item("A", "STYLEREF=CH\nSIZE=" + size + "\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=" +
                                      textPos + "\n" + affixes,
                             type),
                    "TEXTBOX=1\n");
}

// A group block (GTYPE 3, two columns) whose first item A is in style CH
// (the lines given) and whose second item B follows it in the plain 5 mm
// style.
std::string GroupPair(bool tate, const std::string& style) {
  const std::string dir = tate ? "TY=T\n" : "";
  const std::string pos = tate ? "TEXTPOS=TR\n" : "TEXTPOS=TL\n";
  auto item = [](const std::string& name, const std::string& lines) {
    return "<ITEMDEF\nNAME=" + name + "\nTYPE=STANDARD\n" + lines + ">\n";
  };
  const std::string block =
      "<ITEMDEF\nNAME=BK\nTYPE=BLOCK\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n" +
      std::string(tate ? "SIZE=24,85\n" : "SIZE=85,24\n") +
      "GTYPE=3\nMCOL=2,40,5,L\n<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>\n>\n";
  std::string def = Definition(
      {"A", "B"},
      "<STYLEDEF\nNAME=CH\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + style + dir + ">\n" +
          "<STYLEDEF\nNAME=P\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + dir + ">\n" +
          item("IA", "STYLEREF=CH\nSIZE=1,1\n" + pos +
                         (tate ? "XPOS=0,R,P,R\n" : "XPOS=0,L,P,L\n") + "YPOS=0,T,P,T\n") +
          item("IB", "STYLEREF=P\nSIZE=1,1\n" + pos + "XPOS=0,L,A,R\nYPOS=0,T,A,T\n") + block,
      "TEXTBOX=1\n", "BLKITEM=BK\n");
  return def;
}

// Item Y in a style with half-width punctuation (YAKUH) first, then the
// affix item A of the type given, the value in style V (the lines given),
// its affixes (the item lines given) in the plain style SA of the size
// given.
std::string AfterYakuh(bool tate, const std::string& type, const std::string& valueStyle,
                       const std::string& affixSize, const std::string& textPos,
                       const std::string& affixes) {
  const std::string dir = tate ? "TY=T\n" : "";
  const std::string size = tate ? "SIZE=12,60\n" : "SIZE=60,12\n";
  return Definition(
      {"Y", "A"},
      "<STYLEDEF\nNAME=SY\nFONT=1\nCSIZE=4\nYAKUH=1\n" + dir + ">\n" +
          "<STYLEDEF\nNAME=V\nFONT=1\nLTYPE=G,1\n" + valueStyle + dir + ">\n" +
          "<STYLEDEF\nNAME=SA\nFONT=1\nCSIZE=" + affixSize + "\n" + dir + ">\n" +
          Item("Y", "STYLEREF=SY\n" + size + "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n") +
          Item("A", "STYLEREF=V\n" + size + (tate ? "XPOS=20,L,P,L\nYPOS=0,T,P,T\n" : "XPOS=0,L,P,L\nYPOS=-20,T,P,T\n") +
                        "TEXTPOS=" + textPos + "\n" + affixes,
               type),
      "TEXTBOX=1\n");
}

// Where GroupPair's block stands on the page.
pageink::Rect GroupBlock(bool tate) {
  return tate ? pageink::Rect{15, 197, 39, 282} : pageink::Rect{15, 258, 100, 282};
}

// The text lines of a page and the fitting (TT) in force before each, in
// order: "TT=T,R=6 T 10,287 東 | ...".
std::string Placed(const std::string& page) {
  std::string out;
  std::string tt;
  for (size_t from = 0; from < page.size();) {
    size_t end = page.find("\r\n", from);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(from, end - from);
    from = end + 2;
    if (line.rfind("<TA TT=", 0) == 0) tt = line.substr(4, line.size() - 5);
    if (line.rfind("T ", 0) != 0) continue;
    if (!out.empty()) out += " | ";
    out += tt + " " + line;
  }
  return out;
}

}  // namespace

// The links of a chain in a condensed (C 1.2) or flattened (H 0.8, 1.2)
// style, from every anchor: each link is fitted to what its own text
// takes, the next link follows it; the last link, set from the start,
// takes the rest of the line, and a first link alone on its line (record
// 2, the others blank) is fitted to the box. Before, every link was written fitted
// to the room left to the line's end: 山田 stood at the box's end and
// 佐藤商店 was drawn off the page, or (set from the end) the first link
// before the page's left edge.
TEST_F(DrawnBesidePage, CondensedChainLinksKeepTheirOwnLength) {
  const struct {
    bool tate;
    const char* style;
    const char* textPos;
    const char* placed;
  } cases[] = {
      {false, "CH=C,1.2\n", "TL",
       "TT=T,R=6 T 10,287 東 | TT=T,R=12 T 16,287 山田 | TT=T,R=67 T 28,287 佐藤商店 | "
       "TT=T,R=85 T 10,237 東"},
      {false, "CH=C,1.2\n", "BR",
       "TT=T,R=6 T 59,273 東 | TT=T,R=12 T 71,273 山田 | TT=T,R=24 T 95,273 佐藤商店 | "
       "TT=T,R=85 T 95,223 東"},
      {false, "CH=C,1.2\n", "TR",
       "TT=T,R=6 T 59,287 東 | TT=T,R=12 T 71,287 山田 | TT=T,R=24 T 95,287 佐藤商店 | "
       "TT=T,R=85 T 95,237 東"},
      {false, "CH=C,0.7\n", "TL",
       "TT=T,R=3.5 T 10,287 東 | TT=T,R=7 T 13.5,287 山田 | TT=T,R=74.5 T 20.5,287 佐藤商店 | "
       "TT=T,R=85 T 10,237 東"},
      {true, "CH=H,0.8\n", "TR",
       "TT=T,R=4 T 24,287 東 | TT=T,R=8 T 24,283 山田 | TT=T,R=33 T 24,275 佐藤商店 | "
       "TT=T,R=45 T 24,237 東"},
      {true, "CH=H,1.2\n", "TR",
       "TT=T,R=6 T 24,287 東 | TT=T,R=12 T 24,281 山田 | TT=T,R=27 T 24,269 佐藤商店 | "
       "TT=T,R=45 T 24,237 東"},
      {true, "CH=H,0.8\n", "BL",
       "TT=T,R=4 T 10,266 東 | TT=T,R=8 T 10,258 山田 | TT=T,R=16 T 10,242 佐藤商店 | "
       "TT=T,R=45 T 10,192 東"},
      {true, "CH=C,0.7\n", "TR",
       "TT=T,R=5 T 24,287 東 | TT=T,R=10 T 24,282 山田 | TT=T,R=30 T 24,272 佐藤商店 | "
       "TT=T,R=45 T 24,237 東"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + c.textPos + (c.tate ? " vertical" : ""));
    const std::string page =
        ExpectDrawnBeside(Chain(c.tate, c.style, c.textPos), "東,山田,佐藤商店\n東,,\n");
    EXPECT_EQ(Placed(page), c.placed);
  }
}

// The value of an affix item in a condensed or flattened style, its affixes
// in a style of their own: the value is fitted to what it takes, the
// suffix follows it. Before, the value was spread to the box's end, over
// its suffix (貞温 over 御中). A value of two lines: the first, after the
// prefix, is fitted to what it takes, as is the last, before the suffix.
TEST_F(DrawnBesidePage, CondensedValueBeforeItsSuffix) {
  const struct {
    bool tate;
    const char* style;
    const char* type;
    const char* size;
    const char* textPos;
    const char* affixes;
    const char* value;
    const char* placed;
  } cases[] = {
      {false, "CH=C,0.7\n", "POSTFIXED", "60,8", "ML", "STR=御中\nSTYLEREF_A=SA\n", "貞温",
       "TT=T,R=7 T 15,278 貞温 | TT=0 T 22,278 御中"},
      {false, "CH=C,1.2\n", "POSTFIXED", "60,8", "TL", "STR=御中\nSTYLEREF_A=SA\n", "貞温",
       "TT=T,R=12 T 15,282 貞温 | TT=0 T 27,282 御中"},
      {false, "CH=C,0.7\n", "D_STANDARD", "60,8", "BR", "STR=￥\nSTYLEREF_B=SA\nSTR_A=）\nSTYLEREF_A=SA\n",
       "１２３！", "TT=0 T 57,274 ￥ | TT=T,R=14 T 71,274 １２３！ | TT=0 T 75,274 ）"},
      {false, "CH=C,0.7\n", "D_STANDARD", "60,8", "TL", "STR=￥\nSTYLEREF_B=SA\nSTR_A=）\nSTYLEREF_A=SA\n",
       "１２３！", "TT=0 T 15,282 ￥ | TT=T,R=14 T 19,282 １２３！ | TT=0 T 33,282 ）"},
      {true, "CH=H,0.8\n", "D_STANDARD", "8,60", "TR", "STR=〒\nSTYLEREF_B=SA\nSTR_A=様\nSTYLEREF_A=SA\n",
       "東京都", "TT=0 T 23,282 〒 | TT=T,R=12 T 23,278 東京都 | TT=0 T 23,266 様"},
      {true, "CH=H,0.8\n", "D_STANDARD", "8,60", "MR", "STR=〒\nSTYLEREF_B=SA\nSTR_A=様\nSTYLEREF_A=SA\n",
       "東京都", "TT=0 T 23,262 〒 | TT=T,R=12 T 23,258 東京都 | TT=0 T 23,246 様"},
      {false, "CH=C,0.7\n", "D_STANDARD", "40,14", "TL", "STR=〒\nSTYLEREF_B=SA\nSTR_A=様\nSTYLEREF_A=SA\n",
       "北海道札幌市中央区北一条",
       "TT=0 T 15,282 〒 | TT=T,R=31.5 T 19,282 北海道札幌市中央区 | TT=T,R=10.5 T 15,276 北一条 | TT=0 T 25.5,276 様"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.style + c.textPos);
    const std::string page = ExpectDrawnBeside(
        AffixItem(c.tate, c.style, c.type, c.size, c.textPos, c.affixes), std::string(c.value) + "\n");
    EXPECT_EQ(Placed(page), c.placed);
  }
}

// The first item of a group block in a condensed or flattened style: the
// next item follows what it takes. Before, it was spread to the column's
// end, over the next item.
TEST_F(DrawnBesidePage, CondensedFirstItemOfAGroupBlock) {
  const struct {
    bool tate;
    const char* style;
    const char* placed;
  } cases[] = {
      {false, "CH=C,0.7\n", "TT=T,R=7 T 15,282 東山 | TT=0 T 22,282 佐藤商店"},
      {false, "CH=H,0.8\n", "TT=T,R=10 T 15,282 東山 | TT=0 T 25,282 佐藤商店"},
      {false, "CH=C,1.2\n", "TT=T,R=12 T 15,282 東山 | TT=0 T 27,282 佐藤商店"},
      {true, "CH=C,0.7\n", "TT=T,R=10 T 39,282 東山 | TT=0 T 39,272 佐藤商店"},
      {true, "CH=H,0.8\n", "TT=T,R=8 T 39,282 東山 | TT=0 T 39,274 佐藤商店"},
      {true, "CH=C,1.2\n", "TT=T,R=10 T 39,282 東山 | TT=0 T 39,272 佐藤商店"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + (c.tate ? " vertical" : ""));
    const std::string page =
        ExpectDrawnInBlock(GroupPair(c.tate, c.style), "東山,佐藤商店\n", GroupBlock(c.tate));
    EXPECT_EQ(Placed(page), c.placed);
  }
}

// An affix in a style of its own is measured at its style's widths, as it
// is drawn, whatever the item before left: after an item whose style sets
// punctuation at half width (YAKUH), the ） of a plain 4 mm suffix was
// measured half width and 松前守夫 ended on it; a vertical （株） at 6 mm
// before a value of a size range and spacing was measured otherwise than
// drawn and the value drawn over it. The item before with a value and
// blank.
TEST_F(DrawnBesidePage, AffixAfterAnItemOfHalfWidthPunctuation) {
  const std::string both = "STR=〒\nSTYLEREF_B=SA\nSTR_A=）\nSTYLEREF_A=SA\n";
  const std::string prefix = "STR=（株）\nSTYLEREF_B=SA\n";
  const std::string range = "CSIZE=3,1.5\nCP=0.5\nKAIHI=CS\n";
  const struct {
    bool tate;
    const char* type;
    std::string valueStyle;
    const char* affixSize;
    const char* textPos;
    std::string affixes;
    const char* value;
    const char* placed;
  } cases[] = {
      {false, "D_STANDARD", "CSIZE=5\n", "4", "BR", both, "松前守夫",
       "TT=0 T 46,255 〒 | TT=0 T 66,255 松前守夫 | TT=0 T 70,255 ）"},
      {false, "D_STANDARD", "CSIZE=5\n", "4", "TL", both, "松前守夫",
       "TT=0 T 10,267 〒 | TT=0 T 14,267 松前守夫 | TT=0 T 34,267 ）"},
      {true, "PREFIXED", range, "6", "TR", prefix, "東西南北商事",
       "TT=0 T 42,287 （株） | TT=0 T 42,269 東西南北商事"},
      {true, "PREFIXED", range, "6", "BR", prefix, "東西南北商事",
       "TT=0 T 42,247.5 （株） | TT=0 T 42,227 東西南北商事"},
      {false, "PREFIXED", range, "6", "TR", prefix, "東西南北商事",
       "TT=0 T 49.5,267 （株） | TT=0 T 70,267 東西南北商事"},
  };
  for (const auto& c : cases) {
    for (const std::string first : {"（株）「東」", ""}) {
      SCOPED_TRACE(std::string(c.type) + " " + c.textPos + (c.tate ? " vertical" : "") + " after [" +
                   first + "]");
      const std::string page =
          ExpectDrawnBeside(AfterYakuh(c.tate, c.type, c.valueStyle, c.affixSize, c.textPos, c.affixes),
                            first + "," + c.value + "\n");
      EXPECT_EQ(Placed(page), (first.empty() ? "" : "TT=0 T 10,287 （株）「東」 | ") + std::string(c.placed));
    }
  }
}

// A condensed or flattened line of a style that also sets its digits or
// Latin letters at a size of their own (CSIZEN, CSIZEE) is fitted to its
// box as any such line: reduced to a size whose line passes the box by
// less than half a character, it is squeezed into it. Before, it was
// written unfitted (TT 0): 松里園 reduced to 6.5 mm was drawn 3 mm before
// its 20 mm box, ﾊﾍﾁﾀﾅﾔｸﾐ ran past the end of its 30 mm one.
TEST_F(DrawnBesidePage, CondensedLineWithScriptSizesIsFitted) {
  const std::string numerals = "CSIZE=8,4,0.5\nKAIHI=CS\nCSIZEN=9.6\n";
  const std::string latin = "CSIZE=8,4,0.5\nKAIHI=CS\nCSIZEE=9.6\n";
  const struct {
    bool tate;
    std::string style;
    const char* size;
    const char* textPos;
    const char* value;
    const char* placed;
  } cases[] = {
      {false, numerals + "CH=C,1.2\n", "20,10", "TR", "松里園", "TT=T,R=20 T 35,282 松里園"},
      {false, numerals + "CH=C,1.2\n", "30,10", "TL", "ﾊﾍﾁﾀﾅﾔｸﾐ", "TT=T,R=30 T 15,282 ﾊﾍﾁﾀﾅﾔｸﾐ"},
      {false, numerals + "CH=C,1.2\n", "30,10", "TL", "港区12", "TT=T,R=30 T 15,282 港区12"},
      {true, latin + "CH=H,1.2\n", "10,30", "TR", "東京都港", "TT=T,R=30 T 25,282 東京都港"},
      {true, numerals + "CH=H,0.8\n", "10,30", "BR", "東京都港区12", "TT=T,R=30 T 25,252 東京都港区12"},
      // Pieces of inline styles share the fitting of their line.
      {true, latin + "CH=H,1.2\n", "12,60", "BC", "e-mail［M4］東京［都",
       "TT=T,R=38.46 T 21,243.54 e-mail | TT=T,R=10.38 T 21,232.38 東京 | TT=T,R=9.6 T 21,222 都"},
      {false, latin + "CH=C,0.8\n", "60,12", "TR", "abc［M4］東京［都",
       "TT=T,R=25.792 T 40.792,282 abc | TT=T,R=13.536 T 61.464,282 東京 | TT=T,R=6.4 T 75,282 都"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style + c.textPos + (c.tate ? " vertical" : ""));
    const std::string def = Definition(
        {"A"},
        "<STYLEDEF\nNAME=CH\nFONT=1\nLTYPE=G,1\n" + c.style + (c.tate ? "TY=T\n" : "") + ">\n" +
            Item("A", std::string("STYLEREF=CH\nSIZE=") + c.size + "\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=" +
                          c.textPos + "\n"),
        "TEXTBOX=1\nCTRLCHAR=［］\n");
    EXPECT_EQ(Placed(ExpectDrawnBeside(def, std::string(c.value) + "\n")), c.placed);
  }
}

// Latin letters of a size of their own (CSIZEE) in the Japanese font are
// measured at that size, as the converter draws them (digits were at
// theirs): the text after them (a piece of an inline style, the next item
// of a group block) starts where they end as drawn. Before, it started
// where they would end at the Japanese size, over them by 1 to 7 mm
// (ABC of 14.4 mm followed at 12).
TEST_F(DrawnBesidePage, TextAfterLatinLettersOfTheirOwnSize) {
  const struct {
    bool tate;
    const char* sizes;
    const char* size;
    const char* textPos;
    const char* value;
    const char* placed;
  } cases[] = {
      {true, "CSIZE=8\nCSIZEE=9.6\n", "14,90", "TC", "e-mail［P12］ﾓﾁｵｰﾀ［ﾓﾚ",
       "TT=0 T 22,282 e-mail | TT=0 T 22,253.2 ﾓﾁｵｰﾀ | TT=0 T 22,242.6167 ﾓﾚ"},
      {false, "CSIZE=8\nCSIZEE=9.6\n", "90,14", "TL", "ABC［M4］東京［都",
       "TT=0 T 15,282 ABC | TT=0 T 29.4,282 東京 | TT=0 T 37.4,282 都"},
      {true, "CSIZE=8\nCSIZEE=9.6\n", "14,90", "TR", "Tokyo［C0.8］港区［",
       "TT=0 T 29,282 Tokyo | TT=0 T 29,258 港区"},
      {true, "CSIZE=5\nCSIZEE=6\n", "10,90", "TR", "Tokyo［M4］港区［芝",
       "TT=0 T 25,282 Tokyo | TT=0 T 25,267 港区 | TT=0 T 25,259 芝"},
      {false, "CSIZE=5\nCSIZEE=6\n", "90,10", "BR", "Tokyo［M4］港区［芝",
       "TT=0 T 92,272 Tokyo | TT=0 T 100,272 港区 | TT=0 T 105,272 芝"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.sizes + c.textPos + (c.tate ? " vertical" : ""));
    const std::string def = Definition(
        {"A"},
        std::string("<STYLEDEF\nNAME=E\nFONT=1\nLTYPE=G,1\n") + c.sizes + (c.tate ? "TY=T\n" : "") + ">\n" +
            Item("A", std::string("STYLEREF=E\nSIZE=") + c.size + "\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=" +
                          c.textPos + "\n"),
        "TEXTBOX=1\nCTRLCHAR=［］\n");
    const std::string data = std::string(c.value) + "\n";
    const bool rotatedAcross = c.tate && c.textPos[1] == 'R';
    EXPECT_EQ(Placed(rotatedAcross ? ExpectDrawnInBoxes(def, data) : ExpectDrawnBeside(def, data)),
              c.placed);
  }
  for (const bool tate : {false, true}) {
    SCOPED_TRACE(tate ? "group, vertical" : "group");
    const std::string page =
        ExpectDrawnInBlock(GroupPair(tate, "CSIZEE=6\n"), "ABC,佐藤商店\n", GroupBlock(tate));
    EXPECT_EQ(Placed(page), tate ? "TT=0 T 39,282 ABC | TT=0 T 39,273 佐藤商店"
                                 : "TT=0 T 15,282 ABC | TT=0 T 24,282 佐藤商店");
  }
}

// A chain, a value before its suffix and a line after Latin letters of
// their own size through the command-line host, as a print shop runs them
// (orlath-run --eps, the run's folder as its table folder): the run
// answers 0 and logs nothing, its page file is the one OrlathMain4 writes
// and held above (font 1's Latin letters aside), its texts are drawn
// inside their boxes and over no other, and its EPS file is that page as
// the converter draws it.
TEST_F(DrawnBesidePage, ThroughTheCommandLineHost) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    std::string def;
    const char* data;
  } runs[] = {
      {"chain", Chain(false, "CH=C,1.2\n", "BR"), "東,山田,佐藤商店\n東,,\n"},
      {"suffix", AffixItem(true, "CH=H,0.8\n", "D_STANDARD", "8,60", "TR",
                           "STR=〒\nSTYLEREF_B=SA\nSTR_A=様\nSTYLEREF_A=SA\n"),
       "東京都\n"},
      {"latin", Definition({"A"},
                           "<STYLEDEF\nNAME=E\nFONT=1\nLTYPE=G,1\nCSIZE=8\nCSIZEE=9.6\n>\n" +
                               Item("A", "STYLEREF=E\nSIZE=90,14\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=TL\n"),
                           "TEXTBOX=1\nCTRLCHAR=［］\n"),
       "ABC［M4］東京［都\n"},
  };
  const fs::path here = fs::current_path();
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    const std::string page = ExpectDrawnBeside(r.def, r.data);
    const std::string name = r.name;
    runtest::WriteFile(name + ".def", r.def);
    runtest::WriteFile(name + ".csv", r.data);
    const testprog::ProgramRun host = testprog::RunProgram(
        {(jobtest::BuildFolder() / "orlath-run").string(), "--out", (here / name).string(), "--eps",
         (here / name / "eps").string(), "--folders", ",,," + here.string() + "/,,",
         (here / (name + ".def")).string(), (here / (name + ".csv")).string()});
    ASSERT_EQ(host.exitCode, 0) << host.output;
    EXPECT_EQ(runtest::ReadFile(here / name / "ERR_u.LOG"), "");
    // (The host reads font 1's Latin letters from the standard pitch file:
    // 3/4 em, not the half of the runs above. Its page of them is held
    // against itself as drawn.)
    const std::string hostPage = runtest::ReadFile(here / name / "P001.utf");
    if (name != "latin") EXPECT_EQ(hostPage, page);
    pageink::InkPage ink = pageink::ReadInk(hostPage, pageink::TableEm());
    EXPECT_EQ(pageink::DrawInk(ink, hostPage), "");
    EXPECT_EQ(pageink::DrawnOverDrawn(ink), std::vector<std::string>{}) << hostPage;
    EXPECT_EQ(pageink::DrawnOutsideItsBox(ink), std::vector<std::string>{}) << hostPage;
    // The page converted here, under the host's file names.
    fs::create_directories(here / (name + "_own"));
    fs::current_path(here / (name + "_own"));
    runtest::WriteFile("P001.utf", hostPage);
    const int converted = pagerun::Convert("P001.utf", "P001.eps");
    const std::string eps = runtest::ReadFile("P001.eps");
    fs::current_path(here);
    ASSERT_EQ(converted, 0);
    EXPECT_TRUE(runtest::ReadFile(here / name / "eps" / "P001.eps") == eps) << name << ": the EPS files differ";
  }
}
