/*
 * Reads a page file line by line, working out where its texts stand without drawing anything. "<TA
 * key=value>" lines either update a running State or add a box, and each "T" line becomes a Text
 * whose character box is computed from that state. Measured gives a line's length from
 * per-character em widths that the caller supplies, and InkOf turns the point, the base point and
 * that length into a rectangle. The checks then compare those rectangles with each other and with
 * the last box stated before each text, and compare the measured length with the fitted one. State
 * carries across lines, so a tag holds for every later text until it is set again.
 */
#include "support/page_ink.h"

#include <algorithm>
#include <charconv>
#include <cstdio>


namespace pageink {

namespace {

// A number as the page file writes it; whatever the locale says.
double Number(std::string_view s) {
  // from_chars ignores the locale and stops at the first character it cannot read. When nothing
  // parses, v keeps 0.0, so "3.5mm" gives 3.5 and "abc" gives 0.
  double v = 0.0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// "x,y" into two numbers; false when it is not a point.
bool Point(std::string_view s, double* x, double* y) {
  // Both halves must parse completely: "10,20" gives 10 and 20, while "10,20 BL" or "10;20" is not
  // a point.
  const size_t comma = s.find(',');
  if (comma == std::string_view::npos || s.empty()) return false;
  const char* end = s.data() + s.size();
  auto rx = std::from_chars(s.data(), s.data() + comma, *x);
  auto ry = std::from_chars(s.data() + comma + 1, end, *y);
  return rx.ec == std::errc() && ry.ec == std::errc() && rx.ptr == s.data() + comma &&
         ry.ptr == end;
}

// Gives the byte count of the UTF-8 character at i, judged from its lead byte. A stray
// continuation byte counts as one, and the count is cut to the bytes left, so a truncated sequence
// at the end never reads past s.
size_t CharLen(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  return std::min(n, s.size() - i);
}

// The text state the tags set.
struct State {
  std::string font;
  char dir = 'Y';
  char ch = 0;  // 'C' condensed, 'H' flattened
  double rate = 1.0;
  char bp[2] = {0, 0};
  double size = 0.0;
  double sizeE = 0.0;
  double sizeN = 0.0;
  double tt = 0.0;  // fit-to-length, 0 off
  bool yakuh = false;
  bool sujih = false;
  double cp = 0.0;  // spacing between two characters (CP)

  // Keys not named here are ignored, and a repeated key overwrites the earlier value.
  void Tag(std::string_view key, std::string_view value) {
    if (key == "F") {
      font = value;
    } else if (key == "K") {
      // Any value other than "T" means horizontal.
      dir = value == "T" ? 'T' : 'Y';
    } else if (key == "CH") {
      ch = value.size() >= 1 && (value[0] == 'C' || value[0] == 'H') ? value[0] : 0;
      rate = ch && value.size() > 4 ? Number(value.substr(4)) : 1.0;  // "C,R=0.5"
    } else if (key == "BP") {
      bp[0] = value.size() > 0 ? value[0] : 0;
      bp[1] = value.size() > 1 ? value[1] : 0;
    } else if (key == "SZ") {
      size = Number(value);
    } else if (key == "SZ_E") {
      sizeE = Number(value);
    } else if (key == "SZ_N") {
      sizeN = Number(value);
    } else if (key == "CP") {
      cp = Number(value);
    } else if (key == "YAKUH") {
      yakuh = value == "1";
    } else if (key == "SUJIH") {
      sujih = value == "1";
    } else if (key == "TT") {
      // A value starting with '0' turns fitting off; "T,R=40" gives a length of 40.
      tt = value.size() > 4 && value[0] != '0' ? Number(value.substr(4)) : 0.0;  // "T,R=40"
    }
  }
  bool Vertical() const { return dir == 'T'; }
  // The condensing acts along the line: C on horizontal text, H on vertical.
  double AlongRate() const { return ch == (Vertical() ? 'H' : 'C') ? rate : 1.0; }
  // The rate that narrows a character across the line. Horizontal text with CH=C,R=0.8 gives 0.8
  // along and 1 across, and vertical text with the same tag gives 1 along and 0.8 across.
  double AcrossRate() const { return ch == (Vertical() ? 'C' : 'H') ? rate : 1.0; }
  // Only single-byte characters take SZ_N (digits, '.', ',') or SZ_E (all others), and only when
  // that size was set above zero; any multi-byte character takes SZ.
  double SizeOf(std::string_view c) const {
    if (c.size() == 1) {
      const char b = c[0];
      const bool digit = (b >= '0' && b <= '9') || b == '.' || b == ',';
      const double s = digit ? sizeN : sizeE;
      if (s > 0.0) return s;
    }
    return size;
  }
};

// The punctuation and brackets that YAKUH sets at half width.
bool IsYakuhChar(std::string_view c) {
  static constexpr std::string_view kYakuh =
      "、。，．‘’“”（）〔〕［］｛｝〈〉《》「」『』【】";
  // Every entry of the table is three bytes in UTF-8. A match must therefore start at a multiple
  // of three to be a whole entry rather than the tail of one entry and the head of the next.
  if (c.size() != 3) return false;
  const size_t at = kYakuh.find(c);
  return at != std::string_view::npos && at % 3 == 0;
}

bool IsDigitClass(std::string_view c) {
  return c.size() == 1 && ((c[0] >= '0' && c[0] <= '9') || c[0] == '.' || c[0] == ',');
}

// The length of a text from the pitches of its characters.
double Measured(const State& st, std::string_view text, const EmWidth& em) {
  // Each character adds its em width times its size, or half an em when YAKUH or SUJIH applies to
  // it. The sum is condensed along the line, and CP is added once between each two characters.
  // With a single-byte width of 0.5, SZ=4 and CP=0.125, "ab" gives 0.5*4 + 0.5*4 = 4, plus 0.125,
  // for 4.125.
  double length = 0.0;
  int chars = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharLen(text, i);
    const std::string_view c = text.substr(i, n);
    const bool half = (st.yakuh && IsYakuhChar(c)) || (st.sujih && IsDigitClass(c));
    length += (half ? 0.5 : em(st.font, c)) * st.SizeOf(c);
    ++chars;
    i += n;
  }
  return length * st.AlongRate() + (chars > 1 ? st.cp * (chars - 1) : 0.0);
}

Rect InkOf(const State& st, double x, double y, double length) {
  const double across = st.size * st.AcrossRate();
  // The base point moved to the top-left corner, as the writer moves it.
  const char v = st.bp[0] ? st.bp[0] : (st.Vertical() ? 'T' : 'B');
  const char h = st.bp[1] ? st.bp[1] : (st.Vertical() ? 'C' : 'L');
  // For horizontal BL text at 10,20 with SZ=3 and length 12, top becomes 23 and the box is
  // 10,20..22,23. A vertical line instead hangs down from its top by its length.
  double left = x;
  double top = y;
  if (st.Vertical()) {
    if (h == 'R') left -= across;
    if (h == 'C') left -= across / 2;
    if (v == 'B') top += length;
    if (v == 'M') top += length / 2;
    return Rect{left, top - length, left + across, top};
  }
  if (v == 'B') top += across;
  if (v == 'M') top += across / 2;
  if (h == 'R') left -= length;
  if (h == 'C') left -= length / 2;
  return Rect{left, top - across, left + length, top};
}

std::string Num(double v) {
  char buf[32];
  // Four significant digits: 282.5 prints as 282.5 and 1234.56 as 1235.
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

double Shared(double a1, double a2, double b1, double b2) {
  // Gives the length of the overlap of two intervals, which is zero or negative when they only
  // touch or lie apart.
  return std::min(a2, b2) - std::max(a1, b1);
}

}  // namespace

EmWidth TableEm(double single) {
  // The font name is ignored, and every multi-byte character other than half-width katakana is one
  // em.
  return [single](const std::string&, std::string_view ch) {
    // Half-width katakana (U+FF61..U+FF9F) measure as the single bytes.
    const bool halfKana = ch.size() == 3 && static_cast<unsigned char>(ch[0]) == 0xEF &&
                          ((static_cast<unsigned char>(ch[1]) == 0xBD &&
                            static_cast<unsigned char>(ch[2]) >= 0xA1) ||
                           (static_cast<unsigned char>(ch[1]) == 0xBE &&
                            static_cast<unsigned char>(ch[2]) <= 0x9F));
    return ch.size() == 1 || halfKana ? single : 1.0;
  };
}

InkPage ReadInk(std::string_view page, const EmWidth& em) {
  InkPage out;
  State st;
  int lineNo = 0;
  // Lines end at '\n', and a trailing '\r' is dropped, so CRLF files read the same. lineNo counts
  // every line, tags and other lines included.
  for (size_t start = 0; start < page.size();) {
    size_t end = page.find('\n', start);
    if (end == std::string_view::npos) end = page.size();
    std::string_view l = page.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // Only TA tags touch the state. Other lines that are not text lines, such as HD tags, fall
    // through to the test below and are skipped because they do not start with "T ".
    if (l.size() > 5 && l.substr(0, 4) == "<TA " && l.back() == '>') {
      const std::string_view body = l.substr(4, l.size() - 5);
      const size_t eq = body.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = body.substr(0, eq);
      const std::string_view value = body.substr(eq + 1);
      if (key == "BX") {
        // "x1,y1 x2,y2 BL": two corners.
        const size_t sp = value.find(' ');
        const size_t sp2 = value.find(' ', sp + 1);
        Rect r;
        // A box whose corners do not read is dropped, so the texts that follow stay with the
        // previous box.
        if (sp != std::string_view::npos &&
            Point(value.substr(0, sp), &r.x1, &r.y1) &&
            Point(value.substr(sp + 1, sp2 - sp - 1), &r.x2, &r.y2)) {
          // Corners may come in either order, so they are swapped to make x1,y1 the lower-left
          // corner that Rect expects.
          if (r.x1 > r.x2) std::swap(r.x1, r.x2);
          if (r.y1 > r.y2) std::swap(r.y1, r.y2);
          out.boxes.push_back(r);
        }
      } else {
        st.Tag(key, value);
      }
      continue;
    }
    if (l.size() < 2 || l[0] != 'T' || l[1] != ' ') continue;
    // "T [TC ][TY ][TL=... ]x,y text"
    std::string_view rest = l.substr(2);
    // The prefixes are recognised only in this order: TC, then TY, then a TL group up to its first
    // blank.
    if (rest.substr(0, 3) == "TC ") rest.remove_prefix(3);
    if (rest.substr(0, 3) == "TY ") rest.remove_prefix(3);
    if (rest.substr(0, 3) == "TL=") {
      const size_t sp = rest.find(' ');
      if (sp == std::string_view::npos) continue;
      rest.remove_prefix(sp + 1);
    }
    const size_t sp = rest.find(' ');
    if (sp == std::string_view::npos) continue;
    double x = 0.0;
    double y = 0.0;
    if (!Point(rest.substr(0, sp), &x, &y)) continue;
    const std::string_view text = rest.substr(sp + 1);
    Text t;
    t.line = lineNo;
    // This is the byte offset of the line's start in page. TagsAndTexts uses it to match texts to
    // lines when it builds the file to draw.
    t.first = static_cast<int>(l.data() - page.data());
    t.text = text;
    t.measured = Measured(st, text, em);
    t.size = st.size * st.AlongRate();
    t.vertical = st.Vertical();
    t.across = st.size * st.AcrossRate();
    // A TT value in force replaces the measured length. measured is kept as well, so the squeeze
    // check can compare the two.
    t.length = st.tt > 0.0 ? st.tt : t.measured;
    t.ink = InkOf(st, x, y, t.length);
    // Gives the index of the last box read so far, or -1 before any. Boxes are only ever appended,
    // so the index stays valid.
    t.box = static_cast<int>(out.boxes.size()) - 1;
    out.texts.push_back(std::move(t));
  }
  return out;
}

std::string Describe(const Rect& r) {
  return Num(r.x1) + "," + Num(r.y1) + ".." + Num(r.x2) + "," + Num(r.y2);
}

std::string Describe(const Text& t) {
  return "line " + std::to_string(t.line) + " [" + t.text + "] " + Describe(t.ink);
}

std::vector<std::string> TextOverText(const InkPage& page, double tol) {
  std::vector<std::string> found;
  // Sorted by left edge: a text meets only those that begin before its
  // right edge.
  std::vector<const Text*> order;
  order.reserve(page.texts.size());
  for (const Text& t : page.texts) order.push_back(&t);
  // The sort is stable, so texts with equal left edges keep their page order.
  std::stable_sort(order.begin(), order.end(),
            [](const Text* a, const Text* b) { return a->ink.x1 < b->ink.x1; });
  for (size_t i = 0; i < order.size(); ++i) {
    const Rect& a = order[i]->ink;
    // Later texts start no further left than this one. Once one starts at or beyond a's right edge
    // less tol, none after it can share more than tol along x, so the scan stops there.
    for (size_t j = i + 1; j < order.size() && order[j]->ink.x1 < a.x2 - tol; ++j) {
      const Rect& b = order[j]->ink;
      if (Shared(a.x1, a.x2, b.x1, b.x2) > tol && Shared(a.y1, a.y2, b.y1, b.y2) > tol) {
        // Each pair is reported once, with the text earlier in the file named first, whatever
        // their left edges.
        const Text* first = order[i]->line < order[j]->line ? order[i] : order[j];
        const Text* second = first == order[i] ? order[j] : order[i];
        found.push_back(Describe(*first) + " over " + Describe(*second));
      }
    }
  }
  return found;
}

std::vector<std::string> TextOutsideItsBox(const InkPage& page, double tol) {
  std::vector<std::string> found;
  for (const Text& t : page.texts) {
    // Texts before the first box have no box to be held against, so they are skipped.
    if (t.box < 0) continue;
    const Rect& b = page.boxes[static_cast<size_t>(t.box)];
    if (t.ink.x1 < b.x1 - tol || t.ink.x2 > b.x2 + tol || t.ink.y1 < b.y1 - tol ||
        t.ink.y2 > b.y2 + tol)
      found.push_back(Describe(t) + " outside its box " + Describe(b));
  }
  return found;
}

std::vector<std::string> TextSqueezedPastHalfACharacter(const InkPage& page, double tol) {
  std::vector<std::string> found;
  for (const Text& t : page.texts) {
    // A fitted line may fall short of its measured length by up to half a character plus tol. With
    // SZ=3 and a measured length of 30, a length of 28.5 passes and a length of 28 is reported.
    if (t.measured - t.length > t.size / 2 + tol)
      found.push_back(Describe(t) + " squeezed from " + Num(t.measured));
  }
  return found;
}

}  // namespace pageink
