// Personal names that the composer breaks over several lines, and names
// with one part missing, on whole pages through OrlathMain4: every
// character of a name inside the name's box and clear of every other
// character, as written and as the converter draws it, in both writing
// directions and from several anchors, two names to a block and two blocks
// a page.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace {

using textpage::Item;

using NameLinesPage = textpage::TextPageTest;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// One shape of a name item: the style's lines, the name type, the box and
// its anchor.
struct Shape {
  std::string style;  // FONT=1 is given; CSIZE, MAXLNO, LTYPE, TY here
  int type;
  double w, h;
  const char* textPos;
};

// Name items N<k> (type, box and anchor of the shape) with the given-name
// item M<k>, the name's box at x in the block; the given name's box lies
// far below, out of the way.
std::string NamePair(const Shape& s, int k, double x, const std::string& more = "") {
  const std::string n = "N" + std::to_string(k), m = "M" + std::to_string(k);
  return "<ITEMDEF\nNAME=" + n + "\nTYPE=NAME\nNTYPE=" + std::to_string(s.type) + "\nNEXTNAME=" + m +
         "\nSTYLEREF=SN\nSIZE=" + Num(s.w) + "," + Num(s.h) + "\nXPOS=" + Num(x) +
         ",L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + s.textPos + "\n" + more + ">\n" +
         "<ITEMDEF\nNAME=" + m + "\nTYPE=STANDARD\nSTYLEREF=SN\nSIZE=40,12\nXPOS=" + Num(x) +
         ",L,P,L\nYPOS=-200,T,P,T\n>\n";
}

// Two names side by side in a block, two blocks down the page, one record
// a block.
std::string Definition(const Shape& s, const std::string& header = "") {
  return "<HEADER\nTEXTBOX=1\nERRMODE=1000\n" + header +
         ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=N1,M1,N2,M2\n>\n"
         "<STYLEDEF\nNAME=SN\nFONT=1\n" +
         s.style + ">\n" + NamePair(s, 1, 0) + NamePair(s, 2, s.w + 20) +
         "<BLOCKDEF\nNAME=BODY\nSIZE=190,40\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n"
         "ITEMSET=N1,N1\nITEMSET=M1,M1\nITEMSET=N2,N2\nITEMSET=M2,M2\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,45,N\nBLOCK=BODY,1\n>\n>\n";
}

// The characters of the page's texts in order, each text one character.
std::string Written(const pageink::InkPage& ink) {
  std::string out;
  for (const pageink::Text& t : ink.texts) out += t.text;
  return out;
}

}  // namespace

// A name that breaks sets each line by its own characters: a type-1 name
// (and the other laid-out types) of 8 mm characters in a box of 30 x 20
// (20 x 30 vertically) on two lines, 佐々木 / 小次郎 and 東 / 海林太郎, and
// on three lines in a deeper box. Before, a type-1 name was spread at the
// rate of the whole name on one line, its characters 3.67 mm apart (4.58
// for 東 / 海林太郎), over each other.
TEST_F(NameLinesPage, ABrokenNameSetsEachLineByItsOwnCharacters) {
  struct Case {
    std::string style;
    double w, h;
    const char* anchors;
    std::vector<int> types;
  };
  // (Types 2 and 7 space 佐々木 / 小次郎 out to three lines.)
  const Case cases[] = {
      {"CSIZE=8\nMAXLNO=2\n", 30, 20, "TL BR MC", {1, 4, 8, 9}},
      {"CSIZE=8\nMAXLNO=2\nTY=T\n", 20, 30, "TR BL MC", {1, 4, 8, 9}},
      {"CSIZE=8\nMAXLNO=3\n", 30, 28, "TL BR", {1, 2, 4, 7, 8, 9}},
      {"CSIZE=8\nMAXLNO=3\nTY=T\n", 28, 30, "TR BL", {1, 2, 4, 7, 8, 9}},
  };
  for (const Case& c : cases)
    for (int type : c.types)
      for (std::string anchors = c.anchors; !anchors.empty();) {
        const std::string anchor = anchors.substr(0, 2);
        anchors.erase(0, std::min<size_t>(3, anchors.size()));
        SCOPED_TRACE(c.style + " type " + std::to_string(type) + " " + anchor);
        const Shape s{c.style, type, c.w, c.h, anchor.c_str()};
        std::filesystem::remove("P001.utf");
        std::filesystem::remove("ERR_u.LOG");
        ASSERT_EQ(Run(Definition(s), "佐々木,小次郎,東,海林太郎\n林,一,長谷川,美奈子\n"), 0);
        EXPECT_EQ(Log(), "");
        const std::string page = Page();
        const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
        EXPECT_EQ(Written(ink), "佐々木小次郎東海林太郎林一長谷川美奈子");
        EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
        EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
        // As drawn: the first anchor of each shape.
        if (std::string(c.anchors).compare(0, 2, anchor) == 0) {
          EXPECT_EQ(pageink::DrawnFaults(page, pageink::TableEm()), std::vector<std::string>{});
        }
      }
}
