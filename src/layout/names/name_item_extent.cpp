// The extent of a personal name from its start to its first given-name
// character, measured as the line writer will place the characters, so
// that the given-name item can start where the surname ends; and the
// name's fit, which no line passes further than its characters may close
// up.
#include <string>

#include "control/prg_mode.h"
#include "layout/names/name_item.h"
#include "layout/names/name_layouts.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "measure/pitch_space_code.h"
#include "pagefile/out_file_vusk.h"

namespace {

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";

// Takes the long form's trailing ideographic space off; false when there is none.
bool DropTrailingSpace(std::string& text) {
  if (text.size() < kIdeoSpace.size() ||
      text.compare(text.size() - kIdeoSpace.size(), kIdeoSpace.size(), kIdeoSpace) != 0)
    return false;
  text.resize(text.size() - kIdeoSpace.size());
  return true;
}

int CountUnits(std::string_view text) {
  int n = 0;
  for (size_t pos = 0; pos < text.size(); pos += UnitAt(text, pos).len) ++n;
  return n;
}

// Widths of one unit of a laid-out name at the character size a, before any
// stretch: a character or ideographic space one em, a half-width space half
// an em, a spacing code its value.
struct UnitWidth {
  double width = 0.0;
  bool isChar = false;
};

UnitWidth Measure(std::string_view text, size_t pos, const TextUnit& u, double a) {
  UnitWidth w;
  const std::string_view unit = text.substr(pos, u.len);
  if (u.kind == TextUnit::kSpaceCode) {
    double v = 0.0;
    CalcSpaceCode(u.param, &v, u.codeType);
    w.width = IsAbsoluteSpaceCode(u.codeType) ? v : v * a;
  } else if (unit == " ") {
    w.width = a / 2;
  } else if (unit == kIdeoSpace) {
    w.width = a;
  } else {
    w.width = a;
    w.isChar = true;
  }
  return w;
}

}  // namespace

void CNameItem::DropUnprintedName() {
  // The long form's trailing space (every fit after the first finds it
  // gone) is no part of the name's length: measured, it made a name that
  // fits its box a character too long at the first fit only.
  if (!(m_nFlags & kNameLongForm)) return;
  std::string value = GetValueText();
  if (DropTrailingSpace(value)) PutValue(value.c_str());
}

double CNameItem::CalcNameWidth(std::string& text, double a, double b, double c, int d, int e,
                                int flag) {
  const int type = static_cast<int>(static_cast<unsigned>(flag) >> 16);
  const bool laidOut = (flag & (kNameLaidOut | kNameLongForm)) != 0;
  // The long form's trailing space is not printed.
  if (flag & kNameLongForm) DropTrailingSpace(text);
  if (!laidOut) return 0.0;

  // The stretch of a name set to the fixed length c.
  double q = 1.0;  // scale of every advance
  double p = 0.0;  // gap added after every unit (type 4)
  const bool spread = type == 1 && d < 7 && c != 0.0 && a > 0.0;
  if (spread) {
    q = (c - a) / (6 * a);
  } else if (c != 0.0 && type == 4) {
    const int n = CountUnits(text);
    p = n >= 2 ? (c - b) / (n - 1) : 0.0;
  } else if (c != 0.0 && b > 0.0) {
    q = c / b;
  }

  double extent = 0.0;
  int chars = 0;
  for (size_t pos = 0; pos < text.size();) {
    const TextUnit u = UnitAt(text, pos);
    if (u.len == 0) break;
    const UnitWidth w = Measure(text, pos, u, a);
    pos += u.len;
    if (w.isChar) {
      // A spread name of type 1 has the stretch between its characters,
      // also before the first given-name character, where the walk stops.
      const double between = spread && chars > 0 ? (q - 1) * a : 0.0;
      if (++chars > e) {
        extent += between;
        break;
      }
      if (spread) {
        extent += a + between;
        continue;
      }
    }
    extent += type == 4 ? w.width + p : w.width * q;
  }
  return extent;
}

void CNameItem::SetNameExtent(double extent, char dir) {
  m_dExtent = extent;
  auto* given = dynamic_cast<CStdItem*>(m_pGiven);
  if (!given) return;
  CDblPoint size;
  GetSize(&size);
  if (dir == 'T')
    size.y -= extent;
  else
    size.x -= extent;
  given->SetCurSize(&size);
}

void CNameItem::ApplyNameMetrics(double natural) {
  CdbTxtStyle* style = GetStyle();
  if (!style) return;
  std::string text = GetValueText();
  const double extent = CalcNameWidth(text, style->GetCurSize(), natural, m_dFixedLen,
                                      m_nSurCount + m_nGivCount, m_nSurCount, GetNameFlag());
  if (text.size() != GetValueText().size()) PutValue(text.c_str());
  SetNameExtent(extent, IsTate() ? 'T' : 'Y');
}

int CNameItem::CheckFit(double* size, int* pos) {
  const int start = pos ? *pos : 0;
  const WiderLines wider(*this);
  const int r = CStdItem::CheckFit(size, pos);
  if (r != CLineComposer::kDone && r != CLineComposer::kMaxLines) return r;
  // Set again under the overflow mark (reported, ERRMODE 1000), the name
  // is taken as it comes.
  if (g_PrgMode.m_nOverflowMark != 0 || !CharactersPassTheBox(size, start)) return r;
  if (pos) *pos = start;
  return CLineComposer::kNoFit;
}

bool CNameItem::CharactersPassTheBox(const double* size, int start) {
  const int flag = GetNameFlag();
  CdbTxtStyle* style = GetStyle();
  if (flag == 0 || m_dFixedLen == 0.0 || !style) return false;
  // The em of the name's characters along the line, and what the spaces
  // of a line take of its length as the composer measured it.
  const double em = GetRubyCharSize();
  const std::string& value = GetValueText();
  const int total = m_nSurCount + m_nGivCount;
  // Characters that all stand in the length on one line stand in it on
  // any line: nothing to look at (most names).
  if (em <= 0.0 || total * em <= m_dFixedLen + 1e-6) return false;
  CLineComposer composer(this);
  composer.Setup(CDblPoint(size[0], size[1]), 0);
  const std::string prefix = GetPrefixText();
  int at = start;
  for (;;) {
    const int from = at;
    int end = at;
    const int r = composer.NextLine(value, prefix, &at, &end, 0);
    if (r < 0) return false;
    if (end > from && static_cast<size_t>(end) <= value.size()) {
      const std::string_view line = std::string_view(value).substr(from, end - from);
      const int chars = CountLineChars(line);
      if (SetByOwnCharacters(LineMode(flag, chars < total))) {
        double spaces = 0.0;
        for (size_t i = 0; i < line.size();) {
          const TextUnit u = UnitAt(line, i);
          if (u.len == 0) break;
          if (IsNameSpacing(line, i, u)) spaces += Measure(line, i, u, em).width;
          i += u.len;
        }
        const double over = composer.GetCurLen() - spaces - m_dFixedLen;
        if (over > COutFileVusk::NameCloseUpRoom(em, chars) + 1e-6) return true;
      }
    }
    if (r != CLineComposer::kLine && r != CLineComposer::kNextColumn) return false;
    composer.NextLineStep();
    if (end <= from) return false;
    at = end;
  }
}
