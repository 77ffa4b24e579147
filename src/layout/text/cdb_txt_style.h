// A text style (STYLEDEF, STYLE, or a style given inline in an item): the
// character sizes of the three scripts, the Japanese, European and numeric
// fonts, condensing or flattening, slant, rotation, colour, character
// spacing, line pitch, the line-end rules, and the order in which a text
// that does not fit is reduced step by step.
//
// Every text item owns one; the line composer asks it for sizes, pitches
// and line-end decisions, and the item hands its attributes to the
// page-file writer as text-attribute tags before it writes text. Sizes are
// kept in the character-size unit of the HEADER (CSZUNIT); every size the
// style answers in millimetres is multiplied by its factor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "definition/def_base.h"
#include "geometry/cmyk_color.h"

class CdbBox;
class CKinsokuRule;
class CLineMarkup;
class COutFileVusk;

// The fields of a style: a copy of a style is a copy of all of them.
struct CTxtStyleFields {
  // A reduction pair: the limit and the step.
  struct StepPair {
    double limit = 0.0;
    double step = 0.0;
  };

  std::string m_strFontJ;
  std::string m_strFontE;
  std::string m_strFontN;
  std::string m_strUserAttr;
  uint8_t m_cYInt = 0;
  char m_cDir = 'Y';
  char m_cHenkei = 0;
  char m_cTumeKind = 0;
  char m_cLineKind = 0;
  char m_cSlantKind = 0;
  char m_cBaseLine = 0;
  uint8_t m_cKinsoku = 0;
  uint8_t m_cOidasi = 0;
  // Counters and the line limit are ints: a byte wraps back to the full
  // size after 256 steps.
  int m_cMaxLines = 0;
  uint8_t m_cKana = 0;
  uint8_t m_cYakuh = 0;
  uint8_t m_cSujih = 0;
  uint8_t m_cYakuhByReduce = 0;
  int m_nSizeSteps = 0;
  int m_nHenkeiSteps = 0;
  int m_nPitchSteps = 0;
  int m_nLineSteps = 0;
  std::array<uint8_t, 5> m_aReduceOrder{};
  uint8_t m_cLnTume = 0;
  int m_cLnTumeLines = 0;
  int m_nDqvSteps = 0;
  int16_t m_nHenkeiFlags = 0;   // bit 0: a deformation step may add a line ("F")
  int m_nAllowedLines = 1;
  double m_dLnTumePitch = 0.0;
  double m_dSizeJ = 0.0;
  // The size the style had before the host's first item record (item
  // mode): a record without a size of its own gives the text this one.
  std::optional<double> m_dOwnSizeJ;
  double m_dSizeE = 0.0;
  double m_dSizeN = 0.0;
  double m_dHenkeiRate = 1.0;
  double m_dSlant = 0.0;
  double m_dRotate = 0.0;
  double m_dTumeLen = 0.0;
  double m_dLineVal = 0.0;
  std::optional<StepPair> m_pSizeStep;
  std::optional<StepPair> m_pHenkeiStep;
  std::optional<double> m_pTumeLimit;
  std::optional<StepPair> m_pLineStep;
  std::optional<StepPair> m_pPitchStep;
  double m_dShiftJ = 0.0;
  double m_dShiftE = 0.0;
  double m_dShiftN = 0.0;
  std::array<double, 3> m_aSaved{};
  std::optional<CCmykColor> m_pColor;
};

class CdbTxtStyle : public CdbDefBase, private CTxtStyleFields {
 public:
  // Entries of the reduction order (KAIHI); kUsedUp marks an entry whose
  // steps are spent.
  enum : uint8_t {
    kStepCH = 1,   // condensing / flattening
    kStepCS = 2,   // character size
    kStepY = 4,    // punctuation at half width
    kStepCP = 8,   // character spacing
    kStepLP = 16,  // line pitch
    kUsedUp = 0x80,
  };
  static constexpr int kOrderLen = 5;
  // Most steps one reduction pair may take: a step far smaller than its
  // range would otherwise keep a fit retrying for hours.
  static constexpr int kMaxSteps = 10000;
  // OIDASI bits.
  enum : uint8_t { kOidasiHang = 4, kOidasiPush = 8 };

  using StepPair = CTxtStyleFields::StepPair;

  CdbTxtStyle();
  ~CdbTxtStyle() override = default;

  // --- CdbDefBase slots ------------------------------------------------------
  CdbDefBase* Clone() override;                                       // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                       // 33
  int SetAttr(CDefParser* parser) override;                           // 34
  int IsTate() override { return m_cDir == 'T' ? 1 : 0; }             // 45
  // The next reduction step: 0 a step was applied, -1 none is left.
  int ReduceSize() override;                                          // 51
  void SetFont(const char* font) override;                            // 55
  void SetFontJ(const char* font) override;                           // 56
  int SetItemInfo(const iteminfo* info) override;                     // 62

