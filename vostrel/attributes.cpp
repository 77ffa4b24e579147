/*
 * Reads one page file line by line through a buffered file and parses each line into m_Record. Tag
 * lines go to the line, area, text and header states. A two-sided sheet is split at "<HD PGCHG>"
 * followed by a page-size line, which is held back for the next side. The accessors turn record
 * fields into coordinates shifted by the global EPS offsets. The expected order is Open, then
 * ReadRecord until it returns 0, then StartNextSide between the sides of a sheet, and Close at the
 * end.
 */
#include "attributes.h"

#include "eps_environment.h"
#include "eps_number.h"
#include "platform/file_system.h"

CAttriButes::CAttriButes(int bufferSize) : m_File(bufferSize, CBufFile::kRaiseWriteErrors) {}

CDrawRecord& CAttriButes::CreateRecord() {
    m_Record.Clear();
    m_Record.ClearFields();
    return m_Record;
}

int CAttriButes::Open(const char* path) {
    // The per-file state is cleared before the path is checked, so a failed open still leaves
    // nothing from the previous file.
    m_File.ResetBuf();
    m_bReadError = false;
    m_Ansi.ResetCount();
    m_LeftOut.clear();
    // A device or pipe could be read without end.
    if (!path || !platform::RegularFileExists(path)) return 0;
    bool opened =
        m_File.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone | platform::File::kTypeBinary);
    return opened ? 1 : 0;
}

void CAttriButes::Close() { m_File.Close(); }

// The file, the held line and the page-change flags are kept, so the next ReadRecord returns the
// held page-size line that starts the new side.
void CAttriButes::StartNextSide() {
    m_Line.Reset();
    m_Area.Reset();
    m_Text.Reset();
    m_Head.Reset();
    m_Record.Clear();
    m_nGrayState = 2;
}

void CAttriButes::Reset() {
    m_Line.Reset();
    m_Area.Reset();
    m_Text.Reset();
    m_Head.Reset();
    m_Record.Clear();
    m_File.ResetBuf();
    m_nGrayState = 2;
    m_bReadError = false;
    m_bPageChange = false;
    m_bAfterPageChange = false;
    m_bHeldLine = false;
    m_Ansi.ResetCount();
    m_LeftOut.clear();
}

bool CAttriButes::NextLine(std::string_view& line) {
    try {
        // Only a result of 0 yields a line. kLineTooLong also ends the page, and it marks a read
        // error; any other nonzero result ends the page without marking one.
        const int result = m_File.ReadLineView(line, CBufFile::kPageLineBound);
        if (result == CBufFile::kLineTooLong) m_bReadError = true;
        return result == 0;
    } catch (const platform::FileException&) {
        // The rest of the file cannot be trusted: the page ends here.
        m_bReadError = true;
        return false;
    }
}

void CAttriButes::TakeLine(std::string_view line) {
    // Only a line that ParseLine reports as 1 reaches the states' tag parsers.
    if (m_Record.ParseLine(line, m_Ansi) == 1) {
        DispatchTag(line);
        // A tag that does not end on its line, or names no state, is lost
        // with its line: the lines after it are read as ever.
        m_Record.ClearKind(kKindOpenTag);
    }
}

namespace {

// The line after which the back of a two-sided sheet follows.
bool IsPageChange(std::string_view line) { return line.size() == 10 && line == "<HD PGCHG>"; }

// The line that starts a side of a sheet: its own page size.
bool StartsSide(std::string_view line) { return line.rfind("<HD PSIZE=", 0) == 0; }

}  // namespace

bool CAttriButes::NextRecordLine(std::string_view& line) {
    if (m_bHeldLine) {
        m_bHeldLine = false;
        // The view points into m_strHeldLine, so it stays valid until another line is held.
        line = m_strHeldLine;
        return true;
    }
    if (!NextLine(line)) return false;
    // "<HD PGCHG>" followed by a page size: the sheet's next side begins
    // at that line, which waits for it. A PGCHG among other tags is a tag
    // as any other.
    if (m_bAfterPageChange) {
        m_bAfterPageChange = false;
        // A worked case: "<HD PGCHG>" sets the flag, and if the next line is "<HD PSIZE=...", that
        // line is held, m_bPageChange is set and ReadRecord returns 0 to end the side. If the next
        // line is anything else, it is read as usual.
        if (StartsSide(line)) {
            m_strHeldLine.assign(line);
            m_bHeldLine = true;
            m_bPageChange = true;
            return false;
        }
    }
    // The match is on the whole line, and the PGCHG line itself is still returned and parsed as a
    // tag.
    if (IsPageChange(line)) m_bAfterPageChange = true;
    return true;
}

