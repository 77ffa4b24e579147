/*
 * Turns a text record's attributes into the pieces of an Illustrator text object: output font
 * names, character sizes compressed by the CH ratio, the origin offset for the base position, the
 * "Tp" matrix line and the "Tt"/"Tc" tracking operators. GetTextMatrix calls GetTextOffset, which
 * measures the record and fills a TextExtent. It measures either whole through TextLen or run by
 * run through RunsWidth. The extent's width and count are what GetTrackingOps takes. Lengths stay
 * in millimetres until the Write and Append helpers print them.
 */
#include "text_placement.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "attributes.h"
#include "eps_number.h"
#include "measure/font_pitch_map.h"
#include "orlath_font.h"
#include "text_scripts.h"

namespace {

// Matches lower or its uppercase form by ASCII offset, so lower must be a lowercase ASCII letter;
// 'h' matches 'h' and 'H'.
bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

// A tracking value in thousandths of an em, truncated toward zero; a size
// of 0 or an absurd value gives a number the RIP can still read.
long long Thousandths(double gap, double size) {
    if (size == 0.0) return 0;
    // Example: a gap of 0.5 mm at size 4 mm is 0.125 em, so 125; -0.0015 at size 1 gives -1.5,
    // truncated to -1.
    const double t = std::trunc(gap / size * 1000);
    // A NaN or infinite quotient becomes 0 here, before it reaches BoundNumber and the integer
    // conversion.
    if (!std::isfinite(t)) return 0;
    return static_cast<long long>(BoundNumber(t));
}

}  // namespace

int FindPsFont(CAttriButes& reader, std::string& name, int& half) {
    const CTextAttr& text = reader.TextState();
    // NewSearchFnt gives 0 when found; the half mark is read from the attribute's font name, not
    // from the PostScript name found.
    if (NewSearchFnt(text.m_strFont.c_str(), name, 0) == 0) {
        half = FontNameEndsIn(text, 'h') ? 1 : 0;
    } else {
        name = kDefaultPsFont;
        half = 0;
    }
    return 0;
}

int GetPsFontName(CAttriButes& reader, std::string& name) {
    const CTextAttr& text = reader.TextState();
    // An entry without an EPS name would set a font named "_".
    if (GetEpsFontName(text.m_strFont.c_str(), name) != 0 || name.empty()) name = kDefaultPsFont;
    return 0;
}

double GetFontRate() { return GetCurFntRate(); }

bool FontNameEndsIn(const CTextAttr& text, char letter) {
    return !text.m_strFont.empty() && IsLetter(text.m_strFont.back(), letter);
}

double GetWidthSize(const CTextAttr& text) {
    const bool vertical = text.IsVertical();
    // Example: horizontal text, CH letter 'C', size 10, ratio 0.8 gives width 8 and height 10; on
    // vertical text the same letter compresses the height instead.
    if ((!vertical && text.m_cChLetter == 'C') || (vertical && text.m_cChLetter == 'H'))
        return text.m_dSize * text.m_dChRatio;
    return text.m_dSize;
}

double GetHeightSize(const CTextAttr& text) {
    const bool vertical = text.IsVertical();
    if ((vertical && text.m_cChLetter == 'C') || (!vertical && text.m_cChLetter == 'H'))
        return text.m_dSize * text.m_dChRatio;
    return text.m_dSize;
}

int GetTtMode(const CTextAttr& text, double& value) {
    // The value is set even when the mode is 0.
    value = text.m_dTtValue;
    if (text.m_cTtLetter == 'T') return 1;
    if (text.m_cTtLetter == 'P') return 2;
    return 0;
}

