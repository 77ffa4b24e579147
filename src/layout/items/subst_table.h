// The substitution table of a SUBST item: a key:value table file read on
// first use, searched for the first key that matches a value ('?' on
// either side matching any one byte). The rows stay in a CValList, in file
// order; an index over them answers in constant time what a walk over
// every row would answer, so long tables stay fast over large data files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recdata/vallist.h"

class CSubstTable {
 public:
  CSubstTable() = default;
  CSubstTable(const CSubstTable&) = delete;
  CSubstTable& operator=(const CSubstTable&) = delete;

  // Reads the table file once: a file that cannot be read leaves the table
  // empty and is not tried again.
  void Load(const char* fileName);
  bool IsLoaded() const { return m_pList != nullptr; }
  // The value of the first row whose key matches value, or null.
  const std::string* Find(std::string_view value) const;
  // Forgets the rows (a copied item reads its table again).
  void Clear();

 private:
  void BuildIndex();

  std::unique_ptr<CValList> m_pList;
  // Rows in file order up to the first row without a key, which ends
  // every search.
  std::vector<const CValList*> m_Rows;
  // Keys without '?': the first row of each key.
  std::unordered_map<std::string_view, uint32_t> m_Exact;
  // Keys with '?', by length: their rows in file order.
  std::map<size_t, std::vector<uint32_t>> m_Wild;
};
