#include "text_font_lines.h"

#include "eps_font_names.h"
#include "eps_number.h"
#include "text_writer.h"

namespace {

// "/name " of a "Tf" line: the font under its re-encoded name.
void FontNamePart(std::string& part, const std::string& font) {
    part.assign(1, '/');
    part += ReencodedFontName(font);
    part += ' ';
}

}  // namespace

const CFontLines& CFontLineCache::Get(const std::string& font, double sizePt) {
    for (const CFontLines& lines : m_Lines) {
        if (lines.formed && lines.sizePt == sizePt && lines.font == font) return lines;
    }
    CFontLines& lines = m_Lines[m_nNext];
    m_nNext = (m_nNext + 1) % m_Lines.size();
    lines.font = font;
    lines.sizePt = sizePt;
    lines.formed = true;
    // The vertical-name rule changes nothing in the size that follows the
    // name (a number), so the name part alone is turned.
    FontNamePart(lines.horizontal, font);
    lines.vertical = lines.horizontal;
    VerticalFontName(lines.vertical);
    AppendFixedTo(lines.vertical, sizePt, 4);
    lines.vertical += " 0 0 Tf";
    AppendFixedTo(lines.horizontal, sizePt, 4);
    lines.horizontal += ' ';
    AppendFixedTo(lines.horizontal, 0.88 * sizePt, 4);
    lines.horizontal += ' ';
    AppendFixedTo(lines.horizontal, -0.36 * sizePt, 4);
    lines.horizontal += " Tf";
    return lines;
}
