// The table-substitution item by contained key (ITEMDEF TYPE SUBST2): shows
// the value of the first table key that occurs anywhere in the value of a
// check item (CHKITEM), else its default text (STR), else its own value.
// The table (SFILE, "key:value" lines) is read when the item first fits.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "layout/text/std_item.h"

class CSubst2Table;

class CSubstItem2 : public CStdItem {
 public:
  CSubstItem2();
  ~CSubstItem2() override;

  CdbDefBase* Clone() override;                                      // 32
  // The table and the check item are not copied: the copy reads and
  // resolves its own.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                      // 33
  int SetAttr(CDefParser* parser) override;                          // 34
  // The check item among the pattern's entries (required), then the text
  // item's own references.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;  // 35
  // Takes the table's value for the check item's text, then fits as a
  // text item.
  int CheckFit(double* size, int* pos) override;                     // 49

  const std::string& GetTableName() const { return m_strTableName; }
  const std::string& GetCheckName() const { return m_strCheckName; }
  CdbDefBase* GetCheckItem() const { return m_pCheckItem; }
  const std::optional<std::string>& GetDefaultText() const { return m_Default; }

 private:
  std::string m_strTableName;                // SFILE
  std::unique_ptr<CSubst2Table> m_pTable;    // made on first use
  std::string m_strCheckName;                // CHKITEM
  CdbDefBase* m_pCheckItem = nullptr;        // an entry's item of the same pattern, not owned
  std::optional<std::string> m_Default;      // STR
};
