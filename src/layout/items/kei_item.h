// The rule item (KEIITEM): a ruled line or frame whose start and end are
// tied to other items of the pattern. Four relations fix the start x,
// start y, end x and end y independently (SXPOS, SYPOS, EXPOS, EYPOS), so a
// rule can run from the right edge of one text to the left edge of another
// at the baseline of a third. The item's box is the rectangle between the
// two points; its embedded rule draws itself in that box by the relations'
// own base characters. With DQVKEISEN the item is instead placed like any
// area (XPOS, YPOS, SIZE) and its rule covers its box from the lower-left
// to the upper-right corner.
#pragma once

#include "geometry/db_relation.h"
#include "layout/area/rel_area.h"
#include "layout/rules/cdb_keisen.h"

class CKeiItem : public CdbRelArea {
 public:
  CKeiItem();
  ~CKeiItem() override;

  int GetAreaType() override { return 2; }                                  // 8
  int IsKeiItem() override { return 1; }                                    // 30
  CdbDefBase* Clone() override;                                             // 32
  // The area, then the DQVKEISEN flag, the rule chain and the relations.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  // SXPOS to EYPOS, DQVKEISEN and TYPE here; NEXT to the rule only; the
  // rule's own lines to the rule; the rest to the area.
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Resolves the four relations' targets ("罫線位置参照" for one that is
  // not an item of the pattern) and hands the relations' own base
  // characters to the box and the rule; then the area's own names.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  // The box between the start and the end point, whichever lies further
  // left or lower: -1 when a relation has no position.
  int CalcRelPos(int last, CdbDefBase* parent, int show) override;          // 48
  // Places the box again from the items as they now stand, then draws the
  // rule in it.
  int OutputItem() override;                                                // 50
  void SetColor(const char* text) override { m_Rule.SetColor(text); }       // 57
  // The relations the item is placed by, for the item order: the start x
  // and start y relations, or the area's own with DQVKEISEN.
  CdbRelation* GetRelation(int bY) override;

  // The target of the start x (axis 0) or start y (axis 1) relation.
  CdbDefBase* GetStartRef(int axis) const;

  bool IsDqvKeisen() const { return m_bDqvKeisen; }
  const CdbKeisen& GetRule() const { return m_Rule; }
  // 0 start x, 1 start y, 2 end x, 3 end y.
  const CdbRelation& GetPosRelation(int i) const { return m_Rel[i]; }

 private:
  // Sets the rule's position characters for a box turned over on x or y.
  void SetRuleEnds(bool turnedX, bool turnedY);

  bool m_bDqvKeisen = false;
  CdbKeisen m_Rule{CdbKeisen::kModeItem};
  CdbRelation m_Rel[4] = {CdbRelation('X'), CdbRelation('Y'), CdbRelation('X'),
                          CdbRelation('Y')};
  // The placement of the record's fit, repeated at output.
  struct Placement {
    bool valid = false;
    int last = 0;
    CdbDefBase* parent = nullptr;  // not owned
    int show = 0;
  } m_Placed;
};
