/*
 * Writes text runs to the page file from the attribute state in m_TextAttr and the global
 * g_PrgMode. WriteText places one run. In top-left mode it first moves the anchor with
 * MoveToTopLeft, which measures the run with RunLength. It then writes any fit-to-length tag that
 * is due, optional alignment base-point tags around the run, the head built by AppendTextHead and
 * the escaped characters, all ending as one output line. Vertical text in the break mode goes to
 * WriteTextPerChar, one line per character, and WriteNameText writes a plain name line.
 */
#include <algorithm>
#include <cstring>
#include <string_view>

#include "control/prg_mode.h"
#include "measure/pitch_char.h"
#include "pagefile/out_file_util.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

using outfile_detail::CharLenAt;
using pagenum::AppendFixed2;

// Text runs: anchoring, alignment and the text line itself.

void COutFileVusk::AppendTextHead(std::string& out, double x, double y, const double* tl,
                                  int tlFlags) const {
  // The buffer is sized for 8 bytes of "T TC " and "TY ", two numbers of kNumRoom bytes each, the
  // comma and the trailing space. If either TryWriteNum4 returns null, the buffer is dropped and
  // the same head is rebuilt below through AppendPoint.
  if (!tl || tl[0] == 0.0) {
    // The usual head, without a fit line: formed whole and appended once.
    char buf[8 + 2 * pagenum::kNumRoom + 2];
    char* p = buf;
    const std::string_view kind = TextColorIsDefault() ? "T " : "T TC ";
    p = std::copy(kind.begin(), kind.end(), p);
    if (m_TextAttr.m_cYInt) p = std::copy_n("TY ", 3, p);
    if (char* comma = pagenum::TryWriteNum4(p, x + GetOfstX())) {
      *comma = ',';
      if (char* end = pagenum::TryWriteNum4(comma + 1, y + GetOfstY())) {
        *end++ = ' ';
        out.append(buf, static_cast<size_t>(end - buf));
        return;
      }
    }
  }
  out += TextColorIsDefault() ? "T " : "T TC ";
  if (m_TextAttr.m_cYInt) out += "TY ";
  if (tl && tl[0] != 0.0) {
    // Five values are written when tlFlags has the 4 bit, otherwise two when the third value is
    // -9.0, and three in every other case.
    int n = (tlFlags & 4) ? 5 : (tl[2] == -9.0 ? 2 : 3);
    out += "TL=";
    for (int i = 0; i < n; ++i) {
      if (i) out += ',';
      AppendFixed2(out, tl[i]);
    }
    out += ' ';
  }
  AppendPoint(out, x, y);
  out += ' ';
}

// A fit-to-length run reports its set length, and a nonzero pitch mode reports m_dLineLen, both
// without measuring. Otherwise the ems of text[from, to), plus the prefix when from is 0, are
// multiplied by the size. The size is first stretched by m_dChRate for 'H' in vertical or 'C' in
// horizontal text. For example, 3.5 em at size 10 in horizontal text with 'C' and rate 0.8 gives
// 3.5 × 8 = 28.
double COutFileVusk::RunLength(const char* text, const char* prefix, int from, int to) const {
  const TextAttrState& t = m_TextAttr;
  if (t.m_cTtKind != 0) return t.m_dTtLen;
  if (g_PrgMode.m_nPitchMode != 0) return t.m_dLineLen;
  const char* font = t.m_strFont.c_str();
  double em = GetStrPitch(std::string_view(text), static_cast<size_t>(from),
                          static_cast<size_t>(to), font, 0);
  if (from == 0 && prefix && *prefix) {
    std::string_view p(prefix);
    em += GetStrPitch(p, 0, p.size(), font, 0);
  }
  double along = t.m_dSize;
  if (t.IsTate() ? t.m_cChKind == 'H' : t.m_cChKind == 'C') along *= t.m_dChRate;
  return em * along;
}

