/*
 * Measures and cuts text by ANSI code-page width, stepping whole characters by MbCharLen. A
 * single-byte or half-width katakana character counts one and any other counts two.
 */
#include "layout/items/time_text.h"

#include "util/char_util.h"

namespace {

int CharWidth(std::string_view text, size_t pos, size_t len) {
  if (len == 1) return 1;
  return IsHanKana(text.substr(pos, len)) ? 1 : 2;
}

}  // namespace

int Cp932Width(std::string_view text) {
  int width = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t len = MbCharLen(text, pos);
    width += CharWidth(text, pos, len);
    pos += len;
  }
  return width;
}

std::string InsertAtWidth(std::string_view value, std::string_view insert, int pos) {
  if (pos >= Cp932Width(value)) return std::string(value);
  size_t at = 0;
  for (int width = 0; at < value.size();) {
    const size_t len = MbCharLen(value, at);
    const int w = CharWidth(value, at, len);
    // Stops before a character that would pass pos. For 日本 (widths 2 and 2) with pos 3, the loop
    // takes 日 to width 2, then 本 would reach 4, so the insert goes at byte 3.
    if (width + w > pos) break;
    width += w;
    at += len;
  }
  std::string text(value.substr(0, at));
  text += insert;
  text += value.substr(at);
  return text;
}
