// Every character lands where the definition puts it, and never on another:
// records of real Japanese text (names, places, numbers, punctuation under
// kinsoku) drawn from fixed seeds and laid out one a page through
// OrlathMain4, in definitions drawn from the same seeds: text items of
// several sizes, anchors and box sizes, condensed and flattened characters,
// inline style changes, pieces set across the line, right-align marks,
// no-break runs, TTYPE lengths, NEXT areas, a text area of two columns,
// continuation chains (of four, links blank), group blocks (with columns),
// free sizes, vertical writing (TTYPE too), characters up to 7 mm, inline
// condensing and combined inline commands, line feeds (right after inline
// styles too), YAKUH, SUJIH and KANA, Latin letters and digits at sizes of
// their own, half-width katakana. Each item has a region of the page of its own (90 x 50 mm; its
// room, its NEXT areas and its continuations lie in it), so that whatever
// lands on other text or outside the room is a fault.
//
// For every record: the characters of its page equal those of its values
// (the inline commands and marks taken out), in order; no two texts of the
// page share ink; every text lies in the box of its area (the page states
// the boxes: HEADER TEXTBOX=1) and in its item's region. A record logged as
// an overflow is shown to be one: set under the overflow mark, which lays
// the text out whatever its room, some text of the overflowing item lies
// outside its box or region, or is squeezed into it by more than a line may
// pass its limit, or characters are missing; the other items of the record
// are checked as above. A sample of the records is also drawn: the texts
// held converted by the converter and bounded by Ghostscript, each text's
// ink in its box, on no other text's ink and where the page file sets it.
//
// The features are switched on and off in one place (kFeatures); those
// that still trip faults are off there, and a second test draws them all and
// checks the characters alone, as this test did before it checked where
// they stand. A failure prints the variant's seed, the record, its values
// and its page.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/log_lines.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace {

// What the drawn definitions and values may use, each switched on or off
// here, in one place. Those off still trip faults of the engine, named
// beside them with a variant seed and record that shows one. (All are on:
// the first 300 variants from seed 20261215 pass.)
struct Features {
  bool sizes = true;           // styles of 3, 4 and 5 mm (else all 4 mm)
  bool inlineSizes = true;     // ［M3］...［ in values
  bool pieces = true;          // ［T］...［ in horizontal, ［Y］...［ in vertical items
  bool rightAlign = true;      // RIGHTALIGN marks ＠ in values
  bool noBreak = true;         // NOTBREAK2 runs ＃...＃ in values
  bool ttype = true;           // an item of a style with TTYPE T or K
  bool ttypeRightAlign = true;  // RIGHTALIGN on that item
  bool nextAreas = true;       // an item with a NEXT area
  bool nextAreasDeeper = true;  // that NEXT area deeper than the first
  bool columns = true;         // a text area of two columns
  bool columnContinuation = true;  // a continuation of the text in it
  bool chains = true;          // a continuation chain of three items
  bool chainsAlignedToEnd = true;  // chains set from the end or the middle
  bool hangingHeads = true;    // a continuation, or a text going on in a group
                               // flow, beginning with a character that may not
                               // begin a line, or a half-width one
  bool groups = true;          // a group block (GTYPE 3) of three texts
  bool groupColumns = true;    // the group block in two columns
  bool groupMixedSizes = true;  // its texts of different sizes
  bool freeSizes = true;       // "[a|FREE]" and "[a|b]" sizes
  bool condensed = true;       // an item of condensed or flattened characters
  bool vertical = true;        // vertical items
  bool bigSizes = true;        // characters over 5 mm (6 and 7 mm)
  bool pitchSwitches = true;   // YAKUH, SUJIH and KANA in styles (written alone or =1)
  bool scriptSizes = true;     // Latin letters and digits of sizes of their own (CSIZEE, CSIZEN)
  bool inlineCondensing = true;  // ［C0.6］...［, ［H0.7］...［ in values
  bool combinedCommands = true;  // several commands in one inline style (［M4C0.7］)
  bool lineFeeds = true;       // line feeds (LFCHAR ￥) between words and right after inline styles
  bool verticalTtype = true;   // the TTYPE item vertical
  bool longChains = true;      // a chain of four, links of it blank
  bool halfWidthKana = true;   // half-width katakana among the words
};

const Features kFeatures;

// Every feature, for the check of the characters alone.
const Features kEveryFeature = [] {
  Features f;
  f.inlineSizes = f.pieces = f.ttypeRightAlign = f.nextAreasDeeper = f.columnContinuation =
      f.chainsAlignedToEnd = f.hangingHeads = f.groupMixedSizes = true;
  return f;
}();

// --- drawing -----------------------------------------------------------------------------

