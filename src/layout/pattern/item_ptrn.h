// An item pattern (PATTERNDEF, ITEMLINE): one way of laying a record out
// inside a block. It holds its entries and its groups, fits the entries one
// after another (overlap shrinks, style reductions, groups), checks
// OVERLAPCHK areas and writes the items. Layout answers 0 when the record
// was laid out, 500 when it does not fit (the block tries its next
// pattern), or a negative error code unchanged.
#pragma once

#include <string>
#include <unordered_set>

#include "definition/def_base.h"
#include "geometry/dbl_point.h"
#include "layout/pattern/cat_group_list.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/record_overrides.h"

class CdbDbLink;

class CdbItemPtrn : public CdbDefBase {
 public:
  // Retries of one entry in one fit (reductions, overlap shrinks,
  // regrouping) before it counts as one that cannot shrink further. Each
  // entry has its own count, so a long pattern of items that each need a
  // few steps fits, while an item that always claims a step still ends.
  static constexpr int kMaxFitRetries = 1000;

  CdbItemPtrn() : CdbDefBase(kKindItemPtrn) {}
  ~CdbItemPtrn() override = default;

  // --- definition-object slots ------------------------------------------------------------
  CdbDefBase* Clone() override;                 // 32
  int SetAttr(CDefParser* parser) override;     // 34
  int PutValue(const char* value) override;     // 38
  int GetHeadValue() override;                  // 60

  using CdbDefBase::SetDefPtr;
  // Resolves entries and groups against the registry and the block's data
  // link; the pattern's parent becomes block.
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* block, CdbDbLink* link);

  // --- one record ----------------------------------------------------------------------------
  int SetItemValue(const char* name, const char* value);
  int Layout(CdbBox* box, double* units);
  int FitItems(CdbBox* box);
  int CheckOverlaps();
  int OutputItems(double* units);
  // 1 shrunk (retry), 0 no overlap left, 2 the overlap cannot be shrunk.
  int ShrinkOverlap(CatItemList* entry);
  void ApplyFontItems();
  void ApplyColorItems();

  // --- for block items and the running head ------------------------------------------------
  void ResetItems(int keep);
  void GetItemsExtent(CDblPoint* min, CDblPoint* max);
  void SetItemGaps(double gap);
  void ResetItemGaps();
  // After a free axis of the block item shrank: every area entry placed
  // again by its relations (flags: 1 X, 2 Y), in placement order; shift
  // (x, y) is how far each axis shrank and align the block's base-point
  // characters (vertical first).
  void AlignItems(int flags, const double* shift, const char* align);
  void SumSizes(double* total, int* count, int* vertical);
  void SpreadItems(double gap, int bY);
  // Inside a block item that spreads its entries: a blank entry keeps no
  // length along the writing direction, so that an entry placed after it
  // starts where it starts and the entries with a value spread over the
  // whole box.
  void DropBlankExtent(CatItemList* e);
  void GetFirstItemPos(CDblPoint* out);
  void ToggleHidden();
  void MarkDummyEntries();
  // 0 when some entry that is not box-flagged has a value, else 1.
  int AllValuesBlank();
  int ApplyItemInfo(iteminfo* items, int n);
  int ResetItemInfo(iteminfo* items, int n);
  int ForgetItemInfo(iteminfo* items, int n);

  // --- item information for the host ------------------------------------------------------
  // Lists where the items of the record just laid out landed: item mode 99
  // into the host's array (record 0 the page size, the items from record
  // 1), any other mode as a new item-information file. 0, or -1 when the
  // file cannot be created (logged; the layout is not affected).
  int WriteItemInfo();
  // The listed entries in placement order, block items' own entries in
  // their place: into the host's array when text is null, else as lines
  // appended to text.
  void WriteItemRecords(std::string* text);

  CatItemList* GetItems() { return &m_Items; }
  CatItemList* GetPlacementHead() { return m_pPlaceHead; }
  CatGroupList* GetGroups() { return &m_Groups; }

 private:
  // An entry that keeps overflowing after its last reduction: 500 or an
  // error ends the attempt; 0 (the report only logged) lets the entry be
  // set once more under the overflow mark.
  int OverflowEnds(CatItemList* entry, CdbBox* box, int* result);
  CatItemList* FindOverrideEntry(const std::string& name);

  CatItemList m_Items;
  CatGroupList m_Groups;
  CatItemList* m_pPlaceHead = &m_Items;
  // The entries of the record's fit that were accepted under the overflow
  // mark: their output is written under the mark too, so that what the
  // fit set is what the page shows.
  std::unordered_set<const CatItemList*> m_SetUnderMark;
  // The fonts and colours the record-wide overrides replaced, put back
  // before the next record's.
  CRecordOverrides m_Overrides;
};
