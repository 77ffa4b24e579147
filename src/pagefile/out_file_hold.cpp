// Hold-back of page output during a fit attempt.
//
// While a hold is open the writer runs in string mode: its buffer hands the
// held bytes to m_strOut instead of to the page file, so nothing of an
// attempt reaches the file before the attempt is known to fit. Bytes that
// were buffered for the page before the hold began are set aside and go to
// the page first when the outermost hold ends.
#include "pagefile/out_file_vusk.h"

int COutFileVusk::BeginHold() {
  if (m_Holds.empty()) {
    const std::size_t buffered = m_pCur ? static_cast<std::size_t>(m_pCur - m_pBuf.data()) : 0;
    m_strHoldPending.assign(m_pBuf.data(), buffered);
    if (m_pCur) m_pCur = m_pBuf.data();
    m_bHoldStrMode = m_bStrMode;
    m_strHoldOuter.swap(m_strOut);
    m_strOut.clear();
    m_bStrMode = 1;
  }
  Flush();
  HoldState state;
  state.heldPos = m_strOut.size();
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

void COutFileVusk::EndOuterHold(std::string& held) {
  held.swap(m_strOut);
  m_strOut.swap(m_strHoldOuter);
  m_strHoldOuter.clear();
  m_bStrMode = m_bHoldStrMode;
  std::string pending;
  pending.swap(m_strHoldPending);
  WriteString(std::string_view(pending));
}

void COutFileVusk::CommitHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_Holds.size())) return;
  m_Holds.resize(static_cast<std::size_t>(mark));
  if (!m_Holds.empty()) return;
  Flush();
  std::string held;
  EndOuterHold(held);
  WriteString(std::string_view(held));
}

void COutFileVusk::DropHold(int mark) {
  if (mark < 0 || mark >= static_cast<int>(m_Holds.size())) return;
  HoldState& state = m_Holds[static_cast<std::size_t>(mark)];
  // The buffer holds only bytes of this hold and of later ones.
  if (m_pCur) m_pCur = m_pBuf.data();
  if (m_strOut.size() > state.heldPos) m_strOut.resize(state.heldPos);
  m_TextAttr = std::move(state.textAttr);
  m_LineAttr.m_nDash = state.nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i) m_LineAttr.m_dDash[i] = state.dash[i];
  m_LineAttr.m_dWidth = state.width;
  m_LineAttr.m_AreaColor = state.areaColor;
  m_LineAttr.m_LineColor = state.lineColor;
  m_LineAttr.m_nStale = state.lineStale;
  g_nColorMode = state.colorMode;
  m_Holds.resize(static_cast<std::size_t>(mark));
  if (!m_Holds.empty()) return;
  std::string held;
  EndOuterHold(held);
}
