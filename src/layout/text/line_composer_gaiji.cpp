// External characters of a composed line and the even spreading of its
// characters. The text item writes each recorded external character as an
// ideographic space; after the line is written its figures are copied over
// those cells, where the converter draws the line's characters: from the
// start of the run as the writer's base point anchors it, each character
// moved by the gap that the line's spreading attribute (TT) puts between
// the characters.
#include "layout/text/gaiji_table.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "pagefile/out_file_vusk.h"

void CLineComposer::PrepareSpread() {
  m_dSpreadRate = 1.0;
  m_dTumeGap = 0.0;
  m_bSpread = false;
}

void CLineComposer::TakeLineSpread(const COutFileVusk& writer, double composed) {
  PrepareSpread();
  // The converter spreads or squeezes a line with a TT length over the
  // gaps between its characters: (length - composed) / (characters - 1).
  const TextAttrState& t = writer.TextAttr();
  const bool on = t.m_cTtKind != 0 && t.m_cTtKind != TextAttrState::kTtUnset &&
                  t.m_cTtKind != 'P' && t.m_dTtLen > 0.0;
  if (!on) return;
  m_bSpread = true;
  if (composed > 0.0) m_dSpreadRate = t.m_dTtLen / composed;
  if (m_nCharCnt > 1) m_dTumeGap = (t.m_dTtLen - composed) / (m_nCharCnt - 1);
}

int CLineComposer::PlaceGaiji(COutFileVusk& writer, const CDblPoint& at) {
  if (m_pItem->GetGaijiMarks().empty()) return 0;
  const bool tate = m_cDir == 'T';
  // The run just written is the piece of the line from m_dPieceOfs on; the
  // recorded offsets count from the line's start.
  const double composed = m_CurLlen - m_dStartLen - m_dPieceOfs;
  TakeLineSpread(writer, composed);
  const double drawn = m_bSpread ? writer.TextAttr().m_dTtLen : composed;
  const char* bp = writer.TextAttr().m_cBasePos;
  const char v = bp[0] ? bp[0] : 'B';
  const char h = bp[1] ? bp[1] : 'L';
  // Where the run starts along the line: an end-aligned run ends at the
  // line position, a centred one has its middle there.
  CDblPoint origin = at;
  char base[2];
  if (!tate) {
    if (h == 'R')
      origin.x -= drawn;
    else if (h == 'C')
      origin.x -= drawn / 2;
    origin.x -= m_dPieceOfs;
    base[0] = v;
    base[1] = 'L';
  } else {
    if (v == 'B')
      origin.y += drawn;
    else if (v == 'M')
      origin.y += drawn / 2;
    origin.y += m_dPieceOfs;
    base[0] = 'T';
    base[1] = h;
  }
  // The character cell: its width and height on the page.
  const double w = tate ? m_dCharAcross : m_dCharAdv;
  const double hgt = tate ? m_dCharAdv : m_dCharAcross;
  const int r = g_GaijiTbl.PlaceAll(origin.x, origin.y, base, w, hgt, m_cDir, m_dTumeGap,
                                    CGaijiTable::CopyInto(&writer));
  m_pItem->ClearGaijiMarks();
  // Each copy ends by stating the writer's attributes again; an inline
  // style still open was written past the writer, so its tags follow.
  if (m_nMode == 1 && (m_nStyleState & 0xFF) != 0 && !m_strTagOn.empty())
    writer.WriteString(m_strTagOn);
  return r;
}

void CLineComposer::DropGaiji() {
  // Characters recorded on a line that was not written (it did not fit, or
  // goes into the next area) would be placed with the next line.
  if (!m_pItem->GetGaijiMarks().empty()) m_pItem->UnmarkGaijiFrom(0);
}
