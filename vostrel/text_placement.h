// Placement of a text record as an Illustrator text object: what depends
// on the text attributes alone. The font names for output, the character
// size scaled by the CH ratio, the origin offset that the base position
// asks for, the "Tp" matrix line with rotation and mirroring, and the
// "Tt"/"Tc" tracking operators of the TT modes. Lengths are millimetres
// until they are written as points.
#pragma once

#include <string>

class CAttriButes;
class CTextAttr;

// The font the converter sets when the text font is not in the font table:
// its CMap covers CP932 whole, the extension kanji of names among it.
inline constexpr const char* kDefaultPsFont = "_Ryumin-Light-90msp-RKSJ-H";

// The PostScript name of the text font into name (the font table's entry
// becomes the current one); half is 1 when the text font name ends in 'h'
// or 'H'. An unknown font gives the default font and half 0. Result 0.
int FindPsFont(CAttriButes& reader, std::string& name, int& half);
// The EPS font name of the text font's entry (the external-character
// font), or the default font when the entry is missing or names none.
int GetPsFontName(CAttriButes& reader, std::string& name);
// The rate of the current font-table entry (0 without one).
double GetFontRate();
// Whether the text font name ends in the letter (either case); an empty
// name ends in none.
bool FontNameEndsIn(const CTextAttr& text, char letter);

// The character size along the writing direction and across it: the size,
// compressed by the CH ratio in the dimension the CH letter names.
double GetWidthSize(const CTextAttr& text);
double GetHeightSize(const CTextAttr& text);
// 1 with the TT value for letter 'T' (total width), 2 for 'P' (pitch),
// else 0.
int GetTtMode(const CTextAttr& text, double& value);

// What the measurement of a text gives the writers.
struct TextExtent {
    double width = 0.0;  // natural width (mm), or the pitch in TT mode 'P'
    double total = 0.0;  // width the text takes when aligned (mm)
    int count = 0;       // characters
};

// The origin offset (dx, dy) of the text record for its base position,
// measured in font with the measuring value measure (passed to TextLen as
// its half-width flag). With skip the text is not measured. 1 when an
// offset was applied, else the TT mode when the alignment needed the width,
// else 0.
int GetTextOffset(CAttriButes& reader, double& dx, double& dy, const std::string& font, int measure,
                  TextExtent& extent, bool skip);
// The "Tp" line of the text record into out; rotate turns the text by 270
// degrees whatever its angle. The result of GetTextOffset.
int GetTextMatrix(CAttriButes& reader, const std::string& font, int measure, std::string& out,
                  TextExtent& extent, bool rotate, bool skip);
// The tracking operators "N Tt\r\nX Tc" for a text of natural width (mm)
// and count characters. 0 nothing written, 1 written with a negative gap,
// 2 written otherwise.
int GetTrackingOps(CAttriButes& reader, std::string& out, double width, int count);