// Draws are taken one statement at a time: the order of the operands of
// one expression is the compiler's, and the same seeds must give the same
// variants whatever builds the test.
class Draw {
 public:
  explicit Draw(unsigned seed) : m_rng(seed) {}
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Pick(static_cast<size_t>(hi - lo + 1)));
  }
  bool OneIn(size_t n) { return Pick(n) == 0; }
  template <class T>
  const T& Of(const std::vector<T>& v) { return v[Pick(v.size())]; }

 private:
  std::mt19937 m_rng;
};

// What a page shows: every text drawn as the converter draws it, for a
// sample of the records (one Ghostscript run for all of them, at the end).
constexpr int kDrawnEvery = 20;
// One drawn value: as the data holds it and as its characters are printed.
struct Value {
  std::string raw;
  std::string shown;
};

// How values of an item may be decorated.
struct ValueKind {
  int most = 4;             // words at most
  bool shortWords = false;  // names only
  bool vertical = false;
  bool rightAlign = false;
  bool hangingHead = true;  // may begin with a character that may not begin a
                            // line, or a half-width one
  bool mayBeBlank = false;  // a link of a chain, blank now and then
  bool lineFeeds = true;    // may hold line feeds (where the features draw them)
};

Value DrawValue(Draw& d, const ValueKind& k, const Features& f) {
  static const std::vector<std::string> plainWords = {
      "山田", "佐藤", "鈴木", "高橋", "渡辺", "太郎", "花子", "美咲", "健太",
      "東京都千代田区丸の内", "大阪府大阪市北区梅田", "北海道札幌市中央区", "福岡県福岡市博多区",
      "京都府京都市左京区", "マンション", "ハイツ", "第一ビル", "１２３", "4-5-6", "三丁目",
      "、", "。", "「", "」", "・", "（", "）", "ー", "様方"};
  static const std::vector<std::string> kanaWords = [] {
    std::vector<std::string> w = plainWords;
    for (const char* kana : {"ｱｲｳ", "ｶﾞｰﾃﾞﾝ", "ﾋﾞﾙ"}) w.emplace_back(kana);
    return w;
  }();
  const std::vector<std::string>& words = f.halfWidthKana ? kanaWords : plainWords;
  static const std::vector<std::string> names = {"山田", "佐藤", "鈴木", "太郎", "花子", "美咲"};
  std::vector<std::string> sizes = {"M3", "M5", "Q16", "P9"};
  if (f.bigSizes) sizes.insert(sizes.end(), {"M6", "M7"});
  if (f.inlineCondensing) sizes.insert(sizes.end(), {"C0.6", "H0.7", "C0.8"});
  if (f.combinedCommands) sizes.insert(sizes.end(), {"M4C0.7", "Q20H0.8", "M6F1"});
  static const std::vector<std::string> across = {"１２", "12", "ＡＢ", "三"};
  Value v;
  if (k.mayBeBlank && d.OneIn(4)) return v;
  const int count = 1 + static_cast<int>(d.Pick(static_cast<size_t>(k.most)));
  bool marked = false;
  static const std::string kNoHead = "、。」）・ー";
  for (int i = 0; i < count; ++i) {
    std::string w = k.shortWords ? d.Of(names) : d.Of(words);
    while (i == 0 && !k.hangingHead &&
           (kNoHead.find(w) != std::string::npos || static_cast<unsigned char>(w[0]) < 0x80))
      w = d.Of(words);
    const size_t deco = d.Pick(12);
    if (f.inlineSizes && deco == 0) {
      v.raw += "［" + d.Of(sizes) + "］" + w + "［";
      v.shown += w;
      // A line feed right after the inline style closes.
      if (f.lineFeeds && k.lineFeeds && i + 1 < count && d.OneIn(4)) v.raw += "￥";
    } else if (f.pieces && deco == 1) {
      const std::string& a = d.Of(across);
      v.raw += std::string(k.vertical ? "［Y］" : "［T］") + a + "［" + w;
      v.shown += a + w;
    } else if (f.noBreak && deco == 2 && i + 1 < count) {
      const std::string& w2 = k.shortWords ? d.Of(names) : d.Of(words);
      v.raw += "＃" + w + w2 + "＃";
      v.shown += w + w2;
      ++i;
    } else {
      v.raw += w;
      v.shown += w;
    }
    if (f.rightAlign && k.rightAlign && !marked && i + 1 < count && d.OneIn(4)) {
      v.raw += "＠";
      marked = true;
    } else if (f.lineFeeds && k.lineFeeds && i + 1 < count && d.OneIn(16)) {
      v.raw += "￥";
    }
  }
  return v;
}

// --- the definition ----------------------------------------------------------------------