void COutFileVusk::MoveToTopLeft(double& x, double& y, const char* text, const char* prefix,
                                 int from, int to) const {
  const TextAttrState& t = m_TextAttr;
  double hExt = t.m_dSize * (t.m_cChKind == 'C' ? t.m_dChRate : 1.0);
  double vExt = t.m_dSize * (t.m_cChKind == 'H' ? t.m_dChRate : 1.0);
  char v = t.m_cBasePos[0];
  char h = t.m_cBasePos[1];
  // y grows upward, so a bottom anchor moves up by the whole extent across the line and a middle
  // anchor by half of it. Along the line, the RunLength result is taken off x, or added to y for
  // vertical text.
  if (!t.IsTate()) {
    double across = vExt;
    if (v == 'B')
      y += across;
    else if (v == 'M')
      y += across / 2;
    if (h == 'R')
      x -= RunLength(text, prefix, from, to);
    else if (h == 'C')
      x -= RunLength(text, prefix, from, to) / 2;
  } else {
    double across = hExt;
    if (h == 'R')
      x -= across;
    else if (h == 'C')
      x -= across / 2;
    if (v == 'B')
      y += RunLength(text, prefix, from, to);
    else if (v == 'M')
      y += RunLength(text, prefix, from, to) / 2;
  }
}

int COutFileVusk::WriteText(double x, double y, const char* text, const char* prefix, int from,
                            int to, const double* tl, int tlFlags) {
  TextAttrState& t = m_TextAttr;
  if (!text) text = "";
  const int textLen = static_cast<int>(std::strlen(text));
  if (from < 0) from = 0;
  if (to > textLen) to = textLen;
  // The run starts with its base point as set and no move; the alignment branch below may
  // overwrite both, for this run only.
  t.m_cRunBase[0] = t.m_cBasePos[0];
  t.m_cRunBase[1] = t.m_cBasePos[1];
  t.m_dRunMoveX = t.m_dRunMoveY = 0.0;

  if (g_PrgMode.m_cTateBrk != 0 && t.IsTate())
    return WriteTextPerChar(x, y, text, prefix, from, to);

  if (t.IsTlMode() && !(t.m_cBasePos[0] == 'T' && t.m_cBasePos[1] == 'L'))
    MoveToTopLeft(x, y, text, prefix, from, to);
  y += g_PrgMode.m_dTextYAdj;
  if (t.IsTate())
    x += t.m_dShift;
  else
    y += t.m_dShift;

  std::size_t start = 0;
  std::string& out = LineOut(start);
  AppendTtTag(out);
  // An empty range writes at most a due fit tag, whose two-byte "\r\n" is removed because no text
  // head follows it.
  if (from >= to) {
    if (out.size() != start) {
      out.resize(out.size() - 2);
      FinishLine(out);
    }
    return 0;
  }

  const char* begin = text + from;
  const char* end = text + to;
  std::string stripped;
  bool aligned = false;
  if (t.m_bAlign && !t.m_cAlignChar.empty()) {
    // The alignment character is matched as a whole character; other
    // characters that share its first bytes stay.
    const std::string& ac = t.m_cAlignChar;
    for (const char* p = begin; p < end;) {
      size_t n = CharLenAt(p, end);
      if (n == ac.size() && std::memcmp(p, ac.data(), n) == 0)
        aligned = true;
      else
        stripped.append(p, n);
      p += n;
    }
    // Alignment lasts for one run. Without the character in the range it is switched off. With it,
    // the run gets its own base point from m_nAlignMode (1 gives T or L, 2 gives M or C, anything
    // else B or R) and the anchor moves by the offset. For example, base point BL, mode 0 and
    // offset 12 write <TA BP=BR>, add 12 to x and leave m_dRunMoveX at 12.
    if (!aligned) {
      t.m_bAlign = 0;
    } else {
      const double ofs = t.m_dAlignOfs;
      const int mode = t.m_nAlignMode;
      const double x0 = x, y0 = y;
      out += "<TA BP=";
      if (t.IsTate()) {
        out += mode == 1 ? 'T' : (mode == 2 ? 'M' : 'B');
        t.m_cRunBase[0] = out.back();
        out += t.IsTlMode() ? 'L' : BpHorizontal();
        switch (t.m_cBasePos[0]) {
          case 'T': y += mode == 0 ? -ofs : (mode == 2 ? -ofs / 2 : 0.0); break;
          case 'M': y += mode == 0 ? -ofs / 2 : (mode == 1 ? ofs / 2 : 0.0); break;
          case 'B': y += mode == 1 ? ofs : (mode == 2 ? ofs / 2 : 0.0); break;
          default: break;
        }
      } else {
        out += t.IsTlMode() ? 'T' : BpVertical();
        out += mode == 1 ? 'L' : (mode == 2 ? 'C' : 'R');
        t.m_cRunBase[1] = out.back();
        switch (t.m_cBasePos[1]) {
          case 'L': x += mode == 0 ? ofs : (mode == 2 ? ofs / 2 : 0.0); break;
          case 'C': x += mode == 0 ? ofs / 2 : (mode == 1 ? -ofs / 2 : 0.0); break;
          case 'R': x += mode == 1 ? -ofs : (mode == 2 ? -ofs / 2 : 0.0); break;
          default: break;
        }
      }
      out += ">\r\n";
      t.m_dRunMoveX = x - x0;
      t.m_dRunMoveY = y - y0;
    }
  }

  AppendTextHead(out, x, y, tl, tlFlags);
  if (from == 0 && prefix && *prefix) AppendSafeText(out, prefix);
  if (aligned)
    AppendSafeText(out, stripped);
  else
    AppendSafeText(out, std::string_view(begin, static_cast<size_t>(end - begin)));
  // After the run, the base point in force is written back and alignment is cleared again.
  if (aligned) {
    out += "\r\n<TA BP=";
    out += BpVertical();
    out += BpHorizontal();
    out += '>';
    t.m_bAlign = 0;
  }
  FinishLine(out);
  return 0;
}

