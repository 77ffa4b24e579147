// The mask of a placed figure: a small mask page file (a 20 x 10 outline)
// copied into the page file as a clip group over a 40 x 10 box at (10, 20).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "geometry/dbl_point.h"
#include "layout/items/mask.h"
#include "layout/page/page_text.h"
#include "pagefile/out_file_vusk.h"

namespace fs = std::filesystem;

namespace {

class MaskOutput : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    fs::copy_file(fs::path(ORLATH_TEST_DATA) / "mask" / "mask.utf", "mask.utf");
    page.emplace();
  }
  void TearDown() override {
    page.reset();
    runtest::InTempDir::TearDown();
  }
  // Output of a mask read from tokens; the page text with LF line ends,
  // checked by the strict reader.
  std::string Output(const std::vector<std::string>& tokens, int mode, int expect = 0,
                     CDblPoint* pos = nullptr) {
    CMask mask;
    mask.Read(tokens);
    CDblPoint at(10, 20);
    EXPECT_EQ(mask.Output(&at, 40, 10, mode), expect);
    if (pos) *pos = at;
    return layout_test::PageText::Take();
  }

  std::optional<layout_test::PageText> page;
};

// The outline moved to (x, y); the copy states a solid dash first.
std::string Outline(int x, int y) {
  auto pt = [](int px, int py) { return std::to_string(px) + "," + std::to_string(py) + "\n"; };
  return "<LA T=0>\n<LA W=0.1>\nPL C\n" + pt(x, y) + pt(x + 20, y) + pt(x + 20, y + 10) +
         pt(x, y + 10) + pt(x, y) + "PLEND\n";
}

TEST_F(MaskOutput, FileNameOnlyLiesOnTheBoxCorner) {
  EXPECT_EQ(Output({"mask.utf"}, 0), "CS\n" + Outline(10, 20) + "CEND\n");
}

TEST_F(MaskOutput, BasePointAndOffsetsPlaceIt) {
  EXPECT_EQ(Output({"mask.utf", "TR", "1", "1+1"}, 0), "CS\n" + Outline(51, 32) + "CEND\n");
  EXPECT_EQ(Output({"mask.utf", "MC", "-1"}, 0), "CS\n" + Outline(29, 25) + "CEND\n");
}

// Mode 5: no clip group; the mask's origin comes back in pos.
TEST_F(MaskOutput, ModeFiveWritesNoGroupAndAnswersTheOrigin) {
  CDblPoint pos;
  EXPECT_EQ(Output({"mask.utf", "BR", "0", "2"}, 5, 0, &pos), Outline(50, 22));
  EXPECT_EQ(pos.x, 50);
  EXPECT_EQ(pos.y, 22);
}

// A mask that cannot be read writes nothing, no empty clip group either,
// and leaves the writer's attributes as they were.
TEST_F(MaskOutput, MissingFileWritesNothing) {
  EXPECT_EQ(Output({"nomask.utf", "TR"}, 0, -1), "");
  EXPECT_EQ(Output({"nomask.utf"}, 5, -1), "");
  g_OutFile.WriteLaTags(0.1, 0, nullptr, nullptr, nullptr);
  g_OutFile.Flush();
  std::string bytes;
  g_OutFile.GetStr(bytes);
  EXPECT_EQ(bytes, "<LA W=0.1>\r\n");
}

TEST(Mask, ReadAndCopy) {
  CMask mask;
  EXPECT_EQ(mask.GetVAlign(), 'B');
  EXPECT_EQ(mask.GetHAlign(), 'L');
  mask.Read(std::vector<std::string>{"m.utf", "T"});
  EXPECT_EQ(mask.GetVAlign(), 'T');
  EXPECT_EQ(mask.GetHAlign(), 'L');
  mask.Read(std::vector<std::string>{"k.utf", "MR", "2*3", "-1"});
  CMask copy;
  mask.CopyTo(&copy);
  EXPECT_EQ(copy.GetFile(), "k.utf");
  EXPECT_EQ(copy.GetVAlign(), 'M');
  EXPECT_EQ(copy.GetHAlign(), 'R');
  EXPECT_EQ(copy.GetOfsX(), 6);
  EXPECT_EQ(copy.GetOfsY(), -1);
}

}  // namespace
