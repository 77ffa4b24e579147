// Adjusted items and leaders: the end points of ADJ_L and ADJ_C, the
// counts and lengths of leader runs, and whole runs whose page files show
// the lines and leaders written (the text items are the block tests').
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "definition/def_parser.h"
#include "layout/items/adj_geometry.h"
#include "layout/items/block_test_items.h"
#include "layout/items/leader_item.h"
#include "layout/text/cdb_txt_style.h"
#include "orlath.h"
#include "support/def_error_line.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::ReadFile;

// An item at (50, 20) of 10 x 4 (composed extent), by side, base point
// and writing direction; offsets (1, 2).
TEST(AdjEndPoint, SideBaseAndDirection) {
  struct Case {
    char side, base;
    bool vertical;
    double x, y;
  };
  const Case cases[] = {
      // Horizontal: L (or none) is the left edge, R the right edge.
      {'L', 'L', false, 51, 22}, {'L', 'C', false, 51, 22}, {'L', 'R', false, 41, 22},
      {0, 'R', false, 41, 22},   {0, 0, false, 51, 22},     {'R', 'L', false, 61, 22},
      {'R', 0, false, 61, 22},   {'R', 'R', false, 51, 22}, {'R', 'C', false, 51, 22},
      {'C', 'L', false, 51, 22},
      // Vertical: T (or none) is the top edge, B the bottom edge.
      {'T', 'B', true, 51, 26},  {0, 0, true, 51, 26},      {'T', 'T', true, 51, 22},
      {'B', 'T', true, 51, 18},  {'B', 'B', true, 51, 22},  {'M', 'T', true, 51, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.side ? c.side : '-') + (c.base ? c.base : '-') +
                 (c.vertical ? " vertical" : ""));
    AdjEnd end;
    end.pos.SetXY(50, 20);
    end.size.SetXY(10, 4);
    end.base = c.base;
    const CDblPoint p = AdjEndPoint(end, c.side, 1, 2, c.vertical);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
  }
}

TEST(LeaderRun, CountsPitchesAndLimits) {
  struct Case {
    const char* ch;
    double length, pitch;
    std::size_t count;  // repetitions
  };
  const Case cases[] = {
      {"・", 31, 3, 10},       // a multi-byte character takes the whole pitch
      {".", 31, 3, 20},         // a single byte half of it
      {"・", 29.75, 3, 10},     // 9.92 + 0.1 rounds down to 10
      {"・", 29.6, 3, 9},
      {"・", 0, 3, 0},          // no room
      {"・", -5, 3, 0},
      {"・", 31, 0, 0},         // pitch 0 (size or rate 0): nothing, no division
      {".", 31, 0, 0},
      {"", 31, 3, 0},
      // 511 bytes at most in whole characters, as the host's code page
      // counts them: two for a multi-byte character of any UTF-8 length,
      // one for a single byte.
      {"・", 1e9, 3, 255},
      {"\xF0\xA0\xAE\xB7", 1e9, 3, 255},  // a character of four UTF-8 bytes
      {".", 1e9, 3, 511},
      {"ab", 1e9, 3, 255},
      {"・", 255 * 3, 3, 255},  // a run just within the limit keeps its count
      {"ab", 31, 3, 10},        // a leader text is repeated whole
      // A half-width katakana is one byte of the host's code page.
      {"ｰ", 31, 3, 20},
      {"ｰ", 1e9, 3, 511},
      {"･.", 31, 3, 10},  // two half-width characters: a whole pitch
      {"･.", 1e9, 3, 255},
      {"ｰ・", 1e9, 3, 170},  // three bytes of the host's code page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ch) + " " + std::to_string(c.length) + "/" + std::to_string(c.pitch));
    const std::string run = LeaderRun(c.ch, c.length, c.pitch);
    const std::size_t unit = std::string(c.ch).size();
    EXPECT_EQ(run.size(), unit * c.count);
    for (std::size_t i = 0; unit && i < run.size(); i += unit) EXPECT_EQ(run.substr(i, unit), c.ch);
  }
}

// Every half-width katakana (U+FF61 to U+FF9F) takes half the pitch and one
// byte of the 511, as an ASCII character does; the full-width partners of
// ｰ and ･, and "～" just before the block, take the whole pitch and two.
TEST(LeaderRun, HalfWidthKatakanaAreSingleBytes) {
  auto utf8 = [](char32_t cp) {
    return std::string{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (cp & 0x3F))};
  };
  std::vector<char32_t> chars = {0x30FC, 0x30FB, 0xFF5E};
  for (char32_t cp = 0xFF61; cp <= 0xFF9F; ++cp) chars.push_back(cp);
  for (char32_t cp : chars) {
    const std::string ch = utf8(cp);
    SCOPED_TRACE(ch);
    const bool half = cp >= 0xFF61;
    EXPECT_EQ(LeaderRun(ch, 31, 3).size(), (half ? 20u : 10u) * 3);
    EXPECT_EQ(LeaderRun(ch, 1e9, 3).size(), (half ? 511u : 255u) * 3);
  }
}

