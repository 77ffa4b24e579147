// Key/value tables (key tables of data links, substitution tables, the
// dictionary, line-type tables) and conditional substitutions of item
// values, on the singly linked list: every search walks the chain from the
// node it is called on and stops at the first hit.
#pragma once

#include <string>
#include <string_view>

#include "util/cat_one_way_list.h"

// Key and text match byte by byte, '?' on either side standing for any one
// byte; both must end together.
bool WildMatch(std::string_view key, std::string_view text);

class CValList : public CatOneWayList {
 public:
  CValList() = default;

  // The first node without a key (from this one on; a new tail when every
  // node has one) takes key and value. Returns that node.
  CValList* AddVal(std::string_view key, std::string_view value);

  // Appends the lines of a table file, each a key, sep and a value (blank
  // and comment lines skipped; a line without sep gives its first word as
  // key and an empty value; a line without a key is skipped with a warning
  // naming the file). A file that is not well-formed UTF-8 is read as
  // CP932: keys and values are kept in UTF-8. 0, or -1 when the file cannot
  // be opened.
  int ReadTbl(const char* fileName, char sep);

  // The value of the first node whose key matches text, '?' on either side
  // matching any one byte and both ending together; null when none. A node
  // with an empty key ends the search.
  const std::string* SearchVal(std::string_view text) const;
  // -1 when the head has no key (no table); 0 when nothing matches; 1 with
  // the found value in out.
  int GetVal(std::string& out, std::string_view key) const;
  // Replaces, node by node in list order, every occurrence of the node's
  // key in s by its value (occurrences never overlap; each node works on
  // the result of the ones before). Stops at an empty s or an empty key.
  // Longest text ReplaceAll makes; longer results stop the substitution.
  // The texts are item values: 256 KB is far beyond any of them, and keeps
  // a table whose rows feed each other (every row doubling the text) from
  // spending seconds building megabytes.
  static constexpr size_t kMaxReplacedLength = 256u << 10;
  int ReplaceAll(std::string& s) const;
  // The value of the first node (in list order) whose key occurs anywhere
  // in str at a character boundary; null when none.
  const std::string* SearchInStr(std::string_view str) const;

  // Whether the head has a key: a table was read (or marked empty).
  bool IsLoaded() const { return m_bHasKey; }
  // Marks the head as read with an empty key, so that a table file that
  // failed to open is not tried again; the list then finds nothing.
  void SetEmpty();

  CValList* GetNext() const { return dynamic_cast<CValList*>(m_pNext); }
  bool HasKey() const { return m_bHasKey; }
  const std::string& GetKey() const { return m_strKey; }
  const std::string& GetValue() const { return m_strValue; }

 protected:
  CatOneWayList* NewNode() const override { return new CValList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  std::string m_strKey;
  std::string m_strValue;
  bool m_bHasKey = false;  // a null key is absent; SetEmpty leaves an empty one
};

// Condition types of CCondList.
enum : int {
  kCondSubst = 0,     // plain substitution, no condition
  kCondEmpty = 1,
  kCondNotEmpty = 2,
  kCondOdd = 3,
  kCondEven = 4,
  kCondEq = 5,        // value == key (as numbers)
  kCondNe = 6,
  kCondLt = 7,        // value < key
  kCondLe = 8,
  kCondGt = 9,
  kCondGe = 10,
};

class CCondList : public CValList {
 public:
  CCondList() = default;

  // AddVal, then the receiving node takes type.
  CCondList* AddCond(std::string_view key, std::string_view value, int type);
  // SearchVal of key when this node is a plain substitution; else null.
  const std::string* SearchSubst(std::string_view key) const;
  // The value of the first node whose condition holds for value goes to
  // out (1); none holds: 0. Plain substitutions never hold.
  int ChkCond(std::string_view value, std::string& out) const;

  int GetType() const { return m_nType; }
  CCondList* GetNext() const { return dynamic_cast<CCondList*>(m_pNext); }

 protected:
  CatOneWayList* NewNode() const override { return new CCondList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  bool Holds(std::string_view value) const;
  int m_nType = kCondSubst;
};
