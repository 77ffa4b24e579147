// The font side of the line composer: the style's font differences, the
// font class of a character and the pieces a line is cut into where the
// class changes, the font-metric corrections of the style's sizes, and the
// whole-text measure through the operating system's metrics.
#include <algorithm>
#include <string>

#include "control/prg_mode.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "measure/font_pitch_map.h"
#include "measure/limit_calc_mode.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_char.h"
#include "measure/pitch_table.h"
#include "measure/tty_text_len.h"
#include "util/char_util.h"

namespace {

// The mark before a label of the Dqv main mode.
constexpr std::string_view kYen = "￥";

// The script letter of a font class.
char ScriptOf(int cls) { return cls == 2 ? 'E' : cls == 3 ? 'N' : 'J'; }

bool SameFont(const std::string& a, const std::string& b) {
  return a == b || ChkSameFont(a.c_str(), b.c_str(), 1) == 1;
}

}  // namespace

int CLineComposer::DiffFonts(double sj, double se, double sn) const {
  const CdbTxtStyle& s = *m_pStyle;
  const std::string& j = s.GetFontJ();
  const std::string& e = s.GetFontE();
  const std::string& n = s.GetFontN();
  int bits = 0;
  if (!e.empty() && !SameFont(j, e)) bits |= 0x1;
  if (!n.empty() && !SameFont(j, n)) bits |= 0x2;
  if (!e.empty() && !n.empty() && !SameFont(e, n)) bits |= 0x4;
  if (se != sj) bits |= 0x8;
  if (sn != sj) bits |= 0x10;
  if (se != sn) bits |= 0x20;
  if (s.GetShift('J') != s.GetShift('E')) bits |= 0x40;
  if (s.GetShift('J') != s.GetShift('N')) bits |= 0x80;
  if (s.GetShift('E') != s.GetShift('N')) bits |= 0x100;
  return bits;
}

int CLineComposer::CharClass(std::string_view text, size_t i, size_t clen) {
  const std::string_view c = text.substr(i, clen);
  if (c.empty()) return 2;
  const unsigned char b = static_cast<unsigned char>(c[0]);
  if ((b >= '0' && b <= '9') || b == '.' || b == ',') return 3;
  if (IsLatinChar(c)) return 2;
  if (clen >= 2 || IsHanKana(c)) return 1;
  return 2;
}

bool CLineComposer::FontSwitch(int a, int b) const {
  if (a == 0 || b == 0 || a == b) return false;
  const int pair = a < b ? a * 10 + b : b * 10 + a;
  switch (pair) {
    case 12: return (m_flgDiffFont & (0x1 | 0x8 | 0x40)) != 0;
    case 13: return (m_flgDiffFont & (0x2 | 0x10 | 0x80)) != 0;
    case 23: return (m_flgDiffFont & (0x4 | 0x20 | 0x100)) != 0;
    default: return false;
  }
}

double CLineComposer::NextTip(std::string_view text, int pos) const {
  if (!m_bSpread) return m_CurLlen;
  // Spread lines: every character before pos adds one gap.
  int chars = 0;
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(pos); i += MbCharLen(text, i))
    ++chars;
  return chars * m_dTumeGap + m_CurLlen;
}

