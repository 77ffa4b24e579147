#include "pagefile/buf_file_vusk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pagefile/line_end_scan.h"

using line_end_scan::EndsOrBreaksLine;
using line_end_scan::kCr;
using line_end_scan::kCtrlZ;
using line_end_scan::kLf;
using line_end_scan::LineRunEnd;

CBufFileVusk::CBufFileVusk() : CBufFileVusk(kDefaultBufSize) {}

// A buffer of at least one byte, so that reading always makes progress.
CBufFileVusk::CBufFileVusk(int nBufSize, WriteErrors writeErrors)
    : m_nBufSize(std::max(nBufSize, 1)),
      m_pBuf(std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(m_nBufSize) + 1)),
      m_writeErrors(writeErrors) {
    ResetBuf();
}

CBufFileVusk::~CBufFileVusk() = default;

void CBufFileVusk::ResetBuf() {
    m_pCur = nullptr;
    m_pEnd = nullptr;
    m_nBufPos = 0;
    m_nNextBlockPos = -1;
    m_nEndSeenAt = -1;
    m_pBuf[0] = '\0';
    m_bEof = 0;
    m_nMaxLine = 0;
    m_bWriteError = 0;
    m_strStaged.clear();
    m_pTarget = m_bStrMode ? &m_strOut : nullptr;
    // String mode: what was not flushed is dropped, as a buffer's bytes are.
    if (m_strOut.size() > m_nStrFlushed) m_strOut.resize(m_nStrFlushed);
}

int CBufFileVusk::OpenWith(const char* name, unsigned flags) {
    if (m_bNoOutput) return kNoOutputOpen;
    ResetBuf();
    if (m_bStrMode) return 1;
    return Open(name ? name : "", flags) ? 1 : 0;
}

int CBufFileVusk::OpenWrite(const char* name) {
    return OpenWith(name, kModeWrite | kModeCreate | kTypeBinary);
}

int CBufFileVusk::OpenRead(const char* name) { return OpenWith(name, kModeRead | kTypeBinary); }

int CBufFileVusk::OpenReadShared(const char* name) {
    return OpenWith(name, kModeRead | kShareDenyNone | kTypeBinary);
}

void CBufFileVusk::SkipByteOrderMark() {
    if (m_bStrMode || !IsOpen() || m_pCur) return;
    char head[3] = {};
    try {
        const std::size_t got = Read(head, sizeof head);
        if (got != sizeof head || std::memcmp(head, "\xEF\xBB\xBF", sizeof head) != 0) SeekToBegin();
    } catch (const platform::FileException&) {
        // The first read of the lines meets the same error.
    }
}

void CBufFileVusk::Close() {
    if (m_bStrMode) return;
    m_nNextBlockPos = -1;
    File::Close();
}

void CBufFileVusk::Rewind() {
    ResetBuf();
    if (IsOpen()) SeekToBegin();
}

int CBufFileVusk::ReadLine(std::string& line) { return ReadLineLimited(line, m_nMaxLine); }

int CBufFileVusk::ReadLine(char* buf, int bufSize) {
    if (m_bStrMode) return 2;
    if (!buf || bufSize <= 0) return 2;
    int limit = bufSize;
    if (m_nMaxLine < 0 || (m_nMaxLine > 0 && m_nMaxLine < bufSize)) limit = m_nMaxLine;
    std::string line;
    int result = ReadLineLimited(line, limit);
    std::size_t n = std::min(line.size(), static_cast<std::size_t>(bufSize - 1));
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return result;
}

int CBufFileVusk::ReadLineBounded(std::string& line, std::size_t maxStore, bool* cut) {
    return ReadLineLimited(line, 0, maxStore, cut);
}

bool CBufFileVusk::TakeWholeLine(const char*& start, std::size_t& length) {
    if (!m_pCur || m_pCur >= m_pEnd) return false;
    char* const end = LineRunEnd(m_pCur, m_pEnd);
    // A CR that ends the block may be followed by the LF of the next.
    if (end == m_pEnd || (*end == kCr && end + 1 == m_pEnd)) return false;
    start = m_pCur;
    length = static_cast<std::size_t>(end - m_pCur);
    m_pCur = end + 1;
    // CR LF and CR Ctrl-Z end a line as one.
    if (*end == kCr && (*m_pCur == kLf || *m_pCur == kCtrlZ)) ++m_pCur;
    return true;
}

