// Opening page files: the plain open, the folder-creating open with its
// BMP twin folder, folders that must stay where the output goes, and the
// string and no-output modes. A whole page compared with its expected text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pagefile/writer_fixture.h"
#include "platform/scratch_folder.h"

namespace pagefile_test {
namespace {

namespace fs = std::filesystem;
using testing_support::WriteBytes;

class OpenOutTest : public WriterTest {
 protected:
  testing_support::ScratchFolder dir;
};

TEST_F(OpenOutTest, PlainOpenWritesTheFile) {
  COutFileVusk f(64);
  std::string path = dir / "a.utf";
  ASSERT_EQ(f.OpenOut(path), 0);
  f.WriteL(0, 0, 1, 1, 0);
  ASSERT_EQ(f.Flush(), 0);
  EXPECT_TRUE(f.PlacePage(path));
  EXPECT_EQ(ReadFileBytes(dir / "a.utf"), "L 0,0 1,1\r\n");
  std::string missing = dir / "none/a.utf";  // folder mode 0 creates nothing
  EXPECT_EQ(f.OpenOut(missing), 1);
}

TEST_F(OpenOutTest, FolderModeTwoCreatesThePageFolderAndItsBmpTwin) {
  g_PrgMode.m_cMkDirMode = 2;
  g_PrgMode.m_pszBmp = dir / "bmp\\";
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "bmp");
  COutFileVusk f(64);
  std::string path = dir / "out\\rec01\\p1.utf";
  ASSERT_EQ(f.OpenOut(path), 0);
  f.Flush();
  EXPECT_TRUE(f.PlacePage(path));
  EXPECT_TRUE(fs::is_regular_file(dir / "out/rec01/p1.utf"));
  EXPECT_TRUE(fs::is_directory(dir / "bmp/rec01"));
  // An existing folder is fine.
  std::string again = dir / "out/rec01/p2.utf";
  EXPECT_EQ(f.OpenOut(again), 0);
  EXPECT_TRUE(f.PlacePage(again));
  EXPECT_TRUE(fs::is_regular_file(dir / "out/rec01/p2.utf"));
}

TEST_F(OpenOutTest, FolderModeTwoFailuresNameTheFolder) {
  g_PrgMode.m_cMkDirMode = 2;
  COutFileVusk f(64);
  struct Case {
    std::string path;
    std::string folder;  // what path holds afterwards; empty: unchanged
  };
  const Case cases[] = {
      {"a.utf", ""},
      {dir / "none/sub/a.utf", dir / "none/sub"},
      // A record-made folder name cannot lead out of the output folder.
      {dir / "out/../../escape/a.utf", dir / "out/../../escape"},
      {dir / "out/x/../a.utf", dir / "out/x/.."},
  };
  fs::create_directories(dir / "out");
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(f.OpenOut(path), -1) << c.path;
    EXPECT_EQ(path, c.folder.empty() ? c.path : c.folder);
  }
  EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path() / "escape"));
  // The BMP twin folder that cannot be made is named too.
  g_PrgMode.m_pszBmp = dir / "nobmp/deeper";
  std::string path = dir / "out/rec02/a.utf";
  EXPECT_EQ(f.OpenOut(path), -1);
  EXPECT_EQ(path, dir / "nobmp/deeper/rec02");
}

TEST_F(OpenOutTest, NoOutputAndStringModesOpenWithoutAFile) {
  g_PrgMode.m_cMkDirMode = 2;
  COutFileVusk f(64);
  f.SetNoOutput();
  std::string path = dir / "new/a.utf";
  EXPECT_EQ(f.OpenOut(path), 0);
  f.WriteL(0, 0, 1, 1, 0);
  f.Flush();
  f.Close();
  f.ClearNoOutput();
  EXPECT_FALSE(fs::exists(dir / "new"));
  f.SetStrMode(1);
  path = dir / "new2/a.utf";
  EXPECT_EQ(f.OpenOut(path), 0);
  f.WriteL(0, 0, 1, 1, 0);
  f.Flush();
  std::string s;
  f.GetStr(s);
  EXPECT_EQ(s, "L 0,0 1,1\r\n");
  EXPECT_FALSE(fs::exists(dir / "new2"));
}

