// Arcs and ellipses of the EPS body as Bezier curves: the piece division,
// the fit of a piece to the circle, the paths written (read back from the
// body and checked against the curves they stand for, within 1e-4).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "arc_path.h"
#include "eps_file.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// Tolerance in millimetres for points compared with the true circle or ellipse.
constexpr double kTol = 1e-4;
// The body writes points with four decimals: half a unit of the last
// place, in millimetres.
constexpr double kWritten = 0.00005 * 25.4 / 72 + 1e-9;

// One line of the written body: its operator token and the coordinate pairs before it.
struct PathOp {
    std::string op;              // "m", "c", "L", "S"
    std::vector<PointD> points;  // millimetres
};

// The body's lines as path operators, coordinates back in millimetres.
std::vector<PathOp> ReadPath(const std::string& text) {
    // Each line becomes one PathOp, even a line with no tokens, which gets an empty operator.
    std::vector<PathOp> ops;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Dropping a trailing '\r' lets lines ending in CR LF parse like plain ones.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::vector<double> numbers;
        std::string token;
        PathOp op;
        while (in >> token) {
            // A token starting with a digit or '-' is a number; any other token becomes the
            // operator, the last one winning. token[0] exists because >> never yields an empty
            // token.
            if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-') numbers.push_back(std::stod(token));
            else op.op = token;
        }
        // Numbers are paired into points and turned from points to millimetres (25.4 / 72, so 72
        // gives 25.4); an unpaired last number is ignored.
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
            op.points.push_back({numbers[i] * 25.4 / 72, numbers[i + 1] * 25.4 / 72});
        ops.push_back(op);
    }
    return ops;
}

// The cubic Bezier in Bernstein form: u = 0 gives a, u = 1 gives d.
PointD Bezier(const PointD& a, const PointD& b, const PointD& c, const PointD& d, double u) {
    const double v = 1 - u;
    return {v * v * v * a.x + 3 * v * v * u * b.x + 3 * v * u * u * c.x + u * u * u * d.x,
            v * v * v * a.y + 3 * v * v * u * b.y + 3 * v * u * u * c.y + u * u * u * d.y};
}

// Fixture whose Written runs a write step on a CEpsFile over "arc.tmp" in the scratch folder and
// returns the file's text; Flush and Close come before reading so the text holds all output.
class ArcPath : public InScratchFolder {
protected:
    template <class Write>
    std::string Written(Write write) {
        CEpsFile body(4096);
        EXPECT_NE(0, body.Open(Path("arc.tmp").c_str()));
        write(body);
        body.Flush();
        body.Close();
        return ReadFile(Path("arc.tmp"));
    }
};

// The span is cut into count equal pieces of at most 90 degrees: 0 to 91 is 2 pieces of 45.5.
// Every case fits firstRotation = start - 90 + piece / 2, or start - 90 - piece / 2 when reversed:
// 0 to 91 gives -67.25, 10 to 350 reversed gives -90.
TEST(ArcSegments, PiecesOfAtMostNinetyDegrees) {
    const struct {
        double start, end;
        bool reversed;
        int count;
        double piece, rotation;
    } cases[] = {
        {0, 90, false, 1, 90, -45},
        {0, 91, false, 2, 45.5, -67.25},
        {10, 350, true, 1, 20, -90},  // clockwise from 10 to 350: 20 degrees
        {10, 350, false, 4, 85, -37.5},
        {0, 360, false, 4, 90, -45},
        {350, 10, false, 1, 20, 270},
        {-90, 450, false, 2, 90, 225},  // brought into 0..360 first: 270 to 90
        {720, 0, false, 1, 0, 270},     // 720 counts as 360
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        ArcPieces p = ArcSegments(c.start, c.end, c.reversed);
        EXPECT_EQ(c.count, p.count);
        EXPECT_NEAR(c.piece, p.pieceAngle, 1e-12);
        EXPECT_NEAR(c.rotation, p.firstRotation, 1e-12);
    }
    // Angles far out of range are brought in without counting turns.
    ArcPieces far = ArcSegments(1e300, -1e300, false);
    EXPECT_GE(far.count, 1);
    // Infinity gives NaN, and a whole number of turns above zero stays 360 while -360 becomes 0.
    EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
    EXPECT_EQ(360.0, NormalizeAngle(720));
    EXPECT_EQ(0.0, NormalizeAngle(-360));
    EXPECT_EQ(350.0, NormalizeAngle(-10));
}

