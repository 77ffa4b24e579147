// Placed EPS: the Illustrator placed-art block of image kinds 0 and 1.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "attributes.h"
#include "eps_file.h"
#include "eps_number.h"
#include "placed_art.h"
#include "platform/file_system.h"

namespace {

constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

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

void ArtEndMark::Feed(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (m_bDigits) {
            if (*p >= '0' && *p <= '9') {
                ++m_nDigits;
                ++p;
                continue;
            }
            m_nLongest = std::max(m_nLongest, m_nDigits);
            m_bDigits = false;
        }
        if (m_nMatched == 0) {
            // Nothing begun: on to the next first character.
            const void* at = std::memchr(p, kBase[0], static_cast<std::size_t>(end - p));
            if (!at) break;
            p = static_cast<const char*>(at) + 1;
            m_nMatched = 1;
            continue;
        }
        if (*p == kBase[m_nMatched]) {
            if (++m_nMatched == kBase.size()) {
                m_nMatched = 0;
                m_bDigits = true;
                m_nDigits = 0;
            }
        } else {
            // The first character stands nowhere else in the base.
            m_nMatched = *p == kBase[0] ? 1 : 0;
        }
        ++p;
    }
}

std::string ArtEndMark::Mark() const {
    const std::size_t longest = m_bDigits ? std::max(m_nLongest, m_nDigits) : m_nLongest;
    return std::string(kBase) + std::string(longest + 1, '1');
}

void FeedSection(ArtEndMark& mark, platform::File& file, const EpsScan& scan) {
    std::int64_t left = scan.end > scan.start ? scan.end - scan.start : 0;
    std::string block;
    try {
        file.Seek(scan.start, platform::File::SeekFrom::kBegin);
        while (left > 0) {
            block.resize(static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyBlock)));
            const std::size_t got = file.Read(block.data(), block.size());
            if (got == 0) break;
            mark.Feed(std::string_view(block.data(), got));
            left -= static_cast<std::int64_t>(got);
        }
    } catch (const platform::FileException&) {
        // What could be read is seen; the copy stops where this did.
    }
}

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
    // A turned page (the job driver's sheets) turns its art about its point.
    body.WriteLine(PlacedTurn(reader.GetImageTurn()).ArtMatrix(p) + PlacedBoxText(scan.bbox));
    body.WriteLine(NameLine(fileName));
    std::string endMark = "_VostrelEndArt";
    // Kind 1 refers to the file; kind 0, and kind 2 when the file is no
    // Illustrator art to merge, copy it in.
    if (reader.GetImageKind() == 1) {
        body.WriteLine("%%IncludeFile:" + fileName);
    } else {
        // The copied art runs guarded up to its end mark, which stands
        // nowhere in the art (the pages of this converter placed as art
        // hold marks of their own); the guard closes it.
        const std::string begin = "%%BeginDocument: " + fileName;
        ArtEndMark mark;
        mark.Feed(begin);
        FeedSection(mark, file, scan);
        endMark = mark.Mark();
        body.WriteLine("(" + endMark + ") _VostrelArt");
        body.WriteLine(begin);
        CopyEpsBody(body, file, scan);
    }
    file.Close();
    // Art referred to is closed by the prolog's name. The art may have
    // defined "~" itself (Illustrator's procedure sets do): the "~" after
    // it finds the prolog's own, with nothing left to close.
    body.WriteLine(endMark);
    body.WriteLine("~");
    return 0;
}
