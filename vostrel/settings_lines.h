// The line rule and the key rule of the converter's settings file; the
// line rule also splits the list file of page files.
//
// A line runs to the first CR, LF, NUL or 0x1A byte, and any run of these
// bytes ends it, so empty lines vanish. A line is then cleaned: leading
// blanks and tabs dropped, a line starting with "//" is empty, otherwise the
// text from the first "//" on is cut and trailing blanks and tabs dropped.
// Quotes have no meaning. Lines, keys and values have no length limit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether c ends a line of a settings or list file.
bool IsSettingsLineEnd(char c);

// The raw line that starts at pos after any run of line-end bytes: line is
// set to its bytes, the result is the index of the byte that ended it (or
// bytes.size() when it ran into the end). Returns false when only line-end
// bytes were left.
bool NextRawSettingsLine(std::string_view bytes, std::size_t& pos, std::string_view& line);

// The cleaned line of a raw line; empty for a blank or comment line.
std::string CleanSettingsLine(std::string_view raw);

// The key rule: the key is the first word (blanks and tabs before it
// skipped), ended by '=' or by a blank or tab; after it only blanks, tabs
// and '=' may stand before the value. The value is the rest of the line
// after the '=' without blanks and tabs at its ends; blanks inside it stay
// (a folder "C:\My Files" keeps its name). Without '=' after the key, or
// with another word between them, the value is empty.
void SplitSettingsKey(std::string_view line, std::string& key, std::string& value);