void CLineComposer::ApplyFontMetrics() {
  if (m_pItem->m_nMetricsDone) return;
  m_pItem->m_nMetricsDone = 1;
  CdbTxtStyle& s = *m_pStyle;
  const std::string& fj = s.GetFontJ();
  const std::string& fe = s.GetFontE().empty() ? fj : s.GetFontE();
  const std::string& fn = s.GetFontN().empty() ? fj : s.GetFontN();
  // A ratio the metrics cannot give (no font, no width) changes nothing.
  auto usable = [](double r) { return r > 0.0 ? r : 1.0; };
  const double rE = usable(GetPdflibGdiRatio(g_PTbl.GetDC(), fe.c_str(), s.GetScriptSize(1)));
  const double rN = usable(GetPdflibGdiRatio(g_PTbl.GetDC(), fn.c_str(), s.GetScriptSize(2)));
  const double scJ = usable(GetOpenTypeScale(fj.c_str()));
  const double scE = usable(GetOpenTypeScale(fe.c_str()));
  const double scN = usable(GetOpenTypeScale(fn.c_str()));
  if (rE == 1.0 && rN == 1.0 && scJ == 1.0 && scE == 1.0 && scN == 1.0) return;
  // Sizes as defined (an E or N size of 0 stands for the J size).
  const double j = s.GetSizeOf('J');
  const double e = s.GetSizeOf('E') != 0.0 ? s.GetSizeOf('E') : j;
  const double n = s.GetSizeOf('N') != 0.0 ? s.GetSizeOf('N') : j;
  s.SetSizeJ(j * scJ);
  s.SetSizeE(e * rE * scE);
  s.SetSizeN(n * rN * scN * rE);
  // A horizontal item whose J font has OpenType values and is set smaller
  // by its scale keeps the width of the size it was defined in.
  if (m_pItem->HasValue() == 0 && GetOpenTypeVals(fj.c_str()) != 0.0 && s.GetDir() != 'T' &&
      j * scJ < j)
    m_pItem->SetSizeVal(j, 1);
}

int CLineComposer::WholeText(std::string_view text, int* pos, int* end, bool pieceMode) {
  const size_t start = static_cast<size_t>(*pos);
  const CdbTxtStyle& s = *m_pStyle;
  double spacing = 0.0;
  s.GetCharSpacing(&spacing, 1);
  const bool nameItem = m_pItem->GetNameFlag() != 0;
  const bool fontPieces = pieceMode && !nameItem;
  const double entryLen = m_CurLlen;
  // The labels of the Dqv main mode are no text: one that stands for a
  // character is an em of the size in force (blank in the output), a style
  // label sets what follows it, any other is left out. In output a style
  // label after text begins a new piece, written with its tags.
  const bool labels = g_PrgMode.m_cDqvMainMode != 0;
  auto labelAt = [&](size_t i, size_t* len) {
    if (!labels || !IsEscLead(text[i])) return -1;
    const int esc = Escape(text, i, len, false);
    return esc >= kEscLabel && esc < kEscStyle ? esc - kEscLabel : -1;
  };
  size_t cut = text.size();
  int cls = 0;
  int chars = 0;
  bool measured = false;
  for (size_t i = start; i < text.size();) {
    size_t len = 0;
    if (const int n = labelAt(i, &len); n >= 0) {
      if (m_nMode == 1 && measured && IsStyleLabel(n)) {
        cut = i;
        break;
      }
      if (IsCharLabel(n)) {
        m_CurLlen += m_dCharAdv;
        ++chars;
        measured = true;
      } else {
        ApplyLabel(n, text.substr(i + kYen.size()));
      }
      m_Skips.emplace_back(static_cast<int>(i), static_cast<int>(i + len));
      i += len;
      continue;
    }
    // The text up to the next label (or, in pieces, the next font switch).
    size_t j = i;
    int segClass = 0;
    bool fontCut = false;
    while (j < text.size()) {
      size_t l = 0;
      if (labelAt(j, &l) >= 0) break;
      const size_t n = MbCharLen(text, j);
      const int c = CharClass(text, j, n);
      if (fontPieces && (cls != 0 || segClass != 0) && FontSwitch(segClass != 0 ? segClass : cls, c)) {
        fontCut = true;
        break;
      }
      segClass = c;
      ++chars;
      j += n;
    }
    const std::string piece(text.substr(i, j - i));
    const int same = m_dCondRate == 1.0 ? 1 : 0;
    if (fontPieces) {
      const char script = ScriptOf(segClass);
      const std::string& font = s.GetFontOf(script).empty() ? m_strFont : s.GetFontOf(script);
      const double size = segClass == 1 ? m_dSize : s.GetScriptSize(segClass == 2 ? 1 : 2);
      if (m_CurLlen > m_dStartLen) m_CurLlen += spacing;
      m_CurLlen += CalcTextLen(piece.c_str(), font.c_str(), size, m_cDir, m_cCondense, m_dCondRate, spacing, 0,
                               same);
    } else if (!nameItem && m_flgDiffFont != 0) {
      m_CurLlen += CalcTextLenMix(piece.c_str(), m_strFont.c_str(), s.GetFontE().c_str(), s.GetFontN().c_str(),
                                  m_dSize, s.GetScriptSize(1), s.GetScriptSize(2), m_cDir, m_cCondense,
                                  m_dCondRate, spacing, 0, same);
    } else {
      m_CurLlen += CalcTextLen(piece.c_str(), m_strFont.c_str(), m_dSize, m_cDir, m_cCondense, m_dCondRate,
                               spacing, 0, same);
    }
    if (segClass != 0) cls = segClass;
    measured = measured || j > i;
    i = j;
    if (fontCut) {
      cut = j;
      break;
    }
  }
  if (fontPieces) {
    m_dTiplen = m_CurLlen - entryLen;
    m_dTiplenTotal = entryLen;
    m_nCharClass = cls;
    m_nTipCnt = chars;
  }
  // One line, one character high.
  m_nLineNo = 1;
  m_CurLno = 2;
  m_dAcrossUsed = m_dAcrossTotal = m_dLastPitch = m_dCharAcross;
  const double tolerance = GetLimitCalcMode() == 1 ? 0.01 : m_dTolerance;
  if (m_CurLlen - m_Llimit <= tolerance) {
    m_dMaxLen = std::max(m_dMaxLen, m_CurLlen);
    if (cut < text.size()) {
      m_bTip = 1;
      *pos = *end = static_cast<int>(cut);
      return kPiece;
    }
    m_nLastLine = 1;
    *pos = *end = static_cast<int>(text.size());
    return kDone;
  }
  // Too long: the line start stays, so that a next area gets the text.
  *pos = *end = static_cast<int>(start);
  return kNoFit;
}

