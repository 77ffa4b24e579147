#include "neworder/new_order.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "control/error_log.h"
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/pattern_item_ops.h"

namespace {

// The items an area or rule item is positioned against along X and Y.
void RefTargets(CdbDefBase* item, const CdbDefBase** x, const CdbDefBase** y) {
  const int type = item->GetAreaType();
  if (type != 1 && type != 2) return;
  auto* box = AsBox(item);
  if (!box) return;
  if (CdbRelation* rel = box->GetRelation(0)) *x = rel->GetRefObj();
  if (CdbRelation* rel = box->GetRelation(1)) *y = rel->GetRefObj();
}

// Node numbers by item: an open-addressing table of node numbers in one
// block, so that the index of a large pattern costs no allocation per item.
class ItemIndex {
 public:
  explicit ItemIndex(const std::vector<const CdbDefBase*>& items) : m_Items(items) {
    std::size_t size = 16;
    while (size < 2 * items.size()) size *= 2;
    m_Slots.assign(size, -1);
    // The first node of an item is kept (a search of the list finds that).
    for (std::size_t n = 0; n < items.size(); ++n) {
      if (!items[n]) continue;
      std::size_t i = Slot(items[n]);
      while (m_Slots[i] >= 0 && Item(i) != items[n]) i = (i + 1) & (m_Slots.size() - 1);
      if (m_Slots[i] < 0) m_Slots[i] = static_cast<int>(n);
    }
  }
  int Find(const CdbDefBase* item) const {
    if (!item) return -1;
    for (std::size_t i = Slot(item); m_Slots[i] >= 0; i = (i + 1) & (m_Slots.size() - 1)) {
      if (Item(i) == item) return m_Slots[i];
    }
    return -1;
  }

 private:
  const CdbDefBase* Item(std::size_t slot) const {
    return m_Items[static_cast<std::size_t>(m_Slots[slot])];
  }
  std::size_t Slot(const CdbDefBase* item) const {
    auto v = reinterpret_cast<std::uintptr_t>(item);
    v ^= v >> 17;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(v >> 20) & (m_Slots.size() - 1);
  }
  const std::vector<const CdbDefBase*>& m_Items;
  std::vector<int> m_Slots;
};

// The item whose text item continues (LASTITEM), or null.
CdbDefBase* ContinuedItem(CdbDefBase* item) {
  if (!item || !item->IsLastItem()) return nullptr;
  CPatternItemOps* ops = PatternOps(item);
  return ops ? ops->GetLastItemRef() : nullptr;
}

}  // namespace

int CNewOrder::ReorderItems(CatItemList* head) {
  if (!head) return -1;
  auto* first = static_cast<CatItemList*>(head->GetHead());
  BuildNodes(first);
  if (m_Nodes.empty()) return -1;
  LinkReferences();
  LinkContinuations();
  if (FindCycle()) return 0;
  ReserveChains();

  m_pCursor = first;
  m_pTail = m_Nodes.back().entry;
  m_bAppend = false;
  const int n = static_cast<int>(m_Nodes.size());
  // Items that nothing refers to and that refer to nothing keep their order
  // in front.
  for (int i = 0; i < n; ++i) {
    const Node& node = m_Nodes[static_cast<std::size_t>(i)];
    if (!(node.flags & (kPlaced | kAdjust)) && node.xRef < 0 && node.yRef < 0 &&
        DependentsBegin(i) == DependentsEnd(i))
      Place(i);
  }
  // Then each item without references, followed by those placed against it.
  for (int i = 0; i < n; ++i) {
    const Node& node = m_Nodes[static_cast<std::size_t>(i)];
    if ((node.flags & (kPlaced | kAdjust)) || node.xRef >= 0 || node.yRef >= 0) continue;
    Place(i);
    PlaceDependents(i, false);
  }
  PlaceAdjustItems();
  m_pHead = static_cast<CatItemList*>(first->GetHead());
  return 1;
}

bool CNewOrder::RefersAhead(CatItemList* head) {
  if (!head) return false;
  BuildNodes(static_cast<CatItemList*>(head->GetHead()));
  if (m_Nodes.empty()) return false;
  LinkReferences();
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    // A rule item takes its items' edges when it is written, after all of
    // them: any order places it.
    CdbDefBase* item = m_Nodes[i].entry->GetItem();
    if (!item || item->GetAreaType() != 1) continue;
    const int self = static_cast<int>(i);
    if (m_Nodes[i].xRef >= self || m_Nodes[i].yRef >= self) return true;
  }
  return false;
}

void CNewOrder::BuildNodes(CatItemList* first) {
  m_Nodes.clear();
  std::size_t count = 0;
  for (CatItemList* e = first; e; e = e->Next()) ++count;
  m_Nodes.reserve(count);
  for (CatItemList* e = first; e; e = e->Next()) {
    Node node;
    node.entry = e;
    if (CdbDefBase* item = e->GetItem()) {
      node.item = item;
      if (item->IsAdjItem()) node.flags |= kAdjust;
      node.contHead = item->IsContItem() != 0;
      RefTargets(item, &node.xTarget, &node.yTarget);
      node.continued = ContinuedItem(item);
    }
    m_Nodes.push_back(node);
  }
}

