#include "body_writer.h"

#include <algorithm>
#include <array>

#include "arc_path.h"
#include "attributes.h"
#include "eps_environment.h"
#include "eps_file.h"
#include "placed_art.h"
#include "text_writer.h"

namespace {

// The operator line of a chosen colour (1) or tint (2): its operand and
// op, formed in place.
void WriteColourLine(CEpsFile& body, int choice, const CColorTbl* colour, const CTintTbl* tint, char op) {
    static_assert(CColorTbl::kFractionsRoom >= CTintTbl::kValueRoom);
    char line[CColorTbl::kFractionsRoom + 2];
    char* p = choice == 1 ? colour->WriteFractions(line) : tint->WriteValue(line);
    *p++ = ' ';
    *p++ = op;
    body.WriteLine(std::string_view(line, static_cast<std::size_t>(p - line)));
}

}  // namespace

int CEpsBodyWriter::WriteDrawState(CAttriButes& reader, CEpsFile& body, char mode) {
    int fill = 0;
    int line = 0;
    const CColorTbl* lineColour = nullptr;
    const CTintTbl* lineTint = nullptr;
    if (mode == 'A') {
        const CColorTbl* colour = nullptr;
        const CTintTbl* tint = nullptr;
        fill = reader.SelectAreaColor(colour, tint);
        if (fill == 0) {
            mode = 'L';
        } else {
            if (fill == 1 || fill == 2) {
                // A tint counts as not black.
                const bool black = fill == 1 && colour->IsBlack();
                // Gray, width and dash lines name no process colour.
                body.WritePathLine(black ? "0 g" : "1 g");
                reader.SetGrayState(black ? 0 : 1);
                WriteColourLine(body, fill, colour, tint, 'k');
            }
            line = reader.SelectLineColor(lineColour, lineTint, false);
            if (line != 0) mode = 'L';
        }
    }
    if (mode == 'L') {
        bool widthChanged = false;
        const std::string_view width = reader.GetWidthLine(widthChanged);
        if (widthChanged || reader.GetGrayState() == 0) body.WritePathLine(width);
        char dashRoom[CLtypeTbl::kDashRoom];
        const std::string_view dash = reader.GetDashLine(dashRoom);
        if (!dash.empty()) body.WritePathLine(dash);
        // An unset line colour falls back to black once.
        if (line == 0) line = reader.SelectLineColor(lineColour, lineTint, true);
        if (line == 1 || line == 2) WriteColourLine(body, line, lineColour, lineTint, 'K');
    }
    return fill != 0 && line != 0 ? kFillStroke : fill;
}

void CEpsBodyWriter::Paint(CAttriButes& reader, CEpsFile& body, int paint, bool closed) {
    body.EndPath(paint, closed ? 1 : 0, m_State.m_nClipGroup, reader.IsDash99() ? 1 : 0);
}

