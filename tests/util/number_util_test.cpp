#include "util/number_util.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cstdio>
#include <random>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(CalcExpr, EvaluatesInTheDefinitionOrder) {
    const struct {
        const char* expr;
        double value;
    } cases[] = {
        {"", 0},
        {"42", 42},
        {"2+3*4", 14},
        {"8/2/2", 2},
        {"6/3*2", 4},
        {"2*3*4", 24},
        {"10-2-3", 11},  // 10 - (2 - 3): "+" and "-" take the whole rest
        {"1+2-3", 0},
        {"10-(2-3)", 11},
        {"-3", -3},
        {"2*-3", -1},  // the pending "*" is dropped at the "-"
        {"(1+2)*3", 9},
        {"((2))", 2},
        {"3*(4-1)/2", 4.5},
        {" 1 +\t2 ", 3},
        {"3mm", 3},
        {"1.2.3", 1.2},
        {".5*4", 2},
        {"5.", 5},
        {".", 0},
        {"2 3", 3},  // a second number replaces the first
        {"1e5", 1},  // no exponent in expressions
        {"(1+2", 3},  // an unclosed parenthesis runs to the end
        {"2)+5", 2},
        {"abc", 0},
        {"*", 0},
        {"2*", 2},
        {"2+", 2},
        {"5/0", 0},
        {"4/(2-2)+1", 1},
        {"0/0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        EXPECT_DOUBLE_EQ(CalcExpr(c.expr), c.value);
    }
    EXPECT_EQ(CalcExpr(static_cast<const char*>(nullptr)), 0.0);
    EXPECT_DOUBLE_EQ(CalcExpr(std::string("7*3")), 21);
}

TEST(CalcExpr, LongAndDeeplyNestedInputStaysDefined) {
    std::string sum;
    for (int i = 0; i < 200000; ++i) sum += i ? "+1" : "1";
    EXPECT_DOUBLE_EQ(CalcExpr(sum), 200000);

    auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    EXPECT_DOUBLE_EQ(CalcExpr(nested(kMaxExprDepth)), 1);
    EXPECT_DOUBLE_EQ(CalcExpr(nested(kMaxExprDepth + 1)), 0);
    EXPECT_DOUBLE_EQ(CalcExpr(std::string(100000, '(')), 0);
}

TEST(DblToStr, WritesThePageFileNumberFormat) {
    const struct {
        double x;
        int nDec;
        const char* text;
    } cases[] = {
        {2.0, 4, "2"},
        {0.25, 4, "0.25"},
        {-1.5, 4, "-1.5"},
        {12.34567, 4, "12.3457"},
        {0.00001, 4, "0"},
        {0.00005, 4, "0.0001"},  // just above the tie in binary
        {-0.00005, 4, "-0.0001"},
        {0.0, 4, "0"},
        {-0.0, 4, "0"},
        {-0.00004, 4, "0"},  // rounds to zero: no "-0"
        {-0.3, 0, "0"},
        {100.0, 4, "100"},
        {100.0, 0, "100"},
        {10.0, 0, "10"},
        {-1234567.891, 4, "-1234567.891"},
        {0.125, 2, "0.13"},  // exact ties go away from zero
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {0.03125, 4, "0.0313"},
        {1.005, 2, "1"},  // 1.005 is stored just below the tie
        {1e20, 4, "100000000000000000000"},
        {-123456789012.5, 0, "-123456789013"},
        {std::numeric_limits<double>::infinity(), 4, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 4, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " / " + std::to_string(c.nDec));
        EXPECT_EQ(DblToStr(c.x, c.nDec), c.text);
    }
    EXPECT_EQ(DblToStr4(100), "100");
    EXPECT_EQ(DblToStr4(0), "0");
    EXPECT_EQ(DblToStr4(297.00004), "297");
}

TEST(DblToStr, LargeValuesKeepEveryIntegerDigit) {
    std::string big = DblToStr4(1e300);
    EXPECT_EQ(big.size(), 301u);
    EXPECT_EQ(big.substr(0, 16), "1000000000000000");
    EXPECT_EQ(big.find('.'), std::string::npos);
    std::string negative = DblToStr4(-1.7976931348623157e308);
    EXPECT_EQ(negative.size(), 310u);
    EXPECT_EQ(negative.substr(0, 5), "-1797");
}

// printf as the oracle: "%.*f" rounds correctly, but an exact tie to even;
// a tie (its exact expansion a 5 right after the last kept decimal and
// nothing after it) is printed with the rounding mode upward on the
// magnitude, which takes it away from zero. Trailing zeros and a bare point
// are then dropped and a zero loses its sign.
std::string PrintfOracle(double x, int nDec) {
    const double mag = std::fabs(x);
    static char exact[1500];
    std::snprintf(exact, sizeof exact, "%.1100f", mag);
    const std::string all(exact);
    const size_t point = all.find('.');
    const std::string after = all.substr(point + 1 + static_cast<size_t>(nDec));
    const bool tie = after[0] == '5' && after.find_first_not_of('0', 1) == std::string::npos;
    char buf[1500];
    const int mode = std::fegetround();
    if (tie) std::fesetround(FE_UPWARD);
    std::snprintf(buf, sizeof buf, "%.*f", nDec, mag);
    std::fesetround(mode);
    std::string out(buf);
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    if (out.find_first_not_of("0.") == std::string::npos) return "0";
    return (x < 0 ? "-" : "") + out;
}

