// Character-placed text lines: the line of a personal name, written as one
// run or placed character by character so that it fills a given length,
// with the centre of every character reported for the ruby that follows.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "control/prg_mode.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_char.h"
#include "measure/pitch_space_code.h"
#include "pagefile/out_file_vusk.h"

namespace {

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";   // spacing
constexpr std::string_view kNameSpace = "\xEF\xBC\xBE";   // ＾, a space of the name itself
constexpr std::string_view kPlaceholder = "\xEF\xBF\xA5";  // ￥

enum : int {
  kPlaceEach = 0x1,
  kFitAlong = 0x2,
  kFitLength = 0x4,
};
enum : int { kSpreadMode = 1, kSpacedMode = 4, kFitMode = 10 };

// Width of a spacing code: in em of the character size, or in millimetres
// for the absolute codes.
struct CodeWidth {
  double value = 0.0;
  bool absolute = false;
};

CodeWidth DecodeCode(const TextUnit& u) {
  CodeWidth w;
  CalcSpaceCode(u.param, &w.value, u.codeType);
  w.absolute = IsAbsoluteSpaceCode(u.codeType);
  return w;
}

}  // namespace

// Places the characters of one name line for WriteTextLine.
class NameLineWriter {
 public:
  NameLineWriter(COutFileVusk& w, std::vector<CDblPoint>& points, std::vector<size_t>* offsets)
      : m_w(w), m_t(w.m_TextAttr), m_points(points), m_offsets(offsets), m_tate(m_t.IsTate()) {
    const double hExt = m_t.m_dSize * (m_t.m_cChKind == 'C' ? m_t.m_dChRate : 1.0);
    const double vExt = m_t.m_dSize * (m_t.m_cChKind == 'H' ? m_t.m_dChRate : 1.0);
    m_along = m_tate ? vExt : hExt;
    m_across = m_tate ? hExt : vExt;
    m_v = w.BpVertical();
    m_h = w.BpHorizontal();
    m_points.clear();
    if (m_offsets) m_offsets->clear();
  }

  int Write(double x, double y, std::string_view text, double size, double length, int count,
            int mode, const std::vector<std::string>* subst);

 private:
  // Position along the writing direction and across it.
  double Along() const { return m_tate ? m_y : m_x; }
  void SetAlong(double pos) { (m_tate ? m_y : m_x) = pos; }
  // Vertical text runs downward.
  void Advance(double& pos, double by) const { pos += m_tate ? -by : by; }
  double Cross() const {
    if (m_tate) return m_h == 'C' ? m_x + m_across / 2 : (m_h == 'L' ? m_x + m_across : 0.0);
    return m_v == 'M' ? m_y + m_across / 2 : (m_v == 'B' ? m_y + m_across : 0.0);
  }
  void AddCentres(double start, double step, int count);
  // Writes ch, the character at byte offset at of the text, at pos.
  void PutChar(double pos, std::string_view ch, size_t at);
  void MoveToTopLeft(double len);
  void WriteBasePoint(char v, char h);

  void WriteRun(std::string_view text, double length, int count);
  void WriteSpread(std::string_view text, double rate);
  void WriteSpaced(std::string_view text, double gap);
  double WriteSpacedCodes(std::string_view text, double length,
                          const std::vector<std::string>* subst);
  void WriteTateName(std::string_view text, double length, int count);

  COutFileVusk& m_w;
  TextAttrState& m_t;
  std::vector<CDblPoint>& m_points;
  std::vector<size_t>* m_offsets;  // the characters' offsets, when asked for
  const bool m_tate;
  double m_along = 0.0;
  double m_across = 0.0;
  char m_v = 0;  // base point letters in force for the placement
  char m_h = 0;
  double m_x = 0.0;
  double m_y = 0.0;
  size_t m_nextSubst = 0;
};

void NameLineWriter::AddCentres(double start, double step, int count) {
  const double cross = Cross();
  double pos = start;
  for (int k = 0; k < count; ++k) {
    double centre = m_tate ? pos - m_along / 2 : pos + m_along / 2;
    m_points.push_back(m_tate ? CDblPoint(cross, centre) : CDblPoint(centre, cross));
    Advance(pos, step);
  }
}

