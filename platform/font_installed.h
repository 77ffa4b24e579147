// The fonts installed on this machine, as fontconfig lists them, reported as
// the Windows family enumeration reports them, and the resolution of a face
// name to a font file.
#pragma once

#include "platform/font_face.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One family as the enumeration reports it: once per character set the
// family supports (Shift-JIS first for Japanese families, then ANSI), and
// again with "@" in front for the vertical forms of Japanese families.
// Names are UTF-8: every family name fontconfig knows (IPAGothic and
// IPAゴシック), and the substitutes whose target is installed.
struct FontFamilyInfo {
    std::string faceName;
    int weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
};

// The families in a fixed order (by name, installed families before
// substitutes). Read from fontconfig on first use and kept.
const std::vector<FontFamilyInfo>& EnumerateFontFamilies();

// Whether a family of this name (without "@") is installed; a substitute
// counts only through substitution, not here.
bool IsFamilyInstalled(std::string_view familyUtf8);

struct ResolvedFace {
    std::shared_ptr<FontFace> face;  // nullptr: no font at all
    bool installed = false;           // the name, or its substitute, is installed
    bool standsIn = false;            // face is another font than the name's own
};

// The face that measures text for the face name (UTF-8 or CP932, without
// "@"), weight and italic: the installed family of that name, else its
// substitute, else the font fontconfig picks in its place when that font
// writes Japanese, else the Japanese font it picks (as the Windows font
// mapper of a Japanese system maps a face it does not know).
ResolvedFace ResolveFace(std::string_view face, int weight, bool italic);

}  // namespace platform
