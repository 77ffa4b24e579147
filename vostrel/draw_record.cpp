/*
 * Parses page-file lines into the drawing record. ParseLine branches on the first one or two
 * letters and reads option letters through ParseOptions. It then reads points and numbers in turn,
 * each step moving one shared index forward, and sets or clears kind bits. A line with no drawing
 * letter goes to ParseBlockLine, which chooses what to do by the block bits that earlier lines
 * left set. The block state lives in the kind bits and the rectangle counters between calls, so
 * lines must come in file order.
 */
#include "draw_record.h"

#include "ansi_text.h"
#include "eps_number.h"
#include "util/number_util.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text from index i on (empty past the end).
std::string_view From(std::string_view s, std::size_t i) { return i < s.size() ? s.substr(i) : std::string_view(); }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whether the line opens ("PL") or closes ("PLEND") the block of letters.
bool IsBlockEnd(std::string_view line, std::string_view letters) {
    // The letters are skipped and the rest is checked for "END": with letters "PL", "PLEND" gives
    // "END" and so true, while "PL" leaves nothing and gives false.
    return StartsWith(From(line, letters.size()), "END");
}

// A number token stands at the start of text (after blanks, tabs and
// commas): a digit or a point, or a minus before one. Told from its first
// two bytes: the point lines read it right after.
bool HoldsNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
    auto numberByte = [&](std::size_t k) { return k < text.size() && (IsDigit(text[k]) || text[k] == '.'); };
    // For example "1", ".5", "-2" and " ,-.5" hold a number, while "", "-" and "-x" do not.
    return numberByte(i) || (i < text.size() && text[i] == '-' && numberByte(i + 1));
}

}  // namespace

void CDrawRecord::SetField(Field f, std::string_view text) {
    // Fields from kText on are stored as plain text; the earlier ones are number fields and keep
    // both the text and its value from StrToDbl.
    if (f >= kText) m_Fields[f].assign(text);
    else SetNumberField(f, text, StrToDbl(text));
}

std::size_t CDrawRecord::ParseNumber(std::string_view text, Field f) {
    const NumberSpan span = ScanNumber(text);
    // Only the token itself is stored as the field's text. The returned end is relative to text,
    // so callers add it to their own index.
    SetNumberField(f, text.substr(span.start, span.end - span.start), span.value);
    return span.end;
}

std::size_t CDrawRecord::ParseOptions(std::string_view text, bool textLine) {
    // The letters are cleared first, so a line without options does not inherit those of the line
    // before.
    m_cDirection = m_cClosure = m_cLineColor = m_cAreaColor = m_cTextColor = 0;
    std::size_t i = 0;
    auto next = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    // Each letter moves i by one and a two-letter option moves it by one more. For "LC R12": L
    // with C sets the line colour and i becomes 2, the blank makes 3, R makes 4, and '1' stops the
    // loop, so 4 is returned.
    while (i < text.size() && !IsDigit(text[i]) && text[i] != '-') {
        const char c = text[i];
        const char n = next(i + 1);
        if (textLine && c == 'T' && n == 'L' && next(i + 2) == '=') {
            // The values of a text line's decoration are no position.
            std::size_t blank = text.find(' ', i);
            // Without a blank the rest of the line is taken as decoration values, and the scan
            // ends.
            i = blank == std::string_view::npos ? text.size() : blank + 1;
            continue;
        }
        switch (c) {
            case 'A':
                // An 'A' not followed by C or A sets nothing.
                if (n == 'C' || n == 'A') {
                    m_cAreaColor = n;
                    ++i;
                }
                break;
            case 'C': m_cClosure = 'C'; break;
            case 'L':
                if (n == 'C' || n == 'A') {
                    m_cLineColor = n;
                    ++i;
                } else {
                    m_cDirection = 'L';
                }
                break;
            case 'O': m_cClosure = 'O'; break;
            case 'R': m_cDirection = 'R'; break;
            case 'T':
                if (n == 'C' || n == 'A') {
                    m_cTextColor = n;
                    ++i;
                }
                break;
            default: break;
        }
        ++i;
    }
    return i;
}

std::size_t CDrawRecord::ParsePoint(std::string_view text, int slot) {
    // X and Y fields are interleaved, so slot 2 maps to kX2 and kY2.
    const Field x = static_cast<Field>(kX0 + 2 * slot);
    const Field y = static_cast<Field>(kY0 + 2 * slot);
    std::size_t i = ParseNumber(text, x);
    // For "10,20 x": x takes "10" and i is 2; the comma makes i 3; y adds 2, so 5 is returned.
    if (i < text.size() && text[i] == ',') {
        ++i;
        i += ParseNumber(From(text, i), y);
    } else {
        // Without a comma y is emptied so that a y from an earlier line does not stay.
        ClearField(y);
    }
    return i;
}

