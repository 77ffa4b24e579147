// Placed figures and photos through whole runs (OrlathMain4): DXF drawings
// of a CAD program's symbol library (the librecad-data package) whose
// BLOCKS sections hold symbols, photos in boxes anchored by any corner,
// search folders written with a trailing "/", the proof frame of the EPS
// box mode, and EPS figures converted into the page or placed whole, their
// pages converted to EPS and rendered by Ghostscript. Page files are
// compared whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "control/run_test_env.h"
#include "conversion.h"
#include "support/page_run.h"
#include "vostrel/ghostscript_folder.h"

namespace fs = std::filesystem;
using pagerun::kHead;
using pagerun::L;

namespace {

// One item FIG of the type and lines given in a block of 190 x 100 mm whose
// top-left corner is (0, 287); records fill field F.
std::string Definition(const std::string& type, const std::string& lines,
                       const std::string& header = "") {
  return "<HEADER\n" + header + ">\n<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=F\n>\n" +
         "<ITEMDEF\nNAME=FIG\nTYPE=" + type + "\n" + lines + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=190,100\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\nITEMSET=F,FIG\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=0,L,P,L\n"
         "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,100,N\nBLOCK=BODY,1\n>\n>\n";
}

class FigurePage : public runtest::InTempDir {
 protected:
  static int Run(const std::string& def, const std::string& records) {
    return pagerun::Run("fig.def", def, "fig.csv", records);
  }
  static std::string Page() { return pagerun::ReadIfThere("P001.utf"); }
  static std::string Log() {
    g_ErrLog.Close();
    return pagerun::ErrLog();
  }
};

const char* const kLibrecad = "/usr/share/librecad/library/elektro/";

}  // namespace

