// The style as a definition object: construction, copies, the STYLEDEF
// lines and the setters of change information and item attribute lists.
#include "layout/text/cdb_txt_style.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "orlath.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "util/number_util.h"
#include "util/string_util.h"

namespace {

// The first character of a text, 0 for an empty one.
char FirstChar(const char* s) { return s ? s[0] : 0; }

// The text of a plain value (empty for a command line).
const char* ValueOf(CDefParser* parser) { return parser->Value() ? parser->Value() : ""; }

// A KAIHI token as its order entry; 0 for an unknown token.
uint8_t OrderEntry(std::string_view token) {
  if (token == "CH") return CdbTxtStyle::kStepCH;
  if (token == "CS") return CdbTxtStyle::kStepCS;
  if (token == "Y") return CdbTxtStyle::kStepY;
  if (token == "CP") return CdbTxtStyle::kStepCP;
  if (token == "LP") return CdbTxtStyle::kStepLP;
  return 0;
}

}  // namespace

CdbTxtStyle::CdbTxtStyle() : CdbDefBase(kKindTxtStyle) {}

CdbDefBase* CdbTxtStyle::Clone() { return CopyTo(new CdbTxtStyle); }

CdbDefBase* CdbTxtStyle::CopyTo(CdbDefBase* dst) {
  auto* style = dynamic_cast<CdbTxtStyle*>(dst);
  if (style == this) return dst;
  if (!style) return CdbDefBase::CopyTo(dst);
  // Every field goes along: the strings, the pairs and the colour are
  // values of their own in the copy, and so are the counters.
  static_cast<CTxtStyleFields&>(*style) = static_cast<const CTxtStyleFields&>(*this);
  return CdbDefBase::CopyTo(dst);
}

int CdbTxtStyle::SetAttr(CDefParser* parser) {
  const char* value = ValueOf(parser);
  switch (parser->Code()) {
    case ATR_COLOR: {
      CCmykColor color;
      color.ReadColor(value);
      // The default colour is no colour of the style's own.
      if (color.IsDefault())
        m_pColor.reset();
      else
        m_pColor = color;
      break;
    }
    case ATR_FONT:
      m_strFontJ = StrToInt(value) < 1 ? "1" : value;
      break;
    case ATR_FONTE:
    case ATR_FONTN: {
      std::string& font = parser->Code() == ATR_FONTE ? m_strFontE : m_strFontN;
      if (StrToInt(value) < 1) {
        font = m_strFontJ;
      } else {
        font = value;
        if (g_PrgMode.m_cDqvMode) font += parser->Code() == ATR_FONTE ? "_E" : "_N";
      }
      break;
    }
    case ATR_TY: m_cDir = FirstChar(value) == 'T' ? 'T' : 'Y'; break;
    case ATR_CSIZE: ReadCsize(parser); break;
    case ATR_CSIZEE: m_dSizeE = CalcExpr(parser->Tok(0)); break;
    case ATR_CSIZEN: m_dSizeN = CalcExpr(parser->Tok(0)); break;
    case ATR_CH: ReadCh(parser); break;
    case ATR_SLANT:
      m_cSlantKind = FirstChar(parser->Tok(0));
      m_dSlant = CalcExpr(parser->Tok(1));
      break;
    case ATR_ROTATE: m_dRotate = StrToDbl(value); break;
    case ATR_TTYPE:
      m_cTumeKind = FirstChar(parser->Tok(0));
      m_dTumeLen = CalcExpr(parser->Tok(1));
      if (parser->TokCount() > 2) m_pTumeLimit = StrToDbl(parser->Tok(2));
      break;
    case ATR_LTYPE:
      m_cLineKind = FirstChar(parser->Tok(0));
      m_dLineVal = CalcExpr(parser->Tok(1));
      // The third value is the limit of a line-pitch reduction that has no
      // step of its own (a step of 0 offers none).
      if (parser->TokCount() > 2) {
        if (!m_pLineStep) m_pLineStep = StepPair{};
        m_pLineStep->limit = StrToDbl(parser->Tok(2));
      }
      break;
    case ATR_CP: ReadCp(parser); break;
    case ATR_LP:
      if (parser->TokCount() >= 2)
        m_pLineStep = StepPair{CalcExpr(parser->Tok(0)), CalcExpr(parser->Tok(1))};
      break;
    case ATR_KAIHI: ReadKaihi(parser); break;
    case ATR_KINSOKU: m_cKinsoku = static_cast<uint8_t>(StrToInt(value)); break;
    case ATR_OIDASI: {
      const int v = StrToInt(value);
      if (v == 3) m_cOidasi |= kOidasiHang;
      if (v == 4) m_cOidasi |= kOidasiPush;
      break;
    }
    case ATR_MAXLNO: m_cMaxLines = StrToInt(value); break;
    case ATR_KANA: m_cKana = 1; break;
    case ATR_SUJIH: m_cSujih = 1; break;
    case ATR_YAKUH: m_cYakuh = 1; break;
    case ATR_LNTUME: m_cLnTume = static_cast<uint8_t>(StrToInt(value)); break;
    case ATR_PITCHMODE:
    case ATR_BASELINEE:
    case ATR_BASELINEN:
      SetBaseShift(parser->Code(), value);
      break;
    case ATR_BASELINE: m_cBaseLine = FirstChar(value); break;
    default: return CdbDefBase::SetAttr(parser);
  }
  return 0;
}

