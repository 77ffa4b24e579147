// Splitting of table-file lines into fields. The results go to containers
// of the caller: a reader that keeps one std::vector of fields for a whole
// table reuses the strings' storage line after line, so nothing has to be
// released when the table is done.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxFields = 100;

// How a line is stepped through: by whole UTF-8 characters, or by whole
// characters of the ANSI code page (CP932: a lead byte and the byte after
// it), so that no delimiter is taken from inside a character.
enum class CharStep { kUtf8, kAnsi };

// The step of a table file written in either code: UTF-8 when its whole
// text is well-formed UTF-8, else the ANSI code page in which tables are
// saved on Windows.
CharStep TableCharStep(std::string_view text);

// Splits line at delim where it stands outside single or double quotes into
// at most maxCount fields (kMaxFields when maxCount is 0 or larger); the rest
// of the line after the last field is ignored. In a field blanks before its
// first other character are skipped, later blanks kept, tabs dropped, and a
// multi-byte character (of the code step says) is copied whole. A line that
// gives one empty field gives none. A field that begins and ends with the
// same quote character loses both (a field of one quote character becomes
// empty). fields receives the fields; returns their count.
int SplitFields(std::string_view line, std::vector<std::string>& fields, char delim, int maxCount = 0,
                CharStep step = CharStep::kUtf8);

// The form in which the job driver splits its pattern file and job data:
// every field of the line (a list of page positions or of steps holds as
// many values as the sheet has positions), and the line stepped byte by
// byte (its delimiters '|' and ',' never occur inside a UTF-8 sequence,
// and a damaged sequence must not swallow the delimiter behind it).
// Otherwise as SplitFields above.
int SplitFieldsBytewise(std::string_view line, std::vector<std::string>& fields, char delim);

// "name = value": leading blanks and tabs skipped; the name runs to delim
// or to a blank or tab after which only blanks and tabs come before delim;
// after delim blanks and tabs are skipped and the value is the rest without
// trailing blanks and tabs, its matching outer quotes (" or ') removed.
// Returns 1 when a value follows delim. 0 when there is no delim or nothing
// after it (name is kept), or when a word other than delim follows the name
// (name and value empty).
int GetNameValue(std::string_view str, std::string& name, std::string& value, char delim);

// Leading blanks and tabs skipped, the text cut at the first "//" (quotes
// do not protect it), trailing blanks and tabs removed; buf receives the
// result. 1 when text is left, else 0.
int TrimComment(std::string& buf);

// Reads the line at pos of a text held in memory: bytes up to LF or 0x1A
// (consumed, not kept) or the end of buf; CR bytes are dropped. Returns 1
// with the line in dst and pos after its end, or 0 with dst empty when pos
// is at the end (or only CR bytes are left).
int GetMemLine(std::string_view buf, std::string& dst, size_t& pos);
