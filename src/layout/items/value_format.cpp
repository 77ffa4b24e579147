/*
 * Parses a FORMAT string into the literal text before and after a single %s conversion, with its
 * '-' flag, width and precision. Applies that result to a value by ANSI code-page widths rather
 * than through printf. Also reads a value as an integer to tell odd from even.
 */
#include "layout/items/value_format.h"

#include <algorithm>
#include <string_view>

#include "layout/items/time_text.h"
#include "util/char_util.h"
#include "util/number_util.h"

namespace {

constexpr int kMaxWidth = 4096;  // a width beyond any line of a page

// Reads digits at pos into n (capped); false when there are none.
bool ReadNumber(std::string_view s, size_t& pos, int& n) {
  const size_t start = pos;
  n = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    // The cap keeps n bounded: for digits 99999, n stops at 4096, and n * 10 never exceeds 40969.
    n = std::min(kMaxWidth, n * 10 + (s[pos] - '0'));
    ++pos;
  }
  return pos > start;
}

}  // namespace

std::optional<ValueFormat> ParseValueFormat(std::string_view format) {
  ValueFormat f;
  bool converted = false;
  for (size_t pos = 0; pos < format.size();) {
    const char c = format[pos++];
    // Literal text fills before until the conversion is read, then fills after.
    std::string& literal = converted ? f.after : f.before;
    if (c != '%') {
      literal += c;
      continue;
    }
    if (pos < format.size() && format[pos] == '%') {
      literal += '%';
      ++pos;
      continue;
    }
    if (converted) return std::nullopt;  // a second conversion
    // Flags are taken in any number and order. Only '-' has an effect; '+', ' ', '#' and '0' are
    // skipped.
    while (pos < format.size() && std::string_view("-+ #0").find(format[pos]) != std::string_view::npos) {
      if (format[pos] == '-') f.leftAlign = true;
      ++pos;
    }
    ReadNumber(format, pos, f.width);
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      ReadNumber(format, pos, f.precision);  // "%.s": precision 0
    }
    // Anything but 's' here, including the end of the format, rejects the whole format.
    if (pos >= format.size() || format[pos] != 's') return std::nullopt;
    ++pos;
    converted = true;
  }
  if (!converted) return std::nullopt;
  return f;
}

std::string ApplyValueFormat(const ValueFormat& format, std::string_view value) {
  std::string_view shown = value;
  if (format.precision >= 0) {
    size_t end = 0;
    for (int width = 0; end < value.size();) {
      const size_t len = MbCharLen(value, end);
      const int w = Cp932Width(value.substr(end, len));
      // Precision counts width, not bytes: precision 3 on 日本 keeps only 日 (width 2), since 本 would
      // bring it to 4.
      if (width + w > format.precision) break;
      width += w;
      end += len;
    }
    shown = value.substr(0, end);
  }
  const int pad = std::max(0, format.width - Cp932Width(shown));
  std::string text = format.before;
  // Padding is in spaces by width. Width 5 with 日本 shown (width 4) gives one space before it, or
  // after it with '-'.
  if (!format.leftAlign) text.append(pad, ' ');
  text += shown;
  if (format.leftAlign) text.append(pad, ' ');
  text += format.after;
  return text;
}

bool IsOddValue(std::string_view value) { return StrToInt(value) % 2 != 0; }
