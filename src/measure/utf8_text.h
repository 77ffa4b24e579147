// Stepping UTF-8 text of the engine by whole characters.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes of the character at s[i] as its lead byte gives them, never past
// the end of s.
std::size_t Utf8CharLen(std::string_view s, std::size_t i);

// Number of characters of s.
std::size_t CountUtf8Chars(std::string_view s);
