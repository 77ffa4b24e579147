// Blocks placed along the steps of their positions, on whole pages through
// OrlathMain4: references inside blocks, keyed positions and FREE counts.
// Every block holds one text item naming its record at its top-left corner;
// the pages are read back text by text (where each record stands, page
// after page) and held by the proof reader's checks: no text over another,
// none outside its box, every record once and in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "util/number_util.h"

namespace {

namespace fs = std::filesystem;

// The tables, a keyed data link (KIND chooses the block, NAME is shown) and
// the style of 5 mm characters.
const char kCommon[] =
    "<HEADER\nTEXTBOX=1\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,NAME\n>\n"
    "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n";

// Block name of w x h mm whose record's NAME stands in a 5 mm line at its
// top-left corner; lines go inside the BLOCKDEF (a nested reference).
std::string Block(const std::string& name, const std::string& size, const std::string& lines = "") {
  return "<ITEMDEF\nNAME=T" + name + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<PATTERNDEF\nNAME=P" + name + "\nITEMSET=NAME,T" + name + "\n>\n"
         "<BLOCKDEF\nNAME=" + name + "\nSIZE=" + size + "\nPATTERNREF=P" + name + "\n" + lines + ">\n";
}

std::string PageDef(const std::string& refLines) {
  return "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n" + refLines + ">\n>\n";
}

// "NAME x,y" of every text line of a page file, in the order written: the
// text's point (its lower-left corner, base point BL).
std::vector<std::string> Texts(const std::string& page) {
  std::vector<std::string> out;
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("T ", 0) != 0) continue;
    const std::size_t sp = line.find(' ', 2);
    out.push_back(line.substr(sp + 1) + " " + line.substr(2, sp - 2));
  }
  return out;
}

class BlockStepsPage : public textpage::TextPageTest {
 protected:
  // The page files of the run, in name order.
  static std::vector<std::string> PageFiles() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(fs::current_path())) {
      const std::string n = e.path().filename().string();
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".utf") == 0 && n[0] == 'P') names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static void RemovePages() {
    for (const std::string& f : PageFiles()) fs::remove(f);
    fs::remove("ERR_u.LOG");
  }
  // Each page's texts ("NAME x,y"), page after page; every page held by
  // the checks of the page as written.
  static std::vector<std::vector<std::string>> PagesAsTexts() {
    std::vector<std::vector<std::string>> pages;
    for (const std::string& f : PageFiles()) {
      const std::string page = runtest::ReadFile(f);
      const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
      EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>()) << f;
      EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>()) << f;
      for (const pageink::Text& t : ink.texts) {
        EXPECT_GE(t.ink.x1, -pageink::kTolerance) << f << " " << pageink::Describe(t);
        EXPECT_GE(t.ink.y1, -pageink::kTolerance) << f << " " << pageink::Describe(t);
        EXPECT_LE(t.ink.x2, 210 + pageink::kTolerance) << f << " " << pageink::Describe(t);
        EXPECT_LE(t.ink.y2, 297 + pageink::kTolerance) << f << " " << pageink::Describe(t);
      }
      pages.push_back(Texts(page));
    }
    return pages;
  }
  // The names of the texts of all pages, in order.
  static std::vector<std::string> Names(const std::vector<std::vector<std::string>>& pages) {
    std::vector<std::string> names;
    for (const auto& p : pages)
      for (const std::string& t : p) names.push_back(t.substr(0, t.find(' ')));
    return names;
  }
};

// "KIND,NAME" lines of groups: an outer record O<g> followed by the inner
// records <inner><g>.<i>, for each count of inner records given.
std::string Groups(const std::vector<int>& counts, const std::string& inner) {
  std::string data;
  for (std::size_t g = 0; g < counts.size(); ++g) {
    const std::string o = std::to_string(g + 1);
    data += "O,O" + o + "\n";
    for (int i = 1; i <= counts[g]; ++i) data += inner + "," + inner + o + "." + std::to_string(i) + "\n";
  }
  return data;
}

std::vector<std::string> NamesOf(const std::vector<int>& counts, const std::string& inner) {
  std::vector<std::string> names;
  for (std::size_t g = 0; g < counts.size(); ++g) {
    const std::string o = std::to_string(g + 1);
    names.push_back("O" + o);
    for (int i = 1; i <= counts[g]; ++i) names.push_back(inner + o + "." + std::to_string(i));
  }
  return names;
}

}  // namespace

