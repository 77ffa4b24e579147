// Number texts of the EPS output and the token readers of page-file lines.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "eps_number.h"
#include "util/number_util.h"

namespace {

struct FixedCase {
    double x;
    int n;
    const char* text;
};

TEST(EpsNumberFormat, FormatFixedCutsTrailingZerosAndThePoint) {
    const FixedCase cases[] = {
        {12.5, 4, "12.5"},      {-3, 4, "-3"},         {0.05, 4, "0.05"},    {0, 4, "0"},
        {0.5, 4, "0.5"},        {100, 4, "100"},       {100, 0, "100"},      {-0.00001, 4, "0"},
        {0.00001, 4, "0"},      {0.00005, 4, "0.0001"}, {-0.00005, 4, "-0.0001"}, {-0.00004, 4, "0"},
        {2.834645669, 6, "2.834646"}, {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {12.34567, 4, "12.3457"},
        {10, 0, "10"}, {0.1, 0, "0"}, {9.99999, 4, "10"},
        // Beyond 10^13 a number is written as that bound, within what a
        // RIP reads as a real.
        {1e13, 4, "10000000000000"}, {9999999999999.5, 0, "10000000000000"}, {1e30, 4, "10000000000000"},
        {1e30, 0, "10000000000000"}, {-1e30, 4, "-10000000000000"}, {1e308, 6, "10000000000000"},
    };
    for (const FixedCase& c : cases) EXPECT_EQ(c.text, FormatFixed(c.x, c.n)) << c.x << " with " << c.n;
    EXPECT_EQ("-10000000000000.00", FixedDecimals(-1e93, 2));
    char room[kMaxFixedText];
    EXPECT_EQ("10000000000000", std::string(room, WriteMmToPt4(room, 1e93)));
    EXPECT_EQ("0.5", FormatFixed4(0.5));
    EXPECT_EQ("100", FormatFixed4(100));
}

// The body's numbers are formed without the general conversion where its
// result is certain; everywhere they agree with it, ties and neighbours of
// ties included.
TEST(EpsNumberFormat, AgreesWithTheGeneralConversion) {
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        const int n = static_cast<int>(next() % 7);
        const double scale = std::pow(10.0, static_cast<double>(next() % 13) - 3);
        double x = (static_cast<double>(next()) / (1ULL << 53) - 0.5) * scale;
        if (i % 4 == 1) x = std::round(x * std::pow(10.0, n + 1)) / std::pow(10.0, n + 1);  // decimal ties
        if (i % 4 == 2) x = std::nextafter(x, 0.0);
        if (i % 4 == 3) x = static_cast<double>(static_cast<std::int64_t>(next() % 2000000) - 1000000) / 8;
        ASSERT_EQ(DblToStr(x, n), FormatFixed(x, n)) << std::hexfloat << x << " with " << n;
        std::string appended = "x";
        AppendFixedTo(appended, x, n);
        ASSERT_EQ("x" + DblToStr(x, n), appended);
    }
}

// x with n decimals from the C library's digits: printed far past the n-th
// decimal, then rounded there by hand, half away from zero.
std::string PrintfReference(double x, int n) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", n + 40, x);
    std::string digits = buf;
    const bool negative = digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const std::size_t point = digits.find('.');
    const bool up = digits[point + 1 + static_cast<std::size_t>(n)] >= '5';
    digits.erase(point + 1 + static_cast<std::size_t>(n));
    if (up) {
        std::size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(0, "1");
                break;
            }
            --i;
            if (digits[i] == '.') continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
    }
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    if (digits == "0" || digits.empty()) return "0";
    return negative ? "-" + digits : digits;
}

// A million numbers of the body's kinds (millimetres as points, with four
// and six decimals, near ties and not) against the C library's digits.
TEST(EpsNumberFormat, AgreesWithPrintfOverAMillionValues) {
    std::uint64_t seed = 987654321;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    for (int i = 0; i < 1000000; ++i) {
        const int n = i % 3 == 0 ? 4 : i % 3 == 1 ? 6 : static_cast<int>(next() % 7);
        double x = (static_cast<double>(next()) / (1ULL << 53) - 0.3) * 3000;
        if (i % 5 == 1) x = static_cast<double>(static_cast<std::int64_t>(next() % 400000) - 100000) / 100 * 72 / 25.4;
        if (i % 5 == 2) x = (static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, n);  // decimal ties
        if (i % 5 == 3) x = std::nextafter((static_cast<double>(next() % 2000000) + 0.5) / std::pow(10.0, n), 0.0);
        if (i % 5 == 4) x *= std::pow(10.0, static_cast<double>(next() % 12) - 2);
        ASSERT_EQ(PrintfReference(x, n), FormatFixed(x, n)) << std::hexfloat << x << " with " << n;
    }
}

