// Copying a page file into another page file (layout files, masks,
// external-character figures, parts items, imposition): every drawing line
// is moved by the offset and, while an insert scale is in force, scaled;
// tags and lines without coordinates pass unchanged.
#include <algorithm>
#include <cmath>

#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "platform/file.h"

using pagenum::AppendInt;
using pagenum::AppendNum4;

namespace {

bool IsZero(const CDblPoint& p) { return p.x == 0.0 && p.y == 0.0; }

// The rate k of a shape tag "0.k" for a / b (1 to 10).
int ShapeTenths(double a, double b) {
  const double k = a / b * 10.0 + 0.5;
  if (!(k >= 1.0)) return 1;
  if (k >= 10.0) return 10;
  return static_cast<int>(k);
}

}  // namespace

void COutFileVusk::SetInsSize(double w, double h) {
  m_Copy.m_InsSize = CDblPoint(w, h);
  m_Copy.m_InsScale = CDblPoint();
  m_Copy.m_nInsPerAxis = 0;
  m_Copy.m_dInsFactor = 1.0;
}

void COutFileVusk::SetPSize(double w, double h) { m_Copy.m_PSize = CDblPoint(w, h); }

void COutFileVusk::ClearReadState() {
  m_Copy.m_nKind = 0;
  m_Copy.m_bNonUniform = 0;
}

namespace {

// The scale from target to page size; false when there is no target.
bool ComputeScale(const CDblPoint& target, const CDblPoint& page, int perAxis, double factor,
                  CDblPoint& scale) {
  if (IsZero(target)) return false;
  double sx = 1.0, sy = 1.0;
  // A page without a width or height gives nothing to scale from.
  if (page.x > 0.0 && page.y > 0.0) {
    sx = target.x / page.x * factor;
    sy = target.y / page.y * factor;
    if (!std::isfinite(sx) || !std::isfinite(sy)) sx = sy = 1.0;
  }
  if (perAxis)
    scale = CDblPoint(sx, sy);
  else
    scale.x = scale.y = std::min(sx, sy);
  return true;
}

}  // namespace

void COutFileVusk::SetInsScale(int perAxis, double factor) {
  m_Copy.m_nInsPerAxis = perAxis;
  m_Copy.m_dInsFactor = factor;
  if (!ComputeScale(m_Copy.m_InsSize, m_Copy.m_PSize, perAxis, factor, m_Copy.m_InsScale)) return;
  if (perAxis) m_Copy.m_bNonUniform = 1;
}

int COutFileVusk::ReadPSize(const char* file, double* w, double* h) {
  if (!OpenRead(file)) return -1;
  m_Copy.m_strFile.clear();
  std::string line;
  int kind = 0;
  CopiedLine parsed;
  int result = 0;
  try {
    while (ReadLineWithin(line, kPageLineBound) == 0) {
      if (!line.starts_with("<HD PSIZE=")) continue;
      pagecopy::ReadCopiedLine(line, kind, parsed);
      if (w) *w = parsed.w;
      if (h) *h = parsed.h;
      break;
    }
  } catch (const platform::FileException&) {
    result = -1;
  }
  Close();
  return result;
}

int COutFileVusk::InsFile(COutFileVusk* target, const CDblPoint* offset, const char* file,
                          int type, int flag) {
  if (!target || target == this) return -1;
  const std::string name = file ? file : "";
  bool rewound = false;
  if (IsOpen() && name == m_Copy.m_strFile) {
    ClearReadState();
    try {
      Rewind();
      rewound = true;
    } catch (const platform::FileException&) {
      Close();
    }
  }
  if (!rewound) {
    if (!OpenRead(name.c_str())) return -1;
    m_Copy.m_nKind = 0;
    m_Copy.m_strFile = name;
  }
  if (flag == 0 && target->HasPageOfst()) CopyOffset(*target);
  const CDblPoint at = offset ? *offset : CDblPoint();

  target->WriteLine(std::string_view("<LA T=0>"));
  CopyMarks marks;
  marks.la |= kLaT;
  int result = 0;
  try {
    CopyLines(target, at, type, marks);
  } catch (const platform::FileException&) {
    result = -1;
  }
  // The target remembers attributes the copied tags have overridden: it
  // states them again at their next use.
  target->MarkStatedByCopy(marks.ta, marks.la);
  if (marks.nc) target->ForgetNc();
  if (type == 3) target->RewriteAll();
  if (type != 0 || result != 0) {
    Close();
    m_Copy.m_strFile.clear();
  }
  return result;
}

