// The running head (HASIRAREF): lays out once more the item pattern that
// the page placed last, with only the entries the pattern marked for the
// running head (HITEMSET), placed in the page box.
#pragma once

#include "definition/def_base.h"

class CdbHasiraRef : public CdbDefBase {
 public:
  CdbHasiraRef() : CdbDefBase(kKindHasiraRef) {}
  ~CdbHasiraRef() override;

  // NEXT continues into a further entry; NAME through the base.
  int SetAttr(CDefParser* parser) override;
  CdbDefBase* GetNestedTarget() override;

  // Lays out the HITEMSET entries of pattern (the page's last laid-out
  // item pattern; null: nothing, 0) relative to the page box: the
  // pattern's layout result.
  int Output(CdbDefBase* pattern);

  CdbHasiraRef* GetNext() const { return m_pNext; }

 private:
  CdbHasiraRef* m_pNext = nullptr;  // owned; only the first entry is laid out
  CdbHasiraRef* m_pChainTail = nullptr;  // the head keeps the tail
};
