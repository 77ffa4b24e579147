#include "out_file_men.h"

#include <charconv>
#include <cmath>

#include "job_log.h"
#include "pagefile/page_num.h"
#include "platform/wait_clock.h"

namespace {

// Blocks that span lines.
enum : unsigned {
    kBlockPoly = 1u << 0,
    kBlockBezier = 1u << 1,
    kBlockSpline = 1u << 2,
    kBlockText = 1u << 3,     // MT .. MTEND
    kBlockArcText = 1u << 4,  // AT .. ATEND, or up to a tag line
    kBlockRect = 1u << 5,     // RT .. RTEND
};

// The kind of the line at hand.
enum class Kind { kNone, kLine, kArc, kCircle, kText, kVertex, kImage, kPhoto };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsNumber(char c) { return IsDigit(c) || c == '-' || c == '.'; }

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// A number token: blanks, tabs and commas before it skipped, then an
// optional '-' and the digits and points that follow.
std::string_view ScanNumber(std::string_view s, size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == ',')) ++pos;
    const size_t start = pos;
    if (pos < s.size() && s[pos] == '-') ++pos;
    while (pos < s.size() && (IsDigit(s[pos]) || s[pos] == '.')) ++pos;
    return s.substr(start, pos - start);
}

// The value of a number token; 0 for one that holds no number.
double NumberValue(std::string_view token) {
    double v = 0.0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

// The flag letters after a command, up to the first digit, '-' or point:
// pairs AC/AA, LC/LA, TC/TA, and the lone letters (only R matters here).
struct Letters {
    bool r = false;
    bool lc = false;
    bool ac = false;
};

size_t ReadLetters(std::string_view s, size_t pos, Letters& l) {
    while (pos < s.size() && !StartsNumber(s[pos])) {
        const char c = s[pos];
        const char next = pos + 1 < s.size() ? s[pos + 1] : '\0';
        if ((c == 'A' || c == 'L' || c == 'T') && (next == 'C' || next == 'A')) {
            if (next == 'C') {
                if (c == 'A') l.ac = true;
                if (c == 'L') l.lc = true;
            }
            pos += 2;
            continue;
        }
        if (c == 'R') l.r = true;
        ++pos;
    }
    return pos;
}

constexpr std::string_view kRotationTag = "<TA RA=";

// The degrees of a turn, anticlockwise as text rotations count them.
double TurnDegrees(int rotation) {
    return rotation == kTurnLeft ? 90.0 : rotation == kTurnHalf ? 180.0 : rotation == kTurnRight ? 270.0 : 0.0;
}

// The angle of a turned arc: the turn added, the start brought into
// [0, 360) and the sweep kept.
void AppendTurnedAngles(std::string& out, std::string_view from, std::string_view to, int rotation) {
    const double turn = TurnDegrees(rotation);
    const double a = NumberValue(from);
    const double b = NumberValue(to);
    double start = std::fmod(a + turn, 360.0);
    if (start < 0) start += 360.0;
    pagenum::AppendNum4(out, start);
    out += ' ';
    pagenum::AppendNum4(out, start + (b - a));
}

}  // namespace

UlvanePoint COutFileMen::Moved(double x, double y) const {
    double px = x, py = y;
    switch (m_rotation) {
    case kTurnLeft: px = -y, py = x; break;
    case kTurnHalf: px = -x, py = -y; break;
    case kTurnRight: px = y, py = -x; break;
    default: break;
    }
    if (m_bScale && !(m_scale.x == 0.0 && m_scale.y == 0.0)) {
        px *= m_scale.x;
        py *= m_scale.y;
    }
    return {px + m_offset.x, py + m_offset.y};
}

void COutFileMen::AppendMoved(std::string& out, double x, double y) const {
    const UlvanePoint p = Moved(x, y);
    pagenum::AppendNum4(out, p.x);
    out += ',';
    pagenum::AppendNum4(out, p.y);
}

void COutFileMen::MovePoint(std::string_view line, size_t& pos, std::string& out) const {
    const double x = NumberValue(ScanNumber(line, pos));
    const double y = NumberValue(ScanNumber(line, pos));
    AppendMoved(out, x, y);
}

