#include "eps_number.h"

#include <algorithm>
#include <bit>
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

// The engine's number text follows the same digit conversion: one rule for
// the page file and the EPS output. The body writes millions of numbers, so
// the common case is formed here directly, the rest (near a tie, large
// numbers, many decimals) from the exact digits by AppendExactFixed.
namespace {

using eps_number_fast::FormatFixedFast;

char* FormatFixedFast(char* dst, double x, int n) {
    switch (n) {
        case 0: return FormatFixedFast<0>(dst, x);
        case 1: return FormatFixedFast<1>(dst, x);
        case 2: return FormatFixedFast<2>(dst, x);
        case 3: return FormatFixedFast<3>(dst, x);
        case 4: return FormatFixedFast<4>(dst, x);
        case 5: return FormatFixedFast<5>(dst, x);
        case 6: return FormatFixedFast<6>(dst, x);
        default: return nullptr;
    }
}

}  // namespace

// The common case never reaches kMaxNumber: it takes values below 8e12
// units of the last place.
static_assert(kMaxNumber >= 8e12);

void AppendFixedTo(std::string& out, double x, int n) {
    char buf[32];
    if (const char* end = FormatFixedFast(buf, x, n)) out.append(buf, static_cast<std::size_t>(end - buf));
    else AppendExactFixed(out, BoundNumber(x), n);
}

char* WriteFixed(char* dst, double x, int n) {
    if (char* end = FormatFixedFast(dst, x, n)) return end;
    std::string text;
    AppendExactFixed(text, BoundNumber(x), n);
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
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, BoundNumber(x), std::chars_format::fixed, n);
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
    const NumberSpan span = ScanNumber(text);
    out = span.value;
    return span.end;
}

NumberSpan ScanNumber(std::string_view text) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    NumberSpan span;
    const char* const s = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && (s[i] == ' ' || s[i] == '\t' || s[i] == ',')) ++i;
    span.start = i;
    const bool negative = i < size && s[i] == '-';
    if (negative) ++i;
    // The digits up to a second point are the number, read in one loop
    // whatever their lengths before and after the point; up to 15 digits
    // as an integer (below 2^53) over an exact power of ten is the
    // correctly rounded value. Longer numbers take the general reading.
    const std::size_t first = i;
    std::uint64_t mantissa = 0;
    std::size_t point = size;  // where the point stands, if one does
    for (; i < size; ++i) {
        const unsigned d = static_cast<unsigned char>(s[i]) - unsigned{'0'};
        if (d <= 9) {
            mantissa = mantissa * 10 + d;
        } else if (s[i] == '.' && point == size) {
            point = i;
        } else {
            break;
        }
    }
    const std::size_t valueEnd = i;
    // The digits and points after a second point belong to the token but
    // not to its value.
    if (i < size && s[i] == '.') {
        while (i < size && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
    }
    span.end = i;
    const bool hasPoint = point != size;
    const std::size_t digits = valueEnd - first - (hasPoint ? 1 : 0);
    // "-" and "." alone are 0.
    if (digits == 0) return span;
    const int decimals = hasPoint ? static_cast<int>(valueEnd - point - 1) : 0;
    if (digits <= 15) {
        const double value = static_cast<double>(mantissa) / kPowers[decimals];
        span.value = negative ? -value : value;
    } else {
        span.value = StrToDbl(text.substr(span.start, span.end - span.start));
    }
    return span;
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

std::string_view SplitTagItem(std::string_view& key, std::string_view text, int& closed) {
    std::size_t i = SkipBlanks(text, 0);
    std::size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) {
        key = text.substr(i);
        closed = !text.empty() && text.back() == '>' ? 1 : 0;
        return text.substr(text.size());
    }
    key = text.substr(i, eq - i);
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
