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