// "A" / "A R" lines: centre moved, radius copied, angles turned with the page.
bool COutFileMen::RewriteArc(std::string_view line, std::string& out) const {
    Letters l;
    size_t pos = ReadLetters(line, 2, l);
    out.assign("A ");
    if (l.r) out += "R ";
    if (l.lc) out += "LC ";
    if (l.ac) out += "AC ";
    MovePoint(line, pos, out);
    const std::string_view radius = ScanNumber(line, pos);
    const std::string_view from = ScanNumber(line, pos);
    const std::string_view to = ScanNumber(line, pos);
    out += ' ';
    out += radius;
    out += ' ';
    if (m_rotation != kTurnNone) {
        AppendTurnedAngles(out, from, to, m_rotation);
    } else {
        out += from;
        out += ' ';
        out += to;
    }
    return true;
}

// "T [options] x,y text": the options (TC, TY, TL=...) as they stand, the
// position moved, the text after its one separator character unchanged.
bool COutFileMen::RewriteText(std::string_view line, std::string& out) const {
    out.assign("T ");
    size_t pos = 1;
    for (;;) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size() || line[pos] != 'T') break;
        const size_t end = std::min(line.find(' ', pos), line.size());
        out.append(line.substr(pos, end - pos));
        out += ' ';
        pos = end;
    }
    MovePoint(line, pos, out);
    out += ' ';
    if (pos < line.size()) out.append(line.substr(pos + 1));
    return true;
}

// "IN", "IF", "IP": the position right after the two letters moved; the rest
// as it follows, then the turn of the page.
bool COutFileMen::RewriteImage(std::string_view line, std::string& out) const {
    size_t pos = 2;
    out.assign(line.substr(0, 2));
    out += ' ';
    MovePoint(line, pos, out);
    out += ' ';
    out.append(line.substr(pos));
    if (m_rotation == kTurnLeft) out += " 270";
    else if (m_rotation == kTurnHalf) out += " 180";
    else if (m_rotation == kTurnRight) out += " 90";
    return true;
}

// "PH x,y file type w,h base": the frame's corner x,y and its extent w,h.
// Unturned, the corner moves and the rest stays as it is. A turned page
// turns the frame with it: the corner written is the lower left one of the
// turned frame, the extent is swapped by a quarter turn, so the frame stays
// on its page with the base it names.
bool COutFileMen::RewritePhoto(std::string_view line, std::string& out) const {
    size_t pos = 2;
    const double x = NumberValue(ScanNumber(line, pos));
    const double y = NumberValue(ScanNumber(line, pos));
    const std::string_view rest = line.substr(pos);
    out.assign("PH ");
    // The extent is the word before the last one (the file name may hold
    // blanks; the base and the extent do not).
    const size_t baseBlank = rest.rfind(' ');
    const size_t extentBlank = baseBlank == std::string_view::npos || baseBlank == 0
                                   ? std::string_view::npos
                                   : rest.rfind(' ', baseBlank - 1);
    if (m_rotation == kTurnNone || extentBlank == std::string_view::npos) {
        AppendMoved(out, x, y);
        out.append(rest);
        return true;
    }
    const std::string_view extent = rest.substr(extentBlank + 1, baseBlank - extentBlank - 1);
    size_t at = 0;
    const double w = NumberValue(ScanNumber(extent, at));
    const double h = NumberValue(ScanNumber(extent, at));
    const UlvanePoint a = Moved(x, y);
    const UlvanePoint b = Moved(x + w, y + h);
    pagenum::AppendNum4(out, std::min(a.x, b.x));
    out += ',';
    pagenum::AppendNum4(out, std::min(a.y, b.y));
    out.append(rest.substr(0, extentBlank + 1));
    pagenum::AppendNum4(out, std::abs(b.x - a.x));
    out += ',';
    pagenum::AppendNum4(out, std::abs(b.y - a.y));
    out.append(rest.substr(baseBlank));
    return true;
}

