// The EPS body writer: turns the drawing record the page-file reader has
// just filled into PostScript lines of the Illustrator dialect, written
// into the temporary body file. The conversion calls WriteRecord after
// every line read; texts, arcs, ellipses and placed files go to their own
// writers, straight lines and polylines are written here.
//
// The writer keeps the drawing state that crosses records: the clip group,
// the open polyline and the count of text objects. A clip group ("MS")
// opens a graphics state with "q"; every painted figure after it becomes
// part of the clipping path ("h", "W", "n") of the next placed image, whose
// aftermath closes the state with "Q".
#pragma once

#include <cstdint>
#include <string>

#include "arc_path.h"
#include "text_writer.h"

class CAttriButes;
class CEpsFile;

// The drawing state that crosses records; the text and placed-art writers
// read and set their parts of it.
struct CEpsBodyState {
    // 1 from a clip-group record until the next placed image.
    int m_nClipGroup = 0;
    // 0 outside a polyline; 1 after its begin record; raised by each
    // vertex and arc piece.
    int m_nPolyCount = 0;
    // The paint kind of the open polyline, chosen at its begin record.
    int m_nPolyPaint = 0;
    // Text objects since the start of the page file or the last placed
    // image: the first writes the full default text state.
    int m_nTextCount = 0;
    // Set by merged Illustrator art: the next text object writes its font,
    // size and scaling again.
    int m_nForcedTextState = 0;
    // What the text writer keeps between text objects.
    CTextWriterState m_Text;
    // The shapes of the arcs last drawn.
    ArcShapeCache m_ArcShapes;
};

class CEpsBodyWriter {
public:
    // Paint kinds of WriteDrawState.
    enum Paint {
        kStroke = 0,       // stroke only
        kFill = 1,         // a CMYK fill was written
        kTintFill = 2,     // a tint fill was written
        kNoAreaColor = 3,  // the area colour asked for does not exist
        kSameTint = 4,     // the tint asked for did not change
        kFillStroke = 98,  // fill and stroke ('b')
    };

    // Before the first record of a page file.
    void StartPage() { m_State.m_nTextCount = 0; }
    // The operators of the current record: 0, or -1 when the text writer
    // failed (the page's body ends there).
    int WriteRecord(CAttriButes& reader, CEpsFile& body);
    // The colour, width and dash operators of one figure; mode 'A' fills
    // with the area colour and may stroke, 'L' only strokes. The paint kind.
    int WriteDrawState(CAttriButes& reader, CEpsFile& body, char mode);
    // After the last record of a page file: a clip group still open is
    // closed with "Q", and neither it nor an unfinished polyline reaches
    // the next page file.
    void EndPage(CEpsFile& body);

    CEpsBodyState& State() { return m_State; }

private:
    void Paint(CAttriButes& reader, CEpsFile& body, int paint, bool closed);
    void WriteRoundRect(CAttriButes& reader, CEpsFile& body);
    void WriteImage(CAttriButes& reader, CEpsFile& body);

    CEpsBodyState m_State;
};
