// The block item (ITEMDEF TYPE BLOCK or GROUP): an item of a pattern that
// is itself a small pattern. It holds item patterns of its own (PATTERNREF
// names, or one inline ITEMLINE pattern), lays the first of them out inside
// its own box, and takes part in the outer pattern like any other area.
//
// GTYPE says how the inner entries share the box: 0 each by its relations,
// 1 spread evenly along the writing direction, 2 and 3 flowing one after
// the other with ITEMGAP (2) or no gap (3) between them; a GTYPE 3 block
// puts its SEP text into the entries left without a value.
//
// A flowing block ("group block") keeps a fill area for the text items
// inside it, in millimetres from the block's lower-left corner: the fill
// limit (x of the right edge, y of the top of the flow) and the fill cursor
// (where the next flowing entry starts). A text item reads the next start
// with GetFillPos, as (length along the line, depth below the top) in
// horizontal writing or (depth left of the right edge, length down the
// line) in vertical writing, and reports where its text ended with
// SetFillArea in the same terms. Lines start at the fill area's left edge
// (vertical writing: its top), the first entry's line where that entry
// starts.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/dbl_point.h"
#include "layout/area/multi_column.h"
#include "layout/area/rel_area.h"

class CdbItemPtrn;
class CdbPtrnList;

class CBlockItem : public CdbRelArea {
 public:
  enum : int { kGTypeNormal = 0, kGTypeSpread = 1, kGTypeFlowGap = 2, kGTypeFlow = 3 };

  CBlockItem();
  ~CBlockItem() override;

  // --- definition-object slots ------------------------------------------------------------
  int IsBlockItem() override { return 1; }                                  // 23
  // A group block (GTYPE 2, 3): the text items inside ask their parent
  // this to know that they flow.
  int IsInGroupBlock() override {                                           // 26
    return m_nGType == kGTypeFlowGap || m_nGType == kGTypeFlow ? 1 : 0;
  }
  int IsGType1() override { return m_nGType == kGTypeSpread ? 1 : 0; }      // 27
  // A new block item of the same class: patterns found again by name, an
  // inline pattern cloned, and every setting of the item.
  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Resolves the item's relations (its patterns are resolved by
  // SetPtrnDefPtr, which the entry calls first): 0, or -1.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  // The lower-left corner of the box and its computed size.
  int GetPos(CDblPoint* pos, CDblPoint* size) override;                     // 39
  // Lays the active pattern out inside the box: 0, or the pattern's answer.
  int CheckFit(double* size, int* lines) override;                          // 49
  int OutputItem() override;                                                // 50
  // The block item has no style of its own to reduce: -1.
  int ReduceSize() override;                                                // 51
  void ResetState(int keep) override;                                       // 52
  void SetFont(const char* font) override;                                  // 55
  void SetFontJ(const char* /*font*/) override {}                           // 56
  void SetColor(const char* color) override;                                // 57
  // The defined size; an axis defined as 0 takes the computed size.
  int GetMaxLimit(CDblPoint* out) override;                                 // 71
  int GetAbsPos(CDblPoint* /*out*/) override { return 0; }                  // 72
  int GetUsedSize(CDblPoint* out) override;                                 // 73
  // A group block (GTYPE 2, 3): the position of the active pattern's first
  // entry (0); else -1.
  int GetGroupFirstPos(CDblPoint* out) override;

  // --- pattern abilities --------------------------------------------------------------------
  CatItemList* GetActiveEntries() override;
  // 0 when the active pattern took the value, 1 when it did not or when
  // the item has no pattern.
  int SetItemValue(const char* name, const char* value) override;
  // Makes the first pattern active and resolves the pattern list with this
  // item as the patterns' parent; then sets the entries' gaps by GTYPE.
  int SetPtrnDefPtr(CatDefTemp* registry, CdbDbLink* link) override;

