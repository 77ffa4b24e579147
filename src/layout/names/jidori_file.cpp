// Reading the jidori settings file into the tables.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "layout/names/jidori_table.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/file.h"
#include "util/string_util.h"

namespace {

constexpr int kFileBufSize = 102400;
constexpr int kLowestPattern = 50;
constexpr int kMaxAbsolute = 767;  // the largest value the three code ranges hold

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal digits of a field, held at INT_MAX.
long long LeadingNumber(std::string_view field) {
  long long v = 0;
  for (char c : field) {
    if (!IsDigit(c)) break;
    v = std::min<long long>(v * 10 + (c - '0'), INT_MAX);
  }
  return v;
}

// An absolute value in its range, held at the largest value the codes hold.
JidoriGap AbsoluteGap(long long v) {
  v = std::clamp<long long>(v, 0, kMaxAbsolute);
  JidoriGap gap;
  gap.range = static_cast<uint8_t>(v / 256);
  gap.value = static_cast<uint8_t>(v % 256);
  return gap;
}

// A fraction field: a single digit n (n/1) or a/b with single digits.
bool FractionGap(std::string_view field, JidoriGap& gap) {
  if (field.size() == 1 && IsDigit(field[0])) {
    gap.value = static_cast<uint8_t>(((field[0] - '0') << 4) | 1);
    return true;
  }
  if (field.size() == 3 && IsDigit(field[0]) && field[1] == '/' && IsDigit(field[2])) {
    gap.value = static_cast<uint8_t>(((field[0] - '0') << 4) | (field[2] - '0'));
    return true;
  }
  return false;
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

void TrimTrailingBlanks(std::string& field) {
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
}

}  // namespace

// The state of one reading: which table the lines fill and the kind of the
// last spacing line, which a "default" line takes over.
struct CJidoriTable::Reader {
  explicit Reader(CJidoriTable& t) : tables(t) {}

  CJidoriTable& tables;
  JidoriPattern* current = nullptr;  // null until a "pattern" line is accepted
  int lastKind = kJidoriFraction;
  std::vector<std::string> fields;

  void Line(std::string_view line) {
    if (line.empty()) return;
    if (StartsWithNoCase(line, "pattern")) return PatternLine(line);
    if (line.substr(0, 2) == "//") return;
    SplitByComma(line, fields);
    for (std::string& f : fields) TrimTrailingBlanks(f);
    // Lines before an accepted "pattern" line, or after a refused one,
    // belong to no pattern.
    if (!current || fields.empty()) return;
    if (fields[0] == "default")
      DefaultLine();
    else
      SpacingLine();
  }

  void PatternLine(std::string_view line) {
    size_t colon = line.find(':');
    long long n = -1;
    if (colon != std::string_view::npos) {
      std::string_view rest = line.substr(colon + 1);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      if (!rest.empty() && IsDigit(rest.front())) n = LeadingNumber(rest);
    }
    if (n < kLowestPattern) {
      current = nullptr;
      return;
    }
    tables.m_Patterns.emplace_back();
    current = &tables.m_Patterns.back();
    current->number = static_cast<int>(n);
  }

  void DefaultLine() {
    JidoriDefault& d = tables.m_Defaults[current->number];
    d.kind = lastKind;
    for (size_t i = 0; i < d.gaps.size(); ++i) {
      std::string_view field = i + 1 < fields.size() ? std::string_view(fields[i + 1]) : "";
      JidoriGap gap;
      if (lastKind == kJidoriTenthsMm || lastKind == kJidoriHundredths)
        gap = AbsoluteGap(LeadingNumber(field));
      else if (!FractionGap(field, gap))
        gap.value = '0';  // stands for 3/0: no gap
      d.gaps[i] = gap;
    }
  }

  void SpacingLine() {
    int kind = kJidoriFraction;
    std::string_view first = fields[0];
    if (first.substr(0, 2) == "@:")
      kind = kJidoriTenthsMm;
    else if (first.substr(0, 2) == "#:")
      kind = kJidoriHundredths;
    if (kind != kJidoriFraction) fields[0].erase(0, 2);
    lastKind = kind;

    JidoriCell cell;
    cell.kind = kind;
    int s = 0, g = 0, gaps = 0;
    bool afterLetter = true;  // a letter first stands after "no gap"
    auto add = [&](JidoriGap gap) {
      // A cell keeps its nine gaps; further ones have no character.
      if (gaps < JidoriCell::kGaps) cell.gaps[gaps] = gap;
      ++gaps;
    };
    for (const std::string& f : fields) {
      if (f.empty()) continue;
      const char c = f[0];
      if (c == 's' || c == 'S' || c == 'm' || c == 'M') {
        if (afterLetter) add(JidoriGap{});
        ++(c == 's' || c == 'S' ? s : g);
        afterLetter = true;
      } else if (IsDigit(c)) {
        JidoriGap gap;
        if (kind == kJidoriFraction) {
          if (!FractionGap(f, gap)) continue;
        } else {
          gap = AbsoluteGap(LeadingNumber(f));
        }
        add(gap);
        afterLetter = false;
      }
    }
    if (s >= 1 && s <= 4 && g >= 1 && g <= 4) current->cells[s - 1][g - 1] = cell;
  }
};

void CJidoriTable::Clear() {
  m_nStatus = kNotRead;
  m_Patterns.clear();
  m_Defaults.clear();
}

int CJidoriTable::ReadJidoriFile(const std::string& name) {
  if (m_nStatus != kNotRead) return 0;
  m_Patterns.clear();
  m_Defaults.clear();
  CBufFileVusk file(kFileBufSize);
  if (!file.OpenRead(name.c_str())) {
    m_nStatus = kOpenFailed;
    return OpenError(1103, AnsiText("字取設定").c_str(), name.c_str());
  }
  Reader reader(*this);
  std::string line;
  try {
    while (file.ReadLineWithin(line, CBufFileVusk::kSettingsLineBound) == 0) reader.Line(line);
  } catch (const platform::FileException&) {
    // A read error ends the settings where they stand.
  }
  file.Close();
  m_nStatus = kRead;
  return 0;
}
