#include "platform/font_desc.h"

#include "platform/codepage.h"

namespace platform {

bool IsValidUtf8(std::string_view s) {
    std::u16string scratch;
    for (unsigned char c : s)
        if (c >= 0x80) return Utf8ToWide(s, scratch);
    return true;
}

std::string CutFaceName(std::string_view name) {
    if (name.size() <= kFaceNameMax) return std::string(name);
    size_t keep = 0;
    if (IsValidUtf8(name)) {
        // Step back over continuation bytes to the start of the character
        // that would be split.
        keep = kFaceNameMax;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    } else {
        size_t i = 0;
        while (i < name.size()) {
            size_t len = IsAnsiLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
            if (i + len > kFaceNameMax) break;
            i += len;
        }
        keep = i;
    }
    return std::string(name.substr(0, keep));
}

void SetFaceName(FontDesc& desc, std::string_view name) { desc.faceName = CutFaceName(name); }

std::string FaceNameToUtf8(std::string_view name) {
    if (IsValidUtf8(name)) return std::string(name);
    std::string out;
    if (AnsiToUtf8(name, out)) return out;
    return AnsiPathToNative(name);  // keeps bytes that are not CP932 either
}

}  // namespace platform
