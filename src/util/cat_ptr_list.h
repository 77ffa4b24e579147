// Lists of named entries: CatPtrList pairs a name with a pointer that the
// owner fills later (the pointer is not owned); CatAttrList holds one text
// attribute of an item (ATTRITEM) as a key code and a value.
#pragma once

#include <string>
#include <string_view>

#include "util/cat_one_way_list.h"

class CatPtrList : public CatOneWayList {
 public:
  CatPtrList() = default;

  // This node takes the name when it has none; otherwise a new node is
  // appended at the tail and takes it. Returns the node that took it.
  CatPtrList* AddPtr(std::string name);

  CatPtrList* GetNext() const { return dynamic_cast<CatPtrList*>(m_pNext); }
  const std::string& GetName() const { return m_Name; }
  void* GetPtr() const { return m_pPtr; }
  void SetPtr(void* p) { m_pPtr = p; }

 protected:
  CatOneWayList* NewNode() const override { return new CatPtrList; }
  void CopyPayload(CatOneWayList* dst) const override;

  std::string m_Name;       // empty: no name
  void* m_pPtr = nullptr;   // not owned
};

// Key codes of CatAttrList, from the ATTRITEM keys.
enum AttrKeyCode : int {
  ATTRKEY_NONE = 0,
  ATTRKEY_STR_PRE = 1,
  ATTRKEY_STR_SFX = 2,
  ATTRKEY_ARRANGEMENT = 3,
  ATTRKEY_MARGIN_TOP = 4,
  ATTRKEY_MARGIN_BTM = 5,
  ATTRKEY_MARGIN_LFT = 6,
  ATTRKEY_MARGIN_RGT = 7,
  ATTRKEY_BG_MODE = 8,
  ATTRKEY_BG_COLOR = 9,
  ATTRKEY_FONT = 10,
  ATTRKEY_FONTJ = 11,
  ATTRKEY_FONTE = 12,
  ATTRKEY_FONTN = 13,
  ATTRKEY_FNT_SIZE = 14,
  ATTRKEY_FNT_SIZEJ = 15,
  ATTRKEY_FNT_SIZEE = 16,
  ATTRKEY_FNT_SIZEN = 17,
  ATTRKEY_FNT_COLOR = 18,
};

class CatAttrList : public CatPtrList {
 public:
  CatAttrList() = default;

  // Stores value in this node when it is empty, else in a node appended at
  // the tail, with the key's code (ATTRKEY_NONE for a key not in the table;
  // keys compare case-sensitively). Returns 0.
  int AddAttr(std::string_view key, std::string_view value);

  static int KeyCode(std::string_view key);

  CatAttrList* GetNext() const { return dynamic_cast<CatAttrList*>(m_pNext); }
  int GetKeyCode() const { return m_nKeyCode; }
  const std::string& GetValue() const { return m_Name; }

 protected:
  CatOneWayList* NewNode() const override { return new CatAttrList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  int m_nKeyCode = ATTRKEY_NONE;
};
