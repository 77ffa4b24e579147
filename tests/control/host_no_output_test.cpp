// The host's request for no page files: OrlathMain3's flag holds for the
// whole of its run, SetItemMode2's until ResetSetItemMode (or
// ResetAllValue); the drawn box and the item array are answered all the
// same, and the runs after them write their pages again.
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/table_page_test.h"
#include "support/page_names.h"
#include "orlath.h"

namespace fs = std::filesystem;

namespace {

class HostNoOutput : public textpage::TablePageTest {
 protected:
  // Item A (field A) of one line, 40 mm wide; two records, two places on
  // the one page.
  static std::string Def() {
    return textpage::InsertAfter(
        textpage::Definition({"A"}, textpage::Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n")),
        "OUTFILE=P%03d.utf\n", "DBFILE=text.csv\n");
  }
  static void WriteFiles() {
    runtest::WriteFile("text.def", pagerun::Crlf(Def()));
    runtest::WriteFile("text.csv", "一郎\n二郎\n");
  }
  static int Main3(int flag, std::array<double, 4>& box) {
    std::string def = "text.def", data = "text.csv", option;
    return OrlathMain3(def.data(), data.data(), option.data(), 0, nullptr, box.data(), flag);
  }
  static std::vector<std::string> Pages() { return pagerun::PageNames(); }
  static void RemovePages() {
    for (const std::string& p : Pages()) fs::remove(p);
  }
  void TearDown() override {
    ResetSetItemMode();
    textpage::TablePageTest::TearDown();
  }
};

const std::string kPage = pagerun::kHead + textpage::kStyleTags + pagerun::L("T 10,281 一郎") +
                          textpage::kStyleTags + pagerun::L("T 10,231 二郎");

TEST_F(HostNoOutput, OrlathMain3FlagHoldsForItsWholeRun) {
  WriteFiles();
  std::array<double, 4> written{}, silent{};
  EXPECT_EQ(Main3(0, written), 0);
  EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kPage);
  RemovePages();
  EXPECT_EQ(Main3(1, silent), 0);
  EXPECT_TRUE(Pages().empty());
  EXPECT_EQ(silent, written);
  EXPECT_EQ(written, (std::array<double, 4>{10.0, 231.0, 20.0, 286.0}));
  // The request was the run's: the next run writes its page.
  EXPECT_EQ(pagerun::RunFiles("text.def", "text.csv"), 0);
  EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kPage);
  EXPECT_EQ(Log(), "");
}

// SetItemMode2: the array is filled for the record laid out last, no page
// file is written in a run nor in item mode, until ResetSetItemMode or
// ResetAllValue ends the item mode.
TEST_F(HostNoOutput, SetItemMode2WritesTheArrayAndNoPage) {
  WriteFiles();
  const std::function<void()> ends[] = {[] { ResetSetItemMode(); }, [] { ResetAllValue(); }};
  for (const auto& end : ends) {
    RemovePages();
    std::array<SInfoVal, 5> vals{};
    EXPECT_EQ(SetItemMode2(vals.data(), 5), 0);
    EXPECT_EQ(pagerun::RunFiles("text.def", "text.csv"), 0);
    EXPECT_TRUE(Pages().empty());
    EXPECT_DOUBLE_EQ(vals[0].dWidth, 210.0);
    EXPECT_DOUBLE_EQ(vals[0].dHeight, 297.0);
    EXPECT_STREQ(vals[1].szName, "A");
    EXPECT_DOUBLE_EQ(vals[1].dY, 231.0);
    EXPECT_DOUBLE_EQ(vals[1].dCharSize, 5.0);

    // Item mode: the array again, and still no page.
    vals = {};
    std::string def = "text.def";
    ASSERT_EQ(VuskInit(nullptr, def.data(), 2), 0);
    iteminfo item;
    std::memset(&item, 0, sizeof item);
    item.pszName = "A";
    item.pszValue = "三郎";
    EXPECT_EQ(VuskMain(&item, 1, 2), 0);
    VuskEnd();
    EXPECT_TRUE(Pages().empty());
    EXPECT_DOUBLE_EQ(vals[0].dWidth, 210.0);
    EXPECT_STREQ(vals[1].szName, "A");

    end();
    EXPECT_EQ(pagerun::RunFiles("text.def", "text.csv"), 0);
    EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kPage);
  }
}

}  // namespace
