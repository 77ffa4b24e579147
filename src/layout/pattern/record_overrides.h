// What the record-wide font and colour overrides of the HEADER (ALLFONT,
// SPCFONT, FONTCHG, ALLCOLOR, BACKCOLOR, BACKITEM) changed in a pattern's
// items, and the definition's own fonts and colours they replaced: every
// record starts from the definition again, so a record without an
// override value prints as the definition says, not as the last record
// with one did.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/cmyk_color.h"

class CdbDefBase;
class CStdItem;

class CRecordOverrides {
 public:
  // Gives item the font (SetFont), noting first what it had; a block item
  // passes it to the entries of its active pattern, as its SetFont does.
  void GiveFont(CdbDefBase* item, const std::string& font);
  // The same for a colour (SetColor).
  void GiveColor(CdbDefBase* item, const std::string& color);
  // Puts back the fonts, or the colours, that the overrides replaced.
  void RestoreFonts();
  void RestoreColors();

 private:
  struct OwnFonts {
    CStdItem* item;
    std::string fontJ;
    std::string fontE;
    std::string fontN;
  };
  struct OwnColor {
    CStdItem* item;
    std::optional<CCmykColor> color;
  };
  void NoteFonts(CStdItem* item);
  void NoteColor(CStdItem* item);

  std::vector<OwnFonts> m_Fonts;
  std::vector<OwnColor> m_Colors;
};
