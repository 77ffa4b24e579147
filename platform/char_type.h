// Character-type information in place of the Windows service that answers
// the third set of character types (width and kana flags) of a UTF-16 unit.
// Only the flags the engine asks for are answered.
#pragma once

namespace platform {

enum CharType3 : unsigned {
    kC3Katakana = 0x0010,
    kC3Hiragana = 0x0020,
    kC3HalfWidth = 0x0040,
    kC3FullWidth = 0x0080,
};

// The CharType3 flags of one UTF-16 unit:
//  - half-width: printable ASCII (U+0020-U+007E) and the half-width forms
//    U+FF61-U+FFDC, U+FFE8-U+FFEE;
//  - full-width: the full-width forms U+FF01-U+FF60, U+FFE0-U+FFE6, the
//    ideographic space and punctuation U+3000-U+303F, kana U+3041-U+30FF and
//    the CJK ideographs U+4E00-U+9FFF;
//  - katakana: U+30A1-U+30FA, U+30FD-U+30FF and the half-width katakana
//    block U+FF61-U+FF9F (its punctuation and voiced marks included, as the
//    single-byte kana of the ANSI code page are);
//  - hiragana: U+3041-U+3096, U+309D-U+309F.
unsigned GetCharType3(char16_t c);

}  // namespace platform
