// Placed EPS: the Illustrator placed-art block of image kinds 0 and 1.
#include <algorithm>
#include <cmath>

#include "attributes.h"
#include "eps_file.h"
#include "eps_number.h"
#include "placed_art.h"
#include "platform/file_system.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

std::string Number(double v) { return FormatFixed4(std::isfinite(v) ? v : 0.0); }

// The file name as a PostScript string. "(", ")" and the backslash are
// escaped wherever they stand: a CP932 trail byte 0x5C (as in 表) is a
// backslash to PostScript as well, and a trail byte can never be a
// parenthesis in CP932, so escaping byte by byte handles every character.
std::string NameLine(std::string_view name) {
    std::string line = "(";
    for (char c : name) {
        if (c == '(' || c == ')' || c == '\\') line += '\\';
        line += c;
    }
    line += ")`";
    return line;
}

// The end of the copied PostScript within its last bytes: without a final
// Ctrl-Z, and before "%%EOF" when only CR and LF follow it.
std::size_t TrimmedTail(std::string_view tail) {
    std::size_t k = tail.size();
    if (k > 0 && tail[k - 1] == kCtrlZ) --k;
    std::size_t j = k;
    while (j > 0 && (tail[j - 1] == '\r' || tail[j - 1] == '\n')) --j;
    if (j >= 5 && tail.substr(j - 5, 5) == "%%EOF") k = j - 5;
    return k;
}

}  // namespace

void CopyEpsBody(CEpsFile& body, platform::File& file, const EpsScan& scan) {
    body.Flush();
    // The end is looked for in the last bytes only: 100 of a DOS EPS
    // section, 20 of a plain file.
    const std::int64_t window = scan.nClass == EpsScan::kDosEps ? 100 : 20;
    std::int64_t left = scan.end > scan.start ? scan.end - scan.start : 0;
    std::string block;
    try {
        file.Seek(scan.start, platform::File::SeekFrom::kBegin);
        while (left > 0) {
            // The last block holds the whole window.
            std::int64_t want = std::min<std::int64_t>(left, kCopyBlock);
            const bool last = want == left;
            if (!last && left - want < window) want = left - window;
            block.resize(static_cast<std::size_t>(want));
            std::size_t got = 0;
            while (got < block.size()) {
                const std::size_t n = file.Read(block.data() + got, block.size() - got);
                if (n == 0) break;
                got += n;
            }
            // A file that became shorter since its head was read ends here.
            const bool shortRead = got < block.size();
            block.resize(got);
            std::string_view bytes = block;
            if (last || shortRead) bytes = bytes.substr(0, TrimmedTail(bytes));
            body.CBufFile::WriteString(bytes);
            left -= want;
            if (shortRead) break;
        }
    } catch (const platform::FileException&) {
        // A read error ends the copy; the document is closed all the same.
    }
    body.WriteLine("\r%%EndDocument");
}

int WritePlacedEps(CAttriButes& reader, CEpsFile& body) {
    const CDrawRecord& rec = reader.Record();
    const std::string& imageName = rec.Text(CDrawRecord::kImageName);
    if (imageName != "EPS" && imageName != "AI") return 1;
    const std::string& fileName = rec.Text(CDrawRecord::kFileName);
    // A device or pipe could be read without end.
    if (!platform::RegularFileExists(fileName)) return LeavePlacedFileOut(reader, 2, kCannotBeOpened);
    platform::File file;
    if (!file.Open(fileName, platform::File::kModeRead | platform::File::kShareDenyNone))
        return LeavePlacedFileOut(reader, 2, kCannotBeOpened);
    EpsScan scan;
    try {
        ScanEpsHeader(file, scan);
    } catch (const platform::FileException&) {
        return LeavePlacedFileOut(reader, 2, kCannotBeRead);
    }
    // A file that is no PostScript (any file a name may lead to) is never
    // copied into the page.
    if (!scan.postScript) return LeavePlacedFileOut(reader, 1, WhyNoPostScript(scan));
    const Placement p = PlaceBox(reader, scan.bbox);
    body.WriteLine("[" + Number(p.sx) + " 0 0 " + Number(p.sy) + " " + Number(p.x0 - p.llx * p.sx) + " " +
                   Number(p.y0 - p.lly * p.sy) + "]" + PlacedBoxText(scan.bbox));
    body.WriteLine(NameLine(fileName));
    // Kind 1 refers to the file; kind 0, and kind 2 when the file is no
    // Illustrator art to merge, copy it in.
    if (reader.GetImageKind() == 1) {
        body.WriteLine("%%IncludeFile:" + fileName);
    } else {
        body.WriteLine("%%BeginDocument: " + fileName);
        CopyEpsBody(body, file, scan);
    }
    file.Close();
    // The art may have defined "~" itself (Illustrator's procedure sets
    // do): it is closed by the prolog's own name first.
    body.WriteLine("_VostrelEndArt");
    body.WriteLine("~");
    return 0;
}
