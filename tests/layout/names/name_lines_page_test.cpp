// Personal names that the composer breaks over several lines, and names
// with one part missing, on whole pages through OrlathMain4: every
// character of a name inside the name's box and clear of every other
// character, as written and as the converter draws it, in both writing
// directions and from several anchors, two names to a block and two blocks
// a page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/names/drawn_outside_texts.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/page_run.h"
#include "support/run_program.h"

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

// Ruby items A<k> (surname) and B<k> (given name) of name N<k> in the 3 mm
// style SR, placed against the name: 0.5 mm above its box horizontally,
// right of it vertically.
std::string RubyItems(const Shape& s, int k) {
  const bool vertical = s.style.find("TY=T") != std::string::npos;
  const std::string n = "N" + std::to_string(k);
  const std::string place =
      vertical ? "SIZE=3," + Num(s.h) + "\nXPOS=0.5,L," + n + ",R\nYPOS=0,T," + n + ",T\n"
               : "SIZE=" + Num(s.w) + ",3\nXPOS=0,L," + n + ",L\nYPOS=0.5,B," + n + ",T\n";
  std::string items;
  for (const char* r : {"A", "B"})
    items += "<ITEMDEF\nNAME=" + std::string(r) + std::to_string(k) + "\nTYPE=STANDARD\nSTYLEREF=SR\n" +
             place + ">\n";
  return items;
}

// Two names side by side in a block, two blocks down the page, one record
// a block; with ruby, each name has its two ruby items (fields N, M, A, B
// of each name).
std::string Definition(const Shape& s, const std::string& header = "", bool ruby = false) {
  const std::string dir = s.style.find("TY=T") != std::string::npos ? "TY=T\n" : "";
  std::string fields = "N1,M1,N2,M2", items = NamePair(s, 1, 0) + NamePair(s, 2, s.w + 20);
  std::string entries = "ITEMSET=N1,N1\nITEMSET=M1,M1\nITEMSET=N2,N2\nITEMSET=M2,M2\n";
  if (ruby) {
    fields = "N1,M1,A1,B1,N2,M2,A2,B2";
    items = "<STYLEDEF\nNAME=SR\nFONT=1\nCSIZE=3\nMAXLNO=1\n" + dir + ">\n" +
            NamePair(s, 1, 0, "RUBINAME=A1\nRUBINAME2=B1\n") + RubyItems(s, 1) +
            NamePair(s, 2, s.w + 20, "RUBINAME=A2\nRUBINAME2=B2\n") + RubyItems(s, 2);
    entries = "ITEMSET=N1,N1\nITEMSET=M1,M1\nITEMSET=A1,A1\nITEMSET=B1,B1\n"
              "ITEMSET=N2,N2\nITEMSET=M2,M2\nITEMSET=A2,A2\nITEMSET=B2,B2\n";
  }
  return "<HEADER\nTEXTBOX=1\nERRMODE=1000\n" + header +
         ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(ruby ? 8 : 4) + ")\nITEM=" + fields +
         "\n>\n<STYLEDEF\nNAME=SN\nFONT=1\n" + s.style + ">\n" + items +
         "<BLOCKDEF\nNAME=BODY\nSIZE=190,40\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n" + entries +
         ">\n<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,45,N\nBLOCK=BODY,1\n>\n>\n";
}

constexpr double kNameSize = 8;
constexpr double kRubySize = 3;
constexpr double kTol = pageink::kTolerance;

