// Ghostscript as the oracle of the EPS fixtures and the maker of EPS files
// the engine did not write: every hand-written fixture renders without error
// and its %%BoundingBox is the one Ghostscript measures; eps2write output
// and a DOS EPS made by epstool go through the reader's bounding-box,
// reference and DOS paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pagefile/eps_file_vusk.h"
#include "pagefile/figure_fixture.h"
#include "util/number_util.h"

namespace pagefile_test {
namespace {

using EpsGhostscriptTest = FigureTest;

// Output (stdout and stderr) of a shell command, and its exit status.
std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[512];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = pclose(p);
  return out;
}

// The value of the first "%%Key: " line of text, up to its line end.
std::string Comment(const std::string& text, const std::string& key) {
  const std::string head = "%%" + key + ": ";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size();
  return text.substr(from, text.find_first_of("\r\n", from) - from);
}

TEST_F(EpsGhostscriptTest, FixturesRenderAndTheirBoundingBoxesAreTrue) {
  if (!HasProgram("gs")) GTEST_SKIP() << "ghostscript is not installed";
  for (const char* name : {"paths.eps", "compound.eps", "text.eps", "clipbase.eps"}) {
    SCOPED_TRACE(name);
    const std::string path = DataPath(std::string("eps/") + name);
    int status = 0;
    const std::string out = Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + path + "'", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    EXPECT_EQ(Comment(out, "BoundingBox"), Comment(ReadFileBytes(path), "BoundingBox")) << out;
  }
}

TEST_F(EpsGhostscriptTest, ReferencesOfAnEps2writeFile) {
  if (!HasProgram("gs")) GTEST_SKIP() << "ghostscript is not installed";
  const std::string made = (m_dir / "made.eps").string();
  int status = 0;
  Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=eps2write -sOutputFile='" + made + "' '" +
          DataPath("eps/paths.eps") + "'",
      &status);
  ASSERT_EQ(status, 0);
  // The reference stops at %%HiResBoundingBox and takes that box.
  const std::string hiRes = Comment(ReadFileBytes(made), "HiResBoundingBox");
  std::vector<double> v;
  for (std::size_t at = 0; at < hiRes.size();) {
    const std::size_t end = hiRes.find(' ', at);
    v.push_back(StrToDbl(hiRes.substr(at, end - at)));
    at = end == std::string::npos ? hiRes.size() : end + 1;
  }
  ASSERT_EQ(v.size(), 4u) << hiRes;
  const CDblPoint origin(10, 20);
  CEpsFileVusk eps;
  EXPECT_EQ(eps.PlaceEps(&w, made.c_str(), nullptr, &origin, 1), 0);
  const std::string size = DblToStr4((v[2] - v[0]) * 25.4 / 72) + "," + DblToStr4((v[3] - v[1]) * 25.4 / 72);
  EXPECT_EQ(Text(), "IN 10,20 \"" + made + "\" EPS " + size + " BL 1 1\n");
}

TEST_F(EpsGhostscriptTest, ADosEpsMadeByEpstool) {
  if (!HasProgram("gs") || !HasProgram("epstool")) GTEST_SKIP() << "ghostscript or epstool is not installed";
  const std::string dos = (m_dir / "dos.eps").string();
  int status = 0;
  const std::string out = Shell("epstool --add-tiff-preview --device tiffg3 '" + DataPath("eps/paths.eps") +
                                  "' '" + dos + "'",
                              &status);
  ASSERT_EQ(status, 0) << out;
  ASSERT_EQ(ReadFileBytes(dos).substr(0, 4), "\xC5\xD0\xD3\xC6");
  // Converted from inside its PostScript section, the art is the fixture's.
  CEpsFileVusk eps;
  ASSERT_EQ(eps.OpenEps(dos.c_str()), CEpsFileVusk::kOpened);
  CDblPoint origin(100, 200);
  eps.SetOrigin(&origin);
  eps.SetPlaceMode(0);
  std::string line;
  int last = 0;
  while (eps.ReadEpsLine(line) == 0 && (last = eps.ConvLine(line, &w)) != CEpsFileVusk::kEpsEof) {
  }
  eps.Close();
  EXPECT_EQ(last, CEpsFileVusk::kEpsEof);
  EXPECT_EQ(Text(), ReadFileBytes(DataPath("eps/expected/paths.txt")));
}

}  // namespace
}  // namespace pagefile_test
