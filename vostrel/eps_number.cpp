#include "eps_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "util/number_util.h"
#include "util/string_util.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i;
}

int VerticalBase(char c) {
    switch (c) {
        case 'B': return 0;
        case 'M': return 3;
        case 'T': return 6;
        default: return -1;
    }
}

int HorizontalBase(char c) {
    switch (c) {
        case 'L': return 0;
        case 'C': return 1;
        case 'R': return 2;
        default: return -1;
    }
}

}  // namespace

namespace {

// "00" to "99": two digits at a time halve the chain of divisions.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Writes the two digits of r (below 100) in front of p.
inline char* PutPair(char* p, std::uint64_t r) {
    p -= 2;
    p[0] = kDigitPairs[2 * r];
    p[1] = kDigitPairs[2 * r + 1];
    return p;
}

// The digits of v in front of p, at least one.
inline char* PutInteger(char* p, std::uint64_t v) {
    while (v >= 100) {
        p = PutPair(p, v % 100);
        v /= 100;
    }
    if (v >= 10) return PutPair(p, v);
    *--p = static_cast<char>('0' + v);
    return p;
}

// x with N decimals (0 to 6), written backwards so that it ends at end,
// where x * 10^N can be rounded without the product's rounding error
// deciding the digit: the start of the text, or null for the general
// conversion (near a tie, large numbers, others). N is a constant, so that
// every division is a multiplication.
template <int N>
char* FormatFixedFast(char* end, double x) {
    constexpr std::uint64_t kScale = kPow10[N];
    // Below 2^43 the product is off by less than 2^-10 from the exact one,
    // inside the margin kept around a tie.
    const double scaled = std::fabs(x) * static_cast<double>(kScale);
    if (!(scaled < 8.0e12)) return nullptr;
    // The conversion truncates exactly: the floor.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double frac = scaled - static_cast<double>(whole);
    if (std::fabs(frac - 0.5) <= 1e-3) return nullptr;
    const std::uint64_t v = whole + (frac > 0.5 ? 1 : 0);
    char* p = end;
    if (v == 0) {
        *--p = '0';
        return p;
    }
    std::uint64_t decimals = v % kScale;
    if (decimals != 0) {
        // Trailing zeros of the decimals are dropped, a bare point with them.
        int places = N;
        while (decimals % 10 == 0) {
            decimals /= 10;
            --places;
        }
        for (; places >= 2; places -= 2) {
            p = PutPair(p, decimals % 100);
            decimals /= 100;
        }
        if (places == 1) *--p = static_cast<char>('0' + decimals);
        *--p = '.';
    }
    p = PutInteger(p, v / kScale);
    if (x < 0) *--p = '-';
    return p;
}

char* FormatFixedFast(char* end, double x, int n) {
    switch (n) {
        case 0: return FormatFixedFast<0>(end, x);
        case 1: return FormatFixedFast<1>(end, x);
        case 2: return FormatFixedFast<2>(end, x);
        case 3: return FormatFixedFast<3>(end, x);
        case 4: return FormatFixedFast<4>(end, x);
        case 5: return FormatFixedFast<5>(end, x);
        case 6: return FormatFixedFast<6>(end, x);
        default: return nullptr;
    }
}

}  // namespace

// The engine's number text follows the same digit conversion: one rule for
// the page file and the EPS output. The body writes millions of numbers, so
// the common case is formed here directly, the rest (near a tie, large
// numbers, many decimals) from the exact digits by AppendExactFixed.
void AppendFixedTo(std::string& out, double x, int n) {
    char buf[32];
    char* const end = buf + sizeof buf;
    if (const char* start = FormatFixedFast(end, x, n)) out.append(start, static_cast<std::size_t>(end - start));
    else AppendExactFixed(out, x, n);
}

char* WriteFixed(char* dst, double x, int n) {
    // The fast texts are at most 16 bytes (13 digits, a point, a sign) and
    // end 16 bytes before the buffer's end: a copy of 16 bytes, one move,
    // takes the whole text and what follows it, which dst has room for.
    constexpr std::size_t kFastCopy = 16;
    char buf[48];
    char* const end = buf + sizeof buf - kFastCopy;
    if (const char* start = FormatFixedFast(end, x, n)) {
        std::memcpy(dst, start, kFastCopy);
        return dst + (end - start);
    }
    std::string text;
    AppendExactFixed(text, x, n);
    std::memcpy(dst, text.data(), text.size());
    return dst + text.size();
}

std::string FormatFixed(double x, int n) {
    std::string out;
    AppendFixedTo(out, x, n);
    return out;
}

std::string MmToPt(double x, int n) { return FormatFixed(x * 72 / 25.4, n); }

std::string FixedDecimals(double x, int n) {
    char buf[400];  // the widest double in fixed notation with a few decimals
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string OctalEscape(unsigned char byte) {
    std::string out = "\\000";
    out[1] = static_cast<char>('0' + ((byte >> 6) & 7));
    out[2] = static_cast<char>('0' + ((byte >> 3) & 7));
    out[3] = static_cast<char>('0' + (byte & 7));
    return out;
}

std::size_t NumberToken(std::string& out, std::string_view text) { return GetNumStr(out, text); }

std::size_t NumberValue(double& out, std::string_view text) {
    std::string token;
    std::size_t end = NumberToken(token, text);
    out = StrToDbl(token);
    return end;
}

std::size_t WordToken(std::string& out, std::string_view text) {
    out.clear();
    std::size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == ',')) ++i;
    if (i < text.size() && text[i] == '"') {
        std::size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) {
            out.assign(text.substr(i + 1));
            return text.size();
        }
        out.assign(text.substr(i + 1, close - i - 1));
        return close + 1;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    out.assign(text.substr(i, end - i));
    return end;
}

std::string_view SplitTagItem(std::string& key, std::string_view text, int& closed) {
    std::size_t i = SkipBlanks(text, 0);
    std::size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) {
        key.assign(text.substr(i));
        closed = !text.empty() && text.back() == '>' ? 1 : 0;
        return text.substr(text.size());
    }
    key.assign(text.substr(i, eq - i));
    std::string_view value = text.substr(SkipBlanks(text, eq + 1));
    closed = 0;
    if (!value.empty() && value.back() == '>') {
        value.remove_suffix(1);
        closed = 1;
    }
    return value;
}

std::size_t ParseBasePos(std::string_view text, int& code) {
    std::size_t i = SkipBlanks(text, 0);
    if (i + 1 >= text.size()) return std::string_view::npos;
    int v = VerticalBase(text[i]);
    int h = HorizontalBase(text[i + 1]);
    if (v < 0 || h < 0) return std::string_view::npos;
    code = v + h;
    return i + 2;
}

int ParseBasePosLetters(std::string_view text, char& vertical, char& horizontal) {
    std::size_t i = SkipBlanks(text, 0);
    if (i + 1 >= text.size()) return 0;
    if (VerticalBase(text[i]) < 0 || HorizontalBase(text[i + 1]) < 0) return 0;
    vertical = text[i];
    horizontal = text[i + 1];
    return 1;
}
