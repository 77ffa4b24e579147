/*
 * Lays out a personal name by choosing, per layout type, either a fixed pattern cell picked by
 * surname and given-name counts or a fallback form. Pattern strings are compiled once into token
 * vectors held in static tables built on first use. Emit then walks a cell and writes part
 * characters, spaces and two-byte spacing codes. Each LayoutTypeN clears out, applies its length
 * rules first (total count, over-long parts, a four-character surname alone) and only then
 * consults its table, with EmitUncovered for cells left empty. LayoutNameByType dispatches by
 * type, and CountLineChars counts a laid-out name back, skipping its spacing.
 */
#include "layout/names/name_layouts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "control/prg_mode.h"
#include "layout/names/jidori_table.h"
#include "measure/pitch_space_code.h"
#include "util/char_util.h"

namespace {

// The tables below are written in the notation of the name layouts:
// S1..S4 and G1..G4 the characters of surname and given name, SUR and GIV
// the whole parts, W an ideographic space, h a half-width space, and the
// bracketed spacing codes in fractions of the character size.
enum Token : uint8_t {
  // Emit indexes sur[t - kS1] and giv[t - kG1], so S1..S4 and G1..G4 must stay contiguous and in
  // this order.
  kS1, kS2, kS3, kS4, kG1, kG2, kG3, kG4,
  kSur, kGiv, kW, kBlank, kQuarter, kHalf, kThreeQuarters, kThird, kTwoThirds,
};

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";

struct TokenName {
  std::string_view name;
  Token token;
};
// Words are matched exactly, so a word missing from this list, or the empty word a doubled space
// produces, is dropped without notice.
constexpr TokenName kTokenNames[] = {
    {"S1", kS1}, {"S2", kS2}, {"S3", kS3}, {"S4", kS4}, {"G1", kG1}, {"G2", kG2},
    {"G3", kG3}, {"G4", kG4}, {"SUR", kSur}, {"GIV", kGiv}, {"W", kW}, {"h", kBlank},
    {"[.25]", kQuarter}, {"[.5]", kHalf}, {"[.75]", kThreeQuarters}, {"[1/3]", kThird},
    {"[2/3]", kTwoThirds},
};

using Cell = std::vector<Token>;

// Splits on single spaces and maps each word to its token, e.g. "S1 W [.25] G1" gives {kS1, kW,
// kQuarter, kG1}; an empty notation gives an empty cell, which Find treats as uncovered.
Cell Compile(std::string_view notation) {
  Cell cell;
  size_t pos = 0;
  while (pos < notation.size()) {
    size_t end = notation.find(' ', pos);
    if (end == std::string_view::npos) end = notation.size();
    std::string_view word = notation.substr(pos, end - pos);
    for (const TokenName& t : kTokenNames)
      if (t.name == word) cell.push_back(t.token);
    // After the last word end is notation.size(), so pos passes the size and the loop ends.
    pos = end + 1;
  }
  return cell;
}

// Cells of one layout by surname and given-name count 1..4; an empty
// notation marks a cell that the layout's rules decide instead.
using Notations = std::array<std::array<const char*, 4>, 4>;

struct Table {
  std::array<std::array<Cell, 4>, 4> cells;
  // A nullptr notation compiles as "", leaving an empty cell.
  explicit Table(const Notations& n) {
    for (int s = 0; s < 4; ++s)
      for (int g = 0; g < 4; ++g) cells[s][g] = Compile(n[s][g] ? n[s][g] : "");
  }
  // Counts are 1-based: a count of 0 (an empty part) or above 4 has no cell, e.g. (2, 0) gives
  // nullptr and the caller falls back.
  const Cell* Find(int s, int g) const {
    if (s < 1 || s > 4 || g < 1 || g > 4) return nullptr;
    const Cell& c = cells[s - 1][g - 1];
    return c.empty() ? nullptr : &c;
  }
};

const Table& Type1Table() {
  // Rows are surname counts 1..4, columns given-name counts 1..4; e.g. (2, 2) is "S1 W S2 W G1 W
  // G2".
  static const Table t(Notations{{
      {"S1 W W W W G1", "S1 W W h G1 W h G2", "S1 W W G1 h G2 h G3",
       "S1 W [.25] G1 [.25] G2 [.25] G3 [.25] G4"},
      {"S1 W h S2 W W h G1", "S1 W S2 W G1 W G2", "S1 [.75] S2 [.75] G1 [.25] G2 [.25] G3",
       nullptr},
      {"S1 h S2 h S3 W W G1", "S1 [.25] S2 [.25] S3 [.75] G1 [.75] G2", nullptr, nullptr},
      {"S1 [.25] S2 [.25] S3 [.25] S4 W [.25] G1", nullptr, nullptr, nullptr},
  }});
  return t;
}

const Table& Type2Table() {
  static const Table t(Notations{{
      {"S1 W W W G1", "S1 W W G1 h G2", "S1 W G1 h G2 h G3", "S1 W G1 G2 G3 G4"},
      {"S1 h S2 W W G1", "S1 h S2 W G1 h G2", "S1 [1/3] S2 W G1 [1/3] G2 [1/3] G3",
       "S1 [1/3] S2 W G1 [1/3] G2 [1/3] G3 [1/3] G4"},
      {"S1 h S2 h S3 W G1", "S1 [1/3] S2 [1/3] S3 W G1 [1/3] G2",
       "S1 [1/3] S2 [1/3] S3 W G1 [1/3] G2 [1/3] G3", nullptr},
      {"S1 [.25] S2 [.25] S3 [.25] S4 W G1", "S1 [.25] S2 [.25] S3 [.25] S4 W G1 [.25] G2",
       nullptr, nullptr},
  }});
  return t;
}

const Table& Type4Table() {
  static const Table t(Notations{{
      {"W S1 W W W G1 W", "W S1 W W G1 W G2", "W S1 W W G1 G2 G3", "W S1 W G1 G2 G3 G4"},
      {"S1 W S2 W W G1 W", "S1 W S2 W G1 W G2", "S1 W S2 W G1 G2 G3", "S1 W S2 W G1 G2 G3 G4"},
      {"S1 S2 S3 W W G1 W", "S1 S2 S3 W G1 W G2", "S1 S2 S3 W G1 G2 G3", nullptr},
      {"S1 S2 S3 S4 W W G1 W", "S1 S2 S3 S4 W G1 W G2", nullptr, nullptr},
  }});
  return t;
}

const Table& Type7Table() {
  static const Table t(Notations{{
      {"S1 W W W G1", "S1 W W G1 W G2", "S1 W h G1 h G2 h G3", "S1 W G1 G2 G3 G4"},
      {"S1 W S2 W W G1", "S1 W S2 W G1 W G2", "S1 h S2 W G1 h G2 h G3",
       "S1 [.25] S2 W G1 [.25] G2 [.25] G3 [.25] G4"},
      {"S1 h S2 h S3 W h G1", "S1 h S2 h S3 W G1 h G2",
       "S1 [.25] S2 [.25] S3 W G1 [.25] G2 [.25] G3", nullptr},
      {"S1 [.25] S2 [.25] S3 [.25] S4 W [.25] G1", "S1 [.25] S2 [.25] S3 [.25] S4 W G1 [.25] G2",
       nullptr, nullptr},
  }});
  return t;
}

const Table& Type8Table() {
  static const Table t(Notations{{
      {"S1 W W G1", "S1 W G1 [1/3] G2", "S1 W G1 [.25] G2 [.25] G3",
       "S1 W G1 [.25] G2 [.25] G3 [.25] G4"},
      {"S1 [1/3] S2 W G1", "S1 h S2 [2/3] G1 h G2", "S1 [.25] S2 [2/3] G1 [.25] G2 [.25] G3",
       nullptr},
      {"S1 [.25] S2 [.25] S3 W G1", "S1 [.25] S2 [.25] S3 [2/3] G1 [.25] G2", nullptr, nullptr},
      {"S1 [.25] S2 [.25] S3 [.25] S4 W G1", nullptr, nullptr, nullptr},
  }});
  return t;
}

const Table& Type9Table() {
  static const Table t(Notations{{
      {"S1 W h G1", "S1 W G1 [2/3] G2", "S1 W [.25] G1 [.25] G2 [.25] G3",
       "S1 W [.25] G1 [.25] G2 [.25] G3 [.25] G4"},
      {"S1 [2/3] S2 W h G1", "S1 h S2 h G1 h G2", "S1 h S2 h G1 G2 G3", nullptr},
      {"S1 S2 S3 W G1", "S1 S2 S3 [2/3] G1 [2/3] G2", nullptr, nullptr},
      {"S1 [.25] S2 [.25] S3 [.25] S4 W [.25] G1", nullptr, nullptr, nullptr},
  }});
  return t;
}

// Four-character surnames without a given name (layouts 1, 8 and 9).
const Cell& Sur4Type1() {
  // G1 emits nothing when the given name is empty, so this writes the surname spaced with a
  // trailing W and [.25].
  static const Cell c = Compile("S1 [.25] S2 [.25] S3 [.25] S4 W [.25] G1");
  return c;
}
const Cell& Sur4Type8() {
  static const Cell c = Compile("S1 [.25] S2 [.25] S3 [.25] S4 W");
  return c;
}
const Cell& Sur4Type9() {
  static const Cell c = Compile("S1 [.25] S2 [.25] S3 [.25] S4 W [.25]");
  return c;
}

// Both whole parts run together with the ideographic space after the given name, the case
// kNameLongForm reports.
const Cell& LongForm() {  // SUR GIV W
  static const Cell c = Compile("SUR GIV W");
  return c;
}
const Cell& SurWGiv() {
  static const Cell c = Compile("SUR W GIV");
  return c;
}
const Cell& SurTwoThirdsGiv() {
  static const Cell c = Compile("SUR [2/3] GIV");
  return c;
}

// A spacing code is two bytes, 0xFF then its parameter; parameter 2 ([.5]) is also what
// SpacesToCodes writes for a half-width space.
void AppendCode(std::string& out, unsigned char param) {
  out += '\xFF';
  out += static_cast<char>(param);
}

// The first four characters of a part (empty where the part is shorter).
std::array<std::string_view, 4> FirstFour(std::string_view part) {
  std::array<std::string_view, 4> chars{};
  size_t pos = 0;
  for (std::string_view& c : chars) {
    size_t n = MbCharLen(part, pos);
    // std::min keeps substr from throwing once pos has run past a short part; substr at the end
    // yields an empty view, so for a two-character surname S3 and S4 emit nothing.
    c = part.substr(std::min(pos, part.size()), n);
    pos += n;
  }
  return chars;
}

// Characters beyond the fourth are written only through SUR and GIV.
void Emit(std::string& out, const Cell& cell, const NameParts& name) {
  const auto sur = FirstFour(name.sur);
  const auto giv = FirstFour(name.giv);
  for (Token t : cell) {
    switch (t) {
      case kS1: case kS2: case kS3: case kS4: out += sur[t - kS1]; break;
      case kG1: case kG2: case kG3: case kG4: out += giv[t - kG1]; break;
      case kSur: out += name.sur; break;
      case kGiv: out += name.giv; break;
      case kW: out += kIdeoSpace; break;
      case kBlank: out += ' '; break;
      case kQuarter: AppendCode(out, 1); break;
      case kHalf: AppendCode(out, 2); break;
      case kThreeQuarters: AppendCode(out, 3); break;
      case kThird: AppendCode(out, 8); break;
      case kTwoThirds: AppendCode(out, 9); break;
    }
  }
}

// Counts as the layouts read them: never negative, their sum without
// overflow.
struct Counts {
  long long s, g, t;
  // The counts come from NameParts as given, not from the strings, so a wrong count picks the
  // wrong cell.
  explicit Counts(const NameParts& n)
      : s(std::max(n.s, 0)), g(std::max(n.g, 0)), t(s + g) {}
};

// A combination that neither a rule nor a cell of the layout covers: the
// long form SUR W GIV, or the one part that is not empty, so that no name
// is lost.
void EmitUncovered(std::string& out, const NameParts& name, const Counts& c) {
  // E.g. counts (0, 3) write the given name alone, unspaced.
  if (c.s == 0)
    out += name.giv;
  else if (c.g == 0)
    out += name.sur;
  else
    Emit(out, SurWGiv(), name);
}

void EmitCell(std::string& out, const Table& table, const NameParts& name, const Counts& c) {
  // Every caller reaches this only with a total below 7, so the casts to int lose nothing.
  if (const Cell* cell = table.Find(static_cast<int>(c.s), static_cast<int>(c.g)))
    Emit(out, *cell, name);
  else
    EmitUncovered(out, name, c);
}

// Characters set close: S1, [.25] before every further surname character,
// [2/3] before the first given-name character, [.25] before every further
// one.
void EmitCloseSet(std::string& out, const NameParts& name) {
  // E.g. a two-character surname and two-character given name give S1 [.25] S2 [2/3] G1 [.25] G2.
  bool first = true;
  for (size_t pos = 0; pos < name.sur.size();) {
    size_t n = MbCharLen(name.sur, pos);
    if (!first) AppendCode(out, 1);
    out += name.sur.substr(pos, n);
    first = false;
    pos += n;
  }
  first = true;
  for (size_t pos = 0; pos < name.giv.size();) {
    size_t n = MbCharLen(name.giv, pos);
    AppendCode(out, first ? 9 : 1);
    out += name.giv.substr(pos, n);
    first = false;
    pos += n;
  }
}

}  // namespace

