// Cuts the physical lines of a definition into the logical lines the parser
// reads: comments go, a command line "<WORD rest" gives "<WORD" and "rest",
// and a final '>' of that rest becomes a line of its own.
#pragma once

#include <deque>
#include <string>
#include <string_view>

class CBufFileVusk;

// The comment rule of definition lines: leading blanks and tabs skipped,
// "//" outside double quotes ends the line, trailing blanks and tabs
// removed. False when nothing is left or the line began with "//".
bool CutDefComment(std::string_view in, std::string& out);

class CDefLineCutter {
 public:
  // Next logical line into line, counting physical lines in *lineNo: 0 for a
  // line, 2 at the end of the file.
  int ReadDefLine(CBufFileVusk& file, std::string& line, int* lineNo);
  // Next logical line of a text in memory whose lines end at CR LF pairs (the
  // ADDITEM lines of the change information); pos is the read position.
  int ReadTextLine(std::string_view text, std::size_t& pos, std::string& line, int* lineNo);
  // Drops whatever is held; true when that included a closing ">".
  bool DropHeld();

 private:
  // Turns one physical line (its comment already cut) into logical lines.
  void Cut(const std::string& physical);

  std::deque<std::string> m_Held;
};