// Horizontal runs end short of the end item's left edge by the gap;
// vertical runs go down to the end item's top edge plus the gap.
TEST(LeaderLength, HorizontalAndVerticalRuns) {
  AdjEnd end;
  end.pos.SetXY(100, 50);
  end.size.SetXY(10, 6);
  const CDblPoint start(31, 120);
  struct Case {
    const char* base;
    bool vertical;
    double length;
  };
  const Case cases[] = {
      {"BL", false, 100 - 1 - 31}, {"BC", false, 95 - 1 - 31}, {"BR", false, 90 - 1 - 31},
      {"TL", true, 120 - (50 + 1)}, {"ML", true, 120 - (53 + 1)}, {"BL", true, 120 - (56 + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + (c.vertical ? " vertical" : ""));
    EXPECT_DOUBLE_EQ(LeaderLength(start, end, c.base, 1.0, c.vertical), c.length);
  }
}

// LEADERATTR puts its gap on the Y axis only when a vertical style is
// already there.
TEST(LeaderItem, GapAxisFollowsTheStyleGivenBefore) {
  auto line = [](CdbDefBase& obj, CDefParser& parser, const char* text) {
    parser.SetLine(text);
    parser.Classify();
    obj.SetAttr(&parser);
  };
  {
    CDefParser parser;
    CdbAdjItemDqv leader;
    line(leader, parser, "LEADERATTR=C,.,2");
    line(leader, parser, "<STYLEDEF");
    line(*leader.GetStyle(), parser, "TY=T");
    EXPECT_DOUBLE_EQ(leader.GetGapX(), -2);
    EXPECT_DOUBLE_EQ(leader.GetGapY(), 0);
  }
  {
    CDefParser parser;
    CdbAdjItemDqv leader;
    line(leader, parser, "<STYLEDEF");
    line(*leader.GetStyle(), parser, "TY=T");
    line(leader, parser, "LEADERATTR=C,.,2");
    EXPECT_DOUBLE_EQ(leader.GetGapX(), 0);
    EXPECT_DOUBLE_EQ(leader.GetGapY(), -2);
    EXPECT_EQ(leader.GetEndName(), "C");
    EXPECT_EQ(leader.GetLeaderChar(), ".");
  }
}

namespace {

using pagerun::kHead;
using pagerun::L;

// Fields A, B, C: IA at the block's top left (11, 282) 20 x 4, IC at its
// top right (99, 282) 10 x 4 based at R; the entries given after them.
std::string Definition(const std::string& defs, const std::string& entries) {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=A,B,C\n>\n"
         "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
         "<ITEMDEF\nNAME=IB\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-20,T,P,T\n>\n"
         "<ITEMDEF\nNAME=IC\nTYPE=STANDARD\nSIZE=10,4\nXPOS=-1,R,P,R\nYPOS=-1,T,P,T\n>\n" +
         defs + "<PATTERNDEF\nNAME=P\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n" + entries +
         ">\n<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,40,N\nBLOCK=BODY,1\n>\n>\n";
}

class AdjPageTest : public runtest::InTempDir {
 protected:
  int Run(const std::string& def, const std::string& data) {
    return pagerun::Run("adj.def", def, "adj.csv", data);
  }
  std::string Page() { return pagerun::ReadIfThere("P001.utf"); }
  std::string Log() { return pagerun::ErrLog(); }

  block_test::ItemHook hook;
};

std::string Leader(const std::string& attr, const std::string& style,
                   const std::string& pos = "XPOS=0,L,A,R\nYPOS=0,B,A,B") {
  return "<ITEMDEF\nNAME=LD\nTYPE=LEADER\n" + attr + "\n" + style + "\n" + pos + "\n>\n";
}

}  // namespace

// ADJ_L from A's right edge + 1 to C's left edge - 1 (C is based at R:
// 109 less its 10 mm) at their base points' heights;
// with NULLBEG and a blank A, no line.
TEST_F(AdjPageTest, AdjustedLineRunsBetweenTheItemsEdges) {
  const std::string def = Definition(
      "<ITEMDEF\nNAME=AL\nTYPE=ADJ_L\nBEGITEM=A,R,1,0\nENDITEM=C,L,-1,0\nWIDTH=0.5\nNULLBEG=1\n>\n",
      "INAME=AL\n");
  ASSERT_EQ(Run(def, "a,b,c\n"), 0) << Log();
  EXPECT_EQ(Page(), std::string(kHead) + L("IA 11,282 20x4 a") + L("IB 11,263 20x4 b") +
                        L("IC 99,282 10x4 c") + L("<LA W=0.5>") + L("L 32,286 98,286"));
  ASSERT_EQ(Run(def, ",b,c\n"), 0) << Log();
  EXPECT_EQ(Page(), std::string(kHead) + L("IB 11,263 20x4 b") + L("IC 99,282 10x4 c"));
}

// Leaders from A's right edge (31, 282) to 1 mm short of C's left edge
// (98): 67 mm; a multi-byte character at 3 mm gives 22, a single byte 44;
// size 0 gives no pitch and nothing; the longest runs stop at 511 bytes as
// the host's code page counts them. The page is the three items and the
// leader's run in its inline style.
TEST_F(AdjPageTest, LeaderCountsByCharacterWidth) {
  struct Case {
    const char* attr;
    const char* size;
    std::size_t count;
    const char* unit;
  };
  for (const Case& c : {Case{"LEADERATTR=C,・,1", "3", 22, "・"},
                        Case{"LEADERATTR=C,.,1", "3", 44, "."},
                        Case{"LEADERATTR=C,.,1", "0", 0, "."},
                        // 268 pitches of 0.25 mm: at most 255 characters of two
                        // bytes in the host's code page (it stopped at 170, 510
                        // UTF-8 bytes, far short of C).
                        Case{"LEADERATTR=C,・,1", "0.25", 255, "・"},
                        // 1340 half pitches of 0.05 mm: at most 511 of one byte.
                        Case{"LEADERATTR=C,.,1", "0.1", 511, "."}}) {
    SCOPED_TRACE(std::string(c.attr) + " " + c.size);
    const std::string style = std::string("<STYLEDEF\nCSIZE=") + c.size + "\n>";
    ASSERT_EQ(Run(Definition(Leader(c.attr, style), "INAME=LD\n"), "a,b,c\n"), 0) << Log();
    std::string expected = std::string(kHead) + L("IA 11,282 20x4 a") + L("IB 11,263 20x4 b") +
                           L("IC 99,282 10x4 c");
    if (c.count > 0) {
      std::string run;
      for (std::size_t i = 0; i < c.count; ++i) run += c.unit;
      expected += L("<TA K=Y>") + L("<TA CH=0>") + L(std::string("<TA SZ=") + c.size + ">") +
                  L("<TA CP=0.00>") + L("T 31,282 " + run);
    }
    EXPECT_EQ(Page(), expected);
    // The entry of the leader is no field of the data: noted.
    EXPECT_EQ(Log(), runtest::Cp932("[PATTERNDEF]中のデータベース項目名 [LD] が間違っています\r\n"));
  }
}

// A vertical leader from below A runs down to 1 mm above B's top (267):
// from 282 that is 14 mm, 4 characters of 3 mm (it used to draw nothing).
TEST_F(AdjPageTest, VerticalLeaderRunsDown) {
  const std::string def = Definition(
      "<ITEMDEF\nNAME=LD\nTYPE=LEADER\n<STYLEDEF\nCSIZE=3\nTY=T\n>\nLEADERATTR=B,・,1\n"
      "XPOS=0,L,A,L\nYPOS=0,T,A,B\n>\n",
      "INAME=LD\n");
  ASSERT_EQ(Run(def, "a,b,c\n"), 0) << Log();
  EXPECT_NE(Page().find("11,282 ・・・・\r\n"), std::string::npos) << Page();
}

// A leader or an ADJ_C item without its inline style is a definition error
// that names the definition file and the line of the item's TYPE (line 29:
// after the link and the three items of the definition); the run goes on
// and the item writes nothing.
TEST_F(AdjPageTest, ItemWithoutStyleIsReportedAtItsDefinitionLine) {
  for (const char* type : {"LEADER\nLEADERATTR=C,・,1\nXPOS=0,L,A,R\nYPOS=0,B,A,B",
                           "ADJ_C\nBEGITEM=A,R,0,0\nENDITEM=C,L,0,0"}) {
    SCOPED_TRACE(type);
    const std::string def =
        Definition(std::string("<ITEMDEF\nNAME=LD\nTYPE=") + type + "\n>\n", "INAME=LD\n");
    ASSERT_EQ(Run(def, "a,b,c\n"), 0) << Log();
    EXPECT_EQ(Page(), std::string(kHead) + L("IA 11,282 20x4 a") + L("IB 11,263 20x4 b") +
                          L("IC 99,282 10x4 c"));
    // The entry of the item is no field of the data: noted first.
    EXPECT_EQ(Log(), runtest::Cp932("[PATTERNDEF]中のデータベース項目名 [LD] が間違っています\r\n") +
                         testlog::DefErrLine("adj.def", 29, 204, "LD: STYLEDEF"));
  }
}
