// The connect item (CONNECT): prints nothing itself; it appends its record
// value, framed by fixed texts, to the text of its top item (TOPITEM), so
// that several record fields are composed as one text.
#pragma once

#include <string>
#include <string_view>

#include "definition/def_base.h"
#include "layout/pattern/pattern_item_ops.h"

class CConnectItem : public CdbDefBase, public CPatternItemOps {
 public:
  // Flag bits.
  enum : int { kFixedText = 1, kSwap = 2 };

  CConnectItem() : CdbDefBase(kKindConnectItem) {}

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  // Finds TOPITEM among the pattern's entries.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int SetValue(const char* value) override;
  int OutputItem() override { return 0; }
  CPatternItemOps* GetPatternOps() override { return this; }

  // Appends prefix, value (or VALSTR) and suffix to the top item's text,
  // after the top item's separator when its text is not empty. Nothing for
  // a blank value, nor under SWAP when the top item has a value of its own.
  void Connect() override;

  const std::string& GetConnectValue() const { return m_strValue; }
  CdbDefBase* GetTopItem() const { return m_pTop; }
  int GetFlags() const { return m_nFlags; }
  unsigned GetCodeChg() const { return m_nCodeChg; }

 private:
  std::string m_strTopName;
  bool m_bHasTopName = false;
  int m_nFlags = 0;
  CdbDefBase* m_pTop = nullptr;  // an entry's item of the same pattern, not owned
  std::string m_strPrefix;
  std::string m_strSuffix;
  std::string m_strValStr;
  std::string m_strValue;
  // Half-width / full-width conversion of the value (CODECHG).
  unsigned m_nCodeChg = 0;
};

// The CODECHG flags of up to four fields: field i equal to 1 sets bit i
// (to full-width), equal to 2 sets bit 8 + i (to half-width).
unsigned ReadCodeChgFlags(const CDefParser* parser);