// "<TA RA=a>" of a turned page: the text turns with the page, so its
// rotation is the page's own plus the turn, brought into [0, 360).
bool COutFileMen::RewriteRotation(std::string_view line, std::string& out) const {
    size_t pos = kRotationTag.size();
    const double own = NumberValue(ScanNumber(line, pos));
    double turned = std::fmod(own + TurnDegrees(m_rotation), 360.0);
    if (turned < 0) turned += 360.0;
    out.assign(kRotationTag);
    pagenum::AppendNum4(out, turned);
    const size_t close = line.find('>', pos);
    out.append(close == std::string_view::npos ? std::string_view(">") : line.substr(close));
    return true;
}

bool COutFileMen::RewriteLine(std::string_view line, std::string& out) {
    // An empty line is never copied (inside a polyline it is no vertex).
    if (line.empty()) return false;
    // The page size belongs to the page, not to the sheet.
    if (StartsWith(line, "<HD PSIZE=")) return false;
    Kind kind = Kind::kNone;
    const char c0 = line[0];
    const char c1 = line.size() > 1 ? line[1] : '\0';
    switch (c0) {
    case 'A':
        if (StartsWith(line, "ATEND")) m_blocks &= ~kBlockArcText;
        else if (c1 == 'T') m_blocks |= kBlockArcText;
        else if (c1 == ' ' || c1 == 'R') kind = Kind::kArc;
        break;
    case 'B':
        if (StartsWith(line, "BZEND")) m_blocks &= ~kBlockBezier;
        else if (c1 == 'Z') m_blocks |= kBlockBezier;
        break;
    case 'C':
        // Clip groups ("CS" .. "CEND") pass through; every other C line is
        // a circle.
        if (c1 != 'S' && c1 != 'E') kind = Kind::kCircle;
        break;
    case 'E':
        // Ellipses and elliptical arcs keep their coordinates.
        break;
    case 'I':
        if (c1 == 'N' || c1 == 'F' || c1 == 'P') kind = Kind::kImage;
        break;
    case 'L':
        kind = Kind::kLine;
        break;
    case 'M':
        if (StartsWith(line, "MTEND")) m_blocks &= ~kBlockText;
        else if (c1 == 'T') m_blocks |= kBlockText;
        break;
    case 'P':
        if (StartsWith(line, "PLEND")) m_blocks &= ~kBlockPoly;
        else if (c1 == 'L') m_blocks |= kBlockPoly;
        else if (c1 == 'H') kind = Kind::kPhoto;
        break;
    case 'S':
        if (StartsWith(line, "SPEND")) m_blocks &= ~kBlockSpline;
        else if (c1 == 'P') m_blocks |= kBlockSpline;
        break;
    case 'T':
        kind = Kind::kText;
        break;
    default:
        if (c0 == 'R' && StartsWith(line, "RTEND")) {
            m_blocks &= ~kBlockRect;
        } else if (c0 == 'R' && c1 == 'T') {
            m_blocks |= kBlockRect;
        } else if (m_blocks & kBlockPoly) {
            kind = Kind::kVertex;
        } else if (m_blocks & kBlockRect) {
            // Its "R=" radii line stays; its corners move.
            if (StartsNumber(c0)) kind = Kind::kVertex;
        } else if (m_blocks & (kBlockBezier | kBlockSpline | kBlockText)) {
            // control points and text lines of blocks that keep their place
        } else if (c0 == '<') {
            // A tag ends arc text.
            m_blocks &= ~kBlockArcText;
            if (m_rotation != kTurnNone && StartsWith(line, kRotationTag)) return RewriteRotation(line, out);
        }
        break;
    }

    const bool inArcText = (m_blocks & kBlockArcText) != 0;
    const bool inTextBlock = (m_blocks & kBlockText) != 0;
    switch (kind) {
    case Kind::kLine: {
        Letters l;
        size_t pos = ReadLetters(line, 1, l);
        out.assign(l.lc ? "L LC " : "L ");
        MovePoint(line, pos, out);
        out += ' ';
        MovePoint(line, pos, out);
        return true;
    }
    case Kind::kArc:
        if (inArcText) break;
        return RewriteArc(line, out);
    case Kind::kCircle: {
        if (inArcText) break;
        Letters l;
        size_t pos = ReadLetters(line, 1, l);
        out.assign("C ");
        if (l.lc) out += "LC ";
        if (l.ac) out += "AC ";
        MovePoint(line, pos, out);
        out += ' ';
        out += ScanNumber(line, pos);
        return true;
    }
    case Kind::kText:
        if (inArcText) break;
        return RewriteText(line, out);
    case Kind::kVertex: {
        if (inArcText || inTextBlock) break;
        size_t pos = 0;
        out.clear();
        MovePoint(line, pos, out);
        return true;
    }
    case Kind::kImage:
        if (inArcText || inTextBlock) break;
        return RewriteImage(line, out);
    case Kind::kPhoto:
        if (inArcText || inTextBlock) break;
        return RewritePhoto(line, out);
    case Kind::kNone:
        break;
    }
    out.assign(line);
    return true;
}

