/*
 * Reads the RULER, CORNER and AREACOLOR lines into fixed arrays indexed by the definition's
 * numbers minus one, and writes the frame into the global page file. Draw paints the area fill
 * first, unless only lines are wanted. It then takes one of three paths: a single rectangle when
 * all four edges exist and no corner is cut; a rounded rectangle alone when any radius value is
 * nonzero; otherwise TraceEdges, which joins neighbouring edges of equal width into polylines,
 * with DrawCorner inserting each corner's points. Centre lines and diagonals follow only on the
 * first and third paths.
 */
#include "layout/rules/ruler_frame.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace {

// Rulers and corners by the definition's numbers.
enum : int { kTop = 1, kMiddleH = 2, kBottom = 3, kLeft = 4, kMiddleV = 5, kRight = 6 };
enum : int { kUpperLeft = 1, kUpperRight = 2, kLowerLeft = 3, kLowerRight = 4 };

int IntTok(const CDefParser* parser, int i) { return StrToInt(parser->Tok(i)); }
double NumTok(const CDefParser* parser, int i) { return StrToDbl(parser->Tok(i)); }

}  // namespace

bool CRulerFrame::Accepts(const CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_RULER: {
      const int n = IntTok(parser, 0);
      // RULER 9 is refused, and so is a RULER 3 line with only six values.
      return parser->TokCount() >= 7 && n >= 1 && n <= kRulers;
    }
    case ATR_CORNER: {
      const int n = IntTok(parser, 0);
      return parser->TokCount() >= 4 && n >= 1 && n <= kCorners;
    }
    case ATR_AREACOLOR:
      return true;
    default:
      return false;
  }
}

void CRulerFrame::SetAttr(const CDefParser* parser) {
  if (!Accepts(parser)) return;
  // Ruler numbers 1-8 and corner numbers 1-4 become array indexes 0-7 and 0-3; Accepts has already
  // bounded them.
  const int i = IntTok(parser, 0) - 1;
  switch (parser->Code()) {
    case ATR_AREACOLOR:
      m_AreaColor.ReadColor(parser->Value());
      break;
    case ATR_CORNER:
      // A CORNER line gives the kind and then the h and v legs.
      m_nCornerKind[i] = static_cast<uint8_t>(IntTok(parser, 1));
      m_dCorner[i][0] = NumTok(parser, 2);
      m_dCorner[i][1] = NumTok(parser, 3);
      break;
    case ATR_RULER:
      m_bPresent[i] = 1;
      m_nRulerType[i] = static_cast<uint8_t>(IntTok(parser, 1));
      m_dWidth[i] = NumTok(parser, 2);
      // Tokens 3 to 6 are the C, M, Y and K values.
      m_Color[i].SetCmyk(IntTok(parser, 3), IntTok(parser, 4), IntTok(parser, 5),
                         IntTok(parser, 6));
      break;
    default:
      break;
  }
}

void CRulerFrame::WriteRulerTags(int n) const {
  // A ruler is solid whatever dash an earlier rule left in the page file.
  g_OutFile.WriteLaTags(m_dWidth[n - 1], 0, nullptr, nullptr, &m_Color[n - 1]);
}

