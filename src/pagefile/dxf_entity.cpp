#include "pagefile/dxf_entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "geometry/cmyk_color.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "util/number_util.h"

namespace {

// Names are compared without the blanks some writers pad them with.
std::string_view Name(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

int EntityKind(std::string_view name) {
  static const struct {
    std::string_view name;
    int kind;
  } kEntities[] = {
      {"LINE", CDxfEntity::kLine},     {"ARC", CDxfEntity::kArc},       {"CIRCLE", CDxfEntity::kCircle},
      {"TRACE", CDxfEntity::kTrace},   {"TEXT", CDxfEntity::kText},     {"SECTION", CDxfEntity::kSection},
      {"ENDSEC", CDxfEntity::kEndSec}, {"EOF", CDxfEntity::kEof},
  };
  for (const auto& e : kEntities)
    if (e.name == name) return e.kind;
  return CDxfEntity::kNone;
}

}  // namespace

void CDxfEntity::SetBoxSize(const CDblPoint* size) {
  if (size) m_BoxSize = *size;
}

void CDxfEntity::SetOrigin(const CDblPoint* origin) {
  if (origin) m_Origin = *origin;
}

double CDxfEntity::Coord(std::string_view value, double extMin, double origin) const {
  const double v = StrToDbl(value);
  return m_bInEntities ? (v - extMin) * m_dScale + origin : v;
}

int CDxfEntity::SetGroup(int code, std::string_view value) {
  if (code == 0 || code == 2 || code == 9) {
    // Whatever this pair starts, it ends the entry before it.
    m_nPrevKind = m_nKind;
    const std::string_view name = Name(value);
    int kind = kNone;
    if (code == 0) {
      kind = EntityKind(name);
      // The symbols that the BLOCKS section defines are drawn only where
      // ENTITIES inserts them, which the reader does not follow: never at
      // their own coordinates. The section's end ends it.
      if (kind == kEndSec || kind == kEof)
        m_bInBlocks = false;
      else if (m_bInBlocks)
        kind = kNone;
    } else if (code == 2) {
      if (name == "HEADER") {
        kind = kHeader;
      } else if (name == "ENTITIES") {
        kind = kEntities;
        m_bInEntities = true;
        // A drawing without header extents (a header without them, or no
        // header) is fitted by its entities' extents, on both axes.
        if (!m_bHasExtents) {
          m_bWantX = m_bWantY = true;
          m_ExtMin.SetXY(0.0, 0.0);
          m_dScale = 1.0;
        }
      } else if (name == "BLOCKS" && m_nKind == kSection) {
        m_bInBlocks = true;
      }
    } else if (name == "$EXTMIN") {
      kind = kExtMin;
    } else if (name == "$EXTMAX") {
      kind = kExtMax;
    }
    m_nKind = kind;
    return kind == kNone ? -1 : 0;
  }
  // The groups of an entry the reader does not handle change nothing.
  if (m_nKind == kNone) return -1;
  switch (code) {
    case 1:
      m_strText.assign(value);
      return 0;
    case 6:
      m_strLineType.assign(value);
      return 0;
    case 8:
      m_strLayer.assign(value);
      return 0;
    case 10:
    case 11:
    case 12:
    case 13:
      m_dX[code - 10] = Coord(value, m_ExtMin.x, m_Origin.x);
      return 0;
    case 20:
    case 21:
    case 22:
    case 23:
      m_dY[code - 20] = Coord(value, m_ExtMin.y, m_Origin.y);
      if (m_nKind == kText) m_dY[code - 20] -= g_PrgMode.m_dTextYAdj;
      return 0;
    case 40:
      m_dRadius = StrToDbl(value) * m_dScale;
      return 0;
    case 50:
      m_dAngle1 = StrToDbl(value);
      return 0;
    case 51:
      m_dAngle2 = StrToDbl(value);
      return 0;
    default:
      return -1;
  }
}

// The header's extents. An axis without width (minimum at or above the
// maximum: turned inside out, or the zeros some writers leave) has none: the
// entities give them, before the first is drawn; until then that axis keeps
// its coordinates.
void CDxfEntity::TakeExtents() {
  m_bHasExtents = true;
  m_ExtMax.SetXY(m_dX[0], m_dY[0]);
  m_bWantX = !(m_ExtMax.x > m_ExtMin.x);
  m_bWantY = !(m_ExtMax.y > m_ExtMin.y);
  if (!WantsEntityExtents()) {
    FitExtents(m_ExtMin, m_ExtMax);
    return;
  }
  if (m_bWantX) m_ExtMin.x = 0.0;
  if (m_bWantY) m_ExtMin.y = 0.0;
  m_dScale = 1.0;
}

void CDxfEntity::TakeEntityExtents(const CDblPoint& lo, const CDblPoint& hi) {
  CDblPoint min = m_ExtMin;
  CDblPoint max = m_ExtMax;
  // An axis without any entity has no extent: its coordinates stay.
  if (m_bWantX) {
    const bool any = lo.x <= hi.x;
    min.x = any ? lo.x : 0.0;
    max.x = any ? hi.x : 0.0;
  }
  if (m_bWantY) {
    const bool any = lo.y <= hi.y;
    min.y = any ? lo.y : 0.0;
    max.y = any ? hi.y : 0.0;
  }
  m_bWantX = m_bWantY = false;
  FitExtents(min, max);
}

// The scale that fits the extents lo..hi into the box. An axis without
// extent has no say; without any extent the drawing keeps its size.
void CDxfEntity::FitExtents(const CDblPoint& lo, const CDblPoint& hi) {
  m_ExtMin = lo;
  const double w = hi.x - lo.x;
  const double h = hi.y - lo.y;
  const double sx = w > 0.0 ? m_BoxSize.x / w : 0.0;
  const double sy = h > 0.0 ? m_BoxSize.y / h : 0.0;
  // An axis without extent (or with one too small to divide by) has no say.
  const bool useX = w > 0.0 && std::isfinite(sx);
  const bool useY = h > 0.0 && std::isfinite(sy);
  double scale = 1.0;
  if (useX && useY)
    scale = sx < sy ? sx : sy;
  else if (useX)
    scale = sx;
  else if (useY)
    scale = sy;
  m_dScale = scale == 0.0 ? 1.0 : scale;
  if (g_PrgMode.m_cDataChk & 1) {
    static const std::string range = AnsiText("範囲=");
    static const std::string scaleWord = AnsiText("尺度=");
    std::string line = range + DblToStr4(lo.x) + ',' + DblToStr4(lo.y) + ' ' + DblToStr4(hi.x) +
                       ',' + DblToStr4(hi.y) + "::" + scaleWord + DblToStr4(sx) + ',' +
                       DblToStr4(sy) + ',' + DblToStr4(m_dScale);
    DataCheckLog(line.c_str());
  }
}

namespace {

void Widen(CDblPoint* lo, CDblPoint* hi, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  lo->SetXY(std::min(lo->x, x), std::min(lo->y, y));
  hi->SetXY(std::max(hi->x, x), std::max(hi->y, y));
}

// An arc drawn counter-clockwise from angle a1 to a2 (degrees): its ends
// and the quadrant points it passes.
void WidenByArc(CDblPoint* lo, CDblPoint* hi, double cx, double cy, double r, double a1,
                double a2) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  double from = std::fmod(a1, 360.0);
  if (from < 0.0) from += 360.0;
  double sweep = std::fmod(a2 - a1, 360.0);
  if (sweep < 0.0) sweep += 360.0;
  if (!std::isfinite(from) || !std::isfinite(sweep) || sweep == 0.0) sweep = 360.0;
  if (!std::isfinite(from)) from = 0.0;
  Widen(lo, hi, cx + r * std::cos(from * kDeg), cy + r * std::sin(from * kDeg));
  Widen(lo, hi, cx + r * std::cos((from + sweep) * kDeg), cy + r * std::sin((from + sweep) * kDeg));
  static const double kQuadrant[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int q = 0; q < 4; ++q) {
    double to = std::fmod(90.0 * q - from, 360.0);
    if (to < 0.0) to += 360.0;
    if (to <= sweep) Widen(lo, hi, cx + r * kQuadrant[q][0], cy + r * kQuadrant[q][1]);
  }
}

}  // namespace

