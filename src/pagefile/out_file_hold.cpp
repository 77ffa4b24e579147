// Hold-back of page output during a fit attempt.
//
// While a hold is open the writer's text goes to a string (the buffered
// file's held text), so nothing of an attempt reaches the file before the
// attempt is known to fit. Nothing is copied to open, commit or drop a hold:
// a hold is a position in that string, committing closes it where it stands,
// and dropping truncates the string there.
#include "pagefile/out_file_vusk.h"

int COutFileVusk::BeginHold() {
  HoldState state;
  state.heldPos = HoldText();
  state.textAttr = m_TextAttr;
  state.nDash = m_LineAttr.m_nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i) state.dash[i] = m_LineAttr.m_dDash[i];
  state.width = m_LineAttr.m_dWidth;
  state.areaColor = m_LineAttr.m_AreaColor;
  state.lineColor = m_LineAttr.m_LineColor;
  state.lineStale = m_LineAttr.m_nStale;
  state.colorMode = g_nColorMode;
  m_Holds.push_back(std::move(state));
  return static_cast<int>(m_Holds.size()) - 1;
}

void COutFileVusk::CommitHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_Holds.size())) return;
  const int closed = static_cast<int>(m_Holds.size()) - mark;
  m_Holds.resize(static_cast<std::size_t>(mark));
  ReleaseText(closed);
}

void COutFileVusk::DropHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_Holds.size())) return;
  HoldState& state = m_Holds[static_cast<std::size_t>(mark)];
  TruncateText(state.heldPos);
  m_TextAttr = std::move(state.textAttr);
  m_LineAttr.m_nDash = state.nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i) m_LineAttr.m_dDash[i] = state.dash[i];
  m_LineAttr.m_dWidth = state.width;
  m_LineAttr.m_AreaColor = state.areaColor;
  m_LineAttr.m_LineColor = state.lineColor;
  m_LineAttr.m_nStale = state.lineStale;
  g_nColorMode = state.colorMode;
  const int closed = static_cast<int>(m_Holds.size()) - mark;
  m_Holds.resize(static_cast<std::size_t>(mark));
  ReleaseText(closed);
}