// A block O (180 x 60 mm) placed down the page by one reference holds a
// reference placing I blocks (50 x 20) in three columns and two rows. The
// outer reference keeps its own steps whatever the inner one does: every
// O stands 15 mm from the left edge, one under the other, 65 mm apart, each
// with its I records inside. An inner list that names I alone ends its run
// at the next O (a key it does not know) and the outer reference goes on.
TEST_F(BlockStepsPage, ReferenceInsideABlockKeepsTheOuterSteps) {
  for (const char* innerBlocks : {"BLOCK=I,1\n", "BLOCK=I,1\nBLOCK=O,1\n"}) {
    SCOPED_TRACE(innerBlocks);
    RemovePages();
    const std::string def =
        kCommon + Block("I", "50,20") +
        Block("O", "180,60",
              "<BLOCKREF\nDBLINKREF=LINK\nXPOS=5,L,P,L\nYPOS=-10,T,P,T\nARRAY=3,R,60,N,2,D,25,N\n" +
                  std::string(innerBlocks) + ">\n") +
        PageDef("XPOS=15,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,4,D,65,N\nBLOCK=O,1\n");
    const std::vector<int> counts(6, 6);
    ASSERT_EQ(Run(def, Groups(counts, "I")), 0) << Log();
    EXPECT_EQ(Log(), "");
    const auto pages = PagesAsTexts();
    EXPECT_EQ(Names(pages), NamesOf(counts, "I"));
    // The expected points: O's text at its top-left corner, the I blocks
    // 5, 65 and 125 mm right of O's left edge, 10 and 35 mm below its top.
    std::vector<std::vector<std::string>> expected(2);
    for (int g = 0; g < 6; ++g) {
      const int top = 287 - 65 * (g % 4);
      auto& page = expected[static_cast<std::size_t>(g / 4)];
      const std::string o = std::to_string(g + 1);
      page.push_back("O" + o + " 15," + std::to_string(top - 5));
      for (int i = 0; i < 6; ++i)
        page.push_back("I" + o + "." + std::to_string(i + 1) + " " + std::to_string(20 + 60 * (i % 3)) + "," +
                       std::to_string(top - 10 - 25 * (i / 3) - 5));
    }
    EXPECT_EQ(pages, expected);
  }
}

// A block O (180 x 30) holding a reference over K and O (two by two
// cells): a group shorter than four K ends the inner run at the next O,
// which the outer reference places in its next step; no block is laid out
// inside itself, every record is on its page once, in order, each K inside
// its own O.
TEST_F(BlockStepsPage, ShortGroupEndsTheInnerRunAtTheNextOuterBlock) {
  const std::string def =
      kCommon + Block("K", "80,5") +
      Block("O", "180,30",
            "<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\nYPOS=-8,T,P,T\nARRAY=2,R,85,N,2,D,7,N\n"
            "BLOCK=K,1\nBLOCK=O,1\n>\n") +
      PageDef("XPOS=15,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,32,N\nBLOCK=O,1\n");
  const std::vector<int> counts = {4, 2, 1, 4, 0, 3, 4};
  ASSERT_EQ(Run(def, Groups(counts, "K")), 0) << Log();
  EXPECT_EQ(Log(), "");
  const auto pages = PagesAsTexts();
  EXPECT_EQ(Names(pages), NamesOf(counts, "K"));
  std::vector<std::vector<std::string>> expected(2);
  for (std::size_t g = 0; g < counts.size(); ++g) {
    const int top = 287 - 32 * static_cast<int>(g % 5);
    auto& page = expected[g / 5];
    const std::string o = std::to_string(g + 1);
    page.push_back("O" + o + " 15," + std::to_string(top - 5));
    for (int i = 0; i < counts[g]; ++i)
      page.push_back("K" + o + "." + std::to_string(i + 1) + " " + std::to_string(15 + 85 * (i % 2)) + "," +
                     std::to_string(top - 8 - 7 * (i / 2) - 5));
  }
  EXPECT_EQ(pages, expected);
  for (const std::string& f : PageFiles())
    for (const std::string& fault : pageink::DrawnFaults(runtest::ReadFile(f), pageink::TableEm()))
      ADD_FAILURE() << f << ": " << fault;
}

