// Adjusted items: drawn between two other items of the same pattern after
// those are placed (IsAdjItem puts them after the other entries). ADJ_L
// draws a line from a begin item to an end item; ADJ_C holds a text, a
// style and base points between two items and writes nothing (the form
// stored jobs were printed with); CdbAdjItem is their common base.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "layout/items/item_def_place.h"

class CdbTxtStyle;

class CdbAdjItem : public CdbDefBase {
 public:
  enum : int { kNullBeg = 0x1 };

  CdbAdjItem() = default;
  ~CdbAdjItem() override;

  int IsAdjItem() override { return 1; }                                    // 19
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  // BEGITEM, ENDITEM, NULLBEG; others as the definition-object core.
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Resolves the begin and end items: 0, or the pointer-setting error's
  // result.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35

  struct End {
    std::string name;               // none or "P": the parent box
    CdbDefBase* item = nullptr;     // resolved, not owned
    bool isParent = false;
    char side = 0;
    double dx = 0.0;
    double dy = 0.0;
  };
  const End& GetBegin() const { return m_Begin; }
  const End& GetEnd() const { return m_End; }
  int GetAdjFlags() const { return m_nFlags; }

 protected:
  // The point of an end by the end-point rules.
  static struct CDblPoint EndPoint(const End& end, bool vertical);

  int m_nFlags = 0;
  End m_Begin;
  End m_End;

 private:
  static void ReadEnd(CDefParser* parser, End* end);
  int ResolveEnd(End* end, CatItemList* items, const char* what);
};

class CdbAdjItemL : public CdbAdjItem {
 public:
  CdbAdjItemL() = default;
  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // The line from the begin item's end point to the end item's; nothing
  // with NULLBEG when the begin item is a blank text item.
  int OutputItem() override;                                                // 50

  double GetWidth() const { return m_dWidth; }

 private:
  char m_cLineType = 0;
  std::vector<double> m_LineValues;
  double m_dWidth = 0.0;
};

class CdbAdjItemC : public CdbAdjItem {
 public:
  CdbAdjItemC();
  ~CdbAdjItemC() override;
  CdbDefBase* Clone() override;                                             // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                             // 33
  int SetAttr(CDefParser* parser) override;                                 // 34
  // Without STYLEDEF: a definition error at the item's definition (the
  // item writes nothing anyway).
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;         // 35
  // Computes both end points in the style's writing direction and writes
  // nothing.
  int OutputItem() override;                                                // 50

  const std::string& GetText() const { return m_strText; }
  CdbTxtStyle* GetStyle() const { return m_pStyle.get(); }

 private:
  ItemDefPlace m_DefPlace;
  std::string m_strText;
  std::unique_ptr<CdbTxtStyle> m_pStyle;
  char m_cTextPos[2] = {0, 0};
};
