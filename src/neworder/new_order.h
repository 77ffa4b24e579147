// The placement order of a pattern's items in the interactive modes: the
// entries are rearranged once, after they are resolved, so that every item
// comes after the items its X and Y relations refer to, an item that
// continues another item's text (LASTITEM) stays directly behind the item
// it continues, adjust items (leaders) come after all the items they do
// not stand against, and the items placed against an adjust item after
// it. A circular reference is reported instead.
//
// One object per reordering: ReorderItems builds a node per entry, moves
// the entries (Unlink, InsertBefore, AddNode of the list) and is done. The
// work is linear in the number of entries and references: cycles are
// found by one depth-first search before anything moves, and no node's
// dependents are visited twice.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CatItemList;
class CdbDefBase;

class CNewOrder {
 public:
  CNewOrder() = default;
  CNewOrder(const CNewOrder&) = delete;
  CNewOrder& operator=(const CNewOrder&) = delete;

  // head is an entry of the pattern's list. 1 reordered (also when nothing
  // had to move), 0 a circular reference was found and reported (nothing
  // moved), -1 the list is empty.
  int ReorderItems(CatItemList* head);
  // Whether an item of the list (head is one of its entries) is placed
  // against itself or against an item after it: the written order cannot
  // place it. Moves nothing.
  bool RefersAhead(CatItemList* head);
  // The list's first entry after the reordering.
  CatItemList* GetHead() const { return m_pHead; }

 private:
  enum : uint16_t { kAdjust = 0x0002, kPlaced = 0x1000 };

  struct Node {
    int xRef = -1;                 // node the X relation refers to
    int yRef = -1;                 // node the Y relation refers to
    int cont = -1;                 // the node that continues this one's text
    uint16_t flags = 0;            // kAdjust; kPlaced also for reserved chain members
    bool linked = false;           // moved to its place
    bool dependentsDone = false;
    bool contHead = false;         // its text is continued (IsContItem)
    CatItemList* entry = nullptr;
    // What the item answers, asked once: its item, the items its relations
    // refer to and the item whose text it continues.
    const CdbDefBase* item = nullptr;
    const CdbDefBase* xTarget = nullptr;
    const CdbDefBase* yTarget = nullptr;
    const CdbDefBase* continued = nullptr;
  };

  void BuildNodes(CatItemList* first);
  // The nodes that refer to node, in list order.
  const int* DependentsBegin(int node) const;
  const int* DependentsEnd(int node) const;
  void LinkReferences();
  void LinkContinuations();
  // A cycle of references or of continuations: reports it (the circular
  // reference line naming an item on the cycle) and answers true.
  bool FindCycle();
  void ReserveChains();

  // Moves the node's entry in front of the cursor, then the entries that
  // continue its text.
  void Place(int node);
  void MoveEntry(int node);
  // Places the node after its references; false, leaving the node where it
  // is, when a reference is an adjust item not yet placed, unless
  // afterAdjust (the adjust items' turn has come).
  bool TryPlace(int node, bool afterAdjust);
  void PlaceDependents(int node, bool afterAdjust);
  // The adjust items at the end of the list, each followed by the items
  // placed against it.
  void PlaceAdjustItems();

  std::vector<Node> m_Nodes;
  // Dependents of every node, node after node: those of node i are
  // m_Dependents[m_DepStart[i]] up to m_Dependents[m_DepStart[i + 1]].
  std::vector<int> m_DepStart;
  std::vector<int> m_Dependents;
  // Work stacks of the searches (node, step).
  std::vector<std::pair<int, int>> m_Stack;
  std::vector<std::pair<int, int>> m_DepStack;
  CatItemList* m_pCursor = nullptr;
  CatItemList* m_pTail = nullptr;
  CatItemList* m_pHead = nullptr;
  bool m_bAppend = false;
};