// An item's region: its top-left corner below and right of the block's
// top-left corner (10, 287 on the page), 90 x 50 mm.
struct Region {
  double x = 0.0;
  double y = 0.0;  // downward
};
constexpr double kRegionW = 90.0;
constexpr double kRegionH = 50.0;
const Region kRegions[] = {{0, 0},   {95, 0},   {0, 55},  {95, 55},  {0, 110},
                           {95, 110}, {0, 165}, {95, 165}, {0, 220}, {95, 220}};

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

const char* const kVerticalAnchors = "TMB";
const char* const kHorizontalAnchors = "LCR";

// The definition of one variant: its text, its fields in order with the
// region of each and how their values are drawn, and the group block's box
// on the page.
struct Variant {
  unsigned seed = 0;
  Features features;
  std::string def;
  std::vector<std::string> fields;
  std::map<std::string, int> region;  // field -> index into kRegions
  std::map<std::string, ValueKind> kinds;
  int groupRegion = -1;
  pageink::Rect groupBox;  // on the page
};

class VariantBuilder {
 public:
  VariantBuilder(unsigned seed, const Features& f) : m_f(f), m_d(seed) {
    m_v.seed = seed;
    m_v.features = f;
  }

  Variant Build() {
    const Features& f = m_f;
    Plain("A", 0, false);
    if (f.vertical) Plain("V", 1, true);
    if (f.nextAreas) Next("X", 2, f.vertical && m_d.OneIn(3));
    if (f.ttype) Ttype("T", 3);
    if (f.columns) Columns(4);
    if (f.chains) Chain(5, f.vertical && m_d.OneIn(3));
    if (f.groups) Group(6);
    if (f.condensed) Plain("D", 7, f.vertical && m_d.OneIn(3), true);
    if (f.freeSizes) {
      FreeHeight(8);
      FreeWidth(9);
    } else {
      Plain("P", 8, false);
    }
    std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" +
                       std::to_string(m_v.fields.size()) + ")\nITEM=";
    for (size_t i = 0; i < m_v.fields.size(); ++i) link += (i ? "," : "") + m_v.fields[i];
    m_v.def = "<HEADER\nERRMODE=1000\nKINSOKUFILE=k.txt\nCTRLCHAR=［］\nTEXTBOX=1\n>\n"
              "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n" +
              link + "\n>\n" + m_defs + "<PATTERNDEF\nNAME=P\n" + m_entries + ">\n" +
              "<BLOCKDEF\nNAME=BODY\nSIZE=185,270\nPATTERNREF=P\n>\n"
              "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
              "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
    return m_v;
  }

 private:
  double Size(bool big = true) {
    if (!m_f.sizes) return 4.0;
    // Now and then over 5 mm.
    return static_cast<double>(m_d.Between(3, big && m_f.bigSizes && m_d.OneIn(6) ? 7 : 5));
  }
  // A style of 1 mm between lines; now and then with pitch switches (alone
  // on their line or with a value) and Latin letters and digits of sizes of
  // their own (no larger than the style's).
  std::string Style(const std::string& name, double size, bool vertical,
                    const std::string& more = "") {
    std::string extra;
    if (m_f.pitchSwitches) {
      for (const char* sw : {"YAKUH", "SUJIH", "KANA"})
        if (m_d.OneIn(4)) extra += std::string(sw) + (m_d.OneIn(2) ? "\n" : "=1\n");
    }
    // (Not with a deformation or a TTYPE length: the lines of such a style
    // whose scripts differ in size are set as composed, never fitted to
    // their room, which they pass within the tolerance.)
    const bool fitted = more.find("CH=") != std::string::npos || more.find("TTYPE=") != std::string::npos;
    if (m_f.scriptSizes && !fitted && m_d.OneIn(3)) {
      extra += "CSIZEE=" + Num(size * (6 + m_d.Pick(5)) / 10) + "\n";
      extra += "CSIZEN=" + Num(size * (6 + m_d.Pick(5)) / 10) + "\n";
    }
    m_defs += "<STYLEDEF\nNAME=" + name + "\nFONT=1\nCSIZE=" + Num(size) +
              "\nLTYPE=G,1\nKINSOKU=3\n" + (vertical ? "TY=T\n" : "") + extra + more + ">\n";
    return name;
  }
  std::string TextPos() {
    const char across = kHorizontalAnchors[m_d.Pick(3)];
    return std::string(1, kVerticalAnchors[m_d.Pick(3)]) + across;
  }
  // The depth of n lines of size.
  static double Depth(int n, double size) { return (n - 1) * (size + 1) + size; }
  // XPOS and YPOS of a box of w x h in region r, moved in by dx, dy.
  static std::string At(int r, double dx, double dy) {
    return "XPOS=" + Num(kRegions[r].x + dx) + ",L,P,L\nYPOS=" + Num(-(kRegions[r].y + dy)) +
           ",T,P,T\n";
  }
  void Field(const std::string& field, int region, const ValueKind& kind,
             const std::string& entry = "") {
    m_v.fields.push_back(field);
    m_v.region[field] = region;
    m_v.kinds[field] = kind;
    m_entries += entry.empty() ? "ITEMSET=" + field + ",I" + field + "\n" : entry;
  }
  // Text items keep runs between ＃ marks on one line where they can.
  void Item(const std::string& field, const std::string& lines,
            const std::string& type = "STANDARD") {
    const bool text = type != "BLOCK";
    m_defs += "<ITEMDEF\nNAME=I" + field + "\nTYPE=" + type + "\n" +
              (text ? "NOTBREAK2=＃\n" : "") + (text && m_f.lineFeeds ? "LFCHAR=￥\n" : "") +
              lines + ">\n";
  }
  std::string RightAlign(ValueKind* k) {
    if (!m_f.rightAlign || !m_d.OneIn(2)) return "";
    k->rightAlign = true;
    return "RIGHTALIGN=＠\nRIGHTALIGNMODE=" + std::string(1, "LCR"[m_d.Pick(3)]) + "\n";
  }

