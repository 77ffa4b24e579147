// A condition of a definition switch (the lines of a NEXTDEF block): a
// chain of tests on the values of other items of the pattern. A test with
// comparisons (AND, ANDL, ANDGL, ANDG, OR) compares the check item's value
// and every such test of the chain must hold; a test without comparisons
// holds when the item's own value equals the check item's, and one such
// test is enough. NEXT starts the next test of the chain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "definition/def_base.h"

class CCodeValList;

class CdbCondition : public CdbDefBase {
 public:
  // Flag bits: the value type (VALTYPE) and the comparison keywords seen.
  enum : uint16_t {
    kTypeChar = 0x10,
    kTypeStr = 0x20,
    kTypeInt = 0x40,
    kTypeDouble = 0x80,
    kSeenAnd = 0x100,
    kSeenAndL = 0x200,
    kSeenAndGL = 0x400,
    kSeenAndG = 0x800,
    kSeenOr = 0x1000,
  };

  CdbCondition();
  ~CdbCondition() override;

  CdbDefBase* Clone() override;                                        // 32
  // Copies this test and every test after it into dst and new tests.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                        // 33
  // VALTYPE, CHKITEM, NEXT and the comparison keywords, each to the last
  // test of the chain; others are ignored. 0, or the comparison's result.
  int SetAttr(CDefParser* parser) override;                            // 34
  // Finds every test's check item in the pattern by name: 0, or the
  // pointer-setting error's result for the first that is missing.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;    // 35
  // The check item's answer: 1 when its value is blank (or it has none).
  int HasValue() override;                                             // 46

  // Whether the chain holds for value, the switching item's own value.
  int Evaluate(std::string_view value) const;

  CdbCondition* GetNext() const { return m_pNext.get(); }
  const std::string& GetCheckName() const { return m_strCheckName; }
  CdbDefBase* GetCheckItem() const { return m_pCheckItem; }
  uint16_t GetFlags() const { return m_nFlags; }
  const CCodeValList* GetList() const { return m_pList.get(); }

 private:
  CdbCondition* Last();
  int AddComparison(CDefParser* parser);

  std::string m_strCheckName;
  CdbDefBase* m_pCheckItem = nullptr;  // not owned
  uint16_t m_nFlags = 0;
  std::unique_ptr<CCodeValList> m_pList;
  CCodeValList* m_pListTail = nullptr;
  std::unique_ptr<CdbCondition> m_pNext;
  CdbCondition* m_pLastHint = nullptr;  // a test of this chain at or before its end
};
