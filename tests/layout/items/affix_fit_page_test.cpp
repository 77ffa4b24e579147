// Affixes drawn in a style of their own stand against the value as it is
// drawn, on whole pages through OrlathMain4, each page file compared
// whole, its texts held against their boxes as written and as the
// converter draws them (HEADER TEXTBOX=1).
//
// 〒, 東京都千代田区 and 様 at 5 mm need 45 mm; in a 43 mm box the value,
// within the half-character tolerance, is squeezed to 33 mm, and the
// affixes stand against the squeezed value, inside the box, from every
// anchor, horizontally and vertically. Before, they were placed by the
// value's natural length: 様 2 mm after the value and past the box end
// (TL; vertically TR and MR below the box), 〒 before the box (MC, TR),
// a PREFIXED 様 of a vertical item set from the bottom above the box.
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using fitcase::ExpectCases;
using pagerun::L;
using textpage::Item;

using AffixFitPage = textpage::TextPageTest;

// Item A of style F (5 mm) and its affixes in style AF (5 mm), of the type
// given, in a box 43 mm long (38 for one affix).
std::string Affixed(const std::string& type, const std::string& textPos, bool tate) {
  const bool both = type == "D_STANDARD";
  const std::string along = both ? "43" : "38";
  const std::string dir = tate ? "TY=T\n" : "";
  return "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=5\n" + dir + ">\n<STYLEDEF\nNAME=AF\nFONT=1\nCSIZE=5\n" +
         dir + ">\n" +
         Item("A",
              "STYLEREF=F\nSIZE=" + (tate ? "6," + along : along + ",6") +
                  "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos + "\n" +
                  (both ? "STR=〒\nSTR_A=様\nSTYLEREF_B=AF\nSTYLEREF_A=AF\n"
                        : "STR=様\nSTYLEREF_A=AF\n"),
              type);
}

// The tags of the first text: direction k, base point bp.
std::string Tags(const char* k, const char* bp) {
  return L("<TA F=1>") + L(std::string("<TA K=") + k + ">") + L("<TA CH=0>") +
         L(std::string("<TA BP=") + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>");
}

// 〒 (at pre), the value squeezed to 33 mm (at value) and 様 (at post).
std::string Three(const std::string& pre, const std::string& value, const std::string& post) {
  return L("<TA TT=0>") + L("T " + pre + " 〒") + L("<TA TT=T,R=33>") +
         L("T " + value + " 東京都千代田区") + L("<TA TT=0>") + L("T " + post + " 様");
}

}  // namespace

TEST_F(AffixFitPage, StyledAffixesStandAgainstTheSqueezedValue) {
  const std::string v = "東京都千代田区\n";
  const std::string h = L("<TA BX=10,281 53,287 BL>");
  const std::string t = L("<TA BX=10,244 16,287 BL>");
  const std::string one = L("<TA BX=10,249 16,287 BL>");
  ExpectCases({
      {"from the left", {"A"}, Affixed("D_STANDARD", "TL", false), v,
       h + Tags("Y", "TL") + Three("10,287", "15,287", "48,287"), ""},
      {"centred", {"A"}, Affixed("D_STANDARD", "MC", false), v,
       h + Tags("Y", "ML") + Three("10,284", "15,284", "48,284"), ""},
      {"from the right", {"A"}, Affixed("D_STANDARD", "TR", false), v,
       h + Tags("Y", "TR") + Three("15,287", "48,287", "53,287"), ""},
      {"vertically from the top", {"A"}, Affixed("D_STANDARD", "TR", true), v,
       t + Tags("T", "TR") + Three("16,287", "16,282", "16,249"), ""},
      {"vertically centred", {"A"}, Affixed("D_STANDARD", "MR", true), v,
       t + Tags("T", "TR") + Three("16,287", "16,282", "16,249"), ""},
      {"a prefix, vertically from the bottom", {"A"}, Affixed("PREFIXED", "BR", true), v,
       one + Tags("T", "BR") + L("<TA TT=0>") + L("T 16,282 様") + L("<TA TT=T,R=33>") +
           L("T 16,249 東京都千代田区"),
       ""},
      {"a suffix, vertically from the top", {"A"}, Affixed("POSTFIXED", "TR", true), v,
       one + Tags("T", "TR") + L("<TA TT=T,R=33>") + L("T 16,287 東京都千代田区") +
           L("<TA TT=0>") + L("T 16,254 様"),
       ""},
  });
}