int CEpsBodyWriter::WriteRecord(CAttriButes& reader, CEpsFile& body) {
    const std::uint32_t kind = reader.GetKind();
    switch (kind) {
        case kKindLine: {
            double x0, y0, x1, y1;
            reader.GetPoint0(x0, y0);
            reader.GetPoint1(x1, y1, true);
            body.MoveTo(x0, y0);
            WriteDrawState(reader, body, 'L');
            body.LineStroke(x1, y1, reader.IsDash99() ? 1 : 0);
            reader.ClearFigure();
            return 0;
        }
        case kKindArc:
            WriteDrawState(reader, body, 'L');
            WriteArc(reader.GetArcValues(), body, 0, m_State.m_ArcShapes);
            reader.ClearFigure();
            return 0;
        case kKindCircle: {
            const int paint = WriteDrawState(reader, body, 'A');
            WriteArc(reader.GetArcValues(), body, 1, m_State.m_ArcShapes);
            Paint(reader, body, paint, true);
            reader.ClearFigure();
            return 0;
        }
        case kKindEllipseArc: {
            const int paint = WriteDrawState(reader, body, 'A');
            WriteEllipseArc(reader.GetEllipseValues(), body);
            Paint(reader, body, paint, false);
            reader.ClearFigure();
            return 0;
        }
        case kKindEllipse: {
            const int paint = WriteDrawState(reader, body, 'A');
            WriteEllipse(reader.GetEllipseValues(), body);
            Paint(reader, body, paint, true);
            reader.ClearFigure();
            return 0;
        }
        case kKindRoundRect: {
            const int paint = WriteDrawState(reader, body, 'A');
            WriteRoundRect(reader, body);
            Paint(reader, body, paint, true);
            reader.ClearFigure();
            return 0;
        }
        case kKindText: {
            const int counter = m_State.m_nTextCount++;
            const int r = g_EpsEnv.GetBaseLineMode()
                              ? WriteBaseLineText(reader, body, m_State, counter, g_EpsEnv.GetBaseLineName())
                              : WriteText(reader, body, m_State, counter, 0);
            if (r < 0) return -1;
            reader.ClearFigure();
            reader.ClearOutline();
            return 0;
        }
        case kKindPolyline:
            // A line inside an open polyline that is no vertex (an empty
            // line, a tag) leaves the kind as the head left it: the path
            // goes on, one path painted once.
            if (!reader.Record().TakePolyHead() && m_State.m_nPolyCount != 0) return 0;
            m_State.m_nPolyPaint = WriteDrawState(reader, body, 'A');
            m_State.m_nPolyCount = 1;
            return 0;
        case kKindPolyline | kKindVertex:
            // Without its begin record a polyline has no path to add to.
            if (m_State.m_nPolyCount != 0) {
                double x, y;
                reader.GetPoint0(x, y);
                if (m_State.m_nPolyCount == 1) body.MoveTo(x, y);
                else body.LineTo(x, y);
                ++m_State.m_nPolyCount;
            }
            reader.ClearFigure();
            return 0;
        case kKindPolyline | kKindArc:
            if (m_State.m_nPolyCount != 0) {
                WriteArc(reader.GetArcValues(), body, m_State.m_nPolyCount, m_State.m_ArcShapes);
                ++m_State.m_nPolyCount;
            }
            reader.ClearFigure();
            return 0;
        case kKindPolyEnd:
            if (m_State.m_nPolyCount != 0) Paint(reader, body, m_State.m_nPolyPaint, reader.IsClosed());
            m_State.m_nPolyCount = 0;
            reader.ClearPolyEnd();
            return 0;
        case kKindImage:
            WriteImage(reader, body);
            return 0;
        case kKindClip:
            // A group still open (its figure never came) is not opened twice.
            if (!m_State.m_nClipGroup) body.WriteLine("q");
            m_State.m_nClipGroup = 1;
            reader.ClearClip();
            return 0;
        default:
            if (kind == kKindClipEnd) {
                // A group whose image never came ends here, so that what
                // follows is drawn, not clipped away; an image closed it
                // already otherwise.
                if (m_State.m_nClipGroup) body.WriteLine("Q");
                m_State.m_nClipGroup = 0;
                reader.ClearFigure();
                return 0;
            }
            // Outside every block a combination of figures can never be
            // drawn (a vertex alone, two figures met after a block): it is
            // dropped, so that the figures after it are drawn.
            if ((kind & kKindBlockBits) == 0) {
                reader.ClearFigure();
                reader.ClearPolyEnd();
            }
            return 0;
    }
}

