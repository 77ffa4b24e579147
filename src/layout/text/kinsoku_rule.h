// The line-break prohibition (kinsoku) as the text styles use it: the run's
// settings of characters that may not begin or end a line move a candidate
// break. The run's instance implements it; tests put tables of their own
// in its place.
#pragma once

#include <cstddef>
#include <string_view>

// What a line being broken holds besides its characters, as the line
// composer knows it: markup (inline style delimiters, labels, no-break and
// right-align marks), which the rules do not read as characters, and the
// width of the characters between two bytes, at the sizes they are set at.
class CLineMarkup {
 public:
  virtual ~CLineMarkup() = default;
  // The bytes of the markup that begins at byte i, 0 at a character.
  virtual size_t MarkupAt(size_t i) const = 0;
  // Whether the markup at byte i opens what follows it (an inline style, a
  // label), so that it goes with the character after it; a closing mark
  // stays with the characters before.
  virtual bool Opens(size_t i) const = 0;
  // The width along the line of the characters between bytes from and to.
  virtual double Width(size_t from, size_t to) const = 0;
};

class CKinsokuRule {
 public:
  virtual ~CKinsokuRule() = default;
  // The break at byte pos of text adjusted by the rules that mode selects
  // (bit 0 line head, bit 1 line end, bit 3 a second line-head character);
  // 0 when no adjustment applies. lineStart is where the line that the
  // break ends begins (0 for the first line): a break is never moved back
  // to it or before it, so no line is left empty; where the line-end rule
  // would do that the unadjusted break stands (0). pos and lineStart lie on
  // character boundaries (steps of MbCharLen from the start of text), and
  // so does the result. With markup the rules read the characters alone:
  // a forbidden character is found across markup, and a character pushed
  // to the next line takes the markup that opens it along.
  virtual int AdjustBreak(int mode, std::string_view text, size_t pos, size_t lineStart,
                          const CLineMarkup* markup = nullptr) = 0;
};
