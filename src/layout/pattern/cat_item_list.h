// The entries of an item pattern: each ties one record field (the database
// item name) to an item template (ITEMDEF) and to the item object made from
// it, with the entry's group number, its position in the group and its
// placement flags. The pattern embeds the first entry; the others follow it
// on the doubly linked list, and deleting the list deletes every entry and
// its item.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/dbl_point.h"
#include "util/cat_list_vusk.h"

class CDefParser;
class CatDefTemp;
class CdbBox;
class CdbDbLink;
class CdbDefBase;
struct iteminfo;

class CatItemList : public CatListVusk {
 public:
  // Entry flags.
  enum : uint32_t {
    kFlagLayoutBox = 0x0001,  // placed relative to the layout box handed to the pattern
    kFlagBlockItem = 0x0002,  // a BLKITEM entry
    kFlagVisit1 = 0x0100,     // visit marks of the item order
    kFlagVisit2 = 0x0200,
    kFlagVisit3 = 0x0400,
    kFlagHidden = 0x8000,     // skipped by the pattern's own layout
  };
  // Entry line types.
  enum : int { kLineItemSet = 0, kLineHItemSet = 1, kLineIName = 2, kLineBlkItem = 3 };
  // Search directions: this entry and those before it, this entry and those
  // after it, or backward first and then forward.
  enum : int { kSearchBackward = 1, kSearchForward = 2, kSearchBoth = 3 };

  CatItemList() = default;
  ~CatItemList() override;

