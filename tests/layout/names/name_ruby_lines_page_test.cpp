// Personal names with ruby that the composer sets on two lines, on whole
// pages: each line of the name in the name's own style (8 mm), at its base
// point and inside its box, and each reading written once, over its own
// character on whatever line that character stands, in every ruby mode:
// markup in the values, and ruby items whose values start with "{", "["
// and "<". Each page holds five records, one a mode and the last without
// ruby, each of two name items at once (山田 / 太郎 and 佐藤 / 花子), in
// blocks down the page; the lines are 8 mm apart plus the style's gap.
//
// A later line's reading stands to its line as the first line's reading
// stands to the first line (the ruby item gives that place): between the
// lines, where the line gap leaves room for it.
//
// The pages are checked as drawn: compared whole where the case names its
// expected file, every text held against its box and the other texts, then
// converted to EPS and rendered by Ghostscript, every dark pixel inside the
// character box of a text. Some cases run through the command-line host
// (orlath-run --eps), which converts the page itself.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout/names/drawn_outside_texts.h"
#include "support/golden_pages.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

enum class Via { kEngine, kHost };

// One definition: both name items in this shape.
struct Shape {
  const char* label;
  bool vertical;
  const char* textPos;
  double along;   // the box along the writing direction
  double across;  // and across it
  double gap;     // between the lines
  Via via;
  bool render;           // the page also converted and rendered
  const char* expected;  // the whole page, a file of tests/data/names, or null
};

const char* const kRecords =
    "{山!やま}{田!だ},{太!た}{郎!ろう},,,{佐!さ}{藤!とう},{花!はな}{子!こ},,\n"
    "山田,太郎,{100やまだ,たろう,佐藤,花子,{100さとう,はなこ\n"
    "山田,太郎,[100やまだ,[100たろう,佐藤,花子,[100さとう,[100はなこ\n"
    "山田,太郎,<やまだ,<たろう,佐藤,花子,<さとう,<はなこ\n"
    "山田,太郎,,,佐藤,花子,,\n";

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Name item N<k> with its given-name item M<k> and its ruby items A<k>
// (surname) and B<k> (given name), placed against the name: 0.5 mm above
// its box horizontally, right of it vertically. x: the box's left edge in
// the block.
std::string NameItems(const Shape& s, int k, double x) {
  const std::string n = "N" + std::to_string(k), m = "M" + std::to_string(k);
  const std::string a = "A" + std::to_string(k), b = "B" + std::to_string(k);
  const double w = s.vertical ? s.across : s.along, h = s.vertical ? s.along : s.across;
  const std::string box = "SIZE=" + Num(w) + "," + Num(h) + "\nXPOS=" + Num(x) + ",L,P,L\nYPOS=-8,T,P,T\n";
  const std::string ruby = s.vertical ? "SIZE=3," + Num(h) + "\nXPOS=0.5,L," + n + ",R\nYPOS=0,T," + n + ",T\n"
                                      : "SIZE=" + Num(w) + ",3\nXPOS=0,L," + n + ",L\nYPOS=0.5,B," + n + ",T\n";
  return "<ITEMDEF\nNAME=" + n + "\nTYPE=NAME\nNTYPE=1\nNEXTNAME=" + m + "\nRUBINAME=" + a +
         "\nRUBINAME2=" + b + "\nSTYLEREF=SN\nTEXTPOS=" + s.textPos + "\n" + box + ">\n" +
         "<ITEMDEF\nNAME=" + m + "\nTYPE=STANDARD\nSTYLEREF=SN\nSIZE=" + Num(w) + "," + Num(h) +
         "\nXPOS=0,L," + n + ",L\nYPOS=0,T," + n + ",T\n>\n" +
         "<ITEMDEF\nNAME=" + a + "\nTYPE=STANDARD\nSTYLEREF=SR\n" + ruby + ">\n" +
         "<ITEMDEF\nNAME=" + b + "\nTYPE=STANDARD\nSTYLEREF=SR\n" + ruby + ">\n";
}

