// The divide item (ITEMDEF TYPE DIVIDE): splits its record value at the
// last place where its separator (SEP) stands and hands one part to a
// receiving item of the same pattern (NEXTDEF), as a postal code "123-4567"
// into its two parts. Without REVERSE the receiving item gets the part from
// the separator on and this item the part before it; with REVERSE the
// receiving item gets the part before it and this item the part after it.
#pragma once

#include <optional>
#include <string>

#include "layout/text/std_item.h"

class CDivideItem : public CStdItem {
 public:
  CDivideItem();
  ~CDivideItem() override;

  CdbDefBase* Clone() override;                                      // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                      // 33
  int SetAttr(CDefParser* parser) override;                          // 34
  // The receiving item among the pattern's entries, then the text item's
  // own references.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;  // 35
  // Divides the value: 0. Without a separator, a match or a receiving
  // item the whole value is this item's, and the receiving item loses the
  // part this item handed it for an earlier record.
  int SetValue(const char* value) override;                          // 37

  const std::string& GetReceiverName() const { return m_strReceiverName; }
  CdbDefBase* GetReceiver() const { return m_pReceiver; }
  const std::string& GetSep() const { return m_strSep; }
  int GetReverse() const { return m_nReverse; }

 private:
  std::string m_strReceiverName;       // NEXTDEF
  CdbDefBase* m_pReceiver = nullptr;   // an entry's item of the same pattern, not owned
  std::string m_strSep;                // SEP
  int m_nReverse = 0;                  // REVERSE
  // Set while the part is handed over: receiving items that hand a value
  // back (NEXTDEF naming this item, or a ring of divide items) take it
  // whole instead of dividing without end.
  bool m_bHanding = false;
  // The receiving item's value as this item's last part left it: a record
  // without a part takes it back, so that the receiving item shows only the
  // current record's part.
  std::optional<std::string> m_pHandedValue;
};
