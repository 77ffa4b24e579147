// Jidori: personal names spaced to a pattern chosen by the characters of
// surname and given name. The settings file gives, for each pattern number
// (a name type of 50 or more), the gap before every character for each
// combination of one to four surname and one to four given-name characters,
// and three default gaps for every other name:
//
//   pattern:60                 the lines below fill pattern 60 (50 or more)
//   s,1/2,s,m,1/4,m            gaps in fractions of the character size
//   @:s,15,m                   in tenths of a millimetre
//   #:s,s,25,m                 in hundredths of the character size
//   default,1/4,1,1/4          between surname characters, before the given
//                              name, between given-name characters
//   // a comment
//
// The gaps become ideographic spaces and in-text spacing codes in the name.
// The file is read once per run, at the first name that needs it: each run
// spaces its names by the file it names (HEADER JIDORIFILE or the host's),
// as that file stands.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Kinds of gap (the kinds of the spacing codes they become).
enum JidoriKind : int {
  kJidoriNone = 0,        // cell not defined
  kJidoriFraction = 1,    // numerator and denominator of the character size
  kJidoriTenthsMm = 9,    // tenths of a millimetre: 0xFE, 0xFD, 0x85
  kJidoriHundredths = 19, // hundredths of the character size: 0xEB, 0xEC, 0xFC
};

// One gap: a byte and the range it lies in. For fractions the byte holds
// the numerator in its high four bits and the denominator in the low four;
// absolute values run from 0 to 767, range r holding value - 256 r.
struct JidoriGap {
  uint8_t value = 0;  // 0: no gap
  uint8_t range = 0;  // 0, 1 or 2
};

// The gaps of one pattern for one combination of counts, one before every
// character, surname first; a cell keeps nine.
struct JidoriCell {
  static constexpr int kGaps = 9;
  int kind = kJidoriNone;
  std::array<JidoriGap, kGaps> gaps{};
};

struct JidoriPattern {
  int number = 0;
  std::array<std::array<JidoriCell, 4>, 4> cells{};  // [s - 1][g - 1]
};

// Between surname characters, before the given name, between given-name
// characters.
struct JidoriDefault {
  int kind = kJidoriFraction;
  std::array<JidoriGap, 3> gaps{};
};

class CJidoriTable {
 public:
  enum Status : int { kNotRead = 0, kRead = 1, kOpenFailed = -1 };

  // Reads the settings file unless a file was already read in this run
  // (a later name keeps the first file's tables) or failed to open in it.
  // 0, or the error log's answer to the open failure.
  int ReadJidoriFile(const std::string& name);
  int GetStatus() const { return m_nStatus; }
  // At the end of a run: the next run reads the file it names.
  void EndRun() { m_nStatus = kNotRead; }
  // Back to the state at load.
  void Clear();

  // The name of a jidori type spaced by its pattern: the cell of (s, g) when
  // both are 1 to 4 and the pattern defines it, the default gaps otherwise.
  // Returns 0.
  int ApplyJidori(int type, std::string& out, std::string_view sur, std::string_view giv, int s,
                  int g) const;
  // The name with the pattern's three default gaps.
  void ApplyDefault(int type, std::string& out, std::string_view sur, std::string_view giv) const;
  // The first table of that pattern number, or null.
  const JidoriPattern* FindPattern(int type) const;
  const JidoriDefault* FindDefault(int type) const;

  // Appends the text of one gap: kind 1 a fraction (whole ems as ideographic
  // spaces, the remainder as a code of quarters, thirds, halves or fifths),
  // kinds 7, 8, 9 and 17, 18, 19 an absolute or relative code of that kind.
  static void MakeSpaceCode(std::string& out, uint8_t value, int kind);
  // The spacing-code kind of a gap of a given kind in its range.
  static int CodeKind(int kind, int range) {
    return (kind == kJidoriTenthsMm || kind == kJidoriHundredths) ? kind - range : kind;
  }

 private:
  struct Reader;
  int m_nStatus = kNotRead;
  std::vector<JidoriPattern> m_Patterns;      // in the order of the file
  std::map<int, JidoriDefault> m_Defaults;  // by pattern number
};

// The jidori tables of the load.
extern CJidoriTable g_Jidori;
