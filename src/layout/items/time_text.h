// The text of a TIME item: a fixed text inserted into the value.
#pragma once

#include <string>
#include <string_view>

// Width of text in the ANSI code page: one for ASCII and half-width
// katakana, two for any other character.
int Cp932Width(std::string_view text);

// value with insert put at byte position pos as the ANSI code page counts
// the bytes (definitions give positions in those bytes), before the
// character in which pos falls; value unchanged when pos is not less than
// its width. Characters are never split.
std::string InsertAtWidth(std::string_view value, std::string_view insert, int pos);
