/*
 * Parses one tag item at a time into the line, area and text attribute states and the page head.
 * Each ParseTag splits its text with SplitTagItem into a key and a value. It picks the field by
 * the key's first one or two letters, or by the whole trimmed key. It stores the value and sets
 * the matching bit in m_nChanged only when the stored value differs. Colour, tint and dash objects
 * are created on first use, and their bit depends only on what their own Parse returns. Every
 * ParseTag returns SplitTagItem's closed value, and Reset restores a freshly constructed state.
 */
#include "attr_states.h"

#include "ansi_text.h"
#include "eps_number.h"
#include "util/number_util.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A missing character reads as 0, so a one-letter key such as "W" matches no two-letter case.
char First(std::string_view s) { return s.empty() ? 0 : s[0]; }
char Second(std::string_view s) { return s.size() > 1 ? s[1] : 0; }

double Number(std::string_view value) {
    double v = 0.0;
    NumberValue(v, value);
    return v;
}

// A value "letter,R=number" ("C,R=0.8"): the number is the value of the
// text after the letter split once more as a tag item.
double LetterNumber(std::string_view value) {
    // An empty value returns 0 before substr(1), which would throw on an empty view.
    if (value.empty()) return 0.0;
    std::string_view key;
    int closed = 0;
    return Number(SplitTagItem(key, value.substr(1), closed));
}

// Stores value and sets bit in bits when it differs from stored.
template <class T>
void Change(T& stored, const T& value, unsigned& bits, unsigned bit) {
    // A tag that repeats the value in force adds no bit: a second W=0.3 changes nothing.
    if (stored == value) return;
    stored = value;
    bits |= bit;
}

template <class T>
T& Made(std::unique_ptr<T>& p) {
    // The object is made once, and every later tag of that kind goes to the same object.
    if (!p) p = std::make_unique<T>();
    return *p;
}

}  // namespace

int CLineAttr::ParseTag(std::string_view text) {
    std::string_view key;
    int closed = 0;
    std::string_view value = SplitTagItem(key, text, closed);
    switch (First(key)) {
        // Only the first letter is checked, so any key starting with W sets the width.
        case 'W': Change(m_dWidth, Number(value), m_nChanged, kWidth); break;
        case 'T':
            // Dash, colour and tint use no Change: the bit follows Parse's return alone.
            if (Made(m_pDash).Parse(value)) m_nChanged |= kDash;
            break;
        case 'C':
            if (Second(key) == 'L' && Made(m_pColor).Parse(value)) m_nChanged |= kColor;
            break;
        case 'A':
            if (Second(key) == 'M' && Made(m_pTint).Parse(value)) m_nChanged |= kTint;
            break;
        default: break;
    }
    return closed;
}

// Assigning a fresh object also releases the owned dash, colour and tint objects and clears
// m_nChanged.
void CLineAttr::Reset() { *this = CLineAttr(); }

int CAreaAttr::ParseTag(std::string_view text) {
    std::string_view key;
    int closed = 0;
    std::string_view value = SplitTagItem(key, text, closed);
    // An area reads only AM (tint) and CL (colour); every other key is ignored but still returns
    // closed.
    if (First(key) == 'A' && Second(key) == 'M') {
        if (Made(m_pTint).Parse(value)) m_nChanged |= kTint;
    } else if (First(key) == 'C' && Second(key) == 'L') {
        if (Made(m_pColor).Parse(value)) m_nChanged |= kColor;
    }
    return closed;
}

void CAreaAttr::Reset() { *this = CAreaAttr(); }

