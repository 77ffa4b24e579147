// Telling Illustrator art from other EPS files by the header comments, on
// heads as the programs that make placed files write them.
#include "pagefile/eps_art_style.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case pairs a whole header with whether IsIllustratorArt should call it Illustrator art; the
// cases show that a creator naming Adobe Illustrator or an %AI3_ or %AI5_ comment counts only
// while the header lasts, not after a line of PostScript, %%EndComments or %%BeginDocument.
TEST(EpsArtStyle, IllustratorArtByItsHeader) {
  const struct Case {
    const char* name;
    // The header as a reader passes it, with LF, CR or CR LF line ends alike and possibly cut off
    // mid-line.
    std::string head;
    // The expected verdict for the header.
    bool illustrator;
  } cases[] = {
      {"Illustrator 8",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%AI8_CreatorVersion: 8.0.1\n"
       "%%For: (Design) ()\n%%Title: (logo.eps)\n%%CreationDate: (3/1/01) (10:12 AM)\n"
       "%%BoundingBox: 0 0 100 100\n%%HiResBoundingBox: 0 0 100 100\n%%DocumentProcessColors: Black\n"
       "%AI5_FileFormat 4.0\n%AI3_ColorUsage: Black&White\n%AI3_TemplateBox: 306 396 306 396\n"
       "%AI3_TileBox: 30 31 582 761\n%AI3_DocumentPreview: None\n%%EndComments\n%%BeginProlog\n",
       true},
      {"Illustrator 3, its creator in parentheses, CR line ends",
       "%!PS-Adobe-2.0 EPSF-1.2\r%%Creator:(Adobe Illustrator(TM) 3.2)\r%%BoundingBox:0 0 72 72\r%%EndComments\r",
       true},
      {"this converter's own page: no creator, the Illustrator comments",
       "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: \r\n%%For: (TOBRIN)()\r\n%%Title: (p1.eps)\r\n"
       "%%BoundingBox: 0 0 595 841\r\n%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0\r\n"
       "%AI5_FileFormat 2.5\r\n%AI3_ColorUsage: Color\r\n%%EndComments\r\n",
       true},
      {"another program writing Illustrator's format",
       "%!PS-Adobe-2.0 EPSF-1.2\n%%Creator: Drawing Program 8.0\n%%BoundingBox: 0 0 10 10\n%AI3_ColorUsage: Color\n",
       true},
      {"Ghostscript's EPS",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%HiResBoundingBox: 0 0 100 100\n"
       "%%Creator: GPL Ghostscript 10000 (eps2write)\n%%LanguageLevel: 2\n%%CreationDate: D:20240101\n"
       "%%EndComments\n%%BeginProlog\n",
       false},
      {"a PDF printer's EPS",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: PDF Printer 2.0\n%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n"
       "%%BoundingBox: 0 0 100 50\n%%EndComments\n",
       false},
      {"a chart program's EPS", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Chart Maker 3.0\n%%BoundingBox: 0 0 100 100\n",
       false},
      {"Illustrator's comments in the body only",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n%%EndComments\n%%EndSetup\n%AI5_BeginLayer\n", false},
      {"a creator after a line of PostScript",
       "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 moveto\n%%Creator: Adobe Illustrator(R) 8.0\n",
       false},
      {"a creator after an empty line and a remark",
       "%!PS-Adobe-3.0\r\r\n%%BoundingBox: 0 0 1 1\r\r\n% made by hand\r\r\n%%Creator: Adobe Illustrator(R) 8.0\r\r\n",
       true},
      {"an Illustrator document embedded in another",
       "%!PS-Adobe-3.0\n%%Creator: Layout 1.0\n%%BeginDocument: logo.ai\n%!PS-Adobe-3.0\n"
       "%%Creator: Adobe Illustrator(R) 8.0\n",
       false},
      {"a head cut short counts as far as it goes", "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 9.0", true},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since the loop shares one test.
    SCOPED_TRACE(c.name);
    // Called with the whole header at once, unlike the line-by-line use below.
    EXPECT_EQ(c.illustrator, IsIllustratorArt(c.head));
  }
}

// EndsHead judges one line alone: the cases show that DSC comments opening the prolog, setup, a
// page or an embedded document end the header, and so does any PostScript line, even one with a
// leading blank before %%.
TEST(EpsArtStyle, WhatEndsTheHeader) {
  const struct Case {
    // A single line without its line end.
    const char* line;
    // True when this line ends the header.
    bool ends;
  } cases[] = {
      {"%!PS-Adobe-3.0 EPSF-3.0", false}, {"%%Title: (a b)", false},     {"%%+ procset x 1.0 0", false},
      {"%AI5_FileFormat 4.0", false},     {"%%EndComments", true},       {"%%BeginProlog", true},
      {"%%BeginSetup", true},             {"%%BeginDocument: a.eps", true}, {"", false},
      {"%%EndProlog", true},              {"%%EndSetup", true},          {"%%Page: 1 1", true},
      {"%", false},                       {"% made by hand", false},     {" \t", false},
      {"0 0 moveto", true},               {"/dict 10 dict def", true},   {" %%Title: x", true},
  };
  // Called without an object, so the verdict depends on the line alone; the line is printed when a
  // case fails.
  for (const Case& c : cases) EXPECT_EQ(c.ends, CEpsArtStyle::EndsHead(c.line)) << c.line;
}

// Lines handed one by one, as a reader meets them: the answer is known
// with the line that ends the header, and later lines change nothing.
TEST(EpsArtStyle, LineByLine) {
  // The object keeps its state across TakeLine calls, so lines must come in file order.
  CEpsArtStyle style;
  style.TakeLine("%!PS-Adobe-3.0 EPSF-3.0");
  style.TakeLine("%%BoundingBox: 0 0 1 1");
  // No line has ended the header yet, and what it holds so far carries no Illustrator mark.
  EXPECT_FALSE(style.HeadEnded());
  EXPECT_FALSE(style.IsIllustratorArt());
  // This is the first line that ends the header, so the verdict is fixed from here on.
  style.TakeLine("%%EndComments");
  EXPECT_TRUE(style.HeadEnded());
  // An Illustrator comment after the end changes nothing: the header already had no mark.
  style.TakeLine("%AI5_FileFormat 4.0");
  EXPECT_FALSE(style.IsIllustratorArt());
}

}  // namespace
