/*
 * Table tests of the alignment arithmetic: whether a span overlaps a reference by its alignment
 * letter, the shift distance that keeps the smallest, the room for each anchor and own letter
 * pair, moves between base points, and box positions and overlap shifts. L/B, C/M and R/T act
 * alike on the two axes, and an unknown letter has its own expected result. Each case runs under
 * SCOPED_TRACE, so a failure names its letter and position.
 */
#include "geometry/align_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AlignArithmetic, OverlapOfSpans) {
    // Reference at 0, 10 long: L/B covers [0, 10], C/M [-5, 5], R/T [-10, 0].
    const struct {
        double pos, len;
        char align;
        bool overlap;
    } cases[] = {
        {5, 2, 'L', true},   {12, 2, 'L', false}, {-1, 2, 'B', true},  {-3, 2, 'L', false},
        {-2, 2, 'L', false}, {10, 2, 'L', false}, {9.5, 2, 'X', true}, {4, 2, 'C', true},
        {5, 2, 'M', false},  {-7, 2, 'C', false}, {-7, 3, 'C', true},  {-3, 2, 'R', true},
        {0, 2, 'T', false},  {-12, 2, 'R', false}, {-12, 3, 'T', true},
    };
    // Touching ends are no overlap: [-2, 0] and [10, 12] are false for L, and [5, 7] is false for
    // M against [-5, 5].
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + " at " + std::to_string(c.pos));
        EXPECT_EQ(ChkAlignOverlap(c.pos, c.len, 0, 10, c.align), c.overlap);
    }
}

// The distance from ref replaces *best, with result 2, only when it is smaller. C/M double it on
// either side (gap 10 - 2 = 8 becomes 16), L/B take it undoubled on either side, T/R only below,
// and a span reaching ref gives 0.
TEST(AlignArithmetic, ShiftDistanceKeepsTheSmallest) {
    const struct {
        double pos, len, ref;
        char align;
        int result;
        double best;
    } cases[] = {
        {0, 2, 10, 'M', 2, 16},   // below: doubled gap
        {12, 2, 10, 'C', 2, 4},   // above: doubled distance
        {9, 2, 10, 'M', 0, 100},  // touching the reference: no distance
        {0, 2, 10, 'T', 2, 8},
        {12, 2, 10, 'R', 0, 100},  // nothing above counts for T/R
        {0, 2, 10, 'L', 2, 8},
        {12, 2, 10, 'B', 2, 2},
        {10, 2, 10, 'L', 0, 100},  // pos == ref and the span reaches past it
        {9, 2, 10, 'L', 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.align) + " at " + std::to_string(c.pos));
        double best = 100;
        EXPECT_EQ(CalcShiftDist(c.pos, c.len, c.ref, &best, c.align), c.result);
        EXPECT_DOUBLE_EQ(best, c.best);
    }
    double best = 5;
    EXPECT_EQ(CalcShiftDist(0, 2, 10, &best, 'L'), 0);  // 8 is not below 5
    EXPECT_DOUBLE_EQ(best, 5);
}

// The room an own letter has at d from the anchor inside 100: L,L at 10 leaves 90, L,R keeps 10,
// L,C doubles the nearer side (2 x 10 = 20, 2 x 30 = 60), and an unknown letter on either side
// gives 0.
TEST(AlignArithmetic, ExtentLimitForEveryPair) {
    const struct {
        char anchor, own;
        double d, limit;
    } cases[] = {
        {'L', 'L', 10, 90},  {'L', 'C', 10, 20},  {'L', 'C', 30, 60},  {'L', 'R', 10, 10},
        {'B', 'T', 10, 10},  {'C', 'L', 10, 40},  {'C', 'C', 10, 20},  {'C', 'C', -10, 20},
        {'M', 'M', -45, 10}, {'C', 'C', 45, 10},  {'C', 'R', 10, 60},  {'R', 'L', 10, 10},
        {'R', 'C', 70, 60},  {'T', 'R', 10, 90},  {'L', 'X', 10, 0},   {'X', 'L', 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((std::string{c.anchor, c.own}) + " d=" + std::to_string(c.d));
        EXPECT_DOUBLE_EQ(CalcAlignLimit(c.anchor, c.own, 100, c.d), c.limit);
    }
}

// p moves from the given letter's point to the target letter's point of a span of 10: L to C adds
// 5, R to L subtracts 10, and equal or unknown letters leave it at 100.
TEST(AlignArithmetic, ConvertsCoordinatesBetweenBasePoints) {
    const struct {
        char target, given;
        double delta;
    } cases[] = {
        {'C', 'L', 5},  {'R', 'L', 10}, {'T', 'B', 10}, {'L', 'R', -10}, {'M', 'T', -5},
        {'B', 'M', -5}, {'R', 'C', 5},  {'L', 'L', 0},  {'X', 'L', 0},   {'L', 'X', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((std::string{c.target, c.given}));
        double p = 100;
        ChgAlignPos(c.target, c.given, 10, &p);
        EXPECT_DOUBLE_EQ(p, 100 + c.delta);
    }
}

struct Point {
    double x = 0, y = 0;
};

// The first letter is vertical: MC gives 1 + 5 + 0.5 = 6.5 and 2 + 10 + 0.5 = 12.5, and unknown
// letters act as BL.
TEST(AlignArithmetic, PositionsAndShiftsOfBoxes) {
    const Point pos{1, 2}, size{10, 20}, ofs{0.5, 0.5};
    const struct {
        const char* align;
        double x, y;
    } cases[] = {{"BL", 1.5, 2.5}, {"MC", 6.5, 12.5}, {"TR", 11.5, 22.5}, {"??", 1.5, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        Point out;
        CalcAlignPos(pos, size, ofs, c.align, out);
        EXPECT_DOUBLE_EQ(out.x, c.x);
        EXPECT_DOUBLE_EQ(out.y, c.y);
    }

    // The reference sits at (0, 10), 10 by 10; both shift axes start at 100, so a first distance
    // replaces them.
    const double ref[2] = {0, 10};
    const double refSize[2] = {10, 10};
    Point shift{100, 100};
    // Overlapping on x: the free distance below the reference goes to y.
    EXPECT_EQ(ChkOverlapShift(Point{5, 0}, Point{2, 2}, ref, refSize, shift, "LB", true), 2);
    // 10 - (0 + 2) = 8, from the box's top up to the reference's bottom.
    EXPECT_DOUBLE_EQ(shift.y, 8);
    EXPECT_DOUBLE_EQ(shift.x, 100);
    // Beside the reference on x: nothing changes.
    EXPECT_EQ(ChkOverlapShift(Point{20, 0}, Point{2, 2}, ref, refSize, shift, "LB", true), 0);
    EXPECT_DOUBLE_EQ(shift.y, 8);
    // Overlapping on y: the x distance goes to x.
    EXPECT_EQ(ChkOverlapShift(Point{13, 12}, Point{2, 2}, ref, refSize, shift, "LB", false), 2);
    // Measured from the reference's x, not its right edge: 13 - 0 = 13.
    EXPECT_DOUBLE_EQ(shift.x, 13);
}

}  // namespace