// Any form other than 1 behaves as form 2: SUR W GIV without the long-form flag.
int LayoutType1(std::string& out, const NameParts& name, int form) {
  out.clear();
  const Counts c(name);
  // E.g. counts (3, 4): total 7, so form 1 writes SUR GIV W.
  if (c.t >= 7) {
    if (form == 1) {
      Emit(out, LongForm(), name);
      return kNameLaidOut | kNameLongForm;
    }
    Emit(out, SurWGiv(), name);
  } else if (c.t == 6) {
    Emit(out, SurWGiv(), name);
  } else if (c.s == 4 && c.g == 0) {
    Emit(out, Sur4Type1(), name);  // the (4, 1) cell with G1 empty
  } else {
    EmitCell(out, Type1Table(), name, c);
  }
  return kNameLaidOut;
}

int LayoutType2(std::string& out, const NameParts& name) {
  out.clear();
  const Counts c(name);
  if (c.t >= 7) {
    Emit(out, LongForm(), name);
    return kNameLaidOut | kNameLongForm;
  }
  // Reached only when one part has 5 or 6 characters and the other at most 1; e.g. (5, 0) writes
  // the surname followed by W, unlike EmitUncovered, which would write the surname alone.
  if (c.s >= 5 || c.g >= 5)
    Emit(out, SurWGiv(), name);
  else
    EmitCell(out, Type2Table(), name, c);
  return kNameLaidOut;
}

