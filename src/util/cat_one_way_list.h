// Singly linked list whose nodes are objects of the list's own class.
//
// A list is its head node: an empty list is a head whose payload is empty,
// and adding fills the head first. Deleting a node deletes it and every node
// after it (never the nodes before it).
//
// Subclasses add a payload and override NewNode (an empty node of their own
// class) and CopyPayload (this node's fields into another node). Destruction,
// Clone and CopyTo walk the chain in a loop, so lists of any length are safe
// to delete and copy (a key table may hold hundreds of thousands of rows).
#pragma once

class CatOneWayList {
 public:
  CatOneWayList() = default;
  virtual ~CatOneWayList();
  CatOneWayList(const CatOneWayList&) = delete;
  CatOneWayList& operator=(const CatOneWayList&) = delete;

  // A new, independent copy of this node and of every node after it.
  virtual CatOneWayList* Clone() const;
  // Copies this node's payload into dst and replaces whatever followed dst
  // by a copy of the rest of this chain. Returns dst.
  virtual CatOneWayList* CopyTo(CatOneWayList* dst) const;
  // Appends a new empty node, of the tail node's class, at the end of the
  // chain and returns it.
  virtual CatOneWayList* NewNext();

  // Appends node (with whatever follows it) at the end of the chain; the
  // chain takes it over. Returns node. Walks from this node: callers that
  // build long lists call it on the tail they keep.
  CatOneWayList* AddTail(CatOneWayList* node);

  // Cuts the chain behind this node and returns the cut-off rest, which the
  // caller now owns.
  CatOneWayList* CutAfter() {
    CatOneWayList* rest = m_pNext;
    m_pNext = nullptr;
    return rest;
  }

  CatOneWayList* GetNextNode() const { return m_pNext; }
  CatOneWayList* GetTail();

 protected:
  // An empty node of this node's class.
  virtual CatOneWayList* NewNode() const;
  // Copies this node's own fields (not the link) into dst, which is a node
  // made by NewNode of the same class.
  virtual void CopyPayload(CatOneWayList* dst) const;

  CatOneWayList* m_pNext = nullptr;
};
