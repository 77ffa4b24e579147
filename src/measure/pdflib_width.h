// Widths through the PDF width layer: the first choice of every width
// measurement in millimetres; -1.0 makes the caller measure through the
// device context instead. One handle serves the run.
#pragma once

#include "platform/font_pdf.h"

#include <memory>
#include <string>

extern std::unique_ptr<platform::PdfWidthContext> g_hPdflib;

// Width of the UTF-8 text in mm, or -1.0. message receives one line for the
// pitch log.
double CalcStringWidthUsePdflib(const char* textString, double dTextSz, char Tate, char chType,
                                double wRate, double mojikan, const char* face,
                                const char* fontnamePdflib, const char* fontFilePath,
                                const char* spec, std::string& message, int reserved);

// Vertical width in points: ASCII and two-byte Latin letters lie sideways in
// the horizontal font, other characters stand upright in the vertical font.
// 0 without a handle; bad font handles raise platform::PdfError.
float CalcVertWidthPdflib(const char* textString, float gap, double sizePt, double wRate,
                          char chType, int reserved, int horizontalFont, int verticalFont);

// Deletes the handle (the next measurement starts a new one) and writes
// out the pitch log; called by the run's clean-up.
void DeletePdflib();
