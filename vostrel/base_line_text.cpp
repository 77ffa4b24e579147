// Text in the baseline-table mode: the characters that the baseline table
// raises for the text's font are cut out of the text into runs of their
// own, and every run is written as a text object at its place along the
// line.
#include <algorithm>

#include "attributes.h"
#include "base_line_table.h"
#include "body_writer.h"
#include "orlath_font.h"
#include "platform/codepage.h"
#include "text_placement.h"
#include "text_writer.h"

namespace {

bool IsBaseChar(const std::string& baseChars, char c) {
    return c != '\0' && baseChars.find(c) != std::string::npos;
}

}  // namespace

int WriteBaseLineText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter,
                      const std::string& baseChars) {
    std::string font;
    int half = 0;
    const int found = FindPsFont(reader, font, half);
    if (found < 0) return -1;
    if (found > 0) reader.MarkFontChanged();
    double ratio = 0.0;
    g_BaseLine.Find(font, ratio);
    if (ratio == 0.0) return WriteText(reader, body, state, counter, 0);

    const std::string text = reader.GetText();
    bool anyBase = false;
    for (std::size_t i = 0; i < text.size() && !anyBase; ++i) {
        if (platform::IsAnsiLeadByte(static_cast<unsigned char>(text[i]))) ++i;
        else anyBase = IsBaseChar(baseChars, text[i]);
    }
    if (!anyBase) return WriteText(reader, body, state, counter, 0);

    CTextAttr& ts = reader.TextState();
    const double along = GetWidthSize(ts);
    const double across = GetHeightSize(ts);
    const char savedVertical = ts.m_cBpVertical;
    const char savedHorizontal = ts.m_cBpHorizontal;
    const char savedTtLetter = ts.m_cTtLetter;
    const double savedTtValue = ts.m_dTtValue;
    const bool vertical = ts.IsVertical();
    double x, y;
    reader.GetPoint0(x, y);

    double dx = 0.0, dy = 0.0;
    TextExtent extent;
    GetTextOffset(reader, dx, dy, font, half, extent, false);
    const double w = extent.total;

    // The alignment becomes a start point, the runs are set from it one
    // after another. With TPOS the offset already holds the alignment
    // along the line.
    const bool alignedByOffset = reader.GetTPos() != 0;
    char turnedVertical = savedVertical, turnedHorizontal = savedHorizontal;
    if (!vertical) {
        if (savedHorizontal == 'C' || savedHorizontal == 'R') {
            if (!alignedByOffset) dx -= savedHorizontal == 'C' ? w / 2 : w;
            turnedHorizontal = 'L';
        }
        turnedVertical = 'B';
    } else {
        if (savedVertical == 'M' || savedVertical == 'B') {
            if (!alignedByOffset) dy += savedVertical == 'M' ? w / 2 : w;
            turnedVertical = 'T';
        }
        // The letter that asks for no offset across a vertical line.
        turnedHorizontal = 'C';
    }
    if (dx != 0.0 || dy != 0.0) {
        x += dx;
        y += dy;
        reader.SetPoint0(x, y);
        ts.m_cBpVertical = turnedVertical;
        ts.m_cBpHorizontal = turnedHorizontal;
    }

    double spacing = 0.0;
    if (ts.m_cTtLetter == 'T' && extent.count > 1) {
        spacing = (w - extent.width) / (extent.count - 1);
        reader.SetTrackPitch(spacing);
    } else if (ts.m_cTtLetter == 'P') {
        spacing = extent.width;
    }

    const bool gFlag = FontNameEndsIn(ts, 'g');
    const double raise = across * ratio;
    std::string run;
    bool runIsBase = false;
    int mode = 1;
    int result = 0;
    auto flush = [&]() {
        if (run.empty()) return;
        if (runIsBase) {
            if (vertical) reader.SetPoint0(x + raise, y);
            else reader.SetPoint0(x, y + raise);
        } else {
            reader.SetPoint0(x, y);
        }
        reader.SetText(run);
        const int r = WriteText(reader, body, state, counter, mode);
        if (r < 0 && result == 0) result = r;
        mode = 2;
        ++counter;
        int count = 0;
        const double em = TextLen(run.c_str(), 0, static_cast<int>(run.size()), font.c_str(), half,
                                  vertical ? 'T' : 'Y', &count, gFlag ? 1 : 0);
        const double advance = em * along + count * spacing;
        if (vertical) y -= advance;
        else x += advance;
        run.clear();
    };
    for (std::size_t i = 0; i < text.size() && result == 0;) {
        const bool lead = platform::IsAnsiLeadByte(static_cast<unsigned char>(text[i]));
        const std::size_t len = lead ? std::min<std::size_t>(2, text.size() - i) : 1;
        const bool isBase = !lead && IsBaseChar(baseChars, text[i]);
        if (isBase != runIsBase) {
            flush();
            runIsBase = isBase;
        }
        run.append(text, i, len);
        i += len;
    }
    if (result == 0) flush();

    ts.m_cBpVertical = savedVertical;
    ts.m_cBpHorizontal = savedHorizontal;
    // The pitch spacing served this text alone.
    ts.m_cTtLetter = savedTtLetter;
    ts.m_dTtValue = savedTtValue;
    return result;
}
