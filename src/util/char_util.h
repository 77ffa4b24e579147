// Character functions of the engine. Text inside the engine is UTF-8 and is
// stepped one character at a time by the length its lead byte gives; every
// function here stops at the end of the text it is given, whatever the lead
// bytes claim.
//
// Character classes and half-width / full-width conversion follow the
// ANSI code page (Shift_JIS): a UTF-8 character is classed by the code it has
// in that code page, and converted to the character that the code page pairs
// with it, so the results are those of the Shift_JIS ranges while the text
// stays UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length of the UTF-8 sequence that lead starts: 1 for 0x00-0x7F, 2 for
// 0xC2-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xF7, 5 for 0xF8-0xFB, 6 for
// 0xFC-0xFD, 0 for 0x80-0xC1, 0xFE and 0xFF.
// (These three are asked for every character measured: inline.)
inline int Utf8SeqLen(char lead) {
    const auto c = static_cast<unsigned char>(lead);
    if (c < 0x80) return 1;
    if (c < 0xC2) return 0;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    if (c < 0xFC) return 5;
    if (c < 0xFE) return 6;
    return 0;
}

// Utf8SeqLen when it is 2 or more, else 0: whether lead starts a multi-byte
// character.
inline int GetMbLen(char lead) {
    const int n = Utf8SeqLen(lead);
    return n >= 2 ? n : 0;
}

// Bytes of the character at pos: GetMbLen of its lead byte (1 for a single
// byte), cut at the end of text; 0 when pos is at or past the end.
inline size_t MbCharLen(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    size_t n = static_cast<size_t>(GetMbLen(text[pos]));
    if (n == 0) n = 1;
    const size_t left = text.size() - pos;
    return n < left ? n : left;
}

// The code point and length of the well-formed UTF-8 character (one to four
// bytes) at the start of s; false for anything else (empty text, a stray or
// cut sequence).
bool DecodeUtf8Char(std::string_view s, char32_t& cp, size_t& len);

// Whether s is well-formed UTF-8 text (characters of one to four bytes).
bool IsUtf8Text(std::string_view s);

// Number of characters: a byte with GetMbLen n >= 2 starts one character of
// n bytes (or of the bytes left), every other byte is one character.
int CountMbChars(std::string_view s);

// Copies the first character of src (1 byte, or 2 to 4 bytes of a
// multi-byte sequence, never past the end) into dst and returns its length;
// 0 with dst empty when src is empty.
size_t GetOneChar(std::string& dst, std::string_view src);

// Takes the character at pos into out and advances pos past it. Returns 1
// for ASCII and for a two-byte Latin letter (lead 0xC3-0xC5, trail
// 0x80-0xBF), 2 for any other two-byte character (lead 0xC2-0xDF), 4 for a
// four-byte character (lead 0xF0-0xF7), 3 otherwise (three bytes, fewer at
// the end of s); 0 with out empty when pos is at the end.
int GetUtf8Char(std::string_view s, size_t& pos, std::string& out);

// 0 at the first single-byte character, else 1 (also for an empty string).
int IsAllMbStr(std::string_view s);

// 3 when the first character is a three-byte character that is half-width
// katakana by the character-type information, else 0.
int IsHanKana(std::string_view s);

// 1 when the first character is a two-byte Latin letter (lead 0xC3-0xC5,
// trail 0x80-0xBF), else 0.
int IsLatinChar(std::string_view s);

// By the first character: "－" (U+FF0D) 1, "（" (U+FF08) 2, "･" (U+FF65) 3,
// else 0.
int ChkVertSpecialChar(std::string_view s);

// Inline external-character tags are not recognised in text: always 0.
int ChkGaijiTag(std::string_view s);

// Class bits of the character at the start of ch:
//  single byte of the code page: ASCII letter 2, ASCII digit 1, half-width
//  katakana (U+FF61-U+FF9F) 8, any other single byte 4;
//  double byte: symbol row (lead 0x81) 0x800, full-width digits 0x8100,
//  full-width capitals 0x9200, full-width small letters 0xA200, hiragana
//  0x9400, katakana 0xA400, any other character of lead 0x82 or 0x83 0x8000;
//  a two-byte UTF-8 Latin letter 2; anything else (and empty text) 0.
int CharClass(std::string_view ch);

// Half-width / full-width conversion by class. When flags & 0xFF is not 0,
// characters whose class shares a bit with it become full-width (half-width
// katakana of the rows ka-to and ha-ho take a following voiced mark into the
// voiced katakana, ha-ho a following semi-voiced mark into the semi-voiced
// one). Otherwise characters whose class shares a bit with flags & 0xF00
// become their single-byte form. Characters without the other form, and
// all others, are copied.
std::string ChgZenHan(std::string_view src, unsigned flags);

// Inline style label at the start of text. Returns the label number (0
// 文章内データ ... 21 移動) or -1; on a match arg receives the argument after
// the label (an opening "(" or "（" skipped, a closing ")" or "）" ends it and
// is not copied) and len the bytes of label and argument, the closing
// parenthesis included.
int SearchStyleLabel(std::string_view text, std::string& arg, size_t& len);