int CTextAttr::ParseTag(std::string_view text, CAnsiText& ansi) {
    std::string_view key;
    int closed = 0;
    std::string_view value = SplitTagItem(key, text, closed);
    // The engine writes the European and numeral fonts and sizes of a text
    // beside the main ones: the text draws its Latin letters and its digits
    // in them. Its pitch switches: punctuation at half width (YAKUH) is
    // drawn so; kana (KANA) and digits (SUJIH) the fonts draw at their own
    // widths. None of them is a font, size or direction of the text.
    std::string_view bare = TrimRight(key);
    // These side fields are stored directly and set no bit in m_nChanged.
    if (bare == "F_E" || bare == "F_N") {
        std::string font;
        // A value of "0" leaves the font empty, which clears the European or numeral font.
        if (value != "0") ansi.Convert(value, font);
        (bare == "F_E" ? m_strFontE : m_strFontN) = font;
        return closed;
    }
    if (bare == "SZ_E" || bare == "SZ_N") {
        (bare == "SZ_E" ? m_dSizeE : m_dSizeN) = Number(value);
        return closed;
    }
    if (bare == "YAKUH") {
        m_nYakuh = StrToInt(value) != 0 ? 1 : 0;
        return closed;
    }
    // Without this, KANA would fall through to the 'K' case below and be stored as the direction.
    if (bare == "KANA" || bare == "SUJIH") return closed;
    const char k0 = First(key);
    const char k1 = Second(key);
    switch (k0) {
        case 'F': {
            std::string font;
            ansi.Convert(value, font);
            Change(m_strFont, font, m_nChanged, kFont);
            break;
        }
        case 'S':
            if (k1 == 'Z') {
                Change(m_dSize, Number(value), m_nChanged, kSize);
            } else if (k1 == 'L') {
                // The letter and its number share kSl; "C,R=0.8" stores 'C' and 0.8.
                Change(m_cSlLetter, First(value), m_nChanged, kSl);
                Change(m_dSlValue, LetterNumber(value), m_nChanged, kSl);
            }
            break;
        case 'K': Change(m_cDirection, First(value), m_nChanged, kDirection); break;
        case 'C':
            if (k1 == 'H') {
                const char c = First(value);
                // Only C and H carry a ratio. For any other letter the letter is cleared and the
                // ratio is zeroed directly, so only a letter change flags kCh.
                const bool ratio = c == 'C' || c == 'H';
                Change(m_cChLetter, ratio ? c : '\0', m_nChanged, kCh);
                if (!ratio) {
                    m_dChRatio = 0.0;
                    break;
                }
                Change(m_dChRatio, LetterNumber(value), m_nChanged, kCh);
            } else if (k1 == 'P') {
                const double pitch = Number(value);
                // A zero pitch stores no letter. Any other pitch stores 'P', which ParseTt then
                // keeps from being switched off by a zero.
                Change(m_cTtLetter, pitch == 0.0 ? '\0' : 'P', m_nChanged, kTt);
                Change(m_dTtValue, pitch, m_nChanged, kTt);
            } else if (k1 == 'L') {
                if (Made(m_pColor).Parse(value)) m_nChanged |= kColor;
            }
            break;
        case 'T':
            if (k1 == 'T') {
                ParseTt(value);
            } else if (k1 == 'R') {
                double width = 0.0;
                // The colour part is read from where NumberValue stopped: "0.2,CL=..." gives width
                // 0.2 and leaves ",CL=..." behind.
                std::size_t end = NumberValue(width, value);
                m_dOutlineWidth = width;
                // A zero width turns the outline off and keeps the old outline colour object.
                if (width == 0.0) {
                    m_nOutline = 0;
                    break;
                }
                std::string_view rest = value.substr(end);
                while (!rest.empty() && (rest[0] == ',' || IsBlank(rest[0]))) rest.remove_prefix(1);
                std::string_view colorKey;
                int colorClosed = 0;
                std::string_view color = SplitTagItem(colorKey, rest, colorClosed);
                // The colour is read only behind a CL key. The outline fields set no change bit.
                if (TrimRight(colorKey) == "CL") Made(m_pOutlineColor).Parse(color);
                m_nOutline = 1;
            }
            break;
        case 'L':
            if (k1 == 'P') {
                Change(m_cLpLetter, First(value), m_nChanged, kLp);
                Change(m_dLpValue, LetterNumber(value), m_nChanged, kLp);
            }
            break;
        case 'B':
            if (k1 == 'P') {
                // Leading blanks are skipped. Then "MC" stores 'M' and 'C', while an unknown
                // vertical letter keeps both old values. kBp is set even when nothing was stored.
                std::size_t i = 0;
                while (i < value.size() && IsBlank(value[i])) ++i;
                const char v = i < value.size() ? value[i] : '\0';
                const char h = i + 1 < value.size() ? value[i + 1] : '\0';
                if (v == 'B' || v == 'M' || v == 'T') {
                    m_cBpVertical = v;
                    if (h == 'C' || h == 'L' || h == 'R') m_cBpHorizontal = h;
                }
                m_nChanged |= kBp;
            } else if (k1 == 'L') {
                Change(m_cBlLetter, First(value), m_nChanged, kBl);
            }
            break;
        case 'R': Change(m_dAngle, StrToDbl(value), m_nChanged, kAngle); break;
        case 'A':
            if (k1 == 'M' && Made(m_pTint).Parse(value)) m_nChanged |= kTint;
            break;
        case 'M':
            if (k1 == 'R') {
                // LR maps to 2, UD to 4 and anything else to 0.
                const unsigned char mirror = value == "LR" ? 2 : value == "UD" ? 4 : 0;
                Change(m_nMirror, mirror, m_nChanged, kMirror);
            }
            break;
        default: break;
    }
    return closed;
}

// TT: 'T', 'K' or 'P' with a number sets the tracking, unless a pitch in
// force would be switched off by a zero; any other letter ends a tracking
// quietly, and "0" keeps a pitch in force.
void CTextAttr::ParseTt(std::string_view value) {
    const char c = First(value);
    if (c == 'T' || c == 'K' || c == 'P') {
        const double n = LetterNumber(value);
        // With pitch P 2.0 in force, "T,R=0" returns here and the pitch stays, while "T,R=1"
        // replaces it with tracking T 1.
        if (m_cTtLetter == 'P' && m_dTtValue != 0.0 && n == 0.0) return;
        Change(m_cTtLetter, c, m_nChanged, kTt);
        Change(m_dTtValue, n, m_nChanged, kTt);
        return;
    }
    // Only the letter is cleared; m_dTtValue stays and no bit is set. A nonzero pitch survives
    // only a value of "0".
    if (m_cTtLetter != 'P' || m_dTtValue == 0.0 || c != '0') m_cTtLetter = 0;
}

void CTextAttr::Reset() { *this = CTextAttr(); }

int CPageHead::ParseTag(std::string_view text) {
    std::string_view key;
    int closed = 0;
    std::string_view value = SplitTagItem(key, text, closed);
    // The height is read from where the width's number ended, so "210 297" gives 210 by 297.
    if (key == "PSIZE") {
        std::size_t end = NumberValue(m_dWidth, value);
        NumberValue(m_dHeight, value.substr(end));
    } else if (key == "ROTATE") {
        // ROTATE and TPOS are narrowed to 16 bits. Other keys are ignored, and the page head keeps
        // no change bits.
        m_nRotate = static_cast<std::int16_t>(StrToInt(value));
    } else if (key == "TPOS") {
        m_nTPos = static_cast<std::int16_t>(StrToInt(value));
    }
    return closed;
}
