// The right-align mark (RIGHTALIGN) of a line written in several pieces:
// the mark aligns the line as one, so every piece moves by the same
// amount. A line of one run is aligned by the page-file writer itself,
// which moves the run and states its base point for it.
#include "layout/text/line_composer.h"
#include "pagefile/out_file_vusk.h"

namespace {

constexpr double kEps = 1e-9;

}  // namespace

bool CLineComposer::IsPieceOfLine() const {
  return m_bSplitLine || m_bTip != 0 || m_dPieceOfs > kEps;
}

bool CLineComposer::LineHoldsAlignMark() const {
  if (m_bSplitLine) return m_bSplitMark;
  if (m_nPieceBreak != kNoBreak) return m_bPieceLineMark;
  return m_bRightAlignMark;
}

double CLineComposer::AlignMarkShift(const COutFileVusk& writer, const char textPos[2],
                                     int mode) const {
  const bool tate = m_cDir == 'T';
  const char along = tate ? textPos[0] : textPos[1];
  // Where the line stands in its room and where the mark puts it: 0 at the
  // room's start, 1 at its end, 0.5 in its middle.
  const double now = along == (tate ? 'B' : 'R') ? 1.0 : along == (tate ? 'M' : 'C') ? 0.5 : 0.0;
  const double wanted = mode == 1 ? 0.0 : mode == 2 ? 0.5 : 1.0;
  const double room = m_Llimit - m_dStartLen;
  const double line = writer.TextAttr().IsFitting() || m_bCrossFitted ? room : WholeLineLength() - m_dStartLen;
  return (wanted - now) * (room - line);
}