// Keyed positions: HEAD (190 x 15) at the top, BODY (85 x 15) at a
// right-based position of two columns leftward, 90 mm apart, and five rows
// upward, 20 mm apart, from (200, 40), FOOT (190 x 15) at the foot. A key
// whose block stands under another position ends the run of the position
// being filled: a short group's FOOT goes to its own position, a HEAD
// whose position is filled already starts the next page. No block over
// another or off the page, every record once, in order.
TEST_F(BlockStepsPage, KeyedPositionsWithUnevenGroups) {
  struct Group {
    bool head;
    int bodies;
    bool foot;
  };
  struct Case {
    const char* name;
    std::vector<Group> groups;  // one page each
  };
  const std::vector<Case> cases = {
      {"groups of 10, 7, 10, 3 and 10", {{true, 10, true}, {true, 7, true}, {true, 10, true}, {true, 3, true},
                                         {true, 10, true}}},
      {"a group without its FOOT", {{true, 3, false}, {true, 2, true}, {true, 0, true}}},
      // The eleventh BODY finds its position filled and begins a page of
      // its own, without a HEAD.
      {"more bodies than a page holds", {{true, 10, false}, {false, 5, true}}},
  };
  const std::string def =
      kCommon + Block("HEAD", "190,15") + Block("BODY", "85,15") + Block("FOOT", "190,15") +
      PageDef("XPOS=10,L,P,L\nYPOS=-10,T,P,T\nBLOCK=HEAD,1\n"
              "NEXTPOS\nXPOS=-10,R,P,R\nYPOS=40,B,P,B\nARRAY=2,L,90,N,5,U,20,N\nBLOCK=BODY,1\n"
              "NEXTPOS\nXPOS=10,L,P,L\nYPOS=10,B,P,B\nBLOCK=FOOT,1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemovePages();
    std::string data;
    std::vector<std::vector<std::string>> expected;
    std::vector<std::string> names;
    int n = 0;
    for (const Group& g : c.groups) {
      auto& page = expected.emplace_back();
      auto add = [&](const std::string& kind, const std::string& at) {
        const std::string name = kind.substr(0, 1) + std::to_string(++n);
        data += kind + "," + name + "\n";
        names.push_back(name);
        page.push_back(name + " " + at);
      };
      if (g.head) add("HEAD", "10,282");
      for (int i = 0; i < g.bodies; ++i)
        add("BODY", std::to_string(115 - 90 * (i % 2)) + "," + std::to_string(50 + 20 * (i / 2)));
      if (g.foot) add("FOOT", "10,20");
    }
    ASSERT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    const auto pages = PagesAsTexts();
    EXPECT_EQ(Names(pages), names);
    EXPECT_EQ(pages, expected);
  }
  for (const std::string& f : PageFiles())
    for (const std::string& fault : pageink::DrawnFaults(runtest::ReadFile(f), pageink::TableEm()))
      ADD_FAILURE() << f << ": " << fault;
}

// FREE counts: blocks of 8, 14 and 20 mm (their record's NAME at their
// foot) down a column from y 282 while 275 mm of room are left, 2 mm
// apart, then a second column 92 mm to the right, then the next page. The
// block that uses the room up is still placed where it stays on the page
// (the eighth 8 mm block reaches to y 4, below the room's end at 7), but a
// block that would reach past the page's bottom edge goes to the next
// column, or the next page, instead.
TEST_F(BlockStepsPage, FreeCountsNeverPlaceABlockPastThePagesEdge) {
  const std::string def =
      std::string(kCommon) +
      "<ITEMDEF\nNAME=TFOOT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n>\n"
      "<PATTERNDEF\nNAME=PF\nITEMSET=NAME,TFOOT\n>\n"
      "<BLOCKDEF\nNAME=A\nSIZE=90,8\nPATTERNREF=PF\n>\n<BLOCKDEF\nNAME=B\nSIZE=90,14\nPATTERNREF=PF\n>\n"
      "<BLOCKDEF\nNAME=C\nSIZE=90,20\nPATTERNREF=PF\n>\n" +
      PageDef("XPOS=10,L,P,L\nYPOS=-15,T,P,T\nARRAY=FREE,D,2,G,2,R,92,N,0,275\nBLOCK=A,1\nBLOCK=B,1\nBLOCK=C,1\n");
  struct Case {
    const char* name;
    std::string kinds;  // one block a character
  };
  const std::vector<Case> cases = {
      {"8 mm blocks", std::string(60, 'A')},
      {"14 mm blocks", std::string(40, 'B')},
      {"20 mm blocks", std::string(30, 'C')},
      {"mixed", "CBA" + std::string(12, 'C') + "BBA" + std::string(20, 'A') + std::string(12, 'B') + "CCAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemovePages();
    // Where each block stands: the Part's room rule, and the page's edge.
    std::vector<std::vector<std::string>> expected(1);
    std::string data;
    int col = 0, inColumn = 0;
    double top = 282, room = 275;
    auto nextColumn = [&]() {
      top = 282, room = 275, inColumn = 0;
      if (++col == 2) {
        col = 0;
        expected.emplace_back();
      }
    };
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      const char kind = c.kinds[i];
      const double h = kind == 'A' ? 8 : kind == 'B' ? 14 : 20;
      const std::string name = std::string(1, kind) + std::to_string(i + 1);
      data += std::string(1, kind) + "," + name + "\n";
      if (inColumn > 0 && top - h < 0) nextColumn();
      expected.back().push_back(name + " " + std::to_string(10 + 92 * col) + "," + DblToStr(top - h, 2));
      ++inColumn;
      top -= h + 2;
      room -= h + 2;
      if (room < 0 && i + 1 < c.kinds.size()) nextColumn();
    }
    ASSERT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(PagesAsTexts(), expected);
  }
  for (const std::string& f : PageFiles())
    for (const std::string& fault : pageink::DrawnFaults(runtest::ReadFile(f), pageink::TableEm()))
      ADD_FAILURE() << f << ": " << fault;
}

