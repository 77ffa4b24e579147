// Continuation attributes of a text item: the items it relates to
// (RELITEM, LASTITEM, TOTAL), the offsets of a last item, the separator
// (SEP), and the continuation position and end that layout records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/dbl_point.h"
#include "util/cat_one_way_list.h"

class CDefParser;
class CdbDefBase;

// Related item names, each with the item found for it when the text item
// resolves its references (not owned).
class CIList : public CatOneWayList {
 public:
  CIList() = default;

  // Fills the first node without a name (from this one on), else appends a
  // node at the end; the node that took the name.
  CIList* Add(std::string_view name);

  bool HasName() const { return m_bHasName; }
  const std::string& GetName() const { return m_strName; }
  CdbDefBase* GetItem() const { return m_pItem; }
  void SetItem(CdbDefBase* item) { m_pItem = item; }
  CIList* GetNext() const { return static_cast<CIList*>(m_pNext); }

 protected:
  CatOneWayList* NewNode() const override { return new CIList; }
  // The name goes along; the item is resolved again by the copy's owner.
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  std::string m_strName;
  bool m_bHasName = false;
  CdbDefBase* m_pItem = nullptr;
};

class CContAtr {
 public:
  // Kind bits.
  enum : uint8_t { kSep = 1, kCont = 2, kLast = 4, kTotal = 8 };

  explicit CContAtr(int kind) : m_cKind(static_cast<uint8_t>(kind)) {}
  virtual ~CContAtr() = default;
  CContAtr(const CContAtr&) = delete;
  CContAtr& operator=(const CContAtr&) = delete;

  // RELITEM, LASTITEM and SEP lines; 0.
  int SetAttr(CDefParser* parser);
  // Kind, direction, separator, points and related names; the positions
  // that layout records are not copied.
  void CopyTo(CContAtr* dst) const;

  // Appends a related item name.
  void AddRelated(std::string_view name);
  CIList* GetRelated() const { return m_pRelated.get(); }
  // The item of the first related name, or null.
  CdbDefBase* GetFirstRelatedItem() const;

  int GetKind() const { return m_cKind; }
  bool HasKind(int bits) const { return (m_cKind & bits) != 0; }
  char GetDir() const { return m_cDir; }
  const std::optional<CDblPoint>& GetFirstPoint() const { return m_pPoint1; }
  const std::optional<CDblPoint>& GetSecondPoint() const { return m_pPoint2; }
  const std::string& GetSep() const { return m_strSep; }

  // Stores the continuation position and hands it down the chain of first
  // related items (each item once, also when items relate to each other).
  void SetContPos(double x);
  double GetContPos() const { return m_dContPos; }
  // Where the item's text ended in the fit of this record, set by the
  // composer: along its last line from the line start, and the number of
  // that line (a line feed at the very end ends the text at the start of
  // the next line). Forgets what continuations joined and where the last
  // output put the end.
  void SetEnd(double end, int count) {
    m_dEndPos = end;
    m_nLines = count;
    m_dJoinAlong = end;
    m_dJoinAcross = m_dEndAcross;
    m_dJoinHigh = m_dEndHigh;
    m_bJoined = false;
    m_bOutEnd = false;
  }
  double GetEndPos() const { return m_dEndPos; }
  int GetLineCount() const { return m_nLines; }
  // The column (0 the first) of the multi-column setting the text was set
  // in where it ended: a continuation goes on in that column.
  void SetEndColumn(int column) { m_nEndColumn = column; }
  int GetEndColumn() const { return m_nEndColumn; }
  // The depth of the far edge of that line (its bottom; in vertical
  // writing its left edge) below the top of the item's first line.
  void SetEndAcross(double depth) { m_dEndAcross = m_dJoinAcross = depth; }
  double GetEndAcross() const { return m_dEndAcross; }
  // The extent across of that line (from its top to its far edge): the
  // tallest it holds, at least the size in force where the text ended.
  void SetEndHigh(double high) { m_dEndHigh = m_dJoinHigh = high; }
  double GetEndHigh() const { return m_dEndHigh; }
  // The text of a continuation (LASTITEM) that joins this one: its first
  // line ends at along on this item's last line (bY 0), its text reaches
  // depth across (bY 1). The item's last line and its block of lines are
  // aligned with what joins them.
  // bY 2: the first line of that continuation, on this item's last line,
  // is len high: the line is as high as the tallest of both.
  void Join(double len, int bY) {
    if (bY == 2) m_bJoined = true;
    double& v = bY == 2 ? m_dJoinHigh : bY ? m_dJoinAcross : m_dJoinAlong;
    if (len > v) v = len;
  }
  // The item's text ended on the line where it began, which is its
  // related item's last line (a continuation that did not move to the
  // next line).
  void SetOnRelatedLine(bool on) { m_bOnRelatedLine = on; }
  bool IsOnRelatedLine() const { return m_bOnRelatedLine; }
  double GetJoinAlong() const { return m_dJoinAlong; }
  double GetJoinAcross() const { return m_dJoinAcross; }
  // A continuation's first line stands on the item's last line: the
  // height of the line they share (0 when none does).
  double GetJoinedHigh() const { return m_bJoined ? m_dJoinHigh : 0.0; }
  // Output: the page point where the text ended (the end along its last
  // line, at the line's far edge across) and that line's extent across,
  // for the continuation written after it.
  void SetOutEnd(const CDblPoint& at, double high) {
    m_OutEnd = at;
    m_dOutHigh = high;
    m_bOutEnd = true;
  }
  bool GetOutEnd(CDblPoint* at, double* high) const {
    if (m_bOutEnd) {
      *at = m_OutEnd;
      *high = m_dOutHigh;
    }
    return m_bOutEnd;
  }

  // For a last item: the start after the first related item. pos = that
  // item's position (x and y exchanged in vertical writing), end and count
  // = its continuation end less pos.x and its line count; then the first
  // offset point for a related item with a value, the second (or first)
  // for a blank one that is no continuation item. 0, or -1 without a
  // related item.
  int GetLastPos(CDblPoint* pos, int vertical, double* end, int* count) const;
  // The offset point of a last item that GetLastPos adds (along, across):
  // (0, 0) when none applies.
  CDblPoint GetLastOffset() const;
  // The sum of the related items' integer values as text (64 bits: totals
  // of many large values do not wrap).
  std::string GetTotal() const;

 private:
  std::unique_ptr<CIList> m_pRelated;
  CIList* m_pRelatedTail = nullptr;
  uint8_t m_cKind;
  char m_cDir = 0;
  std::optional<CDblPoint> m_pPoint1;
  std::optional<CDblPoint> m_pPoint2;
  std::string m_strSep;
  double m_dContPos = 0.0;
  double m_dEndPos = 0.0;
  int m_nLines = 0;
  int m_nEndColumn = 0;
  double m_dEndAcross = 0.0;
  double m_dJoinAlong = 0.0;
  double m_dJoinAcross = 0.0;
  double m_dEndHigh = 0.0;
  double m_dJoinHigh = 0.0;
  bool m_bJoined = false;
  CDblPoint m_OutEnd;
  double m_dOutHigh = 0.0;
  bool m_bOutEnd = false;
  bool m_bOnRelatedLine = false;
};