int LayoutType4(std::string& out, const NameParts& name) {
  out.clear();
  const Counts c(name);
  // No check for over-long parts: (5, 1) falls through Find to SUR W GIV, and (6, 0) to the
  // surname alone.
  if (c.t >= 7)
    Emit(out, SurWGiv(), name);
  else
    EmitCell(out, Type4Table(), name, c);
  return kNameLaidOut;
}

int LayoutType7(std::string& out, const NameParts& name) {
  out.clear();
  const Counts c(name);
  // As in layout 2, (5, 0) writes the surname with a trailing W.
  if (c.t >= 7 || c.s >= 5 || c.g >= 5)
    Emit(out, SurWGiv(), name);
  else
    EmitCell(out, Type7Table(), name, c);
  return kNameLaidOut;
}

int LayoutType8(std::string& out, const NameParts& name) {
  out.clear();
  const Counts c(name);
  // Totals of 6 and more are set close character by character instead of from a cell.
  if (c.t >= 6)
    EmitCloseSet(out, name);
  else if (c.s == 4 && c.g == 0)
    Emit(out, Sur4Type8(), name);
  else
    EmitCell(out, Type8Table(), name, c);
  return kNameLaidOut;
}

int LayoutType9(std::string& out, const NameParts& name) {
  out.clear();
  const Counts c(name);
  if (c.t >= 6)
    Emit(out, SurTwoThirdsGiv(), name);
  else if (c.s == 4 && c.g == 0)
    Emit(out, Sur4Type9(), name);
  else
    EmitCell(out, Type9Table(), name, c);
  return kNameLaidOut;
}

