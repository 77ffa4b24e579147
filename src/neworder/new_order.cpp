#include "neworder/new_order.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "control/error_log.h"
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/cat_item_list.h"
#include "layout/pattern_item_ops.h"

namespace {

// The item an area or rule item is positioned against along one axis.
CdbDefBase* RefTarget(CdbDefBase* item, int bY) {
  if (!item) return nullptr;
  const int type = item->GetAreaType();
  if (type != 1 && type != 2) return nullptr;
  auto* box = dynamic_cast<CdbBox*>(item);
  CdbRelation* rel = box ? box->GetRelation(bY) : nullptr;
  return rel ? rel->GetRefObj() : nullptr;
}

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
        node.dependents.empty())
      Place(i);
  }
  // Then each item without references, followed by those placed against it.
  for (int i = 0; i < n; ++i) {
    const Node& node = m_Nodes[static_cast<std::size_t>(i)];
    if ((node.flags & (kPlaced | kAdjust)) || node.xRef >= 0 || node.yRef >= 0) continue;
    Place(i);
    PlaceDependents(i);
  }
  AppendAdjustItems();
  m_pHead = static_cast<CatItemList*>(first->GetHead());
  return 1;
}

void CNewOrder::BuildNodes(CatItemList* first) {
  m_Nodes.clear();
  for (CatItemList* e = first; e; e = e->Next()) {
    Node node;
    node.entry = e;
    if (CdbDefBase* item = e->GetItem()) {
      if (item->IsAdjItem()) node.flags |= kAdjust;
      node.contHead = item->IsContItem() != 0;
    }
    m_Nodes.push_back(std::move(node));
  }
}

void CNewOrder::LinkReferences() {
  // The first entry of each item (an item shared by two entries is found at
  // its first one, as a search of the list finds it).
  std::unordered_map<const CdbDefBase*, int> index;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    if (CdbDefBase* item = m_Nodes[i].entry->GetItem()) index.emplace(item, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    Node& node = m_Nodes[i];
    CdbDefBase* item = node.entry->GetItem();
    for (int bY = 0; bY < 2; ++bY) {
      auto it = index.find(RefTarget(item, bY));
      if (it == index.end()) continue;  // none, or outside this list
      (bY ? node.yRef : node.xRef) = it->second;
      std::vector<int>& deps = m_Nodes[static_cast<std::size_t>(it->second)].dependents;
      if (deps.empty() || deps.back() != static_cast<int>(i)) deps.push_back(static_cast<int>(i));
    }
  }
}

void CNewOrder::LinkContinuations() {
  // The entries continuing each item, in list order.
  std::unordered_map<const CdbDefBase*, std::vector<int>> continuers;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    if (CdbDefBase* target = ContinuedItem(m_Nodes[i].entry->GetItem()))
      continuers[target].push_back(static_cast<int>(i));
  }
  if (continuers.empty()) return;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    CdbDefBase* item = m_Nodes[i].entry->GetItem();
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
  std::vector<std::pair<int, int>> stack;  // node and the next reference to follow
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

bool CNewOrder::TryPlace(int index) {
  if (m_Nodes[static_cast<std::size_t>(index)].flags & kPlaced) return true;
  // The references first, depth first, without recursion. The search ends:
  // FindCycle has made sure that there is no cycle.
  std::vector<std::pair<int, int>> stack{{index, 0}};
  while (!stack.empty()) {
    const int v = stack.back().first;
    const int step = stack.back().second++;
    const Node& node = m_Nodes[static_cast<std::size_t>(v)];
    if (step < 2) {
      const int w = step == 0 ? node.xRef : node.yRef;
      if (w < 0 || (m_Nodes[static_cast<std::size_t>(w)].flags & kPlaced)) continue;
      if (m_Nodes[static_cast<std::size_t>(w)].flags & kAdjust) return false;
      stack.emplace_back(w, 0);
      continue;
    }
    stack.pop_back();
    if (!(node.flags & kPlaced)) Place(v);
  }
  return true;
}

void CNewOrder::PlaceDependents(int root) {
  // Each node's dependents are placed once: a second path to a node (a
  // diamond of references) finds them placed already.
  std::vector<std::pair<int, int>> stack{{root, -1}};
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
      for (int d : node.dependents) {
        if (!(m_Nodes[static_cast<std::size_t>(d)].flags & kAdjust)) TryPlace(d);
      }
      continue;
    }
    if (static_cast<std::size_t>(step) >= node.dependents.size()) {
      stack.pop_back();
      continue;
    }
    const int d = node.dependents[static_cast<std::size_t>(step)];
    if (!(m_Nodes[static_cast<std::size_t>(d)].flags & kAdjust)) stack.emplace_back(d, -1);
  }
}

void CNewOrder::AppendAdjustItems() {
  for (Node& node : m_Nodes) {
    if ((node.flags & kPlaced) || !(node.flags & kAdjust)) continue;
    node.flags |= kPlaced;
    node.linked = true;
    CatItemList* e = node.entry;
    if (e == m_pTail) continue;
    e->Unlink();
    m_pTail->AddNode(e);
    m_pTail = e;
  }
}