  // --- building ------------------------------------------------------------------
  // One entry line of the pattern; fills this entry when it is still empty,
  // else a new entry appended at the end of the list.
  void AddEntry(CDefParser* parser, int type);
  // A placeholder entry for a record field that the pattern does not hold
  // (a text item's ATTRITEM reads it): this entry when it is still empty,
  // else a new entry at the end of the list, takes name as its database
  // name and a new CDummyItem as its item. Returns that entry.
  CatItemList* AddDummy(const char* name);
  // Copies names, group numbers and flags of this entry and of every entry
  // after it into target and new entries appended to target's list. Items
  // are not copied: the copy resolves its own.
  void CopyTo(CatItemList* target) const;
  // Resolves the items of this entry and the entries after it: 0, the
  // pointer-setting error's result, an item's own code, or -1.
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* parent, CdbDbLink* link);

  // --- lookups ----------------------------------------------------------------------
  CatItemList* FindDbName(const char* name, int dir);
  CatItemList* FindDefName(const char* name, int dir);
  CatItemList* FindItem(const CdbDefBase* item, int dir);
  // The entry whose item's LASTITEM continuation refers to item.
  CatItemList* FindContRef(const CdbDefBase* item, int dir);
  CatItemList* FindGroupHead(int group);
  // For the item order: the entry that this entry's item is positioned
  // against along X (bY 0) or Y (1). 3 the item is no area, 10 it has no
  // target, -2 the target is not in this list, else the target entry's
  // visit state.
  int GetRefEntry(CatItemList** out, int bY);

  // --- values ---------------------------------------------------------------------
  // One record value to every entry of that name (from this entry on): 0
  // taken, -1 not taken, or a block item's answer.
  int SetItemValue(const char* name, const char* value);
  // Fills the items without a value one after another, keeping the last
  // of them empty.
  int PutValue(const char* value);
  // The value text of the first entry (forward) of that name: 0, or -1.
  int GetDbValue(const char* name, std::string& out);

  // --- layout -------------------------------------------------------------------------
  // Places this entry's item: 0 placed, negative an error, 2000 it overlaps
  // an earlier item, another positive value it does not fit.
  int PlaceEntry(CdbBox* base, CdbBox* box, int first);
  int OutputEntry(double* offset);
  int ChkOverlap();
  // Reports that the entry cannot be made to fit: 500 when the block can try
  // its next pattern, else the overflow report's result.
  int ReportOverflow(CdbBox* box);

  // --- geometry -------------------------------------------------------------------------
  int GetBox(CDblPoint* pos, CDblPoint* size);
  void AddExtent(CDblPoint* min, CDblPoint* max);
  int GetInfoBox(CDblPoint* pos, CDblPoint* size, double* lineLen);
  int GetInfoStyle(double* charSize, double* rate);
  void SetGap(double gap);
  void ResetGap();
  // Places the entry's area again by its relations on the axes of flags
  // (1 X, 2 Y), against its parent as it now stands. An axis without a
  // relation moves with the parent's lower-left corner: by shift on that
  // axis for the base point R or T, by half of it for C or M. -1 for an
  // entry that is not an area, else 0.
  int AlignEntry(int flags, const double* shift, const char* align);

  // --- host item records ---------------------------------------------------------------
  // The entry of a host's item name (both directions). The host names
  // items in the ANSI code page (CP932), the list in UTF-8; a name that
  // is no CP932 text, or whose CP932 reading names no entry, is looked up
  // as it is (a host that gives UTF-8 names).
  CatItemList* FindHostItem(const char* name);
  int ApplyHostItems(iteminfo* items, int n);
  int ReturnHostItems(iteminfo* items, int n);
  int ForgetHostItems(iteminfo* items, int n);

  // --- the entry ------------------------------------------------------------------------
  CatItemList* Next() const { return static_cast<CatItemList*>(GetNext()); }
  CatItemList* Prev() const { return static_cast<CatItemList*>(GetPrev()); }
  CdbDefBase* GetItem() const { return m_pItem; }
  // The item while its switch does not apply, else the item that stands in.
  CdbDefBase* GetActiveItem();
  const std::string& GetDbName() const { return m_pszDbName; }
  const std::string& GetDefName() const { return m_pszDefName; }
  int GetGroup() const { return m_nGroup; }
  int GetGroupPos() const { return m_nGroupPos; }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }
  bool IsHidden() const { return (m_nFlags & kFlagHidden) != 0; }
  void ToggleHidden() { m_nFlags ^= kFlagHidden; }
  // Visit state of the item order: 3, 2, 1 or 0.
  int GetVisitState() const;
  void SetVisitState(int state);

  // Per-record defined size: an overlap shrink changes the item's defined
  // size for this record only; RestoreDefSize gives the definition's size
  // back (the pattern calls it before each record).
  void ShrinkDefSize(double length, int bHeight);
  void RestoreDefSize();

  // Forwarders to the entry's item.
  int IsAdjItem();
  int IsLastItem();
  int IsInGroupBlock();
  int IsGType1();
  int IsContItem();
  // 1 when the item's value is blank (or there is no item), 0 when it has one.
  int HasValue();
  void ResetState(int keep);
  int ReduceSize();
  void SetFont(const char* font);
  void SetColor(const char* color);
  int GetHeadValue();

  // Test hook: puts item in this entry (owned from then on).
  void SetItem(CdbDefBase* item);

 private:
  bool IsEmptyEntry() const { return !m_bFilled; }
  void FillFrom(CDefParser* parser, int type);
  int ResolveOne(CatDefTemp* registry, CdbDefBase* parent, CdbDbLink* link);
  // Searches this entry's block item's entries first, then the entry; one step.
  CatItemList* MatchHere(const char* name, bool byDefName);
  void PrepareValue(CdbDefBase* item);
  CdbDefBase* PlaceTarget();

  CdbDefBase* m_pItem = nullptr;  // owned unless the registry shares it
  std::string m_pszDbName;
  std::string m_pszDefName;
  uint8_t m_nGroup = 0;
  uint8_t m_nGroupPos = 0;
  uint32_t m_nFlags = 0;
  bool m_bFilled = false;
  // The defined size before an overlap shrink of this record.
  bool m_bSizeSaved = false;
  CDblPoint m_SavedDefSize;
  uint8_t m_cSavedFreeX = 0;
  uint8_t m_cSavedFreeY = 0;
};
