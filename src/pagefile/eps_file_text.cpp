#include <algorithm>
#include <cmath>
#include <numbers>

#include "control/prg_mode.h"
#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "util/number_util.h"

// Text of EPS art: the text operators, PostScript strings, and the runs of
// text written into the page file.

// A string token "(...)" decoded by PostScript rules: \ddd (up to three
// octal digits) gives that byte, \( \) and \\ the character, \n and \r
// nothing but a line break (the answer is then true); other escapes are
// dropped with their backslash. NUL bytes cannot stand in a page-file line
// and are dropped too.
bool CEpsFileVusk::DecodeString(std::string_view token, std::string& out) const {
  out.clear();
  bool lineBreak = false;
  std::string_view s = token.substr(1);
  if (!s.empty() && s.back() == ')') s.remove_suffix(1);
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i++];
    if (c != '\\') {
      if (c != '\0') out += c;
      continue;
    }
    if (i >= s.size()) break;
    char d = s[i];
    if (d >= '0' && d <= '7') {
      int v = 0;
      for (int k = 0; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k, ++i) v = v * 8 + (s[i] - '0');
      if ((v & 0xFF) != 0) out += static_cast<char>(v & 0xFF);
      continue;
    }
    ++i;
    if (d == 'n' || d == 'r')
      lineBreak = true;
    else if (d == '(' || d == ')' || d == '\\')
      out += d;
  }
  return lineBreak;
}

void CEpsFileVusk::SetFont() {
  std::string name(m_Tok[0].substr(1));
  if (g_PrgMode.m_cOption & 2) {
    for (std::size_t at = name.find("83pv"); at != std::string::npos; at = name.find("83pv", at + 3))
      name.replace(at, 4, "Ext");
  }
  m_strFont = platform::AnsiToUtf8Lenient(name);
  m_dSize = Length(m_Tok[1]) * m_dTmScale;
}

void CEpsFileVusk::TextOperator(std::string_view op) {
  if (op[0] != 'T') return;
  // The operands stand directly before the operator.
  const std::size_t nArgs = m_Tok.size() - 1;
  auto args = [nArgs](std::size_t n) { return nArgs >= n; };
  auto arg = [this, nArgs](std::size_t n, std::size_t k) { return Num(nArgs - n + k); };
  auto argTok = [this, nArgs](std::size_t n, std::size_t k) { return m_Tok[nArgs - n + k]; };
  if (op == "Tz") {
    if (!args(2)) return;
    const double h = arg(2, 0);
    const double v = arg(2, 1);
    if (!(h > 0.0) || !(v > 0.0)) return;
    if (h != 100.0 && v != 100.0) m_dSize *= std::min(h, v) / 100.0;
    if (h < v) {
      m_cChKind = 'C';
      m_dChRatio = h / v;
    } else if (v < h) {
      m_cChKind = 'H';
      m_dChRatio = v / h;
    } else {
      m_cChKind = 0;
      m_dChRatio = 1.0;
    }
  } else if (op == "Tp") {
    if (!args(7)) return;
    const double a = arg(7, 0);
    const double b = arg(7, 1);
    double angle = 0.0;
    if (a != 0.0 && b != 0.0) {
      m_dTmScale = std::hypot(a, b);
      angle = std::acos(std::clamp(a / m_dTmScale, -1.0, 1.0));
      if (b < 0.0) angle = -angle;
    } else if (a == 0.0) {
      m_dTmScale = std::fabs(b);
      angle = b > 0.0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    } else {
      m_dTmScale = std::fabs(a);
      angle = a > 0.0 ? 0.0 : std::numbers::pi;
    }
    m_dRotate = angle * 180.0 / std::numbers::pi;
    m_TextPos.SetXY(PtToMm(argTok(7, 4)), PtToMm(argTok(7, 5)));
    m_cTextKind = 'T';
  } else if (op == "Td") {
    if (!args(2)) return;
    m_TextPos.x += PtToMm(argTok(2, 0));
    m_TextPos.y += PtToMm(argTok(2, 1));
  } else if (op == "Tl") {
    // "leading [paragraph-leading] Tl"
    if (!args(1)) return;
    m_dLeading = Length(args(2) ? argTok(2, 0) : argTok(1, 0)) * m_dTmScale;
  } else if (op == "Ts") {
    if (!args(1)) return;
    const double rise = PtToMm(argTok(1, 0));
    if (m_cDir == 'T')
      m_TextPos.x += rise;
    else
      m_TextPos.y += rise;
  } else if (op == "Tt") {
    if (!args(1)) return;
    m_dTracking = arg(1, 0) / 1000.0;
  } else if (op == "Tv") {
    if (!args(1)) return;
    m_cDir = argTok(1, 0)[0] == '1' ? 'T' : 'Y';
  }
}

void CEpsFileVusk::NextTextLine() {
  if (m_cDir == 'T')
    m_TextPos.x -= m_dLeading;
  else
    m_TextPos.y -= m_dLeading;
  m_cTextKind = 'T';
}

void CEpsFileVusk::FlushText(COutFileVusk* out) {
  if (m_strPending.empty()) return;
  if (!out || m_bCheckOnly) {
    m_strPending.clear();
    return;
  }
  const bool tate = m_cDir == 'T';
  const char base[2] = {tate ? 'T' : 'B', tate ? 'C' : 'L'};
  out->SetTaAttr(m_strFont.c_str(), m_cDir, m_dSize, base, nullptr);
  out->SetTaChSlRa(m_cChKind, m_dChRatio, 0, 0.0, m_dRotate);
  out->WriteTaTags();
  CDblPoint pos = m_cTextKind == 't' ? m_RunEnd : Transform(m_TextPos);
  m_cTextKind = 0;
  m_strUtf8 = platform::AnsiToUtf8Lenient(m_strPending);
  out->WriteText(pos.x, pos.y, m_strUtf8.c_str(), nullptr, 0, static_cast<int>(m_strUtf8.size()));

  // The run's length counts a double-byte character of the code page as
  // one em and a single byte as half of one; tracking is in ems.
  double charSize = m_dSize;
  if ((tate && m_cChKind == 'H') || (!tate && m_cChKind == 'C')) charSize *= m_dChRatio;
  double advance = 0.0;
  int chars = 0;
  for (std::size_t i = 0; i < m_strPending.size(); ++chars) {
    const bool wide = platform::IsAnsiLeadByte(static_cast<unsigned char>(m_strPending[i])) &&
                      i + 1 < m_strPending.size();
    advance += wide ? charSize : charSize / 2;
    i += wide ? 2 : 1;
  }
  if (m_dTracking != 0.0 && chars > 1) advance += charSize * m_dTracking * (chars - 1);
  if (tate)
    pos.y -= advance;
  else
    pos.x += advance;
  m_RunEnd = pos;
  m_cTextKind = 't';
  m_strPending.clear();
}
