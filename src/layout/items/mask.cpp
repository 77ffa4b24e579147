#include "layout/items/mask.h"

#include <vector>

#include "definition/def_parser.h"
#include "geometry/dbl_point.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

void CMask::Read(std::span<const std::string> tokens) {
  if (tokens.empty()) return;
  m_strFile = tokens[0];
  if (tokens.size() >= 2) {
    const std::string& base = tokens[1];
    if (base.size() >= 1) m_cVAlign = base[0];
    if (base.size() >= 2) m_cHAlign = base[1];
  }
  if (tokens.size() >= 3) {
    m_dOfs[0] = CalcExpr(tokens[2]);
    m_dOfs[1] = tokens.size() >= 4 ? CalcExpr(tokens[3]) : 0.0;
  }
}

void CMask::Read(const CDefParser* parser) {
  std::vector<std::string> tokens;
  for (int i = 0; i < parser->TokCount(); ++i) tokens.emplace_back(parser->Tok(i));
  Read(tokens);
}

void CMask::CopyTo(CMask* dst) const {
  dst->m_strFile = m_strFile;
  dst->m_cVAlign = m_cVAlign;
  dst->m_cHAlign = m_cHAlign;
  dst->m_dOfs[0] = m_dOfs[0];
  dst->m_dOfs[1] = m_dOfs[1];
}

int CMask::Output(CDblPoint* pos, double width, double height, int mode) {
  CDblPoint p(pos->x + m_dOfs[0], pos->y + m_dOfs[1]);
  if (m_cVAlign == 'M') p.y += height / 2;
  else if (m_cVAlign == 'T') p.y += height;
  if (m_cHAlign == 'C') p.x += width / 2;
  else if (m_cHAlign == 'R') p.x += width;
  // The group is held back until the copy is known to have been read
  // whole: a mask that cannot be read leaves no empty or cut-off group.
  const int mark = g_OutFile.BeginHold();
  if (mode != 5) g_OutFile.WriteLine("CS");
  COutFileVusk reader(1024);
  // The mask keeps its own scale: its page-size tag is not copied.
  const int r = reader.InsFile(&g_OutFile, &p, m_strFile.c_str(), 2, 0);
  if (r != 0) {
    g_OutFile.DropHold(mark);
    return r;
  }
  if (mode == 5) *pos = p;
  else g_OutFile.WriteLine("CEND");
  g_OutFile.CommitHold(mark);
  return 0;
}
