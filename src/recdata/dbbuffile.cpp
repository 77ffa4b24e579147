#include "recdata/dbbuffile.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace {

constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kEof = 0x1A;
constexpr unsigned char kBackslash = '\\';

void TrimSlice(std::string& s, bool trimZeros) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    if (trimZeros) {
        while (n > 0 && s[n - 1] == '0') --n;
    }
    s.resize(n);
}

}  // namespace

CdbBufFile::CdbBufFile(int bufSize, int fieldSize)
    : m_nBufSize(bufSize > 0 ? static_cast<size_t>(bufSize) : 8192), m_buf(m_nBufSize + 1) {
    m_field.reserve(fieldSize > 0 ? static_cast<size_t>(fieldSize) : 256);
}

CdbBufFile::~CdbBufFile() = default;

// Bytes read from file offset pos; a read error of the platform counts as
// the end of the data.
size_t CdbBufFile::ReadAt(char* dst, size_t n, int64_t pos) {
    if (!m_file.IsOpen()) return 0;
    size_t done = 0;
    try {
        while (done < n) {
            const size_t r = m_file.ReadAt(dst + done, n - done, pos + static_cast<int64_t>(done));
            if (r == 0) break;
            done += r;
        }
    } catch (const platform::FileException&) {
    }
    return done;
}

void CdbBufFile::ResetPositions() {
    if (!m_bTextMode) m_nValid = 0;
    m_nCur = 0;
    m_nBufPos = 0;
    m_nRecStart = 0;
    m_bEof = false;
    m_bDataError = false;
}

void CdbBufFile::SetDataError() {
    m_bDataError = true;
    m_bEof = true;
    m_field.clear();
    m_field.shrink_to_fit();
}

int CdbBufFile::Open(const char* name) {
    if (m_bTextMode) return 0;
    if (name == nullptr) return -1;
    m_file.Close();
    ResetPositions();
    // Checked before opening: opening a pipe waits for a writer.
    if (!platform::RegularFileExists(name)) return 1;
    if (!m_file.Open(name, platform::File::kModeRead | platform::File::kTypeBinary)) return 1;
    // A byte-order mark at the start of the file is not data: the first
    // record begins behind it.
    char head[3] = {};
    if (ReadAt(head, sizeof head, 0) == sizeof head && std::memcmp(head, "\xEF\xBB\xBF", sizeof head) == 0) {
        m_nBufPos = sizeof head;
        m_nRecStart = sizeof head;
    }
    return 0;
}

void CdbBufFile::SetText(std::string_view text) {
    m_file.Close();
    if (m_buf.size() < text.size() + 1) m_buf.resize(text.size() + 1);
    std::memcpy(m_buf.data(), text.data(), text.size());
    m_buf[text.size()] = '\0';
    m_bTextMode = true;
    m_nValid = text.size();
    m_nCur = 0;
    m_nBufPos = 0;
    m_nRecStart = 0;
    m_bEof = false;
    m_bDataError = false;
}

void CdbBufFile::CloseData() {
    m_file.Close();
    ResetPositions();
}

// Reads the block that follows the bytes held now. False when none follows.
bool CdbBufFile::Refill() {
    if (m_bTextMode || !m_file.IsOpen()) return false;
    m_nBufPos += static_cast<int64_t>(m_nValid);
    m_nValid = ReadAt(m_buf.data(), m_nBufSize, m_nBufPos);
    m_nCur = 0;
    return m_nValid > 0;
}

// Fills the buffer from file offset pos. False when no byte is there.
bool CdbBufFile::LoadAt(int64_t pos) {
    if (m_bTextMode || !m_file.IsOpen()) {
        m_nCur = std::min(static_cast<size_t>(std::max<int64_t>(pos, 0)), m_nValid);
        return pos >= 0 && static_cast<size_t>(pos) < m_nValid;
    }
    m_nBufPos = pos;
    m_nValid = ReadAt(m_buf.data(), m_nBufSize, pos);
    m_nCur = 0;
    return m_nValid > 0;
}