TEST(EpsNumberFormat, ManyResultsInOneLineStayApart) {
    // The old rotating buffers held four results; strings hold any number.
    std::string line = FormatFixed4(1) + " " + FormatFixed4(2) + " " + FormatFixed4(3) + " " + FormatFixed4(4) +
                       " " + FormatFixed4(5) + " " + MmToPt4(25.4) + " " + MmToPt6(1) + " " + MmToPt4(1) + " " +
                       MmToPt6(2);
    EXPECT_EQ("1 2 3 4 5 72 2.834646 2.8346 5.669291", line);
}

TEST(EpsNumberFormat, MillimetresToPoints) {
    EXPECT_EQ("72", MmToPt4(25.4));
    EXPECT_EQ("2.8346", MmToPt4(1));
    EXPECT_EQ("2.834646", MmToPt6(1));
    EXPECT_EQ("595.2756", MmToPt4(210));
    EXPECT_EQ("841.8898", MmToPt4(297));
    EXPECT_EQ("0", MmToPt4(0.00001));
    EXPECT_EQ("-72", MmToPt(-25.4, 2));
    // The path operators' in-place forms, over the page's millimetres.
    std::uint64_t seed = 777;
    for (int i = 0; i < 300000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        double mm = static_cast<double>(static_cast<std::int64_t>(seed >> 40) - (1 << 23)) / 1000;
        if (i % 3 == 1) mm = std::round(mm * 100) / 100;
        if (i % 3 == 2) mm *= 1e4;
        char buf[2 * kMaxFixedText];
        ASSERT_EQ(PrintfReference(mm * 72 / 25.4, 4), std::string(buf, WriteMmToPt4(buf, mm))) << mm;
        ASSERT_EQ(PrintfReference(mm * 72 / 25.4, 6), std::string(buf, WriteMmToPt6(buf, mm))) << mm;
    }
}

// Rows of numbers, formed together (a curve line's six with four decimals,
// a point line's two with six), read as each number alone, with numbers
// beyond the common case among them now and then. Where the common case
// applies to a whole row it gives the same text; page-sized rows always
// take it.
TEST(EpsNumberFormat, RowsReadAsEachNumberAlone) {
    std::uint64_t seed = 4242;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    auto value = [&](bool pageSized) {
        double mm = static_cast<double>(static_cast<std::int64_t>(next() % 6000000) - 1000000) / 10000;
        if (next() % 4 == 0) mm = std::round(mm * 100) / 100;
        if (!pageSized && next() % 8 == 0) mm *= 1e9;
        return mm;
    };
    auto check = [&]<int N, std::size_t K>(const double (&mm)[K], bool pageSized) {
        std::string expected;
        for (double v : mm) expected += PrintfReference(v * 72 / 25.4, N) + " ";
        char row[K * (kMaxFixedText + 1)];
        ASSERT_EQ(expected, std::string(row, WriteMmToPtRow<N>(row, mm)));
        char fast[FastRowRoom(K)];
        const char* end = WriteMmToPtRowFast<N>(fast, mm);
        if (pageSized) {
            ASSERT_NE(nullptr, end);
        }
        if (end) {
            ASSERT_EQ(expected, std::string(static_cast<const char*>(fast), end));
        }
    };
    for (int i = 0; i < 100000; ++i) {
        const bool pageSized = i % 2 == 0;
        double curve[6];
        for (double& v : curve) v = value(pageSized);
        check.operator()<4>(curve, pageSized);
        const double point[2] = {value(pageSized), value(pageSized)};
        check.operator()<6>(point, pageSized);
    }
}

TEST(EpsNumberFormat, TheProcessLocaleDoesNotChangeThePoint) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ("2.8346", MmToPt4(1));
    EXPECT_EQ("595.2756", FixedDecimals(595.27559, 4));
    double v = 0;
    NumberValue(v, "1.5");
    EXPECT_EQ(1.5, v);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(EpsNumberFormat, OctalEscapes) {
    EXPECT_EQ("\\202", OctalEscape(0x82));
    EXPECT_EQ("\\000", OctalEscape(0));
    EXPECT_EQ("\\377", OctalEscape(0xFF));
    EXPECT_EQ("\\101", OctalEscape('A'));
}

TEST(EpsTokens, NumberTokenSkipsBlanksAndCommas) {
    std::string token;
    std::string_view text = " , -12.5abc";
    std::size_t end = NumberToken(token, text);
    EXPECT_EQ("-12.5", token);
    EXPECT_EQ('a', text[end]);

    EXPECT_EQ(2u, NumberToken(token, " ,x"));
    EXPECT_EQ("", token);

    double v = 7;
    EXPECT_EQ(2u, NumberValue(v, "\t,x"));
    EXPECT_EQ(0.0, v);
    NumberValue(v, "3,1");
    EXPECT_EQ(3.0, v);
    NumberValue(v, "1.2.3");
    EXPECT_EQ(1.2, v);
}