// Randomised values of every magnitude, exact ties at the decimals asked
// (k + 1/2 units of the last decimal, as far as a double holds them, up
// to 2^52), and the large ties whose ulp is wider than the last decimal
// (a nudge by one ulp took them past the next number).
TEST(DblToStr, AgreesWithPrintfOverRandomValuesAndTies) {
    EXPECT_EQ(DblToStr(-0x1.2af49d014f6cp+39, 6), "-642002092199.710938");
    EXPECT_EQ(DblToStr(0x1.2af49d014f6cp+39, 6), "642002092199.710938");
    EXPECT_EQ(DblToStr(8589934592.0000005, 6), PrintfOracle(8589934592.0000005, 6));
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<int> decimals(0, 8);
    std::uniform_int_distribution<int> exponent(-30, 60);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        const int nDec = decimals(rng);
        double x;
        switch (i % 3) {
            case 0: x = std::ldexp(unit(rng), exponent(rng)); break;
            case 1: {
                // A tie: an odd number of half units of the last decimal,
                // which is exact when that half unit is a power of two
                // times the odd part (nDec decimals: 5^(nDec+1) divides it).
                const int e = -(nDec + 1);
                const double m = std::floor(std::fabs(unit(rng)) * std::ldexp(1.0, 20 + (i % 30)));
                x = std::ldexp(2 * m + 1, e);
                if (rng() & 1) x = -x;
                break;
            }
            default: x = unit(rng) * std::pow(10.0, exponent(rng) % 16); break;
        }
        const std::string want = PrintfOracle(x, nDec);
        const std::string got = DblToStr(x, nDec);
        if (got != want) {
            ADD_FAILURE() << std::hexfloat << x << " with " << nDec << ": " << got << " != " << want;
            if (++failures > 10) break;
        }
    }
}

TEST(NumberReading, AtofAndAtoiForms) {
    const struct {
        const char* text;
        double value;
    } doubles[] = {
        {" 1.5", 1.5}, {"-2e3", -2000}, {"+.5", 0.5}, {"5.", 5},     {"1,5", 1},
        {"abc", 0},    {".", 0},        {"-", 0},    {"1e999", 0}, {"inf", 0},
        {"0x10", 0},   {"\t\n7.25mm", 7.25},
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StrToDbl(c.text), c.value);
    }
    const struct {
        const char* text;
        int value;
    } ints[] = {
        {"42", 42}, {" -7x", -7}, {"+3", 3}, {"", 0}, {"x1", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
    EXPECT_DOUBLE_EQ(PtToMm("72"), 25.4);
    EXPECT_DOUBLE_EQ(PtToMm("36pt"), 12.7);
    EXPECT_DOUBLE_EQ(PtToMm(""), 0);
}

TEST(Hex4, ReadsAndWritesFourDigits) {
    EXPECT_EQ(Hex4ToInt("0202"), 0x202);
    EXPECT_EQ(Hex4ToInt("ffFF"), 0xFFFF);
    EXPECT_EQ(Hex4ToInt("12345"), 0x1234);  // at most four digits
    EXPECT_EQ(Hex4ToInt("1G"), 1);
    EXPECT_EQ(Hex4ToInt(""), 0);
    EXPECT_EQ(IntToHex4(0x202), "0202");
    EXPECT_EQ(IntToHex4(0xABCD), "ABCD");
    EXPECT_EQ(IntToHex4(0x12345), "2345");  // the low 16 bits
    EXPECT_EQ(IntToHex4(0), "0000");
}

TEST(ReadLnType, ReadsTheValuesOfEachLineType) {
    using Tokens = std::vector<std::string>;
    const struct {
        const char* name;
        Tokens tok;
        bool read;
        char type;
        std::vector<double> rec;
    } cases[] = {
        {"type1", {"1", "2", "3*2"}, true, 1, {2, 6}},
        {"type2", {"2", "1", "2", "3", "4"}, true, 2, {1, 2, 3, 4}},
        {"type3", {"3", "1", "2", "3", "4", "5", "6", "7"}, true, 3, {1, 2, 3, 4, 5, 6}},
        {"type2_too_few", {"2", "1", "2", "3"}, false, 2, {9}},
        {"type1_too_few", {"1", "5"}, false, 1, {9}},
        {"other_type", {"4", "1", "2", "3", "4", "5"}, false, 4, {9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char type = 0;
        std::vector<double> rec{9};
        EXPECT_EQ(ReadLnType(c.tok, type, rec), c.read);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(rec, c.rec);
    }
    char type = 7;
    std::vector<double> rec;
    EXPECT_FALSE(ReadLnType(std::vector<std::string>{}, type, rec));
    EXPECT_EQ(type, 7);
}

}  // namespace
