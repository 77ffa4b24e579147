// FORMAT of an EVENODD item: a printf-style format whose one argument is
// the value text. Formats come from definitions, so they are read and
// applied here, never handed to printf: exactly one "%s" conversion (with
// flags, width and precision) and any "%%".
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ValueFormat {
  std::string before;  // literal text, "%%" already made "%"
  std::string after;
  bool leftAlign = false;  // flag '-'
  int width = 0;           // minimum width
  int precision = -1;      // most width taken of the value; -1 all
};

// The format, or none when it is not exactly one "%s" and literal text.
std::optional<ValueFormat> ParseValueFormat(std::string_view format);

// The value through the format. Width and precision count as the ANSI
// code page does (two for a full-width character), so stored definitions
// keep their columns; the precision never cuts a character.
std::string ApplyValueFormat(const ValueFormat& format, std::string_view value);

// Whether the value read as an integer is odd (an empty value or text
// reads as 0: even).
bool IsOddValue(std::string_view value);
