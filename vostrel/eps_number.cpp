#include "eps_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

// x with n decimals (0 to 6), written backwards so that it ends at end,
// where x * 10^n can be rounded without the product's rounding error
// deciding the digit: the start of the text, or null for the general
// conversion (near a tie, large numbers, others).
char* FormatFixedFast(char* end, double x, int n) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (n < 0 || n > 6 || !(std::fabs(x) < 1e9)) return nullptr;
    const double scaled = std::fabs(x) * kPowers[n];
    // Below 10^15 the conversion truncates exactly: the floor.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double frac = scaled - static_cast<double>(whole);
    if (std::fabs(frac - 0.5) <= 1e-3) return nullptr;
    std::uint64_t v = whole + (frac > 0.5 ? 1 : 0);
    char* p = end;
    if (v == 0) {
        *--p = '0';
        return p;
    }
    // Trailing zeros of the decimals are dropped, a bare point with them.
    int places = n;
    while (places > 0 && v % 10 == 0) {
        v /= 10;
        --places;
    }
    auto putPair = [&p](std::uint64_t r) {
        p -= 2;
        p[0] = kDigitPairs[2 * r];
        p[1] = kDigitPairs[2 * r + 1];
    };
    for (; places >= 2; places -= 2) {
        putPair(v % 100);
        v /= 100;
    }
    if (places == 1) {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    if (p != end) *--p = '.';
    // The integer part, at least one digit.
    while (v >= 100) {
        putPair(v % 100);
        v /= 100;
    }
    if (v >= 10) putPair(v);
    else *--p = static_cast<char>('0' + v);
    if (x < 0) *--p = '-';
    return p;
}

}  // namespace

// The engine's number text follows the same digit conversion: one rule for
// the page file and the EPS output. The body writes millions of numbers, so
// the common case is formed here directly.
void AppendFixedTo(std::string& out, double x, int n) {
    char buf[32];
    char* const end = buf + sizeof buf;
    if (const char* start = FormatFixedFast(end, x, n)) out.append(start, static_cast<std::size_t>(end - start));
    else out += DblToStr(x, n);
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
