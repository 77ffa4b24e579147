// Free sizes of text items on whole pages through OrlathMain4: a size
// given as "[a|FREE]" or "[a|b]" is free as "FREE" is, with a as its
// least: the text is set, its box takes the text's extent but never less
// than a, and an item placed against it stands after that.
//
// Style S sets 5 mm characters with 1 mm between lines (a line pitch of
// 6 mm); the block's top-left corner is at (10, 287).
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using textpage::StyleTags;

using FreeSizePage = textpage::TextPageTest;

// One case: the items (style S horizontal, V vertical), the pattern's
// entries ("" for one entry a field), two records and the page they make
// after its head.
struct FreeCase {
  const char* label;
  std::vector<std::string> fields;
  std::string items;
  std::string entries;
  std::string data;
  std::string page;
};

const std::string kStyleV = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";

// A (size and place given) and B (30 x 6 mm, placed against A as given).
std::string AB(const std::string& a, const std::string& b, const std::string& style = "S") {
  return Item("A", "STYLEREF=" + style + "\n" + a) +
         Item("B", "STYLEREF=" + style + "\nSIZE=" + (style == "V" ? "6,30" : "30,6") + "\n" + b);
}

const std::string kAtTop = "XPOS=0,L,P,L\nYPOS=0,T,P,T\n";
const std::string kAfterA = "XPOS=2,L,A,R\nYPOS=-1,T,A,B\nTEXTPOS=TL\n";
const std::string kShortAndLong = "下森原,山田\nあいうえおかきくけこさしす,山田\n";

}  // namespace

