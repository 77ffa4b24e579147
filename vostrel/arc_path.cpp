#include "arc_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "eps_file.h"
#include "eps_number.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRad = kPi / 180.0;
// The table of an elliptic arc: 360 one-degree pieces.
constexpr int kTablePieces = 360;
constexpr int kTableEnd = 3 * kTablePieces;  // 1080, the closing point
// A piece end within this distance (mm) of an arc's exact end is its end.
constexpr double kSnap = 0.1;
// Room for the rounding of the table when comparing with an exact point.
constexpr double kEps = 1e-9;

// A line of K points ("x y" in points with four decimals each) and its
// operator, formed in the body's buffer where it has the room and the
// numbers are of the common case, else here and then written.
template <std::size_t K>
void PairLine(CEpsFile& body, const PointD (&points)[K], char op) {
    double mm[2 * K];
    for (std::size_t k = 0; k < K; ++k) {
        mm[2 * k] = points[k].x;
        mm[2 * k + 1] = points[k].y;
    }
    if (char* const room = body.LineRoom(FastRowRoom(2 * K) + 1)) {
        if (char* p = WriteMmToPtRowFast<4>(room, mm)) {
            *p++ = op;
            body.EndLine(p);
            return;
        }
    }
    char line[2 * K * (kMaxFixedText + 1) + 1];
    char* p = WriteMmToPtRow<4>(line, mm);
    *p++ = op;
    body.WritePathLine(std::string_view(line, static_cast<std::size_t>(p - line)));
}

void MoveLine(CEpsFile& body, const PointD& p) { PairLine(body, {p}, 'm'); }

void Curve(CEpsFile& body, const PointD& a, const PointD& b, const PointD& c) { PairLine(body, {a, b, c}, 'c'); }

// A straight piece as a curve with its control points at one and two
// thirds of the way.
void StraightCurve(CEpsFile& body, const PointD& from, const PointD& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    Curve(body, {from.x + dx / 3, from.y + dy / 3}, {from.x + 2 * dx / 3, from.y + 2 * dy / 3}, to);
}

// The unit points of a whole ellipse in n pieces.
std::vector<PointD> MakeUnitEllipse(int n) {
    const double d = 2 * kPi / n;
    const double cd = std::cos(d), sd = std::sin(d);
    const double ch = std::cos(d / 2), sh = std::sin(d / 2);
    // k = 4/3 tan(d/4), in the form the control points have always been
    // computed in.
    const double bend = 4 * cd * (cd + 1 - 2 * ch) / sd / 3;
    std::vector<PointD> out(static_cast<std::size_t>(3 * n + 1));
    out[0] = {1, 0};
    out[1] = {1, -bend + 4 * (2 * sh - sd) / 3};
    out[2] = {8 * ch / 3 - cd / 3 - 4.0 / 3, bend + sd};
    for (std::size_t i = 3; i < out.size() - 1; ++i) {
        const PointD& p = out[i - 3];
        out[i] = {cd * p.x - sd * p.y, sd * p.x + cd * p.y};
    }
    out.back() = {1, 0};
    return out;
}

// The ellipse (six pieces) and the table of elliptic arcs are made once.
const std::vector<PointD>& UnitSixPieces() {
    static const std::vector<PointD> points = MakeUnitEllipse(6);
    return points;
}

const std::vector<PointD>& UnitTable() {
    static const std::vector<PointD> points = MakeUnitEllipse(kTablePieces);
    return points;
}

}  // namespace

double NormalizeAngle(double degrees) {
    if (degrees > 360) {
        double r = std::fmod(degrees, 360.0);
        return r == 0 ? 360 : r;
    }
    if (degrees < 0) {
        double r = std::fmod(degrees, 360.0);
        return r < 0 ? r + 360 : 0.0;
    }
    return degrees;
}

ArcPieces ArcSegments(double start, double end, bool reversed) {
    start = NormalizeAngle(start);
    end = NormalizeAngle(end);
    double sweep = reversed ? start - end : end - start;
    if ((reversed && end > start) || (!reversed && start > end)) sweep += 360;
    ArcPieces p;
    p.count = sweep > 270 ? 4 : sweep > 180 ? 3 : sweep > 90 ? 2 : 1;
    p.pieceAngle = sweep / p.count;
    p.firstRotation = reversed ? start - (p.pieceAngle / 2 + 90) : start - (90 - p.pieceAngle / 2);
    return p;
}

