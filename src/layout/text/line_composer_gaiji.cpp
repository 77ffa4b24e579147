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
  const TextAttrState& t = writer.TextAttr();
  // The converter spreads or squeezes a line with a TT length over the
  // gaps between its characters: (length - composed) / (characters - 1).
  if (!t.IsFitting()) return;
  m_bSpread = true;
  if (composed > 0.0) m_dSpreadRate = t.m_dTtLen / composed;
  if (m_nCharCnt > 1) m_dTumeGap = (t.m_dTtLen - composed) / (m_nCharCnt - 1);
}

int CLineComposer::PlaceGaiji(COutFileVusk& writer, const CDblPoint& at) {
  if (m_pItem->GetGaijiMarks().empty()) return 0;
  // The run just written is the piece of the line from m_dPieceOfs on; the
  // recorded offsets count from the line's start. A run set across the
  // line (an inline T or Y) runs in its own direction: its characters
  // stand along it, from the piece's start.
  const bool cross = m_cRunDir != m_cDir;
  const char dir = cross ? m_cRunDir : m_cDir;
  const bool tate = dir == 'T';
  const double composed = cross ? m_dCrossLen : m_CurLlen - m_dStartLen - m_dPieceOfs;
  TakeLineSpread(writer, composed);
  double drawn = 0.0;
  CDblPoint origin = RunStart(writer, at, tate, composed, &drawn);
  const char* bp = writer.TextAttr().m_cRunBase;
  const char v = bp[0] ? bp[0] : 'B';
  const char h = bp[1] ? bp[1] : 'L';
  char base[2];
  if (!tate) {
    origin.x -= m_dPieceOfs;
    base[0] = v;
    base[1] = 'L';
  } else {
    origin.y += m_dPieceOfs;
    base[0] = 'T';
    base[1] = h;
  }
  // The character cell: its width and height on the page.
  const double w = tate ? m_dCharAcross : m_dCharAdv;
  const double hgt = tate ? m_dCharAdv : m_dCharAcross;
  const int r = g_GaijiTbl.PlaceAll(origin.x, origin.y, base, w, hgt, dir, m_dTumeGap,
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

CDblPoint CLineComposer::RunStart(const COutFileVusk& writer, const CDblPoint& at, bool tate,
                                  double composed, double* drawn) const {
  const TextAttrState& t = writer.TextAttr();
  *drawn = t.IsFitting() ? t.m_dTtLen : composed;
  // Where the run was written: moved by its alignment character, if any,
  // and anchored by the base point it was written with. An end-aligned
  // run ends at its anchor, a centred one has its middle there.
  const char v = t.m_cRunBase[0] ? t.m_cRunBase[0] : 'B';
  const char h = t.m_cRunBase[1] ? t.m_cRunBase[1] : 'L';
  CDblPoint origin(at.x + t.m_dRunMoveX, at.y + t.m_dRunMoveY);
  if (!tate) {
    if (h == 'R')
      origin.x -= *drawn;
    else if (h == 'C')
      origin.x -= *drawn / 2;
  } else {
    if (v == 'B')
      origin.y += *drawn;
    else if (v == 'M')
      origin.y += *drawn / 2;
  }
  return origin;
}

void CLineComposer::RunBox(const COutFileVusk& writer, const CDblPoint& at, CDblPoint* corner,
                           double* along, double* across) const {
  const bool tate = m_cDir == 'T';
  CDblPoint start = RunStart(writer, at, tate, m_CurLlen - m_dStartLen - m_dPieceOfs, along);
  const char* bp = writer.TextAttr().m_cRunBase;
  const double high = LineBoxHigh();
  *across = high;
  if (!tate) {
    if (bp[0] == 'T')
      start.y -= high;
    else if (bp[0] == 'M')
      start.y -= high / 2;
  } else {
    start.y -= *along;
    if (bp[1] == 'R')
      start.x -= high;
    else if (bp[1] == 'C')
      start.x -= high / 2;
  }
  *corner = start;
}

CDblPoint CLineComposer::RunEnd(const COutFileVusk& writer, const CDblPoint& at) const {
  double drawn = 0.0;
  CDblPoint end = RunStart(writer, at, m_cDir == 'T', m_CurLlen - m_dStartLen - m_dPieceOfs, &drawn);
  const char* bp = writer.TextAttr().m_cRunBase;
  // The line's far edge: its top or middle stands at the line position
  // when the base point says so, the line as high as the tallest it holds.
  const double high = LineBoxHigh();
  if (m_cDir != 'T') {
    end.x += drawn;
    if (bp[0] == 'T')
      end.y -= high;
    else if (bp[0] == 'M')
      end.y -= high / 2;
  } else {
    end.y -= drawn;
    if (bp[1] == 'R')
      end.x -= high;
    else if (bp[1] == 'C')
      end.x -= high / 2;
  }
  return end;
}
