#include <algorithm>
#include <climits>

#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

// Paths of EPS art: path elements, colours, dashes, compound paths and the
// painting operators that turn a path into page-file lines.

namespace {

// A percentage from a colour value of the file, truncated into 0..100.
int Percent(double v) { return static_cast<int>(std::clamp(v, 0.0, 100.0)); }

}  // namespace

// An element whose points are the nPts pairs of operands before the
// operator. The first element is the current point. Null when operands
// are missing.
CEpsFileVusk::PathElem* CEpsFileVusk::AddElem(char kind, int nPts) {
  const std::size_t nArgs = m_Tok.size() - 1;
  const std::size_t need = 2 * static_cast<std::size_t>(nPts);
  if (nArgs < need) return nullptr;
  const std::size_t base = nArgs - need;
  PathElem e;
  e.kind = kind;
  for (int k = 0; k < nPts; ++k)
    e.pt[k].SetXY(PtToMm(m_Tok[base + 2 * k]), PtToMm(m_Tok[base + 2 * k + 1]));
  std::size_t at = kind == 'm' || m_nPath == 0 ? 0 : m_nPath;
  if (at >= m_Path.size()) m_Path.resize(at + 1);
  m_Path[at] = e;
  m_nPath = std::max(m_nPath, at + 1);
  return &m_Path[at];
}

void CEpsFileVusk::PathOperator(char op) {
  switch (op) {
    case 'm':
      AddElem('m', 1);
      return;
    case 'l':
    case 'L':
      AddElem('l', 1);
      return;
    case 'c':
    case 'C':
      AddElem('c', 3);
      return;
    case 'v':
    case 'V':
    case 'y':
    case 'Y': {
      // Two points given; the third control point repeats one of them.
      PathElem* e = AddElem('c', 2);
      if (!e) return;
      e->pt[2] = e->pt[1];
      if (op == 'v' || op == 'V') e->pt[1] = e->pt[0];
      return;
    }
    case 'k':
    case 'K': {
      const std::size_t nArgs = m_Tok.size() - 1;
      if (nArgs < 4) return;
      int v[4];
      for (int i = 0; i < 4; ++i) v[i] = Percent(Num(nArgs - 4 + i) * 100.1);
      if (op == 'k') {
        m_Fill.SetCmyk(v[0], v[1], v[2], v[3]);
        m_bNewColor = true;
      } else {
        m_Stroke.SetCmyk(v[0], v[1], v[2], v[3]);
      }
      return;
    }
    default:
      PairedOperators();
  }
}

// A line of several (value, operator) pairs, such as "0 J 0 j 1 w 4 M []0 d".
void CEpsFileVusk::PairedOperators() {
  const std::size_t n = m_Tok.size();
  for (std::size_t i = 0; i < n;) {
    if (m_Tok[i][0] == '[') {
      i = ReadDash(i);
      continue;
    }
    if (i + 1 >= n) break;
    const std::string_view value = m_Tok[i];
    const std::string_view op = m_Tok[i + 1];
    if (op == "D")
      SetCompound(StrToInt(value));
    else if (op == "g")
      SetGray(StrToDbl(value));
    else if (op == "w")
      m_dLineWidth = Length(value);
    i += 2;
  }
}

// "[a b ...] phase d" from the token at from on; the index after it.
std::size_t CEpsFileVusk::ReadDash(std::size_t from) {
  const std::size_t n = m_Tok.size();
  m_nDash = 0;
  m_dDashPhase = 0.0;
  std::size_t i = from;
  std::string_view t = m_Tok[i].substr(1);
  for (;;) {
    const std::size_t close = t.find(']');
    const std::string_view num = t.substr(0, close);
    if (!num.empty() && m_nDash < 10) m_dDash[m_nDash++] = Length(num);
    if (close != std::string_view::npos) {
      t = t.substr(close + 1);
      break;
    }
    if (++i >= n) return n;
    t = m_Tok[i];
  }
  ++i;
  if (!t.empty()) {
    m_dDashPhase = Length(t);
  } else if (i < n && m_Tok[i] != "d") {
    m_dDashPhase = Length(m_Tok[i]);
    ++i;
  }
  if (i < n && m_Tok[i] == "d") ++i;
  if (m_nDash % 2 != 0) {
    m_dDash[m_nDash] = m_dDash[m_nDash - 1];
    ++m_nDash;
  }
  return i;
}