std::size_t CBufFileVusk::Refill() {
    // A short block that reached the length the file had when it was
    // opened was its last: the read that would answer nothing is spared (a
    // page file is mostly one block: one read instead of two). Only once:
    // read on, a file that grew since is read further.
    if (m_nEndSeenAt >= 0 && m_nNextBlockPos == m_nEndSeenAt && IsOpen()) {
        m_nEndSeenAt = -1;
        m_nBufPos = static_cast<int>(m_nNextBlockPos);
        return 0;
    }
    m_nEndSeenAt = -1;
    // The block's offset: where the last block ended, unless the file was
    // moved since.
    if (IsOpen()) m_nBufPos = static_cast<int>(m_nNextBlockPos >= 0 ? m_nNextBlockPos : GetPosition());
    // Unknown while the read runs: a read that fails leaves it unknown.
    m_nNextBlockPos = -1;
    const std::size_t got = Read(BufStart(), static_cast<std::size_t>(m_nBufSize));
    m_nNextBlockPos = IsOpen() ? m_nBufPos + static_cast<long long>(got) : -1;
    const std::int64_t length = LengthAtOpen();
    if (got > 0 && got < static_cast<std::size_t>(m_nBufSize) && length > 0 && m_nNextBlockPos >= length)
        m_nEndSeenAt = m_nNextBlockPos;
    return got;
}

int CBufFileVusk::ReadLineView(std::string_view& line, std::size_t maxLength) {
    if (m_bStrMode) return 2;
    const char* start = nullptr;
    std::size_t length = 0;
    if (m_nMaxLine == 0 && TakeWholeLine(start, length)) {
        if (length > maxLength) return kLineTooLong;
        line = std::string_view(start, length);
        return 0;
    }
    const int result = ReadLineLimited(m_strLine, m_nMaxLine, maxLength, nullptr, true);
    line = m_strLine;
    return result;
}

int CBufFileVusk::ReadLineLimited(std::string& line, int maxLine, std::size_t maxStore, bool* cut,
                                  bool stopWhenCut) {
    if (cut) *cut = false;
    if (m_bStrMode) return 2;
    // The common case: an unlimited line that ends inside the buffer is
    // taken in one piece.
    const char* start = nullptr;
    std::size_t length = 0;
    if (maxLine == 0 && TakeWholeLine(start, length)) {
        if (length > maxStore) {
            if (stopWhenCut) return kLineTooLong;
            if (cut) *cut = true;
            length = maxStore;
        }
        line.assign(start, length);
        return 0;
    }
    line.clear();
    bool crSeen = false;
    bool endOfFile = false;
    long long count = 0;
    for (;;) {
        if (m_pCur == m_pEnd) {
            const std::size_t got = Refill();
            if (got == 0) {
                // An empty buffer at the end of the file: GetPos then gives
                // the file's end, not the old block's end counted twice.
                m_pCur = m_pEnd = BufStart();
                m_bEof = 1;
                endOfFile = true;
                break;
            }
            m_pCur = BufStart();
            m_pEnd = m_pCur + got;
        } else {
            char c = *m_pCur;
            if (c == kLf || c == kCtrlZ) {
                ++m_pCur;
                break;
            }
            if (crSeen) break;  // the byte after a lone CR starts the next line
            if (c == kCr) {
                ++m_pCur;
                crSeen = true;
            } else {
                // A run of ordinary bytes is stored at once; it stops where
                // the line limit would stop a byte-by-byte copy.
                long long room = maxLine != 0 ? std::max(1LL, maxLine - 1 - count) : m_pEnd - m_pCur;
                char* const stop = m_pCur + std::min<long long>(room, m_pEnd - m_pCur);
                char* const run = LineRunEnd(m_pCur + 1, stop);
                const std::size_t keep =
                    std::min(static_cast<std::size_t>(run - m_pCur), maxStore - line.size());
                line.append(m_pCur, keep);
                if (keep < static_cast<std::size_t>(run - m_pCur)) {
                    if (stopWhenCut) {
                        m_pCur += keep;
                        return kLineTooLong;
                    }
                    if (cut) *cut = true;
                }
                count += run - m_pCur;
                m_pCur = run;
            }
        }
        if (maxLine != 0 && count >= static_cast<long long>(maxLine) - 1) break;
    }
    // Only this call's own end of file ends the input: after SeekTo back
    // from the end, an empty line is still a line.
    return endOfFile && count == 0 ? 2 : 0;
}

int CBufFileVusk::GetPos() const {
    if (!m_pCur) return m_nBufPos;
    return static_cast<int>(m_pCur - m_pBuf.get()) + m_nBufPos;
}

void CBufFileVusk::SeekTo(int pos) {
    m_nBufPos = pos;
    m_nNextBlockPos = -1;
    m_pCur = nullptr;
    m_pEnd = nullptr;
    if (!IsOpen()) return;
    try {
        Seek(pos, SeekFrom::kBegin);
    } catch (const platform::FileException&) {
        // An offset that cannot be reached (negative, from damaged input)
        // ends the input rather than reading on from the wrong place.
        m_nBufPos = static_cast<int>(SeekToEnd());
    }
}

void CBufFileVusk::SyncPos(int mode) {
    char* start = BufStart();
    m_nNextBlockPos = -1;
    if (mode == 1) {
        if (m_pCur) m_nBufPos += static_cast<int>(m_pCur - start);
        return;
    }
    if (IsOpen()) Seek(m_nBufPos, SeekFrom::kBegin);
    m_pCur = m_pEnd = start;
}

