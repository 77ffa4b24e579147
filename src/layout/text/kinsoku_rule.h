// The line-break prohibition (kinsoku) as the text styles use it: the run's
// settings of characters that may not begin or end a line move a candidate
// break. The run's instance implements it; tests put tables of their own
// in its place.
#pragma once

#include <cstddef>
#include <string_view>

class CKinsokuRule {
 public:
  virtual ~CKinsokuRule() = default;
  // The break at byte pos of text adjusted by the rules that mode selects
  // (bit 0 line head, bit 1 line end, bit 3 a second line-head character);
  // 0 when no adjustment applies. The result lies on a character boundary.
  virtual int AdjustBreak(int mode, std::string_view text, size_t pos) = 0;
};
