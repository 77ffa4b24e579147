#include "measure/pitch_log.h"

#include "control/append_log.h"
#include "util/number_util.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

void AppendFormatted(std::string& out, const char* f, va_list ap);

// The file is an append log of the engine (control/append_log.h): written in
// blocks, out at the end of every run, bounded at two files.
class PitchLog {
public:
    void Write(std::string_view text, bool stamped) {
        std::string& out = file_.Text();
        if (stamped) AppendStamp();
        out.append(text);
        if (stamped) out += "\r\n";
        file_.Written();
    }

    // Appends the printf-style text, stamped or plain.
    void WriteF(bool stamped, const char* format, va_list ap) {
        std::string& out = file_.Text();
        if (stamped) AppendStamp();
        AppendFormatted(out, format, ap);
        if (stamped) out += "\r\n";
        file_.Written();
    }

    // The buffer a line is built in; End closes the line.
    std::string& Begin() {
        AppendStamp();
        return file_.Text();
    }
    void End() {
        file_.Text() += "\r\n";
        file_.Written();
    }

    void Flush() { file_.Flush(); }

private:
    // The stamp changes once a second; it is formatted only then. A new
    // second also writes out what the last one collected, so that lines
    // logged outside a run (the host's own calls of the font functions)
    // reach the file soon.
    void AppendStamp() {
        std::time_t now = std::time(nullptr);
        if (now != stampTime_) {
            file_.Flush();
            std::tm tm{};
            localtime_r(&now, &tm);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%d/%02d/%02d %02d:%02d:%02d ", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
            stamp_ = buf;
            stampTime_ = now;
        }
        file_.Text() += stamp_;
    }

    CAppendLog file_{"pitch_u.log"};
    std::string stamp_;
    std::time_t stampTime_ = -1;
};

// The conversions the font functions' log lines use (%s %d %x %c %f with
// flags '0', a width and a precision), formatted as printf formats them but
// without its cost: the log takes several lines for every measured text.
// A double in fixed notation, formatted in buf (64 bytes); empty when it
// needs more room. The sizes, rates and spacings of a run repeat from line
// to line, so the last few values the exact conversion formatted are kept.
std::string_view FormatFixed(char* buf, double v, int precision) {
    // Values of ordinary size are formatted with integers; near a rounding
    // tie, where the decimal digits of the binary value decide, and for
    // everything else the exact conversion runs.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (precision >= 0 && precision <= 9 && std::fabs(v) < 1e9) {
        double r = std::fabs(v) * kPow10[precision];
        double whole = std::floor(r);
        double frac = r - whole;
        if (r < 1e11 && std::fabs(frac - 0.5) > 1e-3) {
            // Digits written from the last one backwards into the end of
            // buf, two at a time, the point after `precision` of them; the
            // text is then moved to the front of buf in one copy.
            std::uint64_t n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0);
            char* const end = buf + 64;
            char* q = end;
            int left = precision;
            for (; left >= 2; left -= 2) {
                q -= 2;
                std::memcpy(q, kDigitPairs + 2 * (n % 100), 2);
                n /= 100;
            }
            if (left == 1) {
                *--q = static_cast<char>('0' + n % 10);
                n /= 10;
            }
            if (precision > 0) *--q = '.';
            while (n >= 100) {
                q -= 2;
                std::memcpy(q, kDigitPairs + 2 * (n % 100), 2);
                n /= 100;
            }
            if (n >= 10) {
                q -= 2;
                std::memcpy(q, kDigitPairs + 2 * n, 2);
            } else {
                *--q = static_cast<char>('0' + n);
            }
            if (std::signbit(v)) *--q = '-';
            return std::string_view(q, static_cast<size_t>(end - q));
        }
    }
    struct Memo {
        std::uint64_t bits = 0;
        int precision = -1;
        std::uint8_t len = 0;
        char text[48];
    };
    static Memo memo[32];
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Memo& m = memo[(bits ^ (bits >> 29) ^ static_cast<unsigned>(precision) * 7919u) & 31];
    if (m.precision == precision && m.bits == bits) return std::string_view(m.text, m.len);
    auto r = std::to_chars(buf, buf + 64, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return {};  // more than 64 characters
    size_t len = static_cast<size_t>(r.ptr - buf);
    if (len <= sizeof m.text) {
        m.bits = bits;
        m.precision = precision;
        m.len = static_cast<std::uint8_t>(len);
        std::memcpy(m.text, buf, len);
    }
    return std::string_view(buf, len);
}

