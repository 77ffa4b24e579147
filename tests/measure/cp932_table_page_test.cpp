// Font tables saved in CP932, as users write them on Windows, on whole
// pages through OrlathMain4 with the table pitches (font type 0). Font 2 is
// named 明朝体 and font 3 教科書体: names whose last CP932 byte (0xCC, 0xCC)
// would lead a UTF-8 sequence. Split by whole CP932 characters, their lines
// give the pitch names MINCHO and GOTHIC, so the letters take the widths of
// those pitch records (MINCHO: A 77/128 em, the other letters 96/128;
// GOTHIC: A 90, 1 70, the others 100), and lines break and stand by them.
// Before, each name swallowed the comma behind it, the pitch name was the
// face, and every letter measured half an em.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "platform/codepage.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;

std::string Ansi(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(platform::Utf8ToAnsi(utf8, out)) << utf8;
  return out;
}

// The widths of fonts 2 and 3 as their pitch records give them, for the
// ink of the page.
double Em(const std::string& font, std::string_view ch) {
  if (ch.size() > 1) return 1.0;
  const char c = ch[0];
  if (font == "2") return (c == 'A' ? 77 : 96) / 128.0;
  if (font == "3") return (c == 'A' ? 90 : c == '1' ? 70 : 100) / 128.0;
  return 0.5;
}

// The tables name the fonts in both forms: the definition's key:value
// table (FONTTBL) and the host's comma-separated list (read in mode 1: the
// name in field 3, the face in 4, the pitch name in 5).
class Cp932TablePage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    runtest::WriteFile("fonts.tbl", Ansi("HANKAKU:ｱ\r\n1:MINCHO_N,MINCHO,IPAMincho\r\n"
                                         "2:明朝体,MINCHO,ＭＳ 明朝\r\n3:教科書体,GOTHIC,楷書体\r\n"));
    runtest::WriteFile("list.tbl", Ansi("YKT_FONT_TABLE\r\nFONTELIST\r\nE2,x,明朝体,ＭＳ 明朝体,MINCHO\r\n"
                                        "E3,x,教科書体,楷書体,GOTHIC\r\n"));
    runtest::WriteFile("spacepit.tbl", Ansi("明朝体,0.25\r\n"));
  }
  // The run of def on data with the definition's table, or with the list
  // as the host's table (OrlathMain4 hands it over with SetNewTbl).
  static int RunWith(bool hostList, const std::string& def, const std::string& data) {
    runtest::WriteFile("text.def", pagerun::Crlf(def));
    runtest::WriteFile("text.csv", data);
    char defName[] = "text.def";
    char dataName[] = "text.csv";
    char option[] = "";
    if (hostList) return OrlathMain4(defName, dataName, option, 0, nullptr, "", "list.tbl");
    ResetAllValue();  // the host's table of an earlier run is forgotten
    return OrlathMain2(defName, dataName, option, 0, nullptr);
  }
};

}  // namespace

// Each case one record of its items in a block of 100 x 40 mm at (10, 287),
// text boxes stated; horizontal and vertical, from several base points,
// two items of both fonts at once.
TEST_F(Cp932TablePage, FontsOfACp932TableTakeTheirPitchRecordsWidths) {
  const std::string styles =
      "<STYLEDEF\nNAME=M\nFONT=2\nCSIZE=5\nLTYPE=G,1\n>\n"
      "<STYLEDEF\nNAME=G\nFONT=3\nCSIZE=5\nLTYPE=G,1\n>\n"
      "<STYLEDEF\nNAME=GV\nFONT=3\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
  const struct {
    const char* label;
    bool hostList;
    std::vector<std::string> fields;
    std::string items;
    const char* data;
    std::string page;
  } cases[] = {
      {"horizontal, bottom left", false, {"A"},
       Item("A", "STYLEREF=M\nSIZE=40,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BL\n"),
       "ABCDEFGHIJKL\n",
       L("<TA BX=10,275 50,287 BL>") + L("<TA F=2>") + L("<TA K=Y>") + L("<TA CH=0>") +
           L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=T,R=40>") +
           L("T 10,281 ABCDEFGHIJK") + L("<TA TT=0>") + L("T 10,275 L")},
      {"vertical, top right", true, {"A"},
       Item("A", "STYLEREF=GV\nSIZE=12,40\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TR\n"),
       "A1A1A1A1A1A1A1\n",
       L("<TA BX=10,247 22,287 BL>") + L("<TA F=3>") + L("<TA K=T>") + L("<TA CH=0>") +
           L("<TA BP=TR>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=T,R=40>") +
           L("T 22,287 A1A1A1A1A1A1A") + L("<TA TT=0>") + L("T 16,287 1")},
      {"two items, centred and right", false, {"A", "B"},
       Item("A", "STYLEREF=M\nSIZE=20,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BC\n") +
           Item("B", "STYLEREF=G\nSIZE=20,12\nXPOS=30,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=BR\n"),
       "AAAAAAAA,A1A1A1A1\n",
       L("<TA BX=10,275 30,287 BL>") + L("<TA F=2>") + L("<TA K=Y>") + L("<TA CH=0>") +
           L("<TA BP=BC>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=T,R=20>") +
           L("T 20,281 AAAAAAA") + L("<TA TT=0>") + L("T 20,275 A") + L("<TA BX=40,275 60,287 BL>") +
           L("<TA F=3>") + L("<TA BP=BR>") + L("<TA TT=T,R=20>") + L("T 60,281 A1A1A1A") +
           L("<TA TT=0>") + L("T 60,275 1")},
  };
  bool rendered = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(RunWith(c.hostList, Definition(c.fields, styles + c.items, "TEXTBOX=1\n"), c.data), 0)
        << Log();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + c.page);
    EXPECT_EQ(Log(), "");
    const pageink::InkPage ink = pageink::ReadInk(page, Em);
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    if (!rendered) {
      // As drawn: the first line squeezed into its 40 mm, L below it.
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(10.5, 275.5, 13, 279), 100) << "L is drawn on the second line";
      EXPECT_EQ(img.Darkest(50.5, 274, 70, 288), 255) << "nothing is drawn past the box";
      rendered = true;
    }
  }
}
