/*
 * Records what a text item had before a record-wide font or colour override reaches it, and puts
 * that back when the next record starts. GiveFont and GiveColor walk a block item down through its
 * active pattern's placement entries to the items at any depth. Each reached CStdItem is noted
 * once, then every reached item gets SetFont or SetColor. RestoreFonts and RestoreColors replay
 * the notes and empty the lists, so the next record's overrides note afresh.
 */
#include "layout/pattern/record_overrides.h"

#include "layout/items/block_item.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/std_item.h"

namespace {

// The items a font or colour given to item reaches: a block item's are
// the items of its active pattern, at any depth.
template <class Give>
void ForEachReached(CdbDefBase* item, const Give& give) {
  if (!item) return;
  // A block item is not given the value itself: only the items its active pattern places are, and
  // a block without an active pattern reaches nothing.
  if (auto* block = dynamic_cast<CBlockItem*>(item)) {
    if (CdbItemPtrn* pattern = block->GetActivePattern())
      for (CatItemList* e = pattern->GetPlacementHead(); e; e = e->Next())
        ForEachReached(e->GetItem(), give);
    return;
  }
  give(item);
}

}  // namespace

void CRecordOverrides::NoteFonts(CStdItem* item) {
  const CdbTxtStyle* style = item->GetStyle();
  if (!style) return;
  for (const OwnFonts& f : m_Fonts)
    if (f.item == item) return;  // the first note holds the definition's fonts
  m_Fonts.push_back({item, style->GetFontJ(), style->GetFontE(), style->GetFontN()});
}

void CRecordOverrides::NoteColor(CStdItem* item) {
  for (const OwnColor& c : m_Colors)
    if (c.item == item) return;
  const CCmykColor* own = item->GetItemColor();
  // An item without a colour of its own is noted as an empty optional, and RestoreColors hands
  // that empty optional back to SetItemColor.
  m_Colors.push_back({item, own ? std::optional<CCmykColor>(*own) : std::nullopt});
}

void CRecordOverrides::GiveFont(CdbDefBase* item, const std::string& font) {
  // A block item passes on no empty font.
  if (font.empty() && dynamic_cast<CBlockItem*>(item)) return;
  ForEachReached(item, [&](CdbDefBase* reached) {
    if (auto* text = dynamic_cast<CStdItem*>(reached)) NoteFonts(text);
    reached->SetFont(font.c_str());
  });
}

void CRecordOverrides::GiveColor(CdbDefBase* item, const std::string& color) {
  ForEachReached(item, [&](CdbDefBase* reached) {
    if (auto* text = dynamic_cast<CStdItem*>(reached)) NoteColor(text);
    reached->SetColor(color.c_str());
  });
}

void CRecordOverrides::RestoreFonts() {
  for (const OwnFonts& f : m_Fonts) {
    if (CdbTxtStyle* style = f.item->GetStyle()) {
      style->SetFontJ(f.fontJ.c_str());
      style->SetFontE(f.fontE.c_str());
      style->SetFontN(f.fontN.c_str());
    }
  }
  m_Fonts.clear();
}

void CRecordOverrides::RestoreColors() {
  for (const OwnColor& c : m_Colors) c.item->SetItemColor(c.color);
  m_Colors.clear();
}
