// Numbers of the EPS output and the token readers of page-file lines.
//
// Every number the converter writes is a short decimal text without
// trailing zeros, mostly millimetres turned into points (x 72 / 25.4).
// The results are strings, so any number of them can stand in one output
// line. Nothing here depends on the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "eps_number_fast.h"

// The largest magnitude a number of the output takes: far beyond any page
// (10^13 points), and well within the reals a RIP reads (10^38). A value
// beyond it (from a page file's number of many digits) is written as it.
inline constexpr double kMaxNumber = 1e13;
// x bounded to +-kMaxNumber (a NaN as it is).
inline double BoundNumber(double x) { return x > kMaxNumber ? kMaxNumber : x < -kMaxNumber ? -kMaxNumber : x; }

// x with n decimals: rounded as the fixed-point digit conversion rounds
// (exact decimal value, ties away from zero), trailing zeros and a bare
// point removed. A value that rounds to zero is "0" (never "-0"). The
// value is bounded by kMaxNumber first.
std::string FormatFixed(double x, int n);
// The same appended to out.
void AppendFixedTo(std::string& out, double x, int n);
inline std::string FormatFixed4(double x) { return FormatFixed(x, 4); }

// Millimetres as points (x * 72 / 25.4) with n decimals.
std::string MmToPt(double x, int n);
// Appends MmToPt(x, n) to out.
inline void AppendMmToPt(std::string& out, double x, int n) { AppendFixedTo(out, x * 72 / 25.4, n); }
inline std::string MmToPt6(double x) { return MmToPt(x, 6); }
inline std::string MmToPt4(double x) { return MmToPt(x, 4); }

// The room one number text can take (a double's widest integer part, a
// sign, a point and 20 decimals).
inline constexpr std::size_t kMaxFixedText = 340;
// FormatFixed(x, n) written at dst, which has room for kMaxFixedText
// bytes; returns the end of the text. Lines of many numbers are formed in
// place this way. A few bytes past the end may be overwritten.
char* WriteFixed(char* dst, double x, int n);
inline char* WriteMmToPt(char* dst, double x, int n) { return WriteFixed(dst, x * 72 / 25.4, n); }
// The same with four and six decimals, the path operators' numbers,
// formed inline where the common case applies.
inline char* WriteMmToPt4(char* dst, double x) {
    const double pt = x * 72 / 25.4;
    if (char* end = eps_number_fast::FormatFixedFast<4>(dst, pt)) return end;
    return WriteFixed(dst, pt, 4);
}
inline char* WriteMmToPt6(char* dst, double x) {
    const double pt = x * 72 / 25.4;
    if (char* end = eps_number_fast::FormatFixedFast<6>(dst, pt)) return end;
    return WriteFixed(dst, pt, 6);
}

// K millimetre values as points with N decimals (4 or 6), each followed by
// a blank, where every one is of the common case: the texts of
// WriteMmToPt4/6, formed together (a curve line's six numbers) at dst,
// which has room for FastRowRoom(K) bytes. Null where a number is not of
// the common case (the bytes at dst are then of no use).
inline constexpr std::size_t FastRowRoom(std::size_t k) { return k * (eps_number_fast::kFastRoom + 1); }
template <int N, std::size_t K>
inline char* WriteMmToPtRowFast(char* dst, const double (&mm)[K]) {
    double pt[K];
    for (std::size_t k = 0; k < K; ++k) pt[k] = mm[k] * 72 / 25.4;
    return eps_number_fast::FormatFixedRowFast<N>(dst, pt);
}
// The same for any values, at dst with room for K * (kMaxFixedText + 1)
// bytes.
template <int N, std::size_t K>
inline char* WriteMmToPtRow(char* dst, const double (&mm)[K]) {
    if (char* end = WriteMmToPtRowFast<N>(dst, mm)) return end;
    for (std::size_t k = 0; k < K; ++k) {
        dst = WriteMmToPt(dst, mm[k], N);
        *dst++ = ' ';
    }
    return dst;
}

// A page size or box value in points as the header writes it: held within
// what a PostScript integer holds (an undefined value counts as 0), so that
// the boxes' integers are defined and every number stays short.
inline constexpr double kMaxPagePoints = 2147483647.0;
inline double PagePoints(double pt) {
    if (!(pt == pt)) return 0.0;
    return pt > kMaxPagePoints ? kMaxPagePoints : pt < -kMaxPagePoints ? -kMaxPagePoints : pt;
}

// x with exactly n decimals, as "%.*f" writes it in the C locale, bounded
// by kMaxNumber.
std::string FixedDecimals(double x, int n);

// A backslash and the three octal digits of the byte ("\202" for 0x82).
std::string OctalEscape(unsigned char byte);

// Token readers. Each returns the index in text after what it read.

// Skips blanks, tabs and commas, then copies an optional '-' and the digits
// and points that follow into out (which may end up empty).
std::size_t NumberToken(std::string& out, std::string_view text);
// NumberToken, then the text read as a double (an empty token gives 0.0).
std::size_t NumberValue(double& out, std::string_view text);

// The number token of NumberToken found in text, without a copy, and its
// value as NumberValue reads it: [start, end) is the token, end the index
// after it. The drawing lines of a page file are read this way, a number
// at a time.
struct NumberSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    double value = 0.0;
};
NumberSpan ScanNumber(std::string_view text);
// Skips blanks, tabs and commas; a token that begins with a double quote
// runs to the next one (both dropped, blanks kept, an unclosed quote to the
// end of the text); any other token ends at a blank or at the end.
std::size_t WordToken(std::string& out, std::string_view text);

// A tag item "KEY=value": blanks and tabs skipped, the key up to '=' (or
// the whole rest), blanks and tabs after '=' skipped; the value is the
// rest, without a last '>' (closed is then 1, else 0). Without '=' the value
// is empty and closed tells whether the whole text ends in '>'. Returns the
// value; key and value are views into text.
std::string_view SplitTagItem(std::string_view& key, std::string_view text, int& closed);

// A base position "BL" .. "TR" after blanks: 'B', 'M' or 'T' (0, 3, 6)
// plus 'L', 'C' or 'R' (0, 1, 2) gives code 0 to 8. Returns the index after
// the two letters, or npos (code unchanged) when either is another letter.
std::size_t ParseBasePos(std::string_view text, int& code);
// The same two letters as characters: 1 when both are valid, else 0 (the
// outputs are then unchanged).
int ParseBasePosLetters(std::string_view text, char& vertical, char& horizontal);
