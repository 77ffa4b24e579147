/*
 * Tests the conversions between UTF-8, the ANSI code page and UTF-16. Each call is checked for its
 * return value and its output, including null input, bytes with no conversion, and an output
 * string left empty after a failed conversion.
 */
#include "util/codepage_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EngineCodePage, ResultsOfTheConversions) {
    std::string ansi = "stale";
    // A null pointer fails with 0.
    EXPECT_EQ(Utf8ToAnsi(static_cast<const char*>(nullptr), ansi), 0);
    EXPECT_EQ(Utf8ToAnsi("表示.txt", ansi), 1);
    EXPECT_EQ(ansi, "\x95\x5C\x8E\xA6.txt");
    EXPECT_EQ(Utf8ToAnsi(std::string("caf\xC3\xA9"), ansi), 1);
    EXPECT_EQ(ansi, "caf ");  // no ANSI form: a blank
    // Invalid UTF-8 fails with 0 and empties the output.
    EXPECT_EQ(Utf8ToAnsi("a\xFF", ansi), 0);
    EXPECT_EQ(ansi, "");

    std::string utf8 = "stale";
    EXPECT_EQ(AnsiToUtf8("\x82\xA0", utf8), 4);  // three bytes and the terminator
    EXPECT_EQ(utf8, "あ");
    EXPECT_EQ(AnsiToUtf8("", utf8), 1);
    EXPECT_EQ(AnsiToUtf8(nullptr, utf8), 0);
    // A lead byte with no trail byte fails and clears the output.
    EXPECT_EQ(AnsiToUtf8("\x82", utf8), 0);
    EXPECT_EQ(utf8, "");
    std::string longAnsi(2000, 'x');  // no limit on the length
    EXPECT_EQ(AnsiToUtf8(longAnsi.c_str(), utf8), 2001);

    std::u16string wide;
    EXPECT_EQ(AnsiToWide("\x82\xA0z", wide), 1);
    EXPECT_EQ(wide, u"あz");
    EXPECT_EQ(AnsiToWide(nullptr, wide), 0);
    EXPECT_EQ(AnsiToWide("\xA0", wide), 0);
    EXPECT_EQ(Utf8ToWide("a\xF0\x9F\x98\x80", wide), 3);
    // An overlong UTF-8 sequence fails with 0 and leaves the wide string empty.
    EXPECT_EQ(Utf8ToWide("\xC0\xAF", wide), 0);
    EXPECT_TRUE(wide.empty());
}

}  // namespace