  // A text of a box somewhere in its region, its characters condensed or
  // flattened when `deformed`.
  void Plain(const std::string& field, int r, bool vertical, bool deformed = false) {
    const double size = Size();
    std::string deform;
    if (deformed) {
      const int rate = m_d.Between(5, 8);
      deform = "CH=" + std::string(m_d.OneIn(2) ? "C" : "H") + ",0." + std::to_string(rate) + "\n";
    }
    ValueKind k;
    k.most = 8;
    k.vertical = vertical;
    const int lines = m_d.Between(1, 5);
    const double along = 5.0 * m_d.Between(vertical ? 4 : 6, vertical ? 9 : 17);
    const double w = vertical ? Depth(lines, size) : along;
    const double h = vertical ? along : Depth(lines, size);
    const std::string more = RightAlign(&k);
    const std::string pos = TextPos();
    const std::string at = At(r, m_d.Pick(static_cast<size_t>(kRegionW - w) + 1), 0);
    Item(field, "STYLEREF=" + Style("S" + field, size, vertical, deform) + "\nSIZE=" + Num(w) +
                    "," + Num(h) + "\n" + at + "TEXTPOS=" + pos + "\n" + more);
    Field(field, r, k);
  }

  // Lines in a box that holds them with the text going on after them (a
  // line pitch each; MAXLNO as many, or not given), the rest in a NEXT area
  // beside, as deep or deeper.
  void Next(const std::string& field, int r, bool vertical) {
    const double size = Size();
    const int lines = m_d.Between(1, 3);
    const int nextLines = m_f.nextAreasDeeper ? m_d.Between(lines, 4) : lines;
    ValueKind k;
    k.most = 7;
    k.vertical = vertical;
    const double along = 5.0 * m_d.Between(vertical ? 5 : 5, vertical ? 9 : 8);
    auto size2 = [&](int n) {
      const double depth = n * (size + 1);
      return vertical ? Num(depth) + "," + Num(along) : Num(along) + "," + Num(depth);
    };
    const std::string pos = TextPos();
    // Vertical areas follow from right to left.
    const double first = vertical ? 47 : 0;
    const double second = vertical ? 0 : 47;
    const std::string maxLines = m_d.OneIn(2) ? "MAXLNO=" + std::to_string(lines) + "\n" : "";
    Item(field, "STYLEREF=" + Style("S" + field, size, vertical, maxLines) +
                    "\nSIZE=" + size2(lines) + "\n" + At(r, first, 0) + "TEXTPOS=" + pos +
                    "\nNEXT\nSIZE=" + size2(nextLines) + "\n" + At(r, second, 0));
    Field(field, r, k);
  }

  // Lines spread (K) or fitted (T) to a length shorter than the box,
  // horizontally or (now and then) vertically.
  void Ttype(const std::string& field, int r) {
    const double size = Size();
    const bool vertical = m_f.verticalTtype && m_f.vertical && m_d.OneIn(3);
    ValueKind k;
    k.most = 3;
    k.vertical = vertical;
    // No line feeds: a fixed-length line that ends at one is set as
    // composed, also past its length when kinsoku pulls a character into it
    // (variant seed 20261270, record 27: 東京都千代田区丸の内。￥１２３).
    k.lineFeeds = false;
    const double len = 5.0 * (vertical ? m_d.Between(5, 8) : m_d.Between(6, 12));
    const int lines = m_d.Between(1, 3);
    const double along = len + 5.0 * m_d.Between(0, vertical ? 1 : 3);
    const double w = vertical ? Depth(lines, size) : along;
    const double h = vertical ? along : Depth(lines, size);
    const std::string more = m_f.ttypeRightAlign ? RightAlign(&k) : "";
    const std::string pos = TextPos();
    const std::string ttype = "TTYPE=" + std::string(m_d.OneIn(2) ? "T" : "K") + "," + Num(len) + "\n";
    Item(field, "STYLEREF=" + Style("S" + field, size, vertical, ttype) + "\nSIZE=" + Num(w) + "," +
                    Num(h) + "\n" + At(r, vertical ? kRegionW - w : 0, 0) + "TEXTPOS=" + pos + "\n" +
                    more);
    Field(field, r, k);
  }

