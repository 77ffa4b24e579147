#include "platform/font_desc.h"

#include "platform/codepage.h"

#include <algorithm>

namespace platform {

bool IsValidUtf8(std::string_view s) {
    std::u16string scratch;
    for (unsigned char c : s)
        if (c >= 0x80) return Utf8ToWide(s, scratch);
    return true;
}

std::string CutNameBytes(std::string_view name, std::size_t maxBytes) {
    if (name.size() <= maxBytes) return std::string(name);
    size_t keep = 0;
    if (IsValidUtf8(name)) {
        // Step back over continuation bytes to the start of the character
        // that would be split.
        keep = maxBytes;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    } else {
        size_t i = 0;
        while (i < name.size()) {
            size_t len = IsAnsiLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
            if (i + len > maxBytes) break;
            i += len;
        }
        keep = i;
    }
    return std::string(name.substr(0, keep));
}

std::string CutFaceName(std::string_view name) {
    if (name.size() <= kFaceNameMax || !IsValidUtf8(name)) return CutNameBytes(name, kFaceNameMax);
    // UTF-8: count each character as CP932 holds it -- one byte for ASCII
    // and half-width katakana (U+FF61..U+FF9F), two for the others.
    size_t ansi = 0;
    size_t i = 0;
    while (i < name.size()) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        size_t width = 2;
        if (len == 1) {
            width = 1;
        } else if (len == 3 && i + 2 < name.size()) {
            char32_t cp = (char32_t{c} & 0x0F) << 12 |
                          (char32_t{static_cast<unsigned char>(name[i + 1])} & 0x3F) << 6 |
                          (char32_t{static_cast<unsigned char>(name[i + 2])} & 0x3F);
            if (cp >= 0xFF61 && cp <= 0xFF9F) width = 1;
        }
        if (ansi + width > kFaceNameMax) break;
        ansi += width;
        i += len;
    }
    return std::string(name.substr(0, std::min(i, name.size())));
}

void SetFaceName(FontDesc& desc, std::string_view name) { desc.faceName = CutFaceName(name); }

std::string FaceNameToUtf8(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    std::string out;
    if (AnsiToUtf8(name, out)) return out;
    return AnsiPathToNative(name);  // keeps bytes that are not CP932 either
}

}  // namespace platform