// Whether the data holds a byte at file offset pos; the buffer then holds it
// and the cursor stands on it.
bool CdbBufFile::HasByteAt(int64_t pos, unsigned char* byte) {
    if (pos >= m_nBufPos && pos < m_nBufPos + static_cast<int64_t>(m_nValid)) {
        m_nCur = static_cast<size_t>(pos - m_nBufPos);
    } else if (!LoadAt(pos)) {
        return false;
    }
    *byte = static_cast<unsigned char>(m_buf[m_nCur]);
    return true;
}

void CdbBufFile::GoToRecordStart() {
    int64_t end = m_nBufPos + static_cast<int64_t>(m_nValid);
    if (m_nRecStart >= m_nBufPos && m_nRecStart <= end) {
        m_nCur = static_cast<size_t>(m_nRecStart - m_nBufPos);
    } else {
        LoadAt(m_nRecStart);
    }
}

bool CdbBufFile::HasRecord() {
    if (m_bEof || m_bDataError || !IsOpen()) return false;
    unsigned char b = 0;
    const bool has = HasByteAt(m_nRecStart, &b) && b != kEof;
    GoToRecordStart();
    return has;
}

void CdbBufFile::RewindRecord() {
    GoToRecordStart();
    m_bEof = m_bDataError;
}

int CdbBufFile::NextRecord(bool fixed, int recLen) {
    if (m_bDataError) return 1;
    unsigned char b = 0;
    if (fixed) {
        m_nRecStart += std::max(recLen, 0);
        if (!HasByteAt(m_nRecStart, &b) || b == kEof) {
            m_bEof = true;
            return 1;
        }
        return 0;
    }
    for (;;) {
        if (m_nCur >= m_nValid && !Refill()) {
            m_nRecStart = m_nBufPos + static_cast<int64_t>(m_nCur);
            m_bEof = true;
            return 1;
        }
        const char* p = m_buf.data() + m_nCur;
        size_t n = m_nValid - m_nCur;
        const char* lf = static_cast<const char*>(std::memchr(p, kLf, n));
        size_t span = lf ? static_cast<size_t>(lf - p) : n;
        if (LineTooLong(m_nBufPos + static_cast<int64_t>(m_nCur + span))) {
            SetDataError();
            return 1;
        }
        if (std::memchr(p, kEof, span) != nullptr) {
            m_nCur += static_cast<size_t>(static_cast<const char*>(std::memchr(p, kEof, span)) - p);
            m_nRecStart = m_nBufPos + static_cast<int64_t>(m_nCur);
            m_bEof = true;
            return 0;
        }
        if (lf == nullptr) {
            m_nCur = m_nValid;
            continue;
        }
        m_nCur += span + 1;
        break;
    }
    m_nRecStart = m_nBufPos + static_cast<int64_t>(m_nCur);
    if (m_nCur >= m_nValid && !Refill()) {
        m_bEof = true;
        return 1;
    }
    if (static_cast<unsigned char>(m_buf[m_nCur]) == kEof) m_bEof = true;
    return 0;
}

// Reads [from, to) of the file into the field piece by piece: a slice that
// the record length makes far longer than the data costs only what the
// data holds. False when the data holds more than the bound.
bool CdbBufFile::ReadSliceFromFile(int64_t from, int64_t to) {
    constexpr int64_t kPiece = 64 * 1024;
    int64_t pos = from;
    while (pos < to) {
        if (pos - from > kMaxLineBytes) return false;
        const size_t want = static_cast<size_t>(std::min(kPiece, to - pos));
        const size_t had = m_field.size();
        m_field.resize(had + want);
        const size_t got = ReadAt(m_field.data() + had, want, pos);
        m_field.resize(had + got);
        if (got < want) break;
        pos += static_cast<int64_t>(got);
    }
    return static_cast<int64_t>(m_field.size()) <= kMaxLineBytes;
}