int GetTextOffset(CAttriButes& reader, double& dx, double& dy, const std::string& font, int measure,
                  TextExtent& extent, bool skip) {
    const CTextAttr& text = reader.TextState();
    const char v = text.m_cBpVertical;
    const char h = text.m_cBpHorizontal;
    const bool vertical = text.IsVertical();
    const double s = GetWidthSize(text);
    dx = dy = 0.0;
    extent.width = extent.total = 0.0;
    // With skip the width stays 0, so only a vertical base of 'M' or 'T' moves the origin, by half
    // or all of the width size, and the result is 1 whatever the base.
    if (skip) {
        if (v == 'M' || v == 'T') dy = v == 'M' ? -s / 2 : -s;
        return 1;
    }
    int result = 0;
    const std::string& record = reader.GetText();
    if (DrawsInRuns(text)) {
        // Each script at its own font and size, punctuation at half width.
        extent.width = RunsWidth(text, record, font, measure, &extent.count);
    } else {
        // TextLen gives the length in ems, scaled by the width size to millimetres; the last
        // argument is the font name's 'g' flag.
        const double em = TextLen(record.c_str(), 0, static_cast<int>(record.size()), font.c_str(), measure,
                                  'Y', &extent.count, FontNameEndsIn(text, 'g') ? 1 : 0);
        extent.width = em * s;
    }
    double w = extent.width;
    extent.total = extent.width;
    // Centre or right alignment on a horizontal line, middle or bottom on a vertical one, needs
    // the width; so does any TT letter.
    const bool alongAligned = (!vertical && (h == 'C' || h == 'R')) || (vertical && (v == 'M' || v == 'B'));
    if (alongAligned || text.m_cTtLetter != 0) {
        double tt = 0.0;
        result = GetTtMode(text, tt);
        // TT 'T' fixes the total width: the text spans tt whatever its natural width.
        if (result == 1) {
            extent.total = w = tt;
        } else if (result == 2) {
            w = (extent.count - 1) * tt + extent.width;
            extent.width = tt;
            extent.total = w;
        }
        // Only a nonzero GetTPos applies the alignment offset; otherwise the result keeps the TT
        // mode.
        if (reader.GetTPos() != 0) {
            if (!vertical && (h == 'C' || h == 'R')) {
                // Example: a width of 24 centred gives dx -12, right-aligned -24.
                dx = h == 'C' ? -w / 2 : -w;
                result = 1;
            } else if (vertical && (v == 'M' || v == 'B')) {
                dy = v == 'M' ? w / 2 : w;
                result = 1;
            }
        }
    }
    // Across the line, a horizontal 'M' or 'T' lowers the origin by half or all of the height
    // size, added to any dy from alignment. A vertical 'L' or 'R' shifts it by half the height
    // size, positive for 'L' and negative for 'R'.
    if ((!vertical && (v == 'M' || v == 'T')) || (vertical && (h == 'L' || h == 'R'))) {
        double e = GetHeightSize(text);
        if (!vertical) {
            dy -= v == 'M' ? e / 2 : e;
        } else {
            e /= 2;
            dx += h == 'L' ? e : -e;
        }
        result = 1;
    }
    return result;
}

