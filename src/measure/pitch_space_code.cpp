/*
 * Decodes the parameter byte of an in-text spacing code into a width, tells millimetre codes from
 * em codes, and rewrites text so that each code shows as one blank for logging.
 */
#include "measure/pitch_space_code.h"

#include "util/char_util.h"

int CalcSpaceCode(unsigned char b, double* out, int type) {
    switch (type) {
    // Example: type 8 with b = 44 gives (44 + 256) / 10 = 30.0 mm; type 18 with the same byte
    // gives 3.0 em.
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
    // Parameters 16 to 20 give fifths of the em (16 gives 0.2, 20 gives 1.0); a parameter with no
    // case here returns 0.
    if (b >= 16 && b <= 20) {
        *out = (b - 15) / 5.0;
        return 1;
    }
    return 0;
}

bool IsAbsoluteSpaceCode(int type) {
    return type == kSpaceMm0 || type == kSpaceMm256 || type == kSpaceMm512;
}

std::string SpaceCodesAsBlanks(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    // A code cut off at the end of text (length 1) still becomes one blank; multi-byte characters
    // are copied whole, at the length UnitAt gives.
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
