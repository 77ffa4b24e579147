#include "recdata/vallist.h"
#include "pagefile/line_attr_state.h"
#include "pagefile/text_attr_state.h"

void TextAttrState::Reset() {
  m_nChgBits = 0;
  m_strFont.clear();
  m_strFontE.clear();
  m_strFontN.clear();
  m_cAlignChar.clear();
  m_cTlMode = 0;
  m_cK = 0;
  m_cChKind = 0;
  m_cSlKind = 0;
  m_cBasePos[0] = m_cBasePos[1] = 0;
  m_cTtKind = kTtUnset;
  m_cYakuh = m_cKana = m_cSujih = 0;
  m_cYInt = 0;
  m_dSize = m_dSizeE = m_dSizeN = 0.0;
  m_dChRate = m_dSlant = m_dRotate = 0.0;
  m_dTtLen = m_dTtAux = 0.0;
  m_dCp = -1.0;
  m_Color = DefaultColor();
  m_dShift = 0.0;
  m_dLineLen = 0.0;
  m_bAlign = 0;
  m_nAlignMode = 0;
}

uint32_t TextAttrState::TagsOtherThanNew() const {
  // Font, direction, size and base point start from values no text has, so
  // the next text states them anyway, and a text in colour (TC) differs
  // from the new page's black. The shape, slant and rotation start from
  // the plain text a new page assumes.
  constexpr uint32_t kShape = kTaCh | kTaSl | kTaRa;
  uint32_t bits = m_nChgBits & kShape;
  if (m_cChKind != 0 || m_dChRate != 0.0) bits |= kTaCh;
  if (m_cSlKind != 0 || m_dSlant != 0.0) bits |= kTaSl;
  if (m_dRotate != 0.0) bits |= kTaRa;
  return bits;
}

LineAttrState::LineAttrState() { Reset(); }
LineAttrState::~LineAttrState() = default;

void LineAttrState::Reset() {
  m_nDash = 0;
  for (double& d : m_dDash) d = 0.0;
  m_dWidth = 0.0;
  m_AreaColor.SetCmyk(0, 0, 0, 0);
  m_LineColor.SetCmyk(0, 0, 0, 100);
  m_nStale = 0;
}

uint32_t LineAttrState::TagsOtherThanNew() const {
  uint32_t bits = m_nStale;
  if (m_dWidth != 0.0) bits |= kLaW;
  if (m_nDash != 0) bits |= kLaT;
  if (m_AreaColor.IsSet()) bits |= kAaCl;
  CCmykColor black;
  black.SetCmyk(0, 0, 0, 100);
  if (!m_LineColor.SameValues(black)) bits |= kLaCl;
  return bits;
}
