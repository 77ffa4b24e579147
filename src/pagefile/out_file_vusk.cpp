#include "pagefile/out_file_vusk.h"

#include "pagefile/line_end_scan.h"
#include "pagefile/page_num.h"

using pagenum::AppendNum4;

COutFileVusk g_OutFile(8192);

COutFileVusk::COutFileVusk(int nBufSize) : CBufFileVusk(nBufSize) {
  m_TextAttr.Reset();
  m_LineAttr.Reset();
  m_line.reserve(512);
}

COutFileVusk::~COutFileVusk() = default;

// Safe text

void COutFileVusk::AppendSafeText(std::string& out, std::string_view text) {
  size_t start = 0;
  const char* const stop = text.data() + text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    // Readers end a line at LF, CR LF, a lone CR and Ctrl-Z; texts seldom
    // hold one, and the scan passes runs without one at once.
    i = static_cast<size_t>(line_end_scan::LineRunEnd(text.data() + i, stop) - text.data());
    if (i >= text.size()) break;
    const char c = text[i];
    out.append(text.data() + start, i - start);
    out += ' ';
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

void COutFileVusk::AppendSafeFileName(std::string& out, std::string_view name) {
  size_t from = out.size();
  AppendSafeText(out, name);
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == '"') out[i] = '\'';
}

// Points and output

void COutFileVusk::AppendPoint(std::string& out, double x, double y) const {
  // Formed whole and appended once, as nearly every point is.
  char buf[2 * pagenum::kNumRoom + 1];
  if (char* comma = pagenum::TryWriteNum4(buf, x + m_dOfsX)) {
    *comma = ',';
    if (const char* end = pagenum::TryWriteNum4(comma + 1, y + m_dOfsY)) {
      out.append(buf, static_cast<size_t>(end - buf));
      return;
    }
  }
  AppendNum4(out, x + m_dOfsX);
  out += ',';
  AppendNum4(out, y + m_dOfsY);
}

std::string COutFileVusk::FormatPoint(double x, double y) const {
  std::string s;
  AppendPoint(s, x, y);
  return s;
}

// Writes the composed text; it holds one or more lines, the last without
// its line end.
void COutFileVusk::PutLine(const std::string& line) { WriteLine(std::string_view(line)); }

// Offsets

void COutFileVusk::SetPageOfst(const double v[4]) {
  if (!v) {
    m_bPageOfst = 0;
    return;
  }
  for (int i = 0; i < 4; ++i) m_dPageOfst[i] = v[i];
  m_bPageOfst = 1;
}

void COutFileVusk::ApplyPageOfst(int page) {
  m_nRecPage = page;
  if (page == 0 || !m_bPageOfst) return;
  if (page % 2 != 0)
    SetOffset(m_dPageOfst[0], m_dPageOfst[1]);
  else
    SetOffset(m_dPageOfst[2], m_dPageOfst[3]);
}

