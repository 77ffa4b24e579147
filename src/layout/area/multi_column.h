// The multi-column setting (MCOL) of a text area or a block item: the text
// is set in n columns of a width and a gap, the first column may start at an
// offset, and a table remembers per column which item was set there with
// which extents, so that the output pass of a record finds the geometry of
// its fitting pass.
//
// Each text area and each item that takes a text area over has a setting of
// its own, so that each goes through the columns for itself.
#pragma once

#include <vector>

#include "geometry/dbl_point.h"

class CDefParser;
class CdbBox;

class CMultiColumn {
 public:
  CMultiColumn() = default;

  // MCOL tokens: count, width, gap, direction character and optionally the
  // first column's x and y offset (expressions). False when the count is
  // below 1: such a line makes no setting.
  bool SetAttr(CDefParser* parser);
  // Copies count, width, gap, direction and offset; the current column,
  // the fresh mark and the table stay the destination's.
  void CopyTo(CMultiColumn* dst) const;

  // Back to the first column. keep 0 (a new record): the next start uses
  // the first column's offset and no column entry matches any item; keep 1
  // (the output pass): the entries of the fitting pass stay.
  void Reset(int keep);
  // To column n (0 the first), the fresh mark and the table kept: a record
  // composed again goes through the columns from the first, a flow of
  // items goes on in the column where the item before ended.
  void GoToColumn(int n) { m_nCurrent = n; }
  // The size available to item in the current column: reduced by the first
  // column's offset at a fresh start, else the box size recorded for item
  // in this column, else size as it is.
  void AdjustSize(const CdbBox* item, CDblPoint* size) const;
  // Remembers item with its text extent and box size in the current column.
  void Record(const CdbBox* item, const CDblPoint& textExtent, const CDblPoint& boxSize);
  // The text extent recorded for item in the current column: true, or
  // false when the column holds no entry of item.
  bool GetTextExtent(const CdbBox* item, CDblPoint* out) const;
  // Moves to the next column: 0 when there is one, 1 when the current
  // column was the last (the column wraps to the first).
  int NextColumn();

  int GetCount() const { return m_nCount; }
  int GetCurrent() const { return m_nCurrent; }
  char GetDirection() const { return m_cDirection; }
  // Distance from one column's start to the next: the second value with
  // direction 'P', else width plus gap.
  double GetPitch() const;
  // The width of one column: the second value, or with 'P' the pitch less
  // the gap.
  double GetColumnWidth() const;
  double GetGap() const { return m_dGap; }
  const CDblPoint& GetFirstOffset() const { return m_FirstOffset; }
  bool IsFresh() const { return m_bFresh; }

 private:
  // One entry per column and item: items sharing the setting (those inside
  // one block item) each have theirs.
  struct Column {
    int column = 0;
    const CdbBox* item = nullptr;  // not owned
    CDblPoint textExtent;
    CDblPoint boxSize;
  };
  const Column* CurrentEntry(const CdbBox* item) const;

  // The count is kept whole: it sizes nothing, the table grows with the
  // columns and items actually set.
  int m_nCount = 0;
  int m_nCurrent = 0;
  char m_cDirection = 0;
  bool m_bFresh = false;
  double m_dWidth = 0.0;
  double m_dGap = 0.0;
  CDblPoint m_FirstOffset;
  std::vector<Column> m_Table;
};