// The 90-degree unit piece runs from 45 to 135 degrees, centred on the y axis: ends (±0.7071,
// 0.7071), controls at x ±0.31414, y 1.09763.
TEST(ArcSegments, QuarterPieceLiesOnTheCircleAtItsMiddleAndQuarters) {
    std::array<PointD, 4> p = UnitArcBezier(90, false);
    const double s = std::sqrt(0.5);
    EXPECT_NEAR(s, p[0].x, kTol);
    EXPECT_NEAR(s, p[0].y, kTol);
    EXPECT_NEAR(0.31414, p[1].x, kTol);
    EXPECT_NEAR(1.09763, p[1].y, kTol);
    EXPECT_NEAR(-0.31414, p[2].x, kTol);
    EXPECT_NEAR(1.09763, p[2].y, kTol);
    EXPECT_NEAR(-s, p[3].x, kTol);
    // The ends lie on the circle by construction, so the inner samples check the control points.
    for (double u : {0.25, 0.5, 0.75}) {
        PointD q = Bezier(p[0], p[1], p[2], p[3], u);
        EXPECT_NEAR(1.0, std::hypot(q.x, q.y), kTol) << u;
    }
    // Reversed, the same points come in the opposite order.
    std::array<PointD, 4> r = UnitArcBezier(90, true);
    EXPECT_NEAR(-s, r[0].x, kTol);
    EXPECT_NEAR(-0.31414, r[1].x, kTol);
    EXPECT_NEAR(0.31414, r[2].x, kTol);
    EXPECT_NEAR(s, r[3].x, kTol);
    // Any piece angle up to 90 keeps its quarter points on the circle.
    for (double a : {1.0, 20.0, 45.5, 85.0}) {
        std::array<PointD, 4> q = UnitArcBezier(a, false);
        EXPECT_NEAR(1.0, std::hypot(Bezier(q[0], q[1], q[2], q[3], 0.25).x, Bezier(q[0], q[1], q[2], q[3], 0.25).y),
                    kTol)
            << a;
    }
}

// Mode below 2 starts with a move to the start point; mode 2 adds no move, so the curves continue
// from that point; only mode 0 ends with an "S" line. Curves equal the pieces of ArcSegments: 0 to
// 91 needs 2.
TEST_F(ArcPath, CircularArcsFollowTheCircle) {
    const struct {
        ArcValues arc;
        int mode;
        int curves;
    } cases[] = {
        {{0, 360, 10, 20, 5, false}, 1, 4},
        {{0, 90, 10, 20, 5, false}, 0, 1},
        {{0, 91, 0, 0, 7, false}, 0, 2},
        {{10, 350, -3, 4, 2, true}, 2, 1},
        {{270, 360, 18, 2, 2, false}, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.arc.start) + " to " + std::to_string(c.arc.end) + " mode " +
                     std::to_string(c.mode));
        std::vector<PathOp> ops = ReadPath(Written([&](CEpsFile& b) { WriteArc(c.arc, b, c.mode); }));
        std::size_t i = 0;
        PointD current;
        if (c.mode < 2) {
            ASSERT_EQ("m", ops.at(i).op);
            current = ops[i++].points.at(0);
            const double a = c.arc.start * std::numbers::pi / 180;
            EXPECT_NEAR(c.arc.cx + c.arc.radius * std::cos(a), current.x, kWritten);
            EXPECT_NEAR(c.arc.cy + c.arc.radius * std::sin(a), current.y, kWritten);
        } else {
            const double a = c.arc.start * std::numbers::pi / 180;
            current = {c.arc.cx + c.arc.radius * std::cos(a), c.arc.cy + c.arc.radius * std::sin(a)};
        }
        // Each curve starts where the previous one ended; samples at five u values must lie at the
        // radius, within two roundings since ends and controls are both written to four decimals.
        for (int k = 0; k < c.curves; ++k) {
            const PathOp& op = ops.at(i++);
            ASSERT_EQ("c", op.op);
            ASSERT_EQ(3u, op.points.size());
            for (double u : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                PointD q = Bezier(current, op.points[0], op.points[1], op.points[2], u);
                EXPECT_NEAR(c.arc.radius, std::hypot(q.x - c.arc.cx, q.y - c.arc.cy), 2 * kWritten) << u;
            }
            current = op.points[2];
        }
        const double a = c.arc.end * std::numbers::pi / 180;
        EXPECT_NEAR(c.arc.cx + c.arc.radius * std::cos(a), current.x, 2 * kWritten);
        EXPECT_NEAR(c.arc.cy + c.arc.radius * std::sin(a), current.y, 2 * kWritten);
        if (c.mode == 0) {
            ASSERT_EQ("S", ops.at(i++).op);
        }
        // Nothing follows the expected lines.
        EXPECT_EQ(ops.size(), i);
    }
}

