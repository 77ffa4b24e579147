#include "util/number_util.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether x lies exactly half way between two numbers of nDec decimals.
// With x = m * 2^e and m odd, x * 10^nDec * 2 = m * 5^nDec * 2^(nDec+1+e) is
// an odd integer exactly when nDec + 1 + e is 0.
bool IsDecimalTie(double x, int nDec) {
    if (x == 0.0 || !std::isfinite(x)) return false;
    int exp = 0;
    double mant = std::frexp(std::fabs(x), &exp);
    auto m = static_cast<uint64_t>(std::ldexp(mant, 53));
    int e = exp - 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    return e == -(nDec + 1);
}

// Skips blanks and tabs of an expression.
size_t SkipBlanks(std::string_view s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

double EvalExpr(std::string_view s, int depth);

// Reads the number or parenthesis token at i (after blanks); false when the
// token is an operator or the expression ends there.
bool ReadOperand(std::string_view s, size_t& i, int depth, double& value) {
    if (i >= s.size()) return false;
    if (s[i] == '(') {
        size_t start = i + 1;
        size_t j = start;
        int open = 1;
        while (j < s.size()) {
            if (s[j] == '(') {
                ++open;
            } else if (s[j] == ')' && --open == 0) {
                break;
            }
            ++j;
        }
        // An unclosed parenthesis runs to the end of the text.
        value = depth >= kMaxExprDepth ? 0.0 : EvalExpr(s.substr(start, j - start), depth + 1);
        i = j < s.size() ? j + 1 : j;
        return true;
    }
    if (IsDigit(s[i]) || s[i] == '.') {
        size_t j = i;
        while (j < s.size() && (IsDigit(s[j]) || s[j] == '.')) ++j;
        // The longest leading part that is a decimal number: "1.2.3" is 1.2.
        std::string_view run = s.substr(i, j - i);
        size_t point = run.find('.');
        if (point != std::string_view::npos) {
            size_t second = run.find('.', point + 1);
            if (second != std::string_view::npos) run = run.substr(0, second);
        }
        value = StrToDbl(run);
        i = j;
        return true;
    }
    return false;
}

double EvalExpr(std::string_view s, int depth) {
    // a0 + s1*(a1 + s2*(a2 + ...)): each "+" or "-" takes the whole rest of
    // the text, which unrolls into a sum whose signs multiply.
    double total = 0.0;
    double sign = 1.0;
    double result = 0.0;
    double left = 0.0;
    char pending = 0;
    size_t i = 0;
    for (;;) {
        i = SkipBlanks(s, i);
        double value = 0.0;
        if (ReadOperand(s, i, depth, value)) {
            if (pending == '*') {
                result = left * value;
            } else if (pending == '/') {
                result = value == 0.0 ? 0.0 : left / value;
            } else {
                result = value;
            }
            pending = 0;
            continue;
        }
        if (i >= s.size()) break;
        char c = s[i];
        if (c == '*' || c == '/') {
            left = result;
            pending = c;
            ++i;
        } else if (c == '+' || c == '-') {
            total += sign * result;
            if (c == '-') sign = -sign;
            result = 0.0;
            pending = 0;
            ++i;
        } else {
            break;
        }
    }
    return total + sign * result;
}

}  // namespace