// The definition of a shape: styles SN (8 mm, two lines at most, the gap
// between them) and SR (3 mm), the boxes stated in the page, five blocks
// down the page, the two names of a record side by side.
std::string Definition(const Shape& s) {
  const std::string dir = s.vertical ? "TY=T\n" : "";
  const double right = 20 + (s.vertical ? s.across : s.along) + 30;
  return "<HEADER\nERRMODE=1000\nTEXTBOX=1\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"8)\nITEM=N1,M1,A1,B1,N2,M2,A2,B2\n>\n"
         "<STYLEDEF\nNAME=SN\nFONT=1\nCSIZE=8\nMAXLNO=2\nLTYPE=G," +
         Num(s.gap) + "\n" + dir + ">\n<STYLEDEF\nNAME=SR\nFONT=1\nCSIZE=3\nMAXLNO=1\n" + dir + ">\n" +
         NameItems(s, 1, 20) + NameItems(s, 2, right) +
         "<BLOCKDEF\nNAME=BODY\nSIZE=190,50\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n"
         "ITEMSET=N1,N1\nITEMSET=M1,M1\nITEMSET=A1,A1\nITEMSET=B1,B1\n"
         "ITEMSET=N2,N2\nITEMSET=M2,M2\nITEMSET=A2,A2\nITEMSET=B2,B2\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=0,L,P,L\nYPOS=-5,T,P,T\nARRAY=1,R,0,N,5,D,58,N\nBLOCK=BODY,1\n>\n>\n";
}

// Where a reading goes.
enum class Over {
  kCentred,  // its centre along the line within its characters
  kStart,    // it starts where its first character starts
};

struct Reading {
  std::string text;
  std::vector<std::string> chars;  // the characters it reads, on one line
  Over over = Over::kCentred;
};

struct Name {
  std::vector<std::string> chars;  // surname, then given name
  std::vector<std::vector<Reading>> readings;  // for each record
};

const Name kNames[] = {
    {{"山", "田", "太", "郎"},
     {{{"やま", {"山"}}, {"だ", {"田"}}, {"た", {"太"}}, {"ろう", {"郎"}}},
      {{"やまだたろう", {"山", "田"}}},
      {{"やまだ", {"山", "田"}}, {"たろう", {"太", "郎"}}},
      {{"やまだ", {"山"}, Over::kStart}, {"たろう", {"太"}, Over::kStart}},
      {}}},
    {{"佐", "藤", "花", "子"},
     {{{"さ", {"佐"}}, {"とう", {"藤"}}, {"はな", {"花"}}, {"こ", {"子"}}},
      {{"さとうはなこ", {"佐", "藤"}}},
      {{"さとう", {"佐", "藤"}}, {"はなこ", {"花", "子"}}},
      {{"さとう", {"佐"}, Over::kStart}, {"はなこ", {"花"}, Over::kStart}},
      {}}},
};

constexpr double kNameSize = 8;
constexpr double kRubySize = 3;
constexpr double kTol = pageink::kTolerance;

std::string Where(const pageink::Text& t) { return pageink::Describe(t); }

// The output of one name item: its characters and then its readings.
struct NameOutput {
  std::vector<const pageink::Text*> chars;
  std::vector<const pageink::Text*> readings;
};

// The texts of the page in the order written, cut into the outputs of the
// name items: a run of name characters (four at most: every name here has
// four) and the readings after it.
std::vector<NameOutput> NameOutputs(const pageink::InkPage& ink, std::vector<std::string>* faults) {
  std::vector<NameOutput> out;
  for (const pageink::Text& t : ink.texts) {
    const bool name = std::fabs(t.size - kNameSize) < kTol;
    if (!name && std::fabs(t.size - kRubySize) >= kTol) {
      faults->push_back("neither a name's nor a reading's size: " + Where(t));
      continue;
    }
    if (name && (out.empty() || !out.back().readings.empty() || out.back().chars.size() == 4))
      out.emplace_back();
    if (out.empty()) {
      faults->push_back("a reading before any name: " + Where(t));
      continue;
    }
    (name ? out.back().chars : out.back().readings).push_back(&t);
  }
  return out;
}

