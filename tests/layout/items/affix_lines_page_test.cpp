// Affixes drawn in a style of their own after a value of several lines, on
// whole pages through OrlathMain4: the last line takes the suffix and is
// aligned with it as the first line is with its affixes, so that the
// suffix follows the text inside the box, whatever the writing direction
// and the anchor. The value 北海道札幌市中央区北一条西二丁目 (16 characters)
// in a 4 mm style with 1 mm between lines, two lines at most; 〒 and 様 in
// a 2 mm style. The first line keeps room for both affixes: 9 characters
// (36 mm) in a box 40 mm long, the last line 7 (28 mm); with a suffix
// alone the first line takes 10, squeezed, the last 6.
//
// Horizontally the box spans x 30..70 and y 273..282 (centre x 50);
// vertically x 30..39 and y 242..282 (middle y 262).
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

using pagerun::L;

const char kValue[] = "北海道札幌市中央区北一条西二丁目";

// The definition of one PREPOSTFIXED item (or the type given) of field A at
// (20, -5) below the block's top-left corner, its boxes stated in the page.
std::string AffixDefinition(const std::string& type, bool vertical, const std::string& textPos,
                            const std::string& affixes) {
  const std::string dir = vertical ? "TY=T\n" : "";
  return textpage::Definition(
      {"A"},
      "<STYLEDEF\nNAME=SV\nFONT=1\nCSIZE=4\nLTYPE=G,1\nMAXLNO=2\n" + dir + ">\n"
      "<STYLEDEF\nNAME=SA\nFONT=1\nCSIZE=2\n" + dir + ">\n" +
          textpage::Item("A", "STYLEREF=SV\n" + std::string(vertical ? "SIZE=9,40\n" : "SIZE=40,9\n") +
                                  "XPOS=20,L,P,L\nYPOS=-5,T,P,T\nTEXTPOS=" + textPos + "\n" + affixes,
                         type),
      "TEXTBOX=1\n");
}

const std::string kBoth = "STR_B=〒\nSTYLEREF_B=SA\nSTR_A=様\nSTYLEREF_A=SA\n";
const std::string kSuffix = "STR_A=様\nSTYLEREF_A=SA\n";

// A text line of the page: its text, its point and the base point in force.
struct Placed {
  std::string text;
  std::string at;
  std::string bp;
};

std::vector<Placed> TextLines(const std::string& page) {
  std::vector<Placed> out;
  std::string bp;
  size_t from = 0;
  while (from < page.size()) {
    size_t end = page.find("\r\n", from);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(from, end - from);
    from = end + 2;
    if (line.rfind("<TA BP=", 0) == 0) bp = line.substr(7, 2);
    if (line.rfind("T ", 0) != 0) continue;
    const size_t space = line.find(' ', 2);
    out.push_back({line.substr(space + 1), line.substr(2, space - 2), bp});
  }
  return out;
}

class AffixLinesPage : public textpage::TextPageTest {};

}  // namespace

