/*
 * Reads, copies, compares and writes colour values. The global colour mode decides what the
 * default colour is and how full black is written, so Reset, IsDefault and GetStr answer
 * differently in RGB mode.
 */
#include "geometry/cmyk_color.h"

#include <cstdlib>
#include <vector>

int16_t g_nColorMode = 0;

namespace {

// Fields of a comma-separated value, leading blanks and all tabs dropped,
// as the definition's list values are split.
std::vector<std::string> SplitFields(const char* text) {
  // The list starts with one empty field, so text with n commas gives n + 1 fields. Spaces after a
  // field's first character are kept.
  std::vector<std::string> out(1);
  bool atStart = true;
  for (const char* p = text; *p; ++p) {
    if (*p == ',') {
      out.emplace_back();
      atStart = true;
    } else if (*p == '\t' || (*p == ' ' && atStart)) {
      continue;
    } else {
      out.back() += *p;
      atStart = false;
    }
  }
  return out;
}

// A non-numeric field reads as 0. The int is narrowed to 8 bits, so 300 becomes 44.
uint8_t Percent(const std::string& s) { return static_cast<uint8_t>(std::atoi(s.c_str())); }

}  // namespace

void CCmykColor::ReadColor(const char* text) {
  // Null or empty text leaves the colour as it was.
  if (!text || !*text) return;
  std::vector<std::string> f = SplitFields(text);
  if (f.size() == 1) {
    // A single field sets only the name; the four values stay.
    name = f[0];
  } else if (f.size() == 4) {
    c = Percent(f[0]);
    m = Percent(f[1]);
    y = Percent(f[2]);
    k = Percent(f[3]);
  } else if (f.size() == 3) {
    c = Percent(f[0]);
    m = Percent(f[1]);
    y = Percent(f[2]);
  }
}

CCmykColor* CCmykColor::CopyTo(CCmykColor* dst) const {
  dst->c = c;
  dst->m = m;
  dst->y = y;
  dst->k = k;
  // An absent name does not clear dst's name.
  if (name) dst->name = name;
  return dst;
}

CCmykColor& CCmykColor::SetCmyk(int pc, int pm, int py, int pk) {
  c = static_cast<uint8_t>(pc);
  m = static_cast<uint8_t>(pm);
  y = static_cast<uint8_t>(py);
  k = static_cast<uint8_t>(pk);
  return *this;
}

int CCmykColor::SetIfChg(const CCmykColor* src) {
  // Only the four values are compared and copied; the name stays.
  if (!src || SameValues(*src)) return 0;
  c = src->c;
  m = src->m;
  y = src->y;
  k = src->k;
  return 1;
}

int CCmykColor::Reset() {
  // In RGB mode k is neither reset nor compared, so there a colour counts as default with any k
  // once c, m and y are 0.
  bool changed = c != 0 || m != 0 || y != 0;
  c = m = y = 0;
  if (!IsRgbColorMode()) {
    changed = changed || k != 100;
    k = 100;
  }
  return changed ? 1 : 0;
}

bool CCmykColor::IsDefault() const {
  if (c != 0 || m != 0 || y != 0) return false;
  return IsRgbColorMode() || k == 100;
}

std::string CCmykColor::GetStr() const {
  if (!IsRgbColorMode() && c == 100 && m == 100 && y == 100 && k == 100) return "0,0,0,100";
  std::string s;
  s.reserve(16);
  s += std::to_string(c);
  s += ',';
  s += std::to_string(m);
  s += ',';
  s += std::to_string(y);
  s += ',';
  s += std::to_string(k);
  return s;
}
