#include "layout/names/jidori_table.h"

#include "util/char_util.h"

CJidoriTable g_Jidori;

namespace {

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";

void AppendCode(std::string& out, unsigned char marker, unsigned char param) {
  out += static_cast<char>(marker);
  out += static_cast<char>(param);
}

// Marker bytes of the absolute (tenths of a millimetre) and relative
// (hundredths of the character size) codes for the ranges 0, 1 and 2.
constexpr unsigned char kTenthsMarker[3] = {0xFE, 0xFD, 0x85};
constexpr unsigned char kHundredthsMarker[3] = {0xEB, 0xEC, 0xFC};

void AppendFraction(std::string& out, uint8_t value) {
  const int n = value >> 4;
  const int d = value & 0x0F;
  if (d == 0) return;  // no such fraction: no gap
  for (int i = 0; i < n / d; ++i) out += kIdeoSpace;
  const int r = n % d;
  if (r == 0) return;  // whole ems only
  switch (d) {
    case 2: AppendCode(out, 0xFF, 2); break;
    case 3: AppendCode(out, 0xFF, static_cast<unsigned char>(7 + r)); break;
    case 4: AppendCode(out, 0xFF, static_cast<unsigned char>(r)); break;
    case 5: AppendCode(out, 0xFF, static_cast<unsigned char>(15 + r)); break;
    default: break;  // no code for other denominators
  }
}

// Characters of a part, one UTF-8 character at a time.
class CharWalk {
 public:
  explicit CharWalk(std::string_view text) : m_text(text) {}
  bool Next(std::string_view& c) {
    if (m_pos >= m_text.size()) return false;
    size_t n = MbCharLen(m_text, m_pos);
    c = m_text.substr(m_pos, n);
    m_pos += n;
    return true;
  }

 private:
  std::string_view m_text;
  size_t m_pos = 0;
};

}  // namespace

void CJidoriTable::MakeSpaceCode(std::string& out, uint8_t value, int kind) {
  const bool tenths = kind >= 7 && kind <= 9;
  const bool hundredths = kind >= 17 && kind <= 19;
  if (kind == kJidoriFraction) {
    AppendFraction(out, value);
    return;
  }
  if (!tenths && !hundredths) return;
  const int range = tenths ? 9 - kind : 19 - kind;
  const unsigned char* marker = tenths ? kTenthsMarker : kHundredthsMarker;
  if (value != 0) {
    AppendCode(out, marker[range], value);
  } else if (range != 0) {
    // 256 or 512 exactly: the parameter byte would be 0, which ends the
    // name in any text read up to a NUL. The same width as two codes.
    AppendCode(out, marker[range - 1], 0xFF);
    AppendCode(out, marker[0], 1);
  }
}

const JidoriPattern* CJidoriTable::FindPattern(int type) const {
  for (const JidoriPattern& p : m_Patterns)
    if (p.number == type) return &p;
  return nullptr;
}

const JidoriDefault* CJidoriTable::FindDefault(int type) const {
  auto it = m_Defaults.find(type);
  return it == m_Defaults.end() ? nullptr : &it->second;
}

int CJidoriTable::ApplyJidori(int type, std::string& out, std::string_view sur,
                              std::string_view giv, int s, int g) const {
  const JidoriPattern* pattern = (s >= 1 && s <= 4 && g >= 1 && g <= 4) ? FindPattern(type)
                                                                         : nullptr;
  const JidoriCell* cell = pattern ? &pattern->cells[s - 1][g - 1] : nullptr;
  if (!cell || cell->kind == kJidoriNone) {
    ApplyDefault(type, out, sur, giv);
    return 0;
  }
  out.clear();
  int i = 0;
  auto put = [&](std::string_view part, int count) {
    CharWalk walk(part);
    std::string_view c;
    for (int k = 0; k < count && walk.Next(c); ++k, ++i) {
      const JidoriGap& gap = cell->gaps[i];
      MakeSpaceCode(out, gap.value, CodeKind(cell->kind, gap.range));
      out += c;
    }
  };
  put(sur, s);
  i = s;  // the given name's gaps follow the surname's, whatever the part held
  put(giv, g);
  return 0;
}

void CJidoriTable::ApplyDefault(int type, std::string& out, std::string_view sur,
                                std::string_view giv) const {
  out.clear();
  std::string between, before, betweenGiven;
  if (const JidoriDefault* d = FindDefault(type)) {
    MakeSpaceCode(between, d->gaps[0].value, CodeKind(d->kind, d->gaps[0].range));
    MakeSpaceCode(before, d->gaps[1].value, CodeKind(d->kind, d->gaps[1].range));
    MakeSpaceCode(betweenGiven, d->gaps[2].value, CodeKind(d->kind, d->gaps[2].range));
  }
  std::string_view c;
  CharWalk s(sur);
  for (bool first = true; s.Next(c); first = false) {
    if (!first) out += between;
    out += c;
  }
  CharWalk g(giv);
  for (bool first = true; g.Next(c); first = false) {
    out += first ? before : betweenGiven;
    out += c;
  }
}
