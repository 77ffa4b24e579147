// List of names on the doubly linked list: the data files of a page or a
// block reference. One cursor, shared by every name list, walks the data
// files of a run; the run's clean-up puts it back to the first name.
#pragma once

#include <string>

#include "util/cat_list_vusk.h"

class CNameList : public CatListVusk {
 public:
  CNameList() = default;

  // This node takes the name when it has none (returns 0); otherwise the
  // name goes to the first node without a name further on, a new node being
  // appended when none is left.
  int AddName(std::string name);

  CNameList* GetHead() { return static_cast<CNameList*>(CatListVusk::GetHead()); }
  CNameList* GetNext() const { return static_cast<CNameList*>(m_pNext); }

  // The name of the list node the cursor points at, counted from the head;
  // null when the list is shorter or that node has no name. With advance
  // non-zero the cursor moves on after a name was returned.
  const char* GetNextName(int advance);

  // Builds in dst a copy of the whole list, from its head. Returns dst.
  CNameList* CopyTo(CNameList* dst);

  // Cuts the nodes after this one loose (see CatListVusk::CutAfter) and
  // forgets where AddName last put a name, which may lie among them.
  CNameList* CutAfter() {
    m_pFillHint = nullptr;
    return static_cast<CNameList*>(CatListVusk::CutAfter());
  }

  bool HasName() const { return !m_Name.empty(); }
  const std::string& GetName() const { return m_Name; }

  static int GetCursor() { return s_nCursor; }
  static void ResetCursor() { s_nCursor = 0; }

 private:
  std::string m_Name;  // empty: no name
  // Where AddName on this node put its last name (a node of this list, from
  // this node on). Names are only ever appended; CutAfter and CopyTo, the
  // ways a name list loses nodes, reset it.
  CNameList* m_pFillHint = nullptr;
  static int s_nCursor;
};
