// The placeholder item (DUMMY, and the entry that a text item's ATTRITEM
// adds for a record field the pattern does not hold): draws nothing, keeps
// its record value for others to read, may move the page file's offset and
// carries the column and page change marks of its definition.
#pragma once

#include <memory>
#include <string>

#include "definition/def_base.h"

class CCondList;

class CDummyItem : public CdbDefBase {
 public:
  // Flag bits.
  enum : int { kChgCol = 1, kChgPage = 2, kOffsetX = 0x10, kOffsetY = 0x20 };

  CDummyItem();
  ~CDummyItem() override;

  int IsDummyItem() override { return 1; }
  void GetValue(std::string& out) override { out = m_strValue; }
  CdbDefBase* Clone() override;
  int SetAttr(CDefParser* parser) override;
  // OFFSET_X / OFFSET_Y: the value read as a number becomes the page file
  // writer's x / y offset for everything written after it. Then a SUBSTLIST
  // entry for the value replaces it.
  int SetValue(const char* value) override;
  // 1 when the value is empty.
  int HasValue() override { return m_strValue.empty() ? 1 : 0; }
  int OutputItem() override { return 0; }
  int GetValueInt() override;
  const char* GetValueStr() override { return m_strValue.c_str(); }
  // The page-change kind a record field carries: the value as an integer.
  int GetHeadValue() override { return GetValueInt(); }

  int GetFlags() const { return m_nFlags; }

 private:
  int m_nFlags = 0;
  std::string m_strValue;
  std::unique_ptr<CCondList> m_pSubst;
};