int CDrawRecord::ParseLine(std::string_view line, CAnsiText& ansi) {
    const char c0 = line.empty() ? '\0' : line[0];
    const char c1 = line.size() > 1 ? line[1] : '\0';
    std::size_t i = 0;
    // Reads the fields after the options at index `at`, one after another.
    auto options = [&](std::size_t at, bool textLine = false) { i = at + ParseOptions(From(line, at), textLine); };
    auto point = [&](int slot) { i += ParsePoint(From(line, i), slot); };
    auto number = [&](Field f) { i += ParseNumber(From(line, i), f); };
    switch (c0) {
        case 'A':
            if (c1 == 'T') {
                if (IsBlockEnd(line, "AT")) {
                    ClearKind(kKindAreaBlock);
                    return 0;
                }
                options(2);
                point(0);
                point(1);
                // code starts from the stored base position, and a new one is written only when
                // ParseBasePos finds one.
                int code = m_nBasePos;
                if (ParseBasePos(From(line, i), code) != std::string_view::npos) m_nBasePos = static_cast<unsigned char>(code);
                SetKind(kKindAreaBlock);
            } else if (c1 == 'R' || c1 == ' ' || c1 == '\0') {
                options(2);
                point(0);
                number(kRadius);
                number(kStartAngle);
                number(kEndAngle);
                SetKind(kKindArc);
            }
            return 0;
        case 'B':
            if (c1 == 'Z') {
                if (IsBlockEnd(line, "BZ")) {
                    ClearKind(kKindBezier);
                } else {
                    options(2);
                    SetKind(kKindBezier);
                }
            }
            return 0;
        case 'C':
            // Clip groups ("CS" ... "CEND"): the mask group around them
            // makes the clip path.
            if (c1 == 'S' || c1 == 'E') return 0;
            options(1);
            point(0);
            number(kRadius);
            // A circle is given the angles 0 to 360, with their texts, so it reads as a full arc.
            SetNumberField(kStartAngle, "0", 0.0);
            SetNumberField(kEndAngle, "360", 360.0);
            SetKind(kKindCircle);
            return 0;
        case 'E':
            if (c1 == 'A') {
                options(2);
                point(0);
                number(kRadius);
                number(kYRadius);
                number(kStartAngle);
                number(kEndAngle);
                number(kRotation);
                SetKind(kKindEllipseArc);
            } else {
                options(1);
                point(0);
                number(kRadius);
                number(kYRadius);
                number(kRotation);
                SetKind(kKindEllipse);
            }
            return 0;
        case 'I':
            // Other 'I' lines are ignored.
            if (c1 == 'N' || c1 == 'F' || c1 == 'P') ParseImageLine(line, ansi);
            return 0;
        case 'L':
            options(1);
            point(0);
            point(1);
            SetKind(kKindLine);
            return 0;
        case 'M':
            if (c1 == 'T') {
                if (IsBlockEnd(line, "MT")) {
                    ClearKind(kKindTextBlock);
                } else {
                    options(2);
                    point(0);
                    SetKind(kKindTextBlock);
                }
            } else if (c1 == 'S') {
                SetKind(kKindClip);
            } else if (line.starts_with("MEND")) {
                SetKind(kKindClipEnd);
            }
            return 0;
        case 'P':
            if (c1 == 'L') {
                if (IsBlockEnd(line, "PL")) {
                    // PolyEnd stays set until ClearPolyEnd is called; clearing Polyline stops
                    // later point lines from being read as vertices.
                    SetKind(kKindPolyEnd);
                    ClearKind(kKindPolyline);
                } else {
                    options(2);
                    SetKind(kKindPolyline);
                    m_bPolyHead = true;
                }
            } else if (c1 == 'F') {
                ParseImageLine(line, ansi);
            } else if (c1 != 'H') {
                options(1);
                point(0);
            }
            return 0;
        case 'R':
            if (c1 == 'T') {
                if (IsBlockEnd(line, "RT")) {
                    // With four corner points read, "RTEND" yields a rounded rectangle; with two,
                    // it only closes the block.
                    if (HasKind(kKindRectBlock) && m_nRectPoints >= 3) SetKind(kKindRoundRect);
                    ClearKind(kKindRectBlock);
                } else {
                    options(2);
                    // A new block starts with no radii and no corner points.
                    m_dRectRadii = {};
                    m_nRectPoints = 0;
                    SetKind(kKindRectBlock);
                }
                return 0;
            }
            if (c1 == '=' && HasKind(kKindRectBlock)) {
                std::string_view rest = From(line, 2);
                // Radii are read in corner order, and each read moves rest past the number it
                // used.
                for (double& r : m_dRectRadii) rest = From(rest, NumberValue(r, rest));
                return 0;
            }
            // An 'R' line other than RT, or an "R=" line outside a rectangle block, is handled as
            // a block line.
            return ParseBlockLine(line, ansi);
        case 'S':
            if (c1 == 'P') {
                if (IsBlockEnd(line, "SP")) {
                    ClearKind(kKindSpline);
                } else {
                    options(2);
                    SetKind(kKindSpline);
                }
            }
            return 0;
        case 'T':
            options(1, true);
            point(0);
            // The text begins after the one character that follows the
            // point.
            ansi.Convert(From(line, i + 1), m_Fields[kText]);
            SetKind(kKindText);
            return 0;
        default: return ParseBlockLine(line, ansi);
    }
}

