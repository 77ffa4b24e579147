// The record-wide font and colour overrides of the HEADER (ALLFONT,
// SPCFONT, FONTCHG, ALLCOLOR, BACKCOLOR, BACKITEM), applied to a pattern's
// items before they are fitted.
#include <cctype>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_base.h"
#include "geometry/cmyk_color.h"
#include "layout/pattern/item_ptrn.h"
#include "neworder/chg_info.h"
#include "pagefile/out_file_vusk.h"

namespace {

void ValueOf(CatItemList* entry, std::string& out) {
  out.clear();
  if (CdbDefBase* item = entry->GetActiveItem()) item->GetValue(out);
}

// A font override, unless the host keeps the item's font (FONTNAME).
void GiveFont(CRecordOverrides& overrides, CatItemList* entry, const std::string& font) {
  if (!HasChgFontName(entry->GetDbName().c_str())) overrides.GiveFont(entry->GetItem(), font);
}

// Reported at level -99: logged, but not copied to the warning log (it
// would be once for every record).
int MissingFontItem(const std::string& name) {
  return ExecError(-kLevelWarning, "Font Item Name : ", LogText(name).c_str());
}

int MissingColorItem(const std::string& name) {
  return ExecError(-kLevelWarning, "Color Item Name : ", LogText(name).c_str());
}

// A colour value that begins with "RGB" (any case) switches the engine to
// RGB colours and loses the three letters.
void TakeRgbPrefix(std::string& value) {
  if (value.size() >= 3 && std::toupper(static_cast<unsigned char>(value[0])) == 'R' &&
      std::toupper(static_cast<unsigned char>(value[1])) == 'G' &&
      std::toupper(static_cast<unsigned char>(value[2])) == 'B') {
    g_nColorMode = 1;
    value.erase(0, 3);
  }
}

}  // namespace

CatItemList* CdbItemPtrn::FindOverrideEntry(const std::string& name) {
  return m_pPlaceHead->FindDbName(name.c_str(), CatItemList::kSearchBoth);
}

void CdbItemPtrn::ApplyFontItems() {
  const CdbPrgMode& pm = g_PrgMode;
  // Each record starts from the definition's fonts: one whose override
  // value is empty or "NON" keeps them.
  m_Overrides.RestoreFonts();
  std::string font;
  if (!pm.m_pszAllFont.empty()) {
    CatItemList* source = FindOverrideEntry(pm.m_pszAllFont);
    if (!source) {
      MissingFontItem(pm.m_pszAllFont);
      return;
    }
    ValueOf(source, font);
    if (!font.empty() && font != "NON") {
      for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) GiveFont(m_Overrides, e, font);
    }
  }
  if (!pm.m_pszSpcFont.empty()) {
    CatItemList* source = FindOverrideEntry(pm.m_pszSpcFont);
    if (!source) {
      MissingFontItem(pm.m_pszSpcFont);
      return;
    }
    ValueOf(source, font);
    if (!font.empty()) {
      for (const std::string& targetName : pm.m_pszSpcFontItem) {
        if (targetName.empty()) continue;
        CatItemList* target = FindOverrideEntry(targetName);
        if (!target) {
          MissingFontItem(targetName);
          return;
        }
        GiveFont(m_Overrides, target, font);
      }
    }
  }
  for (std::size_t i = 0; i < pm.m_nFontChg && i < pm.m_pszFontChgSrc.size(); ++i) {
    CatItemList* source = FindOverrideEntry(pm.m_pszFontChgSrc[i]);
    if (!source) {
      MissingFontItem(pm.m_pszFontChgSrc[i]);
      return;
    }
    ValueOf(source, font);
    const std::string* targetName =
        i < pm.m_pszFontChgItem.size() ? &pm.m_pszFontChgItem[i] : nullptr;
    if (font.empty() || !targetName || targetName->empty()) continue;
    // A missing FONTCHG target is passed over silently.
    if (CatItemList* target = FindOverrideEntry(*targetName)) GiveFont(m_Overrides, target, font);
  }
}

void CdbItemPtrn::ApplyColorItems() {
  const CdbPrgMode& pm = g_PrgMode;
  // Each record starts from the definition's colours and its CMYK colour
  // mode (only an override value switches the mode to RGB).
  m_Overrides.RestoreColors();
  g_nColorMode = 0;
  std::string color;
  CatItemList* backColor = nullptr;
  CatItemList* backItem = nullptr;
  if (!pm.m_pszBackColor.empty()) {
    backColor = FindOverrideEntry(pm.m_pszBackColor);
    if (!backColor) {
      MissingColorItem(pm.m_pszBackColor);
      return;
    }
    ValueOf(backColor, color);
    TakeRgbPrefix(color);
    backItem = FindOverrideEntry(pm.m_pszBackItem);
    if (!backItem) {
      MissingColorItem(pm.m_pszBackItem);
      return;
    }
    if (!color.empty()) m_Overrides.GiveColor(backItem->GetItem(), color);
  }
  if (!pm.m_pszAllColor.empty()) {
    CatItemList* source = FindOverrideEntry(pm.m_pszAllColor);
    if (!source) {
      MissingColorItem(pm.m_pszAllColor);
      return;
    }
    ValueOf(source, color);
    TakeRgbPrefix(color);
    if (!color.empty()) {
      for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
        CdbDefBase* item = e->GetItem();
        if (!item || e == backColor || e == backItem) continue;
        if (item->IsTextItem() || item->IsBlockItem()) m_Overrides.GiveColor(item, color);
      }
    }
  }
  g_OutFile.WriteLine(std::string("<HD RGB=") + (IsRgbColorMode() ? "1" : "0") + ">");
}
