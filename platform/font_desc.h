// The description from which a font is created, in place of the Windows
// LOGFONT, and the constants the callers put into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Character sets as the font descriptions and the enumeration give them.
enum : std::uint8_t {
    kAnsiCharset = 0,
    kDefaultCharset = 1,
    kSymbolCharset = 2,
    kShiftJisCharset = 128,
    kOemCharset = 255,
};

// Precisions, quality and pitch as the enumeration reports them for
// scalable outline fonts.
enum : std::uint8_t {
    kOutStrokePrecis = 3,
    kClipStrokePrecis = 2,
    kDraftQuality = 1,
    kFixedPitch = 1,
    kVariablePitch = 2,
    kFamilyRoman = 0x10,
    kFamilyModern = 0x30,
};

// Mapping modes of a device context: one logical unit is one device pixel
// (text) or 0.01 mm (himetric).
enum : int { kMmText = 1, kMmHiMetric = 3 };

// A face name holds at most this many bytes in the ANSI code page (the
// Windows description has room for 32 bytes with the terminator). Longer
// names are cut at a character boundary by SetFaceName, everywhere the same
// way.
constexpr std::size_t kFaceNameMax = 31;

struct FontDesc {
    int height = 0;  // > 0 cell height (ascent + descent), < 0 the em, 0 default
    int width = 0;   // average character width, 0 for the natural width
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // "@" in front selects vertical writing
};

// Cuts name to what a face name can hold, without splitting a character: a
// CP932 name to kFaceNameMax bytes; a UTF-8 name to the characters whose
// CP932 form takes kFaceNameMax bytes, so that a face has the same name in
// either code page ("ＨＧ創英角ﾎﾟｯﾌﾟ体" is 17 bytes in CP932 and 33 in
// UTF-8, and stays whole).
std::string CutFaceName(std::string_view name);

// Cuts name to at most maxBytes bytes without splitting a character (UTF-8
// or CP932, whichever the name is in); for fixed-size name fields of files.
std::string CutNameBytes(std::string_view name, std::size_t maxBytes);

// Stores name as the description's face name, cut as CutFaceName does.
void SetFaceName(FontDesc& desc, std::string_view name);

// Face names reach this layer in UTF-8 (font tables, fontconfig) or in the
// ANSI code page (Shift_JIS tables, converted names): valid UTF-8 is taken
// as it is, anything else is converted from CP932.
std::string FaceNameToUtf8(std::string_view name);

// Whether s is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace platform
