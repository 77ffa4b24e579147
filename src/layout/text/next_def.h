// A definition switch of a text item: the item definition that takes the
// item's place (NEXTDEF), and what decides it -- a check item with a list
// of values (CHKITEM, CHKVAL) or a condition (the lines of a NEXTDEF
// block). The switches of one item form a chain: each further CHKITEM and
// each NEXTDEF block starts another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "definition/def_base.h"

class CValList;
class CdbCondition;

class CNextDef : public CdbDefBase {
 public:
  // Deepest nesting of switch targets that switch in turn: a chain that
  // passes it is refused like a cycle.
  static constexpr int kMaxTargetDepth = 64;

  CNextDef();
  ~CNextDef() override;

  // NAME / NEXTDEF, CHKVAL and CHKITEM; AND, ANDL, ANDGL, ANDG, OR,
  // VALTYPE, NEXT and the CHKVAL command go to the condition. Every line
  // goes to the last switch of the chain. 0.
  int SetAttr(CDefParser* parser) override;                            // 34
  // Resolves every switch of the chain: its target from the registry (with
  // the target's own references) and its condition or check item. 0, or
  // the first error.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;    // 35
  // The condition's answer, else the check item's (1 when blank or none).
  int HasValue() override;                                             // 46
  // The next reduction step of the target that stands in now.
  int ReduceSize() override;                                           // 51
  // Clears the matched flags and resets every target.
  void ResetState(int keep) override;                                  // 52

  // Copies of this switch and of every switch after it into dst and new
  // switches: names, a clone of each target, the check item, the value
  // list and a copy of the condition.
  void CopyChainTo(CNextDef* dst) const;

  // The condition, made when missing.
  CdbCondition* MakeCondition();
  // The last switch of the chain, and a new one appended after it.
  CNextDef* GetLast();
  CNextDef* AppendSwitch();

  // Whether the chain switches for value, the item's own value: switches
  // with a condition are tried in order and the first that holds decides;
  // switches with value lists must all hold.
  int Match(std::string_view value);
  // The target of the first switch whose condition did not fail.
  CdbDefBase* GetTarget() const;

  CNextDef* GetNext() const { return m_pNext.get(); }
  const std::string& GetTargetName() const { return m_strTarget; }
  const std::string& GetCheckName() const { return m_strCheckName; }
  CdbDefBase* GetCheckItem() const { return m_pCheckItem; }
  CdbCondition* GetCondition() const { return m_pCondition.get(); }
  const CValList* GetValues() const { return m_pValues.get(); }
  int IsMatched() const { return m_nMatched; }

 private:
  int SetOwnAttr(CDefParser* parser);
  int ResolveOne(CatDefTemp* registry, CatItemList* items);
  void SetTarget(CdbDefBase* target);

  uint16_t m_nMatched = 0;             // 1 after this switch's condition failed
  std::string m_strTarget;
  CdbDefBase* m_pTarget = nullptr;     // owned unless kept as shared
  std::unique_ptr<CdbCondition> m_pCondition;
  std::string m_strCheckName;
  bool m_bHasCheckName = false;
  CdbDefBase* m_pCheckItem = nullptr;  // not owned
  std::unique_ptr<CValList> m_pValues;
  CValList* m_pValuesTail = nullptr;
  std::unique_ptr<CNextDef> m_pNext;
  CNextDef* m_pLastHint = nullptr;     // a switch of this chain at or before its end
};