int CRulerFrame::Draw(double a, double b, double c, double d, CdbKeisen::Layer layer) const {
  // The fill goes out before any line, so the lines are painted over it.
  if (m_AreaColor.IsSet() && layer != CdbKeisen::Layer::kLines) {
    g_OutFile.WriteAaCl(&m_AreaColor);
    g_OutFile.WritePlRect(a, b, c, d, nullptr, 1);
  }
  // An areas-only pass stops after the fill.
  if (layer == CdbKeisen::Layer::kAreas) return 0;
  // The radius record of the whole rectangle: its third value is corner
  // 1's second value (stored frames were drawn with it).
  const double radii[4] = {CornerH(kLowerLeft), CornerH(kLowerRight), CornerV(kUpperLeft),
                           CornerH(kUpperLeft)};
  bool anyCut = false;
  // A single cut corner is enough to rule out the one-rectangle path.
  for (int n = 1; n <= kCorners; ++n) anyCut = anyCut || CornerKind(n) == kCutCorner;
  const bool whole = HasRuler(kTop) && HasRuler(kBottom) && HasRuler(kLeft) && HasRuler(kRight);
  // The rectangle path still passes the radius values, so a frame with all four edges can be drawn
  // with rounded corners.
  if (whole && !anyCut) {
    // One rectangle in ruler 1's width and colour.
    WriteRulerTags(kTop);
    g_OutFile.WriteRt(a, b, c, d, radii, 0);
  } else if (radii[0] != 0.0 || radii[1] != 0.0 || radii[2] != 0.0 || radii[3] != 0.0) {
    // A rounded rectangle in the page file's current line attributes, and
    // nothing else.
    g_OutFile.WriteRt(a, b, c, d, radii, 0);
    return 0;
  } else {
    // Edges are traced one by one only when every radius value is 0.
    TraceEdges(a, b, c, d);
  }
  const double midX = (a + c) / 2, midY = (b + d) / 2;
  if (HasRuler(kMiddleH)) {
    WriteRulerTags(kMiddleH);
    g_OutFile.WriteL(a, midY, c, midY, 0);
  }
  if (HasRuler(kMiddleV)) {
    WriteRulerTags(kMiddleV);
    g_OutFile.WriteL(midX, b, midX, d, 0);
  }
  // Ruler 7 runs from the upper left (a, d) to the lower right (c, b).
  if (HasRuler(7)) {
    WriteRulerTags(7);
    g_OutFile.WriteL(a, d, c, b, 0);
  }
  // Ruler 8 runs from the lower left (a, b) to the upper right (c, d).
  if (HasRuler(8)) {
    WriteRulerTags(8);
    g_OutFile.WriteL(a, b, c, d, 0);
  }
  return 0;
}

