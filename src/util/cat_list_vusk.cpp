/*
 * Links, walks and frees doubly linked list nodes; each operation walks from the node it is called
 * on, and destruction clears links before deleting neighbours in a loop.
 */
#include "util/cat_list_vusk.h"

CatListVusk::~CatListVusk() {
  // Each neighbour is cut loose before it is deleted, so its own destructor
  // finds no links and the deletion never recurses.
  CatListVusk* next = m_pNext;
  CatListVusk* prev = m_pPrev;
  // Clearing this node's links first means neither loop can reach it again.
  m_pNext = m_pPrev = nullptr;
  while (next) {
    CatListVusk* after = next->m_pNext;
    next->m_pNext = next->m_pPrev = nullptr;
    delete next;
    next = after;
  }
  while (prev) {
    CatListVusk* before = prev->m_pPrev;
    prev->m_pNext = prev->m_pPrev = nullptr;
    delete prev;
    prev = before;
  }
}

CatListVusk* CatListVusk::GetHead() {
  CatListVusk* node = this;
  while (node->m_pPrev) node = node->m_pPrev;
  return node;
}

CatListVusk* CatListVusk::GetTail() {
  CatListVusk* node = this;
  while (node->m_pNext) node = node->m_pNext;
  return node;
}

CatListVusk* CatListVusk::AddList(CatListVusk* node) {
  // Returning node unchanged for null or self keeps a node from being linked to itself.
  if (!node || node == this) return node;
  CatListVusk* tail = GetTail();
  tail->m_pNext = node;
  node->m_pPrev = tail;
  return node;
}

CatListVusk* CatListVusk::AddNode(CatListVusk* node) {
  if (!node) return node;
  node->m_pNext = nullptr;
  return AddList(node);
}

CatListVusk* CatListVusk::InsertBefore(CatListVusk* node) {
  if (!node || node == this) return this;
  node->m_pPrev = m_pPrev;
  node->m_pNext = this;
  if (m_pPrev) m_pPrev->m_pNext = node;
  m_pPrev = node;
  return this;
}

void CatListVusk::Unlink() {
  if (m_pPrev) m_pPrev->m_pNext = m_pNext;
  if (m_pNext) m_pNext->m_pPrev = m_pPrev;
}

CatListVusk* CatListVusk::CutAfter() {
  CatListVusk* rest = m_pNext;
  if (rest) {
    // The rest's back link is cleared so it stands as a head; GetHead from it stops there.
    rest->m_pPrev = nullptr;
    m_pNext = nullptr;
  }
  return rest;
}

int CatListVusk::GetCount() {
  int count = 0;
  // Starting at GetHead, any node of the list gives the same count.
  for (CatListVusk* node = GetHead(); node; node = node->m_pNext) ++count;
  return count;
}
