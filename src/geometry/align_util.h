// Box-alignment arithmetic for the alignment letters: horizontal L, C, R and
// vertical B, M, T. Coordinates grow from L to R and from B to T; L and B,
// C and M, R and T are treated alike, any other letter matches none of them.
// All values in millimetres.
#pragma once

// Whether the span [pos, pos + len] overlaps the reference span, which is
// [ref - refLen/2, ref + refLen/2] for C/M, [ref - refLen, ref] for R/T and
// [ref, ref + refLen] otherwise.
bool ChkAlignOverlap(double pos, double len, double ref, double refLen, char align);

// Free distance from the span [pos, pos + len] to the coordinate ref for an
// alignment (M: doubled distances; T: only when the span lies wholly below
// ref). When it exists and is below *best, *best takes it and 2 is
// returned; else 0.
int CalcShiftDist(double pos, double len, double ref, double* best, char align);

// Extent limit of an object aligned own against an anchor aligned anchor,
// for a length L and an offset d.
double CalcAlignLimit(char anchor, char own, double L, double d);

// Converts the coordinate *p given for alignment given into the one for
// alignment target of a box of that size.
void ChgAlignPos(char target, char given, double size, double* p);

// 0 for L/B and other letters, 0.5 for C/M, 1 for R/T: the share of a
// box's size between its low edge and its base point.
double AlignFraction(char align);

// align[0] is the vertical letter (B/M/T), align[1] the horizontal one
// (L/C/R). Point is any type with double members x and y (CDblPoint).

// onX: when the spans overlap on x (align[0]) the y distance to the
// reference goes into shift.y (align[1]); otherwise, when they overlap on y,
// the x distance into shift.x (align[0]). Returns 2 when shift changed.
template <class Point>
int ChkOverlapShift(const Point& pos, const Point& size, const double ref[2], const double refSize[2],
                    Point& shift, const char* align, bool onX) {
    if (onX) {
        if (ChkAlignOverlap(pos.x, size.x, ref[0], refSize[0], align[0]))
            return CalcShiftDist(pos.y, size.y, ref[1], &shift.y, align[1]);
    } else {
        if (ChkAlignOverlap(pos.y, size.y, ref[1], refSize[1], align[1]))
            return CalcShiftDist(pos.x, size.x, ref[0], &shift.x, align[0]);
    }
    return 0;
}

// out = pos + ofs, plus size.x/2 when align[1] is C or size.x when it is R,
// plus size.y/2 when align[0] is M or size.y when it is T.
template <class Point>
void CalcAlignPos(const Point& pos, const Point& size, const Point& ofs, const char* align, Point& out) {
    out.x = pos.x + ofs.x + AlignFraction(align[1]) * size.x;
    out.y = pos.y + ofs.y + AlignFraction(align[0]) * size.y;
}
