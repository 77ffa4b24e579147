// The head of a placed file and the placement of its bounding box.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "attributes.h"
#include "eps_number.h"
#include "pagefile/eps_art_style.h"
#include "pagefile/eps_trailer_box.h"
#include "placed_art.h"
#include "platform/file_system.h"
#include "util/number_util.h"

namespace {

constexpr std::int64_t kDosHeaderSize = 30;

std::uint32_t LittleEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The four numbers of a bounding-box text; false when it does not give
// four (an "(atend)" or an empty text). A missing number reads as 0.
bool BoxNumbers(std::string_view text, std::array<double, 4>& v) {
    v = {};
    bool four = true;
    std::size_t at = 0;
    for (double& d : v) {
        std::string token;
        at += NumberToken(token, text.substr(at));
        if (token.empty() || token == "-") four = false;
        d = StrToDbl(token);
        if (!std::isfinite(d)) d = 0.0, four = false;
    }
    return four;
}

// Whether the text is four plain numbers and blanks: then it can stand as
// it is in the placed-art line.
bool IsPlainBox(std::string_view text) {
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        bool digit = false;
        int points = 0;
        for (; at < text.size(); ++at) {
            if (text[at] >= '0' && text[at] <= '9') digit = true;
            else if (text[at] == '.') ++points;
            else break;
        }
        if (!digit || points > 1 || at == start) return false;
        if (at < text.size() && text[at] != ' ' && text[at] != '\t') return false;
    }
    return text.find_first_not_of(" \t", at) == std::string_view::npos;
}

bool At(std::string_view head, std::size_t pos, std::string_view word) {
    return head.substr(pos, word.size()) == word;
}

// The line that starts at at (LF, CR LF or a lone CR ends it); at moves to
// the next line.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    return text.substr(start, end - start);
}

// Reads up to kEpsHeadSize bytes from the current position.
std::string ReadHead(platform::File& file) {
    std::string head(kEpsHeadSize, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const std::size_t n = file.Read(head.data() + got, head.size() - got);
        if (n == 0) break;
        got += n;
    }
    head.resize(got);
    return head;
}

// Whether a box text gives four numbers as the placement reads them.
bool IsBoxText(std::string_view text) {
    std::array<double, 4> ignored;
    return BoxNumbers(text, ignored);
}

// The box of a header that gives it "(atend)": from the file's trailer
// within the last kEpsTrailerSpan bytes of the PostScript. scan.bbox stays
// as it is when the trailer gives no box of four numbers.
void ReadTrailerBox(platform::File& file, EpsScan& scan) {
    const std::int64_t from = std::max(scan.start, scan.end - static_cast<std::int64_t>(kEpsTrailerSpan));
    if (from >= scan.end) return;
    file.Seek(from, platform::File::SeekFrom::kBegin);
    std::string tail = ReadHead(file);
    if (static_cast<std::int64_t>(tail.size()) > scan.end - from)
        tail.resize(static_cast<std::size_t>(scan.end - from));
    std::string box = TrailerBoxText(tail, IsBoxText);
    if (!box.empty()) scan.bbox = std::move(box);
}

}  // namespace

int ScanEpsHeader(platform::File& file, EpsScan& scan) {
    scan = EpsScan();
    const std::int64_t size = file.GetLength();
    scan.end = size;
    file.SeekToBegin();
    std::string head = ReadHead(file);
    std::int64_t offset = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    if (head.size() >= 12 && bytes[0] == 0xC5 && bytes[1] == 0xD0 && bytes[2] == 0xD3 && bytes[3] == 0xC6) {
        const std::int64_t start = LittleEndian32(bytes + 4);
        const std::int64_t length = LittleEndian32(bytes + 8);
        // A header that points outside the file (or into itself) describes
        // no section: the file is read as a plain file.
        if (start >= kDosHeaderSize && start <= size && length <= size - start) {
            scan.nClass = EpsScan::kDosEps;
            scan.start = offset = start;
            scan.end = start + length;
            file.Seek(start, platform::File::SeekFrom::kBegin);
            head = ReadHead(file);
            if (static_cast<std::int64_t>(head.size()) > length) head.resize(static_cast<std::size_t>(length));
        }
    }
    // The first "%!PS-Adobe" starts the PostScript; one that follows a
    // "%" is a comment ("%%!PS-Adobe"), no head.
    std::size_t psAt = head.find("%!PS-Adobe");
    while (psAt != std::string::npos && psAt > 0 && head[psAt - 1] == '%') psAt = head.find("%!PS-Adobe", psAt + 1);
    if (psAt != std::string::npos) {
        scan.start = offset + static_cast<std::int64_t>(psAt);
        scan.postScript = true;
    }
    // The box is read from the header alone: a document embedded after it
    // (with a box of its own) is art, not the file's header.
    CEpsArtStyle style;
    bool atEnd = false;
    bool boxDone = false;
    std::array<double, 4> ignored;
    for (std::size_t at = psAt == std::string::npos ? 0 : psAt; at < head.size() && !style.HeadEnded();) {
        const std::string_view line = NextLine(head, at);
        style.TakeLine(line);
        if (style.HeadEnded() || boxDone) continue;
        if (At(line, 0, "%%BoundingBox:")) {
            std::string text(line.substr(14));
            const bool four = BoxNumbers(text, ignored);
            atEnd = atEnd || IsAtEndBox(text);
            if (four || !BoxNumbers(scan.bbox, ignored)) scan.bbox = std::move(text);
        } else if (At(line, 0, "%%HiResBoundingBox:")) {
            std::string text(line.substr(19));
            atEnd = atEnd || IsAtEndBox(text);
            if (BoxNumbers(text, ignored) || !BoxNumbers(scan.bbox, ignored)) scan.bbox = std::move(text);
            // The high-resolution box is the last word on the box.
            boxDone = true;
        }
    }
    scan.illustrator = style.IsIllustratorArt();
    if (atEnd && !BoxNumbers(scan.bbox, ignored)) ReadTrailerBox(file, scan);
    return scan.nClass;
}

