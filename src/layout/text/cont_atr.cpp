/*
 * Keeps a text item's related-item names and works out positions and totals from the items they
 * resolve to. CIList nodes hold the names, and their owner later fills in the items. CContAtr
 * appends to that list through a kept tail pointer, reads RELITEM, LASTITEM and SEP lines, and
 * copies itself. It also reads the resolved items to hand on continuation positions, place a last
 * item and sum values. Until items are set, GetLastPos returns -1 and GetTotal gives "0".
 */
#include "layout/text/cont_atr.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/text/text_item_records.h"

// --- related names ---------------------------------------------------------------------------

CIList* CIList::Add(std::string_view name) {
  CIList* node = this;
  // A fresh head node has no name, so the first name fills it; later names go into new nodes at
  // the end.
  while (node->m_bHasName) {
    if (!node->m_pNext) node->m_pNext = node->NewNode();
    node = node->GetNext();
  }
  node->m_strName.assign(name);
  node->m_bHasName = true;
  return node;
}

void CIList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CIList*>(dst);
  d->m_strName = m_strName;
  d->m_bHasName = m_bHasName;
}

// --- continuation attributes ---------------------------------------------------------------

void CContAtr::AddRelated(std::string_view name) {
  if (!m_pRelated) {
    m_pRelated = std::make_unique<CIList>();
    m_pRelatedTail = m_pRelated.get();
  }
  // Appending goes on from the last name: long lists stay linear.
  m_pRelatedTail = m_pRelatedTail->Add(name);
}

CdbDefBase* CContAtr::GetFirstRelatedItem() const {
  return m_pRelated ? m_pRelated->GetItem() : nullptr;
}

int CContAtr::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_RELITEM: AddRelated(value); break;
    case ATR_LASTITEM: {
      AddRelated(parser->Tok(0));
      // LASTITEM tokens are the name, the direction (its first character is kept), then up to two
      // x,y offset pairs.
      m_cDir = parser->Tok(1)[0];
      // The offset point of tokens i and i + 1.
      auto point = [parser](int i) {
        std::string x = parser->Tok(i);
        std::string y = parser->Tok(i + 1);
        CDblPoint p;
        p.ReadXY(&x, &y);
        return p;
      };
      // Tokens 2 and 3 give the first offset point, tokens 4 and 5 the second.
      if (parser->TokCount() > 2) m_pPoint1 = point(2);
      if (parser->TokCount() > 4) m_pPoint2 = point(4);
      break;
    }
    case ATR_SEP: m_strSep = value; break;
    default: break;
  }
  return 0;
}

void CContAtr::CopyTo(CContAtr* dst) const {
  if (!dst || dst == this) return;
  dst->m_cKind = m_cKind;
  dst->m_cDir = m_cDir;
  dst->m_strSep = m_strSep;
  dst->m_pPoint1 = m_pPoint1;
  dst->m_pPoint2 = m_pPoint2;
  if (m_pRelated) {
    dst->m_pRelated.reset(static_cast<CIList*>(m_pRelated->Clone()));
    // The tail is found again in the clone so that AddRelated on the copy keeps appending at its
    // end.
    dst->m_pRelatedTail = static_cast<CIList*>(dst->m_pRelated->GetTail());
  } else {
    dst->m_pRelated.reset();
    dst->m_pRelatedTail = nullptr;
  }
}

void CContAtr::SetContPos(double x) {
  // Two items may name each other as related: each is visited once. The
  // chain runs through the items of one pattern, so it is short.
  std::vector<const CContAtr*> visited;
  // Example: A relates to B and B to A; A and B get x, then A is already visited and the walk
  // stops.
  for (CContAtr* c = this; c && std::find(visited.begin(), visited.end(), c) == visited.end();) {
    visited.push_back(c);
    c->m_dContPos = x;
    c = ContAtrOf(c->GetFirstRelatedItem());
  }
}

int CContAtr::GetLastPos(CDblPoint* pos, int vertical, double* end, int* count) const {
  CdbDefBase* related = GetFirstRelatedItem();
  if (!related) return -1;
  CDblPoint size;
  related->GetPos(pos, &size);
  // In vertical writing x and y are exchanged, so x is measured along the line here too.
  if (vertical) *pos = CDblPoint(pos->y, pos->x);
  // A related item without continuation attributes leaves *end and *count as the caller passed
  // them, but pos.x is still subtracted.
  if (const CContAtr* theirs = ContAtrOf(related)) {
    *end = theirs->m_dEndPos;
    *count = theirs->m_nLines;
  }
  *end -= pos->x;
  pos->Add(GetLastOffset());
  return 0;
}

CDblPoint CContAtr::GetLastOffset() const {
  CdbDefBase* related = GetFirstRelatedItem();
  if (!related || !m_pPoint1) return CDblPoint();
  // HasValue 0 means the related item has a value, so the first offset point applies.
  if (related->HasValue() == 0) return *m_pPoint1;
  // A blank related item: the second point, else the first, unless it is
  // a continuation item itself.
  if (related->IsContItem()) return CDblPoint();
  return m_pPoint2 ? *m_pPoint2 : *m_pPoint1;
}

std::string CContAtr::GetTotal() const {
  int64_t sum = 0;
  for (const CIList* node = m_pRelated.get(); node; node = node->GetNext()) {
    // A node whose item was never resolved adds nothing to the sum.
    if (node->GetItem()) sum += node->GetItem()->GetValueInt();
  }
  return std::to_string(sum);
}