int CDrawRecord::ParseBlockLine(std::string_view line, CAnsiText& ansi) {
    // A line without a number is no vertex (an empty line adds none).
    if (HasKind(kKindPolyline) && HoldsNumber(line)) {
        // Polyline is tested first, so a point line inside both a polyline and a rectangle block
        // becomes a vertex.
        ParsePoint(line, 0);
        SetKind(kKindVertex);
        return 0;
    }
    if (HasKind(kKindRectBlock) && HoldsNumber(line)) {
        // Only the first four corner points are stored, but every point line is counted; the count
        // then decides the rounded rectangle at "RTEND".
        if (m_nRectPoints < 4) ParsePoint(line, m_nRectPoints);
        ++m_nRectPoints;
        return 0;
    }
    if (HasKind(kKindBezier | kKindSpline)) {
        std::size_t i = 0;
        // Each curve line reads up to four points into slots 0-3 one after another.
        for (int slot = 0; slot < 4; ++slot) i += ParsePoint(From(line, i), slot);
        return 0;
    }
    if (HasKind(kKindTextBlock | kKindOpenTag)) {
        // Inside a text block or a tag the whole line is converted into kText.
        ansi.Convert(line, m_Fields[kText]);
        return 0;
    }
    if (!line.empty() && line[0] == '<') {
        // Returning 1 makes the caller read the line as a tag, and the OpenTag bit sends the
        // following lines to text.
        SetKind(kKindOpenTag);
        return 1;
    }
    return 0;
}

void CDrawRecord::ParseImageLine(std::string_view line, CAnsiText& ansi) {
    // "IP" Illustrator art merged into the page, "IN" an EPS copied in,
    // "IF" and "PF" an EPS referred to.
    m_nImageKind = line.starts_with("IP") ? 2 : line.starts_with("IN") ? 0 : 1;
    // Fields begin at index 3, after the two letters and one separator; a shorter line starts at
    // its end.
    std::size_t i = 3 <= line.size() ? 3 : line.size();
    i += ParsePoint(From(line, i), 0);
    std::string word;
    i += WordToken(word, From(line, i));
    ansi.Convert(word, m_Fields[kFileName]);
    i += WordToken(word, From(line, i));
    ansi.Convert(word, m_Fields[kImageName]);
    i += ParsePoint(From(line, i), 1);
    int code = 0;
    std::size_t after = ParseBasePos(From(line, i), code);
    // Without a base position the line is read without its scales.
    m_nBasePos = static_cast<unsigned char>(code);
    // After the scales, the turn of a page that the job driver turned
    // onto its sheet, in degrees clockwise.
    if (after != std::string_view::npos) {
        i += after;
        // Each number adds its end to i, so the second value and the turn follow in order.
        i += ParseNumber(From(line, i), kImageValue1);
        i += ParseNumber(From(line, i), kImageValue2);
        ParseNumber(From(line, i), kImageTurn);
    } else {
        ClearField(kImageValue1);
        ClearField(kImageValue2);
        ClearField(kImageTurn);
    }
    SetKind(kKindImage);
}

void CDrawRecord::Clear() {
    m_nKind = 0;
    m_bPolyHead = false;
    m_cDirection = m_cClosure = m_cLineColor = m_cAreaColor = m_cTextColor = 0;
    m_nBasePos = 0;
    m_nImageKind = 0;
    // Both colour caches are replaced by a default-constructed table, so the next colour handed to
    // the writer is not matched against an old one.
    m_TextColorCache.CopyFrom(CColorTbl());
    m_LineColorCache.CopyFrom(CColorTbl());
    m_FillTint.Forget();
    m_LineTint.Forget();
    m_dRectRadii = {};
    m_nRectPoints = 0;
}
