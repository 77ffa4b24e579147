/*
 * Builds a chain of running-head entries from the definition and lays out a pattern's running-head
 * entries in the page box. NEXT makes the parser ask GetNestedTarget for the next target, which
 * appends a new entry at the chain's tail.
 */
#include "layout/page/cdb_hasira_ref.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "geometry/db_box.h"
#include "layout/pattern/item_ptrn.h"

CdbHasiraRef::~CdbHasiraRef() {
  CdbHasiraRef* next = m_pNext;
  while (next) {
    CdbHasiraRef* after = next->m_pNext;
    // Cleared before delete so each entry's destructor finds no chain of its own to walk.
    next->m_pNext = nullptr;
    delete next;
    next = after;
  }
}

int CdbHasiraRef::SetAttr(CDefParser* parser) {
  if (parser->Code() == CMD_NEXT) {
    parser->SetNestedTop();
    return 0;
  }
  return CdbDefBase::SetAttr(parser);
}

CdbDefBase* CdbHasiraRef::GetNestedTarget() {
  // The head's cached tail saves walking the whole chain for each NEXT.
  CdbHasiraRef* tail = m_pChainTail ? m_pChainTail : this;
  while (tail->m_pNext) tail = tail->m_pNext;
  tail->m_pNext = new CdbHasiraRef;
  tail->m_pNext->SetParent(GetParentUnchecked());
  m_pChainTail = tail->m_pNext;
  return m_pChainTail;
}

int CdbHasiraRef::Output(CdbDefBase* pattern) {
  auto* ptrn = dynamic_cast<CdbItemPtrn*>(pattern);
  if (!ptrn) return 0;
  auto* pageBox = AsBox(GetParentUnchecked());
  // HITEMSET entries are hidden from the pattern's own layout: inverted,
  // they alone are laid out, relative to the layout box (the page).
  ptrn->ToggleHidden();
  double cell = 0.0;
  const int r = ptrn->Layout(pageBox, &cell);
  // The second toggle restores the hidden marks for the pattern's own layout.
  ptrn->ToggleHidden();
  return r;
}
