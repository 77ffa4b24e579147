// Full-width forms of the half-width characters of CP932, checked against
// the code page's own conversion of the full-width Unicode characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_width.h"
#include "platform/codepage.h"

namespace {

// A code up to 0xFF is one byte; a larger one is split high byte first, so 0x1234 gives the bytes
// 0x12 then 0x34.
std::string Bytes(std::uint16_t code) {
    if (code <= 0xFF) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// A failed conversion is reported as a non-fatal failure, and whatever was converted is still
// returned.
std::string Ansi(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToAnsi(utf8, out)) << utf8;
    return out;
}

TEST(AnsiWidth, HalfWidthKatakanaBecomeTheirFullWidthForms) {
    const std::string full =
        "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
    // The 63 characters of codes 0xA1 to 0xDF take two bytes each, hence 126. Code c is compared
    // with the pair at offset (c - 0xA1) * 2, so 0xA3 is checked against bytes 4 and 5.
    const std::string ansi = Ansi(full);
    ASSERT_EQ(126u, ansi.size());
    for (int c = 0xA1; c <= 0xDF; ++c)
        EXPECT_EQ(ansi.substr((c - 0xA1) * 2, 2), Bytes(platform::AnsiSingleToDouble(static_cast<unsigned char>(c))))
            << std::hex << c;
}

TEST(AnsiWidth, AsciiBecomesFullWidthAsTheCodePageShowsIt) {
    for (int c = 0x21; c <= 0x7E; ++c) {
        std::string expected;
        // Four characters get fixed expectations. Every other one maps by its offset from U+FF01,
        // so 'A' (0x41) is expected as the CP932 form of U+FF21.
        switch (c) {
            case '"': expected = Ansi("”"); break;
            case '\'': expected = Ansi("’"); break;
            case '\\': expected = Ansi("￥"); break;  // 0x5C shows as the yen sign
            case '~': expected = Ansi("￣"); break;   // and 0x7E as the overline
            default: {
                std::string utf8;
                platform::AppendUtf8(static_cast<char32_t>(0xFF01 + c - 0x21), utf8);
                expected = Ansi(utf8);
            }
        }
        EXPECT_EQ(expected, Bytes(platform::AnsiSingleToDouble(static_cast<unsigned char>(c)))) << char(c);
    }
    // Space becomes the ideographic space. The byte 0x82 and a newline have no full-width form and
    // come back unchanged.
    EXPECT_EQ(Ansi("　"), Bytes(platform::AnsiSingleToDouble(' ')));
    EXPECT_EQ(0x82u, platform::AnsiSingleToDouble(0x82));
    EXPECT_EQ(0x0Au, platform::AnsiSingleToDouble('\n'));
}

}  // namespace