// The two shapes, page files compared whole: horizontal TC and
// vertical MC. The last line is set from its start at the centre minus half
// of its text and the suffix; 様 follows 目.
TEST_F(AffixLinesPage, CentredLastLineIsSetFromItsStartBeforeTheSuffix) {
  // The tags of the affix style (2 mm), from base point bp.
  auto tags = [](const std::string& dir, const std::string& bp) {
    return L("<TA F=1>") + L("<TA K=" + dir + ">") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
           L("<TA SZ=2>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  };
  ASSERT_EQ(Run(AffixDefinition("PREPOSTFIXED", false, "TC", kBoth), std::string(kValue) + "\n"), 0)
      << Log();
  EXPECT_EQ(Page(), pagerun::kHead + L("<TA BX=30,273 70,282 BL>") + tags("Y", "TL") + L("T 30,282 〒") +
                        L("<TA SZ=4>") + L("T 32,282 北海道札幌市中央区") + L("T 35,277 北一条西二丁目") +
                        L("<TA SZ=2>") + L("T 63,277 様"));
  ASSERT_EQ(Run(AffixDefinition("PREPOSTFIXED", true, "MC", kBoth), std::string(kValue) + "\n"), 0)
      << Log();
  EXPECT_EQ(Page(), pagerun::kHead + L("<TA BX=30,242 39,282 BL>") + tags("T", "TC") + L("T 37,282 〒") +
                        L("<TA SZ=4>") + L("T 37,280 北海道札幌市中央区") + L("T 32,277 北一条西二丁目") +
                        L("<TA SZ=2>") + L("T 32,249 様"));
}

// Every anchor along the line, in both directions, with a prefix and a
// suffix or a suffix alone: where each line and affix stands, nothing over
// anything else, nothing outside the box, and Ghostscript draws the page.
TEST_F(AffixLinesPage, SuffixFollowsTheLastLineInsideTheBox) {
  struct Case {
    const char* type;
    bool vertical;
    const char* textPos;
    std::vector<Placed> lines;
  };
  const std::vector<Case> cases = {
      // Horizontal: lines at y 282 and 277 (base point T); a prefix of an
      // end-aligned line stands before it.
      {"PREPOSTFIXED", false, "TL",
       {{"〒", "30,282", "TL"}, {"北海道札幌市中央区", "32,282", "TL"}, {"北一条西二丁目", "30,277", "TL"}, {"様", "58,277", "TL"}}},
      {"PREPOSTFIXED", false, "TC",
       {{"〒", "30,282", "TL"}, {"北海道札幌市中央区", "32,282", "TL"}, {"北一条西二丁目", "35,277", "TL"}, {"様", "63,277", "TL"}}},
      {"PREPOSTFIXED", false, "TR",
       {{"〒", "32,282", "TR"}, {"北海道札幌市中央区", "68,282", "TR"}, {"北一条西二丁目", "68,277", "TR"}, {"様", "70,277", "TR"}}},
      {"POSTFIXED", false, "TL",
       {{"北海道札幌市中央区北", "30,282", "TL"}, {"一条西二丁目", "30,277", "TL"}, {"様", "54,277", "TL"}}},
      {"POSTFIXED", false, "TR",
       {{"北海道札幌市中央区北", "68,282", "TR"}, {"一条西二丁目", "68,277", "TR"}, {"様", "70,277", "TR"}}},
      // Vertical: columns at x 39 and 34 (base point R), downward.
      {"PREPOSTFIXED", true, "TR",
       {{"〒", "39,282", "TR"}, {"北海道札幌市中央区", "39,280", "TR"}, {"北一条西二丁目", "34,282", "TR"}, {"様", "34,254", "TR"}}},
      {"PREPOSTFIXED", true, "MR",
       {{"〒", "39,282", "TR"}, {"北海道札幌市中央区", "39,280", "TR"}, {"北一条西二丁目", "34,277", "TR"}, {"様", "34,249", "TR"}}},
      {"PREPOSTFIXED", true, "BR",
       {{"〒", "39,280", "BR"}, {"北海道札幌市中央区", "39,244", "BR"}, {"北一条西二丁目", "34,244", "BR"}, {"様", "34,242", "BR"}}},
      {"POSTFIXED", true, "TR",
       {{"北海道札幌市中央区北", "39,282", "TR"}, {"一条西二丁目", "34,282", "TR"}, {"様", "34,258", "TR"}}},
      {"POSTFIXED", true, "BR",
       {{"北海道札幌市中央区北", "39,244", "BR"}, {"一条西二丁目", "34,244", "BR"}, {"様", "34,242", "BR"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.textPos + (c.vertical ? " vertical" : ""));
    const std::string affixes = std::string(c.type) == "PREPOSTFIXED" ? kBoth : kSuffix;
    ASSERT_EQ(Run(AffixDefinition(c.type, c.vertical, c.textPos, affixes), std::string(kValue) + "\n"), 0)
        << Log();
    const std::string page = Page();
    const std::vector<Placed> got = TextLines(page);
    ASSERT_EQ(got.size(), c.lines.size()) << page;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].text);
      EXPECT_EQ(got[i].at, c.lines[i].at) << got[i].text;
      EXPECT_EQ(got[i].bp, c.lines[i].bp) << got[i].text;
    }
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>());
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>());
    pagerun::ConvertAndRender("P001.utf");
  }
}