void CDxfEntity::AddExtentsOf(CDblPoint* lo, CDblPoint* hi) const {
  switch (m_nPrevKind) {
    case kLine:
      Widen(lo, hi, m_dX[0], m_dY[0]);
      Widen(lo, hi, m_dX[1], m_dY[1]);
      break;
    case kArc:
      WidenByArc(lo, hi, m_dX[0], m_dY[0], std::fabs(m_dRadius), m_dAngle1, m_dAngle2);
      break;
    case kCircle: {
      const double r = std::fabs(m_dRadius);
      Widen(lo, hi, m_dX[0] - r, m_dY[0] - r);
      Widen(lo, hi, m_dX[0] + r, m_dY[0] + r);
      break;
    }
    case kTrace:
      for (int i = 0; i < 4; ++i) Widen(lo, hi, m_dX[i], m_dY[i]);
      break;
    case kText:
      // Its insertion point and its height above; its width is the font's.
      Widen(lo, hi, m_dX[0], m_dY[0]);
      Widen(lo, hi, m_dX[0], m_dY[0] + m_dRadius);
      break;
    default:
      break;
  }
}

int CDxfEntity::Emit(COutFileVusk* out) {
  int r = 0;
  const int kind = m_nPrevKind;
  if (kind == kLine || kind == kArc || kind == kCircle) {
    if (m_strLineType.empty()) {
      r = out->WriteLaTags(0.1, 0, nullptr, nullptr, nullptr);
    } else {
      r = out->WriteLaT(m_strLineType.c_str());
      m_strLineType.clear();
    }
  }
  switch (kind) {
    case kLine:
      r = out->WriteL(m_dX[0], m_dY[0], m_dX[1], m_dY[1], 0);
      break;
    case kArc:
      r = out->WriteA(m_dX[0], m_dY[0], m_dRadius, m_dAngle1, m_dAngle2, 0);
      break;
    case kCircle:
      r = out->WriteC(m_dX[0], m_dY[0], m_dRadius);
      break;
    case kTrace:
      r = out->WriteTrace(m_dX, m_dY);
      break;
    case kText: {
      CCmykColor black;
      black.SetCmyk(0, 0, 0, 100);
      static const char kBase[2] = {'B', 'L'};
      out->SetTaAttr("1", 'Y', m_dRadius, kBase, &black);
      out->WriteTaTags();
      const std::string text = platform::AnsiToUtf8Lenient(m_strText);
      r = out->WriteText(m_dX[0], m_dY[0], text.c_str(), nullptr, 0, static_cast<int>(text.size()));
      break;
    }
    case kExtMin:
      m_ExtMin.SetXY(m_dX[0], m_dY[0]);
      break;
    case kExtMax:
      TakeExtents();
      break;
    default:
      break;
  }
  return m_nKind == kEof ? 2 : r;
}

