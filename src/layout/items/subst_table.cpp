/*
 * Loads a ':'-separated table into a CValList and indexes its rows for Find. Exact keys go into a
 * hash map that keeps each key's first row, and keys containing '?' go into per-length lists in
 * file order. Find takes the lower row index of the two, so it returns what a walk from the top
 * would.
 */
#include "layout/items/subst_table.h"

void CSubstTable::Load(const char* fileName) {
  if (IsLoaded()) return;
  m_pList = std::make_unique<CValList>();
  if (m_pList->ReadTbl(fileName, ':') != 0 || !m_pList->IsLoaded()) m_pList->SetEmpty();
  BuildIndex();
}

void CSubstTable::Clear() {
  m_pList.reset();
  m_Rows.clear();
  m_Exact.clear();
  m_Wild.clear();
}

void CSubstTable::BuildIndex() {
  m_Rows.clear();
  m_Exact.clear();
  m_Wild.clear();
  for (const CValList* row = m_pList.get(); row; row = row->GetNext()) {
    // An empty key ends the rows just as a missing key does; later rows are never indexed or
    // searched.
    if (!row->HasKey() || row->GetKey().empty()) break;
    const auto index = static_cast<uint32_t>(m_Rows.size());
    m_Rows.push_back(row);
    const std::string& key = row->GetKey();
    if (key.find('?') != std::string::npos)
      m_Wild[key.size()].push_back(index);
    else
      m_Exact.emplace(key, index);  // an earlier row of the same key stays
  }
}

const std::string* CSubstTable::Find(std::string_view value) const {
  if (value.find('?') != std::string_view::npos) {
    // A '?' in the value matches any key byte: walk the rows.
    for (const CValList* row : m_Rows)
      if (WildMatch(row->GetKey(), value)) return &row->GetValue();
    return nullptr;
  }
  uint32_t best = UINT32_MAX;
  if (auto it = m_Exact.find(value); it != m_Exact.end()) best = it->second;
  if (auto w = m_Wild.find(value.size()); w != m_Wild.end()) {
    for (uint32_t index : w->second) {
      // Wild rows at or after the exact match's row cannot come first. With an exact match at row
      // 5 and wild rows 2 and 7, only row 2 is tried.
      if (index >= best) break;
      if (WildMatch(m_Rows[index]->GetKey(), value)) {
        best = index;
        break;
      }
    }
  }
  return best == UINT32_MAX ? nullptr : &m_Rows[best]->GetValue();
}
