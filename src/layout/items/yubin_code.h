// The postal-code form of a YUBIN item in vertical writing: a prefix mark,
// the code and the code of a following item one below the other, each code
// set horizontally and condensed so that it fits the column. What the item
// writes in place of its composed line, and the extent it reports.
#pragma once

#include <string>

#include "geometry/dbl_point.h"

class COutFileVusk;

struct CYubinSetup {
  std::string prefix;      // STR, STR_B
  std::string sep;         // SEP
  double rate1 = 0.0;      // YURATE1: the code
  double rate2 = 0.0;      // YURATE2: the following code
  double rate3 = 0.0;      // YURATE3: a following code of two bytes (CP932)
  double adj = 0.0;        // YUADJ: the part of the character size taken off each step
};

// The extent of the form for a cell of w x h: along the column one step of
// (w - h x adj) for the prefix, the code and a following code that is not
// blank (and one cell width more for a separator), across it h. 10, or 20
// for a blank code (extent untouched).
int YubinExtent(const CYubinSetup& s, double w, double h, bool blank, bool nextBlank,
                CDblPoint* extent);

// The column a form stands in, across it (x, millimetres), and what its
// codes are measured with: each code, set horizontally at the character
// size, is condensed further where its rate leaves it wider than the
// column, and moved from the cell's centre as far as it must to stand
// inside the column.
struct CYubinColumn {
  double left = 0.0;
  double right = 0.0;
  double size = 0.0;     // the character size, mm
  std::string font;      // the font the codes' widths are measured in
  double spacing = 0.0;  // the style's spacing between characters (CP), mm
};

// The rate at which code (em ems wide at the column's size, with gaps mm
// of spacing between its characters, which no rate condenses) fits the
// column: rate (1 for a rate not given, 0) where it fits, else the largest
// rate of two decimals that fits (0.01 at least).
double YubinFitRate(double rate, double em, double gaps, const CYubinColumn& col);

// Writes the form at (x, y) for a cell of w x h and the item's base point
// (vertical character first): the prefix, then the code and the following
// code set horizontally ("<TA K=Y>") with their condensing ("<TA CH=C,R=r>",
// or "<TA CH=0>" for a rate not given), each inside the column, and back to
// vertical writing at the end. The writer is told afterwards that its text
// attributes changed, so that the next text states its own again. 0, or a
// write error.
int WriteYubinCode(COutFileVusk& out, const CYubinSetup& s, double x, double y, double w, double h,
                   const char base[2], const std::string& code, const std::string& next,
                   const CYubinColumn& col);