// Record 1 (下森原, 15 mm) is shorter than the least size, record 2
// (13 characters, 65 mm) longer. A "[20|FREE]" width: A is 20 mm wide,
// then 65; B stands 2 mm after it (x 32, then 77). "[20|40]": the text
// fits into 40 mm (two lines), A is 20, then 40 mm wide. A free height
// "[14|FREE]" or "[14|40]": one line makes A 14 mm deep, three lines
// 17 mm (B 1 mm below: 272, then 219). The same set from the right (the
// room is what lies left of A's right edge) and from the middle, in
// vertical writing, with both axes free, in a block item, and for a block
// item of a free size itself. Before, "[a|FREE]" left the axis 0 mm long
// (nothing fit: -999, the run ended, no page) and "[a|b]" kept the first
// record's size as its room (record 2 an overflow); a free height was an
// overflow of every record.
TEST_F(FreeSizePage, BracketedFreeSizeIsTheTextsButAtLeastItsLeast) {
  const std::string h1 = StyleTags("TL") + L("T 10,287 下森原");
  const std::string h2 = StyleTags("TL") + L("T 10,237 あいうえおかきくけこさしす");
  const std::string blockItem =
      "XPOS=0,L,P,L\nYPOS=0,T,P,T\n<ITEMLINE\nITEMSET=A,IA\n>\n";
  const std::vector<FreeCase> cases = {
      {"[20|FREE] width", {"A", "B"},
       AB("SIZE=[20|FREE],14\n" + kAtTop + "TEXTPOS=TL\n", kAfterA), "", kShortAndLong,
       h1 + L("T 32,272 山田") + h2 + L("T 77,222 山田")},
      {"[20|40] width", {"A", "B"},
       AB("SIZE=[20|40],14\n" + kAtTop + "TEXTPOS=TL\n", kAfterA), "", kShortAndLong,
       h1 + L("T 32,272 山田") + StyleTags("TL") + L("T 10,237 あいうえおかきく") +
           L("T 10,231 けこさしす") + L("T 52,222 山田")},
      {"[14|FREE] height", {"A", "B"},
       AB("SIZE=30,[14|FREE]\n" + kAtTop + "TEXTPOS=TL\n", kAfterA), "",
       "下森原,山田\nあいうえおかきくけこさしす,山田\n",
       h1 + L("T 42,272 山田") + StyleTags("TL") + L("T 10,237 あいうえおか") +
           L("T 10,231 きくけこさし") + L("T 10,225 す") + L("T 42,219 山田")},
      {"[14|40] height", {"A", "B"},
       AB("SIZE=30,[14|40]\n" + kAtTop + "TEXTPOS=TL\n", kAfterA), "", kShortAndLong,
       h1 + L("T 42,272 山田") + StyleTags("TL") + L("T 10,237 あいうえおか") +
           L("T 10,231 きくけこさし") + L("T 10,225 す") + L("T 42,219 山田")},
      // A's right edge at 100, B 2 mm left of A.
      {"[20|FREE] width set from the right", {"A", "B"},
       AB("SIZE=[20|FREE],6\nXPOS=90,R,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n",
          "XPOS=-2,R,A,L\nYPOS=0,T,A,T\nTEXTPOS=TR\n"),
       "", kShortAndLong,
       StyleTags("TR") + L("T 100,287 下森原") + L("T 78,287 山田") + StyleTags("TR") +
           L("T 100,237 あいうえおかきくけこさしす") + L("T 33,237 山田")},
      // A centred on x 60: 50..70, then 27.5..92.5.
      {"[20|FREE] width set from the middle", {"A", "B"},
       AB("SIZE=[20|FREE],6\nXPOS=50,C,P,L\nYPOS=0,T,P,T\nTEXTPOS=TC\n",
          "XPOS=2,L,A,R\nYPOS=0,T,A,T\nTEXTPOS=TL\n"),
       "", kShortAndLong,
       StyleTags("TC") + L("T 60,287 下森原") + L("<TA BP=TL>") + L("T 72,287 山田") + StyleTags("TC") +
           L("T 60,237 あいうえおかきくけこさしす") + L("<TA BP=TL>") + L("T 94.5,237 山田")},
      {"both axes bracketed, set from the bottom", {"A", "B"},
       AB("SIZE=[20|FREE],[6|FREE]\n" + kAtTop + "TEXTPOS=BL\n",
          "XPOS=2,L,A,R\nYPOS=0,B,A,B\nTEXTPOS=BL\n"),
       "", kShortAndLong,
       StyleTags("BL") + L("T 10,281 下森原") + L("T 32,281 山田") + StyleTags("BL") +
           L("T 10,231 あいうえおかきくけこさしす") + L("T 77,231 山田")},
      // Vertical: A 20 mm deep, then 35 (FREE) or 30 (two columns of the
      // 30 mm room); B 2 mm below it.
      {"vertical [20|FREE] height", {"A", "B"},
       kStyleV + AB("SIZE=6,[20|FREE]\n" + kAtTop + "TEXTPOS=TR\n",
                    "XPOS=0,L,A,L\nYPOS=-2,T,A,B\nTEXTPOS=TR\n", "V"),
       "", "下森原,山田\nあいうえおかき,山田\n",
       StyleTags("TR", true) + L("T 16,287 下森原") + L("T 16,265 山田") + StyleTags("TR", true) +
           L("T 16,237 あいうえおかき") + L("T 16,200 山田")},
      {"vertical [20|30] height", {"A", "B"},
       kStyleV + AB("SIZE=12,[20|30]\n" + kAtTop + "TEXTPOS=TR\n",
                    "XPOS=0,L,A,L\nYPOS=-2,T,A,B\nTEXTPOS=TR\n", "V"),
       "", "下森原,山田\nあいうえおかき,山田\n",
       StyleTags("TR", true) + L("T 22,287 下森原") + L("T 16,265 山田") + StyleTags("TR", true) +
           L("T 22,237 あいうえおか") + L("T 16,237 き") + L("T 16,205 山田")},
      // Two columns of two lines: A one line (6 mm), then both columns.
      {"[6|12] height in two columns", {"A", "B"},
       AB("SIZE=65,[6|12]\nMCOL=2,30,5,L\n" + kAtTop + "TEXTPOS=TL\n",
          "XPOS=0,L,A,L\nYPOS=-1,T,A,B\nTEXTPOS=TL\n"),
       "", "下森原,山田\nあいうえおかきくけこさしすせそたち,山田\n",
       h1 + L("T 10,280 山田") + StyleTags("TL") + L("T 10,237 あいうえおか") +
           L("T 10,231 きくけこさし") + L("T 45,237 すせそたち") + L("T 10,224 山田")},
      {"[20|FREE] width in a block item", {"A", "B"},
       AB("SIZE=[20|FREE],14\n" + kAtTop + "TEXTPOS=TL\n", "XPOS=2,L,IK,R\nYPOS=-1,T,IK,B\n"
                                                             "TEXTPOS=TL\n") +
           Item("K", "SIZE=FREE,FREE\n" + blockItem, "BLOCK"),
       "BLKITEM=IK\nITEMSET=B,IB\n", kShortAndLong,
       h1 + L("T 32,272 山田") + h2 + L("T 77,222 山田")},
      // K holds A of a free size: K is A's text, at least 40 x 14 mm.
      {"a block item of a size [40|FREE],[14|FREE]", {"A", "B"},
       AB("SIZE=FREE,6\n" + kAtTop + "TEXTPOS=TL\n", "XPOS=2,L,IK,R\nYPOS=-1,T,IK,B\n"
                                                   "TEXTPOS=TL\n") +
           Item("K", "SIZE=[40|FREE],[14|FREE]\n" + blockItem, "BLOCK"),
       "BLKITEM=IK\nITEMSET=B,IB\n", kShortAndLong,
       h1 + L("T 52,272 山田") + h2 + L("T 77,222 山田")},
      // B shrinks to 38 mm not to run into A (x 50) in record 1; record 2
      // starts again from B's "[10|FREE]": 10 mm for "あ", C after it.
      {"[10|FREE] width shrunk for an overlap, the next record", {"A", "B", "C"},
       Item("A", "STYLEREF=S\nSIZE=20,6\nXPOS=40,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n") +
           Item("B", "STYLEREF=S\nSIZE=[10|FREE],FREE\n" + kAtTop +
                         "TEXTPOS=TL\nBACKWORDOVERLAP=R,2\n") +
           Item("C", "STYLEREF=S\nSIZE=30,6\nXPOS=1,L,B,R\nYPOS=-1,T,B,B\nTEXTPOS=TL\n"),
       "", "あいう,あいうえおかきくけこ,山田\nあいう,あ,山田\n",
       StyleTags("TL") + L("T 50,287 あいう") + L("<TA TT=T,R=38>") + L("T 10,287 あいうえおかきく") +
           L("<TA TT=0>") + L("T 10,281 けこ") + L("T 49,275 山田") + StyleTags("TL") +
           L("T 50,237 あいう") + L("T 10,237 あ") + L("T 21,231 山田")},
  };
  for (const FreeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string def = Definition(c.fields, c.items, "ERRMODE=1000\n", c.entries);
    EXPECT_EQ(Run(def, c.data), 0) << Log();
    EXPECT_EQ(Page(), kHead + c.page);
    EXPECT_EQ(Log(), "");
  }
}
