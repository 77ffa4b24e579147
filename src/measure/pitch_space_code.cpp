#include "measure/pitch_space_code.h"

#include "util/char_util.h"

int CalcSpaceCode(unsigned char b, double* out, int type) {
    switch (type) {
    case kSpaceMm0: *out = b / 10.0; return 1;
    case kSpaceMm256: *out = (b + 256) / 10.0; return 1;
    case kSpaceMm512: *out = (b + 512) / 10.0; return 1;
    case kSpaceEm0: *out = b / 100.0; return 1;
    case kSpaceEm256: *out = (b + 256) / 100.0; return 1;
    case kSpaceEm512: *out = (b + 512) / 100.0; return 1;
    default: break;
    }
    switch (b) {
    case 1: *out = 0.25; return 1;
    case 2: *out = 0.5; return 1;
    case 3: *out = 0.75; return 1;
    case 8: *out = 1.0 / 3.0; return 1;
    case 9: *out = 2.0 / 3.0; return 1;
    default: break;
    }
    if (b >= 16 && b <= 20) {
        *out = (b - 15) / 5.0;
        return 1;
    }
    return 0;
}

int SpaceCodeType(unsigned char c) {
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

bool IsAbsoluteSpaceCode(int type) {
    return type == kSpaceMm0 || type == kSpaceMm256 || type == kSpaceMm512;
}

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// 0xEB / 0xEC followed by two continuation bytes: a Hangul syllable.
bool IsHangulAt(std::string_view text, size_t pos) {
    return pos + 2 < text.size() && IsContinuation(static_cast<unsigned char>(text[pos + 1])) &&
           IsContinuation(static_cast<unsigned char>(text[pos + 2]));
}

}  // namespace

TextUnit UnitAt(std::string_view text, size_t pos) {
    TextUnit u;
    if (pos >= text.size()) return u;
    unsigned char c = static_cast<unsigned char>(text[pos]);
    int type = SpaceCodeType(c);
    if (type >= 0 && !((c == 0xEB || c == 0xEC) && IsHangulAt(text, pos))) {
        u.kind = TextUnit::kSpaceCode;
        u.codeType = type;
        u.len = pos + 1 < text.size() ? 2 : 1;
        u.param = pos + 1 < text.size() ? static_cast<unsigned char>(text[pos + 1]) : 0;
        return u;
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

std::string SpaceCodesAsBlanks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const TextUnit u = UnitAt(text, pos);
        if (u.kind == TextUnit::kSpaceCode)
            shown += ' ';
        else
            shown.append(text.substr(pos, u.len));
        pos += u.len;
    }
    return shown;
}