void NameLineWriter::PutChar(double pos, std::string_view ch, size_t at) {
  std::string& line = m_w.m_line;
  line.clear();
  if (m_tate)
    m_w.AppendTextHead(line, m_x, pos, nullptr, 0);
  else
    m_w.AppendTextHead(line, pos, m_y, nullptr, 0);
  COutFileVusk::AppendSafeText(line, ch == kNameSpace ? kIdeoSpace : ch);
  m_w.PutLine(line);
  AddCentres(pos, 0.0, 1);
  if (m_offsets) m_offsets->push_back(at);
}

void NameLineWriter::MoveToTopLeft(double len) {
  if (m_v == 'T' && m_h == 'L') return;
  if (!m_tate) {
    if (m_v == 'B') m_y += m_across;
    else if (m_v == 'M') m_y += m_across / 2;
    if (m_h == 'R') m_x -= len;
    else if (m_h == 'C') m_x -= len / 2;
  } else {
    if (m_h == 'R') m_x -= m_across;
    else if (m_h == 'C') m_x -= m_across / 2;
    if (m_v == 'B') m_y += len;
    else if (m_v == 'M') m_y += len / 2;
  }
  // The anchor is the top-left corner now; the placement below must not
  // move it a second time.
  m_v = 'T';
  m_h = 'L';
}

// Stores the base point without marking it pending, so that the next
// setting of the text's own base point writes its tag again.
void NameLineWriter::WriteBasePoint(char v, char h) {
  m_t.m_cBasePos[0] = v;
  m_t.m_cBasePos[1] = h;
  std::string& line = m_w.m_line;
  line.assign("<TA BP=");
  line += v;
  line += h;
  line += '>';
  m_w.PutLine(line);
}

int NameLineWriter::Write(double x, double y, std::string_view text, double size, double length,
                          int count, int mode, const std::vector<std::string>* subst) {
  m_x = x;
  m_y = y;
  // A NUL ends the text, as in every text line.
  text = text.substr(0, text.find('\0'));
  const int spacing = static_cast<int>(static_cast<unsigned>(mode) >> 16);
  const double natural = size;

  double rate = 1.0;
  double gap = 0.0;
  if ((mode & (kPlaceEach | kFitAlong)) && length != 0.0) {
    switch (spacing) {
      case kSpreadMode:
        if (count < 7 && m_along > 0.0) rate = (length - m_along) / (m_along * 6);
        size = length;
        break;
      case kSpacedMode: {
        int n = 0;
        for (size_t pos = 0; pos < text.size(); pos += UnitAt(text, pos).len) ++n;
        gap = n >= 2 ? (length - size) / (n - 1) : 0.0;
        size = length;
        break;
      }
      case kFitMode: mode |= kFitLength; break;
      default: size = length; break;
    }
  }

  if (mode & kFitLength) {
    m_w.SetTaTt('T', length, size);
    mode &= ~kPlaceEach;
  } else if (mode & kFitAlong) {
    // The long form fills the length it is given (its box), as the other
    // layouts do, never an em past it; without one it keeps its own length:
    // its trailing space is not printed, and was not measured.
    length = length != 0.0 ? length : natural;
    m_w.SetTaTt('T', length, natural);
    mode &= ~kPlaceEach;
    double star = 0.0;
    if (g_OpenTypeTbl.GetStarValue(m_t.m_strFont.c_str(), &star) && star != 0.0) {
      WriteTateName(text, length, count);
      return 0;
    }
  }

  if (m_t.IsTlMode()) MoveToTopLeft((mode & kPlaceEach) || length == 0.0 ? size : length);
  m_y += g_PrgMode.m_dTextYAdj;
  // The shape is forgotten so that the next shape setting is written.
  m_t.m_cChKind = 0;
  m_t.m_dChRate = 0.1;

  if (!(mode & kPlaceEach)) {
    WriteRun(text, length != 0.0 ? length : size, count);
    return 0;
  }

  m_w.WriteTaTtOff();
  if (m_tate) {
    if (m_v == 'B') m_y += size;
    else if (m_v == 'M') m_y += size / 2;
    m_v = 'T';
  } else {
    if (m_h == 'R') m_x -= size;
    else if (m_h == 'C') m_x -= size / 2;
    m_h = 'L';
  }
  if (!m_t.IsTlMode()) WriteBasePoint(m_v, m_h);
  m_points.emplace_back(Along(), size);
  switch (spacing) {
    case kSpreadMode: WriteSpread(text, rate); break;
    case kSpacedMode: WriteSpaced(text, gap); break;
    default: {
      const double used = WriteSpacedCodes(text, length, subst);
      m_points.front().y = used;
      break;
    }
  }
  return 0;
}

