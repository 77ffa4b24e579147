/*
 * Keeps the text attributes of the page file in m_TextAttr and writes them as TA tags. Each setter
 * compares a value with the stored one and, on a change, stores it and sets a bit in m_nChgBits.
 * AppendTaTags, reached through WriteTaTags or RewriteTaTags, writes one tag per pending bit in a
 * fixed order and then clears every bit but the fit-to-length one, which AppendTtTag consumes
 * before a text run. WriteTaBp, WriteTaNc and WriteTaBx put their tag out at once instead of
 * queuing it.
 */
#include <cmath>
#include <cstring>
#include <string_view>

#include "control/prg_mode.h"
#include "pagefile/line_form.h"
#include "pagefile/out_file_util.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

using outfile_detail::CharLenAt;
using pagenum::AppendFixed2;
using pagenum::AppendInt;
using pagenum::AppendNum2;
using pagenum::AppendNum4;

namespace {

// A null b counts as the empty string.
bool StrEq(const std::string& a, const char* b) { return a == (b ? std::string_view(b) : std::string_view()); }

}  // namespace

// Text attribute setters and text tags.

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
  // A null colour resets the stored one; either call reports through a nonzero result that the
  // colour changed.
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
  // The shift gets no change bit because no tag states it; WriteText adds it to the anchor across
  // the line instead.
  t.m_dShift = shift;
}

void COutFileVusk::SetTaBasePos(const char bp[2]) {
  if (!bp) return;
  TextAttrState& t = m_TextAttr;
  if (t.m_cBasePos[0] == bp[0] && t.m_cBasePos[1] == bp[1]) return;
  // In top-left mode, the first base point set after a reset (its first letter still 0) also
  // queues the BP=TL tag, since the ordinary BP tag is not written in that mode.
  if (t.IsTlMode() && t.m_cBasePos[0] == 0) t.m_nChgBits |= kTaBpTl;
  t.m_cBasePos[0] = bp[0];
  t.m_cBasePos[1] = bp[1];
  t.m_nChgBits |= kTaBp;
}

