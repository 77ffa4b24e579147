// The value arithmetic of the divide and the table-substitution items, kept
// apart from the text item so that it can be checked on its own.
#pragma once

#include <string>
#include <string_view>

class CValList;

// A DIVIDE item's split of value at the last place where the whole
// separator stands at a character boundary (the value is stepped by whole
// UTF-8 characters). False, with nothing set, when sep is empty or does not
// occur. Without reverse the receiving item gets the text from the
// separator on and this item the text before it; with reverse the
// receiving item gets the text before it and this item the text after it.
bool DivideValue(std::string_view value, std::string_view sep, bool reverse, std::string* own,
                 std::string* receiver);

// The table of a SUBST2 item, read from its file with ":" between key and
// value on first use; a file that cannot be read leaves it empty for good.
class CSubst2Table {
 public:
  explicit CSubst2Table(std::string fileName);
  ~CSubst2Table();
  CSubst2Table(const CSubst2Table&) = delete;
  CSubst2Table& operator=(const CSubst2Table&) = delete;

  // The value of the first key that occurs in text, or null.
  const std::string* Find(std::string_view text);
  const std::string& GetFileName() const { return m_strFileName; }

 private:
  std::string m_strFileName;
  CValList* m_pTable = nullptr;  // owned; made on first use
};

// What a SUBST2 item shows for the check item's text: the table's value,
// else the default text when there is one; false: the value stays.
bool Subst2Value(CSubst2Table& table, std::string_view checkText, const std::string* defaultText,
                 std::string* out);
