// Device contexts and fonts in place of the Windows graphics service, for
// measuring text only: a device context has a resolution, a mapping mode, a
// selected font and a character extra spacing; fonts are created from a
// FontDesc and measured with FreeType.
//
// Sizes are in logical units of the device context (pixels in kMmText,
// 0.01 mm in kMmHiMetric). Each character advances by its unhinted advance
// at the font's size rounded to a whole logical unit, as the device reports
// integer advances. In a vertical ("@") font a double-byte character of the
// ANSI code page stands upright and advances by its vertical advance; a
// single-byte character lies sideways and advances by its width; a font
// width (condensing) scales both, as it runs down the column.
//
// A positive font height is the cell height of the face named. A face that
// is not installed is measured through the face standing in for it (its
// substitute, else a Japanese font fontconfig picks), at the em that the
// cell gives the named face: the Windows Japanese faces that substitutes
// stand for have cells of exactly their em.
#pragma once

#include "platform/font_desc.h"
#include "platform/font_face.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underlined = 0;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
};

// A created font (the Windows font handle). Immutable once created.
class Font {
public:
    // nullptr when no face can be found for the description at all.
    static std::shared_ptr<const Font> Create(const FontDesc& desc);

    const FontDesc& Desc() const { return desc_; }
    // A number that tells fonts apart in logs.
    unsigned Id() const { return id_; }
    bool Vertical() const { return vertical_; }
    // Whether the face name (or its substitute) is installed.
    bool Installed() const { return installed_; }

    TextMetrics Metrics() const;
    // Advance of one character in logical units.
    int Advance(char32_t cp, bool upright) const;

private:
    Font() = default;
    struct Scaled;
    FontDesc desc_;
    unsigned id_ = 0;
    bool vertical_ = false;
    bool installed_ = false;
    std::shared_ptr<Scaled> scaled_;
};

class DeviceContext {
public:
    explicit DeviceContext(int dpiX = 96, int dpiY = 96);
    virtual ~DeviceContext() = default;

    int LogPixelsX() const { return dpiX_; }
    int LogPixelsY() const { return dpiY_; }

    // Return the previous value.
    int SetMapMode(int mode);
    int MapMode() const { return mapMode_; }
    int SetTextCharacterExtra(int extra);
    int TextCharacterExtra() const { return charExtra_; }

    // Selects font (nullptr keeps none) and returns the font selected before.
    std::shared_ptr<const Font> SelectFont(std::shared_ptr<const Font> font);
    const std::shared_ptr<const Font>& SelectedFont() const { return font_; }

    // Metrics of the selected font; false without one.
    bool GetTextMetrics(TextMetrics& tm) const;
    // Extent of ANSI (CP932) text in the selected font: cx the sum of the
    // advances plus the character extra for each character, cy the cell
    // height. False without a font.
    bool GetTextExtent(std::string_view ansi, int& cx, int& cy) const;
    // Widths of the characters first to last (single-byte codes or CP932
    // double-byte codes) in the selected font. False without a font or for
    // a range of more than 65536 codes.
    bool GetCharWidths(unsigned first, unsigned last, std::vector<int>& widths) const;

private:
    int dpiX_;
    int dpiY_;
    int mapMode_ = kMmText;
    int charExtra_ = 0;
    std::shared_ptr<const Font> font_;
};

// The Unicode character of one CP932 character: a single byte (code < 0x100)
// or a double-byte code (lead << 8 | trail). Characters CP932 does not
// define give U+30FB.
char32_t Cp932ToUnicode(unsigned code);

}  // namespace platform

// The device context type of the public interface is this class.
struct OrlathDeviceContext : platform::DeviceContext {
    using platform::DeviceContext::DeviceContext;
};