void CRulerFrame::TraceEdges(double a, double b, double c, double d) const {
  // Counter-clockwise from the lower left: bottom, right, top, left. An
  // edge that continues an open polyline is drawn in the attributes of the
  // edge that opened it.
  bool open = false;
  // Only a rounded or cut corner shortens the edges that meet at it.
  auto has = [this](int n) { return CornerKind(n) != kPlainCorner; };
  if (HasRuler(kBottom)) {
    // The bottom starts past the lower-left leg only when the left edge will end there in the same
    // width. With a round corner 3 of h = 2, the bottom starts at a + 2.
    const double off =
        HasRuler(kLeft) && has(kLowerLeft) && SameWidth(kLeft, kBottom) ? CornerH(kLowerLeft) : 0.0;
    WriteRulerTags(kBottom);
    // When joined, the bottom stops short of corner 4 by its h leg, and DrawCorner continues from
    // there.
    if (HasRuler(kRight) && SameWidth(kRight, kBottom)) {
      g_OutFile.WritePlBegin(0, 0);
      g_OutFile.WritePt(a + off, b);
      g_OutFile.WritePt(c - (has(kLowerRight) ? CornerH(kLowerRight) : 0.0), b);
      open = true;
    } else {
      g_OutFile.WriteL(a + off, b, c, b, 0);
    }
  }
  if (HasRuler(kRight)) {
    // Corner 4's arc and its end point carry the open polyline onto the right edge.
    if (open) DrawCorner(kLowerRight, c, b);
    const bool join = HasRuler(kTop) && SameWidth(kTop, kRight);
    // The right edge ends below the top by corner 2's v leg only if the top continues the
    // polyline.
    const double e = join && has(kUpperRight) ? CornerV(kUpperRight) : 0.0;
    if (!open) {
      WriteRulerTags(kRight);
      if (join) {
        g_OutFile.WritePlBegin(0, 0);
        g_OutFile.WritePt(c, b);
        open = true;
      } else {
        g_OutFile.WriteL(c, b, c, d, 0);
      }
    }
    if (open) {
      g_OutFile.WritePt(c, d - e);
      // When the next edge does not join, the polyline is closed at this edge's end.
      if (!join) {
        g_OutFile.WritePlEnd();
        open = false;
      }
    }
  }
  if (HasRuler(kTop)) {
    if (open) DrawCorner(kUpperRight, c, d);
    // The top and left edges follow the same pattern, with corners 1 and 3.
    const bool join = HasRuler(kLeft) && SameWidth(kLeft, kTop);
    const double e = join && has(kUpperLeft) ? CornerH(kUpperLeft) : 0.0;
    if (!open) {
      WriteRulerTags(kTop);
      if (join) {
        g_OutFile.WritePlBegin(0, 0);
        g_OutFile.WritePt(c, d);
        open = true;
      } else {
        g_OutFile.WriteL(a, d, c, d, 0);
      }
    }
    if (open) {
      g_OutFile.WritePt(a + e, d);
      if (!join) {
        g_OutFile.WritePlEnd();
        open = false;
      }
    }
  }
  if (HasRuler(kLeft)) {
    if (open) DrawCorner(kUpperLeft, a, d);
    const bool join = HasRuler(kBottom) && SameWidth(kBottom, kLeft);
    const double e = join && has(kLowerLeft) ? CornerV(kLowerLeft) : 0.0;
    if (!open) {
      WriteRulerTags(kLeft);
      if (join) {
        g_OutFile.WritePlBegin(0, 0);
        g_OutFile.WritePt(a, d);
        open = true;
      } else {
        g_OutFile.WriteL(a, b, a, d, 0);
      }
    }
    if (open) {
      g_OutFile.WritePt(a, b + e);
      if (!join) {
        g_OutFile.WritePlEnd();
        open = false;
      }
    }
  }
  // A polyline still open here came down the left edge. Corner 3 closes it at (a + its h leg, b),
  // the point where the bottom began.
  if (open) {
    DrawCorner(kLowerLeft, a, b);
    g_OutFile.WritePlEnd();
  }
}

void CRulerFrame::DrawCorner(int n, double x, double y) const {
  const int kind = CornerKind(n);
  // A cut corner's legs: the lower right and upper left take their second
  // value, the other two their first.
  double r = 0.0;
  // A round corner uses its h leg as the radius. A cut corner takes one leg, chosen per corner.
  if (kind == kRoundCorner) {
    r = CornerH(n);
  } else if (kind == kCutCorner) {
    r = n == kLowerRight || n == kUpperLeft ? CornerV(n) : CornerH(n);
  }
  // A cut corner writes no arc: the straight step to the next point forms the chamfer. A plain
  // corner has r = 0, so the point is the corner itself.
  const bool arc = kind == kRoundCorner;
  switch (n) {
    case kLowerRight:
      // Round corner 4 with r = 2 at (c, b): the arc is centred at (c - 2, b + 2) and runs from
      // 270 to 360 degrees, then the point (c, b + 2) starts the right edge.
      if (arc) g_OutFile.WriteA(x - r, y + r, r, 270, 360, 0);
      g_OutFile.WritePt(x, y + r);
      break;
    case kUpperRight:
      if (arc) g_OutFile.WriteA(x - r, y - r, r, 0, 90, 0);
      g_OutFile.WritePt(x - r, y);
      break;
    case kUpperLeft:
      if (arc) g_OutFile.WriteA(x + r, y - r, r, 90, 180, 0);
      g_OutFile.WritePt(x, y - r);
      break;
    // Corner 3, the lower left, is the only number TraceEdges sends here.
    default:
      if (arc) g_OutFile.WriteA(x + r, y + r, r, 180, 270, 0);
      g_OutFile.WritePt(x + r, y);
      break;
  }
}
