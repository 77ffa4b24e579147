/*
 * Keeps the column setting of an MCOL line and which column is current. It also keeps a table with
 * one entry per column and item, holding that item's text extent and box size. Record fills the
 * table during the fitting pass. AdjustSize and GetTextExtent read it back for the current column,
 * and Reset and NextColumn move the current column.
 */
#include "layout/area/multi_column.h"

#include "definition/def_parser.h"
#include "util/number_util.h"

bool CMultiColumn::SetAttr(CDefParser* parser) {
  const int n = parser->TokCount();
  const int count = n > 0 ? StrToInt(parser->Tok(0)) : 0;
  if (count < 1) return false;
  m_nCount = count;
  m_dWidth = n > 1 ? CalcExpr(parser->Tok(1)) : 0.0;
  m_dGap = n > 2 ? CalcExpr(parser->Tok(2)) : 0.0;
  m_cDirection = n > 3 ? parser->Tok(3)[0] : 0;
  m_FirstOffset = CDblPoint();
  // Both offsets are read together; otherwise the offset stays (0, 0).
  if (n > 4) m_FirstOffset.SetXY(CalcExpr(parser->Tok(4)), CalcExpr(parser->Tok(5)));
  return true;
}

void CMultiColumn::CopyTo(CMultiColumn* dst) const {
  dst->m_nCount = m_nCount;
  dst->m_dWidth = m_dWidth;
  dst->m_dGap = m_dGap;
  dst->m_cDirection = m_cDirection;
  dst->m_FirstOffset = m_FirstOffset;
}

void CMultiColumn::Reset(int keep) {
  m_nCurrent = 0;
  if (keep) {
    m_bFresh = false;
    return;
  }
  m_bFresh = true;
  m_Table.clear();
}

const CMultiColumn::Column* CMultiColumn::CurrentEntry(const CdbBox* item) const {
  for (const Column& c : m_Table)
    if (c.column == m_nCurrent && c.item == item) return &c;
  return nullptr;
}

void CMultiColumn::AdjustSize(const CdbBox* item, CDblPoint* size) const {
  // Only the first column of a fresh start loses the first-column offset; later columns take the
  // recorded box size.
  if (m_nCurrent == 0 && m_bFresh) {
    size->x -= m_FirstOffset.x;
    size->y -= m_FirstOffset.y;
    return;
  }
  if (const Column* c = CurrentEntry(item)) *size = c->boxSize;
}

void CMultiColumn::Record(const CdbBox* item, const CDblPoint& textExtent,
                          const CDblPoint& boxSize) {
  for (Column& c : m_Table) {
    if (c.column == m_nCurrent && c.item == item) {
      c.textExtent = textExtent;
      c.boxSize = boxSize;
      return;
    }
  }
  // A first entry for this column and item is added; later calls overwrite it.
  m_Table.push_back(Column{m_nCurrent, item, textExtent, boxSize});
}

bool CMultiColumn::GetTextExtent(const CdbBox* item, CDblPoint* out) const {
  const Column* c = CurrentEntry(item);
  if (!c) return false;
  *out = c->textExtent;
  return true;
}

int CMultiColumn::NextColumn() {
  // Example with count 3: columns 0 to 1 and 1 to 2 return 0; from 2 it wraps to 0 and returns 1.
  if (m_nCurrent + 1 < m_nCount) {
    ++m_nCurrent;
    return 0;
  }
  m_nCurrent = 0;
  return 1;
}

double CMultiColumn::GetPitch() const {
  // With 'P', width 60 and gap 5 give pitch 60 and column width 55; other directions give pitch 65
  // and width 60.
  return m_cDirection == 'P' ? m_dWidth : m_dWidth + m_dGap;
}

double CMultiColumn::GetColumnWidth() const {
  return m_cDirection == 'P' ? m_dWidth - m_dGap : m_dWidth;
}
