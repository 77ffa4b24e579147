// Number reading and writing of the engine: the number format of the page
// file, the arithmetic expressions of definition values and small
// conversions. None of it depends on the process locale: the decimal point
// is always '.'.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// "00" to "99": numbers are written two digits at a time from it.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// atof: leading white space, an optional sign, digits with an optional point
// and an optional exponent; the longest such prefix counts, anything else
// gives 0. Values beyond the range of a double give 0.
double StrToDbl(std::string_view s);

// atoi: leading white space, an optional sign and digits; clamped to the
// range of int.
int StrToInt(std::string_view s);

// x rounded to nDec decimal places (0 to 20), exact ties away from zero;
// trailing zeros and a bare point removed; "0" for a value that rounds to
// zero (never "-0") and for infinities and NaN. The integer part is always
// written whole.
std::string DblToStr(double x, int nDec);
// The same appended to out: the digits are formed from x's exact decimal
// expansion, so that a tie rounds away from zero at any magnitude.
void AppendExactFixed(std::string& out, double x, int nDec);

// The number format of the page file: DblToStr(x, 4).
std::string DblToStr4(double x);

// Value of a definition expression: numbers, "+", "-", "*", "/" and
// parentheses. "*" and "/" group from the left; "+" and "-" take all of the
// rest of the text as their right operand, so "10-2-3" is 11 and "2*-3" is
// -1 -- definitions are written against this order. Evaluation stops at the
// first character that is no part of an expression ("3mm" is 3). Division
// by zero gives 0; parentheses nested deeper than kMaxExprDepth give 0.
double CalcExpr(std::string_view str);
double CalcExpr(const char* str);  // 0 for null
inline constexpr int kMaxExprDepth = 64;

// Value of the hexadecimal digits (at most 4) at the start of str.
int Hex4ToInt(std::string_view str);

// The low 16 bits of v as exactly four upper-case hexadecimal digits.
std::string IntToHex4(int v);

// The number in s, in points, as millimetres.
double PtToMm(std::string_view s);

// Reads an LNTYPE value list: type = integer of tok[0]; type 1 with at least
// 3 tokens gives 2 values (tok[1..2]), type 2 with at least 5 gives 4, type
// 3 with at least 7 gives 6, each through CalcExpr. Returns true when rec
// was replaced; otherwise rec is left as it was. No tokens: nothing changes.
bool ReadLnType(std::span<const std::string> tok, char& type, std::vector<double>& rec);
