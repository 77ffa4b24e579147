/*
 * Tests the UTF-8 stepping, character classing, width conversion, style-label parsing and
 * well-formedness checks of the character utilities. Most tests are tables of inputs with expected
 * results, run in a loop under SCOPED_TRACE so that a failure names its case. Many cases end
 * mid-sequence or hold lone lead and continuation bytes, to pin down what each function gives on
 * broken text and that it reads no byte past the end.
 */
#include "util/char_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Stepping, SequenceLengthOfEveryLeadByte) {
    for (int b = 0; b < 256; ++b) {
        // Per lead byte: below 0x80 one byte; 0x80 to 0xC1 (continuations and the leads C0 and C1)
        // none; C2–DF two, E0–EF three, F0–F7 four, F8–FB five, FC–FD six; FE and FF none.
        // GetMbLen agrees but gives 0 for single bytes.
        int expected = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : b < 0xFC ? 5 : b < 0xFE ? 6 : 0;
        char lead = static_cast<char>(b);
        EXPECT_EQ(Utf8SeqLen(lead), expected) << "lead " << b;
        EXPECT_EQ(GetMbLen(lead), expected >= 2 ? expected : 0) << "lead " << b;
    }
}

TEST(Utf8Stepping, NeverPassesTheEndOfTheText) {
    const struct {
        const char* name;
        std::string text;
        int chars;
    } cases[] = {
        {"mixed", "aあb", 3},
        {"four_byte", "\xF0\x9F\x98\x80x", 2},
        {"cut_three_byte", "a\xE3\x81", 2},
        {"six_byte_lead_alone", "\xFD", 1},
        {"six_byte_lead_short", "\xFC\x80", 1},
        {"five_byte_lead_short", "x\xF8\x80\x80", 2},
        {"continuations", "\x80\x80", 2},
        {"invalid_bytes", "\xFE\xFF", 2},
        {"empty", "", 0},
    };
    // A sequence cut by the end counts as one character over the bytes left, so "a\xE3\x81" is two
    // characters, and lone continuations or invalid bytes count one each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copy into a buffer of its own size so that a read past the end is
        // caught by the address sanitizer.
        std::string text = c.text;
        EXPECT_EQ(CountMbChars(text), c.chars);
        size_t steps = 0;
        for (size_t i = 0; i < text.size(); i += MbCharLen(text, i)) ++steps;
        EXPECT_EQ(static_cast<int>(steps), c.chars);
        // Its result is not checked here; the call only has to stay inside the buffer.
        IsAllMbStr(text);
    }
    // The length is clamped to the bytes left: a four-byte lead with only two bytes gives 2, and a
    // position at the end gives 0.
    EXPECT_EQ(MbCharLen("\xF0\x9F", 0), 2u);
    EXPECT_EQ(MbCharLen("abc", 3), 0u);
}