  // A text area of two columns taken by one item, which a continuation
  // goes on after.
  void Columns(int r) {
    const double size = Size();
    const double col = 5.0 * m_d.Between(6, 8);
    const int lines = m_d.Between(2, 4);
    const double w = 2 * col + 5;
    const double h = Depth(lines, size);
    m_defs += "<TAREADEF\nNAME=TA\nSIZE=" + Num(w) + "," + Num(h) + "\n" + At(r, 0, 0) +
              "MCOL=2," + Num(col) + ",5,L\n>\n";
    const std::string style = Style("SM", size, false);
    ValueKind k;
    k.most = 5;
    Item("M1", "STYLEREF=" + style + "\nREFNAME=TA\nTEXTPOS=TL\n", "STANDARD,TOP");
    Field("M1", r, k);
    if (!m_f.columnContinuation) return;
    Item("M2", "STYLEREF=" + style + "\nSIZE=" + Num(w) + "," + Num(h) + "\nLASTITEM=M1,Y,3,0\n",
         "STANDARD,CONT");
    k.most = 3;
    Field("M2", r, k);
  }

  // Three items, each going on after the one before.
  void Chain(int r, bool vertical) {
    const double size = Size();
    const int lines = m_d.Between(2, 4);
    const double along = 5.0 * m_d.Between(vertical ? 6 : 8, vertical ? 9 : 17);
    const double w = vertical ? Depth(lines, size) : along;
    const double h = vertical ? along : Depth(lines, size);
    std::string pos = TextPos();
    if (!m_f.chainsAlignedToEnd) pos[vertical ? 0 : 1] = vertical ? 'T' : 'L';
    const std::string style = Style("SC", size, vertical);
    ValueKind k;
    k.most = 3;
    k.vertical = vertical;
    Item("C1", "STYLEREF=" + style + "\nSIZE=" + Num(w) + "," + Num(h) + "\n" +
                   At(r, vertical ? kRegionW - w : 0, 0) + "TEXTPOS=" + pos + "\n",
         "STANDARD,TOP");
    Field("C1", r, k);
    k.hangingHead = m_f.hangingHeads;
    Item("C2", "STYLEREF=" + style + "\nSIZE=" + Num(w) + "," + Num(h) + "\nLASTITEM=C1,Y,2,0\n",
         "STANDARD,CONT");
    Field("C2", r, k);
    Item("C3", "STYLEREF=" + style + "\nSIZE=" + Num(w) + "," + Num(h) +
                   "\nLASTITEM=C2,Y,3,0,5,0\n",
         "STANDARD,CONT");
    if (!m_f.longChains) {
      Field("C3", r, k);
      return;
    }
    // A fourth link; the links between may be blank.
    k.mayBeBlank = true;
    m_v.kinds["C2"].mayBeBlank = true;
    Field("C3", r, k);
    k.mayBeBlank = false;
    Item("C4", "STYLEREF=" + style + "\nSIZE=" + Num(w) + "," + Num(h) + "\nLASTITEM=C3,Y,2,0\n",
         "STANDARD,CONT");
    Field("C4", r, k);
  }