double StrToDbl(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // from_chars takes neither a sign nor "inf"/"nan"; demand a digit or a
    // point followed by a digit so that only decimal numbers are read.
    if (i >= s.size()) return 0.0;
    if (!IsDigit(s[i]) && !(s[i] == '.' && i + 1 < s.size() && IsDigit(s[i + 1]))) return 0.0;
    // Most numbers are short decimals ("123.45"): their digits as an
    // integer below 2^53 divided by an exact power of ten is the correctly
    // rounded value, which is what the general reading gives too.
    {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
        std::uint64_t mantissa = 0;
        int decimals = 0;
        bool point = false, exact = true;
        size_t j = i;
        for (; j < s.size(); ++j) {
            const char c = s[j];
            if (IsDigit(c)) {
                if (mantissa >= kExact / 10) {
                    exact = false;
                    break;
                }
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
                decimals += point ? 1 : 0;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (exact && decimals <= 22 && (j == s.size() || (s[j] != 'e' && s[j] != 'E'))) {
            const double value = static_cast<double>(mantissa) / kPowers[decimals];
            return negative ? -value : value;
        }
    }
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), value,
                                     std::chars_format::general);
    (void)ptr;
    if (ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

int StrToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void AppendExactFixed(std::string& out, double x, int nDec) {
    if (!std::isfinite(x)) {
        out += '0';
        return;
    }
    nDec = std::clamp(nDec, 0, 20);
    // A double's exact expansion has at most 1074 decimals and an integer
    // part of at most 309 digits: with all of them the digit after the last
    // kept one decides, and a tie (a 5 with nothing after it) goes up.
    constexpr int kAllDecimals = 1080;
    char buf[1500];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, kAllDecimals);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    const std::string_view all(buf, static_cast<size_t>(end - buf));
    const size_t point = all.find('.');
    const bool up = all[point + 1 + static_cast<size_t>(nDec)] >= '5';
    std::string digits(all.substr(0, nDec == 0 ? point : point + 1 + static_cast<size_t>(nDec)));
    if (up) {
        size_t i = digits.size();
        for (;;) {
            if (i == 0) {
                digits.insert(digits.begin(), '1');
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
    if (digits.find('.') != std::string::npos) {
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    if (digits.find_first_not_of("0.") == std::string::npos) {
        out += '0';
        return;
    }
    if (x < 0) out += '-';
    out += digits;
}

std::string DblToStr(double x, int nDec) {
    nDec = std::clamp(nDec, 0, 20);
    std::string out;
    if (!std::isfinite(x) || IsDecimalTie(x, nDec)) {
        AppendExactFixed(out, x, nDec);
        return out;
    }
    // Away from a tie the correctly rounded conversion gives the digits.
    char buf[400];  // the widest double in fixed notation with 20 decimals
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, nDec);
    if (ec != std::errc()) return "0";
    out.assign(buf, end);
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    if (out == "-0") out = "0";
    return out;
}

std::string DblToStr4(double x) { return DblToStr(x, 4); }

double CalcExpr(std::string_view str) { return EvalExpr(str, 0); }

double CalcExpr(const char* str) { return str ? CalcExpr(std::string_view(str)) : 0.0; }

int Hex4ToInt(std::string_view str) {
    int value = 0;
    for (size_t i = 0; i < str.size() && i < 4; ++i) {
        char c = str[i];
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            break;
        }
        value = value * 16 + d;
    }
    return value;
}

std::string IntToHex4(int v) {
    static const char kDigits[] = "0123456789ABCDEF";
    unsigned u = static_cast<unsigned>(v) & 0xFFFFu;
    std::string out(4, '0');
    for (int i = 3; i >= 0; --i) {
        out[static_cast<size_t>(i)] = kDigits[u & 0xF];
        u >>= 4;
    }
    return out;
}

double PtToMm(std::string_view s) { return StrToDbl(s) * 25.4 / 72.0; }

bool ReadLnType(std::span<const std::string> tok, char& type, std::vector<double>& rec) {
    if (tok.empty()) return false;
    type = static_cast<char>(StrToInt(tok[0]));
    size_t count = 0;
    if (type == 1 && tok.size() >= 3) {
        count = 2;
    } else if (type == 2 && tok.size() >= 5) {
        count = 4;
    } else if (type == 3 && tok.size() >= 7) {
        count = 6;
    } else {
        return false;
    }
    std::vector<double> values(count);
    for (size_t i = 0; i < count; ++i) values[i] = CalcExpr(std::string_view(tok[i + 1]));
    rec = std::move(values);
    return true;
}
