// Text attributes that a page file states, and which of them are still to
// be written (the change bits name the tags of the text group).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "geometry/cmyk_color.h"

// Tag bits of the text group, lowest first: the order in which pending text
// tags are written.
enum TextTagBit : uint32_t {
  kTaF = 0x1,
  kTaK = 0x2,
  kTaCh = 0x4,
  kTaSl = 0x8,
  kTaBp = 0x10,
  kTaSz = 0x20,
  kTaRa = 0x40,
  kTaTt = 0x80,
  kTaCl = 0x100,
  kTaBpTl = 0x200,
  kTaKana = 0x400,
  kTaYakuh = 0x800,
  kTaSujih = 0x1000,
  kTaFontE = 0x2000,
  kTaFontN = 0x4000,
  kTaSizeE = 0x8000,
  kTaSizeN = 0x10000,
  kTaCp = 0x20000,
};

// The values of the text attributes that are copied as they stand: all but
// the names and the colour, which TextAttrState holds beside them.
struct TextAttrValues {
  static constexpr unsigned char kTtUnset = 0xFF;

  uint32_t m_nChgBits = 0;
  uint8_t m_cTlMode = 0;      // bit 0: top-left mode
  char m_cK = 0;              // 'T' vertical, else horizontal
  char m_cChKind = 0;         // 'C' condensed, 'H' flattened, 0 none
  char m_cSlKind = 0;
  char m_cBasePos[2] = {0, 0};  // vertical letter T/M/B, horizontal letter L/C/R
  unsigned char m_cTtKind = kTtUnset;
  uint8_t m_cYakuh = 0;
  uint8_t m_cKana = 0;
  uint8_t m_cSujih = 0;
  uint8_t m_cYInt = 0;        // line-record flag: text lines carry "TY "
  double m_dSize = 0.0;
  double m_dSizeE = 0.0;
  double m_dSizeN = 0.0;
  double m_dChRate = 0.0;
  double m_dSlant = 0.0;
  double m_dRotate = 0.0;
  double m_dTtLen = 0.0;
  double m_dTtAux = 0.0;
  double m_dCp = -1.0;
  double m_dShift = 0.0;
  double m_dLineLen = 0.0;
  double m_dAlignOfs = 0.0;   // kept by Reset
  int m_bAlign = 0;
  int16_t m_nAlignMode = 0;   // 0 end (R/B), 1 start (L/T), 2 centre (C/M)
  // The text run written last: the base point it was written with and how
  // far its alignment character moved it (x, y), for what is placed on
  // its characters afterwards (external-character figures).
  char m_cRunBase[2] = {0, 0};
  double m_dRunMoveX = 0.0;
  double m_dRunMoveY = 0.0;
};

struct TextAttrState : TextAttrValues {
  std::string m_strFont;
  std::string m_strFontE;
  std::string m_strFontN;
  std::string m_strNc;        // last NC value written; kept by Reset
  std::string m_strExtra;     // line written after each tag batch; kept by Reset
  std::string m_cAlignChar;   // alignment character: one whole UTF-8 character
  CCmykColor m_Color = DefaultColor();

  // Becomes a copy of o, as copy assignment makes it, writing only the
  // names and colour name that differ: a fit attempt takes the writer's
  // attributes each time (its hold), mostly the names it took last time.
  void AssignFrom(const TextAttrState& o) {
    static_cast<TextAttrValues&>(*this) = o;
    AssignIfDiffers(m_strFont, o.m_strFont);
    AssignIfDiffers(m_strFontE, o.m_strFontE);
    AssignIfDiffers(m_strFontN, o.m_strFontN);
    AssignIfDiffers(m_strNc, o.m_strNc);
    AssignIfDiffers(m_strExtra, o.m_strExtra);
    AssignIfDiffers(m_cAlignChar, o.m_cAlignChar);
    m_Color.AssignFrom(o.m_Color);
  }

  bool IsTate() const { return m_cK == 'T'; }
  // The fit-to-length attribute is on: the converter spreads or squeezes
  // each run to m_dTtLen.
  bool IsFitting() const {
    return m_cTtKind != 0 && m_cTtKind != kTtUnset && m_cTtKind != 'P' && m_dTtLen > 0.0;
  }
  bool IsTlMode() const { return (m_cTlMode & 1) != 0; }
  void Reset();
  // The text tags whose value in force may differ from a new page's: set
  // otherwise than after Reset, or set and not written yet. These are the
  // text's shape (CH, SL, RA), its pitch switches (KANA, YAKUH, SUJIH) and
  // its Latin and numeral fonts and sizes (F_E, F_N, SZ_E, SZ_N), whose
  // values of a new page a text may set. Font, direction, size and base
  // point start from values no text has, so the next text states them
  // anyway, and a text in colour (TC) differs from the new page's black.
  uint32_t TagsOtherThanNew() const {
    uint32_t bits = m_nChgBits & (kTaCh | kTaSl | kTaRa | kTaKana | kTaYakuh | kTaSujih | kTaFontE | kTaFontN |
                                  kTaSizeE | kTaSizeN);
    if (m_cChKind != 0 || m_dChRate != 0.0) bits |= kTaCh;
    if (m_cSlKind != 0 || m_dSlant != 0.0) bits |= kTaSl;
    if (m_dRotate != 0.0) bits |= kTaRa;
    if (m_cKana != 0) bits |= kTaKana;
    if (m_cYakuh != 0) bits |= kTaYakuh;
    if (m_cSujih != 0) bits |= kTaSujih;
    if (!m_strFontE.empty()) bits |= kTaFontE;
    if (!m_strFontN.empty()) bits |= kTaFontN;
    if (m_dSizeE != 0.0) bits |= kTaSizeE;
    if (m_dSizeN != 0.0) bits |= kTaSizeN;
    return bits;
  }

  static void AssignIfDiffers(std::string& to, const std::string& from) {
    // Most of them are empty.
    if (to.size() != from.size() ||
        (!to.empty() && std::memcmp(to.data(), from.data(), to.size()) != 0))
      to = from;
  }

  static CCmykColor DefaultColor() {
    CCmykColor c;
    c.SetCmyk(0, 0, 0, 100);
    return c;
  }
};

// AssignFrom names every member beside the values: a member added to
// TextAttrState is added there too.
static_assert(sizeof(TextAttrState) ==
              sizeof(TextAttrValues) + 6 * sizeof(std::string) + sizeof(CCmykColor));