void CNewOrder::LinkReferences() {
  const std::size_t n = m_Nodes.size();
  // The first entry of each item (an item shared by two entries is found at
  // its first one, as a search of the list finds it).
  std::vector<const CdbDefBase*> items(n);
  for (std::size_t i = 0; i < n; ++i) items[i] = m_Nodes[i].item;
  const ItemIndex index(items);
  std::vector<int> count(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    Node& node = m_Nodes[i];
    for (int bY = 0; bY < 2; ++bY) {
      const int target = index.Find(bY ? node.yTarget : node.xTarget);
      if (target < 0) continue;  // none, or outside this list
      (bY ? node.yRef : node.xRef) = target;
      // An item placed against another on both axes depends on it once.
      if (bY == 0 || node.xRef != node.yRef) ++count[static_cast<std::size_t>(target)];
    }
  }
  m_DepStart.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) m_DepStart[i + 1] = m_DepStart[i] + count[i];
  m_Dependents.assign(static_cast<std::size_t>(m_DepStart[n]), -1);
  std::vector<int> fill(m_DepStart.begin(), m_DepStart.end() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const Node& node = m_Nodes[i];
    if (node.xRef >= 0) m_Dependents[static_cast<std::size_t>(fill[static_cast<std::size_t>(node.xRef)]++)] = static_cast<int>(i);
    if (node.yRef >= 0 && node.yRef != node.xRef)
      m_Dependents[static_cast<std::size_t>(fill[static_cast<std::size_t>(node.yRef)]++)] = static_cast<int>(i);
  }
}

const int* CNewOrder::DependentsBegin(int node) const {
  return m_Dependents.data() + m_DepStart[static_cast<std::size_t>(node)];
}

const int* CNewOrder::DependentsEnd(int node) const {
  return m_Dependents.data() + m_DepStart[static_cast<std::size_t>(node) + 1];
}

void CNewOrder::LinkContinuations() {
  // The entries continuing each item, in list order.
  std::unordered_map<const CdbDefBase*, std::vector<int>> continuers;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    if (const CdbDefBase* target = m_Nodes[i].continued)
      continuers[target].push_back(static_cast<int>(i));
  }
  if (continuers.empty()) return;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    const CdbDefBase* item = m_Nodes[i].item;
    auto it = item ? continuers.find(item) : continuers.end();
    if (it == continuers.end()) continue;
    // As a search from this entry finds it: the nearest one at or before
    // the entry, else the first one after it.
    const std::vector<int>& v = it->second;
    auto after = std::upper_bound(v.begin(), v.end(), static_cast<int>(i));
    m_Nodes[i].cont = after != v.begin() ? *(after - 1) : *after;
  }
}

bool CNewOrder::FindCycle() {
  const std::size_t n = m_Nodes.size();
  auto report = [this](int node) {
    g_ErrLog.CircularRefError(m_Nodes[static_cast<std::size_t>(node)].entry->GetDbName().c_str());
    return true;
  };
  // References: a depth-first search over X and Y, without recursion.
  enum : char { kWhite = 0, kGrey = 1, kBlack = 2 };
  std::vector<char> colour(n, kWhite);
  std::vector<std::pair<int, int>>& stack = m_Stack;  // node and the next reference to follow
  stack.clear();
  for (std::size_t s = 0; s < n; ++s) {
    if (colour[s] != kWhite) continue;
    colour[s] = kGrey;
    stack.emplace_back(static_cast<int>(s), 0);
    while (!stack.empty()) {
      const int v = stack.back().first;
      const int step = stack.back().second++;
      if (step >= 2) {
        colour[static_cast<std::size_t>(v)] = kBlack;
        stack.pop_back();
        continue;
      }
      const Node& node = m_Nodes[static_cast<std::size_t>(v)];
      const int w = step == 0 ? node.xRef : node.yRef;
      if (w < 0) continue;
      if (colour[static_cast<std::size_t>(w)] == kGrey) return report(w);
      if (colour[static_cast<std::size_t>(w)] == kWhite) {
        colour[static_cast<std::size_t>(w)] = kGrey;
        stack.emplace_back(w, 0);
      }
    }
  }
  // Continuations: each entry is continued by at most one, so a walk either
  // ends or comes back to an entry of its own path.
  std::vector<char> state(n, kWhite);
  std::vector<int> path;
  for (std::size_t s = 0; s < n; ++s) {
    path.clear();
    int v = static_cast<int>(s);
    while (v >= 0 && state[static_cast<std::size_t>(v)] == kWhite) {
      state[static_cast<std::size_t>(v)] = kGrey;
      path.push_back(v);
      v = m_Nodes[static_cast<std::size_t>(v)].cont;
    }
    if (v >= 0 && state[static_cast<std::size_t>(v)] == kGrey) return report(v);
    for (int p : path) state[static_cast<std::size_t>(p)] = kBlack;
  }
  return false;
}