std::array<PointD, 4> UnitArcBezier(double angle, bool reversed) {
    const double h = angle / 2 * kRad;
    const double s = std::sin(h), c = std::cos(h);
    // The control height puts the middle of the curve on the circle; the
    // control offset puts its quarter point there too.
    const double t = (4 - c) / 3;
    const double q = (28 * c + 36 * t) / 64;
    const double k = (64 * std::sqrt(std::max(0.0, 1 - q * q)) - 26 * s) / 18;
    if (reversed) return {PointD{-s, c}, PointD{-k, t}, PointD{k, t}, PointD{s, c}};
    return {PointD{s, c}, PointD{k, t}, PointD{-k, t}, PointD{-s, c}};
}

ArcShape MakeArcShape(double start, double end, bool reversed) {
    ArcShape shape;
    shape.pieces = ArcSegments(start, end, reversed);
    shape.unit = UnitArcBezier(shape.pieces.pieceAngle, reversed);
    double rotation = shape.pieces.firstRotation;
    for (int i = 0; i < shape.pieces.count; ++i) {
        shape.cosines[static_cast<std::size_t>(i)] = std::cos(rotation * kRad);
        shape.sines[static_cast<std::size_t>(i)] = std::sin(rotation * kRad);
        rotation += reversed ? -shape.pieces.pieceAngle : shape.pieces.pieceAngle;
    }
    return shape;
}

const ArcShape& ArcShapeCache::Get(double start, double end, bool reversed) {
    ++m_nUses;
    for (std::size_t i = 0; i < m_nUsed; ++i) {
        Entry& e = m_Entries[i];
        if (e.start == start && e.end == end && e.reversed == reversed) {
            e.lastUse = m_nUses;
            return e.shape;
        }
    }
    std::size_t slot = m_nUsed;
    if (m_nUsed < kSize) {
        ++m_nUsed;
    } else {
        slot = 0;
        for (std::size_t i = 1; i < kSize; ++i)
            if (m_Entries[i].lastUse < m_Entries[slot].lastUse) slot = i;
    }
    Entry& e = m_Entries[slot];
    e.start = start;
    e.end = end;
    e.reversed = reversed;
    e.lastUse = m_nUses;
    e.shape = MakeArcShape(start, end, reversed);
    return e.shape;
}

void WriteArc(const ArcValues& arc, CEpsFile& body, int mode, ArcShapeCache& shapes) {
    const ArcShape& shape = shapes.Get(arc.start, arc.end, arc.reversed);
    const std::array<PointD, 4>& unit = shape.unit;
    for (int i = 0; i < shape.pieces.count; ++i) {
        const double cr = shape.cosines[static_cast<std::size_t>(i)];
        const double sr = shape.sines[static_cast<std::size_t>(i)];
        auto at = [&](const PointD& u) {
            return PointD{arc.cx + arc.radius * (cr * u.x - sr * u.y), arc.cy + arc.radius * (sr * u.x + cr * u.y)};
        };
        if (i == 0 && mode < 2) MoveLine(body, at(unit[0]));
        Curve(body, at(unit[1]), at(unit[2]), at(unit[3]));
    }
    if (mode == 0) body.WritePathLine("S");
}

void WriteArc(const ArcValues& arc, CEpsFile& body, int mode) {
    ArcShapeCache shapes;
    WriteArc(arc, body, mode, shapes);
}

void EllipseBezierPoints(double rx, double ry, double f, double cx, double cy, int n, std::vector<PointD>& out,
                         bool transform) {
    if (n < 1) n = 1;
    std::vector<PointD> made;
    if (n != 6 && n != kTablePieces) made = MakeUnitEllipse(n);
    const std::vector<PointD>& unit = n == 6 ? UnitSixPieces() : n == kTablePieces ? UnitTable() : made;
    out.resize(unit.size());
    const double cf = std::cos(f * kRad), sf = std::sin(f * kRad);
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const PointD& u = unit[i];
        out[i] = transform ? PointD{cx + cf * rx * u.x - sf * ry * u.y, cy + cf * ry * u.y + sf * rx * u.x}
                           : PointD{rx * u.x, ry * u.y};
    }
}

