// The converter's reader of one intermediate page file, and at the same
// time the record that the EPS body writer reads after every line.
//
// The conversion call makes one CAttriButes and, for each page file,
// opens it, alternates ReadRecord and the body writer until ReadRecord
// answers 0, closes it and calls Reset. Tags change the four attribute
// states (line, area, text, page header) and set their change bits;
// drawing lines fill the drawing record. The writer consumes change bits
// and option letters as it writes them, and clears the record's figure
// bits after drawing.
//
// Texts, font names and image file names are converted to CP932 as they
// are read (see CAnsiText); GetSubstitutions tells how many geta marks the
// page file needed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_text.h"
#include "attr_states.h"
#include "attr_tables.h"
#include "buf_file.h"
#include "draw_record.h"

// Values of an arc record (mm and degrees; the centre with the EPS offset).
struct ArcValues {
    double start = 0.0, end = 0.0;
    double cx = 0.0, cy = 0.0;
    double radius = 0.0;
    bool reversed = false;  // direction option 'R': clockwise
};

// Values of an ellipse or elliptic-arc record.
struct EllipseValues {
    double start = 0.0, end = 0.0;
    double cx = 0.0, cy = 0.0;
    double rx = 0.0, ry = 0.0;
    double rotation = 0.0;  // degrees
    bool reversed = false;
};

class CAttriButes {
public:
    // The conversion reads page files through a 4096-byte buffer.
    explicit CAttriButes(int bufferSize = 4096);
    CAttriButes(const CAttriButes&) = delete;
    CAttriButes& operator=(const CAttriButes&) = delete;
    virtual ~CAttriButes() = default;

    // The drawing record, emptied.
    CDrawRecord& CreateRecord();
    void SetTables(CAttrTables* tables) { m_pTables = tables; }
    CAttrTables* GetTables() const { return m_pTables; }

    // Opens the page file (a regular file) for reading; nonzero when
    // opened.
    int Open(const char* path);
    virtual void Close();
    // After each page file: every state back to its start, the record
    // cleared (its fields keep their text), the buffer emptied, the gray
    // fill state 2, the substitution count 0, no placed file left out.
    void Reset();

    // Reads the next line and takes it: 0 at the end of the page file (also
    // after a read error, or at a line longer than the data link's bound of
    // 16 MB, which is never held; HadReadError then tells), or where the
    // next side of a two-sided sheet begins: the page size after the line
    // "<HD PGCHG>", which is the next side's first line (TakePageChange
    // then tells); else 1.
    int ReadRecord();
    // The same, the line (without its end) copied into line.
    int ReadRecord(std::string& line);
    // A tag line: its second character names the state that reads the text
    // from the fourth character on. 1 when the tag ended with ">", 0 when
    // it did not or names no state.
    int DispatchTag(std::string_view line);
    bool HadReadError() const { return m_bReadError; }
    // Whether the last ReadRecord ended at "<HD PGCHG>"; asking clears it.
    bool TakePageChange() {
        const bool change = m_bPageChange;
        m_bPageChange = false;
        return change;
    }
    // Every state back to its start for the next side of a sheet, which the
    // file goes on with: its own page size, attributes and rotation.
    void StartNextSide();

private:
    // The next line of the record loop; false at the end of the file or of
    // a side.
    bool NextRecordLine(std::string_view& line);

public:
    // Whether a block (a polyline, a text, text-area, Bezier or spline
    // block, a rounded rectangle) is still open: at the end of a page file,
    // what followed its start was never drawn.
    bool InsideBlock() const { return m_Record.HasKind(kKindBlockBits & ~kKindOpenTag); }
    std::size_t GetSubstitutions() const { return m_Ansi.GetCount(); }
    // Placed files of the page that were left out (LeavePlacedFileOut): the
    // file's name (CP932) and why, in the page's order.
    struct LeftOutFile {
        std::string file;
        std::string why;
    };
    void NoteLeftOut(std::string_view file, std::string_view why) {
        m_LeftOut.push_back({std::string(file), std::string(why)});
    }
    const std::vector<LeftOutFile>& GetLeftOut() const { return m_LeftOut; }

    // Page size of the header in points.
    void GetPageSizePt(double& width, double& height) const;
    // A ROTATE of the page file replaces the caller's rotation code.
    void GetRotate(int& rotation) const;