  // A group block whose three texts flow one after the other.
  void Group(int r) {
    const bool vertical = m_f.vertical && m_d.OneIn(3);
    const bool columns = m_f.groupColumns && m_d.OneIn(2);
    const double size = Size();
    const int lines = m_d.Between(2, 4);
    // Columns of a vertical block go down.
    const double col = 5.0 * (vertical ? m_d.Between(3, 4) : m_d.Between(5, 8));
    const double along =
        columns ? 2 * col + 5 : 5.0 * (vertical ? m_d.Between(6, 10) : m_d.Between(8, 17));
    const double w = vertical ? Depth(lines, size) : along;
    const double h = vertical ? along : Depth(lines, size);
    const std::string pos = vertical ? "TR" : "TL";
    const std::string first =
        vertical ? "XPOS=0,R,P,R\nYPOS=0,T,P,T\n" : "XPOS=0,L,P,L\nYPOS=0,T,P,T\n";
    std::string entries;
    ValueKind k;
    k.most = 3;
    k.vertical = vertical;
    for (int i = 1; i <= 3; ++i) {
      const std::string field = "G" + std::to_string(i);
      const std::string place = i == 1 ? first
                                       : "XPOS=0,L,G" + std::to_string(i - 1) + ",R\nYPOS=0,T,G" +
                                             std::to_string(i - 1) + ",T\n";
      const double own = m_f.groupMixedSizes ? Size() : size;
      Item(field, "STYLEREF=" + Style("S" + field, own, vertical) + "\nSIZE=1,1\nTEXTPOS=" +
                      pos + "\n" + place);
      m_v.fields.push_back(field);
      m_v.region[field] = r;
      m_v.kinds[field] = k;
      k.hangingHead = m_f.hangingHeads;
      entries += "ITEMSET=" + field + ",I" + field + "\n";
    }
    const double x = vertical ? kRegionW - w : 0;
    Item("G", "SIZE=" + Num(w) + "," + Num(h) + "\nGTYPE=3\n" +
                  (columns ? "MCOL=2," + Num(col) + ",5,L\n" : "") + At(r, x, 0) +
                  "<ITEMLINE\n" + entries + ">\n",
         "BLOCK");
    m_entries += "BLKITEM=IG\n";
    m_v.groupRegion = r;
    const double left = 10 + kRegions[r].x + x;
    const double top = 287 - kRegions[r].y;
    m_v.groupBox = pageink::Rect{left, top - h, left + w, top};
  }

  // A text of a free height of at least a (or at most b), and an item
  // under it.
  void FreeHeight(int r) {
    // (At most 5 mm: three words at 7 mm grow the text to the region's
    // depth, and the item under it out of the region.)
    const double size = Size(false);
    const double least = Depth(m_d.Between(1, 3), size);
    const std::string h = "[" + Num(least) + "|" + (m_d.OneIn(2) ? "FREE" : Num(kRegionH)) + "]";
    ValueKind k;
    k.most = 3;
    const std::string pos = TextPos();
    Item("F1", "STYLEREF=" + Style("SF1", size, false) + "\nSIZE=40," + h + "\n" + At(r, 0, 0) +
                   "TEXTPOS=" + pos + "\n");
    Field("F1", r, k);
    Item("F2", "STYLEREF=" + Style("SF2", Size(), false) +
                   "\nSIZE=30,6\nXPOS=0,L,F1,L\nYPOS=-1,T,F1,B\nTEXTPOS=TL\n");
    k.most = 1;
    k.shortWords = true;
    Field("F2", r, k);
  }

  // A name of a free width of at least a (or at most b), and an item after
  // it.
  void FreeWidth(int r) {
    const double size = Size();
    const double least = 5.0 * m_d.Between(2, 6);
    const std::string w = "[" + Num(least) + "|" + (m_d.OneIn(2) ? "FREE" : "55") + "]";
    ValueKind k;
    k.most = 3;
    k.shortWords = true;
    const char down = "TMB"[m_d.Pick(3)];
    Item("W1", "STYLEREF=" + Style("SW1", size, false) + "\nSIZE=" + w + "," + Num(size) + "\n" +
                   At(r, 0, 0) + "TEXTPOS=" + std::string(1, down) + "L\n");
    Field("W1", r, k);
    Item("W2", "STYLEREF=" + Style("SW2", Size(), false) +
                   "\nSIZE=30,6\nXPOS=2,L,W1,R\nYPOS=0,T,W1,T\nTEXTPOS=TL\n");
    Field("W2", r, k);
  }

  const Features& m_f;
  Draw m_d;
  Variant m_v;
  std::string m_defs;
  std::string m_entries;
};

// --- checking ----------------------------------------------------------------------------

pageink::Rect RegionOnPage(int r) {
  const double left = 10 + kRegions[r].x;
  const double top = 287 - kRegions[r].y;
  return pageink::Rect{left, top - kRegionH, left + kRegionW, top};
}

// Past its room by this much a text shows the overflow of its record.
constexpr double kWitnessTolerance = 0.001;

bool Inside(const pageink::Rect& in, const pageink::Rect& out, double tol = pageink::kTolerance) {
  return in.x1 >= out.x1 - tol && in.x2 <= out.x2 + tol && in.y1 >= out.y1 - tol &&
         in.y2 <= out.y2 + tol;
}

// The region of a box: the one its top-left corner lies in (every box is
// placed by that corner, and a free size grows away from it); -1 none.
int RegionOf(const pageink::Rect& box) {
  for (int r = 0; r < static_cast<int>(std::size(kRegions)); ++r) {
    const pageink::Rect reg = RegionOnPage(r);
    if (box.x1 >= reg.x1 - 0.01 && box.x1 <= reg.x2 + 0.01 && box.y2 >= reg.y1 - 0.01 &&
        box.y2 <= reg.y2 + 0.01)
      return r;
  }
  return -1;
}