TEST(Utf8Stepping, OneCharacterAtATime) {
    std::string dst;
    // The result is the number of bytes copied into dst, and dst holds just those bytes.
    EXPECT_EQ(GetOneChar(dst, "あい"), 3u);
    EXPECT_EQ(dst, "あ");
    EXPECT_EQ(GetOneChar(dst, "a"), 1u);
    EXPECT_EQ(dst, "a");
    EXPECT_EQ(GetOneChar(dst, "\xE3\x81"), 2u);
    EXPECT_EQ(dst, "\xE3\x81");
    EXPECT_EQ(GetOneChar(dst, "\xFC\x80\x80\x80\x80\x80"), 4u);  // at most four bytes
    EXPECT_EQ(GetOneChar(dst, ""), 0u);
    EXPECT_EQ(dst, "");

    // kind is what GetUtf8Char returns and ch the bytes it puts out; pos must advance by exactly
    // ch's length, so a five-byte lead stops after three bytes.
    const struct {
        std::string text;
        int kind;
        std::string ch;
    } cases[] = {
        {"a", 1, "a"},
        {"\xC3\xA9x", 1, "\xC3\xA9"},      // é: a Latin letter
        {"\xC2\xA2", 2, "\xC2\xA2"},       // ¢
        {"\xCE\xB1", 2, "\xCE\xB1"},       // α
        {"あ", 3, "あ"},
        {"\xF0\x9F\x98\x80", 4, "\xF0\x9F\x98\x80"},
        {"\xE3\x81", 3, "\xE3\x81"},       // cut at the end
        {"\xF8\x88\x80\x80", 3, "\xF8\x88\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        size_t pos = 0;
        std::string out;
        EXPECT_EQ(GetUtf8Char(c.text, pos, out), c.kind);
        EXPECT_EQ(out, c.ch);
        EXPECT_EQ(pos, c.ch.size());
    }
    // At the end of the text it returns 0 and clears out rather than leaving the old value.
    size_t end = 1;
    std::string out = "x";
    EXPECT_EQ(GetUtf8Char("a", end, out), 0);
    EXPECT_EQ(out, "");
}

TEST(CharTests, FirstCharacterTests) {
    // Empty text counts as all multibyte.
    EXPECT_EQ(IsAllMbStr(""), 1);
    EXPECT_EQ(IsAllMbStr("あい"), 1);
    EXPECT_EQ(IsAllMbStr("あa"), 0);

    // Half-width kana, including the marks and punctuation, give 3; only é is Latin; ･, － and （
    // are vertical special characters; empty or cut text gives 0 everywhere.
    const struct {
        const char* text;
        int hanKana, latin, vert;
    } cases[] = {
        {"ｶ", 3, 0, 0},  {"ﾞ", 3, 0, 0},  {"｡", 3, 0, 0},      {"･", 3, 0, 3}, {"カ", 0, 0, 0},
        {"a", 0, 0, 0},  {"", 0, 0, 0},   {"é", 0, 1, 0},      {"¢", 0, 0, 0}, {"\xC3", 0, 0, 0},
        {"－", 0, 0, 1}, {"（", 0, 0, 2}, {"-", 0, 0, 0},      {"(", 0, 0, 0}, {"\xEF\xBD", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsHanKana(c.text), c.hanKana);
        EXPECT_EQ(IsLatinChar(c.text), c.latin);
        EXPECT_EQ(ChkVertSpecialChar(c.text), c.vert);
        EXPECT_EQ(ChkGaijiTag(c.text), 0);
    }
}

// CharClass looks at the first character only; a cut sequence, empty text, an emoji and kanji
// outside the listed ranges give 0, and é classes with the ASCII letters.
TEST(CharClass, ClassesOfTheShiftJisRanges) {
    const struct {
        const char* ch;
        int cls;
    } cases[] = {
        {"A", 2},       {"z", 2},        {"5", 1},       {"-", 4},       {" ", 4},      {"\t", 4},
        {"ｶ", 8},       {"｡", 8},        {"ﾟ", 8},       {"、", 0x800},  {"　", 0x800}, {"￥", 0x800},
        {"ー", 0x800},  {"〜", 0x800},   {"～", 0x800},  {"−", 0x800},   {"０", 0x8100}, {"９", 0x8100},
        {"Ａ", 0x9200}, {"Ｚ", 0x9200},  {"ａ", 0xA200}, {"ｚ", 0xA200},  {"ぁ", 0x9400}, {"ん", 0x9400},
        {"ァ", 0xA400}, {"ヶ", 0xA400},  {"Α", 0x8000},  {"ω", 0x8000},  {"漢", 0},     {"①", 0},
        {"é", 2},       {"\xF0\x9F\x98\x80", 0}, {"", 0}, {"\xE3\x81", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(CharClass(c.ch), c.cls);
    }
}

// Per these cases, bits in the low byte convert to full-width and bits 0x100 to 0x800 convert
// back; a character outside every selected class is copied unchanged, as are cut sequences at the
// end.
TEST(ChgZenHan, ConvertsTheSelectedClasses) {
    const struct {
        const char* src;
        unsigned flags;
        const char* dst;
    } cases[] = {
        {"ｶﾞ", 8, "ガ"},
        {"ﾊﾟ", 8, "パ"},
        {"ﾊﾞ", 8, "バ"},
        {"ﾄﾞﾎﾟ", 8, "ドポ"},
        {"ﾃﾞｰﾀ", 8, "データ"},
        {"ｳﾞ", 8, "ウ゛"},  // only the rows ka-to and ha-ho take the mark
        {"ｱﾟ", 8, "ア゜"},
        {"ｶﾟ", 8, "カ゜"},
        {"｢ｯｮ｣", 8, "「ッョ」"},
        {"ｶﾞ", 3, "ｶﾞ"},    // half-width kana not selected
        {"abc123", 3, "ａｂｃ１２３"},
        {"A-1 ", 3, "Ａ-１ "},
        {"A-1 ", 7, "Ａ－１　"},
        {"\\~\"'", 4, "￥￣”’"},
        {"a\tb\n", 6, "ａ\tｂ\n"},  // control characters have no full-width form
        {"éa", 2, "éａ"},
        {"１２３", 0x100, "123"},
        {"１Ａ", 0x100, "1Ａ"},
        {"ＡＢｃ", 0x200, "ABc"},
        {"アイウガ", 0x400, "ｱｲｳガ"},  // voiced kana have no single-byte form
        {"あをん", 0x400, "ｱｦﾝ"},
        {"「テスト」", 0x800, "｢テスト｣"},
        {"　！￥ー", 0x800, " !\\ｰ"},
        {"１a", 0x103, "１ａ"},  // a low byte selects the full-width direction only
        {"漢字", 0xF00, "漢字"},
        {"ｶ\xE3", 8, "カ\xE3"},
        {"ﾊ\xEF\xBE", 8, "ハ\xEF\xBE"},
        {"", 0xFFF, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        EXPECT_EQ(ChgZenHan(c.src, c.flags), c.dst);
    }
}

// 0xFF takes every printable ASCII character to a different full-width form and 0xF00 brings it
// back unchanged.
TEST(ChgZenHan, PrintableAsciiAndKanaGoThereAndBack) {
    for (char c = 0x20; c < 0x7F; ++c) {
        std::string half(1, c);
        std::string full = ChgZenHan(half, 0xFF);
        EXPECT_NE(full, half) << c;
        EXPECT_EQ(ChgZenHan(full, 0xF00), half) << c;
    }
    const std::string kana = "｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
    // Each half-width kana is three UTF-8 bytes, so the loop steps by 3; alone, even the voicing
    // marks must map to one three-byte character and back.
    for (size_t i = 0; i < kana.size(); i += 3) {
        std::string half = kana.substr(i, 3);
        std::string full = ChgZenHan(half, 8);
        EXPECT_EQ(full.size(), 3u) << half;
        EXPECT_EQ(ChgZenHan(full, 0xF00), half) << half;
    }
}

// The returned number identifies the label; arg is the text in ASCII or full-width parentheses and
// len the bytes used up to the closing one. Example: 文字サイズ is 15 bytes, then "(" 1, "12P" 3 and
// ")" 1, giving 20.
TEST(SearchStyleLabel, MatchesLabelsAndReadsTheArgument) {
    const struct {
        const char* text;
        int number;
        const char* arg;
        size_t len;
    } cases[] = {
        {"文字サイズ(12P)abc", 2, "12P", 20},
        {"外字（A1）後", 1, "A1", 14},
        {"文章内データ", 0, "", 18},
        {"移動", 21, "", 6},
        {"文字色(0,0,0,100)", 7, "0,0,0,100", 20},
        {"長体(80", 5, "80", 9},  // no closing parenthesis: to the end
        {"振り分け(あ)", 16, "あ", 17},
        {"文字", -1, "", 0},
        {"不明(1)", -1, "", 0},
        {"", -1, "", 0},
        {"回転(\xE3\x81", 19, "\xE3\x81", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Stale values prove that every path, including no match, overwrites both outputs: an
        // unknown label or a bare prefix such as 文字 gives -1, an empty argument and length 0.
        std::string arg = "stale";
        size_t len = 99;
        EXPECT_EQ(SearchStyleLabel(c.text, arg, len), c.number);
        EXPECT_EQ(arg, c.arg);
        EXPECT_EQ(len, c.len);
    }
}

TEST(Utf8Text, WellFormedOnlyWhereEveryCharacterIsWhole) {
    // Each case after 0 to 9 ASCII bytes, and with ASCII after it: the
    // eight-byte ASCII steps and the three-byte steps meet the sequences at
    // every offset.
    const struct {
        const char* text;
        bool wellFormed;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"北海道北区本町8丁目", true},
        {"é€𠀋ｱ", true},                  // two, three, four bytes, half-width kana
        {"北海\xE9\x81", false},           // a three-byte character cut
        {"北海\xE9", false},
        {"北\xE9\x81" "a", false},         // its third byte no continuation
        {"北\xE9" "a\x81", false},         // its second byte no continuation
        {"\x81北", false},                 // a stray continuation byte
        {"\xC0\x80", false},               // leads that start no character
        {"\xF8\x88\x80\x80\x80", false},
        {"\xF0\x9F\x98", false},           // a four-byte character cut
        {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBD\xB1\xEF\xBD", false},
    };
    for (const auto& c : cases) {
        // Up to nine leading ASCII bytes shift each case to every alignment of the scanning steps.
        for (size_t lead = 0; lead <= 9; ++lead) {
            const std::string text = std::string(lead, 'x') + c.text;
            EXPECT_EQ(IsUtf8Text(text), c.wellFormed) << lead << " + " << c.text;
            EXPECT_EQ(IsUtf8Text(text + "tail"), c.wellFormed) << lead << " + " << c.text << " + tail";
        }
    }
}

}  // namespace