int COutFileVusk::CopyLines(COutFileVusk* target, const CDblPoint& offset, int type,
                            CopyMarks& marks) {
  const bool tlMode = target->m_TextAttr.IsTlMode();
  std::string line;
  std::string out;
  CopiedLine parsed;
  while (ReadLineWithin(line, kPageLineBound) == 0) {
    if (line.empty()) continue;
    pagecopy::ReadCopiedLine(line, m_Copy.m_nKind, parsed);
    if (parsed.result == CopiedLine::kPageSize) {
      m_Copy.m_PSize = CDblPoint(parsed.w, parsed.h);
      if (type == 2) continue;
      // The file's own size is what it is scaled from to the target.
      ComputeScale(m_Copy.m_InsSize, m_Copy.m_PSize, m_Copy.m_nInsPerAxis, m_Copy.m_dInsFactor,
                   m_Copy.m_InsScale);
      // The converter takes a page's last size tag: the size of a figure,
      // a part or a form copied in would crop the page to it.
      if (type == kInsSheetHeader) target->WriteLine(std::string_view(line));
      continue;
    }
    if (parsed.result == CopiedLine::kTag) {
      const std::string* text = &line;
      if (m_Copy.m_bNonUniform) {
        RescaleTag(line, out);
        text = &out;
      }
      pagecopy::NoteStatedTag(*text, tlMode, marks);
      // A rescaled size may be followed by a shape tag.
      const std::size_t second = text->find("\r\n");
      if (second != std::string::npos)
        pagecopy::NoteStatedTag(std::string_view(*text).substr(second + 2), tlMode, marks);
      target->WriteLine(std::string_view(*text));
      continue;
    }
    if (parsed.nFields == 0) {
      target->WriteLine(std::string_view(line));
      continue;
    }
    EmitCopiedLine(line, parsed, offset, out);
    target->WriteLine(std::string_view(out));
  }
  return 0;
}

void COutFileVusk::EmitCopiedLine(const std::string& line, const CopiedLine& parsed,
                                  const CDblPoint& offset, std::string& out) const {
  const CDblPoint& scale = m_Copy.m_InsScale;
  const bool scaled = m_Copy.m_bNonUniform && !IsZero(scale);
  out.clear();
  std::size_t pos = 0;
  for (int i = 0; i < parsed.nFields; ++i) {
    const CopiedLine::Field& f = parsed.fields[i];
    out.append(line, pos, f.begin - pos);
    if (f.kind == CopiedLine::kPoint) {
      double x = f.x, y = f.y;
      if (scaled) {
        x *= scale.x;
        y *= scale.y;
      }
      AppendPoint(out, x + offset.x, y + offset.y);
    } else if (scaled) {
      // A circle stays a circle: its radius follows the smaller factor.
      AppendNum4(out, f.x * std::min(std::fabs(scale.x), std::fabs(scale.y)));
    } else {
      out.append(line, f.begin, f.end - f.begin);
    }
    pos = f.end;
  }
  out.append(line, pos, std::string::npos);
}

void COutFileVusk::RescaleTag(const std::string& line, std::string& out) const {
  out = line;
  const double sx = m_Copy.m_InsScale.x;
  const double sy = m_Copy.m_InsScale.y;
  const bool width = line.starts_with("<LA W=");
  const bool size = line.starts_with("<TA SZ=");
  if (!width && !size) return;
  const std::size_t from = width ? 6 : 7;
  std::size_t to = line.size();
  if (to > from && line[to - 1] == '>') --to;
  const double v = pagecopy::FieldNumber(std::string_view(line).substr(from, to - from));
  out.assign(line, 0, from);
  if (width) {
    AppendNum4(out, v * sx);
    out += '>';
    return;
  }
  AppendNum4(out, v * std::max(sx, sy));
  out += '>';
  if (sx == sy) return;
  // The size follows the larger factor; a shape tag narrows the other axis:
  // condensed when x grows less, flattened when y does.
  const int k = sx < sy ? ShapeTenths(sx, sy) : ShapeTenths(sy, sx);
  if (k >= 10) return;
  out += sx < sy ? "\r\n<TA CH=C,R=0." : "\r\n<TA CH=H,R=0.";
  AppendInt(out, k);
  out += '>';
}
