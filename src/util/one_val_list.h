// List of strings, one per node (character sets, value lists).
#pragma once

#include <string>
#include <string_view>

#include "util/cat_one_way_list.h"

class C1ValList : public CatOneWayList {
 public:
  C1ValList() = default;

  // Puts text into the first node of the chain (from this one on) that holds
  // no value, appending a node when all are filled. Null or empty text is
  // ignored.
  void AddVal(const char* text);
  void AddVal(std::string_view text);

  // 1 when some node from this one on holds exactly text, else 0.
  int SearchVal(std::string_view text) const;
  // The length of the first value (in chain order) that text begins with;
  // 0 when none.
  int SearchHead(std::string_view text) const;

  // Appends every character of every line of a text file as one value (a
  // character is one byte or one whole UTF-8 sequence). 0, or -1 when the
  // name is null or the file cannot be opened.
  int ReadChars(const char* fileName);

  C1ValList* GetNext() const { return dynamic_cast<C1ValList*>(m_pNext); }
  // The value, or the empty string when the node holds none.
  const char* GetVal() const { return m_Val.c_str(); }
  bool HasVal() const { return !m_Val.empty(); }

 protected:
  CatOneWayList* NewNode() const override { return new C1ValList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  std::string m_Val;  // empty: no value
};
