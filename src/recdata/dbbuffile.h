// Buffered reader of record data files (CSV and fixed-width records).
//
// The reader streams the file through one read buffer; it remembers the file
// offset at which the current record starts, so that any field of the record
// can be read again (after a pattern that did not fit, or after a key or an
// output name was read ahead) by going back to that offset. Offsets are
// 64-bit, so data files larger than 2 GB are read like small ones. The same
// reader works on a record text held in memory (SetText).
//
// CSV rules (separator S, quote character Q, 0 = none):
//   - a field ends at S outside quotes, at LF or at 0x1A (also inside
//     quotes); S is consumed, LF and 0x1A are not;
//   - CR is dropped wherever it stands;
//   - Q toggles quoting and is not copied; with a quote character, a
//     backslash before Q gives a literal Q and a doubled backslash gives one
//     backslash; without one, backslashes are plain bytes;
//   - 0x1A ends the data wherever it stands.
// Skipping and reading go through one scanner, so they always agree on where
// a field ends. The separator and quote are ASCII (the definition reader
// refuses others), and every byte of a multi-byte UTF-8 character is 0x80 or
// above, so a character (even a truncated one) never hides a separator or
// the end of the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

class CdbBufFile {
public:
    static constexpr int64_t kMaxLineBytes = 16 * 1024 * 1024;

    CdbBufFile(int bufSize, int fieldSize);
    ~CdbBufFile();
    CdbBufFile(const CdbBufFile&) = delete;
    CdbBufFile& operator=(const CdbBufFile&) = delete;

    // 0 opened (or text mode, where nothing is opened); -1 null name;
    // 1 the file cannot be opened or is not a regular file (a device or a
    // pipe would give data without end, or none).
    int Open(const char* name);
    // Reads records from a copy of text instead of a file; Open then opens
    // nothing and CloseData only returns to the start of the text.
    void SetText(std::string_view text);
    bool IsTextMode() const { return m_bTextMode; }
    // A file is open, or the reader works on a text.
    bool IsOpen() const { return m_file.IsOpen() || m_bTextMode; }

    // Moves to the next record. Fixed records: by recLen bytes; the data
    // ends when no byte, or 0x1A, stands at the new record start. CSV: past
    // the next LF; 0x1A on the way or right after the LF, or the end of the
    // file, ends the data. Returns 1 when the end of the file was reached,
    // else 0; IsEof tells whether the data has ended.
    int NextRecord(bool fixed, int recLen);
    // Back to the start of the current record; clears the end-of-data flag.
    void RewindRecord();
    // Back to the start of the current record, leaving the flag alone.
    void GoToRecordStart();

    // Bytes [from, to) of the current fixed record without trailing blanks
    // (and then, with trimZeros, without trailing '0'). Null when the data
    // has ended (no byte, or 0x1A, at the record start).
    const char* GetSlice(int from, int to, bool trimZeros = false);
    // Skips n CSV fields: 0 done, 1 the record ended first, 2 end of data.
    int SkipFields(char sep, char quote, int n);
    // The next CSV field; null at the end of the data (end of file, or 0x1A
    // before any byte of the field).
    const char* ReadField(char sep, char quote);
    // Length of the field or slice returned last.
    size_t FieldLength() const { return m_field.size(); }
    const std::string& Field() const { return m_field; }

    bool IsEof() const { return m_bEof; }
    // Whether a record starts at the reading position: the data has not
    // ended there (a byte other than 0x1A stands at the record start). The
    // reading goes on from the record start.
    bool HasRecord();
    // A line or slice passed kMaxLineBytes: the data ended there, and stays
    // ended (also after RewindRecord) until the next Open, SetText or
    // CloseData.
    bool HasDataError() const { return m_bDataError; }
    // Closes the file (a text stays) and returns to the start.
    void CloseData();

    // File offset of the current record (tests, diagnostics).
    int64_t RecordStart() const { return m_nRecStart; }

private:
    enum class FieldEnd { Separator, RecordEnd, DataEnd };

    size_t ReadAt(char* dst, size_t n, int64_t pos);
    bool Refill();
    bool LoadAt(int64_t pos);
    bool HasByteAt(int64_t pos, unsigned char* byte);
    void SetSpecials(char sep, char quote);
    FieldEnd ScanField(char sep, char quote, std::string* out, bool* consumed);
    void ResetPositions();
    bool ReadSliceFromFile(int64_t from, int64_t to);
    bool LineTooLong(int64_t end) const { return end - m_nRecStart > kMaxLineBytes; }
    void SetDataError();

    platform::File m_file;
    size_t m_nBufSize;
    std::vector<char> m_buf;
    size_t m_nValid = 0;    // bytes valid in m_buf
    size_t m_nCur = 0;      // read cursor, index into m_buf
    int64_t m_nBufPos = 0;  // file offset of m_buf[0]
    int64_t m_nRecStart = 0;
    std::string m_field;
    bool m_bEof = false;
    bool m_bTextMode = false;
    bool m_bDataError = false;

    // Bytes at which the field scanner must stop and look (per separator and
    // quote; rebuilt when they change).
    bool m_special[256] = {};
    int m_specialSep = -1;
    int m_specialQuote = -1;
};
