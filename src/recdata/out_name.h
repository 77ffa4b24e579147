// How a record names its page file (OUTITEM): the field as the data link
// reads it, without blanks at its ends, and the file name the page takes.
// The engine names its pages so, and the job driver, which hands the
// engine one record a run, looks for the page it asked for by the same
// rule.
#pragma once

#include <string>
#include <string_view>

// Blanks (0x20) at both ends of a field removed.
void TrimBlanks(std::string& s);

// The file name of a page a record names: the name with ".UTF" appended,
// unless ".utf" or ".UTF" already stands in it.
std::string PageFileOfName(std::string name);

// The output name that the first field of a CSV record gives (separator
// sep, quote character quote, 0 for none), read as the data link reads a
// field (quotes, escapes, the record's end), without blanks at its ends.
std::string FirstFieldOutName(std::string_view record, char sep, char quote);
