/*
 * Tests the conversions between CP932, UTF-8 and UTF-16. It covers round trips of sample texts and
 * independence from the C locale. It checks failure on invalid input, keeping the prefix converted
 * before it. It checks blanks or a counted replacement for characters CP932 lacks. It also covers
 * surrogate pairs, lead-byte detection, conversion of paths, and the UTF-8 encoding of single code
 * points.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// One round-trip sample: the name feeds SCOPED_TRACE, the other two fields are the bytes each way.
struct AnsiCase {
    const char* name;
    std::string ansi;
    std::string utf8;
};

// CP932 bytes and the text they stand for, as the Windows code page maps them
// (0x5C is the backslash of paths, 0x8160 the full-width tilde).
const AnsiCase kAnsiCases[] = {
    {"ascii", "abc 123", "abc 123"},
    {"backslash_and_tilde", "C:\\a\\b~", "C:\\a\\b~"},
    {"hiragana", "\x82\xA0\x82\xA2", "あい"},
    {"kanji_with_5c_trail", "\x95\x5C\x8E\xA6", "表示"},
    {"half_width_kana", "\xB6\xDE\xCA\xDF", "ｶﾞﾊﾟ"},
    {"wave_dash", "\x81\x60", "～"},
    {"nec_special", "\x87\x40", "①"},
    {"ibm_extension", "\xFA\x40", "ⅰ"},
    {"user_defined_area", "\xF0\x40", "\xEE\x80\x80"},
    {"empty", "", ""},
};

TEST(CodePage, AnsiAndUtf8RoundTrip) {
    for (const AnsiCase& c : kAnsiCases) {
        SCOPED_TRACE(c.name);
        std::string utf8;
        ASSERT_TRUE(platform::AnsiToUtf8(c.ansi, utf8));
        EXPECT_EQ(utf8, c.utf8);
        std::string back;
        // lossy starts true, so the check below proves the conversion clears it rather than
        // leaving what it was given.
        bool lossy = true;
        ASSERT_TRUE(platform::Utf8ToAnsi(utf8, back, &lossy));
        EXPECT_EQ(back, c.ansi);
        EXPECT_FALSE(lossy);

        // The second leg goes through UTF-16 and must give back the same CP932 bytes.
        std::u16string wide;
        ASSERT_TRUE(platform::AnsiToWide(c.ansi, wide));
        std::string ansiAgain;
        ASSERT_TRUE(platform::WideToAnsi(wide, ansiAgain));
        EXPECT_EQ(ansiAgain, c.ansi);
    }
}

TEST(CodePage, DoesNotDependOnProcessLocale) {
    const char* saved = std::setlocale(LC_ALL, nullptr);
    // The returned name is copied because a later setlocale call may overwrite the string it
    // points to.
    std::string keep = saved ? saved : "C";
    // Under the C locale the expected results cannot come from the process locale's multibyte
    // handling.
    std::setlocale(LC_ALL, "C");
    std::string utf8;
    EXPECT_TRUE(platform::AnsiToUtf8("\x82\xA0", utf8));
    EXPECT_EQ(utf8, "あ");
    std::string ansi;
    EXPECT_TRUE(platform::Utf8ToAnsi("表", ansi));
    EXPECT_EQ(ansi, "\x95\x5C");
    // Puts back the saved locale so later tests run under the one they started with.
    std::setlocale(LC_ALL, keep.c_str());
}

TEST(CodePage, InvalidAnsiFailsAndKeepsTheConvertedPrefix) {
    const struct {
        const char* name;
        std::string ansi;
        std::string prefix;
    } cases[] = {
        {"truncated_lead_byte", "ab\x82", "ab"},
        {"bad_trail_byte", "a\x82\x20z", "a"},
        {"undefined_single_byte", "x\xA0", "x"},
        {"byte_0x80", "\x80", ""},
        {"byte_0xFD", "\xFD", ""},
    };
    // Each case must fail, and out must keep what converted before the bad byte. In "ab\x82", a
    // and b convert, then 0x82 is a lead byte with no trail, leaving "ab". The UTF-16 path is
    // checked only for failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_FALSE(platform::AnsiToUtf8(c.ansi, out));
        EXPECT_EQ(out, c.prefix);
        std::u16string wide;
        EXPECT_FALSE(platform::AnsiToWide(c.ansi, wide));
    }
}

TEST(CodePage, InvalidUtf8Fails) {
    const struct {
        const char* name;
        std::string utf8;
    } cases[] = {
        {"lone_continuation", "a\x80"},
        {"truncated_sequence", "\xE3\x81"},
        {"overlong_slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above_unicode", "\xF4\x90\x80\x80"},
        {"five_byte_lead", "\xF8\x88\x80\x80\x80"},
        {"unmappable_then_invalid", "\xC3\xA9\xFF"},
    };
    // Both UTF-8 readers must reject each case. The last case shows that an unmappable character
    // turned into a blank does not hide the invalid byte after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ansi;
        EXPECT_FALSE(platform::Utf8ToAnsi(c.utf8, ansi));
        std::u16string wide;
        EXPECT_FALSE(platform::Utf8ToWide(c.utf8, wide));
    }
}

TEST(CodePage, UnmappableCharactersBecomeBlanks) {
    std::string ansi;
    bool lossy = false;
    // é, an emoji (outside the BMP) and a Hangul syllable have no CP932 form.
    ASSERT_TRUE(platform::Utf8ToAnsi("a\xC3\xA9" "b\xF0\x9F\x98\x80" "c\xEA\xB0\x80" "あ", ansi, &lossy));
    // Each unmappable character becomes one space whatever its UTF-8 length (2, 4 and 3 bytes).
    // The mappable kana still converts.
    EXPECT_EQ(ansi, "a b c \x82\xA0");
    EXPECT_TRUE(lossy);

    std::string viaWide;
    lossy = false;
    ASSERT_TRUE(platform::WideToAnsi(u"x\u00E9y", viaWide, &lossy));
    EXPECT_EQ(viaWide, "x y");
    EXPECT_TRUE(lossy);
}

// With a replacement nothing is dropped: each unmappable character and
// each byte of invalid UTF-8 becomes the replacement, and they are counted.
TEST(CodePage, ReplacementStandsForEveryCharacterWithoutACp932Form) {
    const platform::AnsiReplacement geta{"\x81\xAC"};
    const struct {
        const char* name;
        std::string utf8;
        std::string ansi;
        std::size_t replaced;
    } cases[] = {
        {"ascii", "plain", "plain", 0},
        {"mappable", "\xE8\xA1\xA8\xE3\x81\x82", "\x95\x5C\x82\xA0", 0},
        {"unmappable", "a\xC3\xA9" "b\xF0\x9F\x98\x80" "c", "a\x81\xAC" "b\x81\xAC" "c", 2},
        {"lone_continuation", "a\x80", "a\x81\xAC", 1},
        {"truncated_sequence_bytes_each", "\xE3\x81", "\x81\xAC\x81\xAC", 2},
        {"invalid_between_kana", "\xE3\x81\x82\xFF\xE3\x81\x84", "\x82\xA0\x81\xAC\x82\xA2", 1},
        {"surrogate", "\xED\xA0\x80x", "\x81\xAC\x81\xAC\x81\xAC" "x", 3},
    };
    // A whole unmappable character counts once; each byte of invalid UTF-8 counts once. So the
    // encoded surrogate gives three replacements, while the four-byte emoji gives one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ansi;
        // The count starts at 10 to show the conversion adds to it rather than resetting it, hence
        // 10 + c.replaced.
        std::size_t replaced = 10;
        ASSERT_TRUE(platform::Utf8ToAnsi(c.utf8, ansi, platform::AnsiReplacement{geta.bytes, &replaced}));
        EXPECT_EQ(ansi, c.ansi);
        EXPECT_EQ(replaced, 10 + c.replaced);
    }
}

TEST(CodePage, Utf16HandlesSurrogatePairsAndRejectsLoneHalves) {
    std::u16string wide;
    ASSERT_TRUE(platform::Utf8ToWide("A\xF0\x9F\x98\x80あ", wide));
    // The character outside the BMP becomes the pair 0xD83D 0xDE00, and the pair converts back to
    // the same four UTF-8 bytes.
    EXPECT_EQ(wide, (std::u16string{u'A', 0xD83D, 0xDE00, 0x3042}));
    std::string back;
    ASSERT_TRUE(platform::WideToUtf8(wide, back));
    EXPECT_EQ(back, "A\xF0\x9F\x98\x80あ");

    // Three cases must fail: a high half alone, a low half first, and a high half followed by a
    // unit that is no low half.
    EXPECT_FALSE(platform::WideToUtf8(std::u16string{0xD83D}, back));
    EXPECT_FALSE(platform::WideToUtf8(std::u16string{0xDE00, u'a'}, back));
    EXPECT_FALSE(platform::WideToUtf8(std::u16string{0xD83D, u'a'}, back));
}

TEST(CodePage, LeadBytesOfTheAnsiCodePage) {
    for (int c = 0; c < 256; ++c) {
        // The lead bytes are exactly 0x81–0x9F and 0xE0–0xFC. Every other value of the 256 must
        // answer false.
        bool expected = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        EXPECT_EQ(platform::IsAnsiLeadByte(static_cast<unsigned char>(c)), expected) << c;
    }
}

TEST(CodePage, AnsiPathsBecomeNativeNames) {
    EXPECT_EQ(platform::AnsiPathToNative("data/list.csv"), "data/list.csv");
    // The 0x5C trail byte is taken as part of its character; only the real backslash stays a
    // backslash.
    EXPECT_EQ(platform::AnsiPathToNative("\x95\x5C\\\x8E\xA6.txt"), "表\\示.txt");
    // A byte that is not CP932 stays, the rest is still converted.
    EXPECT_EQ(platform::AnsiPathToNative("a\xA0\x82\xA0"), "a\xA0あ");
    // A lead byte with nothing after it is kept as it is.
    EXPECT_EQ(platform::AnsiPathToNative("\x82"), "\x82");
}

}  // namespace

// A code point written as UTF-8: the last and first of each length.
TEST(CodePage, CodePointsWrittenAsUtf8) {
    const struct {
        char32_t cp;
        std::string_view utf8;
    } cases[] = {
        {0x00, std::string_view("\0", 1)}, {0x41, "A"},         {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},                {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
        {0x3042, "あ"},                     {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},     {0x20B9F, "𠮟"},     {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    // out starts as "x" to show AppendUtf8 appends rather than replaces. The cases are the first
    // and last code points of each length from one to four bytes.
    for (const auto& c : cases) {
        std::string out = "x";
        platform::AppendUtf8(c.cp, out);
        EXPECT_EQ(out, "x" + std::string(c.utf8)) << std::hex << static_cast<unsigned>(c.cp);
    }
}
