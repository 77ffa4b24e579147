// A suffix drawn in a style larger than its value's stands inside the box
// across, on whole pages through OrlathMain4, each page file compared
// whole, its texts held against their boxes as written and as the
// converter draws them (HEADER TEXTBOX=1).
//
// The value 朝鮮人民軍ローラン in a style of 8 mm reduced down to 4 mm is
// set at 4 mm in two lines of an 8 mm wide box; the suffix （株） in a
// 7 mm YAKUH style follows the last line. Set on the last line as the
// line's alignment says (centred on it, or from its edge), the suffix is
// 7 mm across a line of 4: before, vertically centred (BC) its ink began
// over 1 mm left of the box, from the right (TR) 3 mm, horizontally from
// the top (TL) it ran 3 mm below the box, and vertically from the left
// (TL) it stood over the first line.
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using fitcase::ExpectCases;
using pagerun::L;
using textpage::Item;

using AffixAcrossPage = textpage::TextPageTest;

// Style F of the value, style K of the suffix, item A of field A.
std::string Suffixed(bool tate, const std::string& textPos) {
  const std::string dir = tate ? "TY=T\n" : "";
  return "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=8,4,0.25\nKAIHI=CS\nLTYPE=G,0\n" + dir + ">\n" +
         "<STYLEDEF\nNAME=K\nFONT=1\nCSIZE=7\nYAKUH=1\n" + dir + ">\n" +
         Item("A", "STYLEREF=F\nSIZE=" + std::string(tate ? "8,40" : "40,8") +
                       "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos +
                       "\nSTR=（株）\nSTYLEREF_A=K\n",
              "POSTFIXED");
}

const char kValue[] = "朝鮮人民軍ローラン\n";

// The page of a case: the box, the value's two lines from base point bp
// (the first squeezed to the 26 mm its line keeps beside the suffix's
// 14 mm, the suffix measured at its own style's half-width punctuation),
// the suffix at its point.
std::string SuffixedPage(bool tate, const std::string& bp, const std::string& line1,
                 const std::string& line2, const std::string& suffix) {
  return L(tate ? "<TA BX=10,247 18,287 BL>" : "<TA BX=10,279 50,287 BL>") + L("<TA F=1>") +
         L(tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
         L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=T,R=26>") +
         L("T " + line1 + " 朝鮮人民軍ロー") + L("<TA TT=0>") + L("T " + line2 + " ラン") +
         L("<TA SZ=7>") + L("<TA YAKUH=1>") + L("T " + suffix + " （株）");
}

}  // namespace

// Moved across into the box, the suffix follows the longer first line
// along where it would stand beside it (from the start of the lines).
TEST_F(AffixAcrossPage, LargerSuffixStaysInsideTheBoxAcross) {
  ExpectCases({
      {"vertical, centred across", {"A"}, Suffixed(true, "BC"), kValue,
       SuffixedPage(true, "BC", "16,261", "12,261", "13.5,247"), ""},
      {"vertical, from the right", {"A"}, Suffixed(true, "TR"), kValue,
       SuffixedPage(true, "TR", "18,287", "14,287", "17,261"), ""},
      {"vertical, from the left", {"A"}, Suffixed(true, "TL"), kValue,
       SuffixedPage(true, "TL", "14,287", "10,287", "10,261"), ""},
      {"horizontal, from the top", {"A"}, Suffixed(false, "TL"), kValue,
       SuffixedPage(false, "TL", "10,287", "10,283", "36,286"), ""},
      {"horizontal, from the bottom", {"A"}, Suffixed(false, "BR"), kValue,
       SuffixedPage(false, "BR", "36,283", "36,279", "50,279"), ""},
  });
}
