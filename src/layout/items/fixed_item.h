// The fixed-text item (FIXED, RECNO): a text given by the definition (STR),
// needing no field of the record data. With RELITEM it prints only while
// the related item has a value, unless it has ruled lines of its own.
#pragma once

#include <string>

#include "layout/text/std_item.h"

class CFixedItem : public CStdItem {
 public:
  CFixedItem() : CStdItem(kKindStdItem) {}
  ~CFixedItem() override;

  int IsFixedItem() override { return 1; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int CheckFit(double* size, int* pos) override;
  int OutputItem() override;

  CdbDefBase* GetRelatedItem() const { return m_pRelated; }

 private:
  // Whether the item is laid out for the current record.
  bool Shown();

  std::string m_strFixed;
  std::string m_strRelName;
  CdbDefBase* m_pRelated = nullptr;  // an entry's item of the same pattern, not owned
};
