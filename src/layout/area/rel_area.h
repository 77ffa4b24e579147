// The relative area: a box whose position is given relative to other items
// of its pattern or to its parent (XPOS, YPOS). It is the base of every
// placeable item (text areas and text items, placed figures, block items,
// rule items, leaders, photo and part items), and AREADEF makes a plain one
// (kind 0) whose settings items take over by reference.
//
// Beyond the box it holds the name of an area definition to take settings
// from (REFNAME), items it depends on (DEPENDITEM), an item it must not
// overlap (OVERLAPCHK), side limits (LIMITPOS) and a continuation chain of
// further areas (NEXT) that take the text that does not fit.
//
// It is also where the pattern's abilities of an item start
// (CPatternItemOps): item classes built on it override what they offer and
// must not add CPatternItemOps as a base of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/area/limit_pos.h"
#include "layout/pattern/pattern_item_ops.h"

class CatItemList;

class CdbRelArea : public CdbBox, public CPatternItemOps {
 public:
  CdbRelArea() = default;
  explicit CdbRelArea(int32_t kind) : CdbBox(kind) {}
  // Deletes the relations, the lists, the limits and the NEXT chain (in a
  // loop: a chain may be hundreds of thousands of areas long).
  ~CdbRelArea() override;

  // --- definition-object slots ------------------------------------------------------------
  int GetAreaType() override { return 1; }                                  // 8
  const char* GetRefName() override;                                        // 11
  CdbDefBase* Clone() override;                                             // 32
  // Each part this area has (relations, REFNAME, DEPENDITEM, limits, NEXT
  // chain, OVERLAPCHK) replaces dst's, which is deleted; a part this area
  // lacks leaves dst's own. Resolved objects and reset modes are not copied.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Classes built on the area resolve from their own SetDefPtr (SetRefPtr).
  int SetDefPtr(CatDefTemp* /*registry*/, CatItemList* /*items*/) override { return 0; }  // 35
  // NEXT: a new area appended at the end of the continuation chain.
  CdbDefBase* GetNestedTarget() override;                                   // 36
  CdbDefBase* GetNextArea() override;                                       // 41
  int CalcRelPos(int last, CdbDefBase* parent, int show) override;          // 48
  void ResetState(int keep) override;                                       // 52
  int ChkDependItem() override;                                             // 67
  CPatternItemOps* GetPatternOps() override { return this; }
  int GetRefOffset(double* out, int bX) override;                           // 69
  // axes: 2 = X, 1 = Y.
  int CalcPosFrom(CdbBox* base, int axes) override;                         // 74
  CdbRelation* GetRelation(int bY) override;
  void GetOverlapMargin(double* x, double* y) override;
  CdbBox* GetOverlapTarget() override;

  // Resolves the names of this area and of every area of its NEXT chain
  // against the pattern's entries (list: the entry to search from; null
  // resolves nothing): 0, or the first pointer-setting error's result.
  virtual int SetRefPtr(CatItemList* list);
  // One host change that the area hands on to its item (the text kinds to a
  // text item, IMAGEBASE to a placed figure, ADDRUBI to a name item);
  // value points at the row's 8 value bytes. The area itself does nothing.
  virtual void ApplyItemChg(int /*kind*/, const double* /*value*/, const char* /*text*/) {}

  // --- the host's change information ----------------------------------------------------
  // Applies one row (kind 1 to 26): sizes and positions here, the item's
  // kinds through ApplyItemChg. The result is not used.
  int SetChgAttr(int kind, const double* value, const char* text);
  // Answers one query: XSIZE and YSIZE point out at the defined width or
  // height (kept in this area), ISEXIST at "EXIST"; other kinds leave out.
  void GetChkAttr(int kind, void** out);

  // --- positions --------------------------------------------------------------------------
  void SetGap(double gap, int bY);
  void ResetGap(int bY);
  // Blank reset (NULLRESETPOS, placed figures, block items): on each axis
  // with a relation, a non-zero mode and a size that is not fixed, the
  // relation's offset is taken back off the current position (when it names
  // a target) and the mode is kept as the axis's reset mode.
  void ResetPos(const char mode[2]);
  // The relation's offset of an axis whose reset mode is set: 1, else 0.
  int GetRelOffset(double* out, int bX);
  // The object the Y (bY) or X relation refers to, or null.
  CdbDefBase* GetRefTarget(int bY);
  // Moves the current position to the container's base point (axes: 1 = X,
  // 2 = Y; base: vertical character first).
  int ShiftToBase(int axes, const CDblPoint& size, const char base[2]);
  // The corner of this area inside its parent by its relations; -1 when a
  // relation refers to another object than the parent.
  int GetCornerInParent(CDblPoint* corner, CDblPoint* parentSize, char ownChars[2], int bY);
  // 1 when both relations exist and both refer to obj.
  int RefersOnlyTo(const CdbDefBase* obj);

  // --- what the pattern and the tests read --------------------------------------------------
  const std::string& GetOverlapName() const { return m_strOverlapName; }
  const CLimitPos* GetLimitPos() const { return m_pLimitPos.get(); }
  const std::vector<std::string>& GetDependNames() const { return m_DependNames; }
  int GetResetMode(int bY) const { return static_cast<unsigned char>(m_cResetMode[bY ? 1 : 0]); }
  CdbRelArea* GetNext() const { return m_pNext; }

  // Copies the relative-area and box parts into dst without the name, the
  // kind and the parent (an item taking over an area definition), by the
  // rules of CopyTo.
  void CopyAreaTo(CdbRelArea* dst);

 protected:
  // A copy of rel without its resolved target: the copy's owner resolves
  // its own.
  static std::unique_ptr<CdbRelation> UnresolvedCopy(CdbRelation& rel);
  // Resolves this area's own names (not those of the NEXT chain).
  virtual int ResolveNames(CatItemList* list);
  // Appends fresh at the end of the NEXT chain and answers it.
  CdbDefBase* AppendNext(CdbRelArea* fresh);
  CdbRelation* RelationOf(int bY) const { return bY ? m_pYRel.get() : m_pXRel.get(); }
  // Deletes a NEXT chain area by area.
  static void DeleteChain(CdbRelArea* head);

  std::optional<std::string> m_pszRefName;
  std::unique_ptr<CdbRelation> m_pXRel;
  std::unique_ptr<CdbRelation> m_pYRel;
  char m_cResetMode[2] = {0, 0};
  std::string m_strOverlapName;
  CdbBox* m_pOverlapItem = nullptr;  // not owned
  double m_dOverlap[2] = {0.0, 0.0};
  std::unique_ptr<CLimitPos> m_pLimitPos;
  // DEPENDITEM: names, and the items they resolve to (not owned).
  std::vector<std::string> m_DependNames;
  std::vector<CdbDefBase*> m_DependItems;
  CdbRelArea* m_pNext = nullptr;  // owned

 private:
  CDblPoint m_ChkAnswer;    // the query answers GetChkAttr points at
  bool m_bInRefOffset = false;  // guards GetRefOffset against reference cycles
};
