// In-text spacing codes: fixed spaces that the personal-name layout puts
// into UTF-8 text where a character could stand. A code is a code byte
// followed by one parameter byte (0-255, NUL included):
//
//   0xFF type 0   fraction of the em chosen by the parameter
//   0xFE type 9   b / 10 mm            0xEB type 19   b / 100 em
//   0xFD type 8   (b + 256) / 10 mm    0xEC type 18   (b + 256) / 100 em
//   0x85 type 7   (b + 512) / 10 mm    0xFC type 17   (b + 512) / 100 em
//
// A code is recognised only where a character starts. 0xEB and 0xEC also
// lead the three-byte UTF-8 form of Hangul syllables: followed by two
// continuation bytes they are that character, not a code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/char_util.h"

enum : int {
    kSpaceEmFraction = 0,
    kSpaceMm0 = 9,
    kSpaceMm256 = 8,
    kSpaceMm512 = 7,
    kSpaceEm0 = 19,
    kSpaceEm256 = 18,
    kSpaceEm512 = 17,
};

// Decodes the parameter byte b by type. Returns 1 and sets *out; returns 0
// and leaves *out unchanged for a type-0 parameter without a fraction. Any
// type other than 7, 8, 9, 17, 18, 19 takes the fraction column.
int CalcSpaceCode(unsigned char b, double* out, int type);

// The type of code byte c, or -1 when c is no code byte.
inline int SpaceCodeType(unsigned char c) {
    switch (c) {
    case 0xFF: return kSpaceEmFraction;
    case 0xFE: return kSpaceMm0;
    case 0xFD: return kSpaceMm256;
    case 0x85: return kSpaceMm512;
    case 0xEB: return kSpaceEm0;
    case 0xEC: return kSpaceEm256;
    case 0xFC: return kSpaceEm512;
    default: return -1;
    }
}

// 0xEB / 0xEC followed by two continuation bytes: a Hangul syllable.
inline bool IsHangulAt(std::string_view text, size_t pos) {
    const auto continuation = [&](size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    return pos + 2 < text.size() && continuation(pos + 1) && continuation(pos + 2);
}

// Whether the type measures millimetres (7, 8, 9) rather than em.
bool IsAbsoluteSpaceCode(int type);

// What stands at a character start of UTF-8 text.
struct TextUnit {
    enum Kind { kEnd, kSingle, kMultiByte, kSpaceCode } kind = kEnd;
    size_t len = 0;         // bytes of the unit, never past the end of the text
    int codeType = -1;      // kSpaceCode: the code's type
    unsigned char param = 0;  // kSpaceCode: the parameter byte (0 when the text ends first)
};

// The unit at pos: a spacing code (two bytes), a multi-byte character (the
// length its lead byte gives, cut at the end of text) or a single byte.
// Asked for every character measured: inline, the code bytes tested first
// (none of them below 0x85).
inline TextUnit UnitAt(std::string_view text, size_t pos) {
    TextUnit u;
    if (pos >= text.size()) return u;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x85) {
        const int type = SpaceCodeType(c);
        if (type >= 0 && !((c == 0xEB || c == 0xEC) && IsHangulAt(text, pos))) {
            u.kind = TextUnit::kSpaceCode;
            u.codeType = type;
            u.len = pos + 1 < text.size() ? 2 : 1;
            u.param = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
            return u;
        }
    }
    if (GetMbLen(static_cast<char>(c)) != 0) {
        u.kind = TextUnit::kMultiByte;
        u.len = MbCharLen(text, pos);
        return u;
    }
    u.kind = TextUnit::kSingle;
    u.len = 1;
    return u;
}

// text with every spacing code shown as one blank: text that can be quoted
// in a log, where the codes' bytes are no characters.
std::string SpaceCodesAsBlanks(std::string_view text);
