// The item template of ITEMDEF blocks: it collects the NAME, and the TYPE
// line replaces it (in the registry and on the object stack) by the item of
// the chosen class. One instance, g_TempItem, serves every ITEMDEF.
#pragma once

#include "definition/def_base.h"

class CatDefTemp;

class CdbTempItem : public CdbDefBase {
 public:
  CdbTempItem() = default;

  int SetAttr(CDefParser* parser) override;

  // A new ITEMDEF: the registry entry the item is to replace. The name of an
  // earlier item definition is forgotten, so an ITEMDEF without NAME gives
  // an item without a name.
  void Begin(CatDefTemp* registry, int index);

 private:
  CatDefTemp* m_pRegistry = nullptr;
  int m_nSlot = -1;
};

extern CdbTempItem g_TempItem;
