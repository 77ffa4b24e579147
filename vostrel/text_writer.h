// Text records of the EPS body: each becomes an Illustrator text object.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text_byte_set.h"
#include "text_colour_notes.h"
#include "text_font_lines.h"
#include "text_line_room.h"

class CAttriButes;
class CEpsFile;
struct CEpsBodyState;

// What the text writer keeps from one text object to the next.
struct CTextWriterState {
    // The colour lines of the first run of a baseline text, written again
    // for its later runs.
    std::vector<std::string> m_SavedColour;
    // The font lines of the last vertical text that wrote its font: the
    // vertical form, and the whole line with the font name unchanged.
    std::string m_strVerticalFont;
    std::string m_strHorizontalFont;
    // 1 after a text object wrote tracking operators.
    int m_nTrackingOn = 0;
    // 1 while the previous text object used the external-character font.
    int m_nGaijiOn = 0;
    // Where the next run of WriteTxRun starts, and whether the current
    // run of a vertical text holds double-byte characters.
    std::size_t m_nRunPos = 0;
    int m_nDoubleRun = 0;
    // Runs of a text whose punctuation and brackets are set at half width
    // (YAKUH): each mark is drawn whole and the position pulled back by half
    // an em, before an opening one, after a closing one (the one the pull
    // before was made for, so that it is made once).
    bool m_bYakuh = false;
    std::size_t m_nYakuhPulled = static_cast<std::size_t>(-1);
    // Room kept from one text object to the next: the lines of the object
    // and of its outline copy, the text, one line, the font and the
    // half-width characters.
    CTextLineRoom m_Object;
    CTextLineRoom m_OutlineCopy;
    std::string m_strText;
    std::string m_strLine;
    std::string m_strFont;
    std::string m_strHalfChars;
    // Room in which WriteTxRun forms a run; it only grows.
    std::string m_strRunRoom;
    // The half-width characters of the last runs as a set.
    CLastByteSet m_HalfSet;
    // The process colours of the colour lines met.
    CColourLineNotes m_ColourLines;
    // The "Tf" lines of the last fonts and sizes.
    CFontLineCache m_FontLines;
};

// The text record as one text object. counter: text objects written since
// the start of the page file or the last placed image (the first writes
// the full default text state). mode: 0 a whole record, 1 the first and 2
// a later run of a baseline text. 0, or -1 when the font lookup failed.
int WriteText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter, int mode);

// The string of the next run of text into out: "(", the escaped
// characters, ") Tx" and a kerning suffix. state is 1 for the first run of
// a text, becomes 2 or 3 when the run ends before the text does (-1 when it
// is cut only for its length: a run holds at most 4,096 bytes of the text)
// and 0 at its end. halfChars (null: the font is not a half-width font) lists the
// single-byte characters that a horizontal text sets in their full-width
// form. The font line the run needs: 0 none, 1 the horizontal, 2 the
// vertical one. Double-byte characters may be changed in text ("‡" to
// "−", and "−" to "―" in vertical text).
int WriteTxRun(std::string& text, std::string& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws);
// The same with out viewing the run where it was formed, in the writer
// state's room: valid until the next run.
int WriteTxRun(std::string& text, std::string_view& out, bool vertical, int& state, const std::string* halfChars,
               CTextWriterState& ws);
// The same with the half-width characters as a set (from the writer
// state's m_HalfSet), taken once for all runs of a text.
int WriteTxRun(std::string& text, std::string_view& out, bool vertical, int& state, const CByteSet* halfSet,
               CTextWriterState& ws);

// The font name of a "Tf" line in its vertical form ("-H" to "-V", no
// "83pv-"); a line naming "Biblos" stays.
void VerticalFontName(std::string& line);

// Whether text begins with a lead byte of the user-defined area of CP932
// (0xF0-0xF9), where the engine's private-use characters land.
int IsGaijiLead(const std::string& text);

// The text record in the baseline-table mode: runs of the baseline
// characters raised by their font's ratio, each run a text object.
int WriteBaseLineText(CAttriButes& reader, CEpsFile& body, CEpsBodyState& state, int counter,
                      const std::string& baseChars);
