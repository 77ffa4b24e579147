// What the style answers the composer and the items: sizes and rates after
// the reductions taken, widths, spacing, line pitches and line spreading,
// the line-end rule, and the text-attribute tags it states on the writer.
#include <algorithm>

#include "control/prg_mode.h"
#include "geometry/db_box.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/kinsoku_rule.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_char.h"
#include "measure/pitch_table.h"
#include "pagefile/out_file_vusk.h"
#include "util/char_util.h"

namespace {

// "。", which ends a line like the end of the text when OIDASI is set.
constexpr std::string_view kKuten = "\xE3\x80\x82";

// Digits with '.' and ',' count as the numeric script when the script shift is chosen.
bool IsDigitClass(char c) { return c == '.' || c == ',' || (c >= '0' && c <= '9'); }

}  // namespace

// Every reduced size is scaled by this global unit factor.
double CdbTxtStyle::UnitFactor() const { return g_PrgMode.m_Units.m_dCszFactor; }

// True when deformation shrinks along the text's direction: 'H' for vertical ('T') text, 'C'
// otherwise.
bool CdbTxtStyle::NarrowsAlong() const {
  return m_cDir == 'T' ? m_cHenkei == 'H' : m_cHenkei == 'C';
}

// --- sizes and rates ------------------------------------------------------------------------

double CdbTxtStyle::GetReducedSize(double size) const {
  // Size steps are subtracted before the unit factor: size 10, step 0.5 and 2 steps give 9 times
  // the factor.
  if (m_pSizeStep) size -= m_nSizeSteps * m_pSizeStep->step;
  return size * UnitFactor();
}

double CdbTxtStyle::GetCurSize() const { return GetReducedSize(m_dSizeJ); }

// n 1 is the E size, n 2 the N size, any other n the J size; a zero size falls back to J.
double CdbTxtStyle::GetScriptSize(int n) const {
  double size = n == 1 ? m_dSizeE : (n == 2 ? m_dSizeN : m_dSizeJ);
  if (size == 0.0) size = m_dSizeJ;
  return GetReducedSize(size);
}

double CdbTxtStyle::GetSizeOf(char script) const {
  if (script == 'E') return m_dSizeE;
  if (script == 'N') return m_dSizeN;
  return m_dSizeJ;
}

const std::string& CdbTxtStyle::GetFontOf(char script) const {
  if (script == 'E') return m_strFontE;
  if (script == 'N') return m_strFontN;
  return m_strFontJ;
}

double CdbTxtStyle::GetCurRate() const {
  if (!m_pHenkeiStep) return m_dHenkeiRate;
  // Dqv steps raise the rate and take precedence; otherwise deformation steps lower it: rate 0.8,
  // step 0.05 and 2 steps give 0.7.
  if (m_nDqvSteps != 0) return m_dHenkeiRate + m_nDqvSteps * m_pHenkeiStep->step;
  return m_dHenkeiRate - m_nHenkeiSteps * m_pHenkeiStep->step;
}

void CdbTxtStyle::GetCharBox(double* across, double* along) const {
  *across = *along = m_dSizeJ * UnitFactor();
  if (NarrowsAlong())
    *along *= m_dHenkeiRate;
  else if (m_cHenkei == 'C' || m_cHenkei == 'H')
    *across *= m_dHenkeiRate;
}

double CdbTxtStyle::GetTextWidth(std::string_view text) const {
  const double rate = GetCurRate();
  // In Dqv mode with font type 1 the whole width comes from CalcTextLen, including device spacing;
  // otherwise per-character em pitches are summed and scaled by the current size.
  if (g_PrgMode.m_cDqvMode && g_PTbl.GetFontType() == 1) {
    double spacing = 0.0;
    GetCharSpacing(&spacing, 1);
    const std::string s(text);
    return CalcTextLen(s.c_str(), m_strFontJ.c_str(), GetCurSize(), m_cDir, m_cHenkei, rate,
                       spacing, rate == 1.0 ? 1 : 0, 0);
  }
  double size = GetCurSize();
  if (NarrowsAlong()) size *= rate;
  double em = 0.0;
  for (size_t pos = 0; pos < text.size();) {
    double pitch = 0.0;
    size_t len = 1;
    GetCharPitch(text, pos, m_strFontJ.c_str(), m_cDir, &pitch, &len);
    em += pitch;
    // Advancing at least one byte keeps the loop moving when a pitch reports no length.
    pos += std::max<size_t>(len, 1);
  }
  return em * size;
}

