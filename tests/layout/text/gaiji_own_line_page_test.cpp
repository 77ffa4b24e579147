// External characters whose figure table gives a line by code and a line
// for one character of that code: the character's own line gives its
// figure wherever it stands in the table, through OrlathMain4 with the
// figures of tests/data/text/gaiji (a cross and a box, drawn for a size of
// 1, RATE=1).
#include <filesystem>
#include <string>

#include "layout/text/gaiji_table.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_render.h"

using pagerun::L;

namespace {

class GaijiOwnLinePage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    for (const char* name : {"gaiji_box.utf", "gaiji_cross.utf"})
      runtest::WriteFile(name, runtest::ReadFile(std::filesystem::path(ORLATH_TEST_DATA) / "text" / name));
  }
  void TearDown() override {
    g_GaijiTbl.Reset();
    textpage::TextPageTest::TearDown();
  }
};

const std::string kE000 = "\xEE\x80\x80";
const std::string kE001 = "\xEE\x80\x81";
const std::string kE002 = "\xEE\x80\x82";

std::string Num(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The figures over a 5 x 5 cell whose lower-left corner is (x, y).
std::string Cross(double x, double y) {
  return L("<LA T=0>") + L("L " + Num(x) + "," + Num(y) + " " + Num(x + 5) + "," + Num(y + 5)) +
         L("L " + Num(x) + "," + Num(y + 5) + " " + Num(x + 5) + "," + Num(y));
}
std::string Box(double x, double y) {
  const std::string x0 = Num(x), y0 = Num(y), x1 = Num(x + 5), y1 = Num(y + 5);
  return L("<LA T=0>") + L("L " + x0 + "," + y0 + " " + x1 + "," + y0) +
         L("L " + x1 + "," + y0 + " " + x1 + "," + y1) + L("L " + x1 + "," + y1 + " " + x0 + "," + y1) +
         L("L " + x0 + "," + y1 + " " + x0 + "," + y0);
}

}  // namespace

// "あ\uE000い\uE001う\uE002" with the table line EE80 (the cross, for every
// character beginning EE 80) and U+E001's own line (the box), in either
// order: U+E000 and U+E002 draw the cross, U+E001 the box, horizontally
// (cells 15, 25 and 35 from the line's start at x 10) and vertically
// (cells 277, 267 and 257 down the column at x 11..16). With the code line
// first, U+E001 drew the cross.
TEST_F(GaijiOwnLinePage, ACharactersOwnLineGoesBeforeTheLineOfItsCode) {
  const std::string own = kE001 + ":gaiji_box.utf,1,0,0\r\n";
  const std::string code = "EE80:gaiji_cross.utf,1\r\n";
  const std::string styles = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nTY=T\n>\n";
  const auto tags = [](const std::string& k, const std::string& bp) {
    return L("<TA F=1>") + L("<TA K=" + k + ">") + L("<TA CH=0>") + L("<TA BP=" + bp + ">") +
           L("<TA SZ=5>");
  };
  const auto restate = [&](const std::string& k, const std::string& bp) {
    return tags(k, bp) + L("<LA W=0>") + L("<LA T=0>");
  };
  const struct {
    const char* item;
    std::string page;
    double darkX, darkY;  // a cell of the cross: its middle is inked
    double lightX, lightY;  // the box's cell: its middle is not
  } cases[] = {
      {"STYLEREF=S\nSIZE=40,6\nTEXTPOS=TL\n",
       pagerun::kHead + tags("Y", "TL") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 10,287 あ　い　う　") + Cross(15, 282) + restate("Y", "TL") + Box(25, 282) +
           restate("Y", "TL") + Cross(35, 282) + restate("Y", "TL"),
       17.5, 284.5, 27.5, 284.5},
      {"STYLEREF=V\nSIZE=6,40\nTEXTPOS=TR\n",
       pagerun::kHead + tags("T", "TR") + L("<TA CP=0.00>") + L("<TA TT=0>") +
           L("T 16,287 あ　い　う　") + Cross(11, 277) + restate("T", "TR") + Box(11, 267) +
           restate("T", "TR") + Cross(11, 257) + restate("T", "TR"),
       13.5, 279.5, 13.5, 269.5},
  };
  for (const auto& c : cases) {
    for (const bool ownFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.item) + (ownFirst ? "own line first" : "code line first"));
      g_GaijiTbl.Reset();
      runtest::WriteFile("gaiji.tbl", (ownFirst ? own + code : code + own) + "RATE=1\r\n");
      const std::string def = textpage::Definition(
          {"A"}, styles + textpage::Item("A", std::string("XPOS=0,L,P,L\nYPOS=0,T,P,T\n") + c.item),
          "ERRMODE=1000\nFIGFILE=gaiji.tbl\n");
      ASSERT_EQ(Run(def, "あ" + kE000 + "い" + kE001 + "う" + kE002 + "\n"), 0) << Log();
      EXPECT_EQ(Page(), c.page);
      EXPECT_EQ(Log(), "");
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(c.darkX - 0.5, c.darkY - 0.5, c.darkX + 0.5, c.darkY + 0.5), 100);
      EXPECT_GE(img.Darkest(c.lightX - 1, c.lightY - 1, c.lightX + 1, c.lightY + 1), 200);
    }
  }
}