// The readings (3 mm texts) of a page that do not stand over a line of
// name characters (8 mm texts): each must stand beyond the far side of the
// nearest line of characters on that side (above them, or right of them
// vertically), within 8 mm of them, its centre along the line within the
// reach of that line's characters (those of one name: 40 mm along at
// most). One line for each.
std::vector<std::string> ReadingsNotOverTheirLine(const pageink::InkPage& ink) {
  std::vector<std::string> faults;
  for (const pageink::Text& r : ink.texts) {
    if (std::fabs(r.size - kRubySize) >= kTol) continue;
    const bool v = r.vertical;
    const double centre = v ? (r.ink.y1 + r.ink.y2) / 2 : (r.ink.x1 + r.ink.x2) / 2;
    const double low = v ? r.ink.x1 : r.ink.y1;
    auto near = [&](const pageink::Text& c) {
      const double along = v ? (c.ink.y1 + c.ink.y2) / 2 : (c.ink.x1 + c.ink.x2) / 2;
      return std::fabs(c.size - kNameSize) < kTol && std::fabs(along - centre) < 40;
    };
    double nearest = 1e9;
    for (const pageink::Text& c : ink.texts) {
      const double beyond = low - (v ? c.ink.x2 : c.ink.y2);
      if (near(c) && beyond >= -kTol) nearest = std::min(nearest, beyond);
    }
    double from = 1e9, to = -1e9;
    for (const pageink::Text& c : ink.texts) {
      const double beyond = low - (v ? c.ink.x2 : c.ink.y2);
      if (!near(c) || nearest > 8 || std::fabs(beyond - nearest) > kTol) continue;
      from = std::min(from, v ? c.ink.y1 : c.ink.x1);
      to = std::max(to, v ? c.ink.y2 : c.ink.x2);
    }
    if (centre < from - kTol || centre > to + kTol)
      faults.push_back(pageink::Describe(r) + " over no line of the name");
  }
  return faults;
}

// The page's name characters alone (the readings stand outside the name's
// box, against it).
pageink::InkPage NameCharacters(pageink::InkPage ink) {
  std::erase_if(ink.texts, [](const pageink::Text& t) { return std::fabs(t.size - kNameSize) >= kTol; });
  return ink;
}

// The characters of the page's texts in order, each text one character.
std::string Written(const pageink::InkPage& ink) {
  std::string out;
  for (const pageink::Text& t : ink.texts) out += t.text;
  return out;
}

// Runs data (two pages at the most) in each shape of a name with its ruby
// items: nothing logged, each name character inside its box, no text over
// another, every reading over its own line, and the texts written in the
// order given. A part without a reading writes no empty text.
void ExpectNamesWithReadings(const std::vector<Shape>& shapes, const char* data, const std::string& written) {
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.style + " type " + std::to_string(s.type) + " " + s.textPos);
    for (const char* file : {"P001.utf", "P002.utf", "ERR_u.LOG"}) std::filesystem::remove(file);
    ASSERT_EQ(pagerun::Run("text.def", Definition(s, "", true), "text.csv", data), 0);
    g_ErrLog.Close();
    EXPECT_EQ(pagerun::ErrLog(), "");
    std::string got;
    for (const char* file : {"P001.utf", "P002.utf"}) {
      const std::string page = pagerun::ReadIfThere(file);
      const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
      got += Written(ink);
      EXPECT_EQ(pageink::TextOutsideItsBox(NameCharacters(ink)), std::vector<std::string>{});
      EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
      EXPECT_EQ(ReadingsNotOverTheirLine(ink), std::vector<std::string>{});
      EXPECT_EQ(page.find(" \r\n"), std::string::npos);
    }
    EXPECT_EQ(got, written);
  }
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

// A name with one part empty prints the part that is there, once, in the
// name's box, by the one-part layout (林 between two spaces, 山田 with a
// space between, longer parts as they stand) at its characters' pitch,
// with no overflow. Types 1, 2, 7, 8, 9 and a jidori type (60, its file
// without a line for the counts), the surname alone and the given name
// alone, horizontally and vertically, from three anchors. Before, nothing
// of the name was printed and nothing was logged.
TEST_F(NameLinesPage, ANameWithOnePartPrintsThatPart) {
  runtest::WriteFile("jidori.txt", "pattern:60\r\ns,1,m\r\ndefault,1/4,1,1/4\r\n");
  const char* const data =
      "山田,,,太郎\n"
      "林,,,一\n"
      "長谷川,,,美奈子\n";
  struct Case {
    std::string style;
    double w, h;
    const char* anchor;
  };
  const Case cases[] = {
      {"CSIZE=8\n", 30, 10, "TL"},
      {"CSIZE=8\n", 30, 10, "BR"},
      {"CSIZE=8\nTY=T\n", 10, 30, "TR"},
      {"CSIZE=8\nTY=T\n", 10, 30, "MC"},
  };
  for (const Case& c : cases)
    for (int type : {1, 2, 7, 8, 9, 60}) {
      SCOPED_TRACE(c.style + " type " + std::to_string(type) + " " + c.anchor);
      const Shape s{c.style, type, c.w, c.h, c.anchor};
      std::filesystem::remove("P001.utf");
      std::filesystem::remove("P002.utf");
      std::filesystem::remove("ERR_u.LOG");
      ASSERT_EQ(Run(Definition(s, "JIDORIFILE=jidori.txt\n"), data), 0);
      EXPECT_EQ(Log(), "");
      std::string written;
      for (const char* file : {"P001.utf", "P002.utf"}) {
        const std::string page = pagerun::ReadIfThere(file);
        const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
        written += Written(ink);
        EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
        EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
        if (type == 1 && !page.empty()) {
          EXPECT_EQ(pageink::DrawnFaults(page, pageink::TableEm()), std::vector<std::string>{});
        }
      }
      EXPECT_EQ(written, "山田太郎林一長谷川美奈子");
    }
}

