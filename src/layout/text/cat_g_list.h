// The two lists of the external-character figure table: the entries read
// from the table file (CatGList) and the characters of the line being
// composed that have a figure (CatGPosList). Both are chains owned by their
// embedded first node.
#pragma once

#include <string>
#include <string_view>

#include "util/cat_one_way_list.h"

// One table line: code:file,size,fx,fy.
class CatGList : public CatOneWayList {
 public:
  // The entry for the UTF-8 character ch: the first node keyed by that
  // whole character, wherever it stands; else the first node keyed by a
  // hexadecimal code that ch's first two bytes give (a code stands for the
  // characters beginning with those bytes that have no line of their own).
  // Null when none.
  const CatGList* Find(std::string_view ch, int code) const;
  bool IsEmpty() const { return m_strFile.empty(); }
  CatGList* GetNext() const { return static_cast<CatGList*>(m_pNext); }

  int m_nCode = 0;         // first byte x 256 + second byte
  std::string m_strChar;   // the character itself, or empty for a hex code
  std::string m_strFile;   // figure file name
  double m_dSize = 1.0;    // the size the figure was drawn for
  double m_dFx = 0.0;      // offset factors of the cell width and height
  double m_dFy = 0.0;

 protected:
  CatOneWayList* NewNode() const override { return new CatGList; }
  void CopyPayload(CatOneWayList* dst) const override;
};

// One recorded character of the line. Nodes stay after use and are reused.
class CatGPosList : public CatOneWayList {
 public:
  // Stores into the first node not in use (a new node at the end when all
  // are) and marks it in use; the number of that node, counted from n.
  int Add(const CatGList& entry, double offset, int index, std::string_view ch, int n);
  CatGPosList* GetNext() const { return static_cast<CatGPosList*>(m_pNext); }

  bool m_bInUse = false;
  std::string m_strFile;
  double m_dOffset = 0.0;  // along the line
  double m_dSize = 1.0;
  int m_nIndex = 0;        // character index in the line
  double m_dFx = 0.0;
  double m_dFy = 0.0;
  int m_nCode = 0;
  std::string m_strChar;   // the character's own bytes

 protected:
  CatOneWayList* NewNode() const override { return new CatGPosList; }
  void CopyPayload(CatOneWayList* dst) const override;
};
