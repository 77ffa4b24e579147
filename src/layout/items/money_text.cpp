#include "layout/items/money_text.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr std::string_view kWideZero = "０";  // EF BC 90 .. EF BC 99 are ０ .. ９

// Length of the digit at pos (1 ASCII, 3 full-width), 0 when no digit.
size_t DigitLen(std::string_view s, size_t pos) {
  const unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c >= '0' && c <= '9') return 1;
  if (c == 0xEF && pos + 2 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0xBC) {
    const unsigned char t = static_cast<unsigned char>(s[pos + 2]);
    if (t >= 0x90 && t <= 0x99) return 3;
  }
  return 0;
}

bool IsZero(std::string_view digit) { return digit == "0" || digit == kWideZero; }

}  // namespace

std::string MoneyText(std::string_view value, int unitType, int keta, std::string_view prefix,
                      std::string_view suffix) {
  // Asked of every amount of the record data: the digits and the groups
  // are kept without growing their containers.
  std::vector<std::string_view> digits;
  digits.reserve(value.size() + static_cast<size_t>(keta > 0 ? keta : 0));
  bool allDigits = !value.empty();
  for (size_t pos = 0; pos < value.size() && allDigits;) {
    const size_t len = DigitLen(value, pos);
    if (len == 0) allDigits = false;
    else digits.push_back(value.substr(pos, len));
    pos += len;
  }
  std::string text(prefix);
  if (unitType != 1 || !allDigits) {
    text += value;
    text += suffix;
    return text;
  }
  // A zero-padded amount (a fixed-width field) is the amount without its
  // leading zeros; an amount of zeros only keeps one.
  size_t lead = 0;
  while (lead + 1 < digits.size() && IsZero(digits[lead])) ++lead;
  digits.erase(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(lead));
  // Implied zeros take the width of the value's digits.
  const std::string_view zero = digits.back().size() == 1 ? std::string_view("0") : kWideZero;
  for (int i = 0; i < keta; ++i) digits.push_back(zero);

  const size_t total = digits.size();
  // Group boundaries from the end: everything before the last four digits
  // (万), then one digit each for 千 and 百, then the last two.
  struct Group {
    size_t from, to;
    std::string_view unit;
  };
  std::array<Group, 4> groups;
  size_t groupCount = 0;
  if (total >= 5) groups[groupCount++] = {0, total - 4, "万"};
  if (total >= 4) groups[groupCount++] = {total - 4, total - 3, "千"};
  if (total >= 3) groups[groupCount++] = {total - 3, total - 2, "百"};
  groups[groupCount++] = {total >= 2 ? total - 2 : 0, total, ""};

  text.reserve(text.size() + value.size() + static_cast<size_t>(keta > 0 ? keta : 0) * 3 + 4 * 3 + suffix.size());
  bool wrote = false;
  for (size_t g = 0; g < groupCount; ++g) {
    const bool last = g + 1 == groupCount;
    size_t from = groups[g].from;
    const size_t to = groups[g].to;
    bool zeros = true;
    for (size_t i = from; i < to; ++i) zeros = zeros && IsZero(digits[i]);
    if (zeros) continue;
    if (last) {
      while (IsZero(digits[from])) ++from;
    }
    for (size_t i = from; i < to; ++i) text += digits[i];
    text += groups[g].unit;
    wrote = true;
  }
  if (!wrote) text += digits.back();
  text += suffix;
  return text;
}
