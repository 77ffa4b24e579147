/*
 * Implements the alignment arithmetic by mapping each letter to one of three sides with SideOf, so
 * that every function below switches on a side rather than on six letters. AlignFraction feeds
 * CalcAlignPos, and ChkAlignOverlap and CalcShiftDist are the two steps of ChkOverlapShift. No
 * function keeps state.
 */
#include "geometry/align_util.h"

#include <algorithm>

namespace {

enum class Side { kLow, kMid, kHigh, kNone };

// Horizontal and vertical letters share a side: low edge, middle or high edge. An unknown letter
// gives kNone, which the callers treat as the low side, as no change, or (CalcAlignLimit) as a
// zero limit.
Side SideOf(char c) {
    switch (c) {
        case 'L': case 'B': return Side::kLow;
        case 'C': case 'M': return Side::kMid;
        case 'R': case 'T': return Side::kHigh;
        default: return Side::kNone;
    }
}

}  // namespace

double AlignFraction(char align) {
    switch (SideOf(align)) {
        case Side::kMid: return 0.5;
        case Side::kHigh: return 1.0;
        default: return 0.0;
    }
}

bool ChkAlignOverlap(double pos, double len, double ref, double refLen, char align) {
    switch (SideOf(align)) {
        case Side::kMid:
            // A span starting below ref overlaps when its end passes the low half-edge; any other
            // span overlaps when it starts before the high half-edge. Example: ref 10 and refLen 4
            // give [8, 12]; pos 5 with len 2 ends at 7, so there is no overlap.
            return pos < ref ? pos + len > ref - refLen / 2 : pos < ref + refLen / 2;
        case Side::kHigh:
            // Overlap with [ref - refLen, ref]: the span must start below ref and end above ref -
            // refLen.
            return pos < ref && pos + len > ref - refLen;
        default:
            return pos < ref ? pos + len > ref : pos < ref + refLen;
    }
}

int CalcShiftDist(double pos, double len, double ref, double* best, char align) {
    bool found = false;
    double d = 0.0;
    switch (SideOf(align)) {
        case Side::kMid:
            // A span ending below ref gives twice the gap to its end, and a span starting above
            // ref gives twice its start's distance from ref. A span covering ref gives none.
            // Example: pos 2, len 3, ref 10 give d = 2 * 5 = 10.
            if (pos <= ref) {
                if (pos + len < ref) found = true, d = 2 * (ref - pos - len);
            } else {
                found = true, d = 2 * (pos - ref);
            }
            break;
        case Side::kHigh:
            // Only a span lying wholly below ref counts; a span above or covering ref leaves *best
            // alone.
            if (pos <= ref && pos + len < ref) found = true, d = ref - pos - len;
            break;
        default:
            if (pos <= ref) {
                if (pos + len < ref) found = true, d = ref - pos - len;
            } else {
                found = true, d = pos - ref;
            }
            break;
    }
    // Only a strictly smaller distance is taken, so of equal distances the first stays. *best must
    // start above any expected distance, or nothing is ever taken.
    if (found && d < *best) {
        *best = d;
        return 2;
    }
    return 0;
}

double CalcAlignLimit(char anchor, char own, double L, double d) {
    const Side a = SideOf(anchor);
    const Side o = SideOf(own);
    const double h = L / 2;
    if (a == Side::kNone || o == Side::kNone) return 0.0;
    switch (a) {
        case Side::kLow:
            if (o == Side::kLow) return L - d;
            if (o == Side::kMid) return 2 * std::min(L - d, d);
            return d;
        case Side::kMid:
            if (o == Side::kLow) return h - d;
            // Example for anchor C and own C: L 10 and d 2 give h 5 and 2 * min(3, 2) = 4. d -2
            // also gives 4, so the offset counts alike on either side of the middle.
            if (o == Side::kMid) return d >= 0 ? 2 * std::min(h - d, d) : 2 * std::min(h + d, -d);
            return h + d;
        case Side::kHigh:
            if (o == Side::kLow) return d;
            if (o == Side::kMid) return 2 * std::min(L - d, d);
            return L - d;
        default:
            return 0.0;
    }
}

// Moves *p by the distance between the two base points: a full size between low and high, half a
// size to or from the middle. Example: size 20, given L, target C adds 10. Equal letters or an
// unknown given letter leave *p unchanged.
void ChgAlignPos(char target, char given, double size, double* p) {
    const Side t = SideOf(target);
    switch (SideOf(given)) {
        case Side::kLow:
            if (t == Side::kMid) *p += size / 2;
            if (t == Side::kHigh) *p += size;
            break;
        case Side::kMid:
            if (t == Side::kLow) *p -= size / 2;
            if (t == Side::kHigh) *p += size / 2;
            break;
        case Side::kHigh:
            if (t == Side::kLow) *p -= size;
            if (t == Side::kMid) *p -= size / 2;
            break;
        default:
            break;
    }
}
