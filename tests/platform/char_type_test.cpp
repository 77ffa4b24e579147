/*
 * Checks that GetCharType3 returns exactly the width and kana flags for single UTF-16 units:
 * ASCII, half-width and full-width katakana, hiragana, full-width Latin, a kanji and an accented
 * letter.
 */
#include "platform/char_type.h"

#include <gtest/gtest.h>

namespace {

TEST(CharType3, WidthAndKanaFlags) {
    using namespace platform;
    const struct {
        char16_t c;
        unsigned flags;
    } cases[] = {
        {u'A', kC3HalfWidth},
        {0xFF76, kC3HalfWidth | kC3Katakana},  // ｶ
        {0xFF61, kC3HalfWidth | kC3Katakana},  // ｡
        {0xFF9F, kC3HalfWidth | kC3Katakana},  // ﾟ
        {0xFFA0, kC3HalfWidth},                // half-width Hangul filler
        {0x30AB, kC3FullWidth | kC3Katakana},  // カ
        {0x304B, kC3FullWidth | kC3Hiragana},  // か
        {0xFF21, kC3FullWidth},                // Ａ
        {0x6F22, kC3FullWidth},                // 漢
        {0x00E9, 0},                           // é
    };
    // The comparison is equality, not a mask test, so an extra flag fails the case, and é must
    // give no flags at all.
    for (const auto& c : cases) EXPECT_EQ(GetCharType3(c.c), c.flags) << static_cast<unsigned>(c.c);
}

}  // namespace