int COutFileVusk::WriteTextPerChar(double x, double y, const char* text, const char* prefix,
                                   int from, int to) {
  const TextAttrState& t = m_TextAttr;
  // Here the anchor always moves to the top-left, whether or not top-left mode is on. Each
  // character is then written as its own line, stepped down by the extent along the line, with the
  // prefix only before the first character.
  MoveToTopLeft(x, y, text, prefix, from, to);
  y += g_PrgMode.m_dTextYAdj;
  const double along = t.m_dSize * (t.m_cChKind == 'H' ? t.m_dChRate : 1.0);
  const char* end = text + to;
  bool first = true;
  for (const char* p = text + from; p < end;) {
    size_t n = CharLenAt(p, end);
    m_line.clear();
    AppendTextHead(m_line, x, y, nullptr, 0);
    if (first && from == 0 && prefix && *prefix) AppendSafeText(m_line, prefix);
    AppendSafeText(m_line, std::string_view(p, n));
    PutLine(m_line);
    first = false;
    p += n;
    y -= along;
  }
  return 0;
}

int COutFileVusk::WriteNameText(double x, double y, const char* text) {
  static const char kCaret[] = "\xEF\xBC\xBE";   // ＾
  static const char kIdeoSp[] = "\xE3\x80\x80";  // ideographic space
  m_line.clear();
  AppendTtTag(m_line);
  m_line += TextColorIsDefault() ? "T " : "T TC ";
  if (m_TextAttr.m_cYInt) m_line += "TY ";
  AppendPoint(m_line, x, y);
  m_line += ' ';
  std::string body = text ? text : "";
  // Both byte sequences are three bytes long, so stepping pos by 3 skips over the replacement just
  // made.
  for (size_t pos = 0; (pos = body.find(kCaret, pos)) != std::string::npos; pos += 3)
    body.replace(pos, 3, kIdeoSp);
  AppendSafeText(m_line, body);
  PutLine(m_line);
  return 0;
}

