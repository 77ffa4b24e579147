// The ruled lines of a page or a block: the rules of its KEISEN and
// KAKOMIKEI commands, in definition order, drawn after the page's or the
// block's content.
#pragma once

#include <memory>

#include "layout/rules/cdb_keisen.h"

class CdbDefBase;
class CdbKeisen;

class CKeisenChain {
 public:
  CKeisenChain();
  ~CKeisenChain();
  CKeisenChain(const CKeisenChain&) = delete;
  CKeisenChain& operator=(const CKeisenChain&) = delete;

  // The rule a KEISEN (104) or KAKOMIKEI (105) command of owner opens: the
  // first rule of the chain, or a new one at its end. Its parent is owner;
  // the caller pushes it on the parser's object stack.
  CdbKeisen* Open(int mode, CdbDefBase* owner);
  // Hangs a rule made elsewhere (owned from now on) at the end.
  void Append(CdbKeisen* rule);
  // Draws the chain in its owner's box: 0 without rules, else the chain's
  // result. A page or a block paints the area fills (kAreas) beneath its
  // content and draws the lines (kLines) over it.
  int Output(CdbKeisen::Layer layer = CdbKeisen::Layer::kAll);

  CdbKeisen* Head() const { return m_pHead.get(); }

 private:
  std::unique_ptr<CdbKeisen> m_pHead;
  // A rule of the chain from which its end is searched: a definition with
  // many rules appends each without walking the whole chain again.
  CdbKeisen* m_pTail = nullptr;
};
