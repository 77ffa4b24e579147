// Doubly linked list node. Deleting any node deletes the whole list in both
// directions; the walk is a loop, so long lists do not exhaust the stack.
// A node must not be deleted while other code still holds the list through
// another node.
#pragma once

class CatListVusk {
 public:
  CatListVusk() = default;
  virtual ~CatListVusk();
  CatListVusk(const CatListVusk&) = delete;
  CatListVusk& operator=(const CatListVusk&) = delete;

  // Appends node, with whatever follows it, after the tail. Returns node.
  CatListVusk* AddList(CatListVusk* node);
  // Appends node alone at the tail (its next link is cleared). Returns node.
  CatListVusk* AddNode(CatListVusk* node);
  // Links node in front of this node. Returns this node.
  CatListVusk* InsertBefore(CatListVusk* node);
  // Joins this node's neighbours to each other. This node keeps its own
  // links, so the item-order code can still step from it; relink it
  // (InsertBefore, AddNode) before the list is deleted.
  void Unlink();

  // Cuts the list behind this node and returns the cut-off rest (now a list
  // of its own, null when this node was the tail).
  CatListVusk* CutAfter();

  CatListVusk* GetHead();
  CatListVusk* GetTail();
  CatListVusk* GetNext() const { return m_pNext; }
  CatListVusk* GetPrev() const { return m_pPrev; }
  // Nodes of the whole list, counted from its head.
  int GetCount();

 protected:
  CatListVusk* m_pNext = nullptr;
  CatListVusk* m_pPrev = nullptr;
};
