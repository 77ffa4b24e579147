// The time item (TIME): a fixed text (STR) inserted into the value at a
// position (STRPOS) counted in the bytes of the ANSI code page, as stored
// definitions count them: 1230 with ":" at 2 is 12:30.
#pragma once

#include <optional>
#include <string>

#include "layout/text/std_item.h"

class CTimeItem : public CStdItem {
 public:
  CTimeItem() : CStdItem(kKindStdItem) {}
  ~CTimeItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  // With an insertion text the result is the item's text as it stands,
  // without the standard value rules.
  int SetValue(const char* value) override;

 private:
  std::optional<std::string> m_Insert;
  int m_nPos = 0;
};
