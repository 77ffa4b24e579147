// The line composer inside a group block (a block item of GTYPE 2 or 3):
// the block gives the line length and the room across, the first line
// starts where the text of the item before ended, a first line that has no
// room left for a single character moves to the block's next line, and
// the end of the text is reported back to the block. In output the lines
// stand at the flow's origin, each at its depth below the top of the flow.
// In a block item with columns (MCOL) the flow goes through the columns.
// A continuation (a last item) whose first line has no room after the
// related text moves to the line start below in the same way.
#include <algorithm>

#include "layout/area/multi_column.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/kinsoku.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"

namespace {

constexpr double kEps = 1e-9;

}  // namespace

void CLineComposer::GroupSetup() {
  m_dFlowHigh = 0.0;
  m_bGroup = m_pItem->GetGroupLimit(&m_Llimit, &m_dAcrossLimit, m_cDir) != 0;
  if (!m_bGroup) return;
  m_pItem->SetGroupStart();
  // The first line goes on the flow's line, as high as the texts before
  // made it: the line after it stands below all of them.
  m_dFlowHigh = m_pItem->GetGroupLineExtent();
  // With the block's columns a line of the flow is one column long, the
  // flow goes on in the column where the item before ended and moves to
  // the top of the next one when a column's room across is used. (No
  // first-column offset: the flow starts where its first item stands.)
  m_ColReduce = CDblPoint();
  m_dColAcross = m_dAcrossLimit;
  m_nFlowColumn = 0;
  if (!m_pMcol || m_pMcol->GetCount() <= 1) {
    m_pMcol = nullptr;
    return;
  }
  m_Llimit = m_pMcol->GetColumnWidth();
  m_nFlowColumn = std::clamp(m_pItem->GetGroupColumn(), 0, m_pMcol->GetCount() - 1);
  m_pMcol->GoToColumn(m_nFlowColumn);
  m_dColOfs = m_nFlowColumn * m_pMcol->GetPitch();
}

void CLineComposer::GroupLineStart() {
  m_bGroupWrapped = false;
  GroupPlaceLine();
}

void CLineComposer::GroupPlaceLine() {
  if (m_nMode != 1) return;
  CDblPoint origin;
  if (!m_pItem->GetGroupOrigin(&origin, m_cDir)) return;
  // The lower-left corner of the line (vertical writing: its left edge at
  // the top of the flow), m_dAcrossUsed below the top of the flow, one
  // line extent of the start point high (LinePos sets the line's top
  // there).
  if (m_cDir == 'T')
    m_ptLine.SetXY(origin.x - m_dAcrossUsed - m_dLineAcross, origin.y);
  else
    m_ptLine.SetXY(origin.x, origin.y - m_dAcrossUsed - m_dLineAcross);
}

bool CLineComposer::GroupWrap() {
  // Only a line that starts after the text of another item, and once.
  if (m_bGroupWrapped || m_dStartLen <= kEps) return false;
  m_bGroupWrapped = true;
  // Below the flow's line, as high as the texts before made it.
  const double pitch = PitchBelowFlowLine();
  m_dFlowHigh = 0.0;
  m_dAcrossUsed += pitch;
  m_CurLlen -= m_dStartLen;  // a prefix measured already stays
  m_dStartLen = 0.0;
  GroupPlaceLine();
  return true;
}

double CLineComposer::PitchBelowFlowLine() const {
  // The line above holds only the texts before (the text moves below with
  // nothing set there): the pitch of a line as high as they made it; of
  // one of the size in force where their height is not known.
  const double high = m_dFlowHigh > kEps ? m_dFlowHigh : m_dCharAcross;
  double pitch = GrowPitch(m_pStyle->GetLinePitch(high), high);
  if (pitch <= 0.0) pitch = high;
  return pitch;
}

bool CLineComposer::StartsAfterOtherText() const {
  if (m_dStartLen <= kEps || m_dPieceOfs > kEps) return false;
  return ((m_bGroup || m_bGroupProbe) && !m_bGroupWrapped) || (m_bContStart && !m_bContWrapped && m_CurLno == 1);
}

size_t CLineComposer::KeepLineHead(std::string_view text, size_t at) const {
  const int mode = m_pStyle->GetKinsoku() & (CKinsoku::kModeLineHead | CKinsoku::kModeSecondHead);
  if (!(mode & CKinsoku::kModeLineHead) || !g_pKinsoku || at >= text.size()) return at;
  const int kept = g_pKinsoku->AdjustBreak(mode, text, at, at);
  return kept > 0 && static_cast<size_t>(kept) > at ? static_cast<size_t>(kept) : at;
}

void CLineComposer::GroupTextEnd(double lineTop, double pitch, bool endedAtLF) {
  // After a closing line feed the next item starts on the next line.
  if (endedAtLF)
    m_pItem->SetGroupLine(0.0, lineTop + pitch, 0.0, m_cDir, m_nColSteps);
  else
    m_pItem->SetGroupLine(m_CurLlen, lineTop, pitch, m_cDir, m_nColSteps);
}

bool CLineComposer::ContWrap() {
  // Only the first line, starting after the related text, once; a later
  // piece of the line (after an inline style change) is not moved.
  if (m_bContWrapped || m_CurLno != 1 || m_dStartLen <= kEps || m_dPieceOfs > kEps) return false;
  m_bContWrapped = true;
  // Below the related item's last line, as high as it stands.
  const double pitch = PitchBelowFlowLine();
  m_dFlowHigh = 0.0;
  m_dAcrossUsed += pitch;
  m_CurLlen -= m_dStartLen;  // a prefix measured already stays
  m_dStartLen = 0.0;
  ++m_nStartLines;
  if (m_nMode == 1) {
    m_bContFirst = false;
    (m_cDir == 'T' ? m_ptLine.x : m_ptLine.y) -= pitch;
  }
  return true;
}
