// The impositions a page refers to (BLKARYREF), one node per name, and the
// choice among them by the value of the page's ARYITEM.
#pragma once

#include <string>

#include "geometry/dbl_point.h"
#include "util/cat_one_way_list.h"

class CatDefTemp;
class CdbBlkAry;

class CBlkAryList : public CatOneWayList {
 public:
  CBlkAryList() = default;
  ~CBlkAryList() override;

  // The first name fills this node; later ones go to new nodes at the end.
  void AddName(const std::string& name);
  // Each node takes the imposition of its name (the registry's object or a
  // clone of it): 0, or -1 when one is missing.
  int SetDefPtr(CatDefTemp* registry);
  // Imposes the page with the node named selection, or for a portrait page
  // (portrait 1) the node named selection + "_T" when there is one
  // (portrait then becomes 2): the imposition's result, or 1 when no node
  // has the name (the page stays as it is).
  int Impose(const std::string& outName, const std::string& selection, CDblPoint* sheetSize,
             int& portrait, const CDblPoint& pageSize);

  const std::string& GetName() const { return m_strName; }
  CdbBlkAry* GetBlkAry() const { return m_pBlkAry; }
  CBlkAryList* Next() const { return static_cast<CBlkAryList*>(GetNextNode()); }

 protected:
  CatOneWayList* NewNode() const override { return new CBlkAryList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  CBlkAryList* Find(const std::string& name);

  std::string m_strName;
  bool m_bFilled = false;
  CdbBlkAry* m_pBlkAry = nullptr;  // owned unless the registry shares it
  CBlkAryList* m_pTail = nullptr;  // the head keeps the tail
};