int CAttriButes::ReadRecord() {
    std::string_view line;
    if (!NextRecordLine(line)) return 0;
    TakeLine(line);
    return 1;
}

int CAttriButes::ReadRecord(std::string& line) {
    std::string_view view;
    if (!NextRecordLine(view)) return 0;
    // The record and the tag parsers then work on the caller's copy.
    line.assign(view);
    TakeLine(line);
    return 1;
}

int CAttriButes::DispatchTag(std::string_view line) {
    // Only the second character picks the state, and the text starts after the third character; a
    // line of three characters gives an empty text. The result is the ParseTag result, or 0 for a
    // short line or an unknown letter.
    if (line.size() < 2) return 0;
    std::string_view text = line.size() > 3 ? line.substr(3) : std::string_view();
    switch (line[1]) {
        case 'L': return m_Line.ParseTag(text);
        case 'A': return m_Area.ParseTag(text);
        case 'T': return m_Text.ParseTag(text, m_Ansi);
        case 'H': return m_Head.ParseTag(text);
        default: return 0;
    }
}

void CAttriButes::GetPageSizePt(double& width, double& height) const {
    // Millimetres become points: a width of 210 mm gives 210 * 72 / 25.4, about 595.28 pt.
    width = m_Head.m_dWidth * 72 / 25.4;
    height = m_Head.m_dHeight * 72 / 25.4;
}

void CAttriButes::GetRotate(int& rotation) const {
    // A header rotation of 0 leaves the caller's value as it was.
    if (m_Head.m_nRotate != 0) rotation = m_Head.m_nRotate;
}

int CAttriButes::SetLastFont(std::string_view name) {
    // Returns 1 only when the name differs from the font written last.
    if (m_Text.m_strLastFont == name) return 0;
    m_Text.m_strLastFont.assign(name);
    return 1;
}

void CAttriButes::SetTrackPitch(double pitch) {
    // This sets pitch tracking directly and does not set the kTt change bit.
    m_Text.m_cTtLetter = 'P';
    m_Text.m_dTtValue = pitch;
}

void CAttriButes::GetPoint0(double& x, double& y) const {
    // SetPoint0 subtracts these same offsets and stores six decimals, so a Get after a Set returns
    // x and y rounded to six decimals.
    x = m_Record.Number(CDrawRecord::kX0) + g_EpsEnv.GetOffsetX();
    y = m_Record.Number(CDrawRecord::kY0) + g_EpsEnv.GetOffsetY();
}

void CAttriButes::GetPoint1(double& x, double& y, bool withOffset) const {
    x = m_Record.Number(CDrawRecord::kX1);
    y = m_Record.Number(CDrawRecord::kY1);
    if (withOffset) {
        x += g_EpsEnv.GetOffsetX();
        y += g_EpsEnv.GetOffsetY();
    }
}

ArcValues CAttriButes::GetArcValues() const {
    ArcValues v;
    v.start = m_Record.Number(CDrawRecord::kStartAngle);
    v.end = m_Record.Number(CDrawRecord::kEndAngle);
    GetPoint0(v.cx, v.cy);
    v.radius = m_Record.Number(CDrawRecord::kRadius);
    // Only the direction 'R' reverses the arc; any other letter draws it forward.
    v.reversed = m_Record.m_cDirection == 'R';
    return v;
}

EllipseValues CAttriButes::GetEllipseValues() const {
    EllipseValues v;
    v.start = m_Record.Number(CDrawRecord::kStartAngle);
    v.end = m_Record.Number(CDrawRecord::kEndAngle);
    GetPoint0(v.cx, v.cy);
    v.rx = m_Record.Number(CDrawRecord::kRadius);
    v.ry = m_Record.Number(CDrawRecord::kYRadius);
    v.rotation = m_Record.Number(CDrawRecord::kRotation);
    v.reversed = m_Record.m_cDirection == 'R';
    return v;
}

void CAttriButes::SetPoint0(double x, double y) {
    m_Record.SetField(CDrawRecord::kX0, FixedDecimals(x - g_EpsEnv.GetOffsetX(), 6));
    m_Record.SetField(CDrawRecord::kY0, FixedDecimals(y - g_EpsEnv.GetOffsetY(), 6));
}

CTables* CAttriButes::FindPartsFont(std::string_view name) {
    // With no tables this returns null, which is the same result an unseen name gets when
    // FindOrAdd adds it.
    return m_pTables ? m_pTables->m_PartsFont.FindOrAdd(name) : nullptr;
}