// The one-pass reading of a number token finds the token NumberToken
// copies and reads the value the C library's strtod reads from it (the
// sign of a zero included), over a million tokens of the page file's
// kinds and of the odd kinds: long mantissas, many decimals, a second
// point, a minus or a point alone.
TEST(EpsTokens, ScanNumberAgreesWithTheTokenAndStrtod) {
    std::uint64_t seed = 4242;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    const char* const separators[] = {"", " ", ",", " ,\t", "\t"};
    const char* const tails[] = {"", " 12", ",3", "x", "-4", "e5", ">"};
    for (int i = 0; i < 1000000; ++i) {
        std::string number;
        if (next() % 4 == 0) number += '-';
        const int kind = static_cast<int>(next() % 6);
        auto digits = [&](int count) {
            for (int d = 0; d < count; ++d) number += static_cast<char>('0' + next() % 10);
        };
        if (kind == 0) {  // the engine's numbers: "%.2f" and the like
            digits(1 + static_cast<int>(next() % 4));
            number += '.';
            digits(1 + static_cast<int>(next() % 6));
        } else if (kind == 1) {  // integers
            digits(1 + static_cast<int>(next() % 8));
        } else if (kind == 2) {  // past the exact mantissa, many decimals
            digits(static_cast<int>(next() % 20));
            number += '.';
            digits(static_cast<int>(next() % 30));
        } else if (kind == 3) {  // a second point
            digits(static_cast<int>(next() % 4));
            number += '.';
            digits(static_cast<int>(next() % 4));
            number += '.';
            digits(static_cast<int>(next() % 4));
        } else if (kind == 4) {  // a point first, or nothing of a number
            number += next() % 2 ? "." : "";
            digits(static_cast<int>(next() % 3));
        } else {  // leading zeros
            number += "000";
            digits(static_cast<int>(next() % 5));
            number += '.';
            digits(static_cast<int>(next() % 5));
        }
        const std::string text = std::string(separators[next() % 5]) + number + tails[next() % 7];
        std::string token;
        const std::size_t tokenEnd = NumberToken(token, text);
        const NumberSpan span = ScanNumber(text);
        ASSERT_EQ(tokenEnd, span.end) << text;
        ASSERT_EQ(token, text.substr(span.start, span.end - span.start)) << text;
        const double reference = StrToDbl(token);
        ASSERT_EQ(std::signbit(reference), std::signbit(span.value)) << text;
        ASSERT_EQ(reference, span.value) << text;
        // strtod reads the same prefix; it reads "-" and "-." as -0, the
        // reader as 0.
        const double c = std::strtod(token.c_str(), nullptr);
        ASSERT_EQ(c, span.value) << text;
    }
}

TEST(EpsTokens, WordTokenTakesQuotedNamesWhole) {
    std::string word;
    std::string_view text = " \"C:\\my files\\art.eps\" EPS";
    std::size_t end = WordToken(word, text);
    EXPECT_EQ("C:\\my files\\art.eps", word);
    EXPECT_EQ(" EPS", text.substr(end));
    end = WordToken(word, text.substr(end));
    EXPECT_EQ("EPS", word);

    EXPECT_EQ(5u, WordToken(word, ",ab,c"));
    EXPECT_EQ("ab,c", word);
    WordToken(word, "\"unclosed name");
    EXPECT_EQ("unclosed name", word);
    EXPECT_EQ(0u, WordToken(word, ""));
    EXPECT_EQ("", word);
}

TEST(EpsTokens, SplitTagItem) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        int closed;
    } cases[] = {
        {"SZ = 12>", "SZ ", "12", 1},
        {"  F=Mincho>", "F", "Mincho", 1},
        {"CL=0,0,0,100", "CL", "0,0,0,100", 0},
        {"KOYU>", "KOYU>", "", 1},
        {"TPOS", "TPOS", "", 0},
        {"X=>", "X", "", 1},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        std::string_view key;
        int closed = -1;
        std::string_view value = SplitTagItem(key, c.text, closed);
        EXPECT_EQ(c.key, key) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.closed, closed) << c.text;
    }
}

TEST(EpsTokens, BasePositions) {
    const char* letters[] = {"BL", "BC", "BR", "ML", "MC", "MR", "TL", "TC", "TR"};
    for (int code = 0; code < 9; ++code) {
        int got = -1;
        EXPECT_EQ(2u, ParseBasePos(letters[code], got));
        EXPECT_EQ(code, got);
    }
    int got = 42;
    EXPECT_EQ(4u, ParseBasePos("  TR>", got));
    EXPECT_EQ(8, got);
    got = 42;
    EXPECT_EQ(std::string_view::npos, ParseBasePos("XL", got));
    EXPECT_EQ(std::string_view::npos, ParseBasePos("BX", got));
    EXPECT_EQ(std::string_view::npos, ParseBasePos("B", got));
    EXPECT_EQ(42, got);

    char v = 0, h = 0;
    EXPECT_EQ(1, ParseBasePosLetters(" MC", v, h));
    EXPECT_EQ('M', v);
    EXPECT_EQ('C', h);
    EXPECT_EQ(0, ParseBasePosLetters("QL", v, h));
    EXPECT_EQ('M', v);
}

}  // namespace