// Whether Get finds an entry or rebuilds one after replacing another, every field must equal a
// fresh MakeArcShape exactly.
TEST(ArcShapeCache, GivesWhatTheAnglesMakeAcrossReplacements) {
    // More angle pairs than the cache holds, in an order that both finds
    // and replaces entries.
    const struct {
        double start, end;
        bool reversed;
    } keys[] = {{0, 360, false}, {270, 360, false}, {10, 350, true}, {0, 91, false},
                {45.5, 10, true}, {0, 360, true}, {-30, 400, false}};
    ArcShapeCache cache;
    unsigned seed = 7;
    for (int n = 0; n < 300; ++n) {
        // A linear congruential step with a fixed seed, so the key order is the same on every run;
        // the upper bits choose the key.
        seed = seed * 1103515245 + 12345;
        const auto& k = keys[(seed >> 16) % std::size(keys)];
        const ArcShape& got = cache.Get(k.start, k.end, k.reversed);
        const ArcShape want = MakeArcShape(k.start, k.end, k.reversed);
        ASSERT_EQ(want.pieces.count, got.pieces.count) << n;
        EXPECT_EQ(want.pieces.pieceAngle, got.pieces.pieceAngle);
        EXPECT_EQ(want.pieces.firstRotation, got.pieces.firstRotation);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(want.unit[i].x, got.unit[i].x);
            EXPECT_EQ(want.unit[i].y, got.unit[i].y);
            EXPECT_EQ(want.cosines[i], got.cosines[i]);
            EXPECT_EQ(want.sines[i], got.sines[i]);
        }
    }
}

// A shape drawn again and again (a page's circles) stays while arcs of
// one-off angles come and go: the one used longest ago makes room.
TEST(ArcShapeCache, ShapesInUseStayWhileOneOffArcsPass) {
    ArcShapeCache cache;
    // Addresses are kept: an entry that stays is neither rebuilt nor moved.
    const ArcShape* circle = &cache.Get(0, 360, false);
    const ArcShape* corner = &cache.Get(270, 360, false);
    for (int start = 0; start < 40; ++start) {
        // Forty distinct one-off keys overflow the cache, but the circle and corner are used again
        // each round and so are never the least recent.
        cache.Get(start, 10, true);
        EXPECT_EQ(circle, &cache.Get(0, 360, false)) << start;
        EXPECT_EQ(corner, &cache.Get(270, 360, false)) << start;
    }
    // The two shapes were never made again: their entries were found.
    EXPECT_EQ(MakeArcShape(0, 360, false).cosines, circle->cosines);
    EXPECT_EQ(MakeArcShape(270, 360, false).sines, corner->sines);
}

TEST(EllipseBezierPoints, SixPiecesOfTheUnitCircleAndTheirTransform) {
    std::vector<PointD> u;
    // Six pieces give 3 * 6 + 1 = 19 points: each piece adds two controls and an end.
    EllipseBezierPoints(1, 1, 0, 0, 0, 6, u, false);
    ASSERT_EQ(19u, u.size());
    // The control length for a 60-degree piece, 4/3 tan(60 / 4 degrees).
    const double k = 4.0 / 3 * std::tan(std::numbers::pi / 12);
    EXPECT_NEAR(1, u[1].x, kTol);
    EXPECT_NEAR(k, u[1].y, kTol);
    EXPECT_NEAR(0.5 + k * std::sin(std::numbers::pi / 3), u[2].x, kTol);
    for (int i = 0; i <= 18; i += 3) {
        const double a = i / 3 * std::numbers::pi / 3;
        EXPECT_NEAR(std::cos(a), u[i].x, kTol) << i;
        EXPECT_NEAR(std::sin(a), u[i].y, kTol) << i;
    }
    // The last end is exactly (1, 0), so the closed path returns to its start.
    EXPECT_EQ(1.0, u[18].x);
    EXPECT_EQ(0.0, u[18].y);
    std::vector<PointD> t;
    // With rotation 90 and centre (10, 20), (4, 0) turns to (0, 4) and moves to (10, 24).
    EllipseBezierPoints(4, 2, 90, 10, 20, 6, t, true);
    EXPECT_NEAR(10, t[0].x, kTol);  // (4, 0) turned by 90 degrees
    EXPECT_NEAR(24, t[0].y, kTol);
    EXPECT_NEAR(10, t[9].x, kTol);  // (-4, 0) turned
    EXPECT_NEAR(16, t[9].y, kTol);
    std::vector<PointD> table;
    // 360 pieces give 1081 points, one piece a degree, so point 3 * d is the end at d degrees:
    // index 90 is 30 degrees.
    EllipseBezierPoints(3, 2, 0, 0, 0, 360, table, false);
    ASSERT_EQ(1081u, table.size());
    EXPECT_NEAR(3 * std::cos(std::numbers::pi / 6), table[90].x, kTol);
    EXPECT_NEAR(2 * std::sin(std::numbers::pi / 6), table[90].y, kTol);
}

