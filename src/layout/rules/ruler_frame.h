// The ruler frame of a ruled line: up to eight rulers, each with its own
// width and colour (the four edges of a rectangle, its two centre lines and
// its two diagonals), four corners that may be rounded or cut, and an area
// colour that fills the rectangle. A rule that has a frame draws the frame
// instead of itself (RULER, CORNER and AREACOLOR lines of a KEISEN or
// KAKOMIKEI block).
//
// Rulers and corners are numbered as the definition numbers them:
//   ruler 1 top edge, 2 horizontal centre line, 3 bottom edge, 4 left edge,
//   5 vertical centre line, 6 right edge, 7 diagonal from the upper left,
//   8 diagonal from the lower left;
//   corner 1 upper left, 2 upper right, 3 lower left, 4 lower right.
#pragma once

#include <cstdint>

#include "geometry/cmyk_color.h"
#include "layout/rules/cdb_keisen.h"

class CDefParser;

class CRulerFrame {
 public:
  static constexpr int kRulers = 8;
  static constexpr int kCorners = 4;
  enum : uint8_t { kPlainCorner = 0, kRoundCorner = 1, kCutCorner = 2 };

  CRulerFrame() = default;

  // Whether the parser's RULER or CORNER line can be taken: its number is
  // within 1-8 (1-4) and it has all seven (four) values. AREACOLOR lines
  // are always taken.
  static bool Accepts(const CDefParser* parser);
  // One AREACOLOR, CORNER or RULER line, values read as plain numbers. A
  // line that Accepts refuses changes nothing.
  void SetAttr(const CDefParser* parser);

  // Writes the frame of the rectangle from (a, b), its lower-left corner,
  // to (c, d), its upper-right corner, into the page file; 0. layer: the
  // whole frame, its area fill alone, or all but the fill.
  int Draw(double a, double b, double c, double d,
           CdbKeisen::Layer layer = CdbKeisen::Layer::kAll) const;

  // --- what the frame holds (by the definition's numbers) ---------------------
  bool HasRuler(int n) const { return m_bPresent[n - 1] != 0; }
  double RulerWidth(int n) const { return m_dWidth[n - 1]; }
  const CCmykColor& RulerColor(int n) const { return m_Color[n - 1]; }
  int CornerKind(int n) const { return m_nCornerKind[n - 1]; }
  // h: the leg along the top or bottom edge (the radius of a rounded
  // corner); v: the leg along the left or right edge.
  double CornerH(int n) const { return m_dCorner[n - 1][0]; }
  double CornerV(int n) const { return m_dCorner[n - 1][1]; }
  const CCmykColor& AreaColor() const { return m_AreaColor; }

 private:
  // The line tags of ruler n: its width and colour, always solid.
  void WriteRulerTags(int n) const;
  // The edges one after the other, joined into open polylines where two
  // neighbouring edges have the same width.
  void TraceEdges(double a, double b, double c, double d) const;
  // Corner n at (x, y) inside an open polyline: the arc of a rounded
  // corner, then the point where the next edge starts.
  void DrawCorner(int n, double x, double y) const;
  bool SameWidth(int r1, int r2) const { return m_dWidth[r1 - 1] == m_dWidth[r2 - 1]; }

  uint8_t m_bPresent[kRulers] = {};
  uint8_t m_nRulerType[kRulers] = {};  // kept as given; drawing does not read it
  double m_dWidth[kRulers] = {};
  CCmykColor m_Color[kRulers];
  CCmykColor m_AreaColor;
  uint8_t m_nCornerKind[kCorners] = {};
  double m_dCorner[kCorners][2] = {};
};
