/*
 * Reads a pitch file's header and font-name list when it is opened, then seeks to one font's width
 * record on demand. Open resets the reader and turns exceptions into result codes. OpenFile reads
 * the 64-byte header, decides from its stored bytes whether the file is scrambled, parses the
 * header, reads past the code table, collects the trimmed names, and notes where the records
 * begin. ReadPitch turns a name's list index into a file offset from that start. Every read goes
 * through ReadBlock, which unscrambles by m_bScrambled, so that flag must be set before the body
 * is read.
 */
#include "measure/pit_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

namespace {

// Little-endian and signed: bytes 0x34 0x12 give 0x1234, and bytes 0xFF 0xFF give -1.
int16_t Le16(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// A fixed-size text field without its trailing spaces and NUL bytes.
std::string FieldText(const unsigned char* p, size_t size) {
    while (size > 0 && (p[size - 1] == ' ' || p[size - 1] == '\0')) --size;
    return std::string(reinterpret_cast<const char*>(p), size);
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Code-entry size of an older-layout file by its code type.
int16_t OldCodeEntrySize(int codeType) {
    if (codeType == kPitCodeTypeBytes) return 1;
    if (codeType == 4 || codeType == 7 || codeType == 10) return 6;
    return 4;
}

// The code table is skipped in chunks of this size, so a large code count never needs one large
// buffer.
constexpr size_t kCodeTableBlock = 2048;
constexpr size_t kNameListBlock = 4096;

}  // namespace

bool CPitHeader::Parse(const unsigned char* b) {
    int16_t first = Le16(b);
    // A first word from 0 to 10 is taken as the version of the newer layout. Any other value
    // selects the older layout, whose first 16 bytes are the font name.
    m_bNewLayout = first >= 0 && first <= 10;
    if (m_bNewLayout) {
        m_nVersion = first;
        m_nCodeType = Le16(b + 4);
        m_nWidthSize = Le16(b + 8);
        m_nCodeCount = Le16(b + 10);
        m_nCodeEntrySize = Le16(b + 12);
        m_nFontCount = Le16(b + 14);
        m_nNameSize = Le16(b + 20);
        m_strFontName = FieldText(b + 32, 16);
        m_strMakerName = FieldText(b + 48, 16);
    } else {
        m_nVersion = 0;
        m_strFontName = FieldText(b, 16);
        m_strMakerName = FieldText(b + 18, 16);
        m_nCodeType = Le16(b + 36);
        m_nWidthSize = Le16(b + 38);
        m_nCodeCount = Le16(b + 40);
        m_nFontCount = Le16(b + 42);
        // The older layout has no name-size field, so the size of a name entry follows from the
        // font name.
        m_nNameSize = m_strFontName == "ASCII" ? 48 : 16;
        m_nCodeEntrySize = OldCodeEntrySize(m_nCodeType);
    }
    // Only negative values fail; a count or size of zero passes, and then nothing is read for it.
    return m_nWidthSize >= 0 && m_nCodeCount >= 0 && m_nCodeEntrySize >= 0 &&
           m_nFontCount >= 0 && m_nNameSize >= 0;
}

std::string CPitFile::TrimName(const unsigned char* field, size_t size, bool halfWidth) {
    // Trailing spaces and then NULs are passed over to reach the style letter. A, B, C, D or H is
    // cut, and G is cut together with an H before it: "MinchoHG  " gives "Mincho", and "GothicB"
    // gives "Gothic".
    if (halfWidth) {
        size_t n = size;
        while (n > 0 && field[n - 1] == ' ') --n;
        while (n > 0 && field[n - 1] == '\0') --n;
        if (n > 0) {
            unsigned char last = field[n - 1];
            if (last == 'A' || last == 'B' || last == 'C' || last == 'D' || last == 'H') {
                size = n - 1;
            } else if (last == 'G') {
                size = (n >= 2 && field[n - 2] == 'H') ? n - 2 : n - 1;
            }
        }
    }
    return FieldText(field, size);
}

void CPitFile::Unscramble(unsigned char* buf, size_t count) const {
    if (!m_bScrambled) return;
    // XOR with a single key undoes itself, so the same call serves both directions.
    for (size_t i = 0; i < count; ++i) buf[i] ^= kPitScrambleKey;
}

size_t CPitFile::ReadBlock(unsigned char* buf, size_t count) {
    size_t got = 0;
    try {
        // One Read may return fewer bytes than asked for, so it is repeated; a return of zero is
        // the end of the file.
        while (got < count) {
            size_t n = m_File.Read(buf + got, count - got);
            if (n == 0) break;
            got += n;
        }
    } catch (const platform::FileException&) {
        // A read error ends the data here, as the end of the file would.
    }
    Unscramble(buf, got);
    return got;
}

int CPitFile::Open(const char* path) {
    // A failed open must not leave names or a record offset from the previous file.
    Close();
    m_Names.clear();
    m_Header = CPitHeader();
    m_nRecordsStart = 0;
    int r;
    try {
        r = OpenFile(path);
    } catch (const std::bad_alloc&) {
        r = kPitNoMemory;
    } catch (const platform::FileException&) {
        r = kPitTruncated;
    }
    if (r != kPitOk) {
        Close();
        m_Names.clear();
    }
    return r;
}

int CPitFile::OpenFile(const char* path) {
    if (path == nullptr || !m_File.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone))
        return kPitCannotOpen;
    std::string_view p(path);
    // Half-width names are chosen only by this exact file-name ending, in all capitals or all
    // lower case.
    m_bHalfWidth = EndsWith(p, "SKPITCH.PIT") || EndsWith(p, "skpitch.pit");

    unsigned char head[kPitHeaderSize];
    // The header is read raw here, because the plain mark is tested on the stored bytes.
    m_bScrambled = false;
    if (ReadBlock(head, sizeof head) < sizeof head) return kPitTruncated;
    // The plain mark is tested on the bytes as stored, within the header.
    const unsigned char* mark = head + 18;
    size_t markLen = strnlen(reinterpret_cast<const char*>(mark), sizeof head - 18);
    m_bScrambled = std::string_view(reinterpret_cast<const char*>(mark), markLen) != kPitPlainMark;
    Unscramble(head, sizeof head);
    if (!m_Header.Parse(head)) return kPitTruncated;
    // The older header is 48 bytes long, so reading continues at 48 after 64 bytes were read.
    if (!m_Header.IsNewLayout()) m_File.Seek(kPitOldHeaderSize, platform::File::SeekFrom::kBegin);

    if (m_Header.GetCodeType() != kPitCodeTypeBytes) {
        int64_t left = int64_t{m_Header.GetCodeCount()} * m_Header.GetCodeEntrySize();
        std::vector<unsigned char> block(kCodeTableBlock);
        while (left > 0) {
            size_t n = static_cast<size_t>(std::min<int64_t>(left, kCodeTableBlock));
            if (ReadBlock(block.data(), n) < n) return kPitTruncated;
            left -= static_cast<int64_t>(n);
        }
    }

    size_t nameSize = static_cast<size_t>(m_Header.GetNameSize());
    size_t fonts = static_cast<size_t>(m_Header.GetFontCount());
    m_Names.reserve(fonts);
    // Names are read in blocks of at most 4096 bytes: a name size of 48 gives 85 names per block.
    // A name size of zero reads all fonts in one pass of zero bytes.
    size_t perBlock = nameSize == 0 ? fonts : std::max<size_t>(1, kNameListBlock / nameSize);
    // The buffer fits the largest block read, and is at least one byte: 3 fonts of 16 bytes give
    // 48 bytes.
    std::vector<unsigned char> block(std::max<size_t>(1, std::min(perBlock, std::max<size_t>(fonts, 1)) * nameSize));
    for (size_t done = 0; done < fonts;) {
        size_t n = std::min(perBlock, fonts - done);
        size_t bytes = n * nameSize;
        if (ReadBlock(block.data(), bytes) < bytes) return kPitTruncated;
        for (size_t i = 0; i < n; ++i)
            m_Names.push_back(TrimName(block.data() + i * nameSize, nameSize, m_bHalfWidth));
        done += n;
    }
    // From here on, each font in list order takes one name entry followed by its width record.
    m_nRecordsStart = m_File.GetPosition();
    return kPitOk;
}

int CPitFile::ReadPitch(const char* fontName, std::vector<unsigned char>& record) {
    record.clear();
    if (fontName == nullptr || !m_File.IsOpen()) return kPitNoSuchFont;
    // The match is exact against the trimmed names; when a name is listed twice, the first one
    // wins.
    auto it = std::find(m_Names.begin(), m_Names.end(), fontName);
    if (it == m_Names.end()) return kPitNoSuchFont;
    int64_t index = it - m_Names.begin();
    int64_t nameSize = m_Header.GetNameSize();
    int64_t recSize = m_Header.GetRecordSize();
    try {
        // For example, with a name size of 16, a record size of 200 and index 2, the name entry
        // starts 432 bytes after m_nRecordsStart.
        const int64_t at = m_nRecordsStart + index * (nameSize + recSize);
        // What the file holds after the name entry, known before anything is
        // allocated: a damaged header cannot ask for more than the file has.
        const int64_t left = m_File.GetLength() - at - nameSize;
        if (left < 0) return kPitTruncated;
        if (left == 0) return kPitOk;  // the file ends right before the record
        if (left < recSize) return kPitTruncated;
        m_File.Seek(at, platform::File::SeekFrom::kBegin);
        std::vector<unsigned char> name(static_cast<size_t>(nameSize));
        // The name entry is read only to move past it; its bytes are not used.
        if (ReadBlock(name.data(), name.size()) < name.size()) return kPitTruncated;
        record.resize(static_cast<size_t>(recSize));
        if (ReadBlock(record.data(), record.size()) < record.size()) {
            record.clear();
            return kPitTruncated;
        }
    } catch (const platform::FileException&) {
        record.clear();
        return kPitTruncated;
    } catch (const std::bad_alloc&) {
        record.clear();
        return kPitNoMemory;
    }
    return kPitOk;
}

void CPitFile::Close() { m_File.Close(); }
