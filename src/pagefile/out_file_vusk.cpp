#include "pagefile/out_file_vusk.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/prg_mode.h"
#include "control/char_util.h"
#include "control/vallist.h"
#include "pagefile/page_num.h"
#include "platform/file_system.h"

using pagenum::AppendFixed2;
using pagenum::AppendInt;
using pagenum::AppendNum2;
using pagenum::AppendNum4;

COutFileVusk g_OutFile(8192);

namespace {

// PENDING: width functions of text measurement not yet available.
double PITCH_PENDING(const char*, int, int, const char*, int) { return 0.0; }

bool StrEq(const std::string& a, const char* b) { return a == (b ? b : ""); }

// Length of the UTF-8 character at p, never past end.
size_t CharLenAt(const char* p, const char* end) {
  int n = GetMbLen(*p);
  if (n < 2) return 1;
  size_t avail = static_cast<size_t>(end - p);
  return static_cast<size_t>(n) < avail ? static_cast<size_t>(n) : avail;
}

}  // namespace

COutFileVusk::COutFileVusk(int nBufSize) : CBufFileVusk(nBufSize) {
  m_TextAttr.Reset();
  m_LineAttr.Reset();
  m_line.reserve(512);
}

COutFileVusk::~COutFileVusk() = default;

// ---------------------------------------------------------------------------
// Safe text

