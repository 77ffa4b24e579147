// Checks of line breaking against an oracle no one here wrote: a value is
// composed in a text item's box as the item's fit composes it, and every
// break the engine made is asked of ICU's line breaker (UAX #14 with the
// locale's tailoring; "ja@lb=strict" forbids a break before small kana, the
// prolonged sound mark, iteration marks and the like, as Japanese line
// composition does).
//
// ICU serves the tests only: this file is linked into the test program,
// never into the engine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CatDefTemp;
class CStdItem;

namespace kinsokuoracle {

// One composed line: the byte range [from, to) of the value it holds, the
// bytes after it that the line consumed (a line feed pair) up to next, and
// the composer's result for it.
struct Line {
  size_t from = 0;
  size_t to = 0;
  size_t next = 0;
  int result = 0;
  std::string text;  // the value's bytes from, to
};

// A text item read from definition text: the style S and the item I of
//   <STYLEDEF NAME=S, styleLines> <ITEMDEF NAME=I TYPE=STANDARD STYLEREF=S, itemLines>
// (attribute lines separated by LF), read by the engine's reader and
// resolved. Item() is null when the definition did not give one.
class TextItem {
 public:
  TextItem(const std::string& styleLines, const std::string& itemLines);
  ~TextItem();
  TextItem(const TextItem&) = delete;
  TextItem& operator=(const TextItem&) = delete;

  CStdItem* Item() const { return m_pItem; }

 private:
  std::unique_ptr<CatDefTemp> m_registry;
  CStdItem* m_pItem = nullptr;
};

// The lines of value as item's fit composes them in its defined box
// (measuring mode, the run's kinsoku settings g_pKinsoku), line after line
// until a result other than 0 (a line) and 12 (next column); a line that
// consumed nothing ends the list too. The last entry carries the final
// result (10 when all was composed).
std::vector<Line> ComposeLines(CStdItem& item, const std::string& value);

// The texts of lines joined with sep ("|" by default), for messages.
std::string JoinLines(const std::vector<Line>& lines, std::string_view sep = "|");

// ICU's line breaker over one UTF-8 text: the byte offsets at which it
// allows a line to end (the end of the text included).
class IcuLineBreaks {
 public:
  explicit IcuLineBreaks(const std::string& text, const char* locale = "ja@lb=strict");

  // Whether ICU could be asked (false: the breaker could not be made).
  bool Ok() const { return m_ok; }
  bool Allows(size_t byteOffset) const;
  const std::vector<size_t>& Breaks() const { return m_breaks; }

 private:
  bool m_ok = false;
  std::vector<size_t> m_breaks;
};

// Every break between two lines of value that ICU does not allow, each
// written as "...before|after..." (up to three characters either side);
// empty when ICU allows them all.
std::vector<std::string> ForbiddenBreaks(const std::string& value, const std::vector<Line>& lines,
                                         const char* locale = "ja@lb=strict");

}  // namespace kinsokuoracle