void AppendFormatted(std::string& out, const char* f, va_list ap) {
    char num[64];
    while (*f) {
        const char* pct = std::strchr(f, '%');
        if (!pct) {
            out.append(f);
            break;
        }
        out.append(f, static_cast<size_t>(pct - f));
        f = pct + 1;
        bool zero = false;
        if (*f == '0') zero = true, ++f;
        int width = 0, precision = -1;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        if (*f == '.') {
            precision = 0;
            ++f;
            while (*f >= '0' && *f <= '9') precision = precision * 10 + (*f++ - '0');
        }
        char conv = *f ? *f++ : 0;
        std::to_chars_result r{num, std::errc()};
        switch (conv) {
            case 'd': r = std::to_chars(num, num + sizeof num, va_arg(ap, int)); break;
            case 'x': r = std::to_chars(num, num + sizeof num, va_arg(ap, unsigned), 16); break;
            case 'f': {
                size_t at = out.size();
                AppendFixed(out, va_arg(ap, double), precision < 0 ? 6 : precision);
                size_t len = out.size() - at;
                if (static_cast<int>(len) < width) {
                    bool negative = out[at] == '-';
                    if (zero) out.insert(at + (negative ? 1 : 0), width - len, '0');
                    else out.insert(at, width - len, ' ');
                }
                continue;
            }
            case 'c': num[0] = static_cast<char>(va_arg(ap, int)); r.ptr = num + 1; break;
            case 's': {
                const char* s = va_arg(ap, const char*);
                std::string_view sv = s ? s : "(null)";
                if (static_cast<int>(sv.size()) < width) out.append(width - sv.size(), ' ');
                out.append(sv);
                continue;
            }
            case '%': out += '%'; continue;
            default: out += '%'; if (conv) out += conv; continue;
        }
        size_t len = static_cast<size_t>(r.ptr - num);
        if (static_cast<int>(len) < width) {
            if (zero && num[0] == '-') {
                out += '-';
                out.append(width - len, '0');
                out.append(num + 1, len - 1);
                continue;
            }
            out.append(width - len, zero ? '0' : ' ');
        }
        out.append(num, len);
    }
}

PitchLog& Log() {
    static PitchLog log;
    return log;
}

// Made when the library is loaded, so that the first run already bounds a
// log left by earlier processes.
[[maybe_unused]] const bool kPitchLogKnown = (Log(), true);

}  // namespace

void WritePitchLog(std::string_view text, int stamped) { Log().Write(text, stamped != 0); }

void WritePitchLogF(int stamped, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    Log().WriteF(stamped != 0, format, ap);
    va_end(ap);
}

void WritePitch(unsigned char code, const char* fontNo, double pitch, const char* fontName) {
    WritePitchLogF(1, "WritePitch() \t code=%x, pitch=%.4f, fontno=%s, fontname=%s", code, pitch,
                   fontNo ? fontNo : "", fontName ? fontName : "");
}

void FlushPitchLog() { Log().Flush(); }

void AppendFixed(std::string& out, double v, int precision) {
    char num[64];
    if (std::string_view text = FormatFixed(num, v, precision); !text.empty()) {
        out.append(text);
        return;
    }
    int n = std::snprintf(nullptr, 0, "%.*f", precision, v);
    if (n <= 0) return;
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", precision, v);
    big.resize(static_cast<size_t>(n));
    out += big;
}

PitchLogLine::PitchLogLine() : out_(Log().Begin()) {}
PitchLogLine::~PitchLogLine() { Log().End(); }

PitchLogLine& PitchLogLine::operator<<(std::string_view text) {
    out_.append(text);
    return *this;
}

PitchLogLine& PitchLogLine::operator<<(int v) {
    char num[16];
    auto r = std::to_chars(num, num + sizeof num, v);
    out_.append(num, static_cast<size_t>(r.ptr - num));
    return *this;
}

PitchLogLine& PitchLogLine::Fixed(double v, int precision) {
    AppendFixed(out_, v, precision);
    return *this;
}

void AppendLogF(std::string& out, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    AppendFormatted(out, format, ap);
    va_end(ap);
}