// The readings of a name of one part stand over that part: markup in the
// value, ruby items of each bracket, the surname alone and the given name
// alone, horizontally and vertically. Before, the name and its readings
// were not printed.
TEST_F(NameLinesPage, ANameWithOnePartKeepsItsReadings) {
  const char* const data =
      "{山!やま}{田!だ},,,,,{太!た}{郎!ろう},,\n"
      "山田,,[100やまだ,[100,,太郎,[100,[100たろう\n"
      "山田,,<やまだ,<,,太郎,<,<たろう\n"
      "林,,{100はやし,,,一,{100,はじめ\n";
  const char* const written =
      "山田やまだ太郎たろう山田やまだ太郎たろう山田やまだ太郎たろう林はやし一はじめ";
  ExpectNamesWithReadings({{"CSIZE=8\n", 1, 30, 10, "TL"},
                           {"CSIZE=8\n", 8, 30, 10, "BR"},
                           {"CSIZE=8\nTY=T\n", 1, 10, 30, "TR"},
                           {"CSIZE=8\nTY=T\n", 9, 10, 30, "BL"}},
                          data, written);
}

// The reading of a name's later line stands on its own line's reading side
// (above it; right of it vertically), as far from it as the first line's
// reading from the name's box, never over the line before: the lines of a
// name with ruby keep room between them for it, whatever the style's line
// gap (none too), at every anchor, the name inside its box. 山田 / 太郎 and
// 佐々木 / 小次郎 on two lines with readings by markup and by ruby items
// ("[" and "<"). Before, the readings of the second line were set at the
// first line's reading place less the line step, over the first line's
// characters, where the gap was narrower than the reading.
TEST_F(NameLinesPage, ALaterLinesReadingStandsOverItsOwnLine) {
  const char* const data =
      "{山!やま}{田!だ},{太!た}{郎!ろう},,,{佐!さ}{々!さ}{木!き},{小!こ}{次!じ}{郎!ろう},,\n"
      "山田,太郎,[100やまだ,[100たろう,佐々木,小次郎,[100ささき,[100こじろう\n"
      "山田,太郎,<やまだ,<たろう,佐々木,小次郎,<ささき,<こじろう\n";
  const char* const written =
      "山田太郎やまだたろう佐々木小次郎ささきこじろう"
      "山田太郎やまだたろう佐々木小次郎ささきこじろう"
      "山田太郎やまだたろう佐々木小次郎ささきこじろう";
  ExpectNamesWithReadings({{"CSIZE=8\nMAXLNO=2\n", 1, 30, 20, "ML"},
                           {"CSIZE=8\nMAXLNO=2\n", 1, 30, 20, "TL"},
                           {"CSIZE=8\nMAXLNO=2\n", 1, 30, 20, "BC"},
                           {"CSIZE=8\nMAXLNO=2\nLTYPE=G,4\n", 1, 30, 24, "BR"},
                           {"CSIZE=8\nMAXLNO=2\nTY=T\n", 1, 20, 30, "TC"},
                           {"CSIZE=8\nMAXLNO=2\nTY=T\n", 1, 20, 30, "BL"},
                           {"CSIZE=8\nMAXLNO=2\nTY=T\n", 8, 20, 30, "MR"},
                           {"CSIZE=8\nMAXLNO=2\nLTYPE=G,4\nTY=T\n", 1, 24, 30, "ML"}},
                          data, written);
}

