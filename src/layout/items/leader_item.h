// The leader (ITEMDEF TYPE LEADER): a run of one repeated character from
// the leader's own position up to an end item of the same pattern, as the
// dots between a heading and its page number. It is placed as an area by
// its relations and, like the adjusted items, after the other entries.
//
// LEADERATTR names the end item, the character and the gap that keeps the
// run short of the end item; the inline style (STYLEDEF) gives the
// writing direction and the pitch. Horizontal runs go right, vertical runs
// go down.
#pragma once

#include <memory>
#include <string>

#include "geometry/cmyk_color.h"
#include "layout/area/rel_area.h"
#include "layout/items/item_def_place.h"

class CdbTxtStyle;

class CdbAdjItemDqv : public CdbRelArea {
 public:
  CdbAdjItemDqv();
  ~CdbAdjItemDqv() override;

  int IsAdjItem() override { return 1; }                                    // 19
  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // The end item (none or "P": the parent), then the leader's relations.
  // Without STYLEDEF a definition error at the item's definition; the leader
  // then writes nothing.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  int OutputItem() override;                                                // 50

  // The gaps as stored: the negated LEADERATTR gap on the axis of the run.
  double GetGapX() const { return m_dGapX; }
  double GetGapY() const { return m_dGapY; }
  const std::string& GetLeaderChar() const { return m_strChar; }
  const std::string& GetEndName() const { return m_strEndName; }
  CdbTxtStyle* GetStyle() const { return m_pStyle.get(); }

 private:
  ItemDefPlace m_DefPlace;
  std::string m_strEndName;
  CdbDefBase* m_pEndItem = nullptr;  // not owned
  bool m_bEndIsParent = false;
  double m_dGapX = 0.0;
  double m_dGapY = 0.0;
  std::string m_strChar;
  std::unique_ptr<CdbTxtStyle> m_pStyle;
  char m_cTextPos[2] = {0, 0};
  std::unique_ptr<CCmykColor> m_pColor;
};
