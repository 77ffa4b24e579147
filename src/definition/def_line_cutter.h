// Cuts the physical lines of a definition into the logical lines the parser
// reads: comments go, a command line "<WORD rest" gives "<WORD" and "rest",
// and a final '>' of that rest becomes a line of its own.
//
// A physical line is kept in one buffer that is reused from line to line,
// and the logical lines are views into it, so reading allocates nothing once
// the buffer has its size.
#pragma once

#include <string>
#include <string_view>

class CBufFileVusk;

// The comment rule of definition lines: leading blanks and tabs skipped,
// "//" outside double quotes ends the line, trailing blanks and tabs
// removed. False when nothing is left or the line began with "//".
bool CutDefComment(std::string_view in, std::string& out);

class CDefLineCutter {
 public:
  // Longest physical line that is stored. The rest of a longer line is read
  // past without being kept (a file of endless bytes cannot fill memory);
  // such a line stands only when a comment began in its stored part, else
  // it becomes one line that Overlong() marks for the parser to refuse.
  static constexpr std::size_t kMaxPhysicalLine = 511;

  // Next logical line into line (valid until the next call), counting
  // physical lines in *lineNo: 0 for a line, 2 at the end of the file.
  int ReadDefLine(CBufFileVusk& file, std::string_view& line, int* lineNo);
  // Next logical line of a text in memory whose lines end at CR LF pairs (the
  // ADDITEM lines of the change information); pos is the read position.
  int ReadTextLine(std::string_view text, std::size_t& pos, std::string_view& line, int* lineNo);
  // The line handed out last stands for a physical line longer than
  // kMaxPhysicalLine (it holds the stored part, without leading blanks).
  bool Overlong() const { return m_bOverlong; }
  // Drops whatever is held; true when that included a closing ">".
  bool DropHeld();

 private:
  // Turns the physical line in m_Physical into logical lines; cut tells
  // that bytes of it were not stored.
  void Cut(bool cut);
  int Deliver(std::string_view& line);

  std::string m_Physical;
  std::string_view m_Held[3];
  int m_nHeld = 0;
  int m_nNext = 0;
  bool m_bHeldOverlong = false;
  bool m_bOverlong = false;
};
