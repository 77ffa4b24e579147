#include "layout/items/value_split.h"

#include <utility>

#include "recdata/vallist.h"
#include "util/char_util.h"
#include "util/path_util.h"

bool DivideValue(std::string_view value, std::string_view sep, bool reverse, std::string* own,
                 std::string* receiver) {
  if (sep.empty()) return false;
  std::size_t at = std::string_view::npos;
  for (std::size_t p = 0; p < value.size(); p += MbCharLen(value, p)) {
    // The whole separator, not only its first bytes: "ー" is not "ボ".
    if (value.compare(p, sep.size(), sep) == 0) at = p;
  }
  if (at == std::string_view::npos) return false;
  const std::string_view head = value.substr(0, at);
  if (reverse) {
    // What follows the separator, never a part of its character.
    *receiver = head;
    *own = value.substr(at + sep.size());
  } else {
    *receiver = value.substr(at);
    *own = head;
  }
  return true;
}

CSubst2Table::CSubst2Table(std::string fileName) : m_strFileName(std::move(fileName)) {}

CSubst2Table::~CSubst2Table() { delete m_pTable; }

const std::string* CSubst2Table::Find(std::string_view text) {
  if (!m_pTable) {
    m_pTable = new CValList;
    // The table's name is text of the definition; files are opened by
    // ANSI names.
    if (m_pTable->ReadTbl(AnsiPath(m_strFileName).c_str(), ':') != 0 || !m_pTable->IsLoaded())
      m_pTable->SetEmpty();
  }
  return m_pTable->SearchInStr(text);
}

bool Subst2Value(CSubst2Table& table, std::string_view checkText, const std::string* defaultText,
                 std::string* out) {
  if (const std::string* found = table.Find(checkText)) {
    *out = *found;
    return true;
  }
  if (defaultText) {
    *out = *defaultText;
    return true;
  }
  return false;
}
