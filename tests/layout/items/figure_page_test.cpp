// Placed figures and photos through whole runs (OrlathMain4): DXF drawings
// of a CAD program's symbol library (the librecad-data package) whose
// BLOCKS sections hold symbols, photos in boxes anchored by any corner,
// search folders written with a trailing "/", and the proof frame of the
// EPS box mode. Page files are compared whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/run_test_env.h"
#include "support/page_run.h"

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
      {"CAD,DXF", "SIZE=40,30\nFILEPATH=figs/\n", "a3.dxf", L("<TA TT=0>"),
       L("figs/a3.dxf") + L("SIZE=40,30")},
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
    // The page loop's line of each page name it forms, the item's between.
    EXPECT_EQ(pagerun::ReadIfThere("DATACHK_u.LOG"),
              L(runtest::Cp932("レコード番号=1-------------P001.utf")) + c.checked +
                  L(runtest::Cp932("レコード番号=2-------------P002.utf")));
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
