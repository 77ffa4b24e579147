// Affixes drawn in a style of their own, on whole pages: where the prefix,
// the value and the suffix stand for each affix kind, text position and
// writing direction. The value "１２３" is 12 mm long in its 4 mm style,
// each affix 3 mm in its 3 mm style; the item's box spans x 30 to 90
// (centre 60) and, set vertically, y 217 to 277 (middle 247).
#include <filesystem>
#include <sstream>
#include <vector>

#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "orlath.h"
#include "util/number_util.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// One text line of a page file and the base point in force for it.
struct TextLine {
  std::string text;
  double x = 0.0, y = 0.0;
  std::string bp;
  std::string size;
};

std::vector<TextLine> TextLines(const std::string& page) {
  std::vector<TextLine> out;
  std::istringstream in(page);
  std::string line, bp, size;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("<TA BP=", 0) == 0) bp = line.substr(7, 2);
    if (line.rfind("<TA SZ=", 0) == 0) size = line.substr(7, line.size() - 8);
    if (line.rfind("T ", 0) != 0) continue;
    TextLine t;
    const size_t comma = line.find(',');
    const size_t space = line.find(' ', comma);
    t.x = StrToDbl(line.substr(2, comma - 2));
    t.y = StrToDbl(line.substr(comma + 1, space - comma - 1));
    t.text = line.substr(space + 1);
    t.bp = bp;
    t.size = size;
    out.push_back(t);
  }
  return out;
}

class AffixPage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    WriteFile("ascii.pit", pitchtest::StandardPitFile());
    WriteFile("data.csv", "１２３\n");
  }
  // The page of one record through an item of this type and these lines.
  std::vector<TextLine> Run(const std::string& type, const std::string& lines, bool vertical) {
    const std::string dir = vertical ? "TY=T\n" : "";
    const std::string def =
        "<HEADER\nERRMODE=1000\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=V\n>\n"
        "<STYLEDEF\nNAME=SV\nFONT=1\nCSIZE=4\n" + dir + ">\n"
        "<STYLEDEF\nNAME=SA\nFONT=1\nCSIZE=3\n" + dir + ">\n"
        "<ITEMDEF\nNAME=T_V\nTYPE=" + type + "\nSTYLEREF=SV\n" +
        (vertical ? "SIZE=6,60\n" : "SIZE=60,6\n") +
        "XPOS=20,L,P,L\nYPOS=-10,T,P,T\n" + lines +
        ">\n<BLOCKDEF\nNAME=BODY\nSIZE=150,100\nPATTERNREF=P\n>\n"
        "<PATTERNDEF\nNAME=P\nITEMSET=V,T_V\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,25,N\nBLOCK=BODY,1\n>\n>\n";
    WriteFile("t.def", def);
    std::string d = "t.def", f = "data.csv";
    EXPECT_EQ(OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", ""), 0);
    return TextLines(ReadFile("P001.utf"));
  }
};

TEST_F(AffixPage, StyledAffixesBesideTheLine) {
  struct Case {
    const char* type;
    const char* textPos;
    bool vertical;
    // Expected lines in page order: text and its coordinate along the line
    // (x horizontal, y vertical), with its base point.
    std::vector<std::pair<std::string, std::pair<double, std::string>>> lines;
  };
  const std::string pre = "STR_B=￥\nSTYLEREF_B=SA\n";
  const std::string post = "STR_A=円\nSTYLEREF_A=SA\n";
  const Case cases[] = {
      // Horizontal: a left line starts after the prefix; a right line ends
      // at the box (before the suffix); a centred one is set from its start.
      {"PREFIXED", "BL", false, {{"￥", {30, "BL"}}, {"１２３", {33, "BL"}}}},
      {"PREFIXED", "BR", false, {{"￥", {78, "BR"}}, {"１２３", {90, "BR"}}}},
      {"PREFIXED", "BC", false, {{"￥", {52.5, "BL"}}, {"１２３", {55.5, "BL"}}}},
      {"POSTFIXED", "BL", false, {{"１２３", {30, "BL"}}, {"円", {42, "BL"}}}},
      {"POSTFIXED", "BR", false, {{"１２３", {87, "BR"}}, {"円", {90, "BR"}}}},
      {"POSTFIXED", "BC", false, {{"１２３", {52.5, "BL"}}, {"円", {64.5, "BL"}}}},
      {"PREPOSTFIXED", "BL", false, {{"￥", {30, "BL"}}, {"１２３", {33, "BL"}}, {"円", {45, "BL"}}}},
      {"PREPOSTFIXED", "BR", false, {{"￥", {75, "BR"}}, {"１２３", {87, "BR"}}, {"円", {90, "BR"}}}},
      {"PREPOSTFIXED", "BC", false, {{"￥", {51, "BL"}}, {"１２３", {54, "BL"}}, {"円", {66, "BL"}}}},
      // Vertical: the same along y, downward.
      {"PREFIXED", "TR", true, {{"￥", {277, "TR"}}, {"１２３", {274, "TR"}}}},
      {"PREFIXED", "BR", true, {{"￥", {229, "BR"}}, {"１２３", {217, "BR"}}}},
      {"PREFIXED", "MR", true, {{"￥", {254.5, "TR"}}, {"１２３", {251.5, "TR"}}}},
      {"POSTFIXED", "TR", true, {{"１２３", {277, "TR"}}, {"円", {265, "TR"}}}},
      {"POSTFIXED", "BR", true, {{"１２３", {220, "BR"}}, {"円", {217, "BR"}}}},
      {"POSTFIXED", "MR", true, {{"１２３", {254.5, "TR"}}, {"円", {242.5, "TR"}}}},
      {"PREPOSTFIXED", "TR", true, {{"￥", {277, "TR"}}, {"１２３", {274, "TR"}}, {"円", {262, "TR"}}}},
      {"PREPOSTFIXED", "BR", true, {{"￥", {232, "BR"}}, {"１２３", {220, "BR"}}, {"円", {217, "BR"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.textPos + (c.vertical ? " vertical" : ""));
    const std::string type = c.type;
    const std::string lines = (type == "PREFIXED" ? pre : type == "POSTFIXED" ? post : pre + post) +
                              "TEXTPOS=" + c.textPos + "\n";
    const std::vector<TextLine> got = Run(type, lines, c.vertical);
    ASSERT_EQ(got.size(), c.lines.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].first);
      EXPECT_DOUBLE_EQ(c.vertical ? got[i].y : got[i].x, c.lines[i].second.first) << got[i].text;
      EXPECT_EQ(got[i].bp, c.lines[i].second.second) << got[i].text;
      // Affixes in their 3 mm style, the value in its 4 mm one.
      EXPECT_EQ(got[i].size, got[i].text == "１２３" ? "4" : "3") << got[i].text;
    }
  }
}

// An affix without a style is part of the value: one line, no room kept.
TEST_F(AffixPage, UnstyledAffixesAreText) {
  const std::vector<TextLine> got = Run("PREPOSTFIXED", "STR_B=￥\nSTR_A=円\nTEXTPOS=BR\n", false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "￥１２３円");
  EXPECT_DOUBLE_EQ(got[0].x, 90);
}

}  // namespace
