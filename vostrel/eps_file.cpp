#include "eps_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "eps_environment.h"
#include "eps_number.h"
#include "orlath_font.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace {

constexpr char kCtrlZ = 0x1A;

bool IsNumberToken(std::string_view t) {
    if (t.empty()) return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digit = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digit = true;
        else if (t[i] != '.') return false;
    }
    return digit;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The last four blank-separated tokens of a line, in order, and how many
// tokens it has (counted up to five).
struct LastTokens {
    std::array<std::string_view, 4> tokens;
    int count = 0;
};

LastTokens LastFourTokens(std::string_view line) {
    LastTokens t;
    std::size_t end = line.size();
    for (;;) {
        while (end > 0 && IsBlank(line[end - 1])) --end;
        if (end == 0) return t;
        std::size_t start = end;
        while (start > 0 && !IsBlank(line[start - 1])) --start;
        if (t.count == 4) {
            t.count = 5;
            return t;
        }
        t.tokens[static_cast<std::size_t>(3 - t.count)] = line.substr(start, end - start);
        ++t.count;
        end = start;
    }
}

std::string_view WithoutFinalCtrlZ(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == kCtrlZ) bytes.remove_suffix(1);
    return bytes;
}

bool NonZero(std::string_view number) { return number.find_first_of("123456789") != std::string_view::npos; }

}  // namespace

// The first document of the load into a folder clears it of the documents
// that killed conversions left; the calls after it never read it again.
CEpsFile::CEpsFile(int bufferSize)
    : CBufFile(bufferSize, CBufFile::kRaiseWriteErrors), m_Place(g_EpsEnv.GetEpsFolderSweep()) {}

void CEpsFile::StartFile() {
    ResetWrite();
    m_bBodyInMemory = false;
    m_bCollect = false;
    m_bBodyCollected = false;
    ClearCollected();
}

int CEpsFile::Open(const char* fileName) {
    StartFile();
    bool opened = platform::File::Open(fileName ? fileName : "",
                                       kModeCreate | kModeReadWrite | kShareDenyNone | kTypeBinary);
    return opened ? 1 : 0;
}

bool CEpsFile::OpenDocument(const std::string& epsFile) {
    StartFile();
    // The whole page is at hand: the name is looked at only when it is
    // held, as the document takes it.
    if (!m_Place.CreateNameLookedAtLast(*this, epsFile)) return false;
    m_strDocument = epsFile;
    return true;
}

bool CEpsFile::CreateDocument(const std::string& epsFile) {
    // A pipe, a device or a link under the name is not an EPS file, and the
    // place refuses to replace it (it looks at the name itself, a link not
    // followed): the page is not written.
    if (!m_Place.Create(*this, epsFile)) return false;
    m_strDocument = epsFile;
    return true;
}

bool CEpsFile::PlaceDocument() {
    Close();
    if (m_Place.Place(m_strDocument)) return true;
    m_Place.Discard();
    return false;
}

void CEpsFile::DiscardDocument() {
    if (!m_Place.Pending()) return;
    Close();
    m_Place.Discard();
}

void CEpsFile::OpenBody(const std::string& scratchFolder, std::size_t bound, BodyInEps inEps) {
    DropBody();
    ResetWrite();
    m_bBodyInMemory = true;
    m_nBodyBound = bound;
    m_strScratchFolder = scratchFolder;
    m_inEps = std::move(inEps);
    m_bBodyMoved = false;
}

void CEpsFile::WriteOut(const char* data, std::size_t count) {
    if (m_bBodyInMemory) {
        if (m_nBodySize + count <= m_nBodyBound) {
            // The buffer handed on whole becomes a piece of the body as it
            // stands, and a spare piece the buffer: the body's bytes are
            // never copied on their way into memory.
            if (data == m_pBuf.get() && count > 0) TakeBufferAsPiece(count);
            else CopyIntoPieces(data, count);
            m_nBodySize += count;
            return;
        }
        if (!MoveBodyToEps()) MoveBodyToScratch();
    }
    platform::File::Write(data, count);
    if (m_bBodyInEps && count > 0) {
        m_nBodyInEps += count;
        m_cLastBodyByte = data[count - 1];
    }
}