  // --- sizes, rates and widths -------------------------------------------------
  // The Japanese size less the size steps taken, in millimetres.
  double GetCurSize() const;
  // The same for script n: 1 European, 2 numeric, any other Japanese; a
  // European or numeric size of 0 counts as the Japanese size.
  double GetScriptSize(int n) const;
  // size less the size steps taken, in millimetres.
  double GetReducedSize(double size) const;
  // The raw size and the font of script 'E', 'N' or (any other) 'J'.
  double GetSizeOf(char script) const;
  const std::string& GetFontOf(char script) const;
  // The condensing or flattening rate in force after the steps taken.
  double GetCurRate() const;
  double GetCurWidthSize() const { return GetCurSize() * GetCurRate(); }
  char GetHenkeiKind() const { return m_cHenkei; }
  // The character cell without reductions: the rate narrows the axis that
  // the deformation acts on (along for vertical 'H' and horizontal 'C').
  void GetCharBox(double* across, double* along) const;
  // Width of text in millimetres at the current size and rate.
  double GetTextWidth(std::string_view text) const;
  // Character spacing in millimetres into out (1), or 0 with out untouched
  // when the style adds none. withDevice scales it by the TrueType
  // tables' spacing factor.
  int GetCharSpacing(double* out, int withDevice) const;
  // Line-pitch reduction in millimetres (1), or 0 with out untouched.
  int GetLineReduce(double* out) const;
  // The pitch switch the composer hands to SetPitchMode: 'K' kana from the
  // table, 'S' half-width digits, 'Y' half-width punctuation (also when a
  // reduction step switched it on).
  int GetPitchSwitch(char c) const;

  // --- lines --------------------------------------------------------------------
  // Pitch from one line to the next for a line of extent h across.
  double GetLinePitch(double h) const;
  double GetLineGap() const;
  // Even line spreading (LNTUME): with compute the pitch for the lines
  // counted by SetLnTumeLines over the box extent across the lines; without
  // it the count is cleared, and spreading is switched off for a box whose
  // size across the lines is free.
  void PrepareLineSpread(CdbBox* box, const CDblPoint& extent, double h, int compute);
  void SetLnTumeLines(int n) { m_cLnTumeLines = n; }
  int GetLnTumeLines() const { return m_cLnTumeLines; }
  // Whether a shrink from length a to target b over n gaps stays within the
  // tume limit per gap.
  int IsTumeAllowed(double a, double b, int n) const;
  // Whether line index i (from 0) is the last one the style allows.
  int IsMaxLine(int i);
  // Fixed line length from the box extent along the line (none for 0).
  void SetFixedLen(const CDblPoint& extent, char kind);
  int HasFixedLen() const { return m_cTumeKind == 'T' || m_cTumeKind == 'K'; }
  double GetFixedLen() const { return m_dTumeLen; }
  char GetTumeKind() const { return m_cTumeKind; }
  // Line-end rule (hang, push-out, last-character check, kinsoku) for a
  // full line: endPos and width (the line's width up to endPos) move with
  // the break. kinsoku is the run's line-break prohibition, null when none
  // is loaded; lineStart is where the line begins (the kinsoku settings
  // never move a break back to it). 0, or -1 when no break position can be
  // given (the break would fall at the line start: an empty line). With
  // markup the line's markup is no character and the widths of what moves
  // are those the composer set (else pitches times size).
  int AdjustLineEnd(std::string_view text, size_t breakPos, size_t pushPos, size_t* endPos,
                    double* width, double size, char lf1, char lf2, CKinsokuRule* kinsoku,
                    size_t lineStart, const CLineMarkup* markup = nullptr) const;
  // Reduces until a text of ems at the current size fits avail: 0, or -1
  // when the steps ran out first.
  int ReduceToFit(double ems, double avail);
  // Every step taken and every used-up mark are cleared.
  void ResetReductions();

  // --- page-file tags ---------------------------------------------------------------
  // States the style's attributes on the writer (written only where they
  // changed): main attributes with basePos and color, deformation (raw:
  // the defined rate instead of the reduced one), slant and rotation, the
  // pitch switches, the European and numeric fonts and sizes, the
  // character spacing and the line-record flag.
  void WriteStyleTags(COutFileVusk& writer, const char basePos[2], const CCmykColor* color,
                      int raw) const;
  // Script n (1 Japanese, 2 European, 3 numeric): its font, reduced size
  // and baseline shift become the writer's font.
  void SetScriptFont(COutFileVusk& writer, int n) const;
  // The baseline shift of the script of the character at the start of text.
  void SetScriptShift(COutFileVusk& writer, std::string_view text) const;

