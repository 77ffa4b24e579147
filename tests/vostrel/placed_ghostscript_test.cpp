// Ghostscript as the oracle of placed art in converted page files, with the
// macro files installed beside libvostrel.so: an EPS made by eps2write, a
// DOS EPS made by epstool with a TIFF preview, and Illustrator art with one
// and with two layers (its gradients in the setup) convert into an EPS
// file that renders one page without a PostScript error, the art drawn
// where the page file places it.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "body_run.h"
#include "conversion.h"
#include "ghostscript_folder.h"
#include "support/run_program.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// A square filled over its whole bounding box.
const char* kSquare =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
    "0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath fill\nshowpage\n%%EOF\n";

class PlacedGhostscript : public GhostscriptFolder {
protected:
    // The box Ghostscript finds drawn; one line per page.
    ProgramRun DrawnBox(const std::string& eps) {
        return RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", Path(eps).string()});
    }
};

TEST_F(PlacedGhostscript, EpsOfGhostscriptAndEpstoolAndIllustratorArtRenderInTheirBoxes) {
    WriteFile(Path("square.ps"), kSquare);
    ProgramRun made = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=eps2write",
                                  "-sOutputFile=" + Path("made.eps").string(), Path("square.ps").string()});
    ASSERT_EQ(0, made.exitCode) << made.output;
    ASSERT_NE(127, RunProgram({"epstool", "--help"}).exitCode) << "epstool is needed";
    WriteFile(Path("square.eps"), kSquare);
    ProgramRun dos = RunProgram({"epstool", "--add-tiff-preview", "--device", "tiffg3", Path("square.eps").string(),
                                 Path("dos.eps").string()});
    ASSERT_EQ(0, dos.exitCode) << dos.output;
    ASSERT_EQ("\xC5\xD0\xD3\xC6", ReadFile(Path("dos.eps")).substr(0, 4));
    const fs::path data = fs::path(ORLATH_TEST_DATA) / "vostrel" / "placed";
    fs::copy_file(data / "one_layer.ai", Path("one.ai"));
    fs::copy_file(data / "two_layers.ai", Path("two.ai"));

    // Each art 50 mm square: the Ghostscript square at (10, 20), the DOS
    // EPS at (70, 20), the two Illustrator files at (10, 80) and (70, 80),
    // and a reference to the square (not drawn) beside them.
    WriteFile(Path("page.utf"), PageText("<HD PSIZE=210,297>\n"
                                         "IN 10,20 \"made.eps\" EPS 50,50 BL 0 0\n"
                                         "IN 70,20 \"dos.eps\" EPS 50,50 BL 0 0\n"
                                         "IP 10,80 \"two.ai\" AI 50,50 BL 0 0\n"
                                         "IP 70,80 \"one.ai\" AI 50,50 BL 0 0\n"
                                         "IF 130,20 \"square.eps\" EPS 50,50 BL 0 0\n"
                                         "L 5,5 6,6\n"));
    ASSERT_EQ(0, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
    const std::string eps = ReadFile(Path("page.eps"));
    // The DOS EPS came without its preview, the gradient in the setup.
    EXPECT_EQ(std::string::npos, eps.find("\xC5\xD0\xD3\xC6"));
    EXPECT_NE(std::string::npos, eps.find("%AI5_BeginGradient: (Sky)\r\n(Sky) 0 2 Bd\r\n"));
    EXPECT_EQ(std::string::npos, eps.find("(Black & White) 0 2 Bd"));
    ProgramRun run = DrawnBox("page.eps");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Error")) << run.output;
    std::istringstream lines(run.output);
    std::vector<std::array<double, 4>> boxes;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("%%HiResBoundingBox:", 0) != 0) continue;
        std::istringstream in(line.substr(19));
        std::array<double, 4> b{};
        in >> b[0] >> b[1] >> b[2] >> b[3];
        boxes.push_back(b);
    }
    ASSERT_EQ(1u, boxes.size()) << run.output;  // one page
    // From the short line at 5 mm to the corner of the art at (120, 130) mm.
    const double pt = 72 / 25.4;
    EXPECT_NEAR(5 * pt, boxes[0][0], 1.5);
    EXPECT_NEAR(5 * pt, boxes[0][1], 1.5);
    EXPECT_NEAR(120 * pt, boxes[0][2], 1.5);
    EXPECT_NEAR(130 * pt, boxes[0][3], 1.5);
}

}  // namespace