CEpsFile::BodyPiece& CEpsFile::NextBodyPiece() {
    if (m_nPiecesUsed == m_BodyPieces.size())
        m_BodyPieces.push_back({std::make_unique_for_overwrite<char[]>(PieceRoom()), 0});
    BodyPiece& piece = m_BodyPieces[m_nPiecesUsed++];
    piece.size = 0;
    return piece;
}

void CEpsFile::TakeBufferAsPiece(std::size_t count) {
    BodyPiece& piece = NextBodyPiece();
    std::swap(piece.bytes, m_pBuf);
    piece.size = count;
    m_pCur = m_pBuf.get();
}

void CEpsFile::CopyIntoPieces(const char* data, std::size_t count) {
    while (count > 0) {
        if (m_nPiecesUsed == 0 || m_BodyPieces[m_nPiecesUsed - 1].size == PieceRoom()) NextBodyPiece();
        BodyPiece& piece = m_BodyPieces[m_nPiecesUsed - 1];
        const std::size_t n = std::min(count, PieceRoom() - piece.size);
        std::memcpy(piece.bytes.get() + piece.size, data, n);
        piece.size += n;
        data += n;
        count -= n;
    }
}

void CEpsFile::AddBodyPieces(std::vector<std::string_view>& pieces, bool withFinalCtrlZ) const {
    for (std::size_t i = 0; i < m_nPiecesUsed; ++i)
        if (m_BodyPieces[i].size > 0) pieces.emplace_back(m_BodyPieces[i].bytes.get(), m_BodyPieces[i].size);
    if (!withFinalCtrlZ && !pieces.empty() && pieces.back().back() == kCtrlZ) {
        pieces.back().remove_suffix(1);
        if (pieces.back().empty()) pieces.pop_back();
    }
}

bool CEpsFile::MoveBodyToEps() {
    if (m_inEps.epsFile.empty() || !m_inEps.headerLength) return false;
    const std::optional<std::size_t> room = m_inEps.headerLength();
    if (!room) return false;
    // An EPS file that cannot be made now is reported when the document is
    // written, as on the scratch file's route.
    if (!CreateDocument(m_inEps.epsFile)) return false;
    m_bBodyInMemory = false;
    m_bBodyInEps = true;
    m_nHeaderRoom = *room;
    platform::File::Seek(static_cast<std::int64_t>(m_nHeaderRoom), SeekFrom::kBegin);
    std::vector<std::string_view> pieces;
    AddBodyPieces(pieces, true);
    platform::File::WriteGather(pieces);
    if (!pieces.empty()) m_cLastBodyByte = pieces.back().back();
    m_nBodyInEps = m_nBodySize;
    m_nBodySize = 0;
    m_nPiecesUsed = 0;
    return true;
}

void CEpsFile::MoveBodyToScratch() {
    std::optional<std::string> name = platform::CreateTempFile(m_strScratchFolder, "eps");
    if (!name) throw ScratchFailed{kNoScratchName};
    m_strScratch = *name;
    // Created empty just now: opened as it stands. Emptying it once more
    // would make the file system write it out at its close (its guard for
    // files rewritten in place), and deleting it wait for that write.
    if (!platform::File::Open(m_strScratch, kModeCreate | kModeNoTruncate | kModeReadWrite | kShareDenyNone |
                                                kTypeBinary))
        throw ScratchFailed{kNoScratchFile};
    m_bBodyInMemory = false;
    // The whole body so far, a 0x1A at its end included.
    std::vector<std::string_view> pieces;
    AddBodyPieces(pieces, true);
    platform::File::WriteGather(pieces);
    m_nBodySize = 0;
    m_nPiecesUsed = 0;
}

void CEpsFile::EndBody() {
    if (!m_bBodyInEps) Close();
}

int CEpsFile::AppendBody() {
    if (!m_strScratch.empty()) return AppendFile(m_strScratch.c_str());
    if (m_bCollect) {
        m_bBodyCollected = true;
        return 0;
    }
    std::vector<std::string_view> pieces;
    AddBodyPieces(pieces);
    platform::File::WriteGather(pieces);
    return 0;
}