void CNewOrder::ReserveChains() {
  // The entries continuing an item's text are placed with that item only.
  for (const Node& head : m_Nodes) {
    if (!head.contHead) continue;
    for (int c = head.cont; c >= 0 && !(m_Nodes[static_cast<std::size_t>(c)].flags & kPlaced);
         c = m_Nodes[static_cast<std::size_t>(c)].cont) {
      m_Nodes[static_cast<std::size_t>(c)].flags |= kPlaced;
    }
  }
}

void CNewOrder::MoveEntry(int index) {
  Node& node = m_Nodes[static_cast<std::size_t>(index)];
  if (node.linked) return;
  node.linked = true;
  node.flags |= kPlaced;
  CatItemList* e = node.entry;
  if (m_bAppend) {
    if (e != m_pTail) {
      e->Unlink();
      m_pTail->AddNode(e);
      m_pTail = e;
    }
  } else if (e == m_pCursor) {
    m_pCursor = e->Next();
    if (!m_pCursor) m_bAppend = true;
  } else {
    if (e == m_pTail) m_pTail = e->Prev();
    e->Unlink();
    m_pCursor->InsertBefore(e);
  }
}

void CNewOrder::Place(int index) {
  MoveEntry(index);
  if (!m_Nodes[static_cast<std::size_t>(index)].contHead) return;
  for (int c = m_Nodes[static_cast<std::size_t>(index)].cont;
       c >= 0 && !m_Nodes[static_cast<std::size_t>(c)].linked;
       c = m_Nodes[static_cast<std::size_t>(c)].cont) {
    MoveEntry(c);
  }
}

bool CNewOrder::TryPlace(int index, bool afterAdjust) {
  if (m_Nodes[static_cast<std::size_t>(index)].flags & kPlaced) return true;
  // The references first, depth first, without recursion. The search ends:
  // FindCycle has made sure that there is no cycle.
  std::vector<std::pair<int, int>>& stack = m_Stack;
  stack.assign(1, {index, 0});
  while (!stack.empty()) {
    const int v = stack.back().first;
    const int step = stack.back().second++;
    const Node& node = m_Nodes[static_cast<std::size_t>(v)];
    if (step < 2) {
      const int w = step == 0 ? node.xRef : node.yRef;
      if (w < 0 || (m_Nodes[static_cast<std::size_t>(w)].flags & kPlaced)) continue;
      if ((m_Nodes[static_cast<std::size_t>(w)].flags & kAdjust) && !afterAdjust) return false;
      stack.emplace_back(w, 0);
      continue;
    }
    stack.pop_back();
    if (!(node.flags & kPlaced)) Place(v);
  }
  return true;
}

void CNewOrder::PlaceDependents(int root, bool afterAdjust) {
  // Each node's dependents are placed once: a second path to a node (a
  // diamond of references) finds them placed already.
  std::vector<std::pair<int, int>>& stack = m_DepStack;
  stack.assign(1, {root, -1});
  while (!stack.empty()) {
    const int v = stack.back().first;
    const int step = stack.back().second++;
    Node& node = m_Nodes[static_cast<std::size_t>(v)];
    if (step == -1) {
      if (node.dependentsDone) {
        stack.pop_back();
        continue;
      }
      node.dependentsDone = true;
      for (const int* d = DependentsBegin(v); d != DependentsEnd(v); ++d) {
        if (!(m_Nodes[static_cast<std::size_t>(*d)].flags & kAdjust)) TryPlace(*d, afterAdjust);
      }
      continue;
    }
    if (DependentsBegin(v) + step >= DependentsEnd(v)) {
      stack.pop_back();
      continue;
    }
    const int d = DependentsBegin(v)[step];
    if (!(m_Nodes[static_cast<std::size_t>(d)].flags & kAdjust)) stack.emplace_back(d, -1);
  }
}

void CNewOrder::PlaceAdjustItems() {
  // Everything from here on goes to the end of the list, in this order.
  m_bAppend = true;
  // Each adjust item after what it refers to (those are placed already
  // unless they stand against another adjust item), then the items placed
  // against it.
  const int n = static_cast<int>(m_Nodes.size());
  for (int i = 0; i < n; ++i) {
    if ((m_Nodes[static_cast<std::size_t>(i)].flags & (kPlaced | kAdjust)) != kAdjust) continue;
    TryPlace(i, true);
    PlaceDependents(i, false);
  }
  // Items placed against several adjust items, after the last of them.
  for (int i = 0; i < n; ++i) {
    if (m_Nodes[static_cast<std::size_t>(i)].flags & kPlaced) continue;
    TryPlace(i, true);
    PlaceDependents(i, true);
  }
}