namespace {

// Reads the entities from the file's place on, unscaled, for their extents,
// hands these to dxf and puts the reading back where it was.
void TakeExtentsOfEntities(CBufFileVusk& file, CDxfEntity& dxf) {
  const int pos = file.GetPos();
  CDxfEntity scan;
  scan.SetGroup(0, "SECTION");
  scan.SetGroup(2, "ENTITIES");
  constexpr double kInf = std::numeric_limits<double>::infinity();
  CDblPoint lo(kInf, kInf);
  CDblPoint hi(-kInf, -kInf);
  std::string codeLine;
  std::string value;
  for (;;) {
    int r = file.ReadLineWithin(codeLine, CBufFileVusk::kSettingsLineBound);
    if (r == 0) r = file.ReadLineWithin(value, CBufFileVusk::kSettingsLineBound);
    if (r != 0) break;
    const int code = StrToInt(codeLine);
    scan.SetGroup(code, value);
    if (code == 0 || code == 2 || code == 9) {
      scan.AddExtentsOf(&lo, &hi);
      if (scan.AtEof()) break;
    }
  }
  dxf.TakeEntityExtents(lo, hi);
  file.SeekTo(pos);
}

}  // namespace

int ConvDxfPairs(CBufFileVusk& file, CDxfEntity& dxf, COutFileVusk* out) {
  std::string codeLine;
  std::string value;
  try {
    for (;;) {
      int r = file.ReadLineWithin(codeLine, CBufFileVusk::kSettingsLineBound);
      if (r == 0) r = file.ReadLineWithin(value, CBufFileVusk::kSettingsLineBound);
      if (r != 0) return r;
      const int code = StrToInt(codeLine);
      dxf.SetGroup(code, value);
      if (code == 0 || code == 2 || code == 9) {
        r = dxf.Emit(out);
        if (r != 0) return r;
      }
      if (code == 2 && Name(value) == "ENTITIES" && dxf.WantsEntityExtents())
        TakeExtentsOfEntities(file, dxf);
    }
  } catch (const platform::FileException&) {
    return -1;
  }
}
