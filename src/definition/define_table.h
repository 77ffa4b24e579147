// Macros of a definition: DEFINE entries, the home folder macro and the
// %CNT...% / %FCNT...% pass counters of WHILE blocks.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDefineTable {
 public:
  // Longest macro value, and longest text a CNT or FCNT macro may produce;
  // longer ones are refused by the parser as definition errors.
  static constexpr std::size_t kMaxValueLen = 79;

  void Add(std::string_view name, std::string_view value);
  // Sorts by name (byte order); duplicates are kept. Lookups sort a table
  // that changed since, so an unclosed DEFINE block cannot break them.
  void Sort();

  // The replacement of %name%. Names beginning with CNT are expressions of
  // the pass counter, names beginning with FCNT the counter followed by the
  // rest of the name. False when the name is not defined.
  bool Lookup(std::string& out, std::string_view name, int counter);

  // Replaces every %name% of text that Lookup knows; unknown spans stay as
  // written. Inserted text is not scanned again. False when a replacement
  // was longer than kMaxValueLen (it is inserted all the same).
  bool Substitute(std::string& text, int counter);

  int Count() const { return static_cast<int>(m_Entries.size()); }

 private:
  std::vector<std::pair<std::string, std::string>> m_Entries;
  bool m_bSorted = true;
};
