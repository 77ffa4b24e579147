// The even/odd item (EVENODD): a text item whose value read as an integer
// decides where it stands: at EVENPOS for even values (0, an empty value
// and text that reads as 0 included), at ODDPOS for odd ones. FORMAT frames
// the value text ("No.%s").
#pragma once

#include <optional>

#include "layout/items/value_format.h"
#include "layout/text/std_item.h"

class CEvenOddItem : public CStdItem {
 public:
  CEvenOddItem() : CStdItem(kKindStdItem) {}
  ~CEvenOddItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  // EVENPOS, ODDPOS (x,y), FORMAT: exactly one "%s" and literal text,
  // anything else is a definition error.
  int SetAttr(CDefParser* parser) override;
  int SetValue(const char* value) override;
  int HasOwnPos() override { return 1; }

 private:
  std::optional<CDblPoint> m_EvenPos;
  std::optional<CDblPoint> m_OddPos;
  std::optional<ValueFormat> m_Format;
};
