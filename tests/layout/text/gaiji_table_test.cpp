// External-character figure table: reading the table file, recording the
// characters of a line, giving them back, and placing their figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "control/run_test_env.h"
#include "layout/page/cdb_page.h"
#include "layout/text/gaiji_table.h"
#include "layout/text/kinsoku.h"
#include "pagefile/out_file_vusk.h"

namespace {

// Private-use characters: U+E000, U+E001 (EE 80 80, EE 80 81) and U+F8FF
// (EF A3 BF).
const std::string kPua0 = "\xEE\x80\x80";
const std::string kPua1 = "\xEE\x80\x81";
const std::string kPuaF8FF = "\xEF\xA3\xBF";

class GaijiTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    g_GaijiTbl.Reset();
  }
  void TearDown() override {
    g_GaijiTbl.Reset();
    InTempDir::TearDown();
  }
  void Table(const std::string& bytes, const std::string& name = "gaiji.tbl") {
    runtest::WriteFile(m_dir / name, bytes);
  }
  int Record(const std::string& ch, double offset = 0, int index = 0) {
    return g_GaijiTbl.Record(ch.data(), ch.size(), offset, index);
  }
  std::string ErrLog() {
    g_ErrLog.Close();
    return runtest::ReadFile(m_dir / "ERR_u.LOG");
  }

  // Records every figure instead of copying it; fails for paths listed in
  // failing.
  std::vector<GaijiFigure> placed;
  std::vector<std::string> failing;
  GaijiInserter Recorder() {
    return [this](const GaijiFigure& f) {
      placed.push_back(f);
      for (const std::string& p : failing)
        if (p == f.path) return -1;
      return 0;
    };
  }
};

TEST_F(GaijiTest, TableLinesAndTheirFields) {
  // A hex code and the character itself; a longer field than the old
  // limits; CR ignored; a Ctrl-Z ends a line; a last line without LF.
  const std::string longName = std::string(600, 'n') + ".utf";
  Table("EE80:hex.utf,1,0,0\r\n" + kPua1 + ":char.utf,2,0.1,-0.2\r\n" +
        "RATE=0.8\r\nRATE 0.7\r\n\r\n# no colon here\n" + kPuaF8FF + ":" + longName +
        ",1\x1A" + "F040:a:b.utf,3,1,2,3,4\nEFA4:last.utf,1");
  g_GaijiTbl.SetFile("gaiji.tbl", "fig/");
  EXPECT_EQ(g_GaijiTbl.Load(), CGaijiTable::kRead);
  EXPECT_DOUBLE_EQ(g_GaijiTbl.GetRate(), 0.8);

  // A character's own line wins over a code line before it: U+E001 finds
  // char.utf, U+E000 the hex code EE80 of the characters that begin EE 80
  // without a line of their own. "F040:a:b.utf":
  // a second colon starts the file name afresh, and a further comma starts
  // fy afresh (3, then 4).
  const std::string chars[] = {kPua0, kPua1, kPuaF8FF, "\xF0\x40", "\xEF\xA4\x80"};
  CGaijiTable& t = g_GaijiTbl;
  for (const std::string& ch : chars) {
    ASSERT_EQ(Record(ch, 5.0, 2), 1);
    std::string back;
    ASSERT_EQ(t.TakeLast(back), 1);
    EXPECT_EQ(back, ch);
  }
  for (const std::string& ch : chars) Record(ch);
  ASSERT_EQ(t.PlaceAll(0, 0, "BL", 10, 10, 'Y', 0, Recorder()), 0);
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[0].path, "fig/hex.utf");
  EXPECT_EQ(placed[1].path, "fig/char.utf");
  EXPECT_EQ(placed[2].path, "fig/" + longName);
  EXPECT_EQ(placed[3].path, "fig/b.utf");
  EXPECT_EQ(placed[3].size, 3);
  EXPECT_EQ(placed[3].pos.x, 10);
  EXPECT_EQ(placed[3].pos.y, 40);
  EXPECT_EQ(placed[4].path, "fig/last.utf");
  EXPECT_DOUBLE_EQ(placed[0].rate, 0.8);

  g_GaijiTbl.Reset();
  placed.clear();
  Table("F040:b.utf,3,1,2,3,4\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  EXPECT_EQ(g_GaijiTbl.Load(), CGaijiTable::kRead);
  EXPECT_DOUBLE_EQ(g_GaijiTbl.GetRate(), 0.9);  // a table without RATE
}

