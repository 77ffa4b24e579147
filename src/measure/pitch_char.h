// Pitch of one character and width of a stretch of UTF-8 text in em, for
// the line composer, the text styles, the personal-name items and the
// page-file writer. Single characters are measured through g_PTbl; the
// in-text spacing codes are decoded on the way.
//
// The measurement reads a small set of switches, fonts and rates that the
// line composer and the text styles set before they measure
// (SetPitchMode, SetPitchFont, SetPitchRate, SetYakuhMode); each
// measurement uses the values set last.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CPitchSettings {
    unsigned char m_bSujiH = 0;      // digits, '.' and ',' half width
    unsigned char m_bYakuH = 0;      // Japanese punctuation and brackets half width
    unsigned char m_bKanaTbl = 1;    // multi-byte characters measured through g_PTbl
    std::string m_strBaseFont;
    std::string m_strAltFont;
    std::string m_strDigitFont;
    // Both rates are 1.0 until SetPitchRate sets them: a measurement before
    // the first SetPitchRate keeps the table's widths.
    double m_dAltRate = 1.0;
    double m_dDigitRate = 1.0;
    double m_dPitchPercent = 0.0;    // kept for the host; nothing reads it
};

extern CPitchSettings g_PitchSettings;

void SetPitchMode(int sujih, int yakuh, int fromTable);
void SetYakuhMode(int yakuh);
// Empties the three fonts, then takes base; alternate only when it differs
// from base; digit only when it names the same font as base, so that
// digits are measured with the base font when the numeral font is the
// Japanese font and with the alternate (or base) font otherwise.
void SetPitchFont(const char* base, const char* alternate, const char* digit);
// The same for fonts named by views; an empty name is a missing font.
void SetPitchFont(std::string_view base, std::string_view alternate, std::string_view digit);
void SetPitchRate(double sizeJ, double sizeE, double sizeN);
void SetPitchPercent(double v);

// A character (its UTF-8 bytes) of the half-width katakana block
// U+FF61-U+FF9F: a single byte of the ANSI code page, half an em wide as
// the converter draws it. Tested on the bytes, without decoding.
bool IsHalfWidthKana(std::string_view ch);

double GetZenkakuPitch(unsigned char c1, unsigned char c2, const char* font, int flags);
double GetHankakuPitch(unsigned char c, const char* font, int flags);

// Pitch in em of the unit at the start of p; 1 when the unit is a spacing
// code or a multi-byte character, 0 for a single byte. The pitch of an
// absolute spacing code is its value in millimetres.
int GetCharPitch(const char* p, const char* font, int flags, double* pitch);
// The same for the unit at pos of text, never reading past its end; *len
// receives the bytes of the unit (2 for a code, the UTF-8 length of a
// character, 1 for a single byte) -- the caller steps by it.
int GetCharPitch(std::string_view text, size_t pos, const char* font, int flags, double* pitch,
                 size_t* len);

// Sum in em over the bytes [from, to) of text, stepped unit by unit.
double GetStrPitch(const char* text, int from, int to, const char* font, int flags);
double GetStrPitch(std::string_view text, size_t from, size_t to, const char* font, int flags);

// Width in millimetres of a text in one font (CalcTextLen) or in a
// Japanese, an alphabet and a numeral font (CalcTextLenMix): the operating
// system's metrics for text without 0xFF codes unless force is set, table
// sums otherwise.
double CalcTextLen(const char* text, const char* font, double size, char tate, char chType,
                   double wRate, double mojikan, int force, int n);
double CalcTextLenMix(const char* text, const char* fontJ, const char* fontE, const char* fontN,
                      double sizeJ, double sizeE, double sizeN, char tate, char chType, double wRate,
                      double mojikan, int force, int n);
