// A two-sided print sheet (the driver's PageUp.utf, its back after
// "<HD PGCHG>") converted as a host prints it: each side becomes an EPS
// document of its own, the front first, so that Ghostscript prints the
// front and the back as two pages, each with its own texts only, never
// both sides drawn over each other on one page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/run_test_env.h"
#include "support/page_render.h"

namespace fs = std::filesystem;

namespace {

// A side of 100 x 50 mm with one text of 10 mm at (x, y).
std::string Side(const std::string& text, int x, int y) {
  return "<HD PSIZE=100.00,50.00>\r\n<TA F=1>\r\n<TA BP=BL>\r\n<TA SZ=10>\r\nT " + std::to_string(x) + "," +
         std::to_string(y) + " " + text + "\r\n";
}

// The pages Ghostscript prints of eps, as images; empty on a failure.
std::vector<vostreltest::GrayImage> Print(const std::string& eps) {
  const fs::path dir = fs::current_path();
  vostreltest::WriteFile(dir / "cidfmap", testprog::CidFontMap());
  for (int i = 1; i <= 4; ++i) fs::remove(dir / ("p" + std::to_string(i) + ".png"));
  const testprog::ProgramRun gs = testprog::RunProgram(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72", "-dDEVICEWIDTHPOINTS=283",
       "-dDEVICEHEIGHTPOINTS=142", "-dFIXEDMEDIA", "-sCIDFMAP=" + (dir / "cidfmap").string(),
       "-sOutputFile=" + (dir / "p%d.png").string(), (dir / eps).string()});
  EXPECT_EQ(gs.exitCode, 0) << gs.output;
  EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
  std::vector<vostreltest::GrayImage> pages;
  for (int i = 1; fs::exists(dir / ("p" + std::to_string(i) + ".png")); ++i) {
    vostreltest::GrayImage img;
    EXPECT_TRUE(img.Read(vostreltest::ReadFile(dir / ("p" + std::to_string(i) + ".png"))));
    pages.push_back(img);
  }
  return pages;
}

class SheetSides : public runtest::InTempDir {};

TEST_F(SheetSides, EachSideOfASheetIsADocumentAndAPageOfItsOwn) {
  struct Case {
    const char* what;
    std::string sheet;
    int documents;
  } cases[] = {
      {"one side", Side("表面", 10, 10), 1},
      {"front and back", Side("表面", 10, 10) + "<HD PGCHG>\r\n" + Side("裏面", 60, 30), 2},
      {"three sides", Side("表面", 10, 10) + "<HD PGCHG>\r\n" + Side("裏面", 60, 30) + "<HD PGCHG>\r\n" +
                          Side("三面", 60, 30), 3},
      // A PGCHG among the tags of a page (no page size after it) is a tag
      // as any other.
      {"a tag among tags", "<HD PSIZE=100.00,50.00>\r\n<HD PGCHG>\r\n<TA F=1>\r\n<TA BP=BL>\r\n<TA SZ=10>\r\n"
                           "T 10,10 表面\r\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runtest::WriteFile("PageUp.utf", c.sheet);
    ASSERT_EQ(pagerun::Convert("PageUp.utf", "sheet.eps"), 0);
    const std::string eps = runtest::ReadFile("sheet.eps");
    size_t documents = 0;
    for (size_t at = eps.find("%!PS-Adobe"); at != std::string::npos; at = eps.find("%!PS-Adobe", at + 1))
      ++documents;
    EXPECT_EQ(documents, static_cast<size_t>(c.documents));
    // Every document titled by the EPS file's name.
    size_t titles = 0;
    for (size_t at = eps.find("%%Title: (sheet.eps)\r\n"); at != std::string::npos;
         at = eps.find("%%Title: (sheet.eps)\r\n", at + 1))
      ++titles;
    EXPECT_EQ(titles, static_cast<size_t>(c.documents));
    // Only the EPS file is left of the conversion.
    for (const auto& e : fs::directory_iterator("."))
      EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
    const std::vector<vostreltest::GrayImage> pages = Print("sheet.eps");
    ASSERT_EQ(pages.size(), static_cast<size_t>(c.documents));
    // The front's text at (10, 10) on the first page, nothing where the
    // back's stands; the back's at (60, 30) on the second page alone.
    EXPECT_LE(pages[0].Darkest(10, 10, 30, 20), 100);
    EXPECT_EQ(pages[0].Darkest(60, 30, 80, 40), 255);
    for (size_t back = 1; back < pages.size(); ++back) {
      EXPECT_EQ(pages[back].Darkest(10, 10, 30, 20), 255) << back;
      EXPECT_LE(pages[back].Darkest(60, 30, 80, 40), 100) << back;
    }
  }
}

}  // namespace
