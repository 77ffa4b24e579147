/*
 * Holds name/value definitions and substitutes %NAME% references in text. Entries are kept in the
 * order they are added and sorted lazily on the first lookup after an Add. Names beginning with
 * CNT or FCNT never reach the table: they are computed from the caller's counter.
 */
#include "definition/define_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/number_util.h"


void CDefineTable::Add(std::string_view name, std::string_view value) {
  m_Entries.emplace_back(std::string(name), std::string(value));
  // A single entry is already sorted; any further Add leaves the table unsorted until the next
  // lookup.
  m_bSorted = m_Entries.size() <= 1;
}

void CDefineTable::Sort() {
  if (m_bSorted) return;
  // Stable, so that of two equal names the earlier definition is found.
  std::stable_sort(m_Entries.begin(), m_Entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  m_bSorted = true;
}

bool CDefineTable::Lookup(std::string& out, std::string_view name, int counter) {
  if (name.starts_with("CNT")) {
    const std::string expr = std::to_string(counter) + std::string(name.substr(3));
    // For example, %CNT*2% with counter 3 evaluates "3*2", adds 0.1 and truncates to 6.
    double v = CalcExpr(expr) + 0.1;
    // A division by zero or a huge value gives no integer: 0 then.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) v = 0;
    out = std::to_string(static_cast<long long>(std::trunc(v)));
    return true;
  }
  if (name.starts_with("FCNT")) {
    // FCNT only prefixes the counter as text: FCNT-1 with counter 3 gives "3-1".
    out = std::to_string(counter) + std::string(name.substr(4));
    return true;
  }
  Sort();
  auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                             [](const auto& e, std::string_view n) { return e.first < n; });
  if (it == m_Entries.end() || it->first != name) return false;
  out = it->second;
  return true;
}

bool CDefineTable::Substitute(std::string& text, int counter) {
  bool fits = true;
  std::string replacement;
  std::size_t pos = 0;
  while ((pos = text.find('%', pos)) != std::string::npos) {
    const std::size_t close = text.find('%', pos + 1);
    // An unclosed '%' takes the rest of the text as the name.
    const std::size_t nameEnd = close == std::string::npos ? text.size() : close;
    const std::size_t spanEnd = close == std::string::npos ? text.size() : close + 1;
    const std::string_view name = std::string_view(text).substr(pos + 1, nameEnd - pos - 1);
    if (Lookup(replacement, name, counter)) {
      if (replacement.size() > kMaxValueLen) fits = false;
      text.replace(pos, spanEnd - pos, replacement);
      // Scanning resumes after the replacement, so text it brings in is not substituted again.
      pos += replacement.size();
    } else {
      // The closing '%' opens nothing.
      pos = spanEnd;
    }
  }
  return fits;
}
