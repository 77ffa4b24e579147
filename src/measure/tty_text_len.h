// Widths in millimetres of UTF-8 text at a character size: through the PDF
// width layer first, then through the device context's font metrics; with
// no device context from the font table's widths.
#pragma once

#include "orlath_dc.h"

class CFontPitchMap;

double GetTTYTextLen(HDC hdc, const char* textString, const char* font, double dTextSz, char Tate,
                     char chType, double wRate, double mojikan, int reserved);

double GetTTYMixTextLen(HDC hdc, const char* textString, const char* fontJ, const char* fontE,
                        const char* fontN, double sizeJ, double sizeE, double sizeN, char Tate,
                        char chType, double wRate, double mojikan, int reserved);

double GetTTYPartStrLen(CFontPitchMap& map, HDC hdc, const char* textString, const char* font,
                        double dTextSz, char Tate, char chType, double wRate, double mojikan,
                        int reserved);

double GetTTYPartStrLenNoPdflib(HDC hdc, const char* textString, const char* face, double dTextSz,
                                char Tate, char chType, double wRate, double mojikan, int reserved);

double GetPdflibGdiRatio(HDC hdc, const char* fontNo, double dTextSz);

// Without a device context: the width in millimetres from the table widths
// of the font (pitches in em times the size; mojikan between characters).
// The rate shortens the text where the deformation runs along the line:
// condensed horizontal and flattened vertical text, as the table sums of
// CalcTextLen take it. Single-byte characters take the table's width,
// half-width katakana half an em, other characters one em; a font absent
// from the table, or one whose widths were never loaded, gives half an em
// for single-byte characters.
double TableTextWidthMm(const char* textString, const char* font, double dTextSz, char Tate,
                        char chType, double wRate, double mojikan);

// The font description height for a size of px pixels: rounded half up, or
// truncated when truncate is set.
int FontHeightFromPixels(double px, bool truncate);