// The names of the files in a folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A page that is discarded, or whose writer goes away before placing it,
// leaves no file behind and changes no file of its name.
TEST_F(OpenOutTest, UnplacedPageLeavesNothingBehind) {
  WriteBytes(dir / "kept.utf", "KEPT");
  {
    COutFileVusk f(64);
    std::string path = dir / "kept.utf";
    ASSERT_EQ(f.OpenOut(path), 0);
    f.WriteLine(std::string(200, 'x'));
    f.Flush();
    f.DiscardPage();
    EXPECT_FALSE(f.HasPendingPage());
    std::string other = dir / "never.utf";
    ASSERT_EQ(f.OpenOut(other), 0);
    f.WriteLine(std::string(200, 'y'));
    f.Flush();
  }
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"kept.utf"});
  EXPECT_EQ(ReadFileBytes(dir / "kept.utf"), "KEPT");
}

// A page takes its name only when it is placed, whole. A page of a new
// name adds nothing to its folder until then; a page over an earlier
// run's page leaves that page whole meanwhile and lies in a hidden file
// beside it. The ways a page ends: placed; placed after another writer
// took the name meanwhile (replaced, as a page replaces an earlier run's);
// placed under another name (a page renamed by its block); handed over as
// a hidden file and taken back (an imposed page); discarded.
TEST_F(OpenOutTest, PageTakesItsNameOnlyWhenPlacedWhole) {
  struct Case {
    const char* how;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"placed", {"p.utf"}},
      {"placed over an earlier run's page", {"p.utf"}},
      {"name taken meanwhile", {"p.utf"}},
      {"placed under another name", {"q.utf"}},
      {"taken and restored", {"p.utf"}},
      {"discarded", {}},
  };
  const std::string earlier = "earlier run's page\r\n";
  std::string body;
  for (int i = 0; i < 40; ++i) body += "line " + std::to_string(i) + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string how = c.how;
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
    const bool over = how == "placed over an earlier run's page";
    if (over) WriteBytes(dir / "p.utf", earlier);
    COutFileVusk f(64);  // small buffer: most of the page is on disk early
    std::string path = dir / "p.utf";
    ASSERT_EQ(f.OpenOut(path), 0);
    for (int i = 0; i < 40; ++i) f.WriteLine("line " + std::to_string(i));
    ASSERT_EQ(f.Flush(), 0);
    EXPECT_TRUE(f.HasPendingPage());
    // Nothing under the page's name but an earlier page, whole, and no
    // half page under any other name.
    std::vector<std::string> during = Entries(dir.Path());
    if (over) {
      ASSERT_EQ(during.size(), 2u);
      EXPECT_EQ(during[0].rfind(".p.utf.", 0), 0u) << during[0];
      EXPECT_EQ(ReadFileBytes(dir / "p.utf"), earlier);
    } else {
      for (const std::string& name : during) EXPECT_EQ(name[0], '.') << name;
    }
    if (how == "name taken meanwhile") WriteBytes(dir / "p.utf", "another writer's page\r\n");
    if (how == "taken and restored") {
      const std::string taken = f.TakePendingPage();
      ASSERT_FALSE(taken.empty());
      EXPECT_EQ(ReadFileBytes(taken), body);
      EXPECT_EQ(fs::path(taken).filename().string().rfind(".p.utf.", 0), 0u) << taken;
      f.RestorePendingPage(taken);
    }
    if (how == "discarded") {
      f.DiscardPage();
    } else {
      EXPECT_TRUE(f.PlacePage(how == "placed under another name" ? dir / "q.utf" : path));
    }
    EXPECT_FALSE(f.HasPendingPage());
    EXPECT_EQ(Entries(dir.Path()), c.after);
    if (!c.after.empty()) EXPECT_EQ(ReadFileBytes(dir / c.after[0]), body);
  }
}

// The folder of a page is found in another letter case; the page keeps the
// name as formed. A name held by a folder cannot be a page.
TEST_F(OpenOutTest, PageFolderFoundWithoutCaseAndNameKeptAsFormed) {
  fs::create_directories(dir / "Out");
  COutFileVusk f(64);
  for (const char* name : {"OUT\\Page1.utf", "OUT\\Page2.utf"}) {
    std::string path = dir / name;
    ASSERT_EQ(f.OpenOut(path), 0) << name;
    f.WriteLine(name);
    f.Flush();
    EXPECT_TRUE(f.PlacePage(path));
  }
  EXPECT_EQ(Entries(dir / "Out"), (std::vector<std::string>{"Page1.utf", "Page2.utf"}));
  EXPECT_EQ(ReadFileBytes(dir / "Out/Page2.utf"), "OUT\\Page2.utf\r\n");
  fs::create_directories(dir / "Out/taken.utf");
  std::string taken = dir / "Out/taken.utf";
  EXPECT_EQ(f.OpenOut(taken), 1);
  EXPECT_FALSE(f.HasPendingPage());
  EXPECT_EQ(Entries(dir / "Out"), (std::vector<std::string>{"Page1.utf", "Page2.utf", "taken.utf"}));
}