// What the page shows against what each name of each record must show:
// one line for each difference.
std::vector<std::string> NameFaults(const pageink::InkPage& ink, bool vertical) {
  std::vector<std::string> faults;
  const std::vector<NameOutput> outputs = NameOutputs(ink, &faults);
  const size_t records = std::size(kNames[0].readings);
  if (outputs.size() != records * std::size(kNames)) {
    faults.push_back("name outputs: " + std::to_string(outputs.size()));
    return faults;
  }
  // Along the line: from its start (left, or top downward); across: the
  // side where the readings go (up, or right).
  auto alongFrom = [&](const pageink::Rect& r) { return vertical ? -r.y2 : r.x1; };
  auto alongTo = [&](const pageink::Rect& r) { return vertical ? -r.y1 : r.x2; };
  auto acrossLow = [&](const pageink::Rect& r) { return vertical ? r.x1 : r.y1; };
  auto acrossHigh = [&](const pageink::Rect& r) { return vertical ? r.x2 : r.y2; };
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NameOutput& o = outputs[i];
    const Name& name = kNames[i % std::size(kNames)];
    const std::vector<Reading>& want = name.readings[i / std::size(kNames)];
    const std::string at = "record " + std::to_string(i / std::size(kNames) + 1) + " name " +
                           std::to_string(i % std::size(kNames) + 1) + ": ";
    // The name: its characters in order, one a text, inside its box, on
    // two lines (surname, given name).
    std::map<std::string, const pageink::Text*> byChar;
    std::string written, expected;
    for (const pageink::Text* t : o.chars) {
      written += t->text + " ";
      byChar[t->text] = t;
      if (t->box < 0 || t->box >= static_cast<int>(ink.boxes.size())) {
        faults.push_back(at + "outside any box: " + Where(*t));
        continue;
      }
      const pageink::Rect& b = ink.boxes[t->box];
      if (t->ink.x1 < b.x1 - kTol || t->ink.x2 > b.x2 + kTol || t->ink.y1 < b.y1 - kTol ||
          t->ink.y2 > b.y2 + kTol)
        faults.push_back(at + Where(*t) + " outside its box " + pageink::Describe(b));
    }
    for (const std::string& c : name.chars) expected += c + " ";
    if (written != expected) {
      faults.push_back(at + "name written as " + written);
      continue;
    }
    const double line1 = acrossLow(byChar[name.chars[0]]->ink);
    const double line2 = acrossLow(byChar[name.chars[2]]->ink);
    if (std::fabs(acrossLow(byChar[name.chars[1]]->ink) - line1) > kTol ||
        std::fabs(acrossLow(byChar[name.chars[3]]->ink) - line2) > kTol || line2 > line1 - kNameSize + kTol)
      faults.push_back(at + "not one part a line");
    // The readings: each written once, in order, over its characters,
    // just beyond their line.
    std::string got, wanted;
    for (const pageink::Text* r : o.readings) got += r->text + " ";
    for (const Reading& r : want) wanted += r.text + " ";
    if (got != wanted) {
      faults.push_back(at + "readings written: " + got + "; due: " + wanted);
      continue;
    }
    for (size_t k = 0; k < want.size(); ++k) {
      const pageink::Text& r = *o.readings[k];
      const pageink::Rect& first = byChar[want[k].chars.front()]->ink;
      const pageink::Rect& last = byChar[want[k].chars.back()]->ink;
      const double centre = (alongFrom(r.ink) + alongTo(r.ink)) / 2;
      const bool placed = want[k].over == Over::kStart
                              ? std::fabs(alongFrom(r.ink) - alongFrom(first)) <= kTol
                              : centre >= alongFrom(first) - kTol && centre <= alongTo(last) + kTol;
      const double beyond = acrossLow(r.ink) - acrossHigh(first);
      if (!placed || beyond < -kTol || beyond > 3.5)
        faults.push_back(at + Where(r) + " not over " + Where(*byChar[want[k].chars.front()]));
    }
  }
  return faults;
}

// Readings that share ink with another text: one line for each pair.
std::vector<std::string> ReadingsOverTexts(const pageink::InkPage& ink) {
  std::vector<std::string> faults;
  auto overlap = [](const pageink::Rect& a, const pageink::Rect& b) {
    return std::min(a.x2, b.x2) - std::max(a.x1, b.x1) > kTol && std::min(a.y2, b.y2) - std::max(a.y1, b.y1) > kTol;
  };
  for (const pageink::Text& r : ink.texts) {
    if (std::fabs(r.size - kRubySize) >= kTol) continue;
    for (const pageink::Text& t : ink.texts)
      if (&t != &r && overlap(r.ink, t.ink)) faults.push_back(Where(r) + " over " + Where(t));
  }
  return faults;
}