// Both drawings are placed in a box of 40 x 16 mm whose lower-left corner is
// (20, 237). Only the entities of the ENTITIES section are drawn; the
// symbols that the BLOCKS sections define are not drawn at their own
// coordinates in millimetres from the page's origin:
//   c16.dxf   (a connector) extents -10,-2 to 0,2, scale 4: its three
//             lines. Its block c1-0 is never inserted.
//   vt31.dxf  (a transistor) extents 0,-3 to 10,7, scale 1.6: its circle.
//             Its block vt3-0 is inserted once; an insertion, like every
//             entity the reader does not know, draws nothing.
// (The expected lines were computed with ezdxf from the same files.)
TEST_F(FigurePage, DxfDrawingsDrawTheirEntitiesNotTheirBlocks) {
  if (!fs::exists(kLibrecad)) GTEST_SKIP() << "librecad-data is not installed";
  struct Case {
    const char* file;
    std::string drawn;
  } cases[] = {
      {"connector/c16.dxf", L("L 60,245 20,245") + L("L 28,237 20,245") + L("L 20,245 28,253")},
      {"transistor/vt31.dxf", L("C 28,245 8")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::copy_file(std::string(kLibrecad) + c.file, "drawing.dxf",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(Run(Definition("CAD,DXF", "SIZE=40,16\nXPOS=20,L,P,L\nYPOS=-50,B,P,T\n"),
                  "drawing.dxf\n"),
              0)
        << Log();
    EXPECT_EQ(Page(), kHead + L("<TA TT=0>") + c.drawn);
    EXPECT_EQ(Log(), "");
  }
}

// A photo of 30 x 40 mm runs from its box's lower-left corner ("BL"),
// however the box is anchored: from the top (the box hangs 10 mm below the
// block's top, 277), from its middle and centre, or from its lower-left
// corner as before. Without a size the line keeps the box's own base point
// and names its base characters.
TEST_F(FigurePage, PhotoStandsInItsBoxWhateverItsAnchor) {
  runtest::WriteFile("p1.jpg", "jpg");
  struct Case {
    const char* lines;
    const char* photo;
  } cases[] = {
      {"SIZE=30,40\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n", "PH 10,237 p1.jpg JPEG 30,40 BL"},
      {"SIZE=30,40\nXPOS=100,C,P,L\nYPOS=-50,M,P,T\n", "PH 85,217 p1.jpg JPEG 30,40 BL"},
      {"SIZE=30,40\nXPOS=10,R,P,R\nYPOS=5,T,P,B\n", "PH 170,152 p1.jpg JPEG 30,40 BL"},
      {"SIZE=30,40\nXPOS=10,L,P,L\nYPOS=5,B,P,B\n", "PH 10,192 p1.jpg JPEG 30,40 BL"},
      {"XPOS=10,R,P,R\nYPOS=-10,T,P,T\n", "PH 200,277 p1.jpg JPEG 0,0 TR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(Run(Definition("PHOTO,JPEG", c.lines), "p1.jpg\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L(c.photo));
    EXPECT_EQ(Log(), "");
  }
}

// A search folder written with its trailing "/" is joined to the name
// without a further separator, in the page file and in the data-check log
// (DXFCHK); one written without a separator still takes the backslash.
TEST_F(FigurePage, SearchFoldersEndingInASlash) {
  fs::create_directories("figs");
  fs::create_directories("ph");
  runtest::WriteFile("figs/pic.png", "png");
  runtest::WriteFile("ph/p1.jpg", "jpg");
  runtest::WriteFile("figs/a3.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  struct Case {
    const char* type;
    const char* lines;
    const char* record;
    std::string placed;
    std::string checked;  // the data-check lines of the item
  } cases[] = {
      {"CAD,IMG", "SIZE=40,30\nFILEPATH=figs/\n", "pic.png",
       L("IN 0,187 \"figs/pic.png\" png 40,30 BL 1 1"), ""},
      {"CAD,IMG", "SIZE=40,30\nFILEPATH=figs\n", "pic.png",
       L("IN 0,187 \"figs\\pic.png\" png 40,30 BL 1 1"), ""},
      {"PHOTO,JPEG", "SIZE=30,40\nFILEPATH=ph/\n", "p1.jpg", L("PH 0,187 ph/p1.jpg JPEG 30,40 BL"),
       L(runtest::Cp932("写真名=ph/p1.jpg"))},
      // A drawing without header extents is fitted by its entities': the
      // scale's line tells them (none here).
      {"CAD,DXF", "SIZE=40,30\nFILEPATH=figs/\n", "a3.dxf", L("<TA TT=0>"),
       L("figs/a3.dxf") + L("SIZE=40,30") + L(runtest::Cp932("範囲=0,0 0,0::尺度=0,0,1"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.lines);
    ASSERT_EQ(Run(Definition(c.type, std::string(c.lines) + "XPOS=0,L,P,L\nYPOS=0,B,P,B\n",
                             "DXFCHK=1\n"),
                  std::string(c.record) + "\n"),
              0)
        << Log();
    EXPECT_EQ(Page(), kHead + c.placed);
    EXPECT_EQ(Log(), "");
    // The page loop's line of the page written, the item's after it.
    EXPECT_EQ(pagerun::ReadIfThere("DATACHK_u.LOG"),
              L(runtest::Cp932("レコード番号=1-------------P001.utf")) + c.checked);
  }
}

// The proof of BOXMODE 1 (EPSCNVT 16) with SCALEMODE 1: an EPS figure of
// 25.4 x 50.8 mm fitted into a box of 40 x 40 mm whose lower-left corner is
// (20, 237) is 20 x 40 mm. The frame and the file name stand on the box
// itself whatever the insertion base puts the figure: centred (MC) the
// figure starts at x 30, at the top right (TR) at 40, at the lower left
// (BL) at 20, and the frame is the box each time.
TEST_F(FigurePage, ProofFrameOfTheBoxModeIsTheItemsBox) {
  runtest::WriteFile("tall.eps",
                     "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 144\n%%EndComments\n"
                     "0 0 m\n72 0 l\n72 144 l\nf\n%%EOF\n");
  const std::string frame = L("<TA TT=0>") + L("<LA W=0.2>") + L("PL C LC") + L("20,237") +
                            L("60,237") + L("60,277") + L("20,277") + L("20,237") + L("PLEND") +
                            L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                            L("<TA SZ=2.5>") + L("T 20,237 tall.eps");
  for (const char* placed : {"INSBASE=MC\nXPOS=20,L,P,L\nYPOS=-50,B,P,T\n",
                             "INSBASE=TR\nXPOS=60,R,P,L\nYPOS=-10,T,P,T\n",
                             "INSBASE=BL\nXPOS=60,R,P,L\nYPOS=-10,T,P,T\n"}) {
    SCOPED_TRACE(placed);
    ASSERT_EQ(Run(Definition("CAD,EPS", std::string("SIZE=40,40\nBOXMODE=1\nSCALEMODE=1\n") + placed,
                             "EPSCNVT=16\n"),
                  "tall.eps\n"),
              0)
        << Log();
    EXPECT_EQ(Page(), kHead + frame);
    EXPECT_EQ(Log(), "");
  }
}

namespace {

// Whole runs whose pages are converted to EPS and rendered, in a scratch
// folder of the converter's tests, from the state of a fresh load.
class FigureEpsPage : public vostreltest::GhostscriptFolder {
 protected:
  void SetUp() override {
    GhostscriptFolder::SetUp();
    ResetLoadState();
  }
  void TearDown() override {
    ResetLoadState();
    GhostscriptFolder::TearDown();
  }
  // The box Ghostscript finds drawn on P001.utf converted to EPS, in
  // millimetres; all 0 for nothing drawn.
  std::vector<double> DrawnBox() {
    EXPECT_EQ(0, ConvertPageFiles("P001.utf", "P001.eps", "", 0, ""));
    const vostreltest::ProgramRun run = Gs("bbox", "P001.eps");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
    std::vector<double> box(4, 0.0);
    const std::size_t at = run.output.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return box;
    std::istringstream in(run.output.substr(at + 19));
    for (double& v : box) {
      in >> v;
      v *= 25.4 / 72;
    }
    return box;
  }
};

}  // namespace

// An EPS figure in box mode 4 is converted into page-file lines only when it
// is Illustrator art (a figure without a box mode is referred to, whatever
// it is): another program's EPS (pdf_ellipse.eps: procedures of
// its own prolog, every coordinate scaled by "0.1 0 0 0.1 0 0 cm", an
// ellipse inside its box of 100 x 50 points, 35.2778 x 17.6389 mm) is
// placed whole by a placed-figure line, fitted into the item's box as the
// box mode fits a converted figure; the converter copies it in. Either way
// the figure's EPS draws inside the item's box. The box's lower-left corner
// is (20, 237).
TEST_F(FigureEpsPage, OnlyIllustratorArtIsConvertedOtherEpsIsPlacedWhole) {
  const fs::path data = fs::path(ORLATH_TEST_DATA) / "pagefile" / "eps";
  for (const char* name : {"pdf_ellipse.eps", "ai_rect.eps"}) fs::copy_file(data / name, Path(name));
  // Illustrator 8 art with a "~" of its own in its procedure set.
  fs::copy_file(fs::path(ORLATH_TEST_DATA) / "vostrel" / "placed" / "ai8_square.eps", Path("ai8_square.eps"));
  const std::string at = "XPOS=20,L,P,L\nYPOS=-50,B,P,T\n";
  struct Case {
    const char* name;
    std::string lines;
    const char* record;
    std::string placed;
    double x0, y0, x1, y1;  // the box the EPS draws within, mm
  } cases[] = {
      {"another program's EPS, fitted", "SIZE=60,30\nBOXMODE=4\nSCALEMODE=1\n", "pdf_ellipse.eps",
       L("IN 20,237 \"pdf_ellipse.eps\" EPS 35.2778,17.6389 BL 1.7008 1.7008"), 20, 237, 80, 267},
      {"centred in a taller box", "SIZE=60,40\nBOXMODE=4\nSCALEMODE=1\nINSBASE=MC\n", "pdf_ellipse.eps",
       L("IN 20,242 \"pdf_ellipse.eps\" EPS 35.2778,17.6389 BL 1.7008 1.7008"), 20, 242, 80, 272},
      {"at the top right of a wider box", "SIZE=80,30\nBOXMODE=4\nSCALEMODE=1\nINSBASE=TR\n", "pdf_ellipse.eps",
       L("IN 40,237 \"pdf_ellipse.eps\" EPS 35.2778,17.6389 BL 1.7008 1.7008"), 40, 237, 100, 267},
      {"read in: the converter copies it in all the same",
       "SIZE=60,30\nBOXMODE=4\nSCALEMODE=1\nREADIN=1\n", "pdf_ellipse.eps",
       L("IP 20,237 \"pdf_ellipse.eps\" EPS 35.2778,17.6389 BL 1.7008 1.7008"), 20, 237, 80, 267},
      {"Illustrator 8 art referred to (no box mode): the converter copies it in", "SIZE=60,30\nSCALEMODE=1\n",
       "ai8_square.eps", L("IN 20,237 \"ai8_square.eps\" EPS 35.2778,35.2778 BL 0.8504 0.8504"), 20, 237, 50, 267},
      {"Illustrator art is converted", "SIZE=60,30\nBOXMODE=4\nSCALEMODE=1\n", "ai_rect.eps",
       L("<LA W=0.1>") + L("<AA CL=0,0,0,100>") + L("PL C AC") + L("26,240") + L("74,240") + L("74,264") +
           L("26,264") + L("PLEND"),
       20, 237, 80, 267},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pagerun::Run("fig.def", Definition("CAD,EPS", c.lines + at), "fig.csv", std::string(c.record) + "\n"),
              0)
        << pagerun::ErrLog();
    EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), kHead + L("<TA TT=0>") + c.placed);
    EXPECT_EQ(pagerun::ErrLog(), "");
    const std::vector<double> drawn = DrawnBox();
    EXPECT_GT(drawn[2], drawn[0]) << "something is drawn";
    EXPECT_GE(drawn[0], c.x0 - 0.5);
    EXPECT_GE(drawn[1], c.y0 - 0.5);
    EXPECT_LE(drawn[2], c.x1 + 0.5);
    EXPECT_LE(drawn[3], c.y1 + 0.5);
  }
}