void CEpsFile::DropBody() {
    m_bBodyInMemory = false;
    m_bBodyCollected = false;
    m_nBodySize = 0;
    m_nPiecesUsed = 0;
    if (m_bBodyInEps) {
        Close();
        m_bBodyInEps = false;
        m_nBodyInEps = 0;
    }
    DiscardDocument();
    m_inEps = BodyInEps();
    if (!m_strScratch.empty()) {
        platform::DeleteFile(m_strScratch);
        m_strScratch.clear();
    }
}

void CEpsFile::BeginDocument() {
    m_bCollect = true;
    m_bBodyCollected = false;
    ClearCollected();
}

void CEpsFile::EndDocument() {
    WriteCollected();
    m_bCollect = false;
}

void CEpsFile::ClearCollected() {
    m_Collected.clear();
    m_CollectedShared.clear();
    m_nCollectedSharedSize = 0;
    m_CollectedAfter.clear();
}

void CEpsFile::AddCollectedPieces(std::vector<std::string_view>& pieces, const std::string& collected,
                                  const std::vector<SharedPiece>& shared) {
    std::size_t done = 0;
    for (const SharedPiece& piece : shared) {
        pieces.emplace_back(collected.data() + done, piece.at - done);
        pieces.emplace_back(*piece.text);
        done = piece.at;
    }
    pieces.emplace_back(collected.data() + done, collected.size() - done);
}

void CEpsFile::WriteCollected() {
    // Nothing is written twice, whatever the write does.
    std::string before, after;
    std::vector<SharedPiece> shared;
    before.swap(m_Collected);
    shared.swap(m_CollectedShared);
    m_nCollectedSharedSize = 0;
    after.swap(m_CollectedAfter);
    std::vector<std::string_view> pieces;
    AddCollectedPieces(pieces, before, shared);
    if (m_bBodyInEps) {
        m_bBodyCollected = false;
        PlaceAroundBody(pieces, after);
        return;
    }
    if (m_bBodyCollected) AddBodyPieces(pieces);
    pieces.push_back(after);
    m_bBodyCollected = false;
    platform::File::WriteGather(pieces);
}

void CEpsFile::PlaceAroundBody(const std::vector<std::string_view>& header, std::string_view trailer) {
    const auto body = static_cast<std::int64_t>(m_nBodyInEps - (m_cLastBodyByte == kCtrlZ ? 1 : 0));
    const auto room = static_cast<std::int64_t>(m_nHeaderRoom);
    std::int64_t start = 0;
    for (std::string_view piece : header) start += static_cast<std::int64_t>(piece.size());
    // The header came out longer or shorter than it would have been when
    // the body left memory (a font or colour first used later).
    if (start != room) {
        platform::File::MoveRange(room, start, body);
        m_bBodyMoved = true;
    }
    platform::File::Seek(0, SeekFrom::kBegin);
    platform::File::WriteGather(header);
    platform::File::Seek(start + body, SeekFrom::kBegin);
    platform::File::Write(trailer.data(), trailer.size());
    platform::File::SetLength(start + body + static_cast<std::int64_t>(trailer.size()));
}

void CEpsFile::WriteDirect(std::string_view bytes) {
    if (bytes.empty()) return;
    if (m_bCollect) (m_bBodyCollected ? m_CollectedAfter : m_Collected).append(bytes);
    else platform::File::Write(bytes.data(), bytes.size());
}

void CEpsFile::WriteDirectShared(const std::shared_ptr<const std::string>& text) {
    if (text->empty()) return;
    if (m_bCollect && !m_bBodyCollected) {
        m_CollectedShared.push_back({m_Collected.size(), text});
        m_nCollectedSharedSize += text->size();
        return;
    }
    WriteDirect(*text);
}

void CEpsFile::WriteDirectPieces(std::initializer_list<std::string_view> pieces) {
    if (m_bCollect) {
        std::string& target = m_bBodyCollected ? m_CollectedAfter : m_Collected;
        std::size_t total = target.size();
        for (std::string_view piece : pieces) total += piece.size();
        target.reserve(total);
    }
    for (std::string_view piece : pieces) WriteDirect(piece);
}

