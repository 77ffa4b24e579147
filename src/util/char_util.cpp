/*
 * Steps UTF-8 text, classes its characters and converts between half-width and full-width forms. A
 * non-ASCII character is decoded to a code point and looked up in a sorted table of the Shift_JIS
 * codes in lead rows 0x81-0x83, which the platform code page builds once. ClassOfSjis then turns
 * that code into class bits by range. ChgZenHan takes each character's class from CharClass and
 * converts through two constant tables of full-width partners, and through their reverse for the
 * half-width direction. Both lookup tables are function-local statics built on first use.
 */
#include "util/char_util.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/char_type.h"
#include "platform/codepage.h"

namespace {

// The cast to unsigned char keeps comparisons against 0x80 and above correct where char is signed.
unsigned char Byte(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Code point of the well-formed character at the start of s, with its
// length; false for anything else.
bool DecodeUtf8(std::string_view s, char32_t& cp, size_t& len) {
    if (s.empty()) return false;
    unsigned char c0 = Byte(s, 0);
    if (c0 < 0x80) {
        cp = c0;
        len = 1;
        return true;
    }
    int n = Utf8SeqLen(static_cast<char>(c0));
    // Leads 0xF8-0xFD give 5 or 6 from Utf8SeqLen and are rejected here, as is a sequence cut by
    // the end of s.
    if (n < 2 || n > 4 || s.size() < static_cast<size_t>(n)) return false;
    // The mask keeps the payload bits of the lead: 0x1F for n=2, 0x0F for n=3, 0x07 for n=4. For
    // C3 A9, v = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t v = c0 & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        unsigned char c = Byte(s, static_cast<size_t>(i));
        if ((c & 0xC0) != 0x80) return false;
        v = (v << 6) | (c & 0x3F);
    }
    cp = v;
    len = static_cast<size_t>(n);
    return true;
}

using platform::AppendUtf8;

// Leads 0xC3-0xC5 with any trail byte cover U+00C0 through U+017F.
bool IsLatinLetter(std::string_view s) {
    return s.size() >= 2 && Byte(s, 0) >= 0xC3 && Byte(s, 0) <= 0xC5 && Byte(s, 1) >= 0x80 &&
           Byte(s, 1) <= 0xBF;
}

// Shift_JIS codes of the double-byte rows 0x81-0x83 (symbols, alphanumerics,
// kana, Greek) by the Unicode character the ANSI code page gives them, built
// once through the code-page layer so the classes are exactly its own.
class SjisRows {
public:
    // Built on the first call; every later call returns the same table.
    static const SjisRows& Get() {
        static const SjisRows rows;
        return rows;
    }

    // The Shift_JIS code of cp in rows 0x81-0x83, or 0.
    uint16_t Find(char32_t cp) const {
        // Pairing cp with 0, the smallest code, makes lower_bound land on cp's entry if there is
        // one; after the constructor's unique there is at most one entry per cp.
        auto it = std::lower_bound(map_.begin(), map_.end(), std::make_pair(cp, uint16_t{0}));
        return it != map_.end() && it->first == cp ? it->second : 0;
    }

private:
    SjisRows() {
        for (unsigned lead = 0x81; lead <= 0x83; ++lead) {
            // Trail bytes 0x40-0xFC without 0x7F; codes the code page does not convert are
            // skipped.
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string utf8;
                if (!platform::AnsiToUtf8(std::string_view(bytes, 2), utf8)) continue;
                Add(utf8, static_cast<uint16_t>(lead << 8 | trail));
            }
        }
        // Characters that the code page also writes with a code of these
        // rows although that code reads back as another character
        // (WAVE DASH, DOUBLE VERTICAL LINE, MINUS SIGN, CENT, POUND, NOT, EM DASH).
        for (std::string_view alt : {"\u301C", "\u2016", "\u2212", "\u00A2", "\u00A3", "\u00AC", "\u2014"}) {
            std::string ansi;
            // Only a two-byte ANSI result in rows 0x81-0x83 is added.
            if (platform::Utf8ToAnsi(alt, ansi) && ansi.size() == 2) {
                unsigned lead = static_cast<unsigned char>(ansi[0]);
                if (lead >= 0x81 && lead <= 0x83)
                    Add(alt, static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(ansi[1])));
            }
        }
        // Pairs sort by code point, then code. unique keeps the first of equal code points, so a
        // character reached from several codes keeps the lowest code.
        std::sort(map_.begin(), map_.end());
        map_.erase(std::unique(map_.begin(), map_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   map_.end());
    }

