/*
 * Table-driven tests of the spacing-code decoder CalcSpaceCode and of UnitAt, which classes a text
 * position as a spacing code, a single byte, a multi-byte UTF-8 character or the end. Each case
 * carries its expected result, and a trace names the failing case.
 */
#include <gtest/gtest.h>

#include <string>

#include "measure/pitch_space_code.h"

namespace {

// One decode case: the parameter byte, the code type, the expected return (1 decoded, 0 not) and
// the expected value.
struct CodeCase {
    unsigned char b;
    int type;
    int result;
    double value;
};

}  // namespace

// Every range of the spacing-code table, the ends of each range and the
// parameters the fraction column does not list.
TEST(SpaceCode, DecodesEveryType) {
    // Types without their own rule (0, 5, -1) use the fraction table: 1 gives 0.25 and 8 gives
    // 1/3, while 4, 15, 21 and 255 return 0. Type 9 gives b/10, and types 8 and 7 add 25.6 and
    // 51.2 to that, so 255 with type 8 is 25.6 + 25.5 = 51.1. Type 19 gives b/100 (0x32 = 50 gives
    // 0.5), and types 18 and 17 add 2.56 and 5.12, so 255 with type 17 is 5.12 + 2.55 = 7.67.
    const CodeCase cases[] = {
        {1, 0, 1, 0.25},        {2, 0, 1, 0.5},          {3, 0, 1, 0.75},
        {8, 0, 1, 1.0 / 3.0},   {9, 0, 1, 2.0 / 3.0},    {16, 0, 1, 0.2},
        {17, 0, 1, 0.4},        {20, 0, 1, 1.0},         {0, 0, 0, 0},
        {4, 0, 0, 0},           {15, 0, 0, 0},           {21, 0, 0, 0},
        {255, 0, 0, 0},         {2, 5, 1, 0.5},          {2, -1, 1, 0.5},
        {5, 9, 1, 0.5},         {0, 9, 1, 0.0},          {255, 9, 1, 25.5},
        {0, 8, 1, 25.6},        {255, 8, 1, 51.1},       {0, 7, 1, 51.2},
        {255, 7, 1, 76.7},      {0x32, 19, 1, 0.5},      {255, 19, 1, 2.55},
        {0, 18, 1, 2.56},       {0, 17, 1, 5.12},        {255, 17, 1, 7.67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "b=" << int(c.b) << " type=" << c.type);
        // Preset to 42 so that a case returning 0 proves the output was left untouched.
        double out = 42.0;
        EXPECT_EQ(c.result, CalcSpaceCode(c.b, &out, c.type));
        EXPECT_DOUBLE_EQ(c.result ? c.value : 42.0, out);
    }
}

namespace {

// One scan case: the text, the start position, and the kind, length, code type and parameter
// expected there; type and parameter matter only for spacing codes.
struct UnitCase {
    const char* label;
    std::string text;
    size_t pos;
    TextUnit::Kind kind;
    size_t len;
    int type;
    int param;
};

}  // namespace

// What stands at a unit start: codes by their byte, characters by their
// UTF-8 length, Hangul syllables led by 0xEB / 0xEC as characters.
TEST(SpaceCode, UnitAtUnitStarts) {
    using K = TextUnit::Kind;
    // Each code byte maps to one type: 0xFF to 0, 0xFD to 8, 0x85 to 7, 0xFC to 17, 0xEB to 19 and
    // 0xEC to 18. A 0xEB or 0xEC that starts a complete three-byte character is a character, but
    // with only one byte after it at the end it is a code. A code byte as the last byte is a code
    // of length 1 with parameter 0.
    const UnitCase cases[] = {
        {"em fraction", "\xFF\x02", 0, K::kSpaceCode, 2, 0, 2},
        {"mm code with NUL parameter", std::string("\xFD\0", 2), 0, K::kSpaceCode, 2, 8, 0},
        {"0x85 at a unit start", "\x85\x10", 0, K::kSpaceCode, 2, 7, 0x10},
        {"0xFC code", std::string("\xFC\0", 2), 0, K::kSpaceCode, 2, 17, 0},
        {"0xEB code before ASCII", "\xEB\x32" "A", 0, K::kSpaceCode, 2, 19, 0x32},
        {"0xEC code before a kanji", "\xEC\x05漢", 0, K::kSpaceCode, 2, 18, 5},
        {"Hangul led by 0xEB", "됀", 0, K::kMultiByte, 3, -1, 0},
        {"Hangul led by 0xEC", "안A", 0, K::kMultiByte, 3, -1, 0},
        {"0xEB with one continuation byte at the end", "\xEB\x90", 0, K::kSpaceCode, 2, 19, 0x90},
        {"code byte as the last byte", "A\xFF", 1, K::kSpaceCode, 1, 0, 0},
        {"々 is one character", "々", 0, K::kMultiByte, 3, -1, 0},
        {"four-byte character", "𠀋", 0, K::kMultiByte, 4, -1, 0},
        {"character cut by the end", "\xE3\x81", 0, K::kMultiByte, 2, -1, 0},
        {"single byte", "A", 0, K::kSingle, 1, -1, 0},
        {"end of text", "A", 1, K::kEnd, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextUnit u = UnitAt(c.text, c.pos);
        EXPECT_EQ(c.kind, u.kind);
        EXPECT_EQ(c.len, u.len);
        // Other kinds carry no type or parameter worth checking.
        if (c.kind == K::kSpaceCode) {
            EXPECT_EQ(c.type, u.codeType);
            EXPECT_EQ(c.param, u.param);
        }
    }
}