// "x y" in points with six decimals, then the operator: formed in the
// buffer where it has the room and the numbers are of the common case,
// else here and then written.
void CEpsFile::PointLine(double x, double y, char op) {
    const double mm[2] = {x, y};
    m_dCurX = x;
    m_dCurY = y;
    if (char* const room = LineRoom(FastRowRoom(2) + 1)) {
        if (char* p = WriteMmToPtRowFast<6>(room, mm)) {
            *p++ = op;
            EndLine(p);
            return;
        }
    }
    char line[2 * (kMaxFixedText + 1) + 1];
    char* p = WriteMmToPtRow<6>(line, mm);
    *p++ = op;
    WritePathLine(std::string_view(line, static_cast<std::size_t>(p - line)));
}

int CEpsFile::MoveTo(double x, double y) {
    PointLine(x, y, 'm');
    return 0;
}

int CEpsFile::LineTo(double x, double y) {
    PointLine(x, y, 'L');
    return 0;
}

int CEpsFile::LineStroke(double x, double y, int special) {
    PointLine(x, y, 'L');
    WritePathLine(special ? "(S) *" : "S");
    return 0;
}

int CEpsFile::EndPath(int fillMode, int closed, int clip, int special) {
    if (clip) WritePathLine("h\r\nW\r\nn");
    else if (fillMode == 'b') WritePathLine("b");
    else if (fillMode != 0) WritePathLine("f");
    else if (special) WritePathLine(closed ? "(s) *" : "(S) *");
    else WritePathLine(closed ? "s" : "S");
    return 0;
}

void CEpsFile::AddFontName(std::string_view name) {
    if (std::find(m_FontNames.begin(), m_FontNames.end(), name) == m_FontNames.end())
        m_FontNames.emplace_back(name);
}

void CEpsFile::AddFontsToUsed() const {
    for (const std::string& name : m_FontNames) AddUsedFont(name.c_str());
}

int CEpsFile::WriteLine(std::string_view text) {
    NoteColorLines(text);
    return CBufFile::WriteLine(text);
}

int CEpsFile::WriteString(std::string_view text) {
    NoteColorLines(text);
    return CBufFile::WriteString(text);
}

void CEpsFile::NoteColorLines(std::string_view text) {
    // Once every colour is noted, no line can add one.
    if (m_nProcessColors == kAllColors) return;
    // Lines end at CR or LF; the long string lines of texts hold neither,
    // so the search for the two runs through the library's byte search.
    while (true) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        for (std::size_t cr = line.find('\r'); cr != std::string_view::npos; cr = line.find('\r')) {
            m_nProcessColors |= ProcessColorsOfLine(line.substr(0, cr));
            line.remove_prefix(cr + 1);
        }
        m_nProcessColors |= ProcessColorsOfLine(line);
        if (lf == std::string_view::npos) return;
        text.remove_prefix(lf + 1);
    }
}

unsigned ProcessColorsOfLine(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty()) return 0;
    // Placed art brings colours nobody has read.
    if (line.back() == '`') return CEpsFile::kAllColors;
    if (line.size() < 2 || (line[line.size() - 2] != ' ' && line[line.size() - 2] != '\t')) return 0;
    char op = line.back();
    if (op == 'x' || op == 'X') return CEpsFile::kAllColors;  // custom colours of placed art
    if (op != 'k' && op != 'K') return 0;
    const LastTokens last = LastFourTokens(line.substr(0, line.size() - 1));
    if (last.count == 1) return IsNumberToken(last.tokens[3]) && NonZero(last.tokens[3]) ? unsigned{CEpsFile::kBlack} : 0u;
    if (last.count < 4) return 0;
    unsigned colors = 0;
    const unsigned bits[4] = {CEpsFile::kCyan, CEpsFile::kMagenta, CEpsFile::kYellow, CEpsFile::kBlack};
    for (std::size_t i = 0; i < 4; ++i) {
        if (IsNumberToken(last.tokens[i]) && NonZero(last.tokens[i])) colors |= bits[i];
    }
    return colors;
}