    void Add(std::string_view utf8, uint16_t code) {
        char32_t cp = 0;
        size_t len = 0;
        // Only a conversion that decodes to exactly one character is stored.
        if (DecodeUtf8(utf8, cp, len) && len == utf8.size()) map_.emplace_back(cp, code);
    }

    std::vector<std::pair<char32_t, uint16_t>> map_;
};

// Order matters: lead 0x81 first, then the specific ranges, then the catch-all for leads 0x82 and
// 0x83. Find's 0 for "not found" has lead 0 and gives class 0. For example, 0x8260 gives 0x9200.
int ClassOfSjis(uint16_t code) {
    unsigned lead = code >> 8;
    if (lead == 0x81) return 0x800;
    if (code >= 0x824F && code <= 0x8258) return 0x8100;
    if (code >= 0x8260 && code <= 0x8279) return 0x9200;
    if (code >= 0x8281 && code <= 0x829A) return 0xA200;
    if (code >= 0x829F && code <= 0x82F1) return 0x9400;
    if (code >= 0x8340 && code <= 0x8396) return 0xA400;
    if (lead == 0x82 || lead == 0x83) return 0x8000;
    return 0;
}

// Full-width partners of printable ASCII (0x20-0x7E) as the code page pairs
// them: the yen sign for 0x5C and the overline for 0x7E, curly quotes for the
// straight ones.
constexpr std::array<char16_t, 95> kFullOfAscii = {
    0x3000, 0xFF01, 0x201D, 0xFF03, 0xFF04, 0xFF05, 0xFF06, 0x2019,  // sp ! " # $ % & '
    0xFF08, 0xFF09, 0xFF0A, 0xFF0B, 0xFF0C, 0xFF0D, 0xFF0E, 0xFF0F,  // ( ) * + , - . /
    0xFF10, 0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0xFF16, 0xFF17,  // 0-7
    0xFF18, 0xFF19, 0xFF1A, 0xFF1B, 0xFF1C, 0xFF1D, 0xFF1E, 0xFF1F,  // 8 9 : ; < = > ?
    0xFF20, 0xFF21, 0xFF22, 0xFF23, 0xFF24, 0xFF25, 0xFF26, 0xFF27,  // @ A-G
    0xFF28, 0xFF29, 0xFF2A, 0xFF2B, 0xFF2C, 0xFF2D, 0xFF2E, 0xFF2F,  // H-O
    0xFF30, 0xFF31, 0xFF32, 0xFF33, 0xFF34, 0xFF35, 0xFF36, 0xFF37,  // P-W
    0xFF38, 0xFF39, 0xFF3A, 0xFF3B, 0xFFE5, 0xFF3D, 0xFF3E, 0xFF3F,  // X Y Z [ \ ] ^ _
    0xFF40, 0xFF41, 0xFF42, 0xFF43, 0xFF44, 0xFF45, 0xFF46, 0xFF47,  // ` a-g
    0xFF48, 0xFF49, 0xFF4A, 0xFF4B, 0xFF4C, 0xFF4D, 0xFF4E, 0xFF4F,  // h-o
    0xFF50, 0xFF51, 0xFF52, 0xFF53, 0xFF54, 0xFF55, 0xFF56, 0xFF57,  // p-w
    0xFF58, 0xFF59, 0xFF5A, 0xFF5B, 0xFF5C, 0xFF5D, 0xFFE3,          // x y z { | } ~
};