int GetTextMatrix(CAttriButes& reader, const std::string& font, int measure, std::string& out,
                  TextExtent& extent, bool rotate, bool skip) {
    const CTextAttr& text = reader.TextState();
    double x, y;
    reader.GetPoint0(x, y);
    double dx, dy;
    const int r = GetTextOffset(reader, dx, dy, font, measure, extent, skip);
    // No angle, no mirror and no rotation give the identity matrix, written into a stack buffer.
    if (text.m_dAngle == 0.0 && text.m_nMirror == 0 && !rotate) {
        // Formed in place: every text object has this line. The room is
        // not cleared first: only what is written is handed on.
        char line[2 * kMaxFixedText + 16];
        std::memcpy(line, "1 0 0 1 ", 8);
        char* p = line + 8;
        // With an offset the shifted point is written by WriteMmToPt4, otherwise the bare point by
        // WriteMmToPt6.
        if (r != 0) {
            p = WriteMmToPt4(p, x + dx);
            *p++ = ' ';
            p = WriteMmToPt4(p, y + dy);
        } else {
            p = WriteMmToPt6(p, x);
            *p++ = ' ';
            p = WriteMmToPt6(p, y);
        }
        std::memcpy(p, " 0 Tp", 5);
        // Only the bytes from the buffer's start through " 0 Tp" are copied out.
        out.assign(line, p + 5);
        return r;
    }
    double a = 0.0, extra = 0.0;
    if (rotate) {
        // 3π/2 radians, 270 degrees; the translation then moves along x by the measured width.
        a = 4.71238898038469;
        extra = extent.width;
    } else {
        // Degrees to radians.
        a = text.m_dAngle * 0.017453292519943295;
    }
    double m1 = std::cos(a), m2 = std::sin(a), m3 = -std::sin(a), m4 = std::cos(a);
    // Mirror 2 negates m1 and m2, mirror 4 negates m3 and m4; any other value leaves the matrix as
    // the rotation.
    if (text.m_nMirror == 2) {
        m1 = -m1;
        m2 = -m2;
    } else if (text.m_nMirror == 4) {
        m3 = -m3;
        m4 = -m4;
    }
    double tx = x + extra, ty = y;
    // The offset is turned through m1 and m2 before it is added, so it follows the text's
    // direction.
    if (r != 0) {
        tx = x + extra + m1 * dx - m2 * dy;
        ty = y + m2 * dx + m1 * dy;
    }
    out.clear();
    for (const double m : {m1, m2, m3, m4}) {
        AppendFixedTo(out, m, 4);
        out += ' ';
    }
    AppendMmToPt(out, tx, 4);
    out += ' ';
    AppendMmToPt(out, ty, 4);
    out += " 0 Tp";
    return r;
}

int GetTrackingOps(CAttriButes& reader, std::string& out, double width, int count) {
    CTextAttr& text = reader.TextState();
    // Take on kTt says whether the TT attribute is marked changed; with no change and no TT letter
    // nothing is written.
    const bool changed = text.Take(CTextAttr::kTt);
    const char letter = text.m_cTtLetter;
    if (!changed && letter == 0) return 0;
    if (letter == 0) {
        // TT was switched off: both tracking and character spacing go back to 0, result 2.
        out = "0 Tt\r\n0 Tc";
        return 2;
    }
    const bool vertical = text.IsVertical();
    // The spacing is drawn scaled along the line as the characters are: a
    // ratio that acts along the line is taken out of it beforehand, one
    // that acts across leaves it as it is.
    const bool along = text.m_dChRatio != 0.0 &&
                       ((!vertical && text.m_cChLetter == 'C') || (vertical && text.m_cChLetter == 'H'));
    double gap = 0.0;
    if (letter == 'T') {
        if (count <= 1) return 0;
        // The shortfall spreads over count-1 gaps: total 30 mm, natural width 24, 4 characters
        // give a gap of 2 mm.
        gap = (text.m_dTtValue - width) / (count - 1);
        if (along) gap /= text.m_dChRatio;
    } else if (letter == 'P') {
        if (count <= 1) return 0;
        // width is the gap itself; in mode 'P' GetTextOffset leaves the pitch in
        // TextExtent::width.
        gap = width;
        if (along) gap /= text.m_dChRatio;
    } else {
        return 0;
    }
    // Formed in place, as every tracked text asks.
    char line[kMaxFixedText + 48];
    // Tt takes thousandths of an em of the text size: a 2 mm gap at size 10 gives 200; Tc gets the
    // gap written by WriteMmToPt4.
    char* p = std::to_chars(line, line + 24, Thousandths(gap, text.m_dSize)).ptr;
    std::memcpy(p, " Tt\r\n", 5);
    p = WriteMmToPt4(p + 5, gap);
    std::memcpy(p, " Tc", 3);
    out.assign(line, p + 3);
    // 1 marks a 'T' text squeezed below its natural width.
    return letter == 'T' && gap < 0 ? 1 : 2;
}
