// The ink checker on small hand-written pages: each text's character box
// from its tags (base point, direction, size, condensing, fit-to-length,
// the sizes of Latin letters and digits), the box it belongs to, and the
// two checks with their tolerance.
#include "support/page_ink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every text of the page: "line [text] x1,y1..x2,y2 in box".
std::string Texts(const std::string& page) {
  const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
  std::string out;
  for (const pageink::Text& t : ink.texts)
    out += pageink::Describe(t) + " in " + std::to_string(t.box) + "\n";
  return out;
}

TEST(PageInk, CharacterBoxesFromTheTags) {
  struct Case {
    const char* label;
    std::string page;
    std::string texts;
  } cases[] = {
      // 5 mm, 1 em a character: 15 mm along, 5 across.
      {"bottom left, the default", "<TA SZ=5>\r\nT 10,20 あいう\r\n",
       "line 2 [あいう] 10,20..25,25 in -1\n"},
      {"horizontal base points",
       "<TA SZ=5>\r\n<TA BP=TL>\r\nT 10,20 あいう\r\n<TA BP=TR>\r\nT 40,20 あ\r\n"
       "<TA BP=MC>\r\nT 50,20 あい\r\n<TA BP=BR>\r\nT 60,20 あ\r\n",
       "line 3 [あいう] 10,15..25,20 in -1\nline 5 [あ] 35,15..40,20 in -1\n"
       "line 7 [あい] 45,17.5..55,22.5 in -1\nline 9 [あ] 55,20..60,25 in -1\n"},
      // Vertical: top centre by default; along is downward.
      {"vertical base points",
       "<TA K=T>\r\n<TA SZ=4>\r\nT 10,50 あいう\r\n<TA BP=TR>\r\nT 20,50 あ\r\n"
       "<TA BP=BL>\r\nT 30,50 あい\r\n<TA BP=MC>\r\nT 40,50 あい\r\n",
       "line 3 [あいう] 8,38..12,50 in -1\nline 5 [あ] 16,46..20,50 in -1\n"
       "line 7 [あい] 30,50..34,58 in -1\nline 9 [あい] 38,46..42,54 in -1\n"},
      // Condensed along a horizontal line, flattened across it; in vertical
      // writing the other way round.
      {"condensing",
       "<TA SZ=4>\r\n<TA CH=C,R=0.50>\r\nT 0,0 あいう\r\n<TA CH=H,R=0.50>\r\nT 0,10 あいう\r\n"
       "<TA K=T>\r\n<TA BP=TL>\r\nT 20,10 あいう\r\n<TA CH=0>\r\nT 30,10 あ\r\n",
       "line 3 [あいう] 0,0..6,4 in -1\nline 5 [あいう] 0,10..12,12 in -1\n"
       "line 8 [あいう] 20,4..24,10 in -1\nline 10 [あ] 30,6..34,10 in -1\n"},
      // Fitted to 40 mm while TT is on, measured again after TT=0.
      {"fit-to-length",
       "<TA SZ=5>\r\n<TA TT=T,R=40>\r\nT 0,0 あいう\r\n<TA TT=0>\r\nT 0,10 あいう\r\n",
       "line 3 [あいう] 0,0..40,5 in -1\nline 5 [あいう] 0,10..15,15 in -1\n"},
      // Half an em a single byte; digits at SZ_N, letters at SZ_E where
      // given.
      {"single-byte characters and their sizes",
       "<TA SZ=4>\r\nT 0,0 A1.x\r\n<TA SZ_E=8.00>\r\n<TA SZ_N=2.00>\r\nT 0,10 A1.\r\n"
       "<TA SZ_E=0>\r\nT 0,20 A1\r\n",
       "line 2 [A1.x] 0,0..8,4 in -1\nline 5 [A1.] 0,10..6,14 in -1\n"
       "line 7 [A1] 0,20..3,24 in -1\n"},
      // Coloured text, a line decoration group, blanks inside the text; a
      // line that is no text line is passed over.
      {"the parts of a text line",
       "<TA SZ=5>\r\nT TC 0,0 あ い\r\nT TL=0.20,1.00 0,10 あ\r\nTX 0,0 あ\r\nL 0,0 5,5\r\n",
       "line 2 [あ い] 0,0..12.5,5 in -1\nline 3 [あ] 0,10..5,15 in -1\n"},
      {"each text in the last box stated before it",
       "<TA SZ=5>\r\nT 0,0 あ\r\n<TA BX=0,0 30,12 BL>\r\nT 0,7 あ\r\n<TA BX=40,0 70,12 BL>\r\n"
       "T 40,7 あ\r\nT 45,7 い\r\n",
       "line 2 [あ] 0,0..5,5 in -1\nline 4 [あ] 0,7..5,12 in 0\nline 6 [あ] 40,7..45,12 in 1\n"
       "line 7 [い] 45,7..50,12 in 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Texts(c.page), c.texts);
  }
}

TEST(PageInk, TextOverTextAndOutsideItsBox) {
  struct Case {
    const char* label;
    std::string page;
    std::vector<std::string> over;
    std::vector<std::string> outside;
  } cases[] = {
      {"lines that touch", "<TA SZ=5>\r\nT 0,0 あい\r\nT 10,0 う\r\nT 0,5 え\r\n", {}, {}},
      {"a line 0.5 mm into the next", "<TA SZ=5>\r\nT 0,0 あい\r\nT 0,4.5 う\r\n",
       {"line 2 [あい] 0,0..10,5 over line 3 [う] 0,4.5..5,9.5"}, {}},
      {"within the tolerance", "<TA SZ=5>\r\nT 0,0 あい\r\nT 9.995,0 う\r\n", {}, {}},
      // A vertical text across a horizontal one that begins before it, and
      // standing on another that ends under it.
      {"vertical over horizontal",
       "<TA SZ=5>\r\nT 20,10 あいう\r\nT 0,0 かきくけこ\r\n<TA K=T>\r\nT 27,20 さしす\r\n",
       {"line 2 [あいう] 20,10..35,15 over line 5 [さしす] 24.5,5..29.5,20"},
       {}},
      {"past its box", "<TA BX=0,0 20,10 BL>\r\n<TA SZ=5>\r\nT 0,5 あいう\r\nT 10,-1 あい\r\n",
       {}, {"line 4 [あい] 10,-1..20,4 outside its box 0,0..20,10"}},
      {"a box's edge within the tolerance",
       "<TA BX=0,0 15,10 BL>\r\n<TA SZ=5>\r\nT 0.005,5 あいう\r\n", {}, {}},
      {"past the right edge",
       "<TA BX=0,0 14,10 BL>\r\n<TA SZ=5>\r\nT 0,5 あいう\r\n", {},
       {"line 3 [あいう] 0,5..15,10 outside its box 0,0..14,10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const pageink::InkPage ink = pageink::ReadInk(c.page, pageink::TableEm());
    EXPECT_EQ(pageink::TextOverText(ink), c.over);
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), c.outside);
  }
}

// A line may pass its limit by half a character and be fitted back: 20 mm
// of 5 mm characters fitted to 17.5 is within that, to 17.4 not; a spread
// line is no squeeze; characters condensed to 2.5 mm may lose 1.25 mm.
TEST(PageInk, TextSqueezedPastHalfACharacter) {
  const std::string page =
      "<TA SZ=5>\r\n<TA TT=T,R=17.5>\r\nT 0,0 あいうえ\r\n<TA TT=T,R=17.4>\r\nT 0,10 あいうえ\r\n"
      "<TA TT=T,R=40>\r\nT 0,20 あいうえ\r\n<TA CH=C,R=0.50>\r\n<TA TT=T,R=8.75>\r\n"
      "T 0,30 あいうえ\r\n<TA TT=T,R=8.7>\r\nT 0,40 あいうえ\r\n";
  const pageink::InkPage ink = pageink::ReadInk(page, pageink::TableEm());
  EXPECT_EQ(pageink::TextSqueezedPastHalfACharacter(ink),
            (std::vector<std::string>{"line 5 [あいうえ] 0,10..17.4,15 squeezed from 20",
                                      "line 12 [あいうえ] 0,40..8.7,45 squeezed from 10"}));
}

}  // namespace
