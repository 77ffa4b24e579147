// Hold-back of page output during a fit attempt.
//
// While a hold is open the writer's text goes to a string (the buffered
// file's held text), so nothing of an attempt reaches the file before the
// attempt is known to fit. Nothing is copied to open, commit or drop a hold:
// a hold is a position in that string, committing closes it where it stands,
// and dropping truncates the string there.
#include "pagefile/out_file_vusk.h"

#include <utility>

int COutFileVusk::BeginHold() {
  // The slots stay allocated from record to record: a hold copies the
  // attributes into the strings of an earlier one instead of new ones, and
  // only the strings that differ from what that one held.
  if (m_nHolds == m_Holds.size()) m_Holds.emplace_back();
  HoldState& state = m_Holds[m_nHolds++];
  state.heldPos = HoldText();
  state.textAttr.AssignFrom(m_TextAttr);
  state.nDash = m_LineAttr.m_nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i) state.dash[i] = m_LineAttr.m_dDash[i];
  state.width = m_LineAttr.m_dWidth;
  state.areaColor.AssignFrom(m_LineAttr.m_AreaColor);
  state.lineColor.AssignFrom(m_LineAttr.m_LineColor);
  state.lineStale = m_LineAttr.m_nStale;
  state.colorMode = g_nColorMode;
  return static_cast<int>(m_nHolds) - 1;
}

void COutFileVusk::CommitHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_nHolds)) return;
  const int closed = static_cast<int>(m_nHolds) - mark;
  m_nHolds = static_cast<std::size_t>(mark);
  ReleaseText(closed);
}

void COutFileVusk::DropHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_nHolds)) return;
  HoldState& state = m_Holds[static_cast<std::size_t>(mark)];
  TruncateText(state.heldPos);
  std::swap(m_TextAttr, state.textAttr);
  m_LineAttr.m_nDash = state.nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i) m_LineAttr.m_dDash[i] = state.dash[i];
  m_LineAttr.m_dWidth = state.width;
  m_LineAttr.m_AreaColor = state.areaColor;
  m_LineAttr.m_LineColor = state.lineColor;
  m_LineAttr.m_nStale = state.lineStale;
  g_nColorMode = state.colorMode;
  const int closed = static_cast<int>(m_nHolds) - mark;
  m_nHolds = static_cast<std::size_t>(mark);
  ReleaseText(closed);
}
