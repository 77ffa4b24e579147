// Buffered text file: the one file class through which the engine reads its
// line-oriented inputs and writes its page files.
//
// Reading: LF, CR LF and a lone CR each end a line; Ctrl-Z (0x1A) ends a
// line as LF does; a last line without a line end is returned normally.
// Writing: lines are collected in the buffer with CR LF and handed on in
// blocks. Two modes beside a file: a string target (text collects in a
// memory string) and no output (nothing is opened or written).
//
// Closing or destroying the object does not flush: a writer calls Flush,
// checks its result, then Close.
//
// Write errors are not forgotten: after a failed write every later write and
// Flush returns -1120 until the next open, and nothing more is written, so a
// writer that checks only its final Flush still learns that the file is
// incomplete.
//
// The converter uses the same class in its older form (kRaiseWriteErrors):
// a failed write travels as platform::FileException, as the converter's
// direct writes of the platform file do, instead of becoming -1120. The
// converter opens and closes through platform::File and empties the buffer
// itself between files (ResetBuf, ResetWrite).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

class CBufFileVusk : public platform::File {
public:
    static constexpr int kDefaultBufSize = 4096;
    static constexpr int kWriteError = -1120;
    static constexpr int kNoOutputOpen = 999;
    // Held text is handed to the file in blocks of at least this many bytes
    // once no hold is open: a page of the usual size goes to its file in one
    // write, at its Flush.
    static constexpr std::size_t kStagedBlock = 64 * 1024;

    // How a failed write is reported.
    enum class WriteErrors { kCode, kRaise };
    static constexpr WriteErrors kRaiseWriteErrors = WriteErrors::kRaise;

    CBufFileVusk();
    explicit CBufFileVusk(int nBufSize, WriteErrors writeErrors = WriteErrors::kCode);
    // Frees the buffer and the string target; the base closes a file that is
    // still open. Unflushed output is lost.
    ~CBufFileVusk() override;

    void ResetBuf();
    // Before writing a new file: the next write starts at the buffer's start.
    void ResetWrite() { ResetBuf(); }

    // 999 in no-output mode (nothing else touched); 1 in string mode
    // (nothing opened); else nonzero when the file was opened. OpenWrite
    // creates or empties the file.
    int OpenWrite(const char* name);
    int OpenRead(const char* name);
    int OpenReadShared(const char* name);

    // No-op in string mode; otherwise closes the file. Does not flush.
    void Close() override;

    // Back to the start of the open file.
    void Rewind();

    // Right after an open for reading: passes over a UTF-8 byte-order mark
    // at the start of the file, which is not text of its first line.
    void SkipByteOrderMark();

    // Longest line ReadLine stores, terminator included (0 = no limit).
    // Every open resets it.
    void SetMaxLine(int n) { m_nMaxLine = n; }

    // Reads the next line (without its line end) into line. 0 when a line
    // was stored (possibly empty), 2 at the end of input; always 2 in string
    // mode, where line is left untouched. A read error of the platform
    // travels as platform::FileException.
    int ReadLine(std::string& line);
    // The same into a caller's buffer of bufSize bytes: at most bufSize - 1
    // bytes and a NUL are stored; the rest of a longer line comes with the
    // next call, as with SetMaxLine.
    int ReadLine(char* buf, int bufSize);
    // The same, but at most maxStore bytes of the line are stored: the rest
    // of a longer line is read past without being kept, and *cut tells that
    // it was. A line without an end thus never grows memory.
    int ReadLineBounded(std::string& line, std::size_t maxStore, bool* cut);
    // The same for readers whose real lines are all far shorter than bound:
    // a line longer than bound is read past and given as an empty line, so
    // that a file without line ends never grows memory, and no line is cut
    // into something it did not say.
    int ReadLineWithin(std::string& line, std::size_t bound) {
        bool cut = false;
        const int r = ReadLineBounded(line, bound, &cut);
        if (cut) line.clear();
        return r;
    }
    // Bounds of ReadLineWithin: the lines of settings and placed figures
    // (kinsoku and jidori settings, EPS and DXF files, the job driver's
    // pattern file), and the lines of page files and record texts, which
    // the record data of the engine bounds at 16 MB.
    static constexpr std::size_t kSettingsLineBound = 1u << 20;
    static constexpr std::size_t kPageLineBound = 16u << 20;
    // The same as ReadLine without a copy: line views the line in the read
    // buffer when it lies whole there, else in a string of this object. The
    // view is valid until the next read, seek, open or close. A line of
    // more than maxLength bytes is not held: the result is kLineTooLong,
    // and the file is left anywhere within or after that line.
    static constexpr int kLineTooLong = 3;
    int ReadLineView(std::string_view& line, std::size_t maxLength = SIZE_MAX);

    // File offset of the next unread byte (meaningful right after ReadLine).
    int GetPos() const;
    // Continue reading at pos.
    void SeekTo(int pos);
    // After the file object was used directly: mode 1 moves the block offset
    // on by the bytes before the cursor; any other mode sets the file back to
    // the block offset and empties the buffer.
    // Reading goes on where its last block ended: an owner that reads or
    // seeks the file object itself calls SeekTo, SyncPos or ResetBuf before
    // the next ReadLine.
    void SyncPos(int mode);

    // Append text; WriteLine and WriteRange add CR LF. WriteRange takes the
    // bytes from .. to-1 of s (held inside s). 0, or -1120 on a write error.
    // A null s counts as empty text.
    int WriteString(const char* s);
    int WriteString(std::string_view s);
    int WriteLine(const char* s);
    int WriteLine(std::string_view s) {
        if (char* room = LineRoom(s.size())) {
            if (!s.empty()) std::memcpy(room, s.data(), s.size());
            EndLine(room + s.size());
            return 0;
        }
        return Store(s, true);
    }
    int WriteRange(const char* s, int from, int to);
    // Hands the buffered bytes on; 0 or -1120.
    int Flush();