void CdbTxtStyle::ReadCsize(CDefParser* parser) {
  m_dSizeJ = m_dLineVal = CalcExpr(parser->Tok(0));
  if (parser->TokCount() < 2) return;
  double step = parser->TokCount() > 2 ? CalcExpr(parser->Tok(2)) : 0.0;
  if (!(step > 0.0)) step = 0.25;
  m_pSizeStep = StepPair{CalcExpr(parser->Tok(1)), step};
}

void CdbTxtStyle::ReadCh(CDefParser* parser) {
  m_cHenkei = FirstChar(parser->Tok(0)) == 'H' ? 'H' : 'C';
  m_dHenkeiRate = CalcExpr(parser->Tok(1));
  if (parser->TokCount() > 2) {
    double step = parser->TokCount() > 3 ? StrToDbl(parser->Tok(3)) : 0.0;
    if (!(step > 0.0)) step = 0.1;
    m_pHenkeiStep = StepPair{StrToDbl(parser->Tok(2)), step};
  }
  if (parser->TokCount() > 4 && FirstChar(parser->Tok(4)) == 'F') m_nHenkeiFlags |= 1;
}

void CdbTxtStyle::ReadCp(CDefParser* parser) {
  const int n = parser->TokCount();
  if (n == 0) return;
  m_dTumeLen = CalcExpr(parser->Tok(0));
  if (n == 1) {
    m_cTumeKind = 'P';
    return;
  }
  // A reduction pair; the spacing kind stays what it was.
  m_pPitchStep = StepPair{m_dTumeLen, CalcExpr(parser->Tok(1))};
}

void CdbTxtStyle::ReadKaihi(CDefParser* parser) {
  const int n = parser->TokCount();
  bool faulty = n > kOrderLen;
  m_aReduceOrder.fill(0);
  for (int i = 0; i < n && i < kOrderLen; ++i) {
    const uint8_t entry = OrderEntry(parser->Tok(i));
    // An unknown token stays 0, which ends the order there.
    if (entry == 0) faulty = true;
    m_aReduceOrder[static_cast<size_t>(i)] = entry;
  }
  // A line of more than 20 tokens has been reported by the parser already.
  if (faulty && !parser->TooManyTokens()) parser->DefError();
  if (g_PrgMode.m_nKaihiMode == 1) {
    // The host's kaihi mode fixes the order whatever the definition says.
    m_aReduceOrder = {kStepCH, kStepCS, kStepY, kStepCP, kStepLP};
  }
}

void CdbTxtStyle::SetBaseShift(int code, const char* value) {
  const double v = StrToDbl(value ? value : "");
  if (code == ATR_BASELINEE)
    m_dShiftE = v;
  else if (code == ATR_BASELINEN)
    m_dShiftN = v;
  else
    m_dShiftJ = v;
}

// --- setters ----------------------------------------------------------------------------

void CdbTxtStyle::SetFont(const char* font) {
  const std::string f = font ? font : "";
  m_strFontJ = m_strFontE = m_strFontN = f;
}

void CdbTxtStyle::SetFontJ(const char* font) { m_strFontJ = font ? font : ""; }

int CdbTxtStyle::SetItemInfo(const iteminfo* info) {
  if (!info) return 0;
  if (info->nCondKind == 1 || info->nCondKind == 2) {
    m_cHenkei = info->nCondKind == 1 ? 'C' : 'H';
    m_dHenkeiRate = info->dCondRate;
  } else {
    m_cHenkei = 0;
  }
  // A size of 0.0 (a host that clears its records) gives no size: the
  // item keeps its own, as a line pitch of 0.0 keeps the style's pitch.
  if (!m_dOwnSizeJ) m_dOwnSizeJ = m_dSizeJ;
  m_dSizeJ = info->dCharSize > 0.0 ? info->dCharSize : *m_dOwnSizeJ;
  if (info->dLinePitch != 0.0) m_dLineVal = info->dLinePitch;
  return 0;
}

void CdbTxtStyle::SetHenkei(double r) {
  // The host states the rate in percent (HENKEI -80: flattened to 80 %),
  // the style keeps a factor as CH does: a rate of 80 would make every
  // character eighty times its size and nothing would fit. A magnitude
  // of at most 1 is a factor already; 0 is no deformation (a rate of 0
  // would give characters of no size).
  double rate = std::fabs(r);
  if (rate > 1.0) rate /= 100.0;
  if (rate == 0.0) {
    m_cHenkei = 0;
    m_dHenkeiRate = 1.0;
    return;
  }
  m_cHenkei = r < 0.0 ? 'H' : 'C';
  m_dHenkeiRate = rate;
}

void CdbTxtStyle::SetCharSpacing(double p) {
  if (p != 0.0) {
    m_cTumeKind = 'P';
    m_dTumeLen = p;
  } else {
    m_cTumeKind = 0;
  }
}

void CdbTxtStyle::SetAllFonts(const char* font) {
  SetFont(font);
  m_dSizeE = m_dSizeN = m_dSizeJ;
}

void CdbTxtStyle::SetFontEPair(const char* text) {
  std::vector<std::string> fields;
  if (SplitByComma(text ? text : "", fields) < 2) return;
  if (!m_strFontJ.empty() && m_strFontJ == fields[0]) m_strFontE = fields[1];
}

void CdbTxtStyle::SetLinePitchText(const char* text) {
  std::vector<std::string> fields;
  if (SplitByComma(text ? text : "", fields) != 2) return;
  m_cLineKind = fields[0].empty() ? 0 : fields[0][0];
  m_dLineVal = StrToDbl(fields[1]);
}
