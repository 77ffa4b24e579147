// The font table file and the parsers of line types, colours and tints.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "ansi_text.h"
#include "attr_tables.h"
#include "eps_number.h"
#include "platform/file.h"
#include "util/field_tokenizer.h"
#include "util/number_util.h"

namespace {

// The integer of the field that starts at text[i], read as the original
// reads it: blanks and tabs are dropped wherever they stand, and the rest is
// read as StrToInt reads it (white space, a sign, digits; the value held in
// the int range; what follows is not read). i is left at the comma that
// ends the field, or at the end of text.
int FieldValue(std::string_view text, std::size_t& i) {
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' || text[i] == '\v' ||
                     text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr long long kPastMax = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), kPastMax);
        } else if (c != ' ' && c != '\t') {
            break;
        }
    }
    while (i < n && text[i] != ',') ++i;
    return static_cast<int>(std::clamp(negative ? -value : value, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

// The fields of a colour or tint text: a comma or the end ends a field.
// fn(index, value) gets each field up to count.
template <class Fn>
void ForEachField(std::string_view text, int count, Fn fn) {
    std::size_t i = 0;
    for (int index = 0; index < count; ++index) {
        fn(index, FieldValue(text, i));
        if (i >= text.size()) break;
        ++i;  // the comma
    }
}

}  // namespace

namespace {

// Appends the bytes of part to out without its CRs (and, with colons, its
// ':'), a run between two of them at a time.
void AppendWithout(std::string& out, std::string_view part, bool colons) {
    while (!part.empty()) {
        std::size_t stop = part.find('\r');
        if (colons) stop = std::min(stop, part.find(':'));
        stop = std::min(stop, part.size());
        out.append(part.data(), stop);
        part.remove_prefix(std::min(stop + 1, part.size()));
    }
}

}  // namespace

void CStyleTbl::LoadText(std::string_view bytes) {
    std::string name, text;
    // The Japanese names are compared with the CP932 font names of the page
    // files: a table in UTF-8 has them converted, one saved in CP932 has
    // them so already.
    const bool utf8 = TableCharStep(bytes) == CharStep::kUtf8;
    auto take = [&] {
        CTables* e = AddEntry();
        e->SetName(utf8 ? AnsiKey(name) : name);
        static_cast<CStyleTbl*>(e)->SetText(text);
        name.clear();
        text.clear();
    };
    // A line is taken as far as its first ','; the name runs up to its
    // first ':', the text after it; CR, and in the text ':', are left out.
    // Every line feed ends an entry, an empty line too.
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        const std::string_view line = bytes.substr(at, lf == std::string_view::npos ? lf : lf - at);
        const std::size_t comma = line.find(',');
        const std::string_view copied = line.substr(0, comma);
        const std::size_t colon = copied.find(':');
        AppendWithout(name, copied.substr(0, colon), false);
        if (colon != std::string_view::npos) AppendWithout(text, copied.substr(colon + 1), true);
        if (lf == std::string_view::npos) {
            // A last line without a line feed is a line all the same.
            const bool inText = colon != std::string_view::npos ||
                                (comma != std::string_view::npos && line.find(':', comma) != std::string_view::npos);
            if (!name.empty() || !text.empty() || inText) take();
            break;
        }
        take();
        at = lf + 1;
    }
}

int CStyleTbl::Load(const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone)) return -1;
    std::string bytes;
    try {
        char buf[4096];
        while (std::size_t n = file.Read(buf, sizeof buf)) bytes.append(buf, n);
    } catch (const platform::FileException&) {
        // What could be read is the table.
    }
    LoadText(bytes);
    return 0;
}

int CLtypeTbl::Parse(std::string_view text) {
    int changed = 0;
    int count = static_cast<int>(std::count(text.begin(), text.end(), ','));
    if (count != m_nCount) {
        m_nCount = count;
        changed = 1;
    }
    if (StrToInt(text) == kSpecial) {
        m_nCount = kSpecial;
        return changed;
    }
    if (count == 0) return changed;
    std::size_t pos = ScanNumber(text).end;  // the count itself
    for (int i = 0; i < kMaxLengths && pos < text.size(); ++i) {
        const NumberSpan length = ScanNumber(text.substr(pos));
        pos += length.end;
        const double value = length.value;
        if (value != m_dLengths[static_cast<std::size_t>(i)]) {
            m_dLengths[static_cast<std::size_t>(i)] = value;
            changed = 1;
        }
    }
    return changed;
}

