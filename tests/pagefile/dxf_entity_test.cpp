// DXF reader: pairs through the pair loop into whole page files. Small
// drawings written here show each rule; real drawings that nobody here
// wrote come from the librecad-data package and from ezdxf at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "pagefile/dxf_entity.h"
#include "pagefile/figure_fixture.h"
#include "support/dxf_text.h"

namespace pagefile_test {
namespace {

using DxfTest = FigureTest;

using testdxf::Dxf;

// Reads path with the box and origin given, as the placed-figure item does.
int ReadDxf(const std::string& path, COutFileVusk* out, CDblPoint box, CDblPoint origin,
            double* scale = nullptr) {
  CBufFileVusk file(1024);
  EXPECT_TRUE(file.OpenRead(path.c_str())) << path;
  CDxfEntity dxf;
  dxf.SetBoxSize(&box);
  dxf.SetOrigin(&origin);
  const int r = ConvDxfPairs(file, dxf, out);
  file.Close();
  if (scale) *scale = dxf.GetScale();
  return r;
}

const char* const kHeader200x100 =
    "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 0\n30 0\n9 $EXTMAX\n10 200\n20 100\n30 0\n"
    "9 $LIMMIN\n10 -50\n20 -50\n0 ENDSEC\n";

struct DxfCase {
  const char* what;
  std::string pairs;
  CDblPoint box;
  double scale;
  const char* expected;
};

TEST_F(DxfTest, EntitiesAndDecisions) {
  const std::string entities = "0 SECTION\n2 ENTITIES\n";
  const std::string end = "0 ENDSEC\n0 EOF\n";
  const DxfCase cases[] = {
      {"extents 0,0 to 200,100 in 100 x 100 mm give the scale 0.5; $LIMMIN after $EXTMAX "
       "does not change it",
       kHeader200x100 + entities + "0 LINE\n8 WALL\n10 0\n20 0\n11 200\n21 100\n" + end,
       {100, 100}, 0.5, "<LA W=0.1>\nL 10,20 110,70\n"},
      {"arc, circle and trace: radii scale, angles stay",
       kHeader200x100 + entities +
           "0 ARC\n10 100\n20 50\n40 20\n50 30\n51 120\n0 CIRCLE\n10 0\n20 100\n40 10\n"
           "0 TRACE\n10 0\n20 0\n11 10\n21 0\n12 0\n22 10\n13 10\n23 10\n" + end,
       {100, 100}, 0.5,
       "<LA W=0.1>\nA 60,45 10 30 120\nC 10,70 5\n<AA CL=100,100,100,100>\nPL C AC\n10,20\n"
       "15,20\n15,25\n10,25\n10,20\nPLEND\n"},
      {"an unhandled entity ends the one before, which is drawn once; its own groups do "
       "nothing (nor give extents)",
       entities + "0 LINE\n10 1\n20 2\n11 3\n21 4\n0 LWPOLYLINE\n10 50\n20 60\n10 70\n20 80\n"
                  "6 DASHED\n0 POLYLINE\n10 9\n0 SEQEND\n" + end,
       {100, 100}, 50, "<LA W=0.1>\nL 10,20 110,120\n"},
      {"an unhandled header variable ends $EXTMAX; zero extent on x: y alone decides",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 5\n20 0\n9 $EXTMAX\n10 5\n20 50\n9 $LIMMIN\n"
       "10 0\n20 0\n9 $CELTYPE\n6 DASHED\n0 ENDSEC\n" + entities +
           "0 LINE\n10 5\n20 0\n11 5\n21 50\n" + end,
       {100, 100}, 2, "<LA W=0.1>\nL 10,20 10,120\n"},
      // Header extents of no width or height, and none at all, are those
      // of the drawn entities too: the drawing fits its box.
      {"zero extents on both axes: the entities'",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 0\n9 $EXTMAX\n10 0\n20 0\n0 ENDSEC\n" +
           entities + "0 LINE\n10 1\n20 1\n11 2\n21 2\n" + end,
       {100, 100}, 100, "<LA W=0.1>\nL 10,20 110,120\n"},
      {"zero height: the entities' y, the header's x",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 0\n9 $EXTMAX\n10 200\n20 0\n0 ENDSEC\n" +
           entities + "0 LINE\n10 0\n20 0\n11 50\n21 400\n" + end,
       {100, 100}, 0.25, "<LA W=0.1>\nL 10,20 22.5,120\n"},
      {"a header without $EXTMAX: the entities' on both axes",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 -1000\n20 -1000\n9 $LIMMIN\n10 0\n20 0\n0 ENDSEC\n" +
           entities + "0 LINE\n10 1000\n20 2000\n11 1200\n21 2050\n" + end,
       {100, 100}, 0.5, "<LA W=0.1>\nL 10,20 110,45\n"},
      // Extents turned inside out (the "no extents" values) on an axis are
      // those of the drawn entities on it: of an arc its ends and the
      // quadrant points it passes, of a circle its square, of a trace its
      // corners; an entity the reader does not draw has none.
      {"no extents: a quarter arc's, the entity after it not drawn",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 1e20\n20 1e20\n9 $EXTMAX\n10 -1e20\n20 -1e20\n"
       "0 ENDSEC\n" + entities + "0 ARC\n10 0\n20 0\n40 100\n50 0\n51 90\n0 LWPOLYLINE\n10 -500\n"
       "20 -500\n" + end,
       {100, 100}, 1, "<LA W=0.1>\nA 10,20 100 0 90\n"},
      {"no extents: an arc through 0 degrees",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 1e10\n20 1e10\n9 $EXTMAX\n10 -1e10\n20 -1e10\n"
       "0 ENDSEC\n" + entities + "0 ARC\n10 0\n20 0\n40 10\n50 270\n51 90\n" + end,
       {100, 100}, 5, "<LA W=0.1>\nA 10,70 50 270 90\n"},
      {"no extents on y alone: x from the header, y from a line and a circle",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 1e20\n9 $EXTMAX\n10 50\n20 -1e20\n0 ENDSEC\n" +
           entities + "0 LINE\n10 0\n20 0\n11 50\n21 10\n0 CIRCLE\n10 25\n20 30\n40 5\n" + end,
       {100, 100}, 2, "<LA W=0.1>\nL 10,20 110,40\nC 60,80 10\n"},
      {"no extents on x alone: x from a trace, y from the header",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 1e20\n20 -10\n9 $EXTMAX\n10 -1e20\n20 40\n0 ENDSEC\n" +
           entities + "0 TRACE\n10 -5\n20 0\n11 5\n21 0\n12 -5\n22 10\n13 5\n23 10\n" + end,
       {100, 100}, 2,
       "<AA CL=100,100,100,100>\nPL C AC\n10,40\n30,40\n30,60\n10,60\n10,40\nPLEND\n"},
      {"extents turned inside out (an empty drawing) give the scale 1",
       "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 1e20\n20 1e20\n9 $EXTMAX\n10 -1e20\n20 -1e20\n"
       "0 ENDSEC\n0 SECTION\n2 ENTITIES\n" + end,
       {100, 100}, 1, ""},
      {"a TEXT: height scaled, angle without effect, TEXTYPADJ undone by the writer's own",
       kHeader200x100 + entities + "0 TEXT\n10 20\n20 40\n40 8\n50 45\n1 \x95\x94\x89\xae A\n" +
           end,
       {100, 100}, 0.5, "<TA F=1>\n<TA K=Y>\n<TA BP=BL>\n<TA SZ=4>\nT 20,40 部屋 A\n"},
      {"the drawing's EOF ends the reading", entities + "0 LINE\n10 0\n20 0\n11 1\n21 1\n0 EOF\n"
                                                         "0 LINE\n10 5\n20 5\n11 6\n21 6\n",
       {100, 100}, 100, "<LA W=0.1>\nL 10,20 110,120\n"},
      {"a file that ends without EOF", entities + "0 LINE\n10 0\n20 0\n11 1\n21 1\n0 ENDSEC\n",
       {100, 100}, 100, "<LA W=0.1>\nL 10,20 110,120\n"},
  };
  g_PrgMode.m_dTextYAdj = 1.5;
  for (const DxfCase& c : cases) {
    SCOPED_TRACE(c.what);
    CasePage page;
    double scale = 0;
    EXPECT_EQ(ReadDxf(Write("c.dxf", Dxf(c.pairs)), &page.out, c.box, {10, 20}, &scale), 2);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    EXPECT_EQ(page.Text(), c.expected);
  }
}

TEST_F(DxfTest, LineTypeNamesGoToTheDashTagOnce) {
  w.SetDashFile(Write("dash.tbl", "DASHED:2,2,1,0.5,1\r\n").c_str());
  const std::string pairs =
      "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 0\n9 $EXTMAX\n10 100\n20 100\n0 ENDSEC\n"
      "0 SECTION\n2 ENTITIES\n0 LINE\n6 DASHED\n10 0\n20 0\n11 1\n21 0\n"
      "0 LINE\n10 0\n20 1\n11 1\n21 1\n0 CIRCLE\n6 DASHED\n10 0\n20 0\n40 1\n0 ENDSEC\n0 EOF\n";
  EXPECT_EQ(ReadDxf(Write("lt.dxf", Dxf(pairs)), &w, {100, 100}, {0, 0}), 2);
  EXPECT_EQ(Text(),
            "<LA T=2,2,1,0.5,1>\nL 0,0 1,0\n<LA W=0.1>\n<LA T=0>\nL 0,1 1,1\n"
            "<LA T=2,2,1,0.5,1>\nC 0,0 1\n");
}

// The line tells the extents the scale comes from: the header's, or the
// entities' where the header has none.
TEST_F(DxfTest, DataCheckLineOfTheScale) {
  g_PrgMode.m_cDataChk = 1;
  ReadDxf(Write("h.dxf", Dxf(std::string(kHeader200x100) + "0 EOF\n")), &w, {100, 20}, {0, 0});
  ReadDxf(Write("n.dxf", Dxf("0 SECTION\n2 HEADER\n9 $EXTMIN\n10 1e20\n20 1e20\n9 $EXTMAX\n10 -1e20\n"
                             "20 -1e20\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 LINE\n10 -50\n20 0\n11 150\n"
                             "21 100\n0 ENDSEC\n0 EOF\n")),
          &w, {100, 20}, {0, 0});
  CloseDataCheckLog();
  EXPECT_EQ(runtest::ReadFile(m_dir / "DATACHK_u.LOG"),
            runtest::Cp932("範囲=0,0 200,100::尺度=0.5,0.2,0.2\r\n"
                           "範囲=-50,0 150,100::尺度=0.5,0.2,0.2\r\n"));
}

TEST_F(DxfTest, ReadErrorsAndOddPairs) {
  // A code line that is no number counts as code 0; a missing value line
  // ends the file; nothing of it crashes or loops.
  EXPECT_EQ(ReadDxf(Write("odd.dxf", "x\nLINE\n10\n"), &w, {1, 1}, {0, 0}), 2);
  EXPECT_EQ(ReadDxf(Write("empty.dxf", ""), &w, {1, 1}, {0, 0}), 2);
  EXPECT_EQ(Text(), "");
}

// --- drawings nobody here wrote --------------------------------------------

const char* const kLibrecad = "/usr/share/librecad/library/";

struct RealCase {
  const char* file;
  CDblPoint box;
  const char* expected;  // the whole page text, or null
};

// The points a page text draws through: line ends, polygon corners, text
// positions, and for circles and arcs the points of their outline.
std::vector<CDblPoint> DrawnPoints(const std::string& text) {
  std::vector<CDblPoint> points;
  std::istringstream lines(text);
  std::string line;
  auto xy = [](const std::string& p) {
    const std::size_t comma = p.find(',');
    return CDblPoint(std::stod(p.substr(0, comma)), std::stod(p.substr(comma + 1)));
  };
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind, p0, p1;
    in >> kind;
    if (kind == "L" && in >> p0 >> p1) {
      points.push_back(xy(p0));
      points.push_back(xy(p1));
    } else if ((kind == "A" || kind == "C") && in >> p0) {
      const CDblPoint c = xy(p0);
      double r = 0, a1 = 0, a2 = 360;
      in >> r;
      if (kind == "A") in >> a1 >> a2;
      if (a2 < a1) a2 += 360;
      for (double a = a1; a <= a2; a += 1) points.emplace_back(c.x + r * std::cos(a * kDeg), c.y + r * std::sin(a * kDeg));
    } else if (kind == "T" && in >> p0) {
      points.push_back(xy(p0));
    } else if (!kind.empty() && kind.find(',') != std::string::npos) {
      points.push_back(xy(kind));
    }
  }
  return points;
}

// Drawings of the CAD symbol library in boxes of their own at (100, 100):
// each fitted uniformly into its box, on both axes inside it and reaching
// across it on one. (Drawings with zero extents, kin42 and aw10, and
// without any, screw and A4_1_text, were drawn unscaled from the box's
// corner, kin42 11 mm below it, A4_1_text over 210 x 297 mm; ed121,
// 60 x 140 units, whose header gives its height as 0, ran 100 mm above
// its box.)
TEST_F(DxfTest, LibrecadDrawings) {
  if (!std::filesystem::exists(kLibrecad)) GTEST_SKIP() << "librecad-data is not installed";
  const RealCase cases[] = {
      {"misc/screw.dxf", {50, 50}, "screw.txt"},
      {"plan/air_water/aw10.dxf", {50, 50}, "aw10.txt"},
      // LWPOLYLINE is not drawn and adds no line.
      {"plan/air_water/aw11.dxf", {50, 50}, "aw11.txt"},
      {"kinetics/kin42.dxf", {40, 40}, nullptr},
      {"power_station/ed121.dxf", {40, 40}, nullptr},
      {"sheets/A4_1_text.dxf", {40, 40}, nullptr},
      {"sheets/A4_1_text.dxf", {30, 60}, nullptr},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.file);
    CasePage page;
    double scale = 0;
    EXPECT_EQ(ReadDxf(std::string(kLibrecad) + c.file, &page.out, c.box, {100, 100}, &scale), 2);
    const std::string text = page.Text();
    if (c.expected) {
      const std::string expected = DataPath(std::string("dxf/expected/") + c.expected);
      if (std::getenv("ORLATH_WRITE_GOLDEN")) runtest::WriteFile(expected, text);
      EXPECT_EQ(text, ReadFileBytes(expected));
    }
    const std::vector<CDblPoint> points = DrawnPoints(text);
    ASSERT_FALSE(points.empty());
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const CDblPoint& p : points) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    EXPECT_GE(x0, 100 - 0.01);
    EXPECT_GE(y0, 100 - 0.01);
    EXPECT_LE(x1, 100 + c.box.x + 0.01);
    EXPECT_LE(y1, 100 + c.box.y + 0.01);
    EXPECT_TRUE(x1 - x0 >= c.box.x * 0.99 || y1 - y0 >= c.box.y * 0.99)
        << x0 << "," << y0 << " " << x1 << "," << y1 << " scale " << scale;
  }
}

TEST_F(DxfTest, EzdxfFloorPlan) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string path = (m_dir / "plan.dxf").string();
  g_PrgMode.m_dTextYAdj = 1.5;
  // Extents 200 x 100 in a box of 100 x 100 mm: scale 0.5. Left unset,
  // ezdxf writes the "no extents" header: the entities have the same.
  for (const char* option : {"", " --no-extents"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + DataPath("dxf/make_plan.py") + " " + path + option).c_str()),
              0);
    CasePage page;
    page.out.SetDashFile(Write("dash.tbl", "DASHED:1,2,1\r\n").c_str());
    double scale = 0;
    EXPECT_EQ(ReadDxf(path, &page.out, {100, 100}, {10, 20}, &scale), 2);
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_EQ(page.Text(), ReadFileBytes(DataPath("dxf/expected/plan.txt")));
  }
}

}  // namespace
}  // namespace pagefile_test
