#include "platform/gdi_dc.h"

#include "platform/codepage.h"
#include "platform/font_installed.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {

constexpr char32_t kUnmapped = 0x30FB;  // katakana middle dot

// Cell height of a font created with height 0.
constexpr int kDefaultCellHeight = 16;

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

char32_t Cp932ToUnicode(unsigned code) {
    if (code < 0x80) return code;
    if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);
    if (code < 0x100) return kUnmapped;
    unsigned lead = code >> 8, trail = code & 0xFF;
    if (lead > 0xFF || !IsAnsiLeadByte(static_cast<unsigned char>(lead))) return kUnmapped;
    // Filled one lead byte at a time, the first time a character of it is
    // measured.
    static std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> rows;
    auto& row = rows[lead];
    if (!row) {
        row = std::make_unique<std::array<char32_t, 256>>();
        for (unsigned t = 0; t < 256; ++t) {
            char bytes[2] = {static_cast<char>(lead), static_cast<char>(t)};
            std::u16string wide;
            char32_t cp = kUnmapped;
            if (t >= 0x40 && AnsiToWide(std::string_view(bytes, 2), wide) && wide.size() == 1)
                cp = wide[0];
            (*row)[t] = cp;
        }
    }
    return (*row)[trail];
}

// A face at one size and width: the scale factors from font units to
// logical units.
struct Font::Scaled {
    std::shared_ptr<FontFace> face;
    double emScale = 0;  // logical units per font unit
    double xScale = 1;   // width / natural average width
    int aveNatural = 0;
};

std::shared_ptr<const Font> Font::Create(const FontDesc& descIn) {
    static unsigned nextId = 0x100;
    FontDesc desc = descIn;
    desc.faceName = CutFaceName(desc.faceName);
    std::string_view name = desc.faceName;
    bool vertical = !name.empty() && name.front() == '@';
    if (vertical) name.remove_prefix(1);

    ResolvedFace rf = ResolveFace(name, desc.weight, desc.italic != 0);
    if (!rf.face) return nullptr;
    const FaceMetrics& fm = rf.face->Metrics();
    // A positive height is the cell (ascent plus descent). The faces that
    // stand in for a name -- substitutes of the Windows Japanese faces,
    // whose cell is their em -- are measured at the em that cell gives the
    // named face, not at their own taller cell.
    const double cellPerEm = rf.standsIn ? 1.0 : static_cast<double>(fm.winAscent + fm.winDescent) / fm.unitsPerEm;
    double em;
    if (desc.height > 0)
        em = static_cast<double>(desc.height) / cellPerEm;
    else if (desc.height < 0)
        em = -static_cast<double>(desc.height);
    else
        em = static_cast<double>(kDefaultCellHeight) / cellPerEm;
    if (!(em < 1e7)) return nullptr;  // a size no device can hold

    auto scaled = std::make_shared<Scaled>();
    scaled->face = rf.face;
    scaled->emScale = em / fm.unitsPerEm;
    scaled->aveNatural = std::max(1, Round(fm.avgCharWidth * scaled->emScale));
    if (desc.width > 0) scaled->xScale = static_cast<double>(desc.width) / scaled->aveNatural;

    std::shared_ptr<Font> f(new Font);
    f->desc_ = std::move(desc);
    f->id_ = ++nextId;
    f->vertical_ = vertical;
    f->installed_ = rf.installed;
    f->scaled_ = std::move(scaled);
    return f;
}

TextMetrics Font::Metrics() const {
    const FaceMetrics& fm = scaled_->face->Metrics();
    double s = scaled_->emScale;
    TextMetrics tm;
    tm.height = Round((fm.winAscent + fm.winDescent) * s);
    tm.ascent = Round(fm.winAscent * s);
    tm.descent = tm.height - tm.ascent;
    tm.internalLeading = tm.height - Round(fm.unitsPerEm * s);
    tm.aveCharWidth = desc_.width > 0 ? desc_.width : scaled_->aveNatural;
    tm.maxCharWidth = Round(fm.maxAdvance * s * scaled_->xScale);
    tm.weight = desc_.weight > 0 ? desc_.weight : 400;
    tm.italic = desc_.italic;
    tm.underlined = desc_.underline;
    tm.charSet = desc_.charSet;
    tm.pitchAndFamily = desc_.pitchAndFamily;
    return tm;
}

int Font::Advance(char32_t cp, bool upright) const {
    // A vertical font is turned a quarter: its width runs down the column,
    // so the width of the font scales the upright characters' advance as it
    // scales the sideways characters'.
    const double advance = upright && vertical_ ? scaled_->face->VAdvance(cp) : scaled_->face->HAdvance(cp);
    return Round(advance * scaled_->emScale * scaled_->xScale);
}

DeviceContext::DeviceContext(int dpiX, int dpiY)
    : dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96) {}

int DeviceContext::SetMapMode(int mode) {
    int old = mapMode_;
    mapMode_ = mode;
    return old;
}

int DeviceContext::SetTextCharacterExtra(int extra) {
    int old = charExtra_;
    charExtra_ = extra;
    return old;
}

std::shared_ptr<const Font> DeviceContext::SelectFont(std::shared_ptr<const Font> font) {
    std::swap(font, font_);
    return font;
}

bool DeviceContext::GetTextMetrics(TextMetrics& tm) const {
    if (!font_) return false;
    tm = font_->Metrics();
    return true;
}

bool DeviceContext::GetTextExtent(std::string_view ansi, int& cx, int& cy) const {
    cx = cy = 0;
    if (!font_) return false;
    long long sum = 0;
    size_t i = 0;
    while (i < ansi.size()) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (IsAnsiLeadByte(c) && i + 1 < ansi.size()) {
            unsigned code = (static_cast<unsigned>(c) << 8) | static_cast<unsigned char>(ansi[i + 1]);
            sum += font_->Advance(Cp932ToUnicode(code), true);
            i += 2;
        } else {
            sum += font_->Advance(Cp932ToUnicode(c), false);
            i += 1;
        }
        sum += charExtra_;
    }
    cx = static_cast<int>(sum);
    cy = font_->Metrics().height;
    return true;
}

bool DeviceContext::GetCharWidths(unsigned first, unsigned last, std::vector<int>& widths) const {
    widths.clear();
    if (!font_ || last < first || last - first >= 0x10000) return false;
    widths.reserve(last - first + 1);
    for (unsigned code = first; code <= last; ++code)
        widths.push_back(font_->Advance(Cp932ToUnicode(code), false));
    return true;
}

}  // namespace platform
