#include "util/name_list.h"

#include <utility>

int CNameList::s_nCursor = 0;

int CNameList::AddName(std::string name) {
  // Names fill the list from the front, so the search for the first node
  // without a name goes on from where the last one was put: a definition
  // that names thousands of data files costs linear time, not quadratic.
  CNameList* node = m_pFillHint ? m_pFillHint : this;
  while (node->HasName()) {
    if (!node->m_pNext) {
      node->AddList(new CNameList);
    }
    node = static_cast<CNameList*>(node->m_pNext);
  }
  node->m_Name = std::move(name);
  m_pFillHint = node;
  return 0;
}

const char* CNameList::GetNextName(int advance) {
  CNameList* node = GetHead();
  for (int i = 0; node && i < s_nCursor; ++i) node = node->GetNext();
  if (!node || !node->HasName()) return nullptr;
  if (advance) ++s_nCursor;
  return node->m_Name.c_str();
}

CNameList* CNameList::CopyTo(CNameList* dst) {
  if (!dst || dst == this) return dst;
  // Whatever followed dst is replaced; cut it loose first, because deleting a
  // node deletes its whole list (dst included, were it still linked).
  delete dst->CutAfter();
  dst->m_pFillHint = nullptr;
  CNameList* src = GetHead();
  dst->m_Name = src->m_Name;
  CNameList* tail = dst;
  for (CNameList* n = src->GetNext(); n; n = n->GetNext()) {
    auto* copy = new CNameList;
    copy->m_Name = n->m_Name;
    tail->m_pNext = copy;
    copy->m_pPrev = tail;
    tail = copy;
  }
  return dst;
}