int ScanEpsFile(const std::string& ansiPath, EpsScan& scan) {
    // A device or pipe could be read without end.
    if (!platform::RegularFileExists(ansiPath)) return -2;
    platform::File file;
    if (!file.Open(ansiPath, platform::File::kModeRead | platform::File::kShareDenyNone)) return -2;
    try {
        return ScanEpsHeader(file, scan);
    } catch (const platform::FileException&) {
        return -2;
    }
}

Placement PlaceBox(CAttriButes& reader, std::string_view bbox) {
    Placement p;
    std::array<double, 4> box;
    const bool four = BoxNumbers(bbox, box);
    double x = 0, y = 0, width = 0, height = 0;
    reader.GetPoint0(x, y);
    reader.GetPoint1(width, height, false);
    p.x0 = x * 72 / 25.4;
    p.y0 = y * 72 / 25.4;
    if (four) {
        p.llx = box[0];
        p.lly = box[1];
    }
    const double bw = (box[2] - box[0]) * 25.4 / 72;
    const double bh = (box[3] - box[1]) * 25.4 / 72;
    p.hasBox = four && bw > 0 && bh > 0;
    if (width == 0 || height == 0) return p;
    const double v1 = reader.GetImageValue1();
    if (v1 == 0) {
        // Without a box to fit, the art keeps its own size.
        if (!p.hasBox) return p;
        const double s = std::min(width / bw, height / bh);
        if (std::isfinite(s)) p.sx = p.sy = s;
        return p;
    }
    const double v2 = reader.GetImageValue2();
    p.sx = v1;
    p.sy = v2 == 0 ? 1.0 : v2;
    return p;
}

PlacedTurn::PlacedTurn(double degreesClockwise) {
    double a = std::isfinite(degreesClockwise) ? std::fmod(-degreesClockwise, 360.0) : 0.0;
    if (a < 0) a += 360.0;
    if (a == 90.0) cos = 0.0, sin = 1.0;
    else if (a == 180.0) cos = -1.0, sin = 0.0;
    else if (a == 270.0) cos = 0.0, sin = -1.0;
    else if (a != 0.0) cos = std::cos(a * std::numbers::pi / 180), sin = std::sin(a * std::numbers::pi / 180);
}

namespace {

std::string MatrixText(double a, double b, double c, double d, double tx, double ty) {
    std::string m = "[";
    for (double v : {a, b, c, d, tx, ty}) {
        if (m.size() > 1) m += ' ';
        m += FormatFixed4(std::isfinite(v) ? v : 0.0);
    }
    return m + "]";
}

}  // namespace

std::string PlacedTurn::ArtMatrix(const Placement& p) const {
    const double a = cos * p.sx, b = sin * p.sx, c = -sin * p.sy, d = cos * p.sy;
    return MatrixText(a, b, c, d, p.x0 - (a * p.llx + c * p.lly), p.y0 - (b * p.llx + d * p.lly));
}

std::string PlacedTurn::PageMatrix(const Placement& p) const {
    return MatrixText(cos, sin, -sin, cos, p.x0 - cos * p.x0 + sin * p.y0, p.y0 - sin * p.x0 - cos * p.y0);
}

std::string PlacedBoxText(std::string_view bbox) {
    if (IsPlainBox(bbox)) return std::string(bbox);
    std::array<double, 4> box;
    BoxNumbers(bbox, box);
    std::string out;
    for (double v : box) out += ' ' + FormatFixed4(v);
    return out;
}
