// The GROUP lines of a pattern: items that shrink together. A group of mode
// 3 ("all") shrinks only while every member can take a reduction step; a
// group of mode 2 ("any") goes on while one member still can. The pattern
// embeds the first node.
#pragma once

#include <cstdint>

#include "util/cat_list_vusk.h"

class CDefParser;
class CatItemList;

class CatGroupList : public CatListVusk {
 public:
  enum : uint8_t { kModeAny = 2, kModeAll = 3, kGroupOfZero = 255 };

  CatGroupList() = default;

  // One GROUP line: fills this node while it is empty, else a new node at
  // the end.
  void SetAttr(CDefParser* parser);
  // Finds every group's head entry in entries: 0, or -1 (reported) when a
  // group has none.
  int SetDefPtr(CatItemList* entries);
  // Reduces the members of group by the mode of its GROUP line: the head
  // entry to place again from, or null when the group cannot shrink.
  CatItemList* Reduce(int group);
  // Copies the node values of this node and of the nodes after it into
  // target and new nodes appended to it (head entries are found again by
  // the copy's SetDefPtr).
  void CopyTo(CatGroupList* target) const;

  CatGroupList* Next() const { return static_cast<CatGroupList*>(GetNext()); }
  int GetGroup() const { return m_nGroup; }
  int GetMode() const { return m_nMode; }
  CatItemList* GetHead() const { return m_pHead; }

 private:
  uint8_t m_nGroup = 0;  // 0 while the node is empty
  uint8_t m_nMode = 0;
  uint8_t m_nSpare1 = 0;
  uint8_t m_nSpare2 = 0;
  CatItemList* m_pHead = nullptr;  // not owned
};
