/*
 * Keeps a pattern's GROUP lines as a linked list that starts at the node the pattern embeds.
 * SetAttr fills that node first and appends one node per further line. SetDefPtr binds each node
 * to its group's entry at position 1; Reduce shrinks the group's members from that head on. CopyTo
 * copies only the line values, so a copy needs its own SetDefPtr.
 */
#include "layout/pattern/cat_group_list.h"

#include <cstdlib>

#include "control/error_log.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"

void CatGroupList::SetAttr(CDefParser* parser) {
  CatGroupList* node = this;
  if (m_nGroup != 0) {
    node = new CatGroupList;
    AddNode(node);
  }
  // A group number of 0 is stored as kGroupOfZero and reads no mode, because 0 marks the node as
  // empty.
  node->m_nGroup = static_cast<uint8_t>(std::atoi(parser->Tok(0)));
  if (node->m_nGroup != 0) {
    node->m_nMode = static_cast<uint8_t>(std::atoi(parser->Tok(1)));
  } else {
    node->m_nGroup = kGroupOfZero;
  }
}

int CatGroupList::SetDefPtr(CatItemList* entries) {
  for (CatGroupList* node = this; node; node = node->Next()) {
    if (node->m_nGroup == 0) continue;
    node->m_pHead = entries ? entries->FindGroupHead(node->m_nGroup) : nullptr;
    if (!node->m_pHead) {
      ErrMsg(kLevelError, "CatGroupList::SetDefPtr");
      return -1;
    }
  }
  return 0;
}

CatItemList* CatGroupList::Reduce(int group) {
  for (CatGroupList* node = this; node; node = node->Next()) {
    if (node->m_nGroup == 0 || node->m_nGroup != group || !node->m_pHead) continue;
    if (node->m_nMode == kModeAll) {
      for (CatItemList* e = node->m_pHead; e; e = e->Next()) {
        if (e->GetGroup() != group) continue;
        // The first member that cannot shrink ends the call with null, and members before it keep
        // their step.
        if (e->ReduceSize() < 0) return nullptr;
      }
      return node->m_pHead;
    }
    if (node->m_nMode == kModeAny) {
      bool anyShrank = false;
      for (CatItemList* e = node->m_pHead; e; e = e->Next()) {
        if (e->GetGroup() != group) continue;
        if (e->ReduceSize() >= 0) anyShrank = true;
      }
      return anyShrank ? node->m_pHead : nullptr;
    }
  }
  return nullptr;
}

void CatGroupList::CopyTo(CatGroupList* target) const {
  const CatGroupList* from = this;
  CatGroupList* to = target;
  for (;;) {
    to->m_nGroup = from->m_nGroup;
    to->m_nMode = from->m_nMode;
    to->m_nSpare1 = from->m_nSpare1;
    to->m_nSpare2 = from->m_nSpare2;
    from = from->Next();
    if (!from) break;
    auto* node = new CatGroupList;
    to->AddNode(node);
    to = node;
  }
}