// The distance of p from the ellipse (x, y, rx, ry, rotation in degrees),
// as the deviation of its implicit equation.
double OffEllipse(const PointD& p, const EllipseValues& e) {
    // p is turned by -rotation about the centre into the ellipse's axes; the result is
    // |sqrt(x^2/rx^2 + y^2/ry^2) - 1|, 0 on the ellipse, a relative measure rather than a length.
    const double f = -e.rotation * std::numbers::pi / 180;
    const double dx = p.x - e.cx, dy = p.y - e.cy;
    const double x = std::cos(f) * dx - std::sin(f) * dy;
    const double y = std::sin(f) * dx + std::cos(f) * dy;
    return std::fabs(std::sqrt(x * x / (e.rx * e.rx) + y * y / (e.ry * e.ry)) - 1);
}

// Start and end are ignored: every start gives one move and six curves, the last curve ending at
// the move point.
TEST_F(ArcPath, EllipseIsAMoveAndSixCurvesWhateverItsAngles) {
    for (double start : {0.0, 45.0, 300.0}) {
        EllipseValues e{start, start + 10, 30, 40, 20, 8, 30};
        std::vector<PathOp> ops = ReadPath(Written([&](CEpsFile& b) { WriteEllipse(e, b); }));
        ASSERT_EQ(7u, ops.size());
        EXPECT_EQ("m", ops[0].op);
        for (std::size_t i = 1; i < 7; ++i) {
            EXPECT_EQ("c", ops[i].op);
            EXPECT_LT(OffEllipse(ops[i].points[2], e), kTol);
        }
        EXPECT_NEAR(ops[0].points[0].x, ops[6].points[2].x, kWritten);
    }
}

// From 350 to 10 the arc passes 0 degrees, so it takes the 20 one-degree pieces across 0 and not
// the 340 the long way.
TEST_F(ArcPath, EllipticArcAcrossZeroContinuesAtTheStartOfTheTable) {
    EllipseValues e{350, 10, 50, 50, 20, 20, 0};
    std::vector<PathOp> ops = ReadPath(Written([&](CEpsFile& b) { WriteEllipseArc(e, b); }));
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ("m", ops[0].op);
    int curves = 0;
    for (const PathOp& op : ops) {
        if (op.op != "c") continue;
        ++curves;
        EXPECT_LT(OffEllipse(op.points[2], e), kTol);
    }
    EXPECT_EQ(20, curves);  // one a degree
    // From the start to the end, through angle 0.
    const double a = 10 * std::numbers::pi / 180;
    EXPECT_NEAR(50 + 20 * std::cos(a), ops[0].points[0].x, kTol);
    EXPECT_NEAR(50 - 20 * std::sin(a), ops[0].points[0].y, kTol);
    EXPECT_NEAR(50 + 20 * std::cos(a), ops.back().points.back().x, kTol);
    EXPECT_NEAR(50 + 20 * std::sin(a), ops.back().points.back().y, kTol);
    bool crossesZero = false;
    for (const PathOp& op : ops)
        for (const PointD& p : op.points)
            if (std::fabs(p.y - 50) < 1e-3 && p.x > 69) crossesZero = true;
    EXPECT_TRUE(crossesZero);
}