// The placed file, then what follows every placed image: the clip group
// closes, the colours, the gray fill and the line width are stated again,
// and the next text object writes its full default state.
void CEpsBodyWriter::WriteImage(CAttriButes& reader, CEpsFile& body) {
    if (reader.GetImageKind() == 2) MergePlacedArt(reader, body, m_State);
    else WritePlacedEps(reader, body);
    if (m_State.m_nClipGroup) {
        body.WriteLine("Q");
        m_State.m_nClipGroup = 0;
    }
    reader.ClearFigure();
    const std::string colours = reader.GetImageColorOps();
    body.WriteLine(colours);
    body.WriteLine("0 0 0 1 k");
    body.WriteLine("0 0 0 1 K");
    body.WriteLine(colours == "0 0 0 0 K" ? "1 g" : "0 g");
    reader.SetGrayState(1);
    reader.NoteFillWritten();
    reader.NoteStrokeWritten();
    std::string width;
    reader.GetWidthOp(width);
    body.WriteLine(width + " w");
    m_State.m_nTextCount = 0;
}

// A rounded rectangle: the rectangle of its first and third corner point,
// each corner rounded by the radius given for its point (at most half the
// shorter side), as one closed path counter-clockwise from the lower left.
void CEpsBodyWriter::WriteRoundRect(CAttriButes& reader, CEpsFile& body) {
    const CDrawRecord& rec = reader.Record();
    double x1, y1, x2, y2;
    reader.GetPoint0(x1, y1);
    x2 = rec.Number(CDrawRecord::kX2) + g_EpsEnv.GetOffsetX();
    y2 = rec.Number(CDrawRecord::kY2) + g_EpsEnv.GetOffsetY();
    const double lx = std::min(x1, x2), ux = std::max(x1, x2);
    const double ly = std::min(y1, y2), uy = std::max(y1, y2);
    const double limit = std::min(ux - lx, uy - ly) / 2;
    // The radius of the corner at (x, y) is the radius of the point that
    // stands there, the points and their radii in the same order wherever
    // the first point stands and whichever way they go round (a page the
    // job driver turns onto its sheet starts at another corner). A corner
    // no point stands at takes its radius by its place against the first
    // point: (x1, y1), (x2, y1), (x2, y2), (x1, y2).
    const int points = std::min(rec.m_nRectPoints, 4);
    auto radius = [&](double x, double y) {
        int point = -1;
        for (int i = 0; i < points && point < 0; ++i) {
            const auto at = static_cast<CDrawRecord::Field>(CDrawRecord::kX0 + 2 * i);
            if (rec.Number(at) + g_EpsEnv.GetOffsetX() == x &&
                rec.Number(static_cast<CDrawRecord::Field>(at + 1)) + g_EpsEnv.GetOffsetY() == y)
                point = i;
        }
        if (point < 0) {
            const bool atX1 = x == x1;
            const bool atY1 = y == y1;
            point = atY1 ? (atX1 ? 0 : 1) : (atX1 ? 3 : 2);
        }
        return std::clamp(rec.m_dRectRadii[static_cast<std::size_t>(point)], 0.0, std::max(limit, 0.0));
    };
    const double rLL = radius(lx, ly), rLR = radius(ux, ly), rUR = radius(ux, uy), rUL = radius(lx, uy);
    auto corner = [&](double cx, double cy, double r, double from) {
        if (r > 0) WriteArc(ArcValues{from, from + 90, cx, cy, r, false}, body, 2, m_State.m_ArcShapes);
    };
    body.MoveTo(lx + rLL, ly);
    body.LineTo(ux - rLR, ly);
    corner(ux - rLR, ly + rLR, rLR, 270);
    body.LineTo(ux, uy - rUR);
    corner(ux - rUR, uy - rUR, rUR, 0);
    body.LineTo(lx + rUL, uy);
    corner(lx + rUL, uy - rUL, rUL, 90);
    body.LineTo(lx, ly + rLL);
    corner(lx + rLL, ly + rLL, rLL, 180);
}

void CEpsBodyWriter::EndPage(CEpsFile& body) {
    if (m_State.m_nClipGroup) body.WriteLine("Q");
    m_State.m_nClipGroup = 0;
    m_State.m_nPolyCount = 0;
    m_State.m_nPolyPaint = 0;
}
