// Reader of pitch files (".pit"): a 64-byte header in one of two layouts, a
// table of character codes, the list of font names and one width record per
// font. Files are stored scrambled with a one-byte key unless the header
// marks them as plain; each block is unscrambled as it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

// The key every scrambled pitch file of the system is stored with.
inline constexpr unsigned char kPitScrambleKey = 0x6B;

// Maker name (ANSI code page) at offset 18 that marks a file stored plain:
// "アスキー".
inline constexpr char kPitPlainMark[] = "\x83\x41\x83\x58\x83\x4C\x81\x5B";

inline constexpr int kPitHeaderSize = 64;
inline constexpr int kPitOldHeaderSize = 48;
// The code type whose records hold one width byte per character and that
// has no code table.
inline constexpr int kPitCodeTypeBytes = 12;

// Result codes of the reader.
enum : int {
    kPitOk = 0,
    kPitCannotOpen = -1,
    kPitTruncated = -2,
    kPitNoMemory = -3,
    kPitNoSuchFont = -4,
};

class CPitHeader {
public:
    // Parses the 64 header bytes (already unscrambled). Returns whether the
    // sizes it gives can describe a file (none of them negative).
    bool Parse(const unsigned char* bytes);

    int GetCodeType() const { return m_nCodeType; }
    int GetWidthSize() const { return m_nWidthSize; }
    int GetCodeCount() const { return m_nCodeCount; }
    int GetCodeEntrySize() const { return m_nCodeEntrySize; }
    int GetFontCount() const { return m_nFontCount; }
    int GetNameSize() const { return m_nNameSize; }
    // Bytes of one width record: width-entry size times code count.
    int64_t GetRecordSize() const { return int64_t{m_nWidthSize} * m_nCodeCount; }
    bool IsNewLayout() const { return m_bNewLayout; }
    // Offset at which the body (code table or name list) begins.
    int BodyOffset() const { return m_bNewLayout ? kPitHeaderSize : kPitOldHeaderSize; }
    const std::string& GetFontName() const { return m_strFontName; }
    const std::string& GetMakerName() const { return m_strMakerName; }

private:
    int16_t m_nVersion = 0;
    int16_t m_nCodeType = 0;
    int16_t m_nWidthSize = 0;
    int16_t m_nCodeCount = 0;
    int16_t m_nCodeEntrySize = 0;
    int16_t m_nFontCount = 0;
    int16_t m_nNameSize = 0;
    bool m_bNewLayout = false;
    std::string m_strFontName;
    std::string m_strMakerName;
};

class CPitFile {
public:
    CPitFile() = default;
    CPitFile(const CPitFile&) = delete;
    CPitFile& operator=(const CPitFile&) = delete;

    // Opens path and reads its header and name list. 0, -1 (cannot be
    // opened), -2 (the file ends inside the header, the code table or the
    // name list, or the header gives negative sizes), -3 (out of memory).
    // On failure the file is closed again. A file still open is closed
    // first.
    int Open(const char* path);
    // Copies the width record of fontName into record, which is resized to
    // the record size. 0; -4 when the name is not listed; -2 when the file
    // ends inside the name entry or the record. A file that ends exactly
    // before the record gives 0 and an empty record.
    int ReadPitch(const char* fontName, std::vector<unsigned char>& record);
    void Close();

    bool IsOpen() const { return m_File.IsOpen(); }
    bool IsHalfWidthFile() const { return m_bHalfWidth; }
    bool IsScrambled() const { return m_bScrambled; }
    const CPitHeader& Header() const { return m_Header; }
    const std::vector<std::string>& Names() const { return m_Names; }

    // The name kept for one name-list field: the field's text without
    // trailing spaces and NUL bytes; in the half-width file its style letter
    // is cut off first.
    static std::string TrimName(const unsigned char* field, size_t size, bool halfWidth);

private:
    int OpenFile(const char* path);
    // Reads exactly count bytes into buf and unscrambles them; the number
    // of bytes read (fewer at the end of the file).
    size_t ReadBlock(unsigned char* buf, size_t count);
    void Unscramble(unsigned char* buf, size_t count) const;

    bool m_bHalfWidth = false;
    // Each reader keeps the scramble state of its own file, so that opening
    // a second pitch file never changes how the first one is read.
    bool m_bScrambled = false;
    CPitHeader m_Header;
    platform::File m_File;
    int64_t m_nRecordsStart = 0;
    std::vector<std::string> m_Names;
};