// The whole line as one text run; the centres are those of count
// characters spread evenly over the length.
void NameLineWriter::WriteRun(std::string_view text, double length, int count) {
  std::string& line = m_w.m_line;
  line.clear();
  m_w.AppendTtTag(line);
  m_w.AppendTextHead(line, m_x, m_y, nullptr, 0);
  std::string body(text);
  for (size_t pos = 0; (pos = body.find(kNameSpace, pos)) != std::string::npos;
       pos += kIdeoSpace.size())
    body.replace(pos, kNameSpace.size(), kIdeoSpace);
  COutFileVusk::AppendSafeText(line, body);
  m_w.PutLine(line);

  double start = Along();
  const char letter = m_tate ? m_v : m_h;
  if (m_tate)
    start += letter == 'B' ? length : (letter == 'M' ? length / 2 : 0.0);
  else
    start -= letter == 'R' ? length : (letter == 'C' ? length / 2 : 0.0);
  m_points.emplace_back(start, length);
  const double step = count >= 2 ? m_along + (length - count * m_along) / (count - 1) : m_along;
  AddCentres(start, step, count);
  if (m_offsets) {
    // The centres stand for the name's characters in their order; spaces
    // and spacing codes between them are none.
    for (size_t i = 0; i < text.size() && m_offsets->size() < static_cast<size_t>(count);) {
      const TextUnit u = UnitAt(text, i);
      const std::string_view unit = text.substr(i, u.len);
      if (u.kind != TextUnit::kSpaceCode && unit != " " && unit != kIdeoSpace)
        m_offsets->push_back(i);
      i += u.len;
    }
  }
}

// Spacing mode 1: every space and spacing code widened by rate, and each
// character after the first moved on by the same widening of its em.
void NameLineWriter::WriteSpread(std::string_view text, double rate) {
  const double extra = (rate - 1.0) * m_along;
  double pos = Along();
  int written = 0;
  for (size_t i = 0; i < text.size();) {
    const TextUnit u = UnitAt(text, i);
    const std::string_view unit = text.substr(i, u.len);
    i += u.len;
    if (u.kind == TextUnit::kSpaceCode) {
      CodeWidth w = DecodeCode(u);
      Advance(pos, (w.absolute ? w.value : w.value * m_along) * rate);
    } else if (unit == " ") {
      Advance(pos, m_along / 2 * rate);
    } else if (unit == kIdeoSpace) {
      Advance(pos, m_along * rate);
    } else {
      if (written++ > 0) Advance(pos, extra);
      PutChar(pos, unit, i - u.len);
      Advance(pos, m_along);
    }
  }
}

// Spacing mode 4: every unit, spaces included, one em plus gap further.
void NameLineWriter::WriteSpaced(std::string_view text, double gap) {
  const double step = m_along + gap;
  double pos = Along();
  for (size_t i = 0; i < text.size();) {
    const TextUnit u = UnitAt(text, i);
    const std::string_view unit = text.substr(i, u.len);
    i += u.len;
    if (u.kind != TextUnit::kSpaceCode && unit != kIdeoSpace) PutChar(pos, unit, i - u.len);
    Advance(pos, step);
  }
}

