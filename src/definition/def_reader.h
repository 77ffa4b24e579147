// Reading of a layout definition file: logical lines to the parser, top-level
// commands to their objects, INCLUDE into further files.
#pragma once

#include <string_view>

class CatDefTemp;
class CDefParser;

// Most INCLUDE files open at once; a deeper (or recursive) INCLUDE is a
// definition error and is not followed.
inline constexpr int kMaxIncludeLevel = 16;

// Most INCLUDEs one read follows in all: a few files that include each other
// several times would otherwise be read a number of times that grows
// exponentially with the nesting. An INCLUDE of a file that is already being
// read (a cycle) is a definition error too.
inline constexpr int kMaxIncludeCount = 1000;

// Reads the file the parser names to its end. 0, or the result of the
// open-error report (level 1110) when it cannot be opened.
int ReadDef(CatDefTemp* registry, CDefParser* parser);

// Reads definition lines from a text in memory whose lines end at CR LF
// pairs (the ADDITEM lines of the change information). INCLUDE is not
// followed there.
int ReadDefText(CatDefTemp* registry, CDefParser* parser, std::string_view text);

// Defines "@HOME" before the first line: the home folder given by the run
// with one trailing '\', or without one the folder above the one holding the
// definition file. (The environment-check log line of the home folder is
// the run's to write.)
void DefineHomeMacro(CDefParser* parser, const char* homeDir, const char* defFile);
