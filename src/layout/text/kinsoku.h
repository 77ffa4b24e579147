// The run's line-break prohibition settings (kinsoku): the characters that
// must not begin a line (key "H") and those that must not end one (key
// "T"), read from the settings file that HEADER KINSOKUFILE names, and the
// adjustment of a candidate line break by them.
//
// Settings file: UTF-8 text, one "key:characters" line after another; blanks
// and tabs around key and value are dropped, lines of other keys, without a
// colon or without characters are ignored, and the characters of every "H"
// and every "T" line accumulate. A line of any length is read whole.
//
// The file is read by the first adjustment of a run, never again in that
// run: a file that cannot be opened is reported once (level 50, "禁則設定")
// and nothing is adjusted for the rest of the run. The run's clean-up
// deletes the instance, so the next run tries again.
//
// Which characters take part: ASCII letters and digits are never
// forbidden, nor are CJK ideographs, private-use (external) characters,
// full-width Latin letters, hiragana and katakana -- except the small kana
// ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ. Every other character
// (punctuation, brackets, ー, 々, full-width digits, half-width katakana, a
// stray byte) is forbidden when the settings list it, as one whole
// character.
//
// For the line composer: AdjustBreak takes the start of the line the break
// ends. The line-head rule moves the break forward past at most two
// forbidden characters; the line-end rule moves it back before at most two,
// but never to the line start or before it: a line of nothing but
// forbidden line-end characters (「「 on a line two characters wide) keeps
// its unadjusted break (result 0). Every non-zero result is a character
// boundary after lineStart, and at most two characters from pos.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "layout/text/kinsoku_rule.h"

class CKinsoku : public CKinsokuRule {
 public:
  // Mode bits (the text style's KINSOKU value; only the low byte counts).
  static constexpr int kModeLineHead = 1;    // pull a forbidden line head into the line
  static constexpr int kModeLineEnd = 2;     // push a forbidden line end to the next line
  static constexpr int kModeSecondHead = 8;  // with kModeLineHead: a second one as well
  // State bits.
  static constexpr int kStateRead = 1;
  static constexpr int kStateUnusable = 2;

  // A set of whole characters (each one byte or one UTF-8 sequence).
  using CharSet = std::set<std::string, std::less<>>;

  CKinsoku() = default;

  // The settings file (UTF-8, as the definition gives it; empty: none). A
  // name other than the one held forgets what was read, so the new file is
  // read at the next adjustment; the same name keeps it (the run's setup
  // gives the name again for every page loop of an item-mode run).
  void SetFile(std::string_view name);
  // Reads the settings file: 0 read (or read before, or found unusable
  // before), -1 no file name (nothing reported), otherwise the result of
  // the open-error report, the settings then being unusable.
  int ReadFile();

  int AdjustBreak(int mode, std::string_view text, size_t pos, size_t lineStart,
                  const CLineMarkup* markup = nullptr) override;

  // The byte length of the character at byte pos of text when list forbids
  // it, else 0 (also for no list and at the end of text).
  static int FindChar(const CharSet* list, std::string_view text, size_t pos);
  // Whether the character at the start of ch (whole, as MbCharLen cuts it)
  // can never be forbidden.
  static bool IsNeverForbidden(std::string_view ch);

  const std::string& GetFile() const { return m_strFile; }
  int GetState() const { return m_nState; }
  // The line-head and line-end lists; null while the file has no line of
  // that key.
  const CharSet* GetHeadList() const { return m_pHead.get(); }
  const CharSet* GetEndList() const { return m_pEnd.get(); }

 private:
  // Adds every character of value to the list, creating it.
  static void AddChars(std::unique_ptr<CharSet>& list, std::string_view value);
  // The file could not be read: report it, forget the lists, unusable.
  int Unreadable(const std::string& ansiName);

  std::string m_strFile;
  int m_nState = 0;
  std::unique_ptr<CharSet> m_pHead;
  std::unique_ptr<CharSet> m_pEnd;
};

// The run's settings: created by the run's setup (SetMiscData), deleted by
// its clean-up; null outside a run.
extern CKinsoku* g_pKinsoku;
