// The extent of a personal name from its start to its first given-name
// character, measured as the line writer will place the characters, so
// that the given-name item can start where the surname ends.
#include <string>

#include "layout/names/name_item.h"
#include "layout/names/name_layouts.h"
#include "layout/text/cdb_txt_style.h"
#include "measure/pitch_space_code.h"

namespace {

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";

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

double CNameItem::CalcNameWidth(std::string& text, double a, double b, double c, int d, int e,
                                int flag) {
  const int type = static_cast<int>(static_cast<unsigned>(flag) >> 16);
  const bool laidOut = (flag & (kNameLaidOut | kNameLongForm)) != 0;
  if (flag & kNameLongForm) {
    // The long form's trailing space only pads the measure; it is not
    // printed.
    if (text.size() >= kIdeoSpace.size() &&
        text.compare(text.size() - kIdeoSpace.size(), kIdeoSpace.size(), kIdeoSpace) == 0)
      text.resize(text.size() - kIdeoSpace.size());
  }
  if (!laidOut) return 0.0;

  // The stretch of a name set to the fixed length c.
  double q = 1.0;  // scale of every advance
  double p = 0.0;  // gap added after every unit (type 4)
  if (c != 0.0) {
    if (type == 1) {
      if (d < 7 && a > 0.0) q = (c - a) / (6 * a);
    } else if (type == 4) {
      const int n = CountUnits(text);
      p = n >= 2 ? (c - b) / (n - 1) : 0.0;
    } else if (b > 0.0) {
      q = c / b;
    }
  }

  double extent = 0.0;
  int chars = 0;
  for (size_t pos = 0; pos < text.size();) {
    const TextUnit u = UnitAt(text, pos);
    if (u.len == 0) break;
    const UnitWidth w = Measure(text, pos, u, a);
    pos += u.len;
    if (w.isChar) {
      if (++chars > e) {
        // The first given-name character: in a spread name of type 1 the
        // stretch between characters stands before it.
        if (type == 1 && c != 0.0 && chars > 1) extent += (q - 1) * a;
        break;
      }
      if (type == 1 && c != 0.0) {
        extent += a + (chars > 1 ? (q - 1) * a : 0.0);
        continue;
      }
    }
    if (type == 4)
      extent += w.width + p;
    else if (type == 1 && c != 0.0)
      extent += w.width * q;  // spaces and codes of a spread name
    else
      extent += w.width * q;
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
