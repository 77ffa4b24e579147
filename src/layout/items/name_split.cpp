/*
 * Scans the value once, counting characters, noting where lfChar first occurs and the byte offsets
 * after the 8th, 9th and 10th characters. It then chooses a split, the marker or the value
 * unchanged.
 */
#include "layout/items/name_split.h"

#include "util/char_util.h"

std::string SplitLongName(std::string_view value, std::string_view lfChar,
                          std::string_view noBreak) {
  if (lfChar.empty()) return std::string(value);
  size_t found = std::string_view::npos;
  int chars = 0;
  size_t splitAt[3] = {value.size(), value.size(), value.size()};  // after 8, 9, 10
  for (size_t pos = 0; pos < value.size();) {
    if (found == std::string_view::npos && value.substr(pos, lfChar.size()) == lfChar) found = pos;
    pos += MbCharLen(value, pos);
    ++chars;
    // For a 12-character value, splitAt[0] ends up as the offset after character 8, where lfChar
    // goes.
    if (chars >= 8 && chars <= 10) splitAt[chars - 8] = pos;
  }
  std::string text;
  if (found == std::string_view::npos) {
    if (chars <= 10) {
      text = noBreak;
      text += value;
      return text;
    }
    // With 17 characters, chars <= 18 picks splitAt[1], the split after the ninth character.
    const size_t at = chars <= 16 ? splitAt[0] : chars <= 18 ? splitAt[1] : splitAt[2];
    text = value.substr(0, at);
    text += lfChar;
    text += value.substr(at);
    return text;
  }
  if (found + lfChar.size() == value.size()) {
    text = noBreak;
    text += value.substr(0, found);
    return text;
  }
  return std::string(value);
}
