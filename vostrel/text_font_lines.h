// The "Tf" lines of the text objects: a font at a size, in its horizontal
// and its vertical form. A page sets few fonts at few sizes, so the lines
// of the last few are kept and formed again only for a new pair.
#pragma once

#include <array>
#include <cstddef>
#include <string>

struct CFontLines {
    std::string font;
    double sizePt = 0.0;
    bool formed = false;
    // "/name size ascent descent Tf" with the re-encoded name.
    std::string horizontal;
    // The name in its vertical form and "size 0 0 Tf".
    std::string vertical;
};

class CFontLineCache {
public:
    // The lines of the font (as the text sets it) at the size in points.
    const CFontLines& Get(const std::string& font, double sizePt);

private:
    std::array<CFontLines, 16> m_Lines;
    std::size_t m_nNext = 0;
};