// n is the caller's count, not checked against the text: with n 1 or 2 only the first one or two
// characters are kept, and n of 0 or below leaves out empty yet still returns kNameLaidOut.
int LayoutOnePart(std::string& out, std::string_view part, int n) {
  out.clear();
  const auto chars = FirstFour(part);
  if (n == 1) {
    out += kIdeoSpace;
    out += chars[0];
    out += kIdeoSpace;
  } else if (n == 2) {
    out += chars[0];
    out += kIdeoSpace;
    out += chars[1];
  } else if (n >= 3) {
    out.assign(part);
  }
  return kNameLaidOut;
}

// UnitAt steps whole units, so only a single-byte unit that is a space is replaced, never a byte
// inside a multi-byte character or a spacing code.
int SpacesToCodes(std::string& text) {
  // Counted first, so that the text is rebuilt at most once.
  size_t blanks = 0;
  for (size_t pos = 0; pos < text.size();) {
    TextUnit u = UnitAt(text, pos);
    if (u.kind == TextUnit::kSingle && text[pos] == ' ') ++blanks;
    pos += u.len;
  }
  if (blanks == 0) return 0;
  std::string out;
  // The size is exact: each one-byte space becomes a two-byte code.
  out.reserve(text.size() + blanks);
  for (size_t pos = 0; pos < text.size();) {
    TextUnit u = UnitAt(text, pos);
    if (u.kind == TextUnit::kSingle && text[pos] == ' ')
      AppendCode(out, 2);
    else
      out.append(text, pos, u.len);
    pos += u.len;
  }
  text.swap(out);
  return 1;
}

