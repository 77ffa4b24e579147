// Text objects of the EPS body: "0 To", the colour, the "Tp" matrix, the
// text state operators and the strings of the text, closed by "TO".
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "attributes.h"
#include "body_writer.h"
#include "eps_file.h"
#include "eps_font_names.h"
#include "eps_number.h"
#include "measure/font_pitch_map.h"
#include "platform/ansi_width.h"
#include "platform/codepage.h"
#include "text_placement.h"
#include "text_writer.h"

namespace {

// Millimetres to points for the font size.
constexpr double kPointsPerMm = 2.834645669291339;

void AppendOctal(std::string& out, unsigned char b) {
    const char esc[4] = {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                         static_cast<char>('0' + (b & 7))};
    out.append(esc, 4);
}

bool IsEscapedByBackslash(char c) {
    switch (c) {
        case '(': case ')': case '\\': case 'b': case 'f': case 'n': case 'r': case 't': return true;
        default: return false;
    }
}

// Writes the single byte at text[i] into a string operand; the number of
// bytes taken (2 for an escape already present in the text).
std::size_t AppendSingle(std::string& out, const std::string& text, std::size_t i) {
    const char c = text[i];
    if (c == '(' || c == ')') {
        out += '\\';
        out += c;
        return 1;
    }
    if (c != '\\') {
        out += c;
        return 1;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (i + 1 < text.size() && IsEscapedByBackslash(next)) {
        // An escape present in the text stands as it is: "\(" stays one
        // parenthesis, never a backslash and an open one.
        out += '\\';
        out += next;
        return 2;
    }
    if (i + 1 < text.size() && next >= '0' && next <= '7') {
        out += '\\';
        return 1;
    }
    out += "\\\\";
    return 1;
}

bool IsLead(const std::string& text, std::size_t i) {
    return platform::IsAnsiLeadByte(static_cast<unsigned char>(text[i]));
}

}  // namespace

int IsGaijiLead(const std::string& text) {
    if (text.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 0xF0 && c <= 0xF9 ? 1 : 0;
}

void VerticalFontName(std::string& line) { ApplyVerticalNameRule(line); }

int WriteTxRun(std::string& text, std::string& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws) {
    std::size_t i = 0;
    if (state == 1) ws.m_nDoubleRun = 1;
    else i = ws.m_nRunPos;
    int request = state < 2 ? 0 : (vertical ? (ws.m_nDoubleRun == 1 ? 2 : 1) : 0);
    const bool half = halfChars != nullptr && !vertical;
    const std::size_t n = text.size();
    auto isHalf = [&](std::size_t k) {
        return k < n && !IsLead(text, k) && halfChars->find(text[k]) != std::string::npos;
    };
    out = "(";
    const char* suffix = "";
    bool atEnd = true;
    auto stopAt = [&](std::size_t pos, int newState) {
        ws.m_nRunPos = pos;
        state = newState;
        atEnd = false;
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::IsAnsiLeadByte(c)) {
            if (i + 1 >= n) {
                // A lead byte without its trail byte ends the text.
                AppendOctal(out, c);
                ++i;
                continue;
            }
            unsigned char t = static_cast<unsigned char>(text[i + 1]);
            if (c == 0x81 && t == 0xF6) {
                t = 0x7C;
                text[i + 1] = static_cast<char>(t);
            } else if (vertical) {
                if (ws.m_nDoubleRun == 0) {
                    ws.m_nDoubleRun = 1;
                    request = 1;
                    stopAt(i, 3);
                    break;
                }
                if (c == 0x81 && t == 0x7C) {
                    t = 0x5C;
                    text[i + 1] = static_cast<char>(t);
                }
            }
            AppendOctal(out, c);
            AppendOctal(out, t);
            i += 2;
            if (half && isHalf(i)) {
                suffix = " 0 250 Tk";
                stopAt(i, 3);
                break;
            }
            continue;
        }
        if (vertical && ws.m_nDoubleRun == 1) {
            ws.m_nDoubleRun = 0;
            request = 2;
            stopAt(i, 2);
            break;
        }
        if (half && isHalf(i)) {
            // Its full-width form, escaped like every double-byte character:
            // a trail byte 0x5C ("ソ") must not escape the string's end.
            const std::uint16_t wide = platform::AnsiSingleToDouble(c);
            if (wide > 0xFF) {
                AppendOctal(out, static_cast<unsigned char>(wide >> 8));
                AppendOctal(out, static_cast<unsigned char>(wide & 0xFF));
            } else {
                AppendSingle(out, text, i);
            }
            suffix = isHalf(i + 1) ? " 0 500 Tk" : " 0 250 Tk";
            stopAt(i + 1, 2);
            break;
        }
        const std::size_t taken = AppendSingle(out, text, i);
        if (half && isHalf(i + taken)) {
            suffix = " 0 250 Tk";
            stopAt(i + taken, 2);
            break;
        }
        i += taken;
    }
    out += ") Tx";
    out += suffix;
    if (atEnd) state = 0;
    return request;
}

namespace {

// The lines of one text object, formed in memory and handed to the body
// file at once; the outline copy beside them. Lines end with CR LF, as
// every line of the body does.
class CTextObjectLines {
public:
    CTextObjectLines(std::string& out, std::string* copy) : m_Out(out), m_pCopy(copy) {
        m_Out.clear();
        if (m_pCopy) m_pCopy->clear();
    }
    // A line of the object.
    void Line(std::string_view line) {
        m_Out.append(line);
        m_Out.append("\r\n", 2);
    }
    // A line of the object that the outline copy repeats.
    void LineAndCopy(std::string_view line) {
        Line(line);
        if (m_pCopy) {
            m_pCopy->append(line);
            m_pCopy->append("\r\n", 2);
        }
    }
    // A line of the outline copy alone.
    void CopyLine(std::string_view line) {
        if (!m_pCopy) return;
        m_pCopy->append(line);
        m_pCopy->append("\r\n", 2);
    }
    std::string& Out() { return m_Out; }

private:
    std::string& m_Out;
    std::string* m_pCopy;
};

// The lines go to the body as they stand: only the colour lines name a
// colour, and those are noted on their own.
void HandOver(CEpsFile& body, const std::string& lines) { static_cast<CBufFile&>(body).WriteString(lines); }

void NoteColourLine(CEpsFile& body, std::string_view line) { body.NoteProcessColors(ProcessColorsOfLine(line)); }

// The "Tf" line: "/name size " and the operands.
void FormFontHead(std::string& head, const std::string& font, double sizePt) {
    head.clear();
    head += '/';
    head += ReencodedFontName(font);
    head += ' ';
    AppendFixedTo(head, sizePt, 4);
    head += ' ';
}

}  // namespace

int WriteText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter, int mode) {
    CTextAttr& ts = reader.TextState();
    CTextWriterState& ws = state.m_Text;
    const bool outline = ts.m_nOutline != 0;
    // Outlined text is written twice: stroked in white, then this copy
    // filled on top.
    CTextObjectLines obj(ws.m_strObject, outline ? &ws.m_strOutlineCopy : nullptr);
    obj.CopyLine("0 To");
    const char bpVertical = ts.m_cBpVertical;
    const char bpHorizontal = ts.m_cBpHorizontal;
    // The run writer changes some double-byte characters in place.
    std::string& text = ws.m_strText;
    text.assign(reader.GetText());
    const bool empty = text.empty();
    const bool dagger = text == "\x81\xF6";

    obj.Line("0 To");

    // Colour.
    if (mode == 2) {
        for (const std::string& line : ws.m_SavedColour) {
            NoteColourLine(body, line);
            obj.Line(line);
        }
    } else {
        if (mode == 1) ws.m_SavedColour.clear();
        const int kind = reader.TextColorKind();
        std::string& fill = ws.m_strLine;
        if (reader.GetTextFillOp(fill) > 1) {
            NoteColourLine(body, fill);
            obj.Line(fill);
            if (mode == 1) ws.m_SavedColour.push_back(fill);
        }
        if (kind == 1 || kind == 2) {
            const char* gray = kind == 1 ? "0 g" : "1 g";
            obj.Line(gray);
            reader.SetGrayState(kind == 1 ? 0 : 1);
            if (mode == 1) ws.m_SavedColour.emplace_back(gray);
        }
    }

    bool vertical = ts.IsVertical();
    std::string& font = ws.m_strFont;
    int half = 0;
    const int found = FindPsFont(reader, font, half);
    if (found < 0) {
        HandOver(body, obj.Out());
        return -1;
    }
    int fontChanged = found;

    // External characters are set in their own font.
    if (GetTableVersion() != 0) {
        if (IsGaijiLead(text)) {
            GetPsFontName(reader, font);
            fontChanged = 1;
            vertical = false;
            ws.m_nGaijiOn = 1;
        } else if (ws.m_nGaijiOn == 1) {
            ws.m_nGaijiOn = 0;
            fontChanged = 1;
        }
    }
    // The font of every text object is noted as the last one written, also
    // when the external-character font already decided: else a page that
    // ends in external characters would leave the next page comparing with
    // a stale name.
    if (reader.SetLastFont(font) != 0) fontChanged = 1;
    // The header defines every font the body sets, the default font of an
    // unknown text font and the external-character font among them.
    body.AddFontName(font);

    std::string& line = ws.m_strLine;
    TextExtent extent;
    GetTextMatrix(reader, font, half, line, extent, vertical && dagger, ws.m_nGaijiOn == 1);
    obj.LineAndCopy(line);
    obj.LineAndCopy(vertical ? "1 Tv" : "0 Tv");
    obj.LineAndCopy("TP");

    const int tpos = reader.GetTPos();
    if (!empty && tpos == 0) {
        if (!vertical && (bpHorizontal == 'R' || bpHorizontal == 'C')) {
            const double shift = bpHorizontal == 'C' ? extent.total / 2 : extent.total;
            line.clear();
            AppendMmToPt(line, -shift, 4);
            line += " 0 Td";
            obj.LineAndCopy(line);
        } else if (vertical && (bpVertical == 'M' || bpVertical == 'B')) {
            const double shift = bpVertical == 'M' ? extent.total / 2 : extent.total;
            line = "0 ";
            AppendMmToPt(line, shift, 4);
            line += " Td";
            obj.LineAndCopy(line);
        }
    }

    if (outline) {
        obj.Line("2 Tr");
        obj.CopyLine("0 Tr");
    } else {
        obj.Line("0 Tr");
    }
    obj.Line("0 O");
    if (outline) {
        line.clear();
        AppendMmToPt(line, ts.m_dOutlineWidth, 4);
        line += " w";
        obj.Line(line);
        obj.Line("1 G");
    }

    // Font line. Both change bits are taken, so that neither asks again.
    const bool sizeTaken = ts.Take(CTextAttr::kSize);
    const bool directionTaken = ts.Take(CTextAttr::kDirection);
    const double sizePt = ts.m_dSize * kPointsPerMm;
    if (state.m_nForcedTextState || fontChanged || sizeTaken || directionTaken) {
        std::string& head = ws.m_strFontHead;
        FormFontHead(head, font, sizePt);
        if (vertical) {
            std::string& fontLine = ws.m_strHorizontalFont;
            fontLine = head;
            AppendFixedTo(fontLine, 0.88 * sizePt, 4);
            fontLine += ' ';
            AppendFixedTo(fontLine, -0.36 * sizePt, 4);
            fontLine += " Tf";
            VerticalFontName(head);
            ws.m_strVerticalFont = head;
            ws.m_strVerticalFont += "0 0 Tf";
            obj.Line(ws.m_strVerticalFont);
        } else {
            AppendFixedTo(head, 0.88 * sizePt, 4);
            head += ' ';
            AppendFixedTo(head, -0.36 * sizePt, 4);
            head += " Tf";
            obj.Line(head);
        }
    }

    const double rate = GetFontRate();
    if (!vertical && rate != 0.0) obj.Line(FixedDecimals(rate * sizePt, 2) + " Ts");
    else obj.Line("0 Ts");

    const bool chTaken = ts.Take(CTextAttr::kCh);
    if (!state.m_nForcedTextState && !chTaken && ts.m_dChRatio == 0.0) {
        if (counter == 0) obj.Line("100 100 Tz");
    } else {
        const std::string percent = std::to_string(std::lround(ts.m_dChRatio * 100));
        const char ch = ts.m_cChLetter;
        if ((!vertical && ch == 'C') || (vertical && ch == 'H')) obj.Line(percent + " 100 Tz");
        else if ((!vertical && ch == 'H') || (vertical && ch == 'C')) obj.Line("100 " + percent + " Tz");
        else obj.Line("100 100 Tz");
    }

    obj.Line(vertical && FontNameEndsIn(ts, 'g') ? "0 TV" : "1 TV");

    if (counter == 0) obj.Line("0 TA\r\n0 0 0 TC\r\n100 100 100 TW\r\n0 TG\r\n0 0 0 Ti");

    const char* align = "0 Ta";
    if (tpos == 0) {
        if (!vertical) align = bpHorizontal == 'R' ? "2 Ta" : bpHorizontal == 'C' ? "1 Ta" : "0 Ta";
        else align = bpVertical == 'M' ? "1 Ta" : bpVertical == 'B' ? "2 Ta" : "0 Ta";
    }
    obj.Line(align);

    if (counter == 0) obj.Line("0 Tq\r\n1 Tg\r\n0 0 Tl\r\n0 Tw");

    if (!empty && GetTrackingOps(reader, line, extent.width, extent.count) != 0) {
        obj.LineAndCopy(line);
        ws.m_nTrackingOn = 1;
    } else if (counter == 0 || ws.m_nTrackingOn == 1) {
        obj.Line("0 Tt\r\n0 Tc");
        ws.m_nTrackingOn = 0;
    }

    if (!empty) {
        std::string& halfChars = ws.m_strHalfChars;
        if (half) GetHankakuStr(halfChars);
        std::string& run = ws.m_strRun;
        int runState = 1;
        do {
            const int request = WriteTxRun(text, run, vertical, runState, half ? &halfChars : nullptr, ws);
            if (request == 2) {
                obj.LineAndCopy(ws.m_strVerticalFont);
            } else if (request == 1) {
                obj.LineAndCopy(ws.m_strHorizontalFont);
                reader.MarkFontChanged();
            }
            obj.LineAndCopy(run);
        } while (runState != 0);
    }

    obj.Line("TO");
    state.m_nForcedTextState = 0;

    if (outline) {
        obj.Out() += ws.m_strOutlineCopy;
        obj.Line("TO");
        reader.LineState().m_nChanged |= CLineAttr::kWidth;
    }
    HandOver(body, obj.Out());
    return 0;
}