// The EPS of page P001 written by the command-line host, rendered.
vostreltest::GrayImage RenderHostEps(const fs::path& eps) {
  const fs::path dir = fs::current_path();
  vostreltest::WriteFile(dir / "cidfmap", testprog::CidFontMap());
  const testprog::ProgramRun gs = testprog::RunProgram(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
       "-sCIDFMAP=" + (dir / "cidfmap").string(), "-dEPSCrop",
       "-sOutputFile=" + (dir / "host.png").string(), eps.string()});
  EXPECT_EQ(gs.exitCode, 0) << gs.output;
  EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
  vostreltest::GrayImage img;
  EXPECT_TRUE(img.Read(vostreltest::ReadFile(dir / "host.png"))) << gs.output;
  return img;
}

class NameRubyLinesPage : public pagerun::GoldenPages {
 protected:
  NameRubyLinesPage() : GoldenPages("names") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"fonts.tbl"});
    // The host runs with the definition's tables, which look for the
    // spacing table beside the single-byte pitch file.
    runtest::WriteFile("spacepit.tbl", "");
  }
};

}  // namespace

// The two boxes first (30 x 20 mm ML horizontally, 20 x 30 mm TC
// vertically, lines 4 mm apart: the reading of the second line fills the
// gap), compared whole; then every anchor in both directions in boxes 2 mm
// deeper than the lines, 6 mm apart; then through the command-line host.
// Two corners of the anchors are rendered as well (rendering takes most of
// the time).
TEST_F(NameRubyLinesPage, EachLineInTheNamesStyleEachReadingOnceOverItsCharacter) {
  std::vector<Shape> shapes = {
      {"horizontal ML, the issue's box", false, "ML", 30, 20, 4, Via::kEngine, true,
       "ruby_lines_h_p001.utf"},
      {"vertical TC, the issue's box", true, "TC", 30, 20, 4, Via::kEngine, true, "ruby_lines_v_p001.utf"},
  };
  for (const char* anchor : {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"})
    for (bool vertical : {false, true})
      shapes.push_back({anchor, vertical, anchor, 30, 24, 6, Via::kEngine,
                        std::string(anchor) == "TR" || std::string(anchor) == "BL", nullptr});
  shapes.push_back({"horizontal ML, host", false, "ML", 30, 20, 4, Via::kHost, true, "ruby_lines_h_p001.utf"});
  shapes.push_back({"vertical BR, host", true, "BR", 30, 24, 6, Via::kHost, true, nullptr});

  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::string(s.label) + (s.vertical ? " (vertical)" : " (horizontal)"));
    fs::remove("P001.utf");
    fs::remove("ERR_u.LOG");
    runtest::WriteFile("ruby.def", pagerun::Crlf(Definition(s)));
    runtest::WriteFile("ruby.csv", kRecords);
    vostreltest::GrayImage img;
    if (s.via == Via::kEngine) {
      ASSERT_EQ(Main4("ruby.def", "ruby.csv"), 0) << Log();
      EXPECT_EQ(Log(), "");
    } else {
      fs::remove_all("eps");
      const testprog::ProgramRun host = testprog::RunProgram(
          {(vostreltest::BuildFolder() / "orlath-run").string(), "--out", fs::current_path().string(), "--eps",
           (fs::current_path() / "eps").string(), "ruby.def", "ruby.csv"});
      ASSERT_EQ(host.exitCode, 0) << host.output;
      EXPECT_NE(host.output.find("result: 0"), std::string::npos) << host.output;
      EXPECT_EQ(runtest::ReadFile("eps/pages.lst"), "P001\r\n");
      EXPECT_EQ(pagerun::ErrLog(), "");
      img = RenderHostEps("eps/P001.eps");
    }
    const std::string page = pagerun::ReadIfThere("P001.utf");
    if (s.expected) {
      if (std::getenv("ORLATH_DUMP_GOLDEN")) runtest::WriteFile(std::string("/tmp/") + s.expected, page);
      EXPECT_EQ(page, Fixture(s.expected));
    }
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(NameFaults(ink, s.vertical), std::vector<std::string>());
    EXPECT_EQ(ReadingsOverTexts(ink), std::vector<std::string>());
    EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>());
    if (!s.render) continue;
    if (s.via == Via::kEngine) img = pagerun::ConvertAndRender("P001.utf");
    EXPECT_EQ(nameink::DrawnOutsideTexts(img, ink, kNameSize), std::vector<std::string>());
  }
}
