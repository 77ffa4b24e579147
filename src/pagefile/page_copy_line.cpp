// Reading the lines of a page file that is copied into another: which
// drawing line a line is, where its points and radii stand, and which
// blocks it opens and closes. Lines are never changed here; the copier
// rewrites the fields found.
#include <charconv>

#include "pagefile/line_attr_state.h"
#include "pagefile/page_copy_state.h"
#include "pagefile/text_attr_state.h"

namespace pagecopy {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsVertex(char c) { return IsDigit(c) || c == '-' || c == '.'; }

class LineCursor {
 public:
  LineCursor(std::string_view line, CopiedLine& out) : m_s(line), m_out(out) {}

  // Option letters (LC, AC, TC, C, O, R ...) up to the first digit, "-" or
  // the end. A text line's TL group ("TL=a,b ") belongs to the options: its
  // values are no position.
  void SkipOptions(std::size_t from, bool textLine) {
    m_i = from < m_s.size() ? from : m_s.size();
    while (m_i < m_s.size()) {
      const char c = m_s[m_i];
      if (IsDigit(c) || c == '-') return;
      if (textLine && m_s.substr(m_i, 3) == "TL=") {
        const std::size_t blank = m_s.find(' ', m_i);
        m_i = blank == std::string_view::npos ? m_s.size() : blank + 1;
        continue;
      }
      ++m_i;
    }
  }
  void MoveTo(std::size_t pos) { m_i = pos < m_s.size() ? pos : m_s.size(); }

  // A number after blanks, tabs and commas: "-", digits and points.
  bool ReadNumber(std::size_t& begin, std::size_t& end, double& value) {
    while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t' || m_s[m_i] == ',')) ++m_i;
    begin = m_i;
    if (m_i < m_s.size() && m_s[m_i] == '-') ++m_i;
    while (m_i < m_s.size() && (IsDigit(m_s[m_i]) || m_s[m_i] == '.')) ++m_i;
    end = m_i;
    value = FieldNumber(m_s.substr(begin, end - begin));
    return end > begin;
  }

  // A point: a number and, when a comma follows, a second one (0 when
  // missing). A point without any number is no field.
  bool ReadPoint() {
    std::size_t b = 0, e = 0, b2 = 0, e2 = 0;
    double x = 0.0, y = 0.0;
    if (!ReadNumber(b, e, x)) return false;
    if (m_i < m_s.size() && m_s[m_i] == ',') {
      ++m_i;
      if (ReadNumber(b2, e2, y)) e = e2;
      else e = m_i;
    }
    Add(CopiedLine::kPoint, b, e, x, y);
    return true;
  }

  bool ReadRadius() {
    std::size_t b = 0, e = 0;
    double r = 0.0;
    if (!ReadNumber(b, e, r)) return false;
    Add(CopiedLine::kRadius, b, e, r, r);
    return true;
  }

 private:
  void Add(CopiedLine::FieldKind kind, std::size_t b, std::size_t e, double x, double y) {
    if (m_out.nFields >= CopiedLine::kMaxFields) return;
    CopiedLine::Field& f = m_out.fields[m_out.nFields++];
    f.begin = b;
    f.end = e;
    f.kind = kind;
    f.x = x;
    f.y = y;
  }

  std::string_view m_s;
  CopiedLine& m_out;
  std::size_t m_i = 0;
};

// A block head ("PL ...") or its end ("PLEND").
bool OpensOrCloses(std::string_view line, std::string_view letters, int bit, int& blockBits) {
  if (!line.starts_with(letters)) return false;
  if (line.substr(letters.size()).starts_with("END"))
    blockBits &= ~bit;
  else
    blockBits |= bit;
  return true;
}

void ReadTag(std::string_view line, CopiedLine& out) {
  static constexpr std::string_view kPSize = "<HD PSIZE=";
  if (!line.starts_with(kPSize)) {
    out.result = CopiedLine::kTag;
    return;
  }
  out.result = CopiedLine::kPageSize;
  CopiedLine scratch;
  LineCursor cur(line, scratch);
  cur.MoveTo(kPSize.size());
  std::size_t b = 0, e = 0;
  cur.ReadNumber(b, e, out.w);
  cur.ReadNumber(b, e, out.h);
}

}  // namespace

double FieldNumber(std::string_view text) {
  double v = 0.0;
  const char* p = text.data();
  const char* end = p + text.size();
  // from_chars takes no leading point: ".5" and "-.5" are read as 0.5, -0.5.
  std::string buf;
  if (p < end && (*p == '.' || (*p == '-' && p + 1 < end && p[1] == '.'))) {
    buf.assign(text);
    buf.insert(buf[0] == '-' ? 1 : 0, "0");
    p = buf.data();
    end = p + buf.size();
  }
  auto r = std::from_chars(p, end, v, std::chars_format::fixed);
  return r.ec == std::errc() ? v : 0.0;
}

