// The prefix-and-suffix item (PREPOSTFIXED, D_STANDARD, PPTOP): an affix
// before and one after the value, each joined to the value text or, with a
// style of its own, drawn apart in it. The inherited affix is the suffix.
#pragma once

#include "layout/items/post_fixed_item.h"

class CPrePostFixedItem : public CPostFixedItem {
 public:
  CPrePostFixedItem() : CPostFixedItem(0x407) {}
  ~CPrePostFixedItem() override;

  int IsPrePostFixedItem() override { return 1; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int SetValue(const char* value) override;
  int CheckFit(double* size, int* pos) override;
  int ReduceSize() override;
  void ResetState(int keep) override;

  double GetAffixWidth() override { return m_Prefix.width + m_Affix.width; }
  void AdjustAffixAlign(AffixLine& line) override;
  CdbTxtStyle* GetPostStyle() override { return m_Affix.Style(); }
  CdbTxtStyle* GetPreStyle() override { return m_Prefix.Style(); }
  double GetPostWidth() override { return m_Affix.width; }
  double GetPreWidth() override { return m_Prefix.width; }
  std::string GetPostStr() override { return m_Affix.text; }
  std::string GetPreStr() override { return m_Prefix.text; }

  const CItemAffix& GetPrefix() const { return m_Prefix; }
  const CItemAffix& GetSuffix() const { return m_Affix; }

 protected:
  // Resolves both affix styles: 0, or -1.
  int ResolveAffixes(CatDefTemp* registry);
  // The affix texts shown for the current record.
  void SetAffixTexts(const std::string& prefix, const std::string& suffix) {
    m_Prefix.text = prefix;
    m_Affix.text = suffix;
  }

  CItemAffix m_Prefix;
};