TEST_F(ArcPath, EllipticArcStartsWithAStraightPieceOnlyWhenItsStartIsOffTheTable) {
    // On a circle the exact points at whole degrees are piece ends.
    EllipseValues circle{30, 120, 0, 0, 10, 10, 0};
    // Starting exactly on the table point at 30 degrees, no straight piece is needed: a move and
    // 90 curves.
    std::vector<PathOp> ops = ReadPath(Written([&](CEpsFile& b) { WriteEllipseArc(circle, b); }));
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ("m", ops[0].op);
    EXPECT_NEAR(10 * std::cos(std::numbers::pi / 6), ops[0].points[0].x, kWritten);
    EXPECT_EQ(91u, ops.size());  // 90 one-degree pieces
    EXPECT_NEAR(-5, ops.back().points.back().x, kTol);
    EXPECT_NEAR(10 * std::sin(std::numbers::pi * 2 / 3), ops.back().points.back().y, kTol);

    // On a flat ellipse the point on the ray at 30.5 degrees is no piece
    // end: a straight piece leads to the first one.
    EllipseValues flat{30.5, 120, 0, 0, 40, 10, 20};
    ops = ReadPath(Written([&](CEpsFile& b) { WriteEllipseArc(flat, b); }));
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ("m", ops[0].op);
    const PointD s = ops[0].points[0];
    const PointD first = ops[1].points[2];
    EXPECT_GT(std::fabs(first.x - s.x) + std::fabs(first.y - s.y), 0.1);
    // The straight piece's control points at one and two thirds.
    EXPECT_NEAR(s.x + (first.x - s.x) / 3, ops[1].points[0].x, 1e-3);
    EXPECT_NEAR(s.y + 2 * (first.y - s.y) / 3, ops[1].points[1].y, 1e-3);
    // Only curves from the table, from index 2 on, must end on the ellipse.
    for (std::size_t i = 2; i < ops.size(); ++i) EXPECT_LT(OffEllipse(ops[i].points[2], flat), kTol);
}

TEST_F(ArcPath, WholeTurnsAreTheWholeEllipse) {
    const std::string whole = Written([&](CEpsFile& b) { WriteEllipse({0, 0, 5, 5, 4, 2, 10}, b); });
    // Equal angles, a reversed whole turn and 10 to 370 all count as a whole turn, and their
    // output must match WriteEllipse byte for byte.
    for (const auto& [start, end] : {std::pair{0.0, 360.0}, {360.0, 0.0}, {90.0, 90.0}, {10.0, 370.0}}) {
        const double from = start, to = end;
        EXPECT_EQ(whole, Written([&](CEpsFile& b) { WriteEllipseArc({from, to, 5, 5, 4, 2, 10}, b); }))
            << start << " " << end;
    }
}

// An arc within one piece of the table is the straight piece between its
// ends, not a whole turn.
TEST_F(ArcPath, ArcWithinOnePieceIsAStraightPiece) {
    // Both ends fall inside the piece from 10 to 11 degrees: a move and one curve ending at the
    // 10.6-degree point.
    EllipseValues e{10.2, 10.6, 0, 0, 30, 30, 0};
    std::vector<PathOp> ops = ReadPath(Written([&](CEpsFile& b) { WriteEllipseArc(e, b); }));
    ASSERT_EQ(2u, ops.size());
    EXPECT_EQ("m", ops[0].op);
    EXPECT_EQ("c", ops[1].op);
    EXPECT_NEAR(30 * std::cos(10.6 * std::numbers::pi / 180), ops[1].points[2].x, kTol);
}

// At right angles the index is three times the angle in 0..360 with distance exactly 0: 450 gives
// 270, 360 gives 0.
TEST(NearestArcPoint, RightAnglesAreTableIndicesAndOthersLieOnTheArcSide) {
    std::vector<PointD> table;
    EllipseBezierPoints(20, 10, 0, 0, 0, 360, table, false);
    const struct {
        double angle;
        int index;
    } right[] = {{0, 0}, {90, 270}, {180, 540}, {270, 810}, {360, 0}, {450, 270}};
    for (const auto& c : right) {
        NearestPoint p = NearestArcPoint(c.angle, 20, 10, table, true);
        EXPECT_EQ(c.index, p.index) << c.angle;
        EXPECT_EQ(0.0, p.distance);
    }
    // On a circle, start and end snap outward from a point between degrees.
    std::vector<PointD> circle;
    EllipseBezierPoints(10, 10, 0, 0, 0, 360, circle, false);
    // Between whole degrees, true gives the next degree's point (30.5 gives 93) and false the
    // previous one (90).
    EXPECT_EQ(3 * 31, NearestArcPoint(30.5, 10, 10, circle, true).index);
    EXPECT_EQ(3 * 30, NearestArcPoint(30.5, 10, 10, circle, false).index);
    EXPECT_EQ(3 * 201, NearestArcPoint(200.5, 10, 10, circle, true).index);
    EXPECT_EQ(3 * 200, NearestArcPoint(200.5, 10, 10, circle, false).index);
    // An angle already on a whole degree keeps its own point.
    NearestPoint p = NearestArcPoint(30, 10, 10, circle, true);
    EXPECT_EQ(90, p.index);
    EXPECT_LT(p.distance, 1e-9);
}

}  // namespace