void ReadCopiedLine(std::string_view s, int& blockBits, CopiedLine& out) {
  out.result = CopiedLine::kDrawing;
  out.nFields = 0;
  if (s.empty()) return;
  LineCursor cur(s, out);
  auto points = [&](std::size_t from, bool textLine, int n) {
    cur.SkipOptions(from, textLine);
    for (int i = 0; i < n; ++i)
      if (!cur.ReadPoint()) break;
  };
  const char second = s.size() > 1 ? s[1] : '\0';
  switch (s[0]) {
    case 'A':
      if (second == 'T') {
        OpensOrCloses(s, "AT", kCopyAt, blockBits);
        if (blockBits & kCopyAt) points(2, false, 2);
      } else if (second == 'R' || second == ' ' || second == '\0') {
        points(2, false, 1);
        if (out.nFields == 1) cur.ReadRadius();
      }
      return;
    case 'B':
      if (second == 'Z') OpensOrCloses(s, "BZ", kCopyBz, blockBits);
      return;
    case 'C':
      // Clip groups (CS ... CEND) are copied as they stand.
      if (second == 'S' || second == 'E') return;
      points(1, false, 1);
      if (out.nFields == 1) cur.ReadRadius();
      return;
    case 'E':
      points(second == 'A' ? 2 : 1, false, 1);
      return;
    case 'I':
      if (second == 'N' || second == 'F' || second == 'P') {
        cur.MoveTo(2);
        cur.ReadPoint();
      }
      return;
    case 'L':
      points(1, false, 2);
      return;
    case 'M':
      if (second == 'T') {
        OpensOrCloses(s, "MT", kCopyMt, blockBits);
        if (blockBits & kCopyMt) points(2, false, 1);
      }
      return;
    case 'P':
      if (second == 'L') {
        OpensOrCloses(s, "PL", kCopyPolygon, blockBits);
      } else if (second == 'H') {
        cur.MoveTo(2);
        cur.ReadPoint();
      }
      // Other P lines are read by the converter and drawn by nobody.
      return;
    case 'R':
      if (second == 'T') {
        OpensOrCloses(s, "RT", kCopyRect, blockBits);
        return;
      }
      break;
    case 'S':
      if (second == 'P') {
        OpensOrCloses(s, "SP", kCopySp, blockBits);
        return;
      }
      break;
    case 'T':
      points(1, true, 1);
      return;
    default:
      break;
  }
  if ((blockBits & (kCopyPolygon | kCopyRect)) && StartsVertex(s[0])) {
    cur.MoveTo(0);
    cur.ReadPoint();
  } else if ((blockBits & (kCopyBz | kCopySp)) && StartsVertex(s[0])) {
    cur.MoveTo(0);
    for (int i = 0; i < 4; ++i)
      if (!cur.ReadPoint()) break;
  } else if (blockBits & kCopyMt) {
    // Lines of a text block are text.
  } else if (s[0] == '<') {
    ReadTag(s, out);
  }
}

void NoteStatedTag(std::string_view tag, bool tlMode, CopyMarks& marks) {
  struct Key {
    std::string_view group;
    std::string_view key;
    uint32_t ta;
    uint32_t la;
  };
  static constexpr Key kKeys[] = {
      {"TA", "F", kTaF, 0},          {"TA", "K", kTaK, 0},
      {"TA", "CH", kTaCh, 0},        {"TA", "SL", kTaSl, 0},
      {"TA", "BP", kTaBp, 0},        {"TA", "SZ", kTaSz, 0},
      {"TA", "RA", kTaRa, 0},        {"TA", "TT", kTaTt, 0},
      {"TA", "CL", kTaCl, 0},        {"TA", "KANA", kTaKana, 0},
      {"TA", "YAKUH", kTaYakuh, 0},  {"TA", "SUJIH", kTaSujih, 0},
      {"TA", "F_E", kTaFontE, 0},    {"TA", "F_N", kTaFontN, 0},
      {"TA", "SZ_E", kTaSizeE, 0},   {"TA", "SZ_N", kTaSizeN, 0},
      {"TA", "CP", kTaCp, 0},        {"LA", "W", 0, kLaW},
      {"LA", "T", 0, kLaT},          {"LA", "CL", 0, kLaCl},
      {"AA", "CL", 0, kAaCl},
  };
  // "<GG KEY=value>": the group and the key.
  if (tag.size() < 5 || tag[3] != ' ') return;
  const std::string_view group = tag.substr(1, 2);
  const std::size_t eq = tag.find('=', 4);
  if (eq == std::string_view::npos) return;
  const std::string_view key = tag.substr(4, eq - 4);
  if (group == "TA" && key == "NC") {
    marks.nc = true;
    return;
  }
  for (const Key& k : kKeys) {
    if (k.key != key || k.group != group) continue;
    uint32_t ta = k.ta;
    // In top-left mode the file states its base point once, as TL.
    if (ta == kTaBp && tlMode) ta = kTaBpTl;
    marks.ta |= ta;
    marks.la |= k.la;
    return;
  }
}

}  // namespace pagecopy