bool COutFileMen::OpenWithRetries(const std::string& path) {
    const int attempts = g_UlvState.insRetryCount > 0 ? g_UlvState.insRetryCount : 1;
    for (int i = 0; i < attempts; ++i) {
        if (OpenRead(path.c_str())) return true;
        WriteJobLogF("InsFile Input File Read ERROR %s", LogPath(path).c_str());
        platform::CurrentWaitClock().Sleep(static_cast<unsigned>(std::max(g_UlvState.insRetryWaitMs, 0)));
    }
    WriteJobLogF("InsFile Input File Read Faild %s", LogPath(path).c_str());
    return false;
}

namespace {

// Before every inserted file the sheet goes back to where a page file
// starts: solid black lines, no fill colour, black text, upright, with no
// slant, no kana, punctuation or digit pitch rule, and Latin letters and
// digits in the main font and size. A page writes an attribute only where
// it differs from that start, so a fill without an area tag is white and
// an upright text states no slant: neither may take the state of the page
// before it. (Font, direction, shape, base point and size a page states
// before its first text.)
constexpr const char* kInsertHeader =
    "<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n<TA SL=0>\n<TA KANA=0>\n<TA YAKUH=0>\n"
    "<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>";
// An unturned page sets its text upright again after a turned one.
const std::string kUprightHeader = std::string(kInsertHeader) + "\n<TA RA=0>";

}  // namespace

int COutFileMen::CopyOpenFile(COutFileMen& target) {
    ResetLineState();
    std::string line, out;
    try {
        while (ReadLine(line) == 0) {
            if (RewriteLine(line, out)) target.WriteLine(out);
        }
    } catch (const platform::FileException&) {
        // A read error ends the page where it happened.
    }
    Close();
    return 0;
}

int COutFileMen::InsFile(COutFileMen& target, UlvanePoint offset, const std::string& path) {
    if (!OpenWithRetries(path)) return -1;
    target.WriteLine(kUprightHeader);
    SetPlacement(offset, kTurnNone);
    return CopyOpenFile(target);
}

int COutFileMen::InsFileRotated(COutFileMen& target, UlvanePoint offset, const std::string& path, int rotation,
                                double dx, double dy) {
    if (!OpenRead(path.c_str())) return -1;
    target.WriteLine(kInsertHeader);
    if (rotation == kTurnLeft) target.WriteLine("<TA RA=90>\n");
    else if (rotation == kTurnHalf) target.WriteLine("<TA RA=180>\n");
    else if (rotation == kTurnRight) target.WriteLine("<TA RA=270>\n");
    SetPlacement({offset.x + dx, offset.y + dy}, rotation);
    int r = CopyOpenFile(target);
    m_rotation = kTurnNone;
    return r;
}

int COutFileMen::ReadPSize(const std::string& path, double& width, double& height) {
    if (!OpenRead(path.c_str())) return -1;
    std::string line;
    int result = kNoPageSize;
    try {
        while (ReadLine(line) == 0) {
            if (!StartsWith(line, "<HD PSIZE=")) continue;
            size_t pos = 10;
            width = NumberValue(ScanNumber(line, pos));
            height = NumberValue(ScanNumber(line, pos));
            result = 0;
            break;
        }
    } catch (const platform::FileException&) {
    }
    Close();
    return result;
}

