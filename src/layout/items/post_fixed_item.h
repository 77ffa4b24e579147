// Affix items: text items that put a fixed text (a unit, a label, a
// bracket) before or after the record value. An affix without a style of
// its own becomes part of the value text; one with a style is drawn apart
// in that style beside the composed lines, which keep room for it.
//
// CPostFixedItem carries one affix; bit 0 of its kind code says where it
// stands: set (POSTFIXED, POSTTOP) after the value, clear (PREFIXED,
// PRETOP) before it.
#pragma once

#include <memory>
#include <string>

#include "layout/text/std_item.h"

class CdbTxtStyle;

// One affix: its text, the name of its style and the style found by it,
// and its drawn width at the last fit.
struct CItemAffix {
  std::string text;
  std::string styleName;
  std::unique_ptr<CdbTxtStyle> style;
  double width = 0.0;

  CItemAffix();
  ~CItemAffix();
  CItemAffix(const CItemAffix&) = delete;
  CItemAffix& operator=(const CItemAffix&) = delete;

  bool HasStyle() const { return !styleName.empty(); }
  CdbTxtStyle* Style() const { return style.get(); }
  // Text and style name go to the copy; the copy finds its style again.
  void CopyTo(CItemAffix& dst) const;
  // Takes the style named by styleName: 0, or -1 when none has that name.
  int Resolve(CatDefTemp* registry);
  // The drawn width for the item's value text (0 without a style or for an
  // empty text), measured as the style draws it: the pitch fonts, the
  // half-width switches and the script sizes become the style's.
  void Measure(bool valueEmpty);
  // One reduction step of the style, beside the item's own.
  void Reduce(bool valueEmpty);
  void ResetReductions();
};

class CPostFixedItem : public CStdItem {
 public:
  explicit CPostFixedItem(int32_t kind);
  ~CPostFixedItem() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int SetValue(const char* value) override;
  int CheckFit(double* size, int* pos) override;
  int ReduceSize() override;
  void ResetState(int keep) override;

  double GetAffixWidth() override { return m_Affix.width; }
  void AdjustAffixAlign(AffixLine& line) override;
  int WritePreStr(AffixLine& line) override;
  int WritePostStr(const AffixLine& line) override;
  CdbTxtStyle* GetPostStyle() override { return Follows() ? m_Affix.Style() : nullptr; }
  CdbTxtStyle* GetPreStyle() override { return Follows() ? nullptr : m_Affix.Style(); }
  double GetPostWidth() override { return Follows() ? m_Affix.width : 0.0; }
  double GetPreWidth() override { return Follows() ? 0.0 : m_Affix.width; }
  std::string GetPostStr() override { return Follows() ? m_Affix.text : std::string(); }
  std::string GetPreStr() override { return Follows() ? std::string() : m_Affix.text; }

  bool Follows() const { return (GetKind() & 1) != 0; }
  const CItemAffix& GetAffix() const { return m_Affix; }

 protected:
  // The affix (the suffix of the prefix-and-suffix items).
  CItemAffix m_Affix;
  // Draws text in style at pos with the line's alignment, tume off.
  int DrawAffix(CdbTxtStyle* style, const std::string& text, double width, const CDblPoint& pos,
                const char align[2]);
};
