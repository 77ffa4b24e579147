// EPS reader: hand-written Illustrator-style fixtures converted into whole
// page files, the edge cases of the reader in a table, and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "pagefile/eps_file_vusk.h"
#include "pagefile/figure_fixture.h"
#include "support/dos_eps.h"

namespace pagefile_test {
namespace {

using EpsTest = FigureTest;

// Reads a whole file through ConvLine as the placed-figure item does; the
// answers of every line are kept.
struct EpsRead {
  std::vector<int> answers;
  int last = 0;
};

EpsRead ReadAll(CEpsFileVusk& eps, COutFileVusk* out, int stopAt = -1) {
  EpsRead r;
  std::string line;
  while (eps.ReadEpsLine(line) == 0) {
    r.last = eps.ConvLine(line, out);
    r.answers.push_back(r.last);
    if (r.last == CEpsFileVusk::kEpsEof || r.last == stopAt) break;
  }
  eps.FlushText(out);
  eps.Close();
  return r;
}

EpsRead Convert(const std::string& path, COutFileVusk* out, int mode, CDblPoint origin = {},
                CDblPoint box = {}) {
  CEpsFileVusk eps;
  EXPECT_EQ(eps.OpenEps(path.c_str()), CEpsFileVusk::kOpened) << path;
  eps.SetOrigin(&origin);
  eps.SetBoxSize(&box);
  eps.SetPlaceMode(mode);
  return ReadAll(eps, out);
}

// A small EPS in the style of the fixtures: the header lines, the art
// after %%EndSetup, a trailer.
std::string Eps(const std::string& head, const std::string& art) {
  return "%!PS-Adobe-3.0 EPSF-3.0\n" + head + "%%EndComments\n%%EndProlog\n%%EndSetup\n" + art +
         "%%PageTrailer\n%%Trailer\n%%EOF\n";
}

struct FixtureCase {
  const char* fixture;
  int mode;
  CDblPoint origin;
  CDblPoint box;
  unsigned char option;  // EPSCNVT bits
  const char* expected;
};

TEST_F(EpsTest, FixturesConvertIntoWholePageFiles) {
  const FixtureCase cases[] = {
      // Fill, stroke with dash and stroke colour, b, a two-point path, gray
      // curves of the three kinds with ten points each.
      {"paths.eps", 0, {100, 200}, {}, 0, "paths.txt"},
      // The same scaled into a box of 50 x 50 mm by one scale.
      {"paths.eps", CEpsFileVusk::kFitBox | CEpsFileVusk::kUniform, {0, 0}, {50, 50}, 0,
       "paths_fit.txt"},
      // ... and stretched per axis.
      {"paths.eps", CEpsFileVusk::kFitBox, {0, 0}, {50, 20}, 0, "paths_stretch.txt"},
      // Compound paths: "1 D" ... "0 D", and k, "0 D", "1 D" without a colour
      // between them.
      {"compound.eps", 0, {0, 0}, {}, 0, "compound.txt"},
      // Strings with blanks, escapes, octal and Shift_JIS bytes, condensing,
      // tracking, a rotated run, vertical text and TX line breaks; "83pv"
      // becomes "Ext" with EPSCNVT 2.
      {"text.eps", 0, {0, 0}, {}, 2, "text.txt"},
      // The clipping path places the art: its corner lands on the origin.
      {"clipbase.eps", CEpsFileVusk::kClipBase, {10, 10}, {}, 0, "clipbase.txt"},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " -> " + c.expected);
    CasePage page;
    g_PrgMode.m_cOption = c.option;
    EpsRead r = Convert(DataPath(std::string("eps/") + c.fixture), &page.out, c.mode, c.origin, c.box);
    g_PrgMode.m_cOption = 0;
    EXPECT_EQ(r.last, CEpsFileVusk::kEpsEof);
    EXPECT_EQ(page.Text(), ReadFileBytes(DataPath(std::string("eps/expected/") + c.expected)));
  }
}

TEST_F(EpsTest, ClipBaseMovesTheArtByTheClippingPath) {
  // Without clip base the same art is placed by its bounding box (19 9):
  // the clipping path is then written as a stroked polygon.
  Convert(DataPath("eps/clipbase.eps"), &w, 0, {10, 10});
  const std::string byBox = Text();
  EXPECT_NE(byBox.find("PL C LC\n10.3528,10.3528\n"), std::string::npos) << byBox;
}

struct EdgeCase {
  const char* what;
  std::string head;
  std::string art;
  int mode;
  const char* expected;
};

TEST_F(EpsTest, EdgeCasesOfTheReader) {
  const EdgeCase cases[] = {
      {"a two-point path painted with f is a line, not a polygon", "%%BoundingBox: 0 0 72 72\n",
       "0 0 0 1 k\n0 0 m\n72 36 l\nf\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\nL 0,0 25.4,12.7\n"},
      {"k, then 0 D and 1 D with no colour between: the path takes that k colour",
       "%%BoundingBox: 0 0 72 72\n",
       "0.2 0.4 0.6 0.8 k\n0 D\n1 D\n0 0 m\n72 0 l\n72 72 l\nf\n", 0,
       "<LA W=0.1>\n<AA CL=20,40,60,80>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"a text-show string with a blank is text", "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 0 0 Tp\n/_Helvetica 10 10 0 Tf\n(Hello World) Tx\n", 0,
       "<TA F=_Helvetica>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=3.5278>\nT 0,0 Hello World\n"},
      {"a string without a blank before its operator", "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 0 0 Tp\n/_Helvetica 10 10 0 Tf\n(a (b) c)Tx\n", 0,
       "<TA F=_Helvetica>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=3.5278>\nT 0,0 a (b) c\n"},
      {"a string that does not close is no text", "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 0 0 Tp\n/_Helvetica 10 10 0 Tf\n(a \\) Tx\n", 0, ""},
      {"other escapes are dropped, \\( \\) \\\\ kept, three octal digits at most",
       "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 0 0 Tp\n/_Helvetica 10 10 0 Tf\n(\\t\\(\\)\\\\\\1011\\0) Tx\n", 0,
       "<TA F=_Helvetica>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=3.5278>\nT 0,0 ()\\A1\n"},
      {"operators before %%EndSetup are prolog", "%%BoundingBox: 0 0 72 72\n%%EndSetup\n",
       "0 0 m\n72 0 l\n72 72 l\nf\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"the lower-left corner of the box lands on the origin", "%%BoundingBox: 72 72 144 144\n",
       "72 72 m\n144 72 l\n144 144 l\nf\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"the bounding box without a blank after its colon", "%%BoundingBox:72 72 144 144\n",
       "72 72 m\n144 72 l\n144 144 l\nf\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"a lone U or u is no paint", "%%BoundingBox: 0 0 72 72\n", "0 0 m\n72 0 l\n72 72 l\nu\nU\n",
       0, ""},
      {"an unknown paint keeps the path for the next one", "%%BoundingBox: 0 0 72 72\n",
       "0 0 m\n72 0 l\n72 72 l\nh\nf\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"(s) * discards the path", "%%BoundingBox: 0 0 72 72\n",
       "0 0 m\n72 0 l\n72 72 l\n(s) *\nf\n", 0, "<LA W=0.1>\n<AA CL=0,0,0,100>\n"},
      {"gray 0, 0.5 and 1", "%%BoundingBox: 0 0 72 72\n",
       "1 g\n0 0 m\n72 0 l\n72 72 l\nf\n0.5 g\n0 0 m\n72 0 l\n72 72 l\nf\n0 g\n0 0 m\n72 0 "
       "l\n72 72 l\nf\n",
       0,
       "<LA W=0.1>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n<AA "
       "CL=0,0,0,50>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n<AA CL=0,0,0,100>\nPL C "
       "AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"an odd dash count repeats its last length; more than ten lengths keep ten",
       "%%BoundingBox: 0 0 72 72\n",
       "[ 72 36 72 ] 0 d\n0 0 m\n72 0 l\n72 72 l\nS\n[1 2 3 4 5 6 7 8 9 10 11 12]0 d\n0 0 "
       "m\n72 0 l\n72 72 l\nS\n",
       0,
       "<LA W=0.1>\n<LA T=2,25.4,12.7,25.4,25.4>\n<AA CL=0,0,0,100>\n<LA CL=0,0,0,100>\nPL "
       "LC\n0,0\n25.4,0\n"
       "25.4,25.4\nPLEND\n<LA T=5,0.35,0.71,1.06,1.41,1.76,2.12,2.47,2.82,3.17,3.53>\nPL "
       "LC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"stroked paints take the stroke colour as line colour", "%%BoundingBox: 0 0 72 72\n",
       "0 1 0 0 K\n0 0 m\n72 0 l\n72 72 l\ns\n", 0,
       "<LA W=0.1>\n<AA CL=0,0,0,100>\n<LA CL=0,100,0,0>\nPL C LC\n0,0\n25.4,0\n25.4,25.4\n"
       "PLEND\n"},
      {"vertical text runs down, horizontal text runs right (Shift_JIS counts one em)",
       "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 72 0 Tp\n/_R 72 72 0 Tf\n1 Tv\n(\x82\xa0) Tx\n(a) Tx\n0 Tp\n(b) Tx\n", 0,
       "<TA F=_R>\n<TA K=T>\n<TA CH=0>\n<TA BP=TC>\n<TA SZ=25.4>\nT 0,25.4 \xe3\x81\x82" "a\nT 0,-12.7 b\n"},
      {"operands at the ends of the number range", "%%BoundingBox: 0 0 72 72\n",
       "2147483647 D\n-2147483648 D\n7200 w 1e999 g\n0 0 m\n72 0 l\n72 72 l\nf\n", 0,
       "<LA W=2540>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n"},
      {"text bytes that are not CP932 reach the page as '?'", "%%BoundingBox: 0 0 72 72\n",
       "1 0 0 1 0 0 0 Tp\n/_Helvetica 10 10 0 Tf\n(a\\200b\\377) Tx\n", 0,
       "<TA F=_Helvetica>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=3.5278>\nT 0,0 a?b?\n"},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CasePage page;
    Convert(Write("edge.eps", Eps(c.head, c.art)), &page.out, c.mode);
    EXPECT_EQ(page.Text(), c.expected);
  }
}

TEST_F(EpsTest, CommentAnswers) {
  CEpsFileVusk eps;
  struct {
    const char* line;
    int answer;
  } cases[] = {
      {"%%BoundingBox: 0 0 10 10", CEpsFileVusk::kEpsBoundingBox},
      {"%%EndComments", CEpsFileVusk::kEpsBoxDone},
      {"%%HiResBoundingBox: 0 0 10.5 10.5", CEpsFileVusk::kEpsBoxDone},
      {"%%EndComments", CEpsFileVusk::kEpsEndComments},
      {"%%DocumentFiles: a.eps", CEpsFileVusk::kEpsDocFiles},
      {"%%EndSetup", CEpsFileVusk::kEpsComment},
      {"%%PageTrailer", CEpsFileVusk::kEpsComment},
      {"%%Title: x", CEpsFileVusk::kEpsComment},
      {"% a remark", CEpsFileVusk::kEpsComment},
      {"%%EndBinary", CEpsFileVusk::kEpsEndBinary},
      {"0 0 m", CEpsFileVusk::kEpsLine},
      {"%%EOF", CEpsFileVusk::kEpsEof},
  };
  for (const auto& c : cases) EXPECT_EQ(eps.ConvLine(c.line, &w), c.answer) << c.line;
  CDblPoint size;
  eps.GetBBoxSize(&size);
  EXPECT_DOUBLE_EQ(size.x, 10.5 * 25.4 / 72);
  EXPECT_EQ(Text(), "");
}

TEST_F(EpsTest, InsideBinaryDataTheStateCommentsAreData) {
  CEpsFileVusk eps;
  EXPECT_EQ(eps.ConvLine("%%BoundingBox: 0 0 72 72", &w), CEpsFileVusk::kEpsBoundingBox);
  EXPECT_EQ(eps.ConvLine("%%BeginBinary: 0", &w), CEpsFileVusk::kEpsBinary);
  EXPECT_EQ(eps.ConvLine("%%BoundingBox: 0 0 144 144", &w), CEpsFileVusk::kEpsLine);
  EXPECT_EQ(eps.ConvLine("%%EndSetup", &w), CEpsFileVusk::kEpsLine);
  EXPECT_EQ(eps.ConvLine("%%EndBinary", &w), CEpsFileVusk::kEpsEndBinary);
  // An end without a beginning leaves the state alone.
  EXPECT_EQ(eps.ConvLine("%%EndBinary", &w), CEpsFileVusk::kEpsEndBinary);
  EXPECT_EQ(eps.ConvLine("%%EndSetup", &w), CEpsFileVusk::kEpsComment);
  CDblPoint size;
  eps.GetBBoxSize(&size);
  EXPECT_DOUBLE_EQ(size.x, 25.4);
}

TEST_F(EpsTest, BinaryDataIsSkippedAndNeverReadBackwards) {
  // A positive count skips the data (art inside it is not converted); a
  // negative count skips nothing and the file still ends.
  const std::string data = "0 0 m\n72 0 l\n72 72 l\nf\n";
  const std::string art = "%%BeginBinary: " + std::to_string(data.size()) + "\n" + data +
                          "%%EndBinary\n%%BeginBinary: -40\n%%EndBinary\n%%EndBinary\n"
                          "0 0 m\n36 0 l\n36 36 l\nf\n";
  EpsRead r = Convert(Write("bin.eps", Eps("%%BoundingBox: 0 0 72 72\n", art)), &w, 0);
  EXPECT_EQ(r.last, CEpsFileVusk::kEpsEof);
  EXPECT_EQ(Text(), "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n12.7,0\n12.7,12.7\nPLEND\n");
}

TEST_F(EpsTest, CheckModeWritesNothing) {
  // The comments end without a bounding box, so a caller that stops only
  // at answer 4 reads the whole art: in check mode none of it is written.
  CEpsFileVusk eps;
  ASSERT_EQ(eps.OpenEps(DataPath("eps/text.eps").c_str()), CEpsFileVusk::kOpened);
  eps.SetCheckOnly(true);
  EpsRead r = ReadAll(eps, &w, CEpsFileVusk::kEpsBoxDone);
  EXPECT_EQ(r.last, CEpsFileVusk::kEpsBoxDone);
  ASSERT_EQ(eps.OpenEps(Write("atend.eps", Eps("%%BoundingBox: (atend)\n",
                                               "1 0 0 1 0 0 0 Tp\n(text) Tx\n0 0 m\n9 9 l\nS\n"))
                            .c_str()),
            CEpsFileVusk::kOpened);
  eps.SetCheckOnly(true);
  r = ReadAll(eps, &w);
  EXPECT_EQ(r.last, CEpsFileVusk::kEpsEof);
  EXPECT_EQ(Text(), "");
}

// A box that the header gives "(atend)" is fetched from the trailer when
// the header names it, as the converter reads it: a high-resolution box of
// the trailer before its plain one, the file's own trailer only, within a
// DOS EPS file's PostScript section. A box of numbers read before stands,
// and the trailer's boxes met later do not replace the one taken.
TEST_F(EpsTest, ABoxGivenAtTheEndIsTakenFromTheTrailer) {
  struct Case {
    const char* what;
    std::string bytes;
    double width;  // points
    bool fromTrailer = true;
  };
  auto eps = [](const std::string& head, const std::string& trailer) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n" + head + "%%EndComments\n%%EndProlog\n%%EndSetup\n0 0 m\n9 9 l\nS\n" +
           "%%PageTrailer\n%%Trailer\n" + trailer + "%%EOF\n";
  };
  const std::string atEnd = "%%BoundingBox: (atend)\n";
  const Case cases[] = {
      {"the trailer's box", eps(atEnd, "%%BoundingBox: 0 0 72 72\n"), 72},
      {"the trailer's high-resolution box before its plain one",
       eps(atEnd + "%%HiResBoundingBox: (atend)\n", "%%HiResBoundingBox: 0.5 0.5 7.5 7.5\r\n%%BoundingBox: 0 0 8 8\r\n"),
       7},
      {"a box of numbers stands", eps("%%BoundingBox: 0 0 73 73\n%%HiResBoundingBox: (atend)\n",
                                      "%%HiResBoundingBox: 0 0 10 10\n"),
       73, false},
      {"a trailer beyond the first 4 KB after the header",
       eps(atEnd, "%" + std::string(8000, 'x') + "\n%%Trailer\n%%BoundingBox: 1 1 9 9\n"), 8},
      {"the trailer of a document embedded at the end is not the file's",
       eps(atEnd, "%%BeginDocument: a.eps\n%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%Trailer\n"
                  "%%BoundingBox: 0 0 10 10\n%%EndDocument\n"),
       0},
      {"no box in the trailer", eps(atEnd, ""), 0},
      {"a DOS EPS file: its section's trailer, before a long preview",
       testeps::DosEps(eps(atEnd, "%%BoundingBox: 0 0 36 36\n"), std::string(6000, '%')), 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEpsFileVusk eps;
    ASSERT_EQ(eps.OpenEps(Write("atend.eps", c.bytes).c_str()), CEpsFileVusk::kOpened);
    eps.SetCheckOnly(true);
    CDblPoint size;
    // As the figure item reads it: placed at the end of the comments ...
    EpsRead r = ReadAll(eps, nullptr, CEpsFileVusk::kEpsBoxDone);
    eps.GetBBoxSize(&size);
    EXPECT_NEAR(size.x, c.width * 25.4 / 72, 1e-9);
    EXPECT_NEAR(size.y, c.width * 25.4 / 72, 1e-9);
    // ... and after the whole file, the box taken from the trailer.
    if (!c.fromTrailer) continue;
    ASSERT_EQ(eps.OpenEps(Write("atend.eps", c.bytes).c_str()), CEpsFileVusk::kOpened);
    eps.SetCheckOnly(true);
    r = ReadAll(eps, nullptr);
    EXPECT_EQ(r.last, CEpsFileVusk::kEpsEof);
    eps.GetBBoxSize(&size);
    EXPECT_NEAR(size.x, c.width * 25.4 / 72, 1e-9);
  }
}

TEST_F(EpsTest, EachFileAnswersEndCommentsByItsOwnBoundingBox) {
  const std::string withBox = Write("a.eps", Eps("%%BoundingBox: 0 0 10 10\n", ""));
  const std::string hiResOnly = Write("b.eps", Eps("%%HiResBoundingBox: 0 0 10 10\n", ""));
  CEpsFileVusk first;
  ASSERT_EQ(first.OpenEps(withBox.c_str()), CEpsFileVusk::kOpened);
  EXPECT_EQ(ReadAll(first, &w, CEpsFileVusk::kEpsEndComments).answers[2],
            CEpsFileVusk::kEpsBoxDone);
  CEpsFileVusk second;
  ASSERT_EQ(second.OpenEps(hiResOnly.c_str()), CEpsFileVusk::kOpened);
  EpsRead r = ReadAll(second, &w, CEpsFileVusk::kEpsEndComments);
  EXPECT_EQ(r.last, CEpsFileVusk::kEpsEndComments);
  // The same reader opened again starts afresh too.
  ASSERT_EQ(first.OpenEps(hiResOnly.c_str()), CEpsFileVusk::kOpened);
  EXPECT_EQ(ReadAll(first, &w, CEpsFileVusk::kEpsEndComments).last, CEpsFileVusk::kEpsEndComments);
}

TEST_F(EpsTest, AnEmptyBoundingBoxInFitModePlacesTheArtUnscaled) {
  const char* heads[] = {"%%BoundingBox: (atend)\n", "%%BoundingBox: 10 10 10 80\n",
                         "%%BoundingBox: 80 10 10 80\n"};
  for (const char* head : heads) {
    SCOPED_TRACE(head);
    CasePage page;
    const std::string path = Write("empty.eps", Eps(head, "0 0 m\n72 0 l\n72 72 l\nf\n"));
    CEpsFileVusk eps;
    ASSERT_EQ(eps.OpenEps(path.c_str()), CEpsFileVusk::kOpened);
    CDblPoint origin(100, 100), box(50, 50);
    eps.SetOrigin(&origin);
    eps.SetBoxSize(&box);
    eps.SetPlaceMode(CEpsFileVusk::kFitBox | CEpsFileVusk::kUniform);
    ReadAll(eps, &page.out);
    EXPECT_EQ(eps.GetPlaceMode() & CEpsFileVusk::kScaling, 0);
    EXPECT_EQ(eps.GetScale().x, 1.0);
    const std::string text = page.Text();
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    const std::string log = ErrLog();
    EXPECT_NE(log.find("placed unscaled / FileName:" + path + "\r\n"), std::string::npos) << log;
  }
}

TEST_F(EpsTest, ReferenceModesWriteOnePlacedFigureLine) {
  // Stops at %%HiResBoundingBox: the art after it is never read.
  const std::string path = Write(
      "ref.eps", Eps("%%BoundingBox: 0 0 73 37\n%%HiResBoundingBox: 0 0 72 36\n",
                     "0 0 m\n72 0 l\n72 72 l\nf\n"));
  const CDblPoint origin(5, 6);
  CEpsFileVusk one;
  EXPECT_EQ(one.PlaceEps(&w, path.c_str(), nullptr, &origin, 1), 0);
  CEpsFileVusk two;
  EXPECT_EQ(two.PlaceEps(&w, path.c_str(), nullptr, &origin, 2), 0);
  const std::string quoted = "\"" + path + "\"";
  EXPECT_EQ(Text(), "IN 5,6 " + quoted + " EPS 25.4,12.7 BL 1 1\nIF 5,6 " + quoted +
                        " EPS 25.4,12.7 BL 1 1\n");
}

// Only Illustrator art is converted into page-file lines: a form made by
// another program (procedures of its own, coordinates scaled by a matrix of
// its own) is referenced by an "IN " line with its size, which the
// converter copies in whole.
TEST_F(EpsTest, PlaceEpsConvertsOnlyIllustratorArt) {
  const CDblPoint origin(10, 10);
  CEpsFileVusk other;
  EXPECT_EQ(other.PlaceEps(&w, DataPath("eps/pdf_ellipse.eps").c_str(), nullptr, &origin, 0), 0);
  CEpsFileVusk illustrator;
  EXPECT_EQ(illustrator.PlaceEps(&w, DataPath("eps/ai_rect.eps").c_str(), nullptr, &origin, 0),
            CEpsFileVusk::kEpsEof);
  EXPECT_EQ(Text(), "IN 10,10 \"" + DataPath("eps/pdf_ellipse.eps") +
                        "\" EPS 35.2778,17.6389 BL 1 1\n<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n"
                        "13.5278,11.7639\n41.75,11.7639\n41.75,25.875\n13.5278,25.875\nPLEND\n");
}

// A document embedded in an EPS is art: its comments neither give the box
// nor end the comments, the setup or the page.
TEST_F(EpsTest, CommentsOfAnEmbeddedDocumentAreArt) {
  const std::string doc =
      "%%BeginDocument: mark.eps\n%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n"
      "%%EndSetup\n0 0 10 10 rectfill\n%%PageTrailer\n%%EOF\n%%EndDocument\n";
  const std::string path =
      Write("ref.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 72 72 rectfill\n" + doc + "%%EOF\n");
  const CDblPoint origin(5, 6);
  CEpsFileVusk ref;
  EXPECT_EQ(ref.PlaceEps(&w, path.c_str(), nullptr, &origin, 1), 0);
  EXPECT_EQ(Text(), "IN 5,6 \"" + path + "\" EPS 25.4,25.4 BL 1 1\n");
  CasePage page;
  EpsRead r = Convert(Write("art.eps", Eps("%%BoundingBox: 0 0 72 72\n", doc + "0 0 m\n72 0 l\n72 72 l\nf\n")),
                      &page.out, 0);
  EXPECT_EQ(r.last, CEpsFileVusk::kEpsEof);
  EXPECT_EQ(page.Text(), "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n25.4,0\n25.4,25.4\nPLEND\n");
}

TEST_F(EpsTest, PlaceEpsConvertsWithTheClipBaseOfTheHeader) {
  g_PrgMode.m_cEpsBase = 1;
  const CDblPoint origin(10, 10);
  CEpsFileVusk eps;
  EXPECT_EQ(eps.PlaceEps(&w, DataPath("eps/clipbase.eps").c_str(), nullptr, &origin, 0),
            CEpsFileVusk::kEpsEof);
  EXPECT_EQ(Text(), ReadFileBytes(DataPath("eps/expected/clipbase.txt")));
}

TEST_F(EpsTest, AMissingFileIsReportedAndWritesNothing) {
  CEpsFileVusk eps;
  const CDblPoint origin;
  EXPECT_EQ(eps.PlaceEps(&w, "no-such.eps", nullptr, &origin, 0), -1);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(ErrLog(), "[Open Error] EPS / FileName:no-such.eps\r\n");
}

TEST_F(EpsTest, HeadersOfDosEpsAndTiffFiles) {
  // A DOS EPS: the binary header names the PostScript section; what lies
  // before and after it (here a preview holding operator lines) is not read.
  const std::string ps = Eps("%%BoundingBox: 0 0 72 72\n", "0 0 m\n36 0 l\n36 36 l\nf\n");
  const std::string preview = "\n0 0 m\n72 0 l\n72 72 l\nf\n%%EOF\n";
  std::string dos = "\xC5\xD0\xD3\xC6";
  auto le32 = [&dos](uint32_t v) {
    for (int i = 0; i < 4; ++i) dos += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  le32(30 + static_cast<uint32_t>(preview.size()));
  le32(static_cast<uint32_t>(ps.size()) - 8);  // cut before the trailer's %%EOF
  le32(0);
  le32(0);
  le32(30);
  le32(static_cast<uint32_t>(preview.size()));
  dos += "\xFF\xFF";
  dos += preview + ps;
  EpsRead r = Convert(Write("dos.eps", dos), &w, 0);
  EXPECT_NE(r.last, CEpsFileVusk::kEpsEof);  // the section ended first
  EXPECT_EQ(Text(), "<LA W=0.1>\n<AA CL=0,0,0,100>\nPL C AC\n0,0\n12.7,0\n12.7,12.7\nPLEND\n");

  CEpsFileVusk eps;
  EXPECT_EQ(eps.OpenEps(Write("t.tif", std::string("MM\0*", 4)).c_str()), CEpsFileVusk::kTiffFile);
  EXPECT_EQ(eps.OpenEps(Write("t2.tif", std::string("II*\0", 4)).c_str()), CEpsFileVusk::kTiffFile);
  EXPECT_EQ(eps.OpenEps("no-such.eps"), CEpsFileVusk::kNotOpened);
}

}  // namespace
}  // namespace pagefile_test