void WriteEllipse(const EllipseValues& e, CEpsFile& body) {
    // EllipseBezierPoints with six pieces, point by point as written.
    const std::vector<PointD>& unit = UnitSixPieces();
    const double cf = std::cos(e.rotation * kRad), sf = std::sin(e.rotation * kRad);
    auto at = [&](std::size_t i) {
        const PointD& u = unit[i];
        return PointD{e.cx + cf * e.rx * u.x - sf * e.ry * u.y, e.cy + cf * e.ry * u.y + sf * e.rx * u.x};
    };
    MoveLine(body, at(0));
    for (std::size_t i = 1; i + 2 < unit.size(); i += 3) Curve(body, at(i), at(i + 1), at(i + 2));
}

NearestPoint NearestArcPoint(double angle, double rx, double ry, const std::vector<PointD>& table, bool isStart) {
    if (angle > 360) angle = NormalizeAngle(angle);
    NearestPoint r;
    const double t = std::tan(angle * kRad);
    double x = std::sqrt(1 / (1 / (rx * rx) + t * t / (ry * ry)));
    if (angle > 90 && angle < 270) x = -x;
    r.exact = {x, t * x};
    if (angle == 0 || angle == 360 || angle == 90 || angle == 180 || angle == 270) {
        r.index = angle == 360 ? 0 : static_cast<int>(angle) * 3;
        return r;
    }
    // Piece ends on the arc's side of the exact point: further along the
    // arc for its start, before it for its end.
    const bool smallerX = isStart == (angle < 180);
    bool found = false;
    for (int i = 0; i <= kTableEnd && static_cast<std::size_t>(i) < table.size(); i += 3) {
        const PointD& p = table[static_cast<std::size_t>(i)];
        if (smallerX ? p.x > x + kEps : p.x < x - kEps) continue;
        const double d = std::fabs(p.x - x) + std::fabs(p.y - r.exact.y);
        if (!found || d < r.distance) {
            r.index = i;
            r.distance = d;
            found = true;
        }
    }
    return r;
}

void WriteEllipseArc(const EllipseValues& e, CEpsFile& body) {
    double start = NormalizeAngle(e.start);
    double end = NormalizeAngle(e.end);
    if (start > end) end += 360;
    // A whole turn (0 to 360 among them) is the whole ellipse.
    if (e.start == e.end || end - start == 360 || end == start) {
        WriteEllipse(e, body);
        return;
    }
    std::vector<PointD> table;
    EllipseBezierPoints(e.rx, e.ry, 0, 0, 0, kTablePieces, table, false);
    const NearestPoint s = NearestArcPoint(start, e.rx, e.ry, table, true);
    const NearestPoint en = NearestArcPoint(end, e.rx, e.ry, table, false);
    const double cf = std::cos(e.rotation * kRad), sf = std::sin(e.rotation * kRad);
    auto place = [&](const PointD& p) { return PointD{e.cx + cf * p.x - sf * p.y, e.cy + sf * p.x + cf * p.y}; };
    auto tableAt = [&](int i) { return place(table[static_cast<std::size_t>(i)]); };

    int last = en.index;
    if (last < s.index) {
        if (s.index - last <= 3 && end - start < 180) {
            // Both ends lie within one piece: the arc is the straight piece
            // between them.
            const PointD from = place(s.exact);
            body.MoveTo(from.x, from.y);
            StraightCurve(body, from, place(en.exact));
            return;
        }
        last += kTableEnd;
    }
    bool moveDue = true;
    PointD current = tableAt(s.index);
    if (s.distance > kSnap) {
        const PointD from = place(s.exact);
        body.MoveTo(from.x, from.y);
        StraightCurve(body, from, current);
        moveDue = false;
    }
    for (int j = s.index + 1; j < last; j += 3) {
        const int k = j > kTableEnd ? j - kTableEnd : j;
        if (moveDue) {
            MoveLine(body, tableAt(k - 1));
            moveDue = false;
        }
        current = tableAt(k + 2);
        Curve(body, tableAt(k), tableAt(k + 1), current);
    }
    if (en.distance > kSnap) {
        if (moveDue) MoveLine(body, current);
        StraightCurve(body, current, place(en.exact));
    }
}