    // ---- colour choice: each reads its option letter and sets it back ----
    // Results: 0 no option; 1 a colour (colour set); 2 a tint that differs
    // from the last one handed out (tint set); 3 the option asked for a
    // colour that does not exist; 4 for a tint that does not exist or did
    // not change. A fill asked for before the page set its area colour (or
    // tint) is in the page file's start value, white (1).
    int SelectAreaColor(const CColorTbl*& colour, const CTintTbl*& tint);
    // Without an option and with fallback, a line colour cache that is not
    // black becomes black and is handed out (1).
    int SelectLineColor(const CColorTbl*& colour, const CTintTbl*& tint, bool fallback);
    // 'C' 1 or 0, 'A' 2 or 0, no option black as with the line fallback.
    int SelectTextColor(const CColorTbl*& colour, const CTintTbl*& tint);
    // The fill operator of a text ("c m y k k" or "N k"): 3 for a black or
    // registration colour, 2 otherwise, 0 when nothing was chosen (out
    // untouched).
    int GetTextFillOp(std::string& out);
    // 1 without option 'C' or text colour, else 2 for 0,0,0,0, 1 for black
    // or registration, 0 for any other colour. The option stays.
    int TextColorKind() const;
    // Whether the text asks for its tint (option 'A' with a tint set). The
    // option stays.
    bool TextAsksForTint() const { return m_Record.m_cTextColor == 'A' && m_Text.m_pTint; }
    // A fill, resp. a stroke, was written other than through the choices
    // above: a tint handed out before is no longer in force. A stroke colour
    // given is noted as the line colour handed out last.
    void NoteFillWritten() { m_Record.m_FillTint.Forget(); }
    void NoteStrokeWritten(const CColorTbl* colour = nullptr);
    // The colour lines after a placed image: the area colour as fractions
    // and " K"; without one the text colour (or "0 0 0 1"), " k", a line
    // break and "0 0 0 1 K".
    std::string GetImageColorOps() const;

    // ---- line state ----
    // The width in points (a width of 0 becomes 0.1 mm); 1 when it changed
    // since the last call (the change is taken), else 0.
    int GetWidthOp(std::string& out);
    // The same as the whole line "points w", a view that stays valid until
    // the next call; changed tells (and takes) the change.
    std::string_view GetWidthLine(bool& changed);
    // "[lengths ]0 d" when the dash changed (taken), written at room
    // (CLtypeTbl::kDashRoom bytes); else an empty view.
    std::string_view GetDashLine(char* room);
    bool IsDash99() const;

    // ---- text state ----
    CTextAttr& TextState() { return m_Text; }
    const CPageHead& PageHead() const { return m_Head; }
    int GetTPos() const { return m_Head.m_nTPos; }
    // Ends an outline after every text record.
    void ClearOutline() { m_Text.m_nOutline = 0; }
    // The font is to be written again: a text object left another font line
    // in force than its own, so the next one states its font whatever it is.
    void MarkFontChanged() {
        m_Text.m_nChanged |= CTextAttr::kFont;
        m_Text.m_strLastFont.clear();
    }
    // 1 and stored when name differs from the font last written, else 0.
    int SetLastFont(std::string_view name);
    // Pitch spacing s (mm) for the text being written, without change bit.
    void SetTrackPitch(double pitch);

    // ---- the record ----
    CDrawRecord& Record() { return m_Record; }
    std::uint32_t GetKind() const { return m_Record.GetKind(); }
    bool IsClosed() const { return m_Record.m_cClosure == 'C'; }
    int GetImageKind() const { return m_Record.m_nImageKind; }
    // Point 0 with the EPS offset.
    void GetPoint0(double& x, double& y) const;
    // Point 1 with the offset when withOffset, else as read (a width and
    // height).
    void GetPoint1(double& x, double& y, bool withOffset) const;
    ArcValues GetArcValues() const;
    EllipseValues GetEllipseValues() const;
    double GetImageValue1() const { return m_Record.Number(CDrawRecord::kImageValue1); }
    double GetImageValue2() const { return m_Record.Number(CDrawRecord::kImageValue2); }
    // The turn of a placed image, degrees clockwise about its point.
    double GetImageTurn() const { return m_Record.Number(CDrawRecord::kImageTurn); }
    const std::string& GetText() const { return m_Record.Text(CDrawRecord::kText); }
    void SetText(std::string_view text) { m_Record.SetField(CDrawRecord::kText, text); }
    // Stores (x, y) less the EPS offset as point 0 ("%f").
    void SetPoint0(double x, double y);
    void ClearFigure() { m_Record.ClearFigure(); }
    void ClearPolyEnd() { m_Record.ClearPolyEnd(); }
    void ClearClip() { m_Record.ClearClip(); }

    // ---- other ----
    CAreaAttr& AreaState() { return m_Area; }
    CLineAttr& LineState() { return m_Line; }
    // The part font of that name; when there is none it is added and the
    // result is null.
    CTables* FindPartsFont(std::string_view name);
    // 0 after "0 g", 1 after "1 g", 2 before either on the page.
    int GetGrayState() const { return m_nGrayState; }
    void SetGrayState(int state) { m_nGrayState = state; }
    bool SameGray(int v) const { return (m_nGrayState == 0) == (v == 0); }

private:
    // The next line as a view into the reader's buffer; false at the end of
    // the page file or after a read error.
    bool NextLine(std::string_view& line);
    // A line read: a drawing line fills the record, a tag its state.
    void TakeLine(std::string_view line);

    CBufFile m_File;
    CAnsiText m_Ansi;
    std::vector<LeftOutFile> m_LeftOut;
    bool m_bReadError = false;
    bool m_bPageChange = false;
    bool m_bAfterPageChange = false;
    // The first line of a sheet's next side, read when its side ended.
    bool m_bHeldLine = false;
    std::string m_strHeldLine;
    int m_nGrayState = 2;
    CAttrTables* m_pTables = nullptr;
    CLineAttr m_Line;
    CAreaAttr m_Area;
    CTextAttr m_Text;
    CPageHead m_Head;
    CDrawRecord m_Record;
    // The width line last formatted ("points w"), and its width.
    double m_dWidthFormatted = -1.0;
    std::string m_strWidthLine;
};
