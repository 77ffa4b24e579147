/*
 * Steps through UTF-8 text by lead bytes alone, never checking continuation bytes.
 */
#include "measure/utf8_text.h"

std::size_t Utf8CharLen(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c >= 0xFC ? 6 : c >= 0xF8 ? 5 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of s counts as one short character.
    return len <= s.size() - i ? len : s.size() - i;
}

std::size_t CountUtf8Chars(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += Utf8CharLen(s, i)) ++n;
    return n;
}