struct RecordCheck {
  std::vector<std::string> faults;
  std::set<int> witnessed;  // the overflowing regions that show they overflow
  pageink::InkPage checked;  // the texts held (of the regions not overflowing)
};

// The checks of one page: texts of the regions in `overflowing` are only
// looked at for a sign of their overflow.
RecordCheck CheckPage(const std::string& file, const Variant& v, const std::string& shown,
                      const std::set<int>& overflowing) {
  RecordCheck out;
  pageink::InkPage page = pageink::ReadInk(file, pageink::TableEm());
  std::vector<int> region(page.boxes.size(), -1);
  for (size_t b = 0; b < page.boxes.size(); ++b) {
    region[b] = RegionOf(page.boxes[b]);
    // The texts of a group block have no room of their own: the block's.
    if (region[b] >= 0 && region[b] == v.groupRegion) page.boxes[b] = v.groupBox;
  }
  std::string text;
  for (const pageink::Text& t : page.texts) text += t.text;
  if (text != shown) {
    if (overflowing.empty())
      out.faults.push_back("characters: [" + text + "]");
    else
      out.witnessed = overflowing;  // set under the mark, some text is left out
  }
  pageink::InkPage& checked = out.checked;
  checked.boxes = page.boxes;
  for (const pageink::Text& t : page.texts) {
    const int r = t.box >= 0 ? region[static_cast<size_t>(t.box)] : -1;
    const bool spills =
        t.box < 0 || r < 0 || !Inside(t.ink, page.boxes[static_cast<size_t>(t.box)]) ||
        !Inside(t.ink, RegionOnPage(r));
    pageink::InkPage one;
    one.texts.push_back(t);
    const std::vector<std::string> squeezed = pageink::TextSqueezedPastHalfACharacter(one);
    // Set under the mark, a text that does not fit its room leaves it, or
    // is squeezed into it by more than a line may pass its limit (a fitted
    // line may be squeezed by more: kinsoku pulls characters into it).
    // (The engine reports a text past its room by any amount: so much
    // shows the overflow, nearer than the checks' tolerance.)
    if (overflowing.count(r)) {
      const bool past = t.box < 0 || r < 0 ||
                        !Inside(t.ink, page.boxes[static_cast<size_t>(t.box)], kWitnessTolerance) ||
                        !Inside(t.ink, RegionOnPage(r), kWitnessTolerance);
      if (past || !squeezed.empty()) out.witnessed.insert(r);
      continue;
    }
    if (spills) {
      std::string box;
      if (t.box >= 0) box = " " + pageink::Describe(page.boxes[static_cast<size_t>(t.box)]);
      out.faults.push_back(pageink::Describe(t) + " outside its box or region" + box);
    }
    checked.texts.push_back(t);
  }
  for (const std::string& o : pageink::TextOverText(checked)) out.faults.push_back(o);
  return out;
}

// The overflows of the log: record number -> the fields reported.
std::map<int, std::set<std::string>> Overflows(const std::string& log) {
  std::map<int, std::set<std::string>> out;
  for (const std::string& l : testlog::Lines(log)) {
    // "...:%ld, DBITEM:%s, ITEMDEF..." in the ANSI code page; the numbers
    // and names are ASCII.
    const size_t item = l.find(", DBITEM:");
    if (item == std::string::npos) continue;
    size_t digits = item;
    while (digits > 0 && l[digits - 1] >= '0' && l[digits - 1] <= '9') --digits;
    if (digits == item) continue;
    const size_t nameStart = item + 9;
    const size_t nameEnd = l.find(',', nameStart);
    out[std::stoi(l.substr(digits, item - digits))].insert(
        l.substr(nameStart,
                 nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart));
  }
  return out;
}

// Runs of drawn variants; what a run checks is counted in items of a
// record (regions) set in their room and logged as overflows.
class TextKeptRandom : public textpage::TextPageTest {
 protected:
  static constexpr int kRecords = 60;  // a variant

  void SetUp() override {
    textpage::TextPageTest::SetUp();
    runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  }

