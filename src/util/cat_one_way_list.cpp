/*
 * Implements the singly linked chain: iterative destruction, copying node by node through the
 * virtual NewNode and CopyPayload hooks, and appending at the tail found by walking from the
 * called node.
 */
#include "util/cat_one_way_list.h"

CatOneWayList::~CatOneWayList() {
  // Unhook the rest of the chain node by node: each node is deleted with an
  // empty link, so deletion never recurses.
  CatOneWayList* node = m_pNext;
  m_pNext = nullptr;
  while (node) {
    CatOneWayList* next = node->m_pNext;
    node->m_pNext = nullptr;
    delete node;
    node = next;
  }
}

CatOneWayList* CatOneWayList::NewNode() const { return new CatOneWayList; }

void CatOneWayList::CopyPayload(CatOneWayList*) const {}

CatOneWayList* CatOneWayList::Clone() const { return CopyTo(NewNode()); }

CatOneWayList* CatOneWayList::CopyTo(CatOneWayList* dst) const {
  if (!dst || dst == this) return dst;
  CopyPayload(dst);
  // Deleting dst's old successor frees the whole former rest of dst's chain, since each node
  // deletes those after it.
  delete dst->m_pNext;
  dst->m_pNext = nullptr;
  CatOneWayList* tail = dst;
  for (const CatOneWayList* src = m_pNext; src; src = src->m_pNext) {
    // Each copy is made by its source node's NewNode, so every copied node keeps its source's
    // class.
    CatOneWayList* copy = src->NewNode();
    src->CopyPayload(copy);
    tail->m_pNext = copy;
    tail = copy;
  }
  return dst;
}

CatOneWayList* CatOneWayList::GetTail() {
  CatOneWayList* node = this;
  while (node->m_pNext) node = node->m_pNext;
  return node;
}

CatOneWayList* CatOneWayList::NewNext() {
  CatOneWayList* tail = GetTail();
  tail->m_pNext = tail->NewNode();
  return tail->m_pNext;
}

CatOneWayList* CatOneWayList::AddTail(CatOneWayList* node) {
  if (!node || node == this) return node;
  GetTail()->m_pNext = node;
  return node;
}
