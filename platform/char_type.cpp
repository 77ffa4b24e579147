/*
 * Answers the CharType3 flags by fixed range tests, each group OR-ing in its own flag, so one unit
 * can carry several.
 */
#include "platform/char_type.h"

namespace platform {
namespace {
bool In(char16_t c, char16_t lo, char16_t hi) { return c >= lo && c <= hi; }
}  // namespace

unsigned GetCharType3(char16_t c) {
    unsigned flags = 0;
    if (In(c, 0x0020, 0x007E) || In(c, 0xFF61, 0xFFDC) || In(c, 0xFFE8, 0xFFEE)) flags |= kC3HalfWidth;
    if (In(c, 0xFF01, 0xFF60) || In(c, 0xFFE0, 0xFFE6) || In(c, 0x3000, 0x303F) ||
        In(c, 0x3041, 0x30FF) || In(c, 0x4E00, 0x9FFF))
        flags |= kC3FullWidth;
    // Half-width katakana such as U+FF71 gets kC3Katakana here and kC3HalfWidth above.
    if (In(c, 0x30A1, 0x30FA) || In(c, 0x30FD, 0x30FF) || In(c, 0xFF61, 0xFF9F)) flags |= kC3Katakana;
    if (In(c, 0x3041, 0x3096) || In(c, 0x309D, 0x309F)) flags |= kC3Hiragana;
    return flags;
}

}  // namespace platform