// A CHGCOL block in a FREE column: the next column has the whole room
// again (275 mm: 28 blocks of 8 mm, 2 mm apart), as a column the room
// filled has.
TEST_F(BlockStepsPage, ColumnChangeInAFreeColumnGivesTheNextColumnTheWholeRoom) {
  const std::string def =
      std::string(kCommon) +
      "<ITEMDEF\nNAME=TFOOT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n>\n"
      "<PATTERNDEF\nNAME=PF\nITEMSET=NAME,TFOOT\n>\n"
      "<BLOCKDEF\nNAME=A\nSIZE=90,8\nPATTERNREF=PF\n>\n<BLOCKDEF\nNAME=COL\nSIZE=90,8\nCHGCOL=1\nPATTERNREF=PF\n>\n" +
      PageDef("XPOS=10,L,P,L\nYPOS=-15,T,P,T\nARRAY=FREE,D,2,G,2,R,92,N,0,275\nBLOCK=A,1\nBLOCK=COL,1\n");
  std::string data;
  std::vector<std::vector<std::string>> expected(2);
  auto at = [](int x, int i) { return " " + std::to_string(x) + "," + std::to_string(274 - 10 * i); };
  for (int n = 1; n <= 46; ++n) {
    const bool col = n == 6;
    const std::string name = (col ? "C" : "A") + std::to_string(n);
    data += std::string(col ? "COL," : "A,") + name + "\n";
    if (n <= 6) expected[0].push_back(name + at(10, n - 1));
    else if (n <= 34) expected[0].push_back(name + at(102, n - 7));
    else expected[1].push_back(name + at(10, n - 35));
  }
  ASSERT_EQ(Run(def, data), 0) << Log();
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(PagesAsTexts(), expected);
}

// The same along a row: FREE blocks of 40, 60 and 80 mm rightward from
// x 10 while 200 mm of room are left, 2 mm apart, two rows 30 mm apart.
// A block that would reach past the page's right edge starts the next row.
TEST_F(BlockStepsPage, FreeCountsAlongARowStopAtThePagesRightEdge) {
  const std::string def =
      std::string(kCommon) +
      "<ITEMDEF\nNAME=TFOOT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n>\n"
      "<PATTERNDEF\nNAME=PF\nITEMSET=NAME,TFOOT\n>\n"
      "<BLOCKDEF\nNAME=W\nSIZE=40,10\nPATTERNREF=PF\n>\n<BLOCKDEF\nNAME=X\nSIZE=60,10\nPATTERNREF=PF\n>\n"
      "<BLOCKDEF\nNAME=Y\nSIZE=80,10\nPATTERNREF=PF\n>\n" +
      PageDef("XPOS=10,L,P,L\nYPOS=-15,T,P,T\nARRAY=FREE,R,2,G,2,D,30,N,200,0\nBLOCK=W,1\nBLOCK=X,1\nBLOCK=Y,1\n");
  for (const std::string kinds : {"WWWWWWWW", "YYYYYYY", "WXYWXYWXYWXY", "XXXYWWYY"}) {
    SCOPED_TRACE(kinds);
    RemovePages();
    std::vector<std::vector<std::string>> expected(1);
    std::string data;
    int row = 0, inRow = 0;
    double left = 10, room = 200;
    auto nextRow = [&]() {
      left = 10, room = 200, inRow = 0;
      if (++row == 2) {
        row = 0;
        expected.emplace_back();
      }
    };
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const double w = kinds[i] == 'W' ? 40 : kinds[i] == 'X' ? 60 : 80;
      const std::string name = kinds.substr(i, 1) + std::to_string(i + 1);
      data += kinds.substr(i, 1) + "," + name + "\n";
      if (inRow > 0 && left + w > 210) nextRow();
      expected.back().push_back(name + " " + DblToStr(left, 2) + "," + std::to_string(272 - 30 * row));
      ++inRow;
      left += w + 2;
      room -= w + 2;
      if (room < 0 && i + 1 < kinds.size()) nextRow();
    }
    ASSERT_EQ(Run(def, data), 0) << Log();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(PagesAsTexts(), expected);
  }
}
