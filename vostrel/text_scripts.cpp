/*
 * Splits a CP932 text record into script pieces and measures it run by run. ScriptAt classifies
 * one character, and PieceEnd extends a piece over following characters of that script. With
 * sameFont, PieceEnd also takes characters of other scripts set in the same font and size.
 * RunsWidth adds up each piece's TextLen width at its script's size and takes half an em off each
 * YAKUH mark. ScriptPsFont looks up a script font while restoring g_FontMap's current entry, so
 * the main font's entry stays current.
 */
#include "text_scripts.h"

#include "attr_states.h"
#include "measure/font_pitch_map.h"
#include "orlath_font.h"
#include "platform/codepage.h"
#include "text_placement.h"

int ScriptAt(const std::string& text, std::size_t i, std::size_t* len) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A lead byte in the last position has no trail byte and is classified below as a single byte.
    if (platform::IsAnsiLeadByte(c) && i + 1 < text.size()) {
        *len = 2;
        return 1;
    }
    *len = 1;
    if (c >= 0xA1 && c <= 0xDF) return 1;  // half-width katakana
    if ((c >= '0' && c <= '9') || c == '.' || c == ',') return 3;
    return 2;
}

int YakuhAt(const std::string& text, std::size_t i) {
    if (i + 1 >= text.size() || static_cast<unsigned char>(text[i]) != 0x81) return 0;
    // 、。，． and the quotes and brackets ‘’“”（）〔〕［］｛｝〈〉《》「」『』【】,
    // which open on an odd second byte.
    const auto t = static_cast<unsigned char>(text[i + 1]);
    if (t >= 0x41 && t <= 0x44) return 2;
    // In 0x65 to 0x7A an odd trail byte opens: 0x69 gives 1, 0x6A gives 2.
    if (t >= 0x65 && t <= 0x7A) return (t & 1) ? 1 : 2;
    return 0;
}

std::size_t PieceEnd(const CTextAttr& text, const std::string& record, std::size_t i, bool sameFont, int* script,
                     std::size_t* firstLen) {
    *script = ScriptAt(record, i, firstLen);
    // The first character always belongs to the piece, so end exceeds i and callers always
    // advance.
    std::size_t end = i + *firstLen;
    while (end < record.size()) {
        std::size_t next = 0;
        const int other = ScriptAt(record, end, &next);
        // A change of script ends the piece unless sameFont holds and both font and size match.
        if (other != *script && (!sameFont || text.FontOf(other) != text.FontOf(*script) ||
                                 text.SizeOf(other) != text.SizeOf(*script)))
            break;
        end += next;
    }
    return end;
}

bool DrawsInRuns(const CTextAttr& text) { return text.m_nYakuh != 0 || text.HasScripts(); }

void ScriptPsFont(const std::string& fontName, std::string& name, int& half) {
    // NewSearchFnt makes the found entry current; saving and restoring m_pCurEntry undoes that.
    CFontPitchEntry* const current = g_FontMap.m_pCurEntry;
    if (NewSearchFnt(fontName.c_str(), name, 0) == 0) {
        half = !fontName.empty() && (fontName.back() == 'h' || fontName.back() == 'H') ? 1 : 0;
    } else {
        name = kDefaultPsFont;
        half = 0;
    }
    g_FontMap.m_pCurEntry = current;
}

double RunsWidth(const CTextAttr& text, const std::string& record, const std::string& mainFont, int mainHalf,
                 int* count) {
    const bool vertical = text.IsVertical();
    const bool along = (!vertical && text.m_cChLetter == 'C') || (vertical && text.m_cChLetter == 'H');
    const int g = FontNameEndsIn(text, 'g') ? 1 : 0;
    std::string font;
    int half = 0;
    double width = 0.0;
    int chars = 0;
    for (std::size_t i = 0; i < record.size();) {
        std::size_t len = 0;
        int script = 0;
        const std::size_t end = PieceEnd(text, record, i, false, &script, &len);
        // Japanese pieces, and scripts in the text's own font, are measured in the main PostScript
        // font and half mark.
        if (script == 1 || text.FontOf(script) == text.m_strFont) {
            font = mainFont;
            half = mainHalf;
        } else {
            ScriptPsFont(text.FontOf(script), font, half);
        }
        const double size = text.SizeOf(script);
        int n = 0;
        // TextLen gives ems for bytes i to end, scaled by the script's size.
        width += TextLen(record.c_str(), static_cast<int>(i), static_cast<int>(end), font.c_str(), half, 'Y', &n,
                         g) * size;
        chars += n;
        // Each YAKUH mark loses half its em: a 1 em mark at size 4 mm counts 4 - 2 = 2 mm.
        if (text.m_nYakuh && script == 1) {
            for (std::size_t k = i; k + 1 < end;) {
                if (YakuhAt(record, k)) {
                    int one = 0;
                    width -= TextLen(record.c_str(), static_cast<int>(k), static_cast<int>(k + 2), font.c_str(),
                                     half, 'Y', &one, g) * size / 2;
                }
                std::size_t step = 0;
                // Stepping by whole characters keeps a trail byte from being tested as a lead.
                ScriptAt(record, k, &step);
                k += step;
            }
        }
        i = end;
    }
    if (count) *count = chars;
    // Condensing along the line scales the sum; a ratio of 0 leaves it unscaled.
    return along && text.m_dChRatio != 0.0 ? width * text.m_dChRatio : width;
}