std::string CLtypeTbl::FormatDash() const {
    char text[kDashRoom];
    return std::string(text, WriteDash(text));
}

char* CLtypeTbl::WriteDash(char* dst) const {
    // Each length: a number text, a blank and the few bytes a number may
    // write past its end.
    static_assert(kDashRoom >= kMaxLengths * (kMaxFixedText + 1) + 6);
    *dst++ = '[';
    if (m_nCount != 0 && m_nCount != kSpecial) {
        const int n = std::min(m_nCount, kMaxLengths);
        for (int i = 0; i < n; ++i) {
            dst = WriteMmToPt4(dst, std::fabs(m_dLengths[static_cast<std::size_t>(i)]));
            *dst++ = ' ';
        }
    }
    std::memcpy(dst, "]0 d", 4);
    return dst + 4;
}

CColorTbl::CColorTbl(int c, int m, int y, int k) {
    m_nValues = {static_cast<signed char>(std::clamp(c, -128, 127)), static_cast<signed char>(std::clamp(m, -128, 127)),
                 static_cast<signed char>(std::clamp(y, -128, 127)), static_cast<signed char>(std::clamp(k, -128, 127))};
}

int CColorTbl::Parse(std::string_view text) {
    int changed = 0;
    ForEachField(text, 4, [&](int i, int value) {
        auto v = static_cast<signed char>(std::clamp(value, -128, 127));
        if (v != m_nValues[static_cast<std::size_t>(i)]) {
            m_nValues[static_cast<std::size_t>(i)] = v;
            changed = 1;
        }
    });
    return changed;
}

int CColorTbl::Differs(const CColorTbl& other) const { return m_nValues != other.m_nValues ? 1 : 0; }

void CColorTbl::CopyFrom(const CColorTbl& other) { m_nValues = other.m_nValues; }

int CColorTbl::IsBlack() const {
    return (Cyan() == 0 && Magenta() == 0 && Yellow() == 0 && Black() == 100) ||
                   (Cyan() == 100 && Magenta() == 100 && Yellow() == 100 && Black() == 100)
               ? 1
               : 0;
}

std::string CColorTbl::FormatCL() const {
    return "CL=" + std::to_string(Cyan()) + "," + std::to_string(Magenta()) + "," + std::to_string(Yellow()) + "," +
           std::to_string(Black());
}

std::string CColorTbl::FormatFractions() const {
    char text[kFractionsRoom];
    return std::string(text, WriteFractions(text));
}

char* CColorTbl::WriteFractions(char* dst) const {
    // A percentage over 100 has at most two decimals, so its text needs no
    // rounding: the whole part, and the hundredths without trailing zeros.
    for (std::size_t i = 0; i < m_nValues.size(); ++i) {
        if (i > 0) *dst++ = ' ';
        int v = m_nValues[i];
        if (v < 0) {
            *dst++ = '-';
            v = -v;
        }
        *dst++ = static_cast<char>('0' + v / 100);
        const int hundredths = v % 100;
        if (hundredths != 0) {
            *dst++ = '.';
            *dst++ = static_cast<char>('0' + hundredths / 10);
            if (hundredths % 10 != 0) *dst++ = static_cast<char>('0' + hundredths % 10);
        }
    }
    return dst;
}

int CTintTbl::Parse(std::string_view text) {
    int changed = 0;
    ForEachField(text, 3, [&](int i, int value) {
        if (i == 0 && value != m_nValues[0]) changed = 1;
        m_nValues[static_cast<std::size_t>(i)] = value;
    });
    return changed;
}

int CTintTbl::Differs(const CTintTbl& other) const { return m_nValues != other.m_nValues ? 1 : 0; }

std::string CTintTbl::FormatValue() const { return std::to_string(m_nValues[0]); }

char* CTintTbl::WriteValue(char* dst) const { return std::to_chars(dst, dst + kValueRoom, m_nValues[0]).ptr; }
