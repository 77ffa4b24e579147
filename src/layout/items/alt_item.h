// The alternate item (ALTITEM): a text that stands in for a placed figure
// (ALTNAME) whose file was not placed. While the figure has a file name the
// item takes the figure's box and prints only when the figure was not
// placed; a figure without a file name leaves it a normal text item.
#pragma once

#include <string>

#include "layout/items/pre_post_fixed_item.h"

class CAltItem : public CPrePostFixedItem {
 public:
  CAltItem() = default;
  ~CAltItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  // ALTNAME; the affix keywords are not taken (the standard item reports
  // them as definition errors).
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int CheckFit(double* size, int* pos) override;
  int OutputItem() override;

  CdbDefBase* GetAltItem() const { return m_pAlt; }

 private:
  // Runs f with the figure's box as the item's own size, which places the
  // lines of the text (its defined size is put back after).
  template <typename F>
  int InFigureBox(F f);

  std::string m_strAltName;
  CdbDefBase* m_pAlt = nullptr;  // an entry's item of the same pattern, not owned
  // The figure's box while the item stands in for the figure (its last fit
  // took it), for its output.
  bool m_bInFigure = false;
  CDblPoint m_FigureSize;
};
