// Postal codes fit their column, on whole pages through OrlathMain4, each
// page file compared whole, its texts held against their boxes as written
// and as the converter draws them (HEADER TEXTBOX=1).
//
// A postal-code item sets its codes horizontally in its vertical column,
// condensed by their rates. A code that its rate leaves wider than the
// column is condensed further, to the largest rate (of two decimals) at
// which it fits, and stands inside the column. Before, "1234567" at 6 mm
// and YURATE1 0.6 was drawn 12.6 mm wide in a 9 mm column, and
// "123-4567" 14.4 mm, across both sides of the column, and nothing was
// logged.
#include <string>
#include <vector>

#include "layout/text/fit_case_fixture.h"
#include "layout/text/text_page_fixture.h"
#include "measure/pit_fixture.h"
#include "support/page_run.h"

namespace {

using fitcase::ExpectCases;
using pagerun::L;
using textpage::Item;

class YubinFitPage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    // Every single byte of font 1 half an em, as the converter draws
    // digits.
    pitfixture::PitSpec s;
    s.names.push_back("MINCHO");
    s.records.push_back(pitfixture::CellRecord(std::vector<unsigned char>(94, 64)));
    runtest::WriteFile("ascii.pit", pitfixture::Build(s));
  }
};

// Item A: a postal code of style F (6 mm, vertical) in a column 9 mm wide,
// YURATE1 0.6, with the following code of item B (YURATE2 0.6).
std::string Form(const std::string& textPos, const std::string& more = "") {
  return "<STYLEDEF\nNAME=F\nFONT=1\nCSIZE=6\nTY=T\n>\n" +
         Item("A", "STYLEREF=F\nSIZE=9,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos +
                       "\nYURATE1=0.6\nYURATE2=0.6\n" + more,
              "YUBIN") +
         Item("B", "STYLEREF=F\nSIZE=9,30\nXPOS=40,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n");
}

std::string Head(const std::string& bp) {
  return L("<TA BX=10,257 19,287 BL>") + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") +
         L("<TA BP=" + bp + ">") + L("<TA SZ=6>") + L("<TA CP=0.00>");
}

std::string Tail(const std::string& bp) {
  return L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=" + bp + ">");
}

}  // namespace

TEST_F(YubinFitPage, CodesFitTheirColumn) {
  ExpectCases({
      {"a code that fits its rate, from the left", {"A"}, Form("TL"), "123\n",
       Head("TL") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.60>") + L("<TA TT=0>") + L("T 13,287 123") +
           Tail("TL"),
       ""},
      {"seven digits, from the left", {"A"}, Form("TL"), "1234567\n",
       Head("TL") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.42>") + L("<TA TT=0>") +
           L("T 14.41,287 1234567") + Tail("TL"),
       ""},
      {"with a hyphen, centred", {"A"}, Form("TC"), "123-4567\n",
       Head("TC") + L("<TA K=Y>") + L("<TA CH=C,R=0.37>") + L("<TA TT=0>") + L("T 14.5,287 123-4567") +
           Tail("TC"),
       ""},
      {"from the right", {"A"}, Form("TR"), "1234567\n",
       Head("TR") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.42>") + L("<TA TT=0>") +
           L("T 14.59,287 1234567") + Tail("TR"),
       ""},
      {"the following code too", {"A", "B"}, Form("TL", "YUNEXT=B\n"), "123,4567890\n",
       Head("TL") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.60>") + L("<TA TT=0>") + L("T 13,287 123") +
           L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.42>") + L("T 14.41,281 4567890") +
           Tail("TL") + L("<TA BX=50,257 59,287 BL>") + L("<TA F=1>") + L("<TA K=T>") +
           L("<TA CH=0>") + L("<TA BP=TR>") + L("<TA SZ=6>") + L("T 59,287 4567890"),
       ""},
  });
}

namespace {

// Item A: a postal code of style G (5 mm, vertical, CP=0.5 between its
// characters) in a column w mm wide and 24 mm long, with the following
// code of item B.
std::string Spaced(const std::string& w, const std::string& textPos, const std::string& more) {
  return "<STYLEDEF\nNAME=G\nFONT=1\nCSIZE=5\nCP=0.5\nTY=T\n>\n" +
         Item("A", "STYLEREF=G\nSIZE=" + w + ",24\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" +
                       textPos + "\nYUNEXT=B\n" + more,
              "YUBIN") +
         Item("B", "STYLEREF=G\nSIZE=9,24\nXPOS=40,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n");
}

std::string SpacedHead(const std::string& right, const std::string& bp) {
  return L("<TA BX=10,263 " + right + ",287 BL>") + L("<TA F=1>") + L("<TA K=T>") +
         L("<TA CH=0>") + L("<TA BP=" + bp + ">") + L("<TA SZ=5>") + L("<TA CP=0.50>");
}

}  // namespace

// The style's spacing between characters (CP) is drawn between the code's
// characters too: the rate fits the code with its spacing into the column.
// Before, "1234567" at 5 mm with CP=0.5 was condensed to 0.51 without the
// 3 mm of its six gaps, and drawn about 1.5 mm past each side of its 9 mm
// column; "351-3008" so in a 12 mm column, and at YURATE1=0.5.
TEST_F(YubinFitPage, CodesWithCharacterSpacingFitTheirColumn) {
  ExpectCases({
      {"seven digits, from the left", {"A", "B"}, Spaced("9", "TL", ""), "1234567,\n",
       SpacedHead("19", "TL") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.34>") +
           L("<TA TT=0>") + L("T 14.475,287 1234567") + Tail("TL"),
       ""},
      {"with the following code, centred", {"A", "B"}, Spaced("9", "TC", "YURATE2=0.6\n"),
       "123,4567\n",
       SpacedHead("19", "TC") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA TT=0>") +
           L("T 14.5,287 123") + L("<TA K=Y>") + L("<TA CH=C,R=0.60>") + L("T 14.5,282 4567") +
           Tail("TC") + L("<TA BX=50,263 59,287 BL>") + L("<TA F=1>") + L("<TA K=T>") +
           L("<TA CH=0>") + L("<TA BP=TR>") + L("<TA SZ=5>") + L("T 59,287 4567"),
       ""},
      {"a 12 mm column, from the right, at a rate of 0.5", {"A", "B"},
       Spaced("12", "TR", "YURATE1=0.5\n"), "351-3008,\n",
       SpacedHead("22", "TR") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.42>") +
           L("<TA TT=0>") + L("T 16.05,287 351-3008") + Tail("TR"),
       ""},
  });
}
