// Photo and part items through definitions and records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "layout/items/figure_run.h"
#include "recdata/vallist.h"

namespace figure_test {
namespace {

// The two header lines that start every page; Body strips them so expectations show only the
// items' own output.
const char* kHead = "<HD PSIZE=210,297>\n<HD RGB=0>\n";

class PhotoPartsRun : public FigureRun {
 protected:
  void TearDown() override {
    // g_PrgMode is global, so a subfolder list set by one test would otherwise stay in force for
    // the tests run after it.
    g_PrgMode.m_pPhSubDir.reset();
    FigureRun::TearDown();
  }
  std::string Body(int n = 1) {
    std::string page = Page(n);
    // rfind at position 0 tests for a prefix only, so a page that does not begin with the header,
    // such as an empty one, comes back unchanged.
    if (page.rfind(kHead, 0) == 0) page.erase(0, std::strlen(kHead));
    return page;
  }
};

TEST_F(PhotoPartsRun, APhotoInTheSecondSubfolderIsFoundThere) {
  Write("photos/b/P1.jpg", "jpg");
  Write("photos/P2.jpg", "jpg");
  // The subfolder list holds a, then b. P1 exists only in b, so the search has to pass a. P2 is in
  // neither subfolder and is found in photos itself.
  g_PrgMode.m_pPhSubDir = std::make_unique<CValList>();
  g_PrgMode.m_pPhSubDir->AddVal("0", "a");
  g_PrgMode.m_pPhSubDir->AddVal("1", "b");
  const std::string def = PageDef(
      "<ITEMDEF\nNAME=PH\nTYPE=PHOTO,JPEG\nSIZE=30,40\nFILEPATH=photos\nXPOS=10,L,P,L\n"
      "YPOS=5,B,P,B\n>\n",
      "ITEMSET=F,PH\n");
  // Each record gets its own page, so Body(1) and Body(2) show one photo each.
  EXPECT_EQ(Run(def, "P1.jpg\nP2.jpg\n"), 0);
  EXPECT_EQ(Body(1), "PH 10,5 photos\\b\\P1.jpg JPEG 30,40 BL\n");
  EXPECT_EQ(Body(2), "PH 10,5 photos\\P2.jpg JPEG 30,40 BL\n");
  EXPECT_EQ(Log(), "");
}

TEST_F(PhotoPartsRun, AMissingPhotoIsReported) {
  const std::string def = PageDef(
      "<ITEMDEF\nNAME=PH\nTYPE=PHOTO,TIFF\nSIZE=30,40\nXPOS=10,L,P,L\nYPOS=5,B,P,B\n>\n",
      "ITEMSET=F,PH\n");
  EXPECT_EQ(Run(def, "NOPE.tif\n"), -300);
  EXPECT_EQ(Log(), "[Open Error] TIFF / FileName:NOPE.tif\r\n");
}

// The part's own tags, not its page size (the page keeps its own), are
// followed by the page's, stated again.
TEST_F(PhotoPartsRun, APartWithInsposMcIsCentredOnItsPosition) {
  Write("part.utf", "<HD PSIZE=20,10>\r\n<LA W=0.5>\r\nL 0,0 20,10\r\n");
  const std::string def = PageDef(
      "<ITEMDEF\nNAME=PT\nTYPE=PARTS\nSIZE=20,10\nINSPOS=MC\nXPOS=50,L,P,L\nYPOS=30,B,P,B\n>\n",
      "ITEMSET=F,PT\n");
  EXPECT_EQ(Run(def, "part.utf\n"), 0);
  EXPECT_EQ(Body(), "<LA T=0>\n<LA W=0.5>\nL 40,25 60,35\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n");
  EXPECT_EQ(Log(), "");
}

TEST_F(PhotoPartsRun, AFreeSizeComesFromThePartsPageSize) {
  Write("part.utf", "<HD PSIZE=20,10>\r\nL 0,0 20,10\r\n");
  Write("bare.utf", "L 0,0 20,10\r\n");
  // The second item is placed right of the first, whose width is free.
  const std::string def = PageDef(
      "<ITEMDEF\nNAME=PT\nTYPE=PARTS\nSIZE=FREE,10\nXPOS=10,L,P,L\nYPOS=30,B,P,B\n>\n"
      "<ITEMDEF\nNAME=PU\nTYPE=PARTS\nSIZE=5,5\nXPOS=0,L,F,R\nYPOS=30,B,P,B\n>\n",
      "ITEMSET=F,PT\nITEMSET=G,PU\n");
  // In record 1 the free width comes from PSIZE 20, so PT spans x 10 to 30 and PU starts at PT's
  // right edge, 30.
  EXPECT_EQ(Run(def, "part.utf,bare.utf\nbare.utf,bare.utf\n"), 0);
  EXPECT_EQ(Body(1), "<LA T=0>\nL 10,30 30,40\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n"
                     "<LA T=0>\nL 30,30 50,40\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n");
  // Without a page-size header the box keeps the width the layout gave it.
  EXPECT_EQ(Body(2), "<LA T=0>\nL 10,30 30,40\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n" "<LA T=0>\nL 100,30 120,40\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n");
  EXPECT_EQ(Log(), "");
}

TEST_F(PhotoPartsRun, AFixedPartIsPrintedForEveryFilledField) {
  Write("logo.utf", "<HD PSIZE=20,10>\r\nL 0,0 20,10\r\n");
  const std::string def = PageDef(
      "<ITEMDEF\nNAME=FP\nTYPE=FIXPARTS\nSIZE=FREE,FREE\nFNAME=logo.utf\nXPOS=10,L,P,L\n"
      "YPOS=5,B,P,B\n>\n",
      "ITEMSET=F,FP\n");
  // The second record's field is empty, so page 2 is empty and page 3 repeats page 1.
  EXPECT_EQ(Run(def, "x\n\ny\n"), 0);
  EXPECT_EQ(Body(1), "<LA T=0>\nL 10,5 30,15\n" "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n");
  EXPECT_EQ(Body(2), "");
  EXPECT_EQ(Body(3), Body(1));
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace figure_test