int CdbTxtStyle::GetCharSpacing(double* out, int withDevice) const {
  double v = 0.0;
  // Pitch reduction wins over a fixed 'P' spacing and gives a negative spacing: step 0.1 and 3
  // steps give -0.3. Without either, out is left untouched and 0 returned.
  if (m_nPitchSteps != 0 && m_pPitchStep)
    v = -m_pPitchStep->step * m_nPitchSteps;
  else if (m_cTumeKind == 'P')
    v = m_dTumeLen;
  else
    return 0;
  if (withDevice && g_dCharPitchAdj != 0.0) v *= g_dCharPitchAdj;
  *out = v;
  return 1;
}

int CdbTxtStyle::GetLineReduce(double* out) const {
  if (m_nLineSteps == 0 || !m_pLineStep) return 0;
  *out = -m_pLineStep->step * m_nLineSteps;
  return 1;
}

// 'K' is on only for kana mode 1; other letters give 0.
int CdbTxtStyle::GetPitchSwitch(char c) const {
  switch (c) {
    case 'K': return m_cKana == 1 ? 1 : 0;
    case 'S': return m_cSujih;
    // A reduction step that switched half-width punctuation on must reach
    // every measurement after it, not only the tags.
    case 'Y': return m_cYakuh ? m_cYakuh : m_cYakuhByReduce;
    default: return 0;
  }
}

// --- lines -------------------------------------------------------------------------------------

double CdbTxtStyle::GetLinePitch(double h) const {
  // A spread pitch is used only for more than one spread line. Kind 'G' adds m_dLineVal to h as a
  // gap; other kinds take it as the pitch itself.
  if (m_cLnTume) return m_cLnTumeLines > 1 ? m_dLnTumePitch : h;
  return m_cLineKind == 'G' ? h + m_dLineVal : m_dLineVal;
}

double CdbTxtStyle::GetLineGap() const {
  if (m_cLineKind == 'G') return m_dLineVal;
  // For 'P' the gap is the pitch less the J size; other kinds give 0.
  if (m_cLineKind == 'P') return m_dLineVal - m_dSizeJ;
  return 0.0;
}

void CdbTxtStyle::PrepareLineSpread(CdbBox* box, const CDblPoint& extent, double h, int compute) {
  if (!m_cLnTume) return;
  const bool tate = m_cDir == 'T';
  if (compute) {
    const int n = m_cLnTumeLines;
    if (n > 1) {
      const double b = tate ? extent.x : extent.y;
      // The pitch makes n lines fill the extent across them: extent 100, h 10 and n 5 give (100 -
      // 50) / 4 + 10 = 22.5.
      m_dLnTumePitch = (b - n * h) / (n - 1) + h;
    }
    return;
  }
  // Lines advance across the box: a box free on that axis has no extent
  // to spread them over.
  if (box && (tate ? box->GetFreeX() : box->GetFreeY()) != CdbBox::kSizeFixed) m_cLnTume = 0;
  m_cLnTumeLines = 0;
}

int CdbTxtStyle::IsTumeAllowed(double a, double b, int n) const {
  if (!m_pTumeLimit) return 1;
  // With a limit set, n 0 always refuses; otherwise the limit must be below the space per unit, (b
  // - a) / n.
  return n != 0 && *m_pTumeLimit < (b - a) / n ? 1 : 0;
}

void CdbTxtStyle::SetFixedLen(const CDblPoint& extent, char kind) {
  const double v = m_cDir == 'T' ? extent.y : extent.x;
  // A zero length along the text's direction leaves the spacing as it was.
  if (v == 0.0) return;
  m_dTumeLen = v;
  m_cTumeKind = kind;
}