// "n D": 1 starts a compound path, 0 ends it. The colours before and after
// decide which colour its parts are painted with.
void CEpsFileVusk::SetCompound(int n) {
  // Only the modes 0 and 2 mean something; any other stays another.
  const int mode = n < INT_MAX ? n + 1 : n;
  const CCmykColor before = m_Fill;
  m_nCompound = mode;
  if (m_bCompound) {
    if (mode == 2)
      m_Fill = m_Hole;
    else if (m_bNewColor)
      m_bCompound = false;
    else
      m_Fill = m_Outer;
  }
  if (m_bNewColor) {
    if (mode == 2)
      m_Outer = before;
    else
      m_Hole = before;
    m_bNewColor = false;
  }
  if (mode == 2) m_bCompound = true;
}

void CEpsFileVusk::SetGray(double g) {
  const int v = Percent((1.0 - g) * 100.0 + 0.1);
  if (v == 100)
    m_Fill.SetCmyk(100, 100, 100, 100);
  else
    m_Fill.SetCmyk(0, 0, 0, v);
}

void CEpsFileVusk::WriteLineAttr(char op, COutFileVusk* out) {
  const CCmykColor* area = &m_Fill;
  if (m_bCompound && m_nCompound != 0) area = m_nCompound == 2 ? &m_Hole : &m_Outer;
  // Stroked paints draw their outline in the stroke colour.
  const bool stroked = op == 'S' || op == 's' || op == 'B' || op == 'b';
  out->WriteLaTags(m_dLineWidth, (m_nDash + 1) / 2, m_dDash, area, stroked ? &m_Stroke : nullptr);
}

void CEpsFileVusk::WriteCurve(const CDblPoint& p0, const PathElem& e, COutFileVusk* out) {
  const CDblPoint p1 = Transform(e.pt[0]);
  const CDblPoint p2 = Transform(e.pt[1]);
  const CDblPoint p3 = Transform(e.pt[2]);
  for (int k = 1; k <= 10; ++k) {
    const double t = k / 10.0;
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    out->WritePt(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
  }
}

void CEpsFileVusk::Paint(char op, COutFileVusk* out) {
  const char* head = nullptr;
  bool known = true;
  switch (op) {
    case 'B':
    case 'S':
      head = "PL LC";
      break;
    case 'F':
    case 'f':
      head = "PL C AC";
      break;
    case 'N':
    case 'n':
    case 's':
      head = "PL C LC";
      break;
    case 'b':
      head = "PL C AC LC";
      break;
    case 'g':
      break;
    default:
      known = false;
  }
  if (m_nPath <= 1) {
    if (known) m_nPath = 0;
    return;
  }
  if (m_nPath == 2 && m_Path[1].kind == 'l') {
    const CDblPoint a = Transform(m_Path[0].pt[0]);
    const CDblPoint b = Transform(m_Path[1].pt[0]);
    out->WriteL(a.x, a.y, b.x, b.y, 0);
    m_nPath = 0;
    return;
  }
  if (!known) return;
  if (head && (op == 'N' || op == 'n') && (m_nPlaceMode & kClipBase)) {
    // The clipping path, not the bounding box, places the art.
    CDblPoint low = m_Path[0].pt[0];
    for (std::size_t i = 1; i < m_nPath; ++i) {
      low.x = std::min(low.x, m_Path[i].pt[0].x);
      low.y = std::min(low.y, m_Path[i].pt[0].y);
    }
    m_LL = low;
    head = nullptr;
  }
  if (head) {
    out->WriteLine(head);
    CDblPoint prev = Transform(m_Path[0].pt[0]);
    out->WritePt(prev.x, prev.y);
    for (std::size_t i = 1; i < m_nPath; ++i) {
      const PathElem& e = m_Path[i];
      if (e.kind == 'l') {
        prev = Transform(e.pt[0]);
        out->WritePt(prev.x, prev.y);
      } else if (e.kind == 'c') {
        WriteCurve(prev, e, out);
        prev = Transform(e.pt[2]);
      }
    }
    out->WritePlEnd();
  }
  m_nPath = 0;
}