void COutFileVusk::AppendSafeText(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\r' && c != '\n') continue;
    out.append(text.data() + start, i - start);
    out += ' ';
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

void COutFileVusk::AppendSafeFileName(std::string& out, std::string_view name) {
  size_t from = out.size();
  AppendSafeText(out, name);
  for (size_t i = from; i < out.size(); ++i)
    if (out[i] == '"') out[i] = '\'';
}

// ---------------------------------------------------------------------------
// Points and output

void COutFileVusk::AppendPoint(std::string& out, double x, double y) const {
  AppendNum4(out, x + m_dOfsX);
  out += ',';
  AppendNum4(out, y + m_dOfsY);
}

std::string COutFileVusk::FormatPoint(double x, double y) const {
  std::string s;
  AppendPoint(s, x, y);
  return s;
}

// Writes the composed text; it holds one or more lines, the last without
// its line end.
void COutFileVusk::PutLine(const std::string& line) { WriteLine(std::string_view(line)); }

// ---------------------------------------------------------------------------
// Text attribute setters

void COutFileVusk::SetTaAttr(const char* font, char k, double size, const char bp[2],
                             const CCmykColor* color) {
  // Bits that are still pending stay pending: the file does not state
  // those values yet, whatever later calls set.
  TextAttrState& t = m_TextAttr;
  if (!StrEq(t.m_strFont, font)) {
    t.m_strFont = font ? font : "";
    t.m_nChgBits |= kTaF;
  }
  if (t.m_cK != k) {
    t.m_cK = k;
    t.m_nChgBits |= kTaK;
  }
  if (t.m_dSize != size) {
    t.m_dSize = size;
    t.m_nChgBits |= kTaSz;
  }
  if (bp) SetTaBasePos(bp);
  bool changed = color ? t.m_Color.SetIfChg(color) != 0 : t.m_Color.Reset() != 0;
  if (changed) t.m_nChgBits |= kTaCl;
}

void COutFileVusk::SetTaFontSize(const char* font, double size, double shift) {
  TextAttrState& t = m_TextAttr;
  if (!StrEq(t.m_strFont, font)) {
    t.m_strFont = font ? font : "";
    t.m_nChgBits |= kTaF;
  }
  if (t.m_dSize != size) {
    t.m_dSize = size;
    t.m_nChgBits |= kTaSz;
  }
  t.m_dShift = shift;
}

void COutFileVusk::SetTaBasePos(const char bp[2]) {
  if (!bp) return;
  TextAttrState& t = m_TextAttr;
  if (t.m_cBasePos[0] == bp[0] && t.m_cBasePos[1] == bp[1]) return;
  if (t.IsTlMode() && t.m_cBasePos[0] == 0) t.m_nChgBits |= kTaBpTl;
  t.m_cBasePos[0] = bp[0];
  t.m_cBasePos[1] = bp[1];
  t.m_nChgBits |= kTaBp;
}

void COutFileVusk::SetTaChSlRa(char chKind, double chRate, char slKind, double slant,
                               double rotate) {
  TextAttrState& t = m_TextAttr;
  if (t.m_dChRate != chRate || (t.m_cChKind != chKind && chRate != 1.0)) {
    t.m_cChKind = chKind;
    t.m_dChRate = chRate;
    t.m_nChgBits |= kTaCh;
  }
  if (t.m_cSlKind != slKind || t.m_dSlant != slant) {
    t.m_cSlKind = slKind;
    t.m_dSlant = slant;
    t.m_nChgBits |= kTaSl;
  }
  if (t.m_dRotate != rotate) {
    t.m_dRotate = rotate;
    t.m_nChgBits |= kTaRa;
  }
}

void COutFileVusk::SetTaKanaYakuhSujih(char kana, char yakuh, char sujih) {
  TextAttrState& t = m_TextAttr;
  auto set = [&](uint8_t& field, char v, uint32_t bit) {
    if (field != static_cast<uint8_t>(v)) {
      field = static_cast<uint8_t>(v);
      t.m_nChgBits |= bit;
    }
  };
  set(t.m_cKana, kana, kTaKana);
  set(t.m_cYakuh, yakuh, kTaYakuh);
  set(t.m_cSujih, sujih, kTaSujih);
}

void COutFileVusk::SetTaFontEN(const char* fontE, const char* fontN, double sizeE,
                               double sizeN) {
  TextAttrState& t = m_TextAttr;
  auto setFont = [&](std::string& field, const char* name, uint32_t bit) {
    if (!name) return;
    std::string v = StrEq(t.m_strFont, name) ? std::string() : std::string(name);
    if (field != v) {
      field = std::move(v);
      t.m_nChgBits |= bit;
    }
  };
  setFont(t.m_strFontE, fontE, kTaFontE);
  setFont(t.m_strFontN, fontN, kTaFontN);
  auto setSize = [&](double& field, double v, uint32_t bit) {
    if (v == t.m_dSize) v = 0.0;
    if (field != v) {
      field = v;
      t.m_nChgBits |= bit;
    }
  };
  setSize(t.m_dSizeE, sizeE, kTaSizeE);
  setSize(t.m_dSizeN, sizeN, kTaSizeN);
}

void COutFileVusk::SetTaCp(double cp, const char* extra) {
  m_TextAttr.m_dCp = cp;
  m_TextAttr.m_nChgBits |= kTaCp;
  m_TextAttr.m_strExtra = extra ? extra : "";
}

void COutFileVusk::SetTaTt(char kind, double len, double aux) {
  TextAttrState& t = m_TextAttr;
  unsigned char k = static_cast<unsigned char>(kind);
  if (t.m_cTtKind != k) {
    t.m_cTtKind = k;
    t.m_nChgBits |= kTaTt;
  }
  if (k != 0) {
    if (t.m_dTtLen != len) {
      t.m_dTtLen = len;
      t.m_nChgBits |= kTaTt;
    }
    t.m_dTtAux = aux;
  }
}

void COutFileVusk::SetAlignChar(const char* ch, int mode, double ofs, int enable) {
  TextAttrState& t = m_TextAttr;
  if (!ch || !*ch || enable == 0) {
    t.m_bAlign = 0;
    return;
  }
  const char* end = ch + std::strlen(ch);
  t.m_cAlignChar.assign(ch, CharLenAt(ch, end));
  t.m_nAlignMode = static_cast<int16_t>(mode);
  t.m_dAlignOfs = ofs;
  t.m_bAlign = 1;
}

void COutFileVusk::MarkTaChanged() {
  // Added to what is pending, so that a change not yet written is not lost.
  m_TextAttr.m_nChgBits |= kTaF | kTaK | kTaCh | kTaBp | kTaSz;
}

void COutFileVusk::RewriteTaTags() {
  m_TextAttr.m_nChgBits |= kTaF | kTaK | kTaCh | kTaBp | kTaSz | kTaCl;
  WriteTaTags();
}

void COutFileVusk::ResetAttr() {
  m_TextAttr.Reset();
  // A new page file states no NC value yet.
  m_TextAttr.m_strNc.clear();
  m_LineAttr.Reset();
}

// ---------------------------------------------------------------------------
// Text tags

char COutFileVusk::BpVertical() const {
  char v = m_TextAttr.m_cBasePos[0];
  return v ? v : (m_TextAttr.IsTate() ? 'T' : 'B');
}

char COutFileVusk::BpHorizontal() const {
  char h = m_TextAttr.m_cBasePos[1];
  return h ? h : (m_TextAttr.IsTate() ? 'C' : 'L');
}

void COutFileVusk::AppendTaTags(std::string& out) {
  TextAttrState& t = m_TextAttr;
  // The fit-to-length tag is written by the text writers; its bit stays.
  uint32_t bits = t.m_nChgBits & ~static_cast<uint32_t>(kTaTt);
  if (bits == 0) return;
  const bool dqv = g_PrgMode.m_cDqvMode != 0;
  auto open = [&out](const char* key) {
    if (!out.empty()) out += "\r\n";
    out += "<TA ";
    out += key;
  };
  if (bits & kTaF) {
    open("F=");
    if (t.m_strFont.empty())
      out += '1';
    else
      AppendSafeText(out, t.m_strFont);
    out += '>';
  }
  if (bits & kTaK) {
    open("K=");
    out += t.m_cK ? t.m_cK : 'Y';
    out += '>';
  }
  if (bits & kTaCh) {
    open("CH=");
    if (t.m_cChKind && t.m_dChRate != 1.0) {
      out += t.m_cChKind;
      out += ",R=";
      AppendNum2(out, t.m_dChRate);
    } else {
      out += '0';
    }
    out += '>';
  }
  if (bits & kTaSl) {
    open("SL=");
    if (t.m_cSlKind && t.m_dSlant != 0.0) {
      out += t.m_cSlKind;
      out += ",R=";
      AppendNum2(out, std::fabs(t.m_dSlant));
    } else {
      out += '0';
    }
    out += '>';
  }
  if ((bits & kTaBp) && !t.IsTlMode()) {
    open("BP=");
    out += BpVertical();
    out += BpHorizontal();
    out += '>';
  }
  if (bits & kTaSz) {
    open("SZ=");
    AppendNum4(out, t.m_dSize);
    out += '>';
  }
  if (bits & kTaRa) {
    open("RA=");
    AppendNum4(out, t.m_dRotate);
    out += '>';
  }
  if (bits & kTaCl) {
    open("CL=");
    out += t.m_Color.GetStr();
    out += '>';
  }
  if (bits & kTaBpTl) open("BP=TL>");
  if (bits & kTaKana) {
    open("KANA=");
    AppendInt(out, t.m_cKana);
    out += '>';
  }
  if (bits & kTaYakuh) {
    open("YAKUH=");
    AppendInt(out, t.m_cYakuh);
    out += '>';
  }
  if (bits & kTaSujih) {
    open("SUJIH=");
    AppendInt(out, t.m_cSujih);
    out += '>';
  }
  if (!dqv) {
    auto font = [&](uint32_t bit, const char* key, const std::string& name) {
      if (!(bits & bit)) return;
      open(key);
      if (name.empty())
        out += '0';
      else
        AppendSafeText(out, name);
      out += '>';
    };
    font(kTaFontE, "F_E=", t.m_strFontE);
    font(kTaFontN, "F_N=", t.m_strFontN);
    auto size = [&](uint32_t bit, const char* key, double v) {
      if (!(bits & bit)) return;
      open(key);
      if (v == 0.0 || v == t.m_dSize)
        out += '0';
      else
        AppendFixed2(out, v);
      out += '>';
    };
    size(kTaSizeE, "SZ_E=", t.m_dSizeE);
    size(kTaSizeN, "SZ_N=", t.m_dSizeN);
  }
  if (bits & kTaCp) {
    open("CP=");
    AppendFixed2(out, t.m_dCp);
    out += '>';
  }
  if (!t.m_strExtra.empty()) {
    out += "\r\n";
    out += t.m_strExtra;
  }
  t.m_nChgBits &= kTaTt;
}

int COutFileVusk::WriteTaTags() {
  m_line.clear();
  AppendTaTags(m_line);
  if (!m_line.empty()) PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteTaBp(char v, char h) {
  TextAttrState& t = m_TextAttr;
  bool changed = false;
  if (v != 0 && v != t.m_cBasePos[0]) {
    t.m_cBasePos[0] = v;
    changed = true;
  } else if (h != 0 && h != t.m_cBasePos[1]) {
    t.m_cBasePos[1] = h;
    changed = true;
  }
  if (!changed) return 0;
  m_line.assign("<TA BP=");
  m_line += BpVertical();
  m_line += BpHorizontal();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteTaNc(std::string_view nc) {
  if (m_TextAttr.m_strNc == nc) return 0;
  m_TextAttr.m_strNc.assign(nc);
  m_line.assign("<TA NC=");
  if (nc.empty())
    m_line += "null";
  else
    AppendSafeText(m_line, nc);
  m_line += '>';
  PutLine(m_line);
  return 0;
}

// The fit-to-length tag due before a text run, if any.
void COutFileVusk::AppendTtTag(std::string& out) {
  TextAttrState& t = m_TextAttr;
  const bool on = t.m_cTtKind != 0 && t.m_dTtLen > 0.0;
  if (t.m_nChgBits & kTaTt) {
    t.m_nChgBits &= ~static_cast<uint32_t>(kTaTt);
  } else if (!on) {
    return;
  }
  if (on && t.m_cTtKind != 'P') {
    out += "<TA TT=T,R=";
    AppendNum4(out, t.m_dTtLen);
    out += ">\r\n";
  } else {
    out += "<TA TT=0>\r\n";
  }
}

int COutFileVusk::WriteTaTtOff() {
  SetTaTt(0, 0.0, 0.0);
  m_line.clear();
  AppendTtTag(m_line);
  if (!m_line.empty()) {
    m_line.resize(m_line.size() - 2);
    PutLine(m_line);
  }
  return 0;
}

int COutFileVusk::WriteTaBx(const CDblPoint& p1, const CDblPoint& p2, const char align[2]) {
  m_line.assign("<TA BX=");
  AppendPoint(m_line, p1.x, p1.y);
  m_line += ' ';
  AppendPoint(m_line, p2.x, p2.y);
  m_line += ' ';
  m_line += (align && align[0]) ? align[0] : 'B';
  m_line += (align && align[0] && align[1]) ? align[1] : 'L';
  m_line += '>';
  PutLine(m_line);
  return 0;
}

// ---------------------------------------------------------------------------
// Line and area tags

void COutFileVusk::AppendDashTag(std::string& out, int nDash, const double* dash) const {
  if (nDash <= 0) {
    out += "<LA T=0>";
    return;
  }
  out += "<LA T=";
  AppendInt(out, nDash);
  for (int i = 0; i < 2 * nDash; ++i) {
    out += ',';
    AppendNum2(out, dash[i]);
  }
  out += '>';
}

bool COutFileVusk::DashDiffers(int nDash, const double* dash) const {
  if (nDash != m_LineAttr.m_nDash) return true;
  for (int i = 0; i < 2 * nDash; ++i)
    if (m_LineAttr.m_dDash[i] != dash[i]) return true;
  return false;
}

void COutFileVusk::StoreDash(int nDash, const double* dash) {
  m_LineAttr.m_nDash = nDash;
  for (int i = 0; i < 2 * LineAttrState::kMaxDashPairs; ++i)
    m_LineAttr.m_dDash[i] = i < 2 * nDash ? dash[i] : 0.0;
}

int COutFileVusk::WriteLaTags(double width, int nDash, const double* dash,
                              const CCmykColor* area, const CCmykColor* line) {
  m_line.clear();
  auto next = [this]() {
    if (!m_line.empty()) m_line += "\r\n";
  };
  if (width != m_LineAttr.m_dWidth) {
    m_LineAttr.m_dWidth = width;
    next();
    m_line += "<LA W=";
    AppendNum2(m_line, width);
    m_line += '>';
  }
  if (nDash < 0) nDash = 0;
  if (nDash > LineAttrState::kMaxDashPairs) nDash = LineAttrState::kMaxDashPairs;
  // A count without lengths cannot be written; the file keeps its pattern
  // and so does the record.
  if ((nDash == 0 || dash) && DashDiffers(nDash, dash)) {
    StoreDash(nDash, dash);
    next();
    AppendDashTag(m_line, nDash, dash);
  }
  if (area && m_LineAttr.m_AreaColor.SetIfChg(area)) {
    next();
    m_line += "<AA CL=";
    m_line += m_LineAttr.m_AreaColor.GetStr();
    m_line += '>';
  }
  if (line && m_LineAttr.m_LineColor.SetIfChg(line)) {
    next();
    m_line += "<LA CL=";
    m_line += m_LineAttr.m_LineColor.GetStr();
    m_line += '>';
  }
  if (!m_line.empty()) PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteAaCl(const CCmykColor* area) {
  if (!area || !m_LineAttr.m_AreaColor.SetIfChg(area)) return 0;
  m_line.assign("<AA CL=");
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteAaClForce(const CCmykColor* area) {
  if (!area) return 0;
  m_LineAttr.m_AreaColor.SetIfChg(area);
  m_line.assign("<AA CL=");
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

void COutFileVusk::SetDashFile(const char* name) { m_LineAttr.m_strDashFile = name ? name : ""; }

namespace {

// "n,d1,g1,...": the pair count and 2n lengths. False when the value does not
// hold a count of 0 to 5 followed by that many lengths.
bool ParseDashValue(const char* value, int& n, double* dash) {
  std::vector<double> nums;
  const char* p = value;
  const char* end = value + std::strlen(value);
  while (true) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    double v = 0.0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) return false;
    nums.push_back(v);
    p = r.ptr;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end) break;
    if (*p != ',') return false;
    ++p;
  }
  double count = nums[0];
  if (count < 0 || count > LineAttrState::kMaxDashPairs || count != std::floor(count)) return false;
  n = static_cast<int>(count);
  if (static_cast<int>(nums.size()) < 1 + 2 * n) return false;
  for (int i = 0; i < 2 * n; ++i) dash[i] = nums[1 + i];
  return true;
}

}  // namespace

int COutFileVusk::WriteLaT(const char* name) {
  if (!m_LineAttr.m_pDashTbl) {
    // Loaded once for the writer's life, from the file named at this moment.
    m_LineAttr.m_pDashTbl = std::make_unique<CValList>();
    if (!m_LineAttr.m_strDashFile.empty())
      m_LineAttr.m_pDashTbl->ReadTbl(m_LineAttr.m_strDashFile.c_str(), ':');
  }
  if (!name) return 0;
  const std::string* value = m_LineAttr.m_pDashTbl->SearchVal(name);
  if (!value) return 0;
  int n = 0;
  double dash[2 * LineAttrState::kMaxDashPairs] = {};
  if (!ParseDashValue(value->c_str(), n, dash)) return 0;
  if (!DashDiffers(n, dash)) return 0;
  StoreDash(n, dash);
  m_line.clear();
  AppendDashTag(m_line, n, dash);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::RewriteLaTags() {
  m_line.assign("<LA W=");
  AppendNum2(m_line, m_LineAttr.m_dWidth);
  m_line += ">\r\n<AA CL=";
  m_line += m_LineAttr.m_AreaColor.GetStr();
  m_line += ">\r\n<LA CL=";
  m_line += m_LineAttr.m_LineColor.GetStr();
  m_line += '>';
  PutLine(m_line);
  return 0;
}

int COutFileVusk::RewriteAll() {
  MarkTaChanged();
  WriteTaTags();
  m_line.assign("<LA W=");
  AppendNum2(m_line, m_LineAttr.m_dWidth);
  m_line += ">\r\n";
  AppendDashTag(m_line, m_LineAttr.m_nDash, m_LineAttr.m_dDash);
  PutLine(m_line);
  return 0;
}

// ---------------------------------------------------------------------------
// Text lines

void COutFileVusk::AppendTextHead(std::string& out, double x, double y, const double* tl,
                                  int tlFlags) const {
  out += TextColorIsDefault() ? "T " : "T TC ";
  if (tl && tl[0] != 0.0) {
    int n = (tlFlags & 4) ? 5 : (tl[2] == -9.0 ? 2 : 3);
    out += "TL=";
    for (int i = 0; i < n; ++i) {
      if (i) out += ',';
      AppendFixed2(out, tl[i]);
    }
    out += ' ';
  }
  AppendPoint(out, x, y);
  out += ' ';
}

double COutFileVusk::RunLength(const char* text, const char* prefix, int from, int to) const {
  const TextAttrState& t = m_TextAttr;
  if (t.m_cTtKind != 0) return t.m_dTtLen;
  if (g_PrgMode.m_nPitchMode != 0) return t.m_dLineLen;
  const char* font = t.m_strFont.c_str();
  int flags = t.IsTate() ? 1 : 0;
  double em = PITCH_PENDING(text, from, to, font, flags);
  if (from == 0 && prefix && *prefix)
    em += PITCH_PENDING(prefix, 0, static_cast<int>(std::strlen(prefix)), font, flags);
  double along = t.m_dSize;
  if (t.IsTate() ? t.m_cChKind == 'H' : t.m_cChKind == 'C') along *= t.m_dChRate;
  return em * along;
}

void COutFileVusk::MoveToTopLeft(double& x, double& y, const char* text, const char* prefix,
                                 int from, int to) const {
  const TextAttrState& t = m_TextAttr;
  double hExt = t.m_dSize * (t.m_cChKind == 'C' ? t.m_dChRate : 1.0);
  double vExt = t.m_dSize * (t.m_cChKind == 'H' ? t.m_dChRate : 1.0);
  char v = t.m_cBasePos[0];
  char h = t.m_cBasePos[1];
  if (!t.IsTate()) {
    double across = vExt;
    if (v == 'B')
      y += across;
    else if (v == 'M')
      y += across / 2;
    if (h == 'R')
      x -= RunLength(text, prefix, from, to);
    else if (h == 'C')
      x -= RunLength(text, prefix, from, to) / 2;
  } else {
    double across = hExt;
    if (h == 'R')
      x -= across;
    else if (h == 'C')
      x -= across / 2;
    if (v == 'B')
      y += RunLength(text, prefix, from, to);
    else if (v == 'M')
      y += RunLength(text, prefix, from, to) / 2;
  }
}

int COutFileVusk::WriteText(double x, double y, const char* text, const char* prefix, int from,
                            int to, const double* tl, int tlFlags) {
  TextAttrState& t = m_TextAttr;
  if (!text) text = "";
  const int textLen = static_cast<int>(std::strlen(text));
  if (from < 0) from = 0;
  if (to > textLen) to = textLen;

  if (g_PrgMode.m_cTateBrk != 0 && t.IsTate())
    return WriteTextPerChar(x, y, text, prefix, from, to);

  if (t.IsTlMode() && !(t.m_cBasePos[0] == 'T' && t.m_cBasePos[1] == 'L'))
    MoveToTopLeft(x, y, text, prefix, from, to);
  y += g_PrgMode.m_dTextYAdj;
  if (t.IsTate())
    x += t.m_dShift;
  else
    y += t.m_dShift;

  m_line.clear();
  AppendTtTag(m_line);
  if (from >= to) {
    if (!m_line.empty()) {
      m_line.resize(m_line.size() - 2);
      PutLine(m_line);
    }
    return 0;
  }

  const char* begin = text + from;
  const char* end = text + to;
  std::string stripped;
  bool aligned = false;
  if (t.m_bAlign && !t.m_cAlignChar.empty()) {
    // The alignment character is matched as a whole character; other
    // characters that share its first bytes stay.
    const std::string& ac = t.m_cAlignChar;
    for (const char* p = begin; p < end;) {
      size_t n = CharLenAt(p, end);
      if (n == ac.size() && std::memcmp(p, ac.data(), n) == 0)
        aligned = true;
      else
        stripped.append(p, n);
      p += n;
    }
    if (!aligned) {
      t.m_bAlign = 0;
    } else {
      const double ofs = t.m_dAlignOfs;
      const int mode = t.m_nAlignMode;
      m_line += "<TA BP=";
      if (t.IsTate()) {
        m_line += mode == 1 ? 'T' : (mode == 2 ? 'M' : 'B');
        m_line += t.IsTlMode() ? 'L' : BpHorizontal();
        switch (t.m_cBasePos[0]) {
          case 'T': y += mode == 0 ? -ofs : (mode == 2 ? -ofs / 2 : 0.0); break;
          case 'M': y += mode == 0 ? -ofs / 2 : (mode == 1 ? ofs / 2 : 0.0); break;
          case 'B': y += mode == 1 ? ofs : (mode == 2 ? ofs / 2 : 0.0); break;
          default: break;
        }
      } else {
        m_line += t.IsTlMode() ? 'T' : BpVertical();
        m_line += mode == 1 ? 'L' : (mode == 2 ? 'C' : 'R');
        switch (t.m_cBasePos[1]) {
          case 'L': x += mode == 0 ? ofs : (mode == 2 ? ofs / 2 : 0.0); break;
          case 'C': x += mode == 0 ? ofs / 2 : (mode == 1 ? -ofs / 2 : 0.0); break;
          case 'R': x += mode == 1 ? -ofs : (mode == 2 ? -ofs / 2 : 0.0); break;
          default: break;
        }
      }
      m_line += ">\r\n";
    }
  }

  AppendTextHead(m_line, x, y, tl, tlFlags);
  if (from == 0 && prefix && *prefix) AppendSafeText(m_line, prefix);
  if (aligned)
    AppendSafeText(m_line, stripped);
  else
    AppendSafeText(m_line, std::string_view(begin, static_cast<size_t>(end - begin)));
  if (aligned) {
    m_line += "\r\n<TA BP=";
    m_line += BpVertical();
    m_line += BpHorizontal();
    m_line += '>';
    t.m_bAlign = 0;
  }
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteTextPerChar(double x, double y, const char* text, const char* prefix,
                                   int from, int to) {
  const TextAttrState& t = m_TextAttr;
  MoveToTopLeft(x, y, text, prefix, from, to);
  y += g_PrgMode.m_dTextYAdj;
  const double along = t.m_dSize * (t.m_cChKind == 'H' ? t.m_dChRate : 1.0);
  const char* end = text + to;
  bool first = true;
  for (const char* p = text + from; p < end;) {
    size_t n = CharLenAt(p, end);
    m_line.clear();
    AppendTextHead(m_line, x, y, nullptr, 0);
    if (first && from == 0 && prefix && *prefix) AppendSafeText(m_line, prefix);
    AppendSafeText(m_line, std::string_view(p, n));
    PutLine(m_line);
    first = false;
    p += n;
    y -= along;
  }
  return 0;
}

int COutFileVusk::WriteNameText(double x, double y, const char* text) {
  static const char kCaret[] = "\xEF\xBC\xBE";   // ＾
  static const char kIdeoSp[] = "\xE3\x80\x80";  // ideographic space
  m_line.clear();
  AppendTtTag(m_line);
  m_line += TextColorIsDefault() ? "T " : "T TC ";
  AppendPoint(m_line, x, y);
  m_line += ' ';
  std::string body = text ? text : "";
  for (size_t pos = 0; (pos = body.find(kCaret, pos)) != std::string::npos; pos += 3)
    body.replace(pos, 3, kIdeoSp);
  AppendSafeText(m_line, body);
  PutLine(m_line);
  return 0;
}

// ---------------------------------------------------------------------------
// Figures

int COutFileVusk::WriteL(double x1, double y1, double x2, double y2, int flags) {
  m_line.assign((flags & 2) ? "L LC " : "L ");
  AppendPoint(m_line, x1, y1);
  m_line += ' ';
  AppendPoint(m_line, x2, y2);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteA(double cx, double cy, double r, double a1, double a2, int rev) {
  m_line.assign(rev ? "A R " : "A ");
  AppendPoint(m_line, cx, cy);
  m_line += ' ';
  AppendNum4(m_line, r);
  m_line += ' ';
  AppendNum4(m_line, a1);
  m_line += ' ';
  AppendNum4(m_line, a2);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteC(double cx, double cy, double r) {
  m_line.assign("C ");
  AppendPoint(m_line, cx, cy);
  m_line += ' ';
  AppendNum4(m_line, r);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePlBegin(int flags, int closed) {
  m_line.assign(closed ? "PL C" : "PL O");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePt(double x, double y) {
  m_line.clear();
  AppendPoint(m_line, x, y);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePlEnd() {
  WriteLine("PLEND");
  return 0;
}

int COutFileVusk::WritePlRect(double x1, double y1, double x2, double y2, const double* r,
                              int flags) {
  m_line.assign("PL C");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  auto pt = [this](double x, double y) {
    m_line += "\r\n";
    AppendPoint(m_line, x, y);
  };
  auto arc = [this](double cx, double cy, double rad, const char* angles) {
    m_line += "\r\nA ";
    AppendPoint(m_line, cx, cy);
    m_line += ' ';
    AppendNum4(m_line, rad);
    m_line += angles;
  };
  if (!r) {
    pt(x1, y1);
    pt(x2, y1);
    pt(x2, y2);
    pt(x1, y2);
    pt(x1, y1);
  } else {
    pt(x1 + r[0], y1);
    pt(x2 - r[1], y1);
    if (r[1] != 0.0) {
      arc(x2 - r[1], y1 + r[1], r[1], " 270 360");
      pt(x2, y1 + r[1]);
    }
    pt(x2, y2 - r[2]);
    if (r[2] != 0.0) {
      arc(x2 - r[2], y2 - r[2], r[2], " 0 90");
      pt(x2 - r[2], y2);
    }
    pt(x1 + r[3], y2);
    if (r[3] != 0.0) {
      arc(x1 + r[3], y2 - r[3], r[3], " 90 180");
      pt(x1, y2 - r[3]);
    }
    if (r[0] != 0.0) {
      pt(x1, y1 + r[0]);
      arc(x1 + r[0], y1 + r[0], r[0], " 180 270");
    }
    pt(x1 + r[0], y1);
  }
  m_line += "\r\nPLEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteRt(double x1, double y1, double x2, double y2, const double r[4],
                          int flags) {
  static const double kZero[4] = {0, 0, 0, 0};
  if (!r) r = kZero;
  m_line.assign("RT");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  m_line += "\r\nR=";
  for (int i = 0; i < 4; ++i) {
    if (i) m_line += ',';
    AppendFixed2(m_line, r[i]);
  }
  const double xs[5] = {x1, x2, x2, x1, x1};
  const double ys[5] = {y1, y1, y2, y2, y1};
  for (int i = 0; i < 5; ++i) {
    m_line += "\r\n";
    AppendPoint(m_line, xs[i], ys[i]);
  }
  m_line += "\r\nRTEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteTrace(const double x[4], const double y[4]) {
  // The tag changes the file's area colour; the record follows it so the
  // next area colour that differs is written again.
  m_LineAttr.m_AreaColor.SetCmyk(100, 100, 100, 100);
  m_line.assign("<AA CL=100,100,100,100>\r\nPL C AC");
  static const int kOrder[5] = {0, 1, 3, 2, 0};
  for (int i : kOrder) {
    m_line += "\r\n";
    AppendPoint(m_line, x[i], y[i]);
  }
  m_line += "\r\nPLEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePh(double x, double y, const char* a, const char* b, double w, double h,
                          const char* name) {
  m_line.assign("PH ");
  AppendPoint(m_line, x, y);
  m_line += ' ';
  AppendSafeText(m_line, a ? a : "");
  m_line += ' ';
  AppendSafeText(m_line, b ? b : "");
  m_line += ' ';
  AppendNum4(m_line, w);
  m_line += ',';
  AppendNum4(m_line, h);
  m_line += ' ';
  AppendSafeText(m_line, name ? name : "");
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteI(double x, double y, const char* file, const char* type, double w,
                         double h, const char* bp, int kind, double sx, double sy,
                         const char* itemName) {
  m_line.clear();
  if (itemName && std::strcmp(itemName, "d_filekoyu") == 0) m_line += "<HD KOYU>\r\n";
  m_line += kind == 0 ? "IF " : (kind == 2 ? "IP " : "IN ");
  AppendPoint(m_line, x, y);
  m_line += " \"";
  AppendSafeFileName(m_line, file ? file : "");
  m_line += "\" ";
  AppendSafeText(m_line, type ? type : "");
  m_line += ' ';
  AppendNum4(m_line, w);
  m_line += ',';
  AppendNum4(m_line, h);
  m_line += ' ';
  if (bp && bp[0]) {
    AppendSafeText(m_line, std::string_view(bp, bp[1] ? 2 : 1));
  }
  m_line += ' ';
  AppendNum4(m_line, sx);
  m_line += ' ';
  AppendNum4(m_line, sy);
  PutLine(m_line);
  return 0;
}

// ---------------------------------------------------------------------------
// Offsets

void COutFileVusk::SetPageOfst(const double v[4]) {
  if (!v) return;
  for (int i = 0; i < 4; ++i) m_dPageOfst[i] = v[i];
  m_bPageOfst = 1;
}

void COutFileVusk::ApplyPageOfst(int page) {
  if (page == 0 || !m_bPageOfst) return;
  if (page % 2 != 0)
    SetOffset(m_dPageOfst[0], m_dPageOfst[1]);
  else
    SetOffset(m_dPageOfst[2], m_dPageOfst[3]);
}

// ---------------------------------------------------------------------------
// Opening

namespace {

std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != "..";
}

// A folder that the writer may create: its last component is a plain name
// and no ".." follows a named component, so a folder name taken from record
// data cannot lead out of the folder it is placed in. Leading ".." of a
// relative output folder stay allowed.
bool IsCreatableFolder(std::string_view folder) {
  std::vector<std::string_view> parts = SplitComponents(folder);
  if (parts.empty() || !IsPlainName(parts.back())) return false;
  bool named = false;
  for (std::string_view p : parts) {
    if (p == "..") {
      if (named) return false;
    } else if (!p.empty() && p != ".") {
      named = true;
    }
  }
  return true;
}

bool EnsureFolder(const std::string& nativeFolder) {
  std::string ansi = platform::NativePathToAnsi(nativeFolder);
  if (platform::FolderExists(ansi)) return true;
  return platform::CreateFolder(ansi);
}

}  // namespace

int COutFileVusk::OpenOut(std::string& path) {
  const bool writesFile = !m_bNoOutput && !m_bStrMode;
  if (g_PrgMode.m_cMkDirMode == 2 && writesFile) {
    // Worked on the Linux form of the path, so that a trail byte 0x5C of
    // a CP932 character is never taken for a separator.
    std::string native = platform::ToNativePath(path);
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) return -1;
    std::string folder = native.substr(0, slash);
    if (!IsCreatableFolder(folder) || !EnsureFolder(folder)) {
      path = platform::NativePathToAnsi(folder);
      return -1;
    }
    std::string_view own = std::string_view(folder).substr(folder.rfind('/') + 1);
    if (!g_PrgMode.m_pszBmp.empty()) {
      std::string bmp = platform::ToNativePath(g_PrgMode.m_pszBmp);
      while (bmp.size() > 1 && bmp.back() == '/') bmp.pop_back();
      std::string bmpFolder = bmp + "/" + std::string(own);
      if (!EnsureFolder(bmpFolder)) {
        path = platform::NativePathToAnsi(bmpFolder);
        return -1;
      }
    }
  }
  return OpenWrite(path.c_str()) != 0 ? 0 : 1;
}