// One page with text, rules, rectangles, arcs, a placed figure and a photo
// frame, written to a file and compared whole with its expected text.
TEST_F(OpenOutTest, WholePageMatchesItsExpectedText) {
  COutFileVusk f(256);  // small buffer: many flushes
  std::string path = dir / "page.utf";
  ASSERT_EQ(f.OpenOut(path), 0);
  f.WriteLine("<HD PSIZE=210,297>");
  f.WriteLine("<HD RGB=0>");
  CCmykColor red = Color(0, 100, 100, 0);
  CCmykColor black = Color(0, 0, 0, 100);
  CCmykColor grey = Color(0, 0, 0, 20);
  f.SetOffset(0.5, -0.25);
  f.SetTaAttr("ＭＳ 明朝", 'Y', 3.5, "BL", nullptr);
  f.SetTaKanaYakuhSujih(0, 1, 0);
  f.SetTaCp(3.5, nullptr);
  f.WriteTaTags();
  f.WriteTaNc("請求先");
  f.WriteText(20, 270, "請求書　No.12345", nullptr, 0, 21);
  f.SetTaAttr("ＭＳ 明朝", 'Y', 5, "BR", &red);
  f.SetTaCp(5, nullptr);
  f.WriteTaTags();
  f.SetTaTt('T', 40, 0);
  f.WriteText(190, 270, "¥12,345", nullptr, 0, 8);
  f.WriteTaTtOff();
  f.SetTaAttr("ＭＳ ゴシック", 'T', 4, "TC", nullptr);
  f.SetTaChSlRa('H', 0.8, 0, 0, 0);
  f.WriteTaTags();
  f.WriteText(195, 250, "縦書き", "（", 0, 9);
  f.WriteLaTags(0.25, 0, nullptr, nullptr, &black);
  f.WriteL(20, 265, 190, 265, 2);
  const double dash[2] = {1, 0.5};
  f.WriteLaTags(0.1, 1, dash, nullptr, nullptr);
  f.WriteL(20, 260, 190, 260, 0);
  f.WriteLaTags(0.3, 0, nullptr, &grey, nullptr);
  f.WritePlRect(20, 200, 100, 240, nullptr, 3);
  const double r[4] = {2, 2, 2, 2};
  f.WritePlRect(110, 200, 190, 240, r, 2);
  const double rt[4] = {1, 0, 3, 0};
  f.WriteRt(20, 150, 60, 180, rt, 1);
  f.WriteA(100, 165, 10, 0, 180, 0);
  f.WriteA(100, 165, 5, 180, 0, 1);
  f.WriteC(150, 165, 8);
  f.WriteI(20, 50, "logo.eps", "EPS", 40, 20, "BL", 0, 1, 1, "d_filekoyu");
  f.WritePh(120, 50, "P", "1", 30, 40, "photo01");
  f.WriteLine("END");
  ASSERT_EQ(f.Flush(), 0);
  ASSERT_TRUE(f.PlacePage(path));

  const std::string bytes = ReadFileBytes(path);
  PageFile pf = ReadPageFile(bytes);
  EXPECT_TRUE(pf.ok()) << pf.ErrorText();
  const std::string expected =
      ReadFileBytes(std::string(ORLATH_TEST_DATA) + "/pagefile/expected/whole_page.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ToLf(bytes), expected);
  // The replayed state: the red run is right-aligned and fitted.
  ASSERT_GE(pf.drawn.size(), 2u);
  EXPECT_EQ(pf.drawn[1].state["TA CL"], "0,100,100,0");
  EXPECT_EQ(pf.drawn[1].state["TA BP"], "BR");
  EXPECT_EQ(pf.drawn[1].state["TA TT"], "T,R=40");
}

}  // namespace
}  // namespace pagefile_test
