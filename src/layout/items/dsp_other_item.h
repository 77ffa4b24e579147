// The show-other item (OTHER, OTHERTOP): when it has no value of its own it
// shows the value of another item (OTHERITEM), with that item's affixes,
// and the other item then shows nothing. With "off" (OTHERITEM=name,off) an
// own value clears the other item.
#pragma once

#include <string>

#include "layout/items/pre_post_fixed_item.h"

class CDspOtherItem : public CPrePostFixedItem {
 public:
  CDspOtherItem() = default;
  ~CDspOtherItem() override;

  int IsDspOtherItem() override { return 1; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  // The item's own affixes frame every value it takes.
  int SetValue(const char* value) override;
  // Once per record, before the first fit: borrows the other item's value
  // and affixes when the item's own value is blank; else clears the other
  // item under "off".
  void TakeOtherValue() override;

  CdbDefBase* GetOtherItem() const { return m_pOther; }
  bool ClearsOther() const { return m_bClearOther; }

 private:
  std::string m_strOtherName;
  bool m_bClearOther = false;
  CdbDefBase* m_pOther = nullptr;  // an entry's item of the same pattern, not owned
  // The item's own affix texts, kept at name resolution.
  std::string m_strOwnPrefix;
  std::string m_strOwnSuffix;
  bool m_bOwnKept = false;
};
