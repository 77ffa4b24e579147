// The text that stands in for a missing figure (ALTITEM), on whole pages
// through OrlathMain4: it is composed and written in the figure's box, at
// the position turned to its own TEXTPOS, whatever the size of its own box.
// The figure (CAD,EPS) is 40 x 20 mm at x 30..70, y 242..262 (centre
// (50, 252)); the stand-in text 写真なし (20 mm in its 5 mm style) has a box
// of its own elsewhere in the block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

using pagerun::L;

// A block of 100 x 60 mm hanging from (10, 287): the figure 20 mm right of
// and 25 mm below its top-left corner, the stand-in text's own box (the
// size given) 45 mm below that corner.
std::string Definition(const std::string& ownSize, const std::string& textPos, bool vertical) {
  return "<HEADER\nERRMODE=1000\nTEXTBOX=1\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=ALT,FILE\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + std::string(vertical ? "TY=T\n" : "") + ">\n"
         "<ITEMDEF\nNAME=F_FIG\nTYPE=CAD,EPS\nSIZE=40,20\nXPOS=20,L,P,L\nYPOS=-25,T,P,T\nFILEPATH=photos/\n>\n"
         "<ITEMDEF\nNAME=T_ALT\nTYPE=ALTITEM\nALTNAME=FILE\nSTYLEREF=S\nSIZE=" + ownSize +
         "\nXPOS=0,L,P,L\nYPOS=-45,T,P,T\nTEXTPOS=" + textPos + "\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,60\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=FILE,F_FIG\nITEMSET=ALT,T_ALT\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\n"
         "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,70,N\nBLOCK=BODY,1\n>\n>\n";
}

class AltItemPage : public textpage::TextPageTest {};

}  // namespace

// The figure's file is missing: the text stands in the figure's box for
// every size of its own box and every TEXTPOS, in both directions (the
// vertical text is 20 mm long, the figure's height); nothing is drawn
// where its own box lies, below the figure.
TEST_F(AltItemPage, StandInTextIsSetInTheFiguresBox) {
  struct Case {
    const char* ownSize;
    const char* textPos;
    bool vertical;
    const char* at;  // the text's point, from its base point TEXTPOS
  };
  const std::vector<Case> cases = {
      {"60,5", "MC", false, "50,252"},  {"20,30", "MC", false, "50,252"},
      {"40,20", "MC", false, "50,252"}, {"60,5", "TL", false, "30,262"},
      {"20,30", "BR", false, "70,242"}, {"5,60", "MC", true, "50,252"},
      {"30,20", "TR", true, "70,262"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ownSize) + " " + c.textPos + (c.vertical ? " vertical" : ""));
    ASSERT_EQ(Run(Definition(c.ownSize, c.textPos, c.vertical), "写真なし,absent.eps\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, pagerun::kHead + L("<TA BX=30,242 70,262 BL>") + L("<TA F=1>") +
                        L(c.vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                        L("<TA BP=" + std::string(c.textPos) + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
                        L("<TA TT=0>") + L("T " + std::string(c.at) + " 写真なし"));
    const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>());
    const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(30, 242, 70, 262), 100) << "the text in the figure's box";
    EXPECT_GE(img.Darkest(5, 150, 205, 241), 235) << "nothing below the figure";
  }
}

// The figure placed: no text. No file named: the text in its own box
// (60 x 5 from (10, 242) down), centred.
TEST_F(AltItemPage, PlacedFigureOrNoFileLeavesTheTextAsItWas) {
  std::filesystem::create_directories("photos");
  runtest::WriteFile("photos/fig.eps",
                     "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 113 56\n%%EndComments\n%%EOF\n");
  ASSERT_EQ(Run(Definition("60,5", "MC", false), "写真なし,fig.eps\n"), 0) << Log();
  EXPECT_EQ(Page().find("写真なし"), std::string::npos) << Page();
  ASSERT_EQ(Run(Definition("60,5", "MC", false), "写真なし,\n"), 0) << Log();
  EXPECT_EQ(Page(), pagerun::kHead + L("<TA BX=10,237 70,242 BL>") + L("<TA F=1>") + L("<TA K=Y>") +
                        L("<TA CH=0>") + L("<TA BP=MC>") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
                        L("<TA TT=0>") + L("T 40,239.5 写真なし"));
}