// Moves the line end to the break the rules allow and corrects width by the characters gained or
// cut; -1 when the end falls at or before lineStart.
int CdbTxtStyle::AdjustLineEnd(std::string_view text, size_t breakPos, size_t pushPos,
                               size_t* endPos, double* width, double size, char lf1, char lf2,
                               CKinsokuRule* kinsoku, size_t lineStart,
                               const CLineMarkup* markup) const {
  const char* font = m_strFontJ.c_str();
  auto pitches = [&](size_t from, size_t to) {
    if (from >= to) return 0.0;
    return markup ? markup->Width(from, to) : GetStrPitch(text, from, to, font, m_cDir) * size;
  };
  // The line feed at pos, or the end of the text.
  auto endsAt = [&](size_t pos) {
    if (pos >= text.size()) return true;
    if (lf1 == 0 || text[pos] != lf1) return false;
    return lf2 == 0 || (pos + 1 < text.size() && text[pos + 1] == lf2);
  };
  size_t a = breakPos;
  bool pushed = false;
  // OIDASI acts only when the character at the end is the last before a line feed or the text's
  // end and is either "。" or any character in last-character check mode. Hang lets it stick out by
  // one character size; push cuts at pushPos instead.
  if (m_cOidasi) {
    const size_t at = std::min(*endPos, text.size());
    const size_t len = MbCharLen(text, at);
    const bool lastChar = len > 0 && endsAt(at + len) &&
                          (g_PrgMode.m_nChkLastChar != 0 || text.substr(at, len) == kKuten);
    if (lastChar) {
      if (m_cOidasi & kOidasiHang) {
        *width += size;
        *endPos = at + len;
        return 0;
      }
      if (m_cOidasi & kOidasiPush) {
        a = pushPos;
        pushed = true;
      }
    }
  }
  if (!pushed) {
    // The global check mode is set to 2 to report a line ending at a line feed, and the end is
    // kept.
    if (g_PrgMode.m_nChkLastChar != 0 && (m_cKinsoku & 1) && endsAt(*endPos)) {
      g_PrgMode.m_nChkLastChar = 2;
      return 0;
    }
    const int adjusted =
        m_cKinsoku != 0 && kinsoku
            ? kinsoku->AdjustBreak(m_cKinsoku, text, breakPos, lineStart, markup)
            : 0;
    // A kinsoku position past the end widens the line up to it. One after breakPos but not past
    // the end becomes the end with width unchanged. Any other becomes the cut point.
    if (adjusted > 0) {
      const size_t k = static_cast<size_t>(adjusted);
      if (*endPos < k) {
        *width += pitches(*endPos, k);
        *endPos = k;
        return 0;
      }
      if (breakPos < k) {
        *endPos = k;
        return 0;
      }
      a = k;
    }
  }
  *width -= pitches(a, *endPos);
  *endPos = a;
  return a <= lineStart ? -1 : 0;
}

// --- page-file tags --------------------------------------------------------------------------

void CdbTxtStyle::WriteStyleTags(COutFileVusk& writer, const char basePos[2],
                                 const CCmykColor* color, int raw) const {
  writer.SetTaAttr(m_strFontJ.c_str(), m_cDir, GetCurSize(), basePos, color);
  // raw writes the unreduced rate; otherwise the rate after reduction steps.
  writer.SetTaChSlRa(m_cHenkei, raw ? m_dHenkeiRate : GetCurRate(), m_cSlantKind, m_dSlant,
                     m_dRotate);
  writer.SetTaKanaYakuhSujih(static_cast<char>(m_cKana),
                             static_cast<char>(m_cYakuh ? m_cYakuh : m_cYakuhByReduce),
                             static_cast<char>(m_cSujih));
  writer.SetTaFontEN(m_strFontE.c_str(), m_strFontN.c_str(), GetScriptSize(1), GetScriptSize(2));
  // The writer marks the spacing whenever it is given: it is given only
  // when it changed, so that it is stated once like every other tag.
  double spacing = 0.0;
  GetCharSpacing(&spacing, 0);
  // The spacing is compared with the writer's current text attribute.
  if (writer.TextAttr().m_dCp != spacing)
    writer.SetTaCp(spacing, writer.TextAttr().m_strExtra.c_str());
  writer.SetTaYInt(static_cast<char>(m_cYInt));
}

void CdbTxtStyle::SetScriptFont(COutFileVusk& writer, int n) const {
  // This numbering differs from GetScriptSize: n 2 is E and n 3 is N. An empty script font falls
  // back to the J font, and a zero size to the J size.
  const char script = n == 2 ? 'E' : (n == 3 ? 'N' : 'J');
  const std::string& font = GetFontOf(script).empty() ? m_strFontJ : GetFontOf(script);
  double size = GetSizeOf(script);
  if (size == 0.0) size = m_dSizeJ;
  writer.SetTaFontSize(font.c_str(), GetReducedSize(size), GetShift(script));
}

void CdbTxtStyle::SetScriptShift(COutFileVusk& writer, std::string_view text) const {
  if (text.empty()) return;
  // The first character decides: Latin gives the E shift, multibyte or half-width kana the J
  // shift, digit characters the N shift, anything else the E shift.
  double shift = m_dShiftE;
  if (IsLatinChar(text))
    shift = m_dShiftE;
  else if (GetMbLen(text[0]) >= 2 || IsHanKana(text))
    shift = m_dShiftJ;
  else if (IsDigitClass(text[0]))
    shift = m_dShiftN;
  writer.SetTaScriptVal(shift);
}