// Copies the open file whole to the end of what this file holds, without
// a final 0x1A; the kernel moves the bytes where it can.
void CEpsFile::CopyWithoutFinalCtrlZ(platform::File& in) {
    std::int64_t count = in.GetLength();
    if (count > 0) {
        char last = 0;
        in.Seek(count - 1, SeekFrom::kBegin);
        if (in.Read(&last, 1) == 1 && last == kCtrlZ) --count;
        in.SeekToBegin();
    }
    if (m_bCollect) WriteCollected();
    CopyFrom(in, count);
}

int CEpsFile::AppendFile(const char* fileName) {
    platform::File in;
    if (!in.Open(fileName ? fileName : "", kModeRead | kShareDenyNone)) return kNoBodyFile;
    CopyWithoutFinalCtrlZ(in);
    return 0;
}

int CEpsFile::CopyMacroFile(const std::string& folder, const char* name) {
    platform::File in;
    if (!in.Open(folder + name, kModeRead | kShareDenyNone) && !in.Open(name, kModeRead | kShareDenyNone))
        return -1;
    CopyWithoutFinalCtrlZ(in);
    return 0;
}

int CEpsFile::WriteFontMacro(const std::string& folder, const char* name, const std::vector<std::string>& fonts,
                             std::string* failed) {
    std::string out;
    const int code = FormFontMacro(folder, name, fonts, out, failed);
    WriteDirect(out);
    return code;
}

int CEpsFile::FormFontMacro(const std::string& folder, const char* name, const std::vector<std::string>& fonts,
                            std::string& out, std::string* failed) {
    // The macro file and the font files as an earlier page read them,
    // while they are unchanged on disk.
    CSetupFiles& files = g_EpsEnv.GetSetupFiles();
    bool whole = false;
    const std::string* macro = files.Bytes(folder + name, &whole);
    if (!macro || !whole) {
        if (failed) *failed = folder + name;
        return -1;
    }
    std::string_view text = WithoutFinalCtrlZ(*macro);
    // The first "[" that is a character of its own, not the second byte of
    // a double-byte character.
    std::size_t mark = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::IsAnsiLeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '[') {
            mark = i;
            break;
        }
    }
    if (mark == std::string::npos) {
        out.append(text);
        return 0;
    }
    out.append(text.substr(0, mark));
    // The "fon" folder beside the macro folder: C:\prog\macro\ gives
    // C:\prog\fon\; a folder without a parent gives none.
    std::string_view parent = std::string_view(folder).substr(0, folder.empty() ? 0 : folder.size() - 1);
    std::size_t sep = std::string_view::npos;
    for (std::size_t i = 0; i < parent.size(); ++i) {
        if (platform::IsAnsiLeadByte(static_cast<unsigned char>(parent[i]))) ++i;
        else if (parent[i] == '\\' || parent[i] == '/') sep = i;
    }
    if (sep != std::string_view::npos && sep > 0) {
        std::string fontFolder = std::string(parent.substr(0, sep + 1)) + "fon\\";
        for (const std::string& font : fonts) {
            std::string path = fontFolder + font + ".fon";
            if (!files.Exists(path)) continue;
            const std::string* fontBytes = files.Bytes(path, &whole);
            if (!fontBytes || !whole) {
                if (failed) *failed = path;
                return -1;
            }
            out.append("%%BeginFont: " + font + "\r\n");
            out.append(WithoutFinalCtrlZ(*fontBytes));
            out.append("%%EndFont\r\n");
        }
    }
    out.append(text.substr(mark));
    return 0;
}

int CEpsFile::WriteTrailer(const char* /*paperMode*/) {
    WriteDirect(
        "%AI5_EndLayer--\r\n"
        "%%PageTrailer\r\n"
        "gsave annotatepage grestore showpage\r\n"
        "%%Trailer\r\n"
        "Adobe_Illustrator_AI5 /terminate get exec\r\n"
        "Adobe_typography_AI5 /terminate get exec\r\n"
        "Adobe_level2_AI5 /terminate get exec\r\n"
        "Adobe_cshow /terminate get exec\r\n"
        "%%EOF\r\n");
    // The next document of the call notes its own colours.
    m_nProcessColors = 0;
    return 0;
}