    // A line formed in place: LineRoom(n) is the buffer's free room when a
    // line of up to n bytes with its CR LF goes there just as WriteLine
    // would store it, without handing anything on (null otherwise: form the
    // line elsewhere and write it with WriteLine). EndLine(end) ends the
    // text formed from the room up to end with CR LF and keeps it. Writers
    // of many short lines (path operators) copy each byte once this way.
    char* LineRoom(std::size_t n) {
        if (m_bWriteError || m_pTarget || !m_pCur) return nullptr;
        const auto used = static_cast<std::size_t>(m_pCur - m_pBuf.get());
        if (used + n + 2 >= static_cast<std::size_t>(m_nBufSize)) return nullptr;
        return m_pCur;
    }
    void EndLine(char* end) {
        end[0] = '\r';
        end[1] = '\n';
        end[2] = '\0';
        m_pCur = end + 2;
    }

    // String mode: text is appended to the string target at once (no
    // buffer in between; the string grows by doubling and keeps its room)
    // and counts as handed on when Flush is called, as a buffer's would:
    // GetStr gives the text of all flushed writes, and an open drops what
    // was written after the last Flush (a page that was not completed).
    void SetStrMode(int on);
    void GetStr(std::string& out) const { out.assign(m_strOut, 0, m_nStrFlushed); }
    // The same without copying the text; the string target is empty
    // afterwards.
    void TakeStr(std::string& out);
    void SetNoOutput() { m_bNoOutput = 1; }
    void ClearNoOutput() { m_bNoOutput = 0; }

protected:
    int m_nBufSize;
    // m_nBufSize + 1 bytes: the extra byte takes the NUL behind the last
    // string written. Left as allocated: every byte is written before it
    // is read, and a converter call makes its buffers anew for each page.
    std::unique_ptr<char[]> m_pBuf;
    char* m_pCur = nullptr;  // null: buffer not in use since the last reset
    char* m_pEnd = nullptr;
    int m_nBufPos = 0;
    // The file offset where the next block is read from, known without
    // asking the file while only this object's reads moved it; -1 unknown.
    long long m_nNextBlockPos = -1;
    // Where a short block ended at the file's length as opened: the end.
    long long m_nEndSeenAt = -1;
    int m_bEof = 0;
    int m_bNoOutput = 0;
    int m_bStrMode = 0;
    int m_nMaxLine = 0;
    std::string m_strOut;
    // Set by a failed write; cleared by ResetBuf (every open).
    int m_bWriteError = 0;
    WriteErrors m_writeErrors = WriteErrors::kCode;

    // Text held back (the page writer's holds). While a hold is open the
    // text goes to a string, never to the file: in string mode the string
    // target itself, else a staging string that takes the place of the
    // buffer until the next open (what was buffered moves into it once) and
    // is handed to the file in blocks of kStagedBlock while no hold is open.
    // Opening a hold gives the position it starts at; dropping it truncates
    // there.
    std::size_t HoldText();
    void ReleaseText(int holds);
    void TruncateText(std::size_t pos);

    // The string that text goes to at once (the string target, or the held
    // text while a hold is open), in which a writer may form a line in
    // place instead of handing it over: null while lines go through the
    // buffer, and after a write error, which Store reports. EndHeldLine
    // ends the line formed at its end with CR LF just as Store would have
    // stored it there.
    std::string* HeldString() { return m_bWriteError ? nullptr : m_pTarget; }
    void EndHeldLine() {
        AppendLineEnd(*m_pTarget);
        PassStaged();
    }

    // Where the bytes handed on in file mode go: the open file. A writer
    // that keeps them elsewhere (the converter's body in memory) takes them
    // here; a failure is a platform::FileException.
    virtual void WriteOut(const char* data, std::size_t count) { Write(data, count); }

private:
    int OpenWith(const char* name, unsigned flags);
    // With stopWhenCut a line longer than maxStore ends the call at once
    // with kLineTooLong instead of being read past.
    int ReadLineLimited(std::string& line, int maxLine, std::size_t maxStore = SIZE_MAX,
                        bool* cut = nullptr, bool stopWhenCut = false);
    // An unlimited line that ends inside the buffer: taken as [start,
    // start + length) and passed; false (nothing taken) otherwise.
    bool TakeWholeLine(const char*& start, std::size_t& length);
    // Reads the next block into the buffer; the bytes read.
    std::size_t Refill();
    // Stores n bytes made of text followed by CR LF when withLineEnd.
    int Store(std::string_view text, bool withLineEnd);
    // Hands bytes on to the target of the current mode; 0 or -1120.
    int HandOn(const char* data, std::size_t count);
    // Hands the staged text to the file; 0 or -1120.
    int WriteStaged();
    char* BufStart() { return m_pBuf.get(); }
    static void AppendLineEnd(std::string& text) {
        // A character at a time: no call to append two bytes.
        text.push_back('\r');
        text.push_back('\n');
    }
    // After text went to the staged string: once no hold is open, a full
    // block of it is handed to the file. 0 or -1120.
    int PassStaged() {
        if (m_pTarget == &m_strStaged && m_nHolds == 0 && m_strStaged.size() >= kStagedBlock) return WriteStaged();
        return 0;
    }

    std::string m_strStaged;
    std::string m_strLine;  // ReadLineView's line when it crosses blocks
    std::string* m_pTarget = nullptr;  // the string text goes to; null: the buffer
    int m_nHolds = 0;
    std::size_t m_nStrFlushed = 0;     // string mode: the text flushed so far
};