int CBufFileVusk::HandOn(const char* data, std::size_t count) {
    if (m_bStrMode) {
        m_strOut.append(data, count);
        return 0;
    }
    if (m_bNoOutput) return 0;
    try {
        WriteOut(data, count);
    } catch (const platform::FileException&) {
        if (m_writeErrors == WriteErrors::kRaise) throw;
        m_bWriteError = 1;
        return kWriteError;
    }
    return 0;
}

int CBufFileVusk::WriteStaged() {
    if (m_strStaged.empty()) return 0;
    const int result = HandOn(m_strStaged.data(), m_strStaged.size());
    if (result == 0) m_strStaged.clear();
    return result;
}

std::size_t CBufFileVusk::HoldText() {
    if (!m_pTarget) {
        const std::size_t buffered = m_pCur ? static_cast<std::size_t>(m_pCur - BufStart()) : 0;
        m_strStaged.assign(BufStart(), buffered);
        if (m_pCur) m_pCur = BufStart();
        m_pTarget = &m_strStaged;
    }
    ++m_nHolds;
    return m_pTarget->size();
}

void CBufFileVusk::ReleaseText(int holds) {
    m_nHolds = std::max(0, m_nHolds - holds);
    // A write error stays with the file and is reported by the next Flush.
    if (m_nHolds == 0 && m_pTarget == &m_strStaged && m_strStaged.size() >= kStagedBlock) WriteStaged();
}

void CBufFileVusk::TruncateText(std::size_t pos) {
    if (m_pTarget && m_pTarget->size() > pos) m_pTarget->resize(pos);
    if (m_nStrFlushed > m_strOut.size()) m_nStrFlushed = m_strOut.size();
}

int CBufFileVusk::Flush() {
    if (m_bWriteError) return kWriteError;
    if (m_pTarget == &m_strStaged) {
        if (m_nHolds > 0) return 0;  // held text waits for its hold
        return WriteStaged();
    }
    if (m_pTarget == &m_strOut) {
        // Bytes buffered before string mode was set come first.
        if (m_pCur && m_pCur != BufStart()) {
            m_strOut.append(BufStart(), static_cast<std::size_t>(m_pCur - BufStart()));
            m_pCur = BufStart();
        }
        if (m_nHolds == 0) m_nStrFlushed = m_strOut.size();
        return 0;
    }
    if (!m_pCur || m_pCur == BufStart()) return 0;
    int result = HandOn(BufStart(), static_cast<std::size_t>(m_pCur - BufStart()));
    if (result != 0) return result;  // the buffer is kept
    m_pCur = BufStart();
    return 0;
}

int CBufFileVusk::Store(std::string_view text, bool withLineEnd) {
    if (m_bWriteError) return kWriteError;
    if (m_pTarget) {
        m_pTarget->append(text);
        if (withLineEnd) AppendLineEnd(*m_pTarget);
        return PassStaged();
    }
    const std::size_t n = text.size() + (withLineEnd ? 2 : 0);
    const std::size_t capacity = static_cast<std::size_t>(m_nBufSize);
    if (!m_pCur) {
        m_pCur = BufStart();
        m_pEnd = BufStart() + capacity;
    }
    // Empty the buffer when the text and its NUL would not fit behind it.
    if (static_cast<std::size_t>(m_pCur - BufStart()) + n >= capacity) {
        int result = Flush();
        if (result != 0) return result;
    }
    if (n >= capacity) {
        // Too long for even an empty buffer: hand it on as it stands, in
        // order, behind what was flushed just now.
        int result = HandOn(text.data(), text.size());
        if (result == 0 && withLineEnd) result = HandOn("\r\n", 2);
        return result;
    }
    if (!text.empty()) std::memcpy(m_pCur, text.data(), text.size());
    if (withLineEnd) {
        m_pCur[text.size()] = kCr;
        m_pCur[text.size() + 1] = kLf;
    }
    m_pCur[n] = '\0';
    m_pCur += n;
    return 0;
}

int CBufFileVusk::WriteString(const char* s) { return Store(s ? std::string_view(s) : std::string_view(), false); }
int CBufFileVusk::WriteString(std::string_view s) { return Store(s, false); }
int CBufFileVusk::WriteLine(const char* s) { return Store(s ? std::string_view(s) : std::string_view(), true); }

int CBufFileVusk::WriteRange(const char* s, int from, int to) {
    // The range is kept inside the text.
    const int length = s ? static_cast<int>(std::strlen(s)) : 0;
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    return Store(std::string_view(s ? s + from : "", static_cast<std::size_t>(to - from)), true);
}

void CBufFileVusk::TakeStr(std::string& out) {
    m_strOut.resize(m_nStrFlushed);
    out.swap(m_strOut);
    m_strOut.clear();
    m_nStrFlushed = 0;
}

void CBufFileVusk::SetStrMode(int on) {
    m_bStrMode = on;
    m_strOut.clear();
    m_nStrFlushed = 0;
    m_strStaged.clear();
    m_pTarget = on ? &m_strOut : nullptr;
}