void COutFileVusk::SetTaChSlRa(char chKind, double chRate, char slKind, double slant,
                               double rotate) {
  TextAttrState& t = m_TextAttr;
  // A new kind alone counts only when the rate is not 1.0; at rate 1.0 the kind is not even
  // stored, as the tag then writes CH=0 regardless of kind.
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
  // Compared and taken in place: no string is made for a name that does
  // not change, as most do not from one text to the next.
  auto setFont = [&](std::string& field, const char* name, uint32_t bit) {
    if (!name) return;
    const std::string_view given(name);
    // A name equal to the main font is stored empty, and the tag writes it as 0; a null name
    // leaves the field as it is.
    const std::string_view v = t.m_strFont == given ? std::string_view() : given;
    if (field != v) {
      field.assign(v);
      t.m_nChgBits |= bit;
    }
  };
  setFont(t.m_strFontE, fontE, kTaFontE);
  setFont(t.m_strFontN, fontN, kTaFontN);
  auto setSize = [&](double& field, double v, uint32_t bit) {
    // Likewise, a size equal to the main size is stored as 0, which the tag also writes as 0.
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
  // CP is marked on every call, changed or not. The extra text has no bit: AppendTaTags appends it
  // verbatim whenever it writes any tag at all.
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
  // The length is taken only while a kind is set, so switching the fit off keeps the last length.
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
  // Only the first character of ch is kept, at its full byte length. Disabling alignment leaves
  // the stored character, mode and offset in place.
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
  // Unlike MarkTaChanged, this also restates the colour and writes the tags at once.
  m_TextAttr.m_nChgBits |= kTaF | kTaK | kTaCh | kTaBp | kTaSz | kTaCl;
  WriteTaTags();
}

void COutFileVusk::ResetAttr() {
  m_TextAttr.Reset();
  // A new page file states no NC value yet.
  m_TextAttr.m_strNc.clear();
  m_LineAttr.Reset();
}

void COutFileVusk::ForgetWrittenAttr() {
  // These bits are taken before the reset clears them and are stored back after it, as the pending
  // text bits and the line attributes' m_nStale.
  const uint32_t ta = m_TextAttr.TagsOtherThanNew();
  const uint32_t la = m_LineAttr.TagsOtherThanNew();
  // The top-left mode is the run's, not the page file's.
  const uint8_t tlMode = m_TextAttr.m_cTlMode;
  const bool noted = !m_TextAttr.m_strNc.empty();
  ResetAttr();
  m_TextAttr.m_cTlMode = tlMode;
  m_TextAttr.m_nChgBits = ta;
  m_LineAttr.m_nStale = la;
  // A note in force is stated again, an empty one as "null" too.
  if (noted) ForgetNc();
}

// Text tags

char COutFileVusk::BpVertical() const {
  // An unset letter defaults by direction: T and C for vertical text, B and L for horizontal text.
  char v = m_TextAttr.m_cBasePos[0];
  return v ? v : (m_TextAttr.IsTate() ? 'T' : 'B');
}

char COutFileVusk::BpHorizontal() const {
  char h = m_TextAttr.m_cBasePos[1];
  return h ? h : (m_TextAttr.IsTate() ? 'C' : 'L');
}

void COutFileVusk::AppendTaTags(std::string& out, std::size_t start) {
  TextAttrState& t = m_TextAttr;
  // The fit-to-length tag is written by the text writers; its bit stays.
  uint32_t bits = t.m_nChgBits & ~static_cast<uint32_t>(kTaTt);
  if (bits == 0) return;
  const bool dqv = g_PrgMode.m_cDqvMode != 0;
  LineForm f(out);
  // Each tag after the first of the line begins a line of its own.
  bool first = out.size() == start;
  auto open = [&f, &first](const auto& key) {
    if (!first) f.Put("\r\n");
    first = false;
    f.Put(key);
  };
  if (bits & kTaF) {
    open("<TA F=");
    // An empty font name is written as 1, and a missing K as Y.
    if (t.m_strFont.empty())
      f.Put('1');
    else
      f.PutSafe(t.m_strFont);
    f.Put('>');
  }
  if (bits & kTaK) {
    open("<TA K=");
    f.Put(t.m_cK ? t.m_cK : 'Y');
    f.Put('>');
  }
  if (bits & kTaCh) {
    open("<TA CH=");
    // No kind, or a rate of 1.0, is written as 0; the slant follows the same rule and writes only
    // its magnitude.
    if (t.m_cChKind && t.m_dChRate != 1.0) {
      f.Put(t.m_cChKind);
      f.Put(",R=");
      AppendNum2(f.Spilled(), t.m_dChRate);
    } else {
      f.Put('0');
    }
    f.Put('>');
  }
  if (bits & kTaSl) {
    open("<TA SL=");
    if (t.m_cSlKind && t.m_dSlant != 0.0) {
      f.Put(t.m_cSlKind);
      f.Put(",R=");
      AppendNum2(f.Spilled(), std::fabs(t.m_dSlant));
    } else {
      f.Put('0');
    }
    f.Put('>');
  }
  // In top-left mode a base point change is not written as BP; the BP=TL tag below stands for it.
  if ((bits & kTaBp) && !t.IsTlMode()) {
    open("<TA BP=");
    f.Put(BpVertical());
    f.Put(BpHorizontal());
    f.Put('>');
  }
  if (bits & kTaSz) {
    open("<TA SZ=");
    f.PutNum4(t.m_dSize);
    f.Put('>');
  }
  if (bits & kTaRa) {
    open("<TA RA=");
    f.PutNum4(t.m_dRotate);
    f.Put('>');
  }
  if (bits & kTaCl) {
    open("<TA CL=");
    f.Put(t.m_Color.GetStr());
    f.Put('>');
  }
  if (bits & kTaBpTl) open("<TA BP=TL>");
  auto flag = [&](uint32_t bit, const auto& key, uint8_t v) {
    if (!(bits & bit)) return;
    open(key);
    AppendInt(f.Spilled(), v);
    f.Put('>');
  };
  flag(kTaKana, "<TA KANA=", t.m_cKana);
  flag(kTaYakuh, "<TA YAKUH=", t.m_cYakuh);
  flag(kTaSujih, "<TA SUJIH=", t.m_cSujih);
  // In the dqv mode the F_E, F_N, SZ_E and SZ_N tags are skipped, and the clearing at the end
  // drops their bits as well.
  if (!dqv) {
    auto font = [&](uint32_t bit, const auto& key, const std::string& name) {
      if (!(bits & bit)) return;
      open(key);
      if (name.empty())
        f.Put('0');
      else
        f.PutSafe(name);
      f.Put('>');
    };
    font(kTaFontE, "<TA F_E=", t.m_strFontE);
    font(kTaFontN, "<TA F_N=", t.m_strFontN);
    auto size = [&](uint32_t bit, const auto& key, double v) {
      if (!(bits & bit)) return;
      open(key);
      if (v == 0.0 || v == t.m_dSize)
        f.Put('0');
      else
        AppendFixed2(f.Spilled(), v);
      f.Put('>');
    };
    size(kTaSizeE, "<TA SZ_E=", t.m_dSizeE);
    size(kTaSizeN, "<TA SZ_N=", t.m_dSizeN);
  }
  if (bits & kTaCp) {
    open("<TA CP=");
    AppendFixed2(f.Spilled(), t.m_dCp);
    f.Put('>');
  }
  if (!t.m_strExtra.empty()) {
    if (!first) f.Put("\r\n");
    f.Put(t.m_strExtra);
  }
  f.Spill();
  // Every bit but kTaTt is cleared, whether its tag was written or skipped.
  t.m_nChgBits &= kTaTt;
}

int COutFileVusk::WriteTaTags() {
  std::size_t start = 0;
  std::string& out = LineOut(start);
  AppendTaTags(out, start);
  // A line is finished only when some tag was appended after start.
  if (out.size() != start) FinishLine(out);
  return 0;
}

int COutFileVusk::WriteTaBp(char v, char h) {
  TextAttrState& t = m_TextAttr;
  bool changed = false;
  // Only one letter changes per call, and a new vertical letter wins, so h is then ignored. For
  // example, WriteTaBp('M','R') from base point BL writes BP=ML. No change bit is set.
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
  // An unchanged note writes nothing, and an empty note is stated as null.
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
  // A pending change writes its tag once, whether on or off. With nothing pending, the tag is
  // still repeated before every run while a fit is on. Kind 'P' counts as on but writes TT=0.
  // Every tag ends with "\r\n", which callers strip when nothing follows it.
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
  // SetTaTt marks a change only when a kind was set, so with no change pending, AppendTtTag adds
  // nothing and no line is put.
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
  // Missing letters default to B and L; the second letter is read only when the first is set.
  m_line += (align && align[0]) ? align[0] : 'B';
  m_line += (align && align[0] && align[1]) ? align[1] : 'L';
  m_line += '>';
  PutLine(m_line);
  return 0;
}

