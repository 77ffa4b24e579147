// Where the texts of a page file stand, read from the page file alone, and
// the two checks a proof reader makes first: no text over another text, no
// text outside the box it was set in.
//
// The extent of a text line is its character box: from the line's point
// and base point (BP), its direction (K), size (SZ, SZ_E for Latin letters
// and SZ_N for digits where given), condensing (CH) and length: the
// fit-to-length value (TT) where one is in force, else the pitches of its
// characters (from the font in force, F) times the character size along
// the line and the spacing between them (CP). The boxes are the text boxes the engine states before each area
// of a text item when the definition's HEADER sets TEXTBOX=1 ("<TA BX=...>");
// a text line belongs to the last box stated before it.
//
// Punctuation and brackets are half an em under YAKUH=1, digits, "." and
// "," under SUJIH=1; rotation (RA), slant (SL), top-left mode and KANA are
// not read: pages checked here use none of them.
//
// That is the page as written. DrawInk gives each text its ink as the
// converter draws it and Ghostscript renders it, which decides: the checks
// of the drawn ink hold it against the box, the neighbours and the
// character box the page file sets the text in.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pageink {

// Millimetres, x to the right, y upward; (x1, y1) the lower-left corner.
struct Rect {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
};

struct Text {
  int line = 0;      // 1-based line number in the page file
  std::string text;  // as written
  Rect ink;          // its character box
  double length = 0.0;    // along the line: the fit-to-length value, else measured
  double measured = 0.0;  // from the pitches of its characters
  double size = 0.0;      // the extent of a character along
  int box = -1;      // index into InkPage::boxes; -1 before any box
  bool vertical = false;
  double across = 0.0;    // the extent of a character across
  int first = 0;     // where the text's line starts in the page file (a byte)
  // Its ink as drawn (DrawInk); empty (x1 > x2) when it draws none.
  Rect drawn{1.0, 1.0, 0.0, 0.0};
  bool drawnKnown = false;
};

struct InkPage {
  std::vector<Rect> boxes;
  std::vector<Text> texts;
};

// The width in em of one character (its UTF-8 bytes) in a font (the
// F tag's value).
using EmWidth = std::function<double(const std::string& font, std::string_view ch)>;

// Widths of table pitches without entries for single bytes: a character
// of several bytes 1 em, a single byte or a half-width katakana `single`
// em. The text page tests'
// font 1 measures so (the standard pitch file has no entry for it, and a
// single byte starts at half an em).
EmWidth TableEm(double single = 0.5);

// What a page reaches past the box it was set in, and how far two texts may
// share ink on both axes before they count as one over the other: the
// page file's numbers carry four decimals, lengths of fitted lines two.
inline constexpr double kTolerance = 0.01;

InkPage ReadInk(std::string_view page, const EmWidth& em);

// One line for each pair of texts that share ink on both axes by more than
// tol: "line 12 [あいう] 10,282..25,287 over line 15 [かき] 20,280..30,285".
std::vector<std::string> TextOverText(const InkPage& page, double tol = kTolerance);

// One line for each text that reaches more than tol past its box (texts
// before any box are not checked).
std::vector<std::string> TextOutsideItsBox(const InkPage& page, double tol = kTolerance);

// One line for each text fitted (TT) to a length shorter than its
// characters by more than half a character and tol: a line may pass its
// limit by half a character, and is squeezed back into it.
std::vector<std::string> TextSqueezedPastHalfACharacter(const InkPage& page,
                                                        double tol = kTolerance);

// --- the page as drawn ------------------------------------------------------

// How far drawn ink may reach past what it is held against: Ghostscript
// bounds the outlines of the glyphs, which stay inside their character box
// but for the rounding of the outlines. A horizontal text stands on its
// baseline where the engine sets its bottom (as Illustrator sets point
// text): its glyphs reach below by as much as the em box reaches below the
// baseline, 0.12 of the size across, which the checks allow.
inline constexpr double kDrawnTolerance = 0.05;
inline constexpr double kBelowBaseline = 0.12;
// How far the ink of two neighbouring texts may overlap where glyphs reach
// a little past their character cells: marks of a vertical line beside a
// piece set across it, glyphs of a line squeezed closer than their width.
inline constexpr double kDrawnOverlap = 0.25;

// The pages of one Ghostscript run: each page's texts (read by ReadInk
// from the page file's text; a page may hold only some of them) are
// converted by the converter with the tags they are set in, and the ink of
// each text object bounded by Ghostscript (a page break after each). The
// files ink_N.utf and ink_N.eps are written into the current folder. ""
// when every text was drawn, else what failed.
struct PageToDraw {
  InkPage* page;
  std::string_view text;
};
std::string DrawInk(const std::vector<PageToDraw>& pages);
inline std::string DrawInk(InkPage& page, std::string_view text) { return DrawInk({{&page, text}}); }

// One line for each drawn text whose ink reaches more than tol past its
// box; for each two whose ink overlaps by more than tol on both axes; for
// each whose ink lies outside the character box the page file sets it in
// (the converter draws it longer, or elsewhere, than the engine set it;
// texts squeezed by more than half a character are not looked at there).
std::vector<std::string> DrawnOutsideItsBox(const InkPage& page, double tol = kDrawnTolerance);
std::vector<std::string> DrawnOverDrawn(const InkPage& page, double tol = kDrawnTolerance);
std::vector<std::string> DrawnPastWritten(const InkPage& page, double tol = kDrawnTolerance);

// The page (a page file's text, its texts measured by em) drawn and held
// by the three checks above: one line for each fault, or for what failed
// to draw it.
std::vector<std::string> DrawnFaults(std::string_view page, const EmWidth& em);

// "line 12 [あいう] 10,282..25,287", as the checks report a text.
std::string Describe(const Text& text);
std::string Describe(const Rect& rect);

}  // namespace pageink
