// The attribute states of the converter's page-file reader: what the tags
// of a page file ("<LA ", "<AA ", "<TA ", "<HD ") have set, carried from
// line to line of one page file and reset after it.
//
// A tag sets a change bit only when its value differs from the stored one;
// the body writer clears the bit when it writes the attribute, so an
// unchanged attribute is never written twice. Colour, tint and dash objects
// are made by the state that first needs them and belong to it.
//
// Each ParseTag takes the text after the tag's first three characters
// ("W=0.25>") and returns 1 when the tag ended with ">", else 0. Keys are
// recognised as the reader has always recognised them: most by their
// first one or two letters, the header's keys whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "attr_tables.h"

class CAnsiText;

// "<LA ": line width, dash, line colour and tint.
class CLineAttr {
public:
    enum Changed : unsigned { kWidth = 1, kDash = 2, kColor = 4, kTint = 8 };

    int ParseTag(std::string_view text);
    void Reset();

    unsigned m_nChanged = 0;
    double m_dWidth = 0.0;  // mm
    std::unique_ptr<CLtypeTbl> m_pDash;
    std::unique_ptr<CColorTbl> m_pColor;
    std::unique_ptr<CTintTbl> m_pTint;
};

// "<AA ": fill colour and tint of areas.
class CAreaAttr {
public:
    enum Changed : unsigned { kTint = 1, kColor = 2 };

    int ParseTag(std::string_view text);
    void Reset();

    unsigned m_nChanged = 0;
    std::unique_ptr<CTintTbl> m_pTint;
    std::unique_ptr<CColorTbl> m_pColor;
};

// "<TA ": the attributes of text records.
class CTextAttr {
public:
    enum Changed : unsigned {
        kFont = 1, kSize = 2, kDirection = 4, kCh = 8, kTt = 16, kLp = 32, kSl = 64,
        kBp = 128, kBl = 256, kAngle = 512, kColor = 1024, kTint = 2048, kMirror = 4096,
    };

    // The font name (F) is converted to CP932 through ansi.
    int ParseTag(std::string_view text, CAnsiText& ansi);
    void Reset();

    // Tests and clears a change bit.
    bool Take(unsigned bit) {
        bool set = (m_nChanged & bit) != 0;
        m_nChanged &= ~bit;
        return set;
    }
    bool IsVertical() const { return m_cDirection == 'T'; }
    // Whether the Latin or numeral characters are set in a font or at a
    // size of their own: the text is then drawn in runs of its scripts.
    bool HasScripts() const {
        return (!m_strFontE.empty() && m_strFontE != m_strFont) ||
               (!m_strFontN.empty() && m_strFontN != m_strFont) ||
               (m_dSizeE != 0.0 && m_dSizeE != m_dSize) || (m_dSizeN != 0.0 && m_dSizeN != m_dSize);
    }
    // The font and size of script 1 Japanese, 2 Latin, 3 numeral.
    const std::string& FontOf(int script) const {
        const std::string& f = script == 2 ? m_strFontE : script == 3 ? m_strFontN : m_strFont;
        return f.empty() ? m_strFont : f;
    }
    double SizeOf(int script) const {
        const double s = script == 2 ? m_dSizeE : script == 3 ? m_dSizeN : m_dSize;
        return s == 0.0 ? m_dSize : s;
    }

    unsigned m_nChanged = 0;
    std::string m_strFont;      // CP932
    std::string m_strLastFont;  // the font the text writer last put into the EPS
    // The fonts (CP932) and sizes of the Latin letters (F_E, SZ_E) and of
    // the digits, "." and "," (F_N, SZ_N): empty or 0, those of the text.
    std::string m_strFontE;
    std::string m_strFontN;
    double m_dSizeE = 0.0;
    double m_dSizeN = 0.0;
    // Punctuation and brackets at half width (YAKUH).
    unsigned char m_nYakuh = 0;
    double m_dSize = 4.0;       // mm
    unsigned char m_nMirror = 0;  // 0 none, 2 left-right, 4 up-down
    char m_cDirection = 'Y';    // 'T' vertical, any other letter horizontal
    char m_cChLetter = 0;       // 0, 'C' or 'H'
    char m_cTtLetter = 0;       // 0, 'T' total width, 'P' pitch, 'K'
    char m_cLpLetter = 'L';
    char m_cSlLetter = 0;
    char m_cBpVertical = 0;     // 'B', 'M' or 'T'
    char m_cBpHorizontal = 0;   // 'L', 'C' or 'R'
    unsigned char m_nAlignValue = 0;
    char m_cBlLetter = 'M';
    unsigned char m_nOutline = 0;  // 1 while a TR with a width is in force
    double m_dChRatio = 0.0;
    double m_dSlValue = 0.0;
    double m_dAngle = 0.0;      // degrees
    double m_dTtValue = 0.0;    // mm
    double m_dLpValue = 0.0;
    double m_dOutlineWidth = 0.0;  // mm
    std::unique_ptr<CColorTbl> m_pColor;
    std::unique_ptr<CColorTbl> m_pOutlineColor;
    std::unique_ptr<CTintTbl> m_pTint;

private:
    void ParseTt(std::string_view value);
};

// "<HD ": the page header.
class CPageHead {
public:
    int ParseTag(std::string_view text);
    void Reset() { *this = CPageHead(); }

    double m_dWidth = 0.0;  // mm
    double m_dHeight = 0.0;
    std::int16_t m_nRotate = 0;
    std::int16_t m_nTPos = 1;
};
