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
#include "platform/codepage.h"
#include "text_placement.h"
#include "text_scripts.h"
#include "text_writer.h"

int IsGaijiLead(const std::string& text) {
    if (text.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return c >= 0xF0 && c <= 0xF9 ? 1 : 0;
}

void VerticalFontName(std::string& line) { ApplyVerticalNameRule(line); }

namespace {

// Millimetres to points for the font size.
constexpr double kPointsPerMm = 2.834645669291339;

// The lines of one text object, formed in memory and handed to the body
// file at once; the outline copy beside them.
class CTextObjectLines {
public:
    CTextObjectLines(CTextLineRoom& out, CTextLineRoom* copy) : m_Out(out), m_pCopy(copy) {
        m_Out.Clear();
        if (m_pCopy) m_pCopy->Clear();
    }
    // A line of the object.
    void Line(std::string_view line) { m_Out.Line(line); }
    // A line of the object that the outline copy repeats.
    void LineAndCopy(std::string_view line) {
        m_Out.Line(line);
        if (m_pCopy) m_pCopy->Line(line);
    }
    // A line of the outline copy alone.
    void CopyLine(std::string_view line) {
        if (m_pCopy) m_pCopy->Line(line);
    }
    CTextLineRoom& Out() { return m_Out; }

private:
    CTextLineRoom& m_Out;
    CTextLineRoom* m_pCopy;
};

// The lines go to the body as they stand: only the colour lines name a
// colour, and those are noted on their own.
void HandOver(CEpsFile& body, const CTextLineRoom& lines) { static_cast<CBufFile&>(body).WriteString(lines.View()); }

void NoteColourLine(CEpsFile& body, std::string_view line, CTextWriterState& ws) {
    body.NoteProcessColors(ws.m_ColourLines.Colours(line, ProcessColorsOfLine));
}

// The strings of the text, run after run of WriteTxRun, each preceded by
// the font line it asks for. halfSet: the half-width characters of the
// text's font, null for a font that is not a half-width font.
void WriteRunsOf(std::string& text, bool vertical, const CByteSet* halfSet, CTextObjectLines& obj,
                 CAttriButes& reader, CTextWriterState& ws) {
    std::string_view run;
    int runState = 1;
    do {
        const int request = WriteTxRun(text, run, vertical, runState, halfSet, ws);
        if (request == 2) {
            obj.LineAndCopy(ws.m_strVerticalFont);
        } else if (request == 1) {
            obj.LineAndCopy(ws.m_strHorizontalFont);
            reader.MarkFontChanged();
        }
        obj.LineAndCopy(run);
    } while (runState != 0);
}

// The strings of a text drawn in runs (DrawsInRuns): a piece of each
// script in its own font and at its own size, its font lines written where
// they change; YAKUH punctuation pulled to half width. The text's own font
// lines (those of font and sizePt) are in force before, and are the
// vertical text's kept lines after.
void WriteScriptPieces(std::string& text, bool vertical, const std::string& font, int half, double sizePt,
                       CTextObjectLines& obj, CAttriButes& reader, CEpsFile& body, CTextWriterState& ws) {
    const CTextAttr& ts = reader.TextState();
    const std::string keptVertical = ws.m_strVerticalFont;
    const std::string keptHorizontal = ws.m_strHorizontalFont;
    std::string inForce = font;
    double inForcePt = sizePt;
    bool otherFont = false;
    ws.m_bYakuh = ts.m_nYakuh != 0;
    std::string piece;
    std::string pieceFont;
    for (std::size_t i = 0; i < text.size();) {
        // A piece goes on over the scripts of the same font and size.
        std::size_t len = 0;
        int script = 0;
        const std::size_t end = PieceEnd(ts, text, i, true, &script, &len);
        int pieceHalf = half;
        if (script == 1 || ts.FontOf(script) == ts.m_strFont)
            pieceFont = font;
        else
            ScriptPsFont(ts.FontOf(script), pieceFont, pieceHalf);
        const double pt = ts.SizeOf(script) * kPointsPerMm;
        if (pieceFont != inForce || pt != inForcePt) {
            body.AddFontName(pieceFont);
            const CFontLines& lines = ws.m_FontLines.Get(pieceFont, pt);
            ws.m_strVerticalFont = lines.vertical;
            ws.m_strHorizontalFont = lines.horizontal;
            // A vertical piece of single bytes asks for its lines itself.
            if (!vertical) obj.LineAndCopy(lines.horizontal);
            else if (len == 2) obj.LineAndCopy(lines.vertical);
            inForce = pieceFont;
            inForcePt = pt;
            otherFont = true;
        } else if (vertical && len == 2 && script == 1 && i > 0) {
            // After a piece of single bytes the characters stand upright again.
            obj.LineAndCopy(ws.m_strVerticalFont);
        }
        piece.assign(text, i, end - i);
        ws.m_nYakuhPulled = static_cast<std::size_t>(-1);
        std::string halfChars;
        if (pieceHalf) GetHankakuStr(halfChars);
        WriteRunsOf(piece, vertical, pieceHalf ? &ws.m_HalfSet.Of(halfChars) : nullptr, obj, reader, ws);
        i = end;
    }
    ws.m_bYakuh = false;
    ws.m_strVerticalFont = keptVertical;
    ws.m_strHorizontalFont = keptHorizontal;
    if (otherFont) reader.MarkFontChanged();
}

}  // namespace

int WriteText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter, int mode) {
    CTextAttr& ts = reader.TextState();
    CTextWriterState& ws = state.m_Text;
    const bool outline = ts.m_nOutline != 0;
    // Outlined text is written twice: stroked in white, then this copy
    // filled on top.
    CTextObjectLines obj(ws.m_Object, outline ? &ws.m_OutlineCopy : nullptr);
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
            NoteColourLine(body, line, ws);
            obj.Line(line);
        }
    } else {
        if (mode == 1) ws.m_SavedColour.clear();
        const int kind = reader.TextColorKind();
        // A gray line sets the fill anew: a text of a tint keeps its tint
        // (written now, or in force since the tint was last written).
        const bool tinted = reader.TextAsksForTint();
        std::string& fill = ws.m_strLine;
        if (reader.GetTextFillOp(fill) > 1) {
            NoteColourLine(body, fill, ws);
            obj.Line(fill);
            if (mode == 1) ws.m_SavedColour.push_back(fill);
        }
        if (!tinted && (kind == 1 || kind == 2)) {
            const char* gray = kind == 1 ? "0 g" : "1 g";
            obj.Line(gray);
            reader.SetGrayState(kind == 1 ? 0 : 1);
            reader.NoteFillWritten();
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
    obj.LineAndCopy(vertical ? "1 Tv\r\nTP" : "0 Tv\r\nTP");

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
        obj.Line("2 Tr\r\n0 O");
        obj.CopyLine("0 Tr");
        line.clear();
        AppendMmToPt(line, ts.m_dOutlineWidth, 4);
        line += " w";
        obj.Line(line);
        obj.Line("1 G");
        static const CColorTbl kWhite(0, 0, 0, 0);
        reader.NoteStrokeWritten(&kWhite);
    } else {
        obj.Line("0 Tr\r\n0 O");
    }

    // Font line. Both change bits are taken, so that neither asks again.
    const bool sizeTaken = ts.Take(CTextAttr::kSize);
    const bool directionTaken = ts.Take(CTextAttr::kDirection);
    const double sizePt = ts.m_dSize * kPointsPerMm;
    if (state.m_nForcedTextState || fontChanged || sizeTaken || directionTaken) {
        const CFontLines& lines = ws.m_FontLines.Get(font, sizePt);
        if (vertical) {
            ws.m_strHorizontalFont = lines.horizontal;
            ws.m_strVerticalFont = lines.vertical;
            obj.Line(ws.m_strVerticalFont);
        } else {
            obj.Line(lines.horizontal);
        }
    }

    const double rate = GetFontRate();
    if (!vertical && rate != 0.0) obj.Line(FixedDecimals(rate * sizePt, 2) + " Ts");
    else obj.Line("0 Ts");

    const bool chTaken = ts.Take(CTextAttr::kCh);
    // A text of one character fitted (TT) to less than its width has no gap
    // to take the squeeze: the character itself is drawn narrower along the
    // line, and the next text object states its own scaling again.
    const double fit = !empty && ts.m_cTtLetter == 'T' && extent.count == 1 && extent.width > 0.0 &&
                               ts.m_dTtValue > 0.0 && ts.m_dTtValue < extent.width
                           ? ts.m_dTtValue / extent.width
                           : 1.0;
    if (fit != 1.0) {
        const char ch = ts.m_cChLetter;
        const bool along = (!vertical && ch == 'C') || (vertical && ch == 'H');
        const bool across = (!vertical && ch == 'H') || (vertical && ch == 'C');
        const double ratio = ts.m_dChRatio != 0.0 ? ts.m_dChRatio : 1.0;
        obj.Line(std::to_string(std::lround(BoundNumber((along ? ratio : 1.0) * fit * 100))) + " " +
                 std::to_string(std::lround(BoundNumber((across ? ratio : 1.0) * 100))) + " Tz");
        ts.m_nChanged |= CTextAttr::kCh;
    } else if (!state.m_nForcedTextState && !chTaken && ts.m_dChRatio == 0.0) {
        if (counter == 0) obj.Line("100 100 Tz");
    } else {
        const std::string percent = std::to_string(std::lround(BoundNumber(ts.m_dChRatio * 100)));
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

    if (!empty && DrawsInRuns(ts)) {
        WriteScriptPieces(text, vertical, font, half, sizePt, obj, reader, body, ws);
    } else if (!empty) {
        std::string& halfChars = ws.m_strHalfChars;
        if (half) GetHankakuStr(halfChars);
        WriteRunsOf(text, vertical, half ? &ws.m_HalfSet.Of(halfChars) : nullptr, obj, reader, ws);
    }

    obj.Line("TO");
    state.m_nForcedTextState = 0;

    if (outline) {
        obj.Out().Append(ws.m_OutlineCopy.View());
        obj.Line("TO");
        reader.LineState().m_nChanged |= CLineAttr::kWidth;
    }
    HandOver(body, obj.Out());
    return 0;
}
