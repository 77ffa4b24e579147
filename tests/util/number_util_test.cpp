#include "util/number_util.h"

#include <gtest/gtest.h>

#include <climits>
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