// General spacing: characters at their width, and every space and spacing
// code stretched alike so that the line fills length (at its own width
// when length is 0). A line whose characters alone pass the length (a fit
// within its tolerance) has no room for spaces: they take none, never a
// negative width that would set a character over the one before it, and
// the characters move closer alike, so that the line ends at the length,
// but never closer than NameCloseUpRoom lets them: a line passing further
// (the name's fit reports it) passes its end rather than set its
// characters over each other.
// Returns the length from the start to the end of the last character.
double NameLineWriter::WriteSpacedCodes(std::string_view text, double length,
                                        const std::vector<std::string>* subst) {
  const char* font = m_t.m_strFont.c_str();
  // Width of a space in ems of the character size, 0 for a character.
  auto spaceEm = [&](const TextUnit& u, std::string_view unit) {
    if (u.kind == TextUnit::kSpaceCode) {
      CodeWidth w = DecodeCode(u);
      return w.absolute ? (m_along > 0.0 ? w.value / m_along : 0.0) : w.value;
    }
    if (unit == kIdeoSpace) return 1.0;
    if (unit == " ") return 0.5;
    return 0.0;
  };
  auto isSpace = [&](const TextUnit& u, std::string_view unit) {
    return u.kind == TextUnit::kSpaceCode || unit == kIdeoSpace || unit == " ";
  };
  auto charEm = [&](const TextUnit& u, size_t i) {
    if (u.kind == TextUnit::kMultiByte) return IsHalfWidthKana(text.substr(i, u.len)) ? 0.5 : 1.0;
    double pitch = 0.0;
    size_t len = 0;
    GetCharPitch(text, i, font, 0, &pitch, &len);
    return pitch;
  };

  double unitWidth = m_along;
  double closer = 0.0;  // taken off the advance after every character but the last
  if (length != 0.0) {
    double units = 0.0, chars = 0.0;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
      const TextUnit u = UnitAt(text, i);
      const std::string_view unit = text.substr(i, u.len);
      if (isSpace(u, unit)) {
        units += spaceEm(u, unit);
      } else {
        chars += charEm(u, i);
        ++count;
      }
      i += u.len;
    }
    if (units > 0.0) unitWidth = std::max((length - chars * m_along) / units, 0.0);
    const double over = chars * m_along + units * unitWidth - length;
    if (over > 1e-9 && count >= 2)
      closer = std::min(over, COutFileVusk::NameCloseUpRoom(m_along, count)) / (count - 1);
  }

  const double start = Along();
  double pos = start;
  double end = start;
  for (size_t i = 0; i < text.size();) {
    const TextUnit u = UnitAt(text, i);
    const std::string_view unit = text.substr(i, u.len);
    if (isSpace(u, unit)) {
      Advance(pos, spaceEm(u, unit) * unitWidth);
    } else {
      if (unit == kPlaceholder && subst && m_nextSubst < subst->size())
        PutChar(pos, (*subst)[m_nextSubst++], i);
      else
        PutChar(pos, unit, i);
      Advance(pos, charEm(u, i) * m_along);
      end = pos;
      Advance(pos, -closer);
    }
    i += u.len;
  }
  return m_tate ? start - end : end - start;
}

// Fonts with a star value: the characters spread evenly over the length,
// anchored at the top (vertical) or the baseline (horizontal) on the left.
// The anchor moves with the base point across the line too, so that the
// characters stand where the line stood: a vertical line set from its
// right edge does not move a character to the right.
void NameLineWriter::WriteTateName(std::string_view text, double length, int count) {
  const double step = count >= 2 ? m_along + (length - count * m_along) / (count - 1) : m_along;
  if (m_tate) {
    if (m_v == 'B') m_y += length;
    else if (m_v == 'M') m_y += length / 2;
    if (m_h == 'R') m_x -= m_across;
    else if (m_h == 'C') m_x -= m_across / 2;
    m_v = 'T';
    m_h = 'L';
  } else {
    if (m_h == 'R') m_x -= length;
    else if (m_h == 'C') m_x -= length / 2;
    if (m_v == 'T') m_y -= m_across;
    else if (m_v == 'M') m_y -= m_across / 2;
    m_v = 'B';
    m_h = 'L';
  }
  WriteBasePoint(m_v, m_h);
  double pos = Along();
  m_points.emplace_back(pos, length);
  for (size_t i = 0; i < text.size();) {
    const TextUnit u = UnitAt(text, i);
    const std::string_view unit = text.substr(i, u.len);
    i += u.len;
    if (u.kind == TextUnit::kSpaceCode || unit == " " || unit == kIdeoSpace) continue;
    PutChar(pos, unit, i - u.len);
    Advance(pos, step);
  }
}

double COutFileVusk::NameCloseUpRoom(double along, int count) {
  if (count < 2) return 0.0;
  return std::min(along / 2, along / 10 * (count - 1));
}

int COutFileVusk::WriteTextLine(double x, double y, std::string_view text, double size,
                                double length, int count, std::vector<CDblPoint>& points,
                                int mode, const std::vector<std::string>* subst,
                                std::vector<size_t>* charOffsets) {
  NameLineWriter writer(*this, points, charOffsets);
  return writer.Write(x, y, text, size, length, count, mode, subst);
}