TEST_F(GaijiTest, ACharacterEntryMatchesThatCharacterOnly) {
  Table(kPua1 + ":one.utf,1\nEE80:any.utf,1\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  EXPECT_EQ(Record(kPua1), 1);
  EXPECT_EQ(Record(kPua0), 2);
  ASSERT_EQ(g_GaijiTbl.PlaceAll(0, 0, "BL", 1, 1, 'Y', 0, Recorder()), 0);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].path, "one.utf");
  EXPECT_EQ(placed[1].path, "any.utf");
}

TEST_F(GaijiTest, CharactersThatAreNeverLookedUp) {
  // Hex entries for the codes of excluded ranges never match.
  Table("C3A9:e.utf,1\nE38182:a.utf,1\nE6BC:k.utf,1\nEAA4:x.utf,1\nEAA5:y.utf,1\n41:A.utf,1\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  EXPECT_EQ(Record("\xC3\xA9"), 0);          // é: every two-byte character
  EXPECT_EQ(Record("\xE3\x81\x82"), 0);      // あ
  EXPECT_EQ(Record("\xE6\xBC\xA2"), 0);      // 漢
  EXPECT_EQ(Record("\xEA\xA4\x80"), 0);      // up to EA A4
  EXPECT_EQ(Record("A"), 0);                 // single bytes are no characters of the table
  EXPECT_EQ(Record(""), 0);
  EXPECT_EQ(g_GaijiTbl.Record(nullptr, 3, 0, 0), 0);
  EXPECT_EQ(Record("\xEA\xA5\x80"), 1);      // EA A5 is looked up
}

TEST_F(GaijiTest, OccurrencesAreNumberedTakenBackAndDropped) {
  Table("EE80:a.utf,1\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  CGaijiTable& t = g_GaijiTbl;
  EXPECT_EQ(Record(kPua0, 0, 0), 1);
  EXPECT_EQ(Record(kPua1, 3, 1), 2);
  std::string back;
  EXPECT_EQ(t.TakeLast(back), 1);
  EXPECT_EQ(back, kPua1);
  // The released node takes the next occurrence.
  EXPECT_EQ(Record(kPua1, 3, 1), 2);
  EXPECT_EQ(Record(kPua0, 6, 2), 3);
  t.DropFrom(0);   // nothing
  t.DropFrom(9);   // beyond the last: nothing
  EXPECT_EQ(t.TakeLast(back), 1);
  EXPECT_EQ(back, kPua0);
  t.DropFrom(1);   // releases all
  EXPECT_EQ(t.TakeLast(back), 0);
  EXPECT_EQ(t.PlaceAll(0, 0, "BL", 1, 1, 'Y', 0, Recorder()), 0);
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(Record(kPua0), 1);
  EXPECT_EQ(Record(kPua0), 2);
  t.DropFrom(2);   // the second and later
  EXPECT_EQ(Record(kPua0), 2);
}

struct PlaceCase {
  const char* what;
  char direction;
  const char* base;
  double fx, fy;
  CDblPoint expected[2];
};

TEST_F(GaijiTest, FiguresArePlacedOnTheirCharacterCells) {
  // Line origin (100, 200), cell 4 x 5, extra space 0.5 per character;
  // occurrences at offset 3 (character 2) and offset 10 (character 4).
  const PlaceCase cases[] = {
      {"horizontal, BL", 'Y', "BL", 0, 0, {{104, 200}, {112, 200}}},
      {"horizontal, TR", 'Y', "TR", 0, 0, {{100, 195}, {108, 195}}},
      {"vertical, MC centres on the cell", 'T', "MC", 0, 0, {{98, 193.5}, {98, 185.5}}},
      {"vertical, BL", 'T', "BL", 0, 0, {{100, 196}, {100, 188}}},
      {"offset factors of the cell", 'Y', "BL", 0.25, -0.2, {{105, 199}, {113, 199}}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    g_GaijiTbl.Reset();
    placed.clear();
    Table("EE80:a.utf,2," + std::to_string(c.fx) + "," + std::to_string(c.fy) + "\nRATE=0.5\n");
    g_GaijiTbl.SetFile("gaiji.tbl", "dir/");
    ASSERT_EQ(Record(kPua0, 3, 2), 1);
    ASSERT_EQ(Record(kPua1, 10, 4), 2);
    ASSERT_EQ(g_GaijiTbl.PlaceAll(100, 200, c.base, 4, 5, c.direction, 0.5, Recorder()), 0);
    ASSERT_EQ(placed.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(placed[i].pos.x, c.expected[i].x, 1e-9) << i;
      EXPECT_NEAR(placed[i].pos.y, c.expected[i].y, 1e-9) << i;
      EXPECT_EQ(placed[i].w, 4);
      EXPECT_EQ(placed[i].h, 5);
      EXPECT_EQ(placed[i].size, 2);
      EXPECT_EQ(placed[i].rate, 0.5);
      EXPECT_EQ(placed[i].path, "dir/a.utf");
    }
  }
}

TEST_F(GaijiTest, AFailingFigureIsReportedAndTheNextLineStartsClean) {
  Table("EE80:bad.utf,1\nEF80:good.utf,1\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  failing.push_back("bad.utf");
  ASSERT_EQ(Record("\xEF\x80\x80", 1, 0), 1);
  ASSERT_EQ(Record(kPua0, 2, 1), 2);
  ASSERT_EQ(Record("\xEF\x80\x81", 3, 2), 3);
  EXPECT_EQ(g_GaijiTbl.PlaceAll(0, 0, "BL", 1, 1, 'Y', 0, Recorder()), -100);
  EXPECT_EQ(placed.size(), 2u);  // placing stops at the failing figure
  EXPECT_EQ(ErrLog(), runtest::Cp932("[Open Error] 外字図形ファイル: / FileName:bad.utf\r\n"));
  // The next line numbers its characters from 1 and places only its own.
  placed.clear();
  EXPECT_EQ(Record("\xEF\x80\x80", 7, 0), 1);
  EXPECT_EQ(g_GaijiTbl.PlaceAll(50, 60, "BL", 1, 1, 'Y', 0, Recorder()), 0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].path, "good.utf");
  EXPECT_EQ(placed[0].pos.x, 57);
}

TEST_F(GaijiTest, WhenTheTableIsReadAgain) {
  CGaijiTable& t = g_GaijiTbl;
  // No table file name, then a file that cannot be opened: nothing is
  // found, and the next run tries again.
  t.SetFile("", "");
  EXPECT_EQ(Record(kPua0), 0);
  EXPECT_EQ(t.GetLoadState(), CGaijiTable::kNoName);
  t.SetFile("first.tbl", "");
  EXPECT_EQ(Record(kPua0), 0);
  EXPECT_EQ(t.GetLoadState(), CGaijiTable::kNotOpened);
  Table("EE80:first.utf,1\n", "first.tbl");
  t.SetFile("first.tbl", "");
  EXPECT_EQ(Record(kPua0), 1);
  EXPECT_EQ(t.GetLoadState(), CGaijiTable::kRead);
  // The same names in the next run: the table stays as read, and the
  // occurrence the last run left behind is gone.
  Table("EE80:changed.utf,1\n", "first.tbl");
  t.SetFile("first.tbl", "");
  EXPECT_EQ(t.GetLoadState(), CGaijiTable::kRead);
  std::string back;
  EXPECT_EQ(t.TakeLast(back), 0);
  // Another table in a later run is read.
  Table("EE80:second.utf,1\n", "second.tbl");
  t.SetFile("second.tbl", "");
  EXPECT_EQ(t.GetLoadState(), CGaijiTable::kNotRead);
  EXPECT_EQ(Record(kPua0), 1);
  EXPECT_EQ(t.PlaceAll(0, 0, "BL", 1, 1, 'Y', 0, Recorder()), 0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].path, "second.utf");
  // A run without FIGFILE after one with a table: no figures in it.
  t.SetFile("", "");
  EXPECT_EQ(Record(kPua0), 0);
}

TEST_F(GaijiTest, TheRunSetupHandsOverTheFigFileNames) {
  Table("EE80:a.utf,1\n", "run.tbl");
  g_PrgMode.m_pszFigFile[0] = "run.tbl";
  g_PrgMode.m_pszFigFile[1] = "figs/";
  CdbPage page;
  g_pRootPage = &page;
  SetMiscData();
  g_pRootPage = nullptr;
  // Only the figure table is looked at: the run's kinsoku settings go.
  delete g_pKinsoku;
  g_pKinsoku = nullptr;
  // The settings are cleared at the end of a run; the table keeps the names.
  g_PrgMode.m_pszFigFile[0].clear();
  g_PrgMode.m_pszFigFile[1].clear();
  EXPECT_EQ(Record(kPua0), 1);
  EXPECT_EQ(g_GaijiTbl.PlaceAll(0, 0, "BL", 1, 1, 'Y', 0, Recorder()), 0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].path, "figs/a.utf");
}

}  // namespace

