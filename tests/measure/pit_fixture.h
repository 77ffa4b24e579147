// Generator of pitch-file fixtures: builds the bytes of a ".pit" file in
// either header layout, scrambled with the system's key or stored plain,
// from names and width records given by the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measure/pit_file.h"

namespace pitfixture {

struct PitSpec {
    bool newLayout = true;
    // Older layout only: the maker name "アスキー" marks the file as plain
    // (in the newer layout those bytes hold the name-entry size, so newer
    // files are always scrambled).
    bool plain = false;
    int16_t codeType = 1;
    int16_t widthSize = 2;
    int16_t codeCount = 94;
    int16_t codeEntrySize = 4;   // newer layout; the older one derives it
    int16_t nameSize = 16;       // newer layout; the older one derives it
    std::string fontName = "PITCH";
    std::string maker = "ORLATH";
    // One name-list field per font, padded to nameSize with padByte.
    std::vector<std::string> names;
    char padByte = ' ';
    // One record per font; a record shorter than the record size is padded
    // with zeros.
    std::vector<std::string> records;
};

inline void PutLe16(std::string& b, size_t at, int16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

inline void PutField(std::string& b, size_t at, const std::string& text, size_t size, char pad) {
    for (size_t i = 0; i < size; ++i) b[at + i] = i < text.size() ? text[i] : pad;
}

inline int16_t OldNameSize(const PitSpec& s) { return s.fontName == "ASCII" ? 48 : 16; }

inline int16_t OldCodeEntrySize(int16_t codeType) {
    if (codeType == 12) return 1;
    if (codeType == 4 || codeType == 7 || codeType == 10) return 6;
    return 4;
}

// The file bytes.
inline std::string Build(const PitSpec& s) {
    std::string out;
    int16_t nameSize = s.newLayout ? s.nameSize : OldNameSize(s);
    int16_t codeEntry = s.newLayout ? s.codeEntrySize : OldCodeEntrySize(s.codeType);
    if (s.newLayout) {
        std::string h(64, '\0');
        PutLe16(h, 0, 3);
        PutLe16(h, 4, s.codeType);
        PutLe16(h, 8, s.widthSize);
        PutLe16(h, 10, s.codeCount);
        PutLe16(h, 12, codeEntry);
        PutLe16(h, 14, static_cast<int16_t>(s.names.size()));
        PutLe16(h, 20, nameSize);
        PutField(h, 32, s.fontName, 16, ' ');
        PutField(h, 48, s.maker, 16, ' ');
        out += h;
    } else {
        std::string h(48, '\0');
        PutField(h, 0, s.fontName, 16, ' ');
        PutField(h, 18, s.plain ? std::string(kPitPlainMark) : s.maker, 16, '\0');
        PutLe16(h, 36, s.codeType);
        PutLe16(h, 38, s.widthSize);
        PutLe16(h, 40, s.codeCount);
        PutLe16(h, 42, static_cast<int16_t>(s.names.size()));
        out += h;
    }
    if (s.codeType != 12) {
        // Codes 0x2121 upward, big-endian in the first two bytes.
        for (int i = 0; i < s.codeCount; ++i) {
            std::string e(codeEntry, '\0');
            int code = 0x2121 + i;
            if (codeEntry >= 1) e[0] = static_cast<char>(code >> 8);
            if (codeEntry >= 2) e[1] = static_cast<char>(code & 0xFF);
            out += e;
        }
    }
    for (const auto& n : s.names) {
        std::string f(nameSize, '\0');
        PutField(f, 0, n, nameSize, s.padByte);
        out += f;
    }
    size_t recSize = static_cast<size_t>(s.widthSize) * static_cast<size_t>(s.codeCount);
    for (size_t i = 0; i < s.names.size(); ++i) {
        std::string f(nameSize, '\0');
        PutField(f, 0, s.names[i], nameSize, s.padByte);
        out += f;
        std::string r = i < s.records.size() ? s.records[i] : std::string();
        r.resize(recSize, '\0');
        out += r;
    }
    bool scramble = s.newLayout || !s.plain;
    if (scramble)
        for (auto& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ kPitScrambleKey);
    return out;
}

// A width record of the two-byte cell form: the second byte of cell i is
// the width of character 0x21 + i; the first bytes carry a filler that the
// readers must ignore.
inline std::string CellRecord(const std::vector<unsigned char>& widthsFrom0x21, int cells = 94) {
    std::string r(static_cast<size_t>(cells) * 2, '\0');
    for (int i = 0; i < cells; ++i) {
        r[2 * i] = static_cast<char>(0xEE);
        r[2 * i + 1] = static_cast<char>(i < static_cast<int>(widthsFrom0x21.size()) ? widthsFrom0x21[i] : 0);
    }
    return r;
}

}  // namespace pitfixture