const char* CdbBufFile::GetSlice(int from, int to, bool trimZeros) {
    m_field.clear();
    if (m_bDataError) return nullptr;
    if (from < 0 || to < from) return m_field.c_str();
    const int64_t a = m_nRecStart + from;
    const int64_t b = m_nRecStart + to;
    auto held = [this] { return m_nBufPos + static_cast<int64_t>(m_nValid); };
    if (!(a >= m_nBufPos && b <= held())) {
        // Not in the buffer: load from the record start, where the end of
        // the data shows.
        unsigned char first = 0;
        if (!HasByteAt(m_nRecStart, &first) || first == kEof) {
            m_bEof = true;
            return nullptr;
        }
    }
    if (a >= m_nBufPos && b <= held()) {
        if (b - a > kMaxLineBytes) {
            SetDataError();
            return nullptr;
        }
        m_field.assign(m_buf.data() + (a - m_nBufPos), static_cast<size_t>(b - a));
    } else if (m_bTextMode) {
        // A text shorter than the record: what is there.
        if (held() - a > kMaxLineBytes) {
            SetDataError();
            return nullptr;
        }
        if (a < held()) m_field.assign(m_buf.data() + a, static_cast<size_t>(held() - a));
    } else if (!ReadSliceFromFile(a, b)) {
        // A record longer than the buffer, or a short last record.
        SetDataError();
        return nullptr;
    }
    TrimSlice(m_field, trimZeros);
    return m_field.c_str();
}

void CdbBufFile::SetSpecials(char sep, char quote) {
    if (m_specialSep == static_cast<unsigned char>(sep) &&
        m_specialQuote == static_cast<unsigned char>(quote))
        return;
    std::fill(std::begin(m_special), std::end(m_special), false);
    m_special[kLf] = m_special[kCr] = m_special[kEof] = true;
    m_special[static_cast<unsigned char>(sep)] = true;
    if (quote != 0) {
        m_special[static_cast<unsigned char>(quote)] = true;
        m_special[kBackslash] = true;
    }
    m_specialSep = static_cast<unsigned char>(sep);
    m_specialQuote = static_cast<unsigned char>(quote);
}

// One CSV field from the cursor. out receives the field's value when given
// (skipping passes null); consumed tells whether any byte was taken.
CdbBufFile::FieldEnd CdbBufFile::ScanField(char sep, char quote, std::string* out, bool* consumed) {
    SetSpecials(sep, quote);
    bool quoted = false;
    *consumed = false;
    if (m_bDataError) return FieldEnd::DataEnd;
    for (;;) {
        if (m_nCur >= m_nValid && !Refill()) return FieldEnd::DataEnd;
        // A run of ordinary bytes is taken in one piece.
        size_t run = m_nCur;
        while (run < m_nValid && !m_special[static_cast<unsigned char>(m_buf[run])]) ++run;
        if (LineTooLong(m_nBufPos + static_cast<int64_t>(run))) {
            SetDataError();
            return FieldEnd::DataEnd;
        }
        if (run > m_nCur) {
            if (out) out->append(m_buf.data() + m_nCur, run - m_nCur);
            m_nCur = run;
            *consumed = true;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(m_buf[m_nCur]);
        if (c == kLf) return FieldEnd::RecordEnd;
        if (c == kEof) return FieldEnd::DataEnd;
        ++m_nCur;
        *consumed = true;
        if (c == kCr) continue;
        if (quote != 0 && c == static_cast<unsigned char>(quote)) {
            quoted = !quoted;
            continue;
        }
        if (quote != 0 && c == kBackslash) {
            if (m_nCur >= m_nValid && !Refill()) {
                if (out) out->push_back('\\');
                return FieldEnd::DataEnd;
            }
            const unsigned char d = static_cast<unsigned char>(m_buf[m_nCur]);
            if (d == static_cast<unsigned char>(quote) || d == kBackslash) {
                if (out) out->push_back(static_cast<char>(d));
                ++m_nCur;
            } else if (out) {
                out->push_back('\\');
            }
            continue;
        }
        if (c == static_cast<unsigned char>(sep) && !quoted) return FieldEnd::Separator;
        if (out) out->push_back(static_cast<char>(c));
    }
}

int CdbBufFile::SkipFields(char sep, char quote, int n) {
    bool consumed = false;
    for (int i = 0; i < n; ++i) {
        switch (ScanField(sep, quote, nullptr, &consumed)) {
            case FieldEnd::Separator: break;
            case FieldEnd::RecordEnd: return 1;
            case FieldEnd::DataEnd: return 2;
        }
    }
    return 0;
}

const char* CdbBufFile::ReadField(char sep, char quote) {
    m_field.clear();
    bool consumed = false;
    FieldEnd end = ScanField(sep, quote, &m_field, &consumed);
    if (m_bDataError || (end == FieldEnd::DataEnd && !consumed)) return nullptr;
    return m_field.c_str();
}