namespace {

TEST_F(GaijiTest, FiguresAreCopiedIntoThePageFile) {
  // A figure drawn for a size of 2, placed on a cell of 4 x 6 with the
  // rate 0.5: scaled by 1 across and 1.5 up.
  Table("EE80:fig.utf,2\nEF80:missing.utf,1\nRATE=0.5\n");
  runtest::WriteFile(m_dir / "fig.utf", "L 0,0 2,2\r\nT 1,1 x y\r\n");
  g_GaijiTbl.SetFile("gaiji.tbl", "");
  COutFileVusk page(8192);
  page.SetStrMode(1);
  page.OpenWrite("page");
  ASSERT_EQ(Record(kPua0, 3, 0), 1);
  ASSERT_EQ(Record(kPua1, 10, 2), 2);
  EXPECT_EQ(g_GaijiTbl.PlaceAll(100, 50, "BL", 4, 6, 'Y', 0.5, CGaijiTable::CopyInto(&page)), 0);
  page.Flush();
  std::string text;
  page.GetStr(text);
  // Each copy ends with the page's own main tags stated again.
  const std::string restated =
      "<TA F=1>\r\n<TA K=Y>\r\n<TA CH=0>\r\n<TA BP=BL>\r\n<TA SZ=0>\r\n<LA W=0>\r\n<LA T=0>\r\n";
  EXPECT_EQ(text, "<LA T=0>\r\nL 103,50 105,53\r\nT 104,51.5 x y\r\n" + restated +
                      "<LA T=0>\r\nL 111,50 113,53\r\nT 112,51.5 x y\r\n" + restated);
  // A figure file that cannot be read is reported; the line's figures are
  // released.
  ASSERT_EQ(Record("\xEF\x80\x80", 0, 0), 1);
  EXPECT_EQ(g_GaijiTbl.PlaceAll(0, 0, "BL", 4, 6, 'Y', 0, CGaijiTable::CopyInto(&page)), -100);
  EXPECT_EQ(ErrLog(), runtest::Cp932("[Open Error] 外字図形ファイル: / FileName:missing.utf\r\n"));
  std::string back;
  EXPECT_EQ(g_GaijiTbl.TakeLast(back), 0);
}

}  // namespace