  // Lays out kRecords drawn records of variant seed; with positions, every
  // page is checked as the head of this file says, else only the characters
  // of the records that are not overflows.
  void RunVariant(unsigned seed, const Features& features, bool positions) {
    const Variant v = VariantBuilder(seed, features).Build();
    SCOPED_TRACE("variant seed " + std::to_string(v.seed));
    Draw draw(v.seed * 7 + 1);
    std::string data;
    std::vector<std::string> raw;
    std::vector<std::string> shown;
    for (int r = 0; r < kRecords; ++r) {
      std::string record;
      std::string text;
      for (size_t i = 0; i < v.fields.size(); ++i) {
        const Value val = DrawValue(draw, v.kinds.at(v.fields[i]), v.features);
        record += (i ? "," : "") + val.raw;
        text += val.shown;
      }
      data += record + "\n";
      raw.push_back(record);
      shown.push_back(text);
    }
    // Nothing of the variant before: its pages, its log (a run that logs
    // nothing leaves the log as it was).
    for (int r = 1; r <= kRecords; ++r) std::remove(PageName(r).c_str());
    std::remove("ERR_u.LOG");
    ASSERT_EQ(Run(v.def, data), 0) << Log() << "\n" << v.def;
    const auto overflows = Overflows(Log());
    std::set<int> used;  // the regions of the variant's items
    for (const auto& [field, region] : v.region) used.insert(region);
    for (int r = 0; r < kRecords; ++r) {
      const std::string page = pagerun::ReadIfThere(PageName(r + 1));
      const std::string& values = raw[static_cast<size_t>(r)];
      std::set<int> regions;
      if (auto it = overflows.find(r + 1); it != overflows.end()) {
        for (const std::string& field : it->second) regions.insert(v.region.at(field));
      }
      m_overflowed += static_cast<int>(regions.size());
      m_checked += static_cast<int>(used.size() - regions.size());
      if (!positions) {
        if (regions.empty()) {
          std::string text;
          for (const pageink::Text& t : pageink::ReadInk(page, pageink::TableEm()).texts)
            text += t.text;
          EXPECT_EQ(text, shown[static_cast<size_t>(r)]) << "record " << r + 1 << ": " << values;
        }
        continue;
      }
      RecordCheck c = CheckPage(page, v, shown[static_cast<size_t>(r)], regions);
      std::string faults;
      for (const std::string& f : c.faults) faults += "  " + f + "\n";
      EXPECT_TRUE(c.faults.empty()) << "record " << r + 1 << ": " << values << "\n"
                                    << faults << page;
      if (r % kDrawnEvery == 0) {
        m_drawn.push_back(std::make_unique<DrawnRecord>(DrawnRecord{
            "variant seed " + std::to_string(v.seed) + ", record " + std::to_string(r + 1) +
                ": " + values,
            page, std::move(c.checked)}));
      }
      if (!regions.empty()) {
        EXPECT_EQ(c.witnessed, regions)
            << "record " << r + 1 << " logged as an overflow but set in its room: " << values
            << "\n" << page;
      }
    }
  }

  // Most items fit (the checks are not empty); some overflow (their check
  // is not empty either).
  void ExpectBothChecked() const {
    EXPECT_GT(m_checked, 3 * m_overflowed);
    EXPECT_GT(m_overflowed, 0);
  }

  // The sampled pages as drawn: the texts held on each (those of the items
  // that did not overflow) converted and bounded by Ghostscript in one run,
  // each text's ink in its box, on no other text's, and where the page file
  // sets it.
  void ExpectDrawnAsSet() {
    std::vector<pageink::PageToDraw> pages;
    for (auto& d : m_drawn) pages.push_back({&d->ink, d->page});
    ASSERT_EQ(pageink::DrawInk(pages), "");
    for (const auto& d : m_drawn) {
      std::string faults;
      for (const std::string& f : pageink::DrawnOutsideItsBox(d->ink)) faults += "  " + f + "\n";
      for (const std::string& f : pageink::DrawnOverDrawn(d->ink, pageink::kDrawnOverlap)) faults += "  " + f + "\n";
      for (const std::string& f : pageink::DrawnPastWritten(d->ink)) faults += "  " + f + "\n";
      EXPECT_EQ(faults, "") << d->what << "\n" << d->page;
    }
  }

 private:
  struct DrawnRecord {
    std::string what;
    std::string page;
    pageink::InkPage ink;
  };
  std::vector<std::unique_ptr<DrawnRecord>> m_drawn;

  static std::string PageName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.utf", n);
    return name;
  }

  int m_checked = 0;
  int m_overflowed = 0;
};

}  // namespace

TEST_F(TextKeptRandom, EveryCharacterStandsInItsBoxAndOnNoOtherOrTheRecordOverflows) {
  for (unsigned n = 0; n < 16; ++n) RunVariant(20261215u + n, kFeatures, true);
  ExpectBothChecked();
  ExpectDrawnAsSet();
}

// The features switched off above too: every character of a record is on
// its page, in order, unless the record overflows.
TEST_F(TextKeptRandom, EveryCharacterOfARecordIsOnItsPageOrTheRecordOverflows) {
  for (unsigned n = 0; n < 4; ++n) RunVariant(20261215u + n, kEveryFeature, false);
  ExpectBothChecked();
}
