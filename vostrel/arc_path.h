// Arcs and ellipses of the EPS body. The Illustrator dialect has no arc
// operator, so circular arcs, ellipses and elliptic arcs become cubic
// Bezier curves ("c" lines):
// - a circular arc is one to four pieces of at most 90 degrees, each fitted
//   so that the point at a quarter of it lies on the circle;
// - an ellipse is six pieces of 60 degrees;
// - an elliptic arc is cut out of a table of 360 one-degree pieces of the
//   whole ellipse, with short straight pieces from and to its exact ends.
// The writers only build the path; the body writer paints it (except the
// stroked arc of mode 0). Lengths are millimetres, written as points with
// up to four decimals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "attributes.h"

class CEpsFile;

struct PointD {
    double x = 0.0;
    double y = 0.0;
};

// The pieces of a circular arc: the angle of each piece, how many, and the
// rotation that turns the first unit piece onto the arc's start.
struct ArcPieces {
    double pieceAngle = 0.0;
    int count = 1;
    double firstRotation = 0.0;
};
ArcPieces ArcSegments(double start, double end, bool reversed);

// One unit-circle piece of angle a (degrees), symmetric about the upward
// y axis: its four Bezier points, counter-clockwise or, reversed,
// clockwise.
std::array<PointD, 4> UnitArcBezier(double angle, bool reversed);

// What a circular arc's path takes from its angles alone: its pieces, the
// unit piece, and the rotation of each piece as cosine and sine.
struct ArcShape {
    ArcPieces pieces;
    std::array<PointD, 4> unit;
    std::array<double, 4> cosines{};
    std::array<double, 4> sines{};
};
ArcShape MakeArcShape(double start, double end, bool reversed);

// The shapes of the angle pairs drawn most recently: circles, the corner
// arcs of a page and its rules repeat their angles, and the sines and
// cosines are the costly part of an arc. The body writer keeps one per
// conversion. A new pair replaces the one used longest ago, so that arcs
// of one-off angles between them do not push out the shapes that repeat.
class ArcShapeCache {
public:
    const ArcShape& Get(double start, double end, bool reversed);

private:
    struct Entry {
        double start = 0.0;
        double end = 0.0;
        bool reversed = false;
        std::uint64_t lastUse = 0;
        ArcShape shape;
    };
    static constexpr std::size_t kSize = 4;
    std::array<Entry, kSize> m_Entries;
    std::size_t m_nUsed = 0;
    std::uint64_t m_nUses = 0;
};

// The circular arc path. Mode 0 starts with "m" and ends with "S"; mode 1
// starts with "m" and is not painted; mode 2 or more continues a polyline
// (no "m", no paint).
void WriteArc(const ArcValues& arc, CEpsFile& body, int mode, ArcShapeCache& shapes);
void WriteArc(const ArcValues& arc, CEpsFile& body, int mode);

// The 3n + 1 Bezier points of a whole ellipse in n pieces (point 3k at
// parametric angle k * 360 / n), rotated by f degrees and moved to the
// centre when transform is set, else only scaled by the radii.
void EllipseBezierPoints(double rx, double ry, double f, double cx, double cy, int n, std::vector<PointD>& out,
                         bool transform);

// The closed path of a whole ellipse: "m" and six "c" lines.
void WriteEllipse(const EllipseValues& e, CEpsFile& body);

// The piece end of the 1081-point table of an unrotated ellipse nearest
// to the point at angle on the arc's side of it: its index, the exact point
// on the ray at that angle, and its distance (|dx| + |dy|).
struct NearestPoint {
    int index = 0;
    PointD exact;
    double distance = 0.0;
};
NearestPoint NearestArcPoint(double angle, double rx, double ry, const std::vector<PointD>& table, bool isStart);

// The open path of an elliptic arc; a whole turn is the whole ellipse.
void WriteEllipseArc(const EllipseValues& e, CEpsFile& body);

// Brings an angle into 0..360 (360 itself stays) as repeated adding or
// subtracting of 360 would.
double NormalizeAngle(double degrees);
