// The table-substitution item (SUBST): the value is looked up in a key:value
// table file (SFILE) read on first use; the first row whose key matches
// ('?' on either side matching any one byte) gives the text, no match
// leaves the value. A table that cannot be read passes every value and is
// not tried again.
#pragma once

#include <memory>
#include <string>

#include "layout/text/std_item.h"

class CSubstTable;

class CSubstItem : public CStdItem {
 public:
  CSubstItem();
  ~CSubstItem() override;

  CdbDefBase* Clone() override;
  // The copy reads the table again on its first value.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetValue(const char* value) override;

  const CSubstTable& GetTable() const { return *m_pTable; }

 private:
  std::string m_strFile;
  std::unique_ptr<CSubstTable> m_pTable;
};