  // --- what entries and text items ask ----------------------------------------------------
  // The entry of that database name in the active pattern (kind: a search
  // direction of CatItemList); null without a pattern.
  CatItemList* FindItem(const char* name, int kind);
  // The current position of the active pattern's first entry.
  void GetFirstItemPos(CDblPoint* out);
  // Where a flowing text item's text ended: x along the line, y the depth
  // below the top of the flow (vertical writing, direction 'T': the
  // other way round), extent the across size of its last line; column the
  // column of a block with columns (MCOL), x and y within it.
  void SetFillArea(double x, double y, double extent, char direction, int column = 0);
  // The start of the next flowing entry as (along, depth): 0 when the block
  // does not flow; 1 (no gap) when both relations of item refer to this
  // block; otherwise 2, with ITEMGAP added along the line.
  int GetFillPos(CDblPoint* pos, int vertical, CdbDefBase* item);
  // The column where item starts in the flow (0 the first).
  int GetFillColumn(const CdbDefBase* item) const;
  // How thick the flow's line is where item starts: the extent across of
  // the texts on it before item (0 before any text).
  double GetFillExtent(const CdbDefBase* item) const;
  // Back to the fill cursor saved when the fit of the pattern began.
  void RestoreFillCursor() { m_Fill.cursor = m_SavedFillCursor; }
  // A text item begins to set its text in the flow. The block keeps the
  // flow as it stood before each item: an item fitted again (after a
  // reduction or an overlap retry) starts where it started the first time,
  // and what it and the items after it set is taken back.
  void BeginFillItem(const CdbDefBase* item);
  // The room of the flow: the length of a line and the depth of the fill
  // area (vertical: lines down, depth leftwards).
  void GetFillLimits(int vertical, double* along, double* across) const;
  // The length along the lines that the flow reaches: a line broken at
  // the limit reaches the whole limit.
  void WidenFillReach(double along) {
    if (along > m_Fill.reach) m_Fill.reach = along;
  }
  double GetFillReach() const { return m_Fill.reach; }
  // The page position of the flow's origin, where lines of depth 0 and
  // length 0 begin: the top-left corner of the fill area (vertical: its
  // top-right corner). Read in output, after SetUpFillArea(1).
  void GetFillOrigin(int vertical, CDblPoint* out);

  int GetGType() const { return m_nGType; }
  int GetPosType() const { return m_nPosType; }
  double GetItemGap() const { return m_dItemGap; }
  const std::string& GetSep() const { return m_strSep; }
  CMultiColumn* GetMultiColumn() const { return m_pMcol.get(); }
  const CDblPoint& GetComputedSize() const { return m_Computed; }
  const CDblPoint& GetShrinkShift() const { return m_ShrinkShift; }
  const CDblPoint& GetFillCursor() const { return m_Fill.cursor; }
  const CDblPoint& GetFillLimit() const { return m_FillLimit; }
  double GetLastLineExtent() const { return m_Fill.lastExtent; }
  const char* GetNullReset() const { return m_cNullReset; }
  CdbPtrnList* GetPatternList() const { return m_pPatterns.get(); }
  // The active pattern, or null.
  CdbItemPtrn* GetActivePattern() const;

 protected:
  explicit CBlockItem(int32_t kind);
  // Position against the parent and the computed size (free axes: the room
  // the parent leaves).
  void PlaceInParent();
  // Shrinks the free axes to the entries placed within min..max and
  // re-aligns the entries by their relations.
  void ShrinkToEntries(const CDblPoint& min, const CDblPoint& max);
  // Sets the fill area up from the active pattern's first entry; bOutput
  // measures the flow from the top of that entry.
  void SetUpFillArea(int bOutput);
  // The size the flow uses from the fill area's top-left corner (x, y).
  void GetFillUsed(CDblPoint* out) const;
  // The active pattern's answer for every entry blank or skipped.
  int AllEntriesBlank();
  // A line's value, else its first token, else "".
  static const char* ValueOrTok(CDefParser* parser);

 private:
  void Spread();

  std::unique_ptr<CdbPtrnList> m_pPatterns;
  std::unique_ptr<CMultiColumn> m_pMcol;
  int m_nGType = kGTypeNormal;
  int m_nPosType = 0;
  double m_dItemGap = 0.0;
  std::string m_strSep;
  CDblPoint m_Computed;
  CDblPoint m_ShrinkShift;
  // The flow as the items leave it: the fill cursor, the extent of the
  // last line, the length reached along the lines and whether any text was
  // set (no ITEMGAP before the first text, nor at the start of a line).
  struct FillState {
    CDblPoint cursor;
    double lastExtent = 0.0;
    double reach = 0.0;
    bool hasText = false;
    int column = 0;
  };
  // The flow as it stood before item began in it (the current flow for an
  // item that has not).
  const FillState& FillBefore(const CdbDefBase* item) const;
  FillState m_Fill;
  CDblPoint m_FillLimit;
  CDblPoint m_SavedFillCursor;
  char m_cFillAlign[2] = {0, 0};
  bool m_bFillTate = false;  // the flow is written vertically (its first entry)
  // The flow before each item that began in it, in order.
  std::vector<std::pair<const CdbDefBase*, FillState>> m_FillHistory;
  char m_cNullReset[2] = {0, 0};
};
