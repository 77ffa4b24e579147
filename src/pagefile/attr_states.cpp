/*
 * Puts the text and line attribute states back to their defaults: counts, kinds and sizes to zero,
 * fonts and the alignment character emptied, and the text colour, like the line colour, set to
 * CMYK 0, 0, 0, 100.
 */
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
  // The default colour, as DefaultColor() gives it, without a temporary.
  m_Color.name.reset();
  m_Color.c = m_Color.m = m_Color.y = 0;
  m_Color.k = 100;
  m_dShift = 0.0;
  m_dLineLen = 0.0;
  m_bAlign = 0;
  m_nAlignMode = 0;
  m_cRunBase[0] = m_cRunBase[1] = 0;
  m_dRunMoveX = m_dRunMoveY = 0.0;
}

// A new line state starts from the same values that Reset restores.
LineAttrState::LineAttrState() { Reset(); }
LineAttrState::~LineAttrState() = default;

void LineAttrState::Reset() {
  m_nDash = 0;
  for (double& d : m_dDash) d = 0.0;
  m_dWidth = 0.0;
  // The area colour has all four inks at zero, unlike the line colour.
  m_AreaColor.SetCmyk(0, 0, 0, 0);
  m_LineColor.SetCmyk(0, 0, 0, 100);
  m_nStale = 0;
}
