// Colour choice of the reader for the body writer, and the line state's
// operators.
#include <utility>

#include "attributes.h"
#include "eps_number.h"

namespace {

using TintInForce = CDrawRecord::TintInForce;

// The page file's start value of the area colour.
const CColorTbl kWhite(0, 0, 0, 0);

// The choice of one option letter over a state's colour and tint: the
// colour is noted in its cache and replaces the tint in force; the tint is
// handed out only when it differs from the tint in force (a copy of its
// values is kept).
int Choose(char option, const CColorTbl* stateColour, const CTintTbl* stateTint, CColorTbl& colourCache,
           TintInForce& inForce, const CColorTbl*& colour, const CTintTbl*& tint) {
    if (option == 'C') {
        if (!stateColour) return 3;
        if (colourCache.Differs(*stateColour)) colourCache.CopyFrom(*stateColour);
        inForce.Forget();
        colour = stateColour;
        return 1;
    }
    if (option == 'A') {
        if (!stateTint || (inForce.known && !inForce.tint.Differs(*stateTint))) return 4;
        inForce.tint.CopyFrom(*stateTint);
        inForce.known = true;
        tint = stateTint;
        return 2;
    }
    return 0;
}

// Without an option: a cache that is not black becomes black and is handed
// out once.
int BlackOnce(CColorTbl& cache, TintInForce& inForce, const CColorTbl*& colour) {
    if (cache.IsBlack()) return 0;
    cache.CopyFrom(CColorTbl(0, 0, 0, 100));
    inForce.Forget();
    colour = &cache;
    return 1;
}

}  // namespace

int CAttriButes::SelectAreaColor(const CColorTbl*& colour, const CTintTbl*& tint) {
    const char option = std::exchange(m_Record.m_cAreaColor, '\0');
    // A fill asked for before the page set an area colour (or tint) is in
    // the page file's start value, white: whatever the fill colour in force
    // is, it was set for something else.
    if ((option == 'C' && !m_Area.m_pColor) || (option == 'A' && !m_Area.m_pTint)) {
        if (m_Record.m_TextColorCache.Differs(kWhite)) m_Record.m_TextColorCache.CopyFrom(kWhite);
        m_Record.m_FillTint.Forget();
        colour = &kWhite;
        return 1;
    }
    return Choose(option, m_Area.m_pColor.get(), m_Area.m_pTint.get(), m_Record.m_TextColorCache, m_Record.m_FillTint,
                  colour, tint);
}

int CAttriButes::SelectLineColor(const CColorTbl*& colour, const CTintTbl*& tint, bool fallback) {
    const char option = std::exchange(m_Record.m_cLineColor, '\0');
    if (option != 'C' && option != 'A')
        return fallback ? BlackOnce(m_Record.m_LineColorCache, m_Record.m_LineTint, colour) : 0;
    const int r = Choose(option, m_Line.m_pColor.get(), m_Line.m_pTint.get(), m_Record.m_LineColorCache,
                         m_Record.m_LineTint, colour, tint);
    // The stroke is no longer the colour noted: a line without an option
    // after it is black again.
    if (r == 2) m_Record.m_LineColorCache.CopyFrom(kWhite);
    return r;
}

int CAttriButes::SelectTextColor(const CColorTbl*& colour, const CTintTbl*& tint) {
    const char option = std::exchange(m_Record.m_cTextColor, '\0');
    if (option != 'C' && option != 'A') return BlackOnce(m_Record.m_TextColorCache, m_Record.m_FillTint, colour);
    const int r = Choose(option, m_Text.m_pColor.get(), m_Text.m_pTint.get(), m_Record.m_TextColorCache,
                         m_Record.m_FillTint, colour, tint);
    return r == 1 || r == 2 ? r : 0;
}

void CAttriButes::NoteStrokeWritten(const CColorTbl* colour) {
    m_Record.m_LineTint.Forget();
    if (colour) m_Record.m_LineColorCache.CopyFrom(*colour);
}

int CAttriButes::GetTextFillOp(std::string& out) {
    const CColorTbl* colour = nullptr;
    const CTintTbl* tint = nullptr;
    switch (SelectTextColor(colour, tint)) {
        case 1: {
            char text[CColorTbl::kFractionsRoom + 2];
            char* end = colour->WriteFractions(text);
            out.assign(text, end).append(" k");
            return colour->IsBlack() ? 3 : 2;
        }
        case 2: {
            char text[CTintTbl::kValueRoom + 2];
            char* end = tint->WriteValue(text);
            out.assign(text, end).append(" k");
            return 2;
        }
        default: return 0;
    }
}

int CAttriButes::TextColorKind() const {
    if (m_Record.m_cTextColor != 'C' || !m_Text.m_pColor) return 1;
    // White, or one of the two blacks; compared as values, as every text
    // asks.
    const CColorTbl& colour = *m_Text.m_pColor;
    if (colour.Cyan() == 0 && colour.Magenta() == 0 && colour.Yellow() == 0 && colour.Black() == 0) return 2;
    return colour.IsBlack() ? 1 : 0;
}

std::string CAttriButes::GetImageColorOps() const {
    if (m_Area.m_pColor) return m_Area.m_pColor->FormatFractions() + " K";
    std::string text = m_Text.m_pColor ? m_Text.m_pColor->FormatFractions() : std::string("0 0 0 1");
    return text + " k\r\n0 0 0 1 K";
}

std::string_view CAttriButes::GetWidthLine(bool& changed) {
    if (m_Line.m_dWidth == 0.0) m_Line.m_dWidth = 0.1;
    // Every figure asks; the width seldom changes.
    if (m_Line.m_dWidth != m_dWidthFormatted) {
        m_dWidthFormatted = m_Line.m_dWidth;
        char text[kMaxFixedText + 2];
        char* end = WriteMmToPt4(text, m_Line.m_dWidth);
        m_strWidthLine.assign(text, end).append(" w");
    }
    changed = (m_Line.m_nChanged & CLineAttr::kWidth) != 0;
    m_Line.m_nChanged &= ~CLineAttr::kWidth;
    return m_strWidthLine;
}

int CAttriButes::GetWidthOp(std::string& out) {
    bool changed = false;
    const std::string_view line = GetWidthLine(changed);
    out.assign(line.substr(0, line.size() - 2));
    return changed ? 1 : 0;
}

std::string_view CAttriButes::GetDashLine(char* room) {
    if (!(m_Line.m_nChanged & CLineAttr::kDash)) return {};
    m_Line.m_nChanged &= ~CLineAttr::kDash;
    if (!m_Line.m_pDash) return "[]0 d";
    return std::string_view(room, static_cast<std::size_t>(m_Line.m_pDash->WriteDash(room) - room));
}

bool CAttriButes::IsDash99() const { return m_Line.m_pDash && m_Line.m_pDash->GetCount() == CLtypeTbl::kSpecial; }
