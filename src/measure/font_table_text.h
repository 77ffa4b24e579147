// Line and field splitting of the font table files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a file read whole: a line ends at LF or 0x1A, CR bytes are
// dropped, a line holds at most 511 bytes (the rest of a longer line is
// dropped, cut at a character boundary).
std::vector<std::string> SplitTableLines(std::string_view text);

// Fields of line at delim (at most maxCount, 100 when 0): blanks at the
// start of a field dropped, TABs dropped, a delimiter inside quotes does not
// split, outer quotes removed, multi-byte UTF-8 characters kept whole. A
// line that yields one empty field yields none.
std::vector<std::string> SplitTableFields(std::string_view line, char delim, int maxCount = 0);

// Key and value split at delim: blanks before the key skipped; the key runs
// to the first blank or delim, after a blank only blanks may come before
// delim; blanks after delim skipped; trailing blanks dropped; outer quotes
// of the value removed. False when there is no value.
bool SplitTableKey(std::string_view line, char delim, std::string& key, std::string& value);