  // --- setters of change information and item attribute lists -----------------------------
  // Below 0 flattened, else condensed; a rate above 1 is in percent
  // (80 = 0.8), 0 clears the deformation.
  void SetHenkei(double r);
  void SetCharSpacing(double p);     // 0 clears the spacing
  void SetSizeJ(double v) { m_dSizeJ = v; }
  void SetSizeE(double v) { m_dSizeE = v; }
  void SetSizeN(double v) { m_dSizeN = v; }
  void SetFontE(const char* font) { m_strFontE = font ? font : ""; }
  void SetFontN(const char* font) { m_strFontN = font ? font : ""; }
  // All three fonts; the European and numeric sizes become the Japanese one.
  void SetAllFonts(const char* font);
  // "j,e": the European font becomes e when the Japanese font is j.
  void SetFontEPair(const char* text);
  // "kind,value": the line kind and value.
  void SetLinePitchText(const char* text);
  void SetMaxLines(int n) { m_cMaxLines = n; }
  void SetKana(int on) { m_cKana = static_cast<uint8_t>(on); }
  void SetTumeKind(char kind) { m_cTumeKind = kind; }
  void SetYInt(int on) { m_cYInt = static_cast<uint8_t>(on); }
  void SetUserAttr(const char* text) { m_strUserAttr = text ? text : ""; }
  // A baseline value given in an item (BASELINE reaches the style as
  // PITCHMODE, BASELINEE, BASELINEN): the shift of J, E or N.
  void SetBaseShift(int code, const char* value);

  // --- plain reads --------------------------------------------------------------------
  const std::string& GetFontJ() const { return m_strFontJ; }
  const std::string& GetFontE() const { return m_strFontE; }
  const std::string& GetFontN() const { return m_strFontN; }
  const std::string& GetUserAttr() const { return m_strUserAttr; }
  char GetDir() const { return m_cDir; }
  const CCmykColor* GetColor() const { return m_pColor ? &*m_pColor : nullptr; }
  double GetSizeJ() const { return m_dSizeJ; }
  double GetHenkeiRate() const { return m_dHenkeiRate; }
  int GetMaxLines() const { return m_cMaxLines; }
  int GetKinsoku() const { return m_cKinsoku; }
  int GetOidasi() const { return m_cOidasi; }
  int GetLnTume() const { return m_cLnTume; }
  double GetLineVal() const { return m_dLineVal; }
  char GetLineKind() const { return m_cLineKind; }
  char GetBaseLineChar() const { return m_cBaseLine; }
  int GetYInt() const { return m_cYInt; }
  double GetShift(char script) const {
    return script == 'E' ? m_dShiftE : script == 'N' ? m_dShiftN : m_dShiftJ;
  }
  const std::array<uint8_t, kOrderLen>& GetReduceOrder() const { return m_aReduceOrder; }
  int GetSizeSteps() const { return m_nSizeSteps; }
  int GetHenkeiSteps() const { return m_nHenkeiSteps; }
  int GetPitchSteps() const { return m_nPitchSteps; }
  int GetLineSteps() const { return m_nLineSteps; }
  int GetDqvSteps() const { return m_nDqvSteps; }
  int GetAllowedLines() const { return m_nAllowedLines; }
  int GetYakuhByReduce() const { return m_cYakuhByReduce; }
  const std::optional<StepPair>& GetSizeStep() const { return m_pSizeStep; }
  const std::optional<StepPair>& GetHenkeiStep() const { return m_pHenkeiStep; }
  const std::optional<StepPair>& GetPitchStep() const { return m_pPitchStep; }
  const std::optional<StepPair>& GetLineStep() const { return m_pLineStep; }
  const std::optional<double>& GetTumeLimit() const { return m_pTumeLimit; }
  double GetSlant() const { return m_dSlant; }
  char GetSlantKind() const { return m_cSlantKind; }
  double GetRotate() const { return m_dRotate; }
  int GetHenkeiFlags() const { return m_nHenkeiFlags; }
  int GetKana() const { return m_cKana; }
  int GetYakuh() const { return m_cYakuh; }
  int GetSujih() const { return m_cSujih; }

 private:
  // STYLEDEF lines, by the form of their values.
  void ReadKaihi(CDefParser* parser);
  void ReadCsize(CDefParser* parser);
  void ReadCh(CDefParser* parser);
  void ReadCp(CDefParser* parser);
  // Reduction with and without an order; the flattened-text rule of the
  // Dqv layout mode.
  int ReduceByOrder();
  int ReduceWithoutOrder();
  int ReduceFlattened();
  // One step of a pair: true while the counter stays within the limit.
  bool StepHenkei();
  bool StepSize();
  bool StepPitch(int* counter, const std::optional<StepPair>& pair);
  // Marks entry i used up: 0 when the order goes on, -1 at its end.
  int UseUp(int i);
  // Whether the deformation narrows the characters along the line.
  bool NarrowsAlong() const;
  double UnitFactor() const;
};