// Only types 1, 2, 7, 8 and 9 pass through SpacesToCodes; types 3, 4 and 5 return early, so
// half-width spaces in their cells stay as spaces.
int LayoutNameByType(int type, std::string& out, const NameParts& name) {
  int flags = 0;
  switch (type) {
    case 1: flags = LayoutType1(out, name, 1); break;
    case 2: flags = LayoutType2(out, name); break;
    case 7: flags = LayoutType7(out, name); break;
    case 8: flags = LayoutType8(out, name); break;
    case 9: flags = LayoutType9(out, name); break;
    case 3: return LayoutType1(out, name, 2);
    case 4:
    case 5: return LayoutType4(out, name);
    default:
      // E.g. type 6 or 10 returns 0 without clearing out.
      if (type < 50) return 0;
      // Called for each name of type 50 or above, before ApplyJidori, with the file path from the
      // program mode.
      g_Jidori.ReadJidoriFile(g_PrgMode.m_strJidoriFile);
      g_Jidori.ApplyJidori(type, out, name.sur, name.giv, name.s, name.g);
      return kNameLaidOut;
  }
  SpacesToCodes(out);
  return flags;
}

bool IsNameSpacing(std::string_view text, size_t pos, const TextUnit& u) {
  const std::string_view unit = text.substr(pos, u.len);
  return u.kind == TextUnit::kSpaceCode || unit == " " || unit == kIdeoSpace;
}

// E.g. the type 1 cell for counts (1, 1), S1 W W W W G1, counts 2.
int CountLineChars(std::string_view text) {
  int n = 0;
  for (size_t pos = 0; pos < text.size();) {
    const TextUnit u = UnitAt(text, pos);
    // A zero-length unit would leave pos unchanged; the count stops there.
    if (u.len == 0) break;
    if (!IsNameSpacing(text, pos, u)) ++n;
    pos += u.len;
  }
  return n;
}