namespace {

// The EPS rendered at 72 dpi, its ink held against the texts' character
// boxes (nameink::DrawnOutsideTexts), or why it could not be rendered.
std::vector<std::string> InkOutsideTexts(const std::string& eps, const pageink::InkPage& ink) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path();
  vostreltest::WriteFile(dir / "cidfmap", testprog::CidFontMap());
  const testprog::ProgramRun gs = testprog::RunProgram(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
       "-sCIDFMAP=" + (dir / "cidfmap").string(), "-dEPSCrop", "-sOutputFile=" + (dir / "host.png").string(),
       eps});
  if (gs.exitCode != 0 || gs.output.find("Error") != std::string::npos) return {"gs: " + gs.output};
  vostreltest::GrayImage img;
  if (!img.Read(vostreltest::ReadFile(dir / "host.png"))) return {"no rendering of " + eps};
  return nameink::DrawnOutsideTexts(img, ink, kNameSize);
}

}  // namespace

// The three mends through the command-line host, which converts each page
// itself (orlath-run --eps): names of one part and names with readings on
// two lines with no line gap, horizontally and vertically, each record on
// its page once, in order, and each page's ink, as rendered from its EPS,
// inside the character boxes the page file sets (the checks above hold the
// page file's boxes against each other).
TEST_F(NameLinesPage, ThroughTheHostWithItsConverter) {
  const char* const data =
      "山田,太郎,[100やまだ,[100たろう,{佐!さ}{々!さ}{木!き},小次郎,,\n"
      "林,,{100はやし,,,美奈子,{100,みなこ\n"
      "{東!あずま},{海!しょう}{林!じ}{太!た}{郎!ろう},,,長谷川,一,<はせがわ,<はじめ\n";
  const char* const written =
      "山田太郎やまだたろう佐々木小次郎ささき"
      "林はやし美奈子みなこ"
      "東海林太郎あずましょうじたろう長谷川一はせがわはじめ";
  const Shape shapes[] = {
      {"CSIZE=8\nMAXLNO=2\n", 1, 30, 20, "ML"},
      {"CSIZE=8\nMAXLNO=2\nTY=T\n", 1, 20, 30, "TR"},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.style + s.textPos);
    namespace fs = std::filesystem;
    for (const char* file : {"P001.utf", "P002.utf", "ERR_u.LOG"}) fs::remove(file);
    fs::remove_all("eps");
    runtest::WriteFile("text.def", pagerun::Crlf(Definition(s, "", true)));
    runtest::WriteFile("text.csv", data);
    const testprog::ProgramRun host = testprog::RunProgram(
        {(vostreltest::BuildFolder() / "orlath-run").string(), "--out", fs::current_path().string(), "--eps",
         (fs::current_path() / "eps").string(), "text.def", "text.csv"});
    ASSERT_EQ(host.exitCode, 0) << host.output;
    EXPECT_NE(host.output.find("result: 0"), std::string::npos) << host.output;
    EXPECT_EQ(runtest::ReadFile("eps/pages.lst"), "P001\r\nP002\r\n");
    EXPECT_EQ(pagerun::ErrLog(), "");
    std::string got;
    for (const char* page : {"P001", "P002"}) {
      const pageink::InkPage ink =
          pageink::ReadInk(pagerun::ReadIfThere(std::string(page) + ".utf"), pageink::TableEm());
      got += Written(ink);
      EXPECT_EQ(pageink::TextOutsideItsBox(NameCharacters(ink)), std::vector<std::string>{});
      EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>{});
      EXPECT_EQ(ReadingsNotOverTheirLine(ink), std::vector<std::string>{});
      EXPECT_EQ(InkOutsideTexts("eps/" + std::string(page) + ".eps", ink), std::vector<std::string>{});
    }
    EXPECT_EQ(got, written);
  }
}