void CLineComposer::FindPieceBreak(std::string_view text, const std::string& prefix,
                                   size_t start, bool fontRuns) {
  // The line composed as the fit composes it, on a copy that leaves the
  // run's state as it found it: no limits are tested and no column is
  // stepped, and the group block's flow is the composer's own.
  CLineComposer probe(*this);
  probe.m_nMode = 0;
  probe.m_bGroup = false;
  // A line of the flow begins as GroupLineStart begins it.
  probe.m_bGroupProbe = m_bGroup;
  if (m_bGroup) probe.m_bGroupWrapped = false;
  probe.m_bPieceNext = false;
  probe.m_bCountRuns = true;
  probe.m_bCountFontRuns = fontRuns;
  probe.m_nLineRuns = 0;
  const auto chkLastChar = g_PrgMode.m_nChkLastChar;
  const auto overflowMark = g_PrgMode.m_nOverflowMark;
  g_PrgMode.m_nOverflowMark = 1;
  int p = static_cast<int>(start);
  int e = p;
  const int r = probe.NextLine(text, prefix, &p, &e, 0);
  g_PrgMode.m_nOverflowMark = overflowMark;
  g_PrgMode.m_nChkLastChar = chkLastChar;
  m_nPieceLineStart = start;
  m_nPieceBreak = kNoBreak;
  m_bPieceLineMark = false;
  m_bPieceLineWraps = false;
  // A line that holds nothing (not even one character fits) keeps the
  // pieces' own breaking.
  if ((r == kLine || r == kMaxLines || r == kDone) && static_cast<size_t>(e) > start) {
    m_nPieceBreak = static_cast<size_t>(p);
    // (Style marks left after the line's end are no line feed.)
    m_bPieceEndsAtMarks = probe.m_bEndsAtMarks;
    m_nPieceBreakLF = m_bPieceEndsAtMarks ? 0 : static_cast<size_t>(e - p);
    m_dPieceLineLen = probe.m_CurLlen;
    m_bPieceLineMark = probe.m_bRightAlignMark;
    m_nPieceLFUsed = probe.m_nLFUsed;
    m_nPieceLineChars = probe.m_nLoopChars;
    m_dPieceLineCross = probe.m_dCallCross;
    m_dPieceLineHigh = probe.m_dLineHigh;
    m_nPieceLineRuns = probe.m_nLineRuns;
    m_bPieceLineRoom = probe.m_dAcrossUsed - probe.m_dAcrossLimit <= 1e-9 + 1e-6;
    m_bPieceLineWraps =
        m_bGroup ? probe.m_bGroupWrapped : probe.m_bContWrapped && !m_bContWrapped;
  }
}