// Full-width partners of the half-width katakana block U+FF61-U+FF9F.
constexpr std::array<char16_t, 63> kFullOfHalfKana = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                  // ｡｢｣､･ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7,  // ｧｨｩｪｫｬｭｮ
    0x30C3, 0x30FC,                                                  // ｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                          // ｱ-ｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                          // ｶ-ｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                          // ｻ-ｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                          // ﾀ-ﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                          // ﾅ-ﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                          // ﾊ-ﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                          // ﾏ-ﾓ
    0x30E4, 0x30E6, 0x30E8,                                          // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                          // ﾗ-ﾛ
    0x30EF, 0x30F3, 0x309B, 0x309C,                                  // ﾜﾝﾞﾟ
};

constexpr char32_t kHalfKanaFirst = 0xFF61;
// The two marks are the last entries of the half-width katakana block and of kFullOfHalfKana.
constexpr char32_t kHalfVoiced = 0xFF9E;
constexpr char32_t kHalfSemiVoiced = 0xFF9F;

bool IsHalfKana(char32_t cp) { return cp >= 0xFF61 && cp <= 0xFF9F; }

// The single-byte form (ASCII or half-width katakana code point) of a
// full-width character, or 0 when it has none. Hiragana take the half-width
// katakana of the same sound.
char32_t HalfOf(char32_t cp) {
    struct Reverse {
        std::vector<std::pair<char32_t, char32_t>> map;
        Reverse() {
            // Index i belongs to ASCII 0x20 + i.
            for (size_t i = 0; i < kFullOfAscii.size(); ++i) map.emplace_back(kFullOfAscii[i], 0x20 + i);
            for (size_t i = 0; i < kFullOfHalfKana.size(); ++i) {
                char32_t full = kFullOfHalfKana[i];
                map.emplace_back(full, kHalfKanaFirst + i);
                // Hiragana lie 0x60 below their katakana. For example, ア 0x30A2 at index 16 also
                // maps 0x3042 to 0xFF61 + 16 = 0xFF71. Entries outside 0x30A1-0x30F3 (the
                // long-vowel mark, the middle dot, the marks) get no hiragana entry.
                if (full >= 0x30A1 && full <= 0x30F3) map.emplace_back(full - 0x60, kHalfKanaFirst + i);
            }
            std::sort(map.begin(), map.end());
        }
    };
    static const Reverse reverse;
    // Same lookup as SjisRows::Find; 0 means there is no single-byte form.
    auto it = std::lower_bound(reverse.map.begin(), reverse.map.end(), std::make_pair(cp, char32_t{0}));
    return it != reverse.map.end() && it->first == cp ? it->second : 0;
}

// Voiced (+1) or semi-voiced (+2) katakana of a half-width base followed by
// the mark, or 0 when the pair does not combine.
char32_t CombineVoiced(char32_t base, char32_t mark) {
    bool kaToTo = base >= 0xFF76 && base <= 0xFF84;  // ｶ-ﾄ
    bool haToHo = base >= 0xFF8A && base <= 0xFF8E;  // ﾊ-ﾎ
    // base must lie in U+FF61-U+FF9F because it indexes kFullOfHalfKana before any check. For ｶ
    // 0xFF76 the index is 21, which gives 0x30AB, and +1 gives ガ 0x30AC. For ﾊ 0xFF8A the index is
    // 41, which gives 0x30CF, and +2 gives パ 0x30D1.
    char32_t full = kFullOfHalfKana[base - kHalfKanaFirst];
    if (mark == kHalfVoiced && (kaToTo || haToHo)) return full + 1;
    if (mark == kHalfSemiVoiced && haToHo) return full + 2;
    return 0;
}

// The index is the number SearchStyleLabel returns, and the first label in this order that matches
// wins.
constexpr std::array<std::string_view, 22> kStyleLabels = {
    "文章内データ", "外字",   "文字サイズ", "和書体",       "欧書体", "長体",     "平体",     "文字色",
    "斜体",         "連文字", "揃え",       "和欧指定",     "ルビ",   "合わせ",   "強制追い込み", "文字間",
    "振り分け",     "約物幅", "空白幅",     "回転",         "行幅",   "移動",
};

}  // namespace

