/*
 * Keeps named definitions and replaces each %name% span of a text with its value. Add appends
 * pairs unsorted, and Lookup sorts them lazily before a binary search. Names starting with CNT or
 * FCNT are not stored: Lookup builds them from the caller's counter, and CNT runs the result
 * through the small calculator above. Substitute walks the text from '%' to '%' and calls Lookup
 * for each name it finds.
 */
#include "control/define_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>


namespace {

// Expression of a counter macro: numbers, parentheses and * / + -, where
// * and / group from the left and + and - take everything to their right
// ("10-2-3" is 11). Text after the expression is ignored ("3mm" is 3).
double CounterExpr(std::string_view s, std::size_t& i);

double CounterTerm(std::string_view s, std::size_t& i, bool& ok) {
  ok = false;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i >= s.size()) return 0;
  if (s[i] == '(') {
    // Depth counting finds the matching ')'. If none matches, j stops at the end and the rest of
    // the text becomes the inner expression.
    int nest = 0;
    std::size_t j = i;
    for (; j < s.size(); ++j) {
      if (s[j] == '(') ++nest;
      if (s[j] == ')' && --nest == 0) break;
    }
    // For "(2+3)*4" at i=0, j stops at 4 and inner is "2+3". Its value replaces the whole group,
    // and i moves past the ')'.
    std::string_view inner = s.substr(i + 1, (j < s.size() ? j : s.size()) - i - 1);
    std::size_t k = 0;
    const double v = CounterExpr(inner, k);
    i = j < s.size() ? j + 1 : s.size();
    ok = true;
    return v;
  }
  // Digits and dots are collected together and strtod reads the longest prefix it accepts, so
  // "1.2.3" gives 1.2.
  if ((s[i] >= '0' && s[i] <= '9') || s[i] == '.') {
    std::size_t j = i;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
    const std::string num(s.substr(i, j - i));
    i = j;
    ok = true;
    return std::strtod(num.c_str(), nullptr);
  }
  return 0;
}

// For "10-2-3", result is 10, then '-' recurses on "2-3", which gives -1, so the answer is
// 10-(-1)=11. For "2*3*4", left takes 2 then 6, and the answer is 24.
double CounterExpr(std::string_view s, std::size_t& i) {
  double result = 0, left = 0;
  char pending = 0;
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) return result;
    const char c = s[i];
    if (c == '*' || c == '/') {
      left = result;
      pending = c;
      ++i;
    } else if (c == '+' || c == '-') {
      ++i;
      const double rest = CounterExpr(s, i);
      return c == '+' ? result + rest : result - rest;
    } else {
      bool ok = false;
      const double v = CounterTerm(s, i, ok);
      if (!ok) return result;
      // A term with no operator pending replaces the result, so "2 3" gives 3.
      result = pending == '*' ? left * v : pending == '/' ? left / v : v;
      pending = 0;
    }
  }
}

double DefCalcExpr(const char* text) {
  std::size_t i = 0;
  return CounterExpr(text, i);
}

}  // namespace

void CDefineTable::Add(std::string_view name, std::string_view value) {
  m_Entries.emplace_back(std::string(name), std::string(value));
  // Every Add after the first marks the table unsorted, so the next Lookup sorts it again.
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
    // Counter 5 and name "CNT*2+1" become "5*2+1", which is 11; adding 0.1 gives 11.1, and
    // truncation gives "11".
    double v = DefCalcExpr(expr.c_str()) + 0.1;
    // A division by zero or a huge value gives no integer: 0 then.
    if (!std::isfinite(v) || std::fabs(v) > 1e15) v = 0;
    out = std::to_string(static_cast<long long>(std::trunc(v)));
    return true;
  }
  if (name.starts_with("FCNT")) {
    // The text after FCNT is appended as it stands: counter 3 and "FCNT.5" give "3.5", with no
    // arithmetic.
    out = std::to_string(counter) + std::string(name.substr(4));
    return true;
  }
  Sort();
  auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                             [](const auto& e, std::string_view n) { return e.first < n; });
  // lower_bound lands on the first of equal names, which the stable sort keeps as the earliest
  // definition.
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
    const std::size_t nameEnd = close == std::string::npos ? text.size() : close;
    const std::size_t spanEnd = close == std::string::npos ? text.size() : close + 1;
    // Without a closing '%', the name runs to the end of the text and the whole tail is the span.
    const std::string name = text.substr(pos + 1, nameEnd - pos - 1);
    if (Lookup(replacement, name, counter)) {
      // An over-long value is still inserted; the false answer only reports it.
      if (replacement.size() > kMaxValueLen) fits = false;
      text.replace(pos, spanEnd - pos, replacement);
      // Scanning resumes after the inserted value, so a '%' inside a value is never expanded. For
      // example "a%X%b" with X="yy" gives "ayyb".
      pos += replacement.size();
    } else {
      // The closing '%' opens nothing.
      pos = spanEnd;
    }
  }
  return fits;
}
