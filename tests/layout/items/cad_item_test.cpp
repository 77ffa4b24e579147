// The placed-figure item through definitions and records: images, EPS
// files referenced, converted and shown as frames, DXF drawings, MIX, the
// fit and the alignment rules, and the files it cannot place.
#include <gtest/gtest.h>

#include <cstring>

#include "definition/def_parser.h"
#include "layout/items/cad_item.h"
#include "layout/items/figure_run.h"

namespace figure_test {
namespace {

// Illustrator art of 144 x 72 points: 50.8 x 25.4 mm, one filled rectangle.
std::string Eps(const std::string& box = "%%BoundingBox: 0 0 144 72\n") {
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n" + box +
         "%%EndComments\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
         "0 0 0 1 k\n0 0 m\n144 0 l\n144 72 l\n0 72 l\nf\n%%PageTrailer\n%%Trailer\n%%EOF\n";
}

// A figure item at (10, 5) of the page; XPOS and YPOS in attrs replace
// those.
std::string Fig(const std::string& type, const std::string& attrs) {
  std::string pos;
  if (attrs.find("XPOS=") == std::string::npos) pos += "XPOS=10,L,P,L\n";
  if (attrs.find("YPOS=") == std::string::npos) pos += "YPOS=5,B,P,B\n";
  return "<ITEMDEF\nNAME=FIG\nTYPE=CAD," + type + "\n" + pos + attrs + ">\n";
}

const char* kHead = "<HD PSIZE=210,297>\n<HD RGB=0>\n";

class CadRun : public FigureRun {
 protected:
  void TearDown() override {
    g_PrgMode.m_cOption = 0;
    g_PrgMode.m_cMkDirMode = 0;
    g_PrgMode.m_cEpsBase = 0;
    FigureRun::TearDown();
  }
  // The page of one record with one figure item, without its header.
  std::string Placed(const std::string& type, const std::string& attrs, const std::string& record,
                     int* result = nullptr) {
    const int r = Run(PageDef(Fig(type, attrs), "ITEMSET=F,FIG\n"), record + "\n");
    if (result) *result = r;
    std::string page = Page();
    if (page.rfind(kHead, 0) == 0) page.erase(0, std::strlen(kHead));
    return page;
  }
};

struct PlaceCase {
  const char* what;
  const char* type;
  const char* attrs;
  const char* record;
  unsigned char option;  // EPSCNVT bits
  const char* expected;
};

// The file name written in the box modes.
#define FILE_NAME "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=2.5>\nT 10,5 A001.eps\n"

TEST_F(CadRun, FiguresOfOneRecord) {
  Write("A001.eps", Eps());
  Write("A001.png", "png");
  Write("A001.jpg", "jpg");
  Write("HIRES.eps", Eps("%%BoundingBox: 0 0 144 72\n%%HiResBoundingBox: 0 0 144 72\n"));
  Write("maps/B002.jpg", "jpg");
  Write("nowhere/B002", "not an image");
  Write("C003.xyz", "?");
  const PlaceCase cases[] = {
      // Images: a placed-file line with the box's lower-left corner.
      {"a name without extension finds the PNG before the JPEG", "IMG", "SIZE=40,30\n", "A001", 0,
       "IN 10,5 \"A001.png\" png 40,30 BL 1 1\n"},
      {"the image extensions are tried in the search folders", "IMG",
       "SIZE=40,30\nFILEPATH=nowhere\nFILEPATH=maps\n", "B002", 0,
       "IN 10,5 \"maps\\B002.jpg\" jpg 40,30 BL 1 1\n"},
      {"FNAME is placed whatever the record says", "IMG", "SIZE=40,30\nFNAME=A001.jpg\n", "ZZZ", 0,
       "IN 10,5 \"A001.jpg\" jpg 40,30 BL 1 1\n"},
      {"READIN", "IMG", "SIZE=40,30\nREADIN=1\n", "A001.png", 0,
       "IP 10,5 \"A001.png\" png 40,30 BL 1 1\n"},
      {"an unknown extension is an image of that type", "IMG", "SIZE=40,30\n", "C003.xyz", 0,
       "IN 10,5 \"C003.xyz\" xyz 40,30 BL 1 1\n"},
      {"a box placed by its right edge is moved to its lower-left corner", "IMG",
       "SIZE=40,30\nXPOS=50,R,P,L\nYPOS=35,T,P,B\n", "A001.png", 0,
       "IN 10,5 \"A001.png\" png 40,30 BL 1 1\n"},
      {"without a size the line takes the box's base point", "IMG", "XPOS=50,R,P,L\n",
       "A001.png", 0, "IN 50,5 \"A001.png\" png 0,0 BR 1 1\n"},
      {"OFFSET", "IMG", "SIZE=40,30\nOFFSET=1,2\n", "A001.png", 0,
       "IN 11,7 \"A001.png\" png 40,30 BL 1 1\n"},
      {"OFFSET with four values: page 0 counts as even", "IMG", "SIZE=40,30\nOFFSET=1,2,3,4\n",
       "A001.png", 0, "IN 13,9 \"A001.png\" png 40,30 BL 1 1\n"},
      // EPS files: referenced unless a box mode says otherwise.
      {"EXTNAME", "EPS", "SIZE=60,30\nEXTNAME=eps\n", "A001", 0,
       "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"INSBASE MC centres the figure in the box", "EPS", "SIZE=60,30\nINSBASE=MC\n", "A001.eps",
       0, "<TA TT=0>\nIN 14.6,7.3 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"INSBASE MC whatever the box's own base", "EPS",
       "SIZE=60,30\nINSBASE=MC\nXPOS=70,R,P,L\nYPOS=35,T,P,B\n", "A001.eps", 0,
       "<TA TT=0>\nIN 14.6,7.3 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"INSBASE MC in a box without size: the box takes the figure's size", "EPS",
       "INSBASE=MC\n", "A001.eps", 0, "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"a second box comment places the figure again from the box, not from the first place",
       "EPS", "SIZE=60,30\nINSBASE=MC\n", "HIRES.eps", 0,
       "<TA TT=0>\nIN 14.6,7.3 \"HIRES.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"converted into a box without size: the art keeps its own size", "EPS",
       "BOXMODE=4\nSCALEMODE=1\n", "A001.eps", 0,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\n"
       "PLEND\n"},
      {"EPSBASE option MC", "EPS", "SIZE=60,30\n", "A001.eps", 0x40,
       "<TA TT=0>\nIN 14.6,7.3 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"SCALEMODE 1 fits the figure inside the box", "EPS", "SIZE=60,60\nSCALEMODE=1\n",
       "A001.eps", 0, "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1.1811 1.1811\n"},
      {"SCALEMODE 2 stretches it", "EPS", "SIZE=60,60\nSCALEMODE=2\n", "A001.eps", 0,
       "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1.1811 2.3622\n"},
      {"SCALEMODE 2 stretches it onto the box by any insertion base", "EPS",
       "SIZE=60,60\nSCALEMODE=2\nINSBASE=MC\n", "A001.eps", 0,
       "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1.1811 2.3622\n"},
      {"converted under SCALEMODE 3 the art keeps its size and is centred by it", "EPS",
       "SIZE=60,30\nBOXMODE=4\nSCALEMODE=3\nINSBASE=MC\n", "A001.eps", 0,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n14.6,7.3\n65.4,7.3\n65.4,32.7\n14.6,32.7\n"
       "PLEND\n"},
      {"SCALEMODE 3 covers the box", "EPS", "SIZE=60,60\nSCALEMODE=3\nINSBASE=MC\n", "A001.eps",
       0, "<TA TT=0>\nIN -20,5 \"A001.eps\" EPS 50.8,25.4 BL 2.3622 2.3622\n"},
      {"SCALE 1 never enlarges", "EPS", "SIZE=60,60\nSCALE=1\n", "A001.eps", 0,
       "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"SCALE 1 shrinks into the box", "EPS", "SIZE=20,20\nSCALE=1\nINSBASE=TR\n", "A001.eps", 0,
       "<TA TT=0>\nIN 10,15 \"A001.eps\" EPS 50.8,25.4 BL 0.3937 0.3937\n"},
      {"READIN", "EPS", "SIZE=60,30\nREADIN=1\n", "A001.eps", 0,
       "<TA TT=0>\nIP 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"BOXMODE 3: referenced as a file", "EPS", "SIZE=60,30\nBOXMODE=3\n", "A001.eps", 0,
       "<TA TT=0>\nIF 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"BOXMODE 4: converted", "EPS", "SIZE=60,30\nBOXMODE=4\n", "A001.eps", 0,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\n"
       "PLEND\n"},
      {"BOXMODE 2 with option 0x10: converted", "EPS", "SIZE=60,30\nBOXMODE=2\n", "A001.eps",
       0x10,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\n"
       "PLEND\n"},
      {"BOXMODE 1 without option 0x10: referenced", "EPS", "SIZE=60,30\nBOXMODE=1\n",
       "A001.eps", 0, "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"BOXMODE 2: referenced", "EPS", "SIZE=60,30\nBOXMODE=2\n", "A001.eps", 0,
       "<TA TT=0>\nIN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\n"},
      {"BOXMODE 3 with option 0x10: converted", "EPS", "SIZE=60,30\nBOXMODE=3\n", "A001.eps",
       0x10,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\n"
       "PLEND\n"},
      {"converted and fitted by SCALEMODE 1", "EPS", "SIZE=60,30\nBOXMODE=4\nSCALEMODE=1\n",
       "A001.eps", 0,
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n70,5\n70,35\n10,35\nPLEND\n"},
      {"BOXMODE 1 with option 0x10: a frame of the figure and its name", "EPS",
       "SIZE=60,30\nBOXMODE=1\n", "A001.eps", 0x10,
       "<TA TT=0>\n<LA W=0.2>\nPL C LC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\n10,5\nPLEND\n" FILE_NAME},
      {"option 0x80 and 0x10: a frame of the box", "EPS", "SIZE=60,30\n", "A001.eps", 0x90,
       "<TA TT=0>\n<LA W=0.2>\nPL C LC\n10,5\n70,5\n70,35\n10,35\n10,5\nPLEND\n" FILE_NAME},
      {"BOXMODE 5 with option 0x10: the name only", "EPS", "SIZE=60,30\nBOXMODE=5\n", "A001.eps",
       0x10, "<TA TT=0>\n<LA W=0.2>\n" FILE_NAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_PrgMode.m_cOption = c.option;
    EXPECT_EQ(Placed(c.type, c.attrs, c.record), c.expected);
    g_PrgMode.m_cOption = 0;
    EXPECT_EQ(Log(), "");
  }
}

// A drawing of 100 x 50 units with one line across it.
const char* kDxf =
    "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0.0\n20\n0.0\n9\n$EXTMAX\n10\n100.0\n20\n50.0\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n100.0\n21\n50.0\n"
    "0\nENDSEC\n0\nEOF\n";

TEST_F(CadRun, MixPlacesTheDrawingElseTheEpsInAFrame) {
  Write("A001.DXF", kDxf);
  Write("A001.EPS", Eps());
  Write("B002.EPS", Eps());
  EXPECT_EQ(Run(PageDef(Fig("MIX", "SIZE=50,25\n"), "ITEMSET=F,FIG\n"), "A001\nB002\n"), 0);
  // The drawing is scaled by one half into the box.
  EXPECT_EQ(Page(1), "<HD PSIZE=210,297>\n<HD RGB=0>\n<TA TT=0>\n<LA W=0.1>\nL 10,5 60,30\n");
  EXPECT_EQ(Page(2), "<HD PSIZE=210,297>\n<HD RGB=0>\n<TA TT=0>\nIN 10,5 \"B002.EPS\" EPS 50.8,25.4 BL 1 1\n"
                     "PL C LC\n10,5\n60,5\n60,30\n10,30\n10,5\nPLEND\n");
  EXPECT_EQ(Log(), "");
}

// FNAME names the figure of every record: each record decides from that
// name, and none sees the extension an earlier one added.
TEST_F(CadRun, MixWithAFixedNameDecidesEveryRecordAfresh) {
  Write("A001.DXF", kDxf);
  EXPECT_EQ(Run(PageDef(Fig("MIX", "SIZE=50,25\nFNAME=A001\n"), "ITEMSET=F,FIG\n"), "x\ny\n"), 0);
  EXPECT_EQ(Page(1), Page(2));
  EXPECT_NE(Page(2).find("L "), std::string::npos) << Page(2);
  EXPECT_EQ(Log(), "");
}

TEST_F(CadRun, Failures) {
  Write("T.eps", std::string("II*\0\x08\0\0\0", 8) + "tiff data");
  int r = 0;
  // A TIFF file given as EPS: one warning, nothing placed.
  EXPECT_EQ(Placed("EPS", "SIZE=60,30\n", "T.eps", &r), "");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Log(), runtest::Cp932("ファイルの形式が違います[TIFF]\r\n"));
  std::filesystem::remove("ERR_u.LOG");
  // A missing file: the not-found report's result is the fit result; the
  // page, which holds no record, is not kept.
  EXPECT_EQ(Placed("IMG", "SIZE=60,30\n", "NOPE.png", &r), "(no page)");
  EXPECT_EQ(r, -300);
  EXPECT_EQ(Log(), runtest::Cp932("[Open Error] 画像 / FileName:NOPE.png\r\n"));
  std::filesystem::remove("ERR_u.LOG");
  // A blank value places nothing and is no failure.
  EXPECT_EQ(Placed("EPS", "SIZE=60,30\n", "", &r), "");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Log(), "");
}

// The bounding box comes at the end of the file: it is fetched from the
// trailer before the art is converted, so the figure is fitted into its box
// once. A trailer without a box leaves the figure unscaled, with a note.
TEST_F(CadRun, ABoundingBoxAtTheEndIsTakenFromTheTrailer) {
  struct Case {
    const char* what;
    const char* trailer;
    const char* page;
    const char* log;
  };
  const Case cases[] = {
      {"the trailer gives the box", "%%BoundingBox: 0 0 144 72\n",
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n70,5\n70,35\n10,35\nPLEND\n", ""},
      {"the trailer gives none", "",
       "<TA TT=0>\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n10,5\n60.8,5\n60.8,30.4\n10,30.4\nPLEND\n",
       "[Warning] Empty BoundingBox, figure placed unscaled / FileName:A.eps\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string eps = Eps("%%BoundingBox: (atend)\n");
    eps.insert(eps.find("%%EOF"), c.trailer);
    Write("A.eps", eps);
    EXPECT_EQ(Placed("EPS", "SIZE=60,30\nBOXMODE=4\nSCALEMODE=1\n", "A.eps"), c.page);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(CadRun, MaskAroundAReferencedFigure) {
  Write("A001.eps", Eps());
  Write("mask.utf", "<HD PSIZE=10,10>\r\nL 0,0 10,10\r\n");
  EXPECT_EQ(Placed("EPS", "SIZE=60,30\nMASK=mask.utf,BL,1,2\n", "A001.eps"),
            "<TA TT=0>\nMS\nCS\n<LA T=0>\nL 11,7 21,17\nCEND\n"
            "IN 10,5 \"A001.eps\" EPS 50.8,25.4 BL 1 1\nMEND\n");
  EXPECT_EQ(Log(), "");
}

// The page-number field of the record chooses the pair of OFFSET.
TEST_F(CadRun, OffsetPairByThePageNumberOfTheRecord) {
  Write("A001.png", "png");
  std::string def = PageDef(Fig("IMG", "SIZE=40,30\nOFFSET=1,2,3,4\n"), "ITEMSET=F,FIG\n");
  def.insert(def.find("ITEM=F,G\n"), "NONBITEM=G\n");
  EXPECT_EQ(Run(def, "A001.png,1\nA001.png,2\n"), 0);
  EXPECT_EQ(Page(1), "<HD PSIZE=210,297>\n<HD RGB=0>\nIN 11,7 \"A001.png\" png 40,30 BL 1 1\n");
  EXPECT_EQ(Page(2), "<HD PSIZE=210,297>\n<HD RGB=0>\nIN 13,9 \"A001.png\" png 40,30 BL 1 1\n");
  EXPECT_EQ(Log(), "");
}

// p = 100, box extent a, figure extent b = 8.
TEST(CadAlign, AlignInsertMovesToTheFigureStartEdge) {
  struct Case {
    char box;
    char ins;
    double a;
    double expected;
  };
  const Case cases[] = {
      {'B', 'B', 20, 100}, {'M', 'B', 20, 90},  {'T', 'B', 20, 80},
      {'L', 'C', 20, 106}, {'C', 'C', 20, 96},  {'R', 'C', 20, 86},
      {'L', 'R', 20, 112}, {'C', 'R', 20, 102}, {'R', 'R', 20, 92},
      // A box without extent: its edges are those of the figure.
      {'B', 'B', 0, 100},  {'M', 'B', 0, 96},   {'T', 'B', 0, 92},
      {'L', 'M', 0, 100},  {'C', 'M', 0, 96},   {'R', 'M', 0, 92},
      {'L', 'T', 0, 100},  {'C', 'T', 0, 96},   {'R', 'T', 0, 92},
      // Any other insertion char counts as the start edge.
      {'R', 'X', 20, 80},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CCadItem::AlignInsert(100, c.a, 8, c.box, c.ins), c.expected)
        << c.box << c.ins << " a=" << c.a;
}

// Box 40 x 20 at (0, 0) placed by its lower-left corner; figure 20 x 5,
// aligned as it is drawn: at the scale factors, or at the converting
// reader's own scale when one is given.
TEST(CadAlign, FitScaleByScaleKindAndSwitch) {
  struct Case {
    const char* attr;  // a definition line for the item, or ""
    int scaleKind;
    const char* ins;
    CDblPoint bbox;
    double sx, sy, x, y;
    double drawn = 0;  // the reader's scale on both axes, 0 for none
  };
  const Case cases[] = {
      {"", 0, "BL", {20, 5}, 1, 1, 0, 0},
      {"", 0, "MC", {20, 5}, 1, 1, 10, 7.5},
      {"", 1, "MC", {20, 5}, 2, 2, 0, 5},
      // Stretched, it fills the box by every insertion base.
      {"", 2, "MC", {20, 5}, 2, 4, 0, 0},
      {"", 2, "TR", {20, 5}, 2, 4, 0, 0},
      {"", 3, "MC", {20, 5}, 4, 4, -20, 0},
      {"SCALE=1", 3, "BL", {20, 5}, 1, 1, 0, 0},      // never enlarged
      {"SCALE=1", 0, "TR", {80, 10}, 0.5, 0.5, 0, 15},  // shrunk into the box
      // A figure without extent is placed unscaled.
      {"", 1, "BL", {0, 0}, 1, 1, 0, 0},
      {"", 3, "TR", {20, 0}, 1, 1, 20, 20},
      // Converted art that the reader draws at its own size stands by its
      // own size; fitted by the reader, by the reader's scale.
      {"", 2, "MC", {20, 5}, 2, 4, 10, 7.5, 1},
      {"", 3, "TR", {20, 5}, 4, 4, 20, 15, 1},
      {"SCALE=1", 1, "MC", {80, 10}, 0.5, 0.5, 0, 7.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attr) + " kind " + std::to_string(c.scaleKind) + " " + c.ins);
    CCadItem item;
    item.SetHAlign('L');
    item.SetVAlign('B');
    if (*c.attr) {
      CDefParser parser;
      parser.SetLine(c.attr);
      parser.Classify();
      item.SetAttr(&parser);
    }
    CDblPoint pos;
    double sx = 0, sy = 0;
    const CDblPoint drawn(c.drawn, c.drawn);
    item.FitScale(c.scaleKind, &pos, CDblPoint(40, 20), c.bbox, c.ins, &sx, &sy,
                  c.drawn ? &drawn : nullptr);
    EXPECT_DOUBLE_EQ(sx, c.sx);
    EXPECT_DOUBLE_EQ(sy, c.sy);
    EXPECT_DOUBLE_EQ(pos.x, c.x);
    EXPECT_DOUBLE_EQ(pos.y, c.y);
  }
}

}  // namespace
}  // namespace figure_test