bool DecodeUtf8Char(std::string_view s, char32_t& cp, size_t& len) { return DecodeUtf8(s, cp, len); }

// An empty string is well-formed.
bool IsUtf8Text(std::string_view s) {
    // Asked of every value of the record data: ASCII runs are passed eight
    // bytes at a time.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = p + s.size();
    while (p < end) {
        while (end - p >= 8) {
            uint64_t word = 0;
            // memcpy reads eight bytes without needing alignment, and the mask tests all their
            // high bits at once; any non-ASCII byte sends the loop to the checks below.
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Japanese text is three-byte characters one after the other.
        if ((c & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            p += 3;
            continue;
        }
        const int n = Utf8SeqLen(static_cast<char>(c));
        // Stray continuation bytes, leads 0xC0, 0xC1, 0xF8 and above, and sequences cut by the end
        // all make the text invalid.
        if (n < 2 || n > 4 || end - p < n) return false;
        for (int k = 1; k < n; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += n;
    }
    return true;
}

int CountMbChars(std::string_view s) {
    int count = 0;
    // MbCharLen is at least 1 while i is inside s, so the loop always advances. For "a\xE3\x81"
    // the E3 sequence is cut to 2 bytes, giving a count of 2.
    for (size_t i = 0; i < s.size(); i += MbCharLen(s, i)) ++count;
    return count;
}

size_t GetOneChar(std::string& dst, std::string_view src) {
    dst.clear();
    if (src.empty()) return 0;
    // The cap limits 5- and 6-byte leads to 4 bytes.
    size_t n = std::min<size_t>(MbCharLen(src, 0), 4);
    dst.assign(src.substr(0, n));
    return n;
}

int GetUtf8Char(std::string_view s, size_t& pos, std::string& out) {
    out.clear();
    if (pos >= s.size()) return 0;
    std::string_view rest = s.substr(pos);
    unsigned char c = Byte(rest, 0);
    size_t n;
    int kind;
    // Only the lead byte decides. Continuation bytes are not checked, and leads 0x80-0xC1 and
    // 0xF8-0xFF fall into the three-byte branch.
    if (c < 0x80) {
        n = 1, kind = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, kind = IsLatinLetter(rest) ? 1 : 2;
    } else if (c >= 0xF0 && c <= 0xF7) {
        n = 4, kind = 4;
    } else {
        n = 3, kind = 3;
    }
    n = std::min(n, rest.size());
    out.assign(rest.substr(0, n));
    pos += n;
    return kind;
}

int IsAllMbStr(std::string_view s) {
    for (size_t i = 0; i < s.size(); i += MbCharLen(s, i))
        if (GetMbLen(s[i]) == 0) return 0;
    return 1;
}

int IsHanKana(std::string_view s) {
    // The half-width katakana block is three bytes in UTF-8, so other lengths are rejected before
    // decoding.
    if (s.empty() || Utf8SeqLen(s[0]) != 3) return 0;
    char32_t cp = 0;
    size_t len = 0;
    if (!DecodeUtf8(s, cp, len)) return 0;
    // A three-byte character's code point is at most 0xFFFF, so it fits char16_t. Both bits must
    // be set.
    unsigned type = platform::GetCharType3(static_cast<char16_t>(cp));
    const unsigned wanted = platform::kC3HalfWidth | platform::kC3Katakana;
    return (type & wanted) == wanted ? 3 : 0;
}

int IsLatinChar(std::string_view s) { return IsLatinLetter(s) ? 1 : 0; }

int ChkVertSpecialChar(std::string_view s) {
    char32_t cp = 0;
    size_t len = 0;
    if (!DecodeUtf8(s, cp, len)) return 0;
    switch (cp) {
        case 0xFF0D: return 1;
        case 0xFF08: return 2;
        case 0xFF65: return 3;
        default: return 0;
    }
}

int ChkGaijiTag(std::string_view) { return 0; }

// Order matters. ASCII is tested first, then the Latin letter pattern before decoding. Undecodable
// text gives 0, and half-width katakana get 8 before the Shift_JIS lookup, whose misses also give
// 0.
int CharClass(std::string_view ch) {
    if (ch.empty()) return 0;
    unsigned char c = Byte(ch, 0);
    if (c < 0x80) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 2;
        if (c >= '0' && c <= '9') return 1;
        return 4;
    }
    if (IsLatinLetter(ch)) return 2;
    char32_t cp = 0;
    size_t len = 0;
    if (!DecodeUtf8(ch, cp, len)) return 0;
    if (IsHalfKana(cp)) return 8;
    return ClassOfSjis(SjisRows::Get().Find(cp));
}

std::string ChgZenHan(std::string_view src, unsigned flags) {
    std::string out;
    out.reserve(src.size() * 2);
    // When any bit of the low byte is set, toHalf is ignored.
    const unsigned toFull = flags & 0xFF;
    const unsigned toHalf = flags & 0xF00;
    size_t i = 0;
    while (i < src.size()) {
        size_t n = MbCharLen(src, i);
        std::string_view ch = src.substr(i, n);
        // CharClass is given the rest of the text but looks only at its first character.
        int cls = CharClass(src.substr(i));
        char32_t cp = 0;
        size_t len = 0;
        bool decoded = DecodeUtf8(ch, cp, len);
        if (toFull != 0) {
            if ((cls & toFull) != 0 && decoded) {
                // Example: flags 2 converts ASCII letters, so 'A' 0x41 becomes kFullOfAscii[0x21]
                // = 0xFF21.
                if (cp >= 0x20 && cp <= 0x7E) {
                    AppendUtf8(kFullOfAscii[cp - 0x20], out);
                    i += n;
                    continue;
                }
                if (IsHalfKana(cp)) {
                    char32_t mark = 0;
                    size_t markLen = 0;
                    // The following character is consumed only when it combines. ｶﾞ becomes ガ, and
                    // i advances 6 bytes.
                    if (DecodeUtf8(src.substr(i + n), mark, markLen)) {
                        if (char32_t voiced = CombineVoiced(cp, mark)) {
                            AppendUtf8(voiced, out);
                            i += n + markLen;
                            continue;
                        }
                    }
                    AppendUtf8(kFullOfHalfKana[cp - kHalfKanaFirst], out);
                    i += n;
                    continue;
                }
            }
        } else if ((cls & toHalf) != 0 && decoded) {
            if (char32_t half = HalfOf(cp)) {
                AppendUtf8(half, out);
                i += n;
                continue;
            }
        }
        // The original bytes are copied, including undecodable ones.
        out.append(ch);
        i += n;
    }
    return out;
}

int SearchStyleLabel(std::string_view text, std::string& arg, size_t& len) {
    arg.clear();
    len = 0;
    for (size_t number = 0; number < kStyleLabels.size(); ++number) {
        std::string_view label = kStyleLabels[number];
        // substr stops at the end of text, so a shorter text simply fails to match.
        if (text.substr(0, label.size()) != label) continue;
        // The argument: parentheses around it are not part of it.
        size_t pos = label.size();
        // With no closing parenthesis, the argument runs to the end of text.
        while (pos < text.size()) {
            size_t n = MbCharLen(text, pos);
            std::string_view ch = text.substr(pos, n);
            pos += n;
            // Every opening parenthesis in the argument is dropped, not only the first. For
            // example, "文字色(red)x" gives 7, arg "red" and len 9 + 5 = 14.
            if (ch == "(" || ch == "（") continue;
            if (ch == ")" || ch == "）") break;
            arg.append(ch);
        }
        len = pos;
        return static_cast<int>(number);
    }
    return -1;
}
