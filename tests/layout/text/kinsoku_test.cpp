// The line-break prohibition settings: how the settings file is read, how a
// break moves under each mode, which characters take part, what a missing
// file does, and the settings file made from JLREQ's character classes that
// the composer's check against ICU uses.
#include "layout/text/kinsoku.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "support/alarm_guard.h"
#include "support/log_lines.h"
#include "util/char_util.h"

namespace {

class Kinsoku : public runtest::InTempDir {
 protected:
  // An instance reading settings that hold text.
  static CKinsoku WithSettings(const std::string& text) {
    runtest::WriteFile("k.txt", text);
    CKinsoku k;
    k.SetFile("k.txt");
    return k;
  }
  // The error log so far (CP932), or "".
  static std::string Log() {
    g_ErrLog.Close();
    return std::filesystem::exists("ERR_u.LOG") ? runtest::ReadFile("ERR_u.LOG") : std::string();
  }
  // The characters of a list, in byte order, as one text.
  static std::string Joined(const CKinsoku::CharSet* list) {
    if (!list) return "(none)";
    std::string out;
    for (const std::string& ch : *list) out += ch;
    return out;
  }
};

struct Row {
  const char* label;
  const char* settings;
  int mode;
  const char* text;
  size_t pos;
  size_t lineStart;
  int result;
};

void CheckRows(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.label);
    runtest::WriteFile("k.txt", r.settings);
    CKinsoku k;
    k.SetFile("k.txt");
    EXPECT_EQ(k.AdjustBreak(r.mode, r.text, r.pos, r.lineStart), r.result);
  }
}

const char kBrackets[] = "H:)\nT:(\n";

// Markup as the composer marks it: "[...]" an inline style's opening
// (its delimiters and commands), "{" a closing mark; no character.
class BracketMarkup : public CLineMarkup {
 public:
  explicit BracketMarkup(std::string_view text) : m_text(text) {}
  size_t MarkupAt(size_t i) const override {
    if (i >= m_text.size()) return 0;
    if (m_text[i] == '{') return 1;
    if (m_text[i] != '[') return 0;
    const size_t close = m_text.find(']', i);
    return close == std::string_view::npos ? 0 : close + 1 - i;
  }
  bool Opens(size_t i) const override { return i < m_text.size() && m_text[i] == '['; }
  double Width(size_t, size_t) const override { return 0.0; }

 private:
  std::string_view m_text;
};

// The rules read characters across markup: a forbidden line end takes the
// markup right before it to the next line; a forbidden line head after
// markup is pulled in with it; without the markup's help the markup's bytes
// were characters, and nothing was forbidden.
TEST_F(Kinsoku, TheRulesReadCharactersAcrossMarkup) {
  const struct {
    const char* label;
    int mode;
    const char* text;
    size_t pos;
    int withMarkup;
    int without;
  } rows[] = {
      {"( inside a style", 2, "ab[M4]({c", 8, 2, 8},
      {"( before a style", 2, "ab({[F2]d", 8, 2, 8},
      {"two: (( across markup", 2, "ab([M]({e", 8, 2, 8},
      {") after markup is pulled in", 1, "ab[M4]){c", 2, 7, 0},
      {"a line of nothing else keeps its break", 2, "[M4]({c", 6, 0, 6},
      {"a closing mark before ( stays on the line", 2, "a[M]b{(c", 7, 6, 6},
      {"an opening before ( goes along", 2, "a[M]b[N](c", 9, 5, 8},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    CKinsoku k = WithSettings(kBrackets);
    const BracketMarkup markup(r.text);
    EXPECT_EQ(k.AdjustBreak(r.mode, r.text, r.pos, 0, &markup), r.withMarkup);
    EXPECT_EQ(k.AdjustBreak(r.mode, r.text, r.pos, 0), r.without);
  }
}

TEST_F(Kinsoku, EdgeCasesOfTheRules) {
  const Row rows[] = {
      // The line-head rule pulls one forbidden character into the line, two
      // with bit 3.
      {"mode 1: ) after the break moves in", kBrackets, 1, "ab)c", 2, 0, 3},
      {"mode 9: )) both move in", kBrackets, 9, "ab))c", 2, 0, 4},
      {"mode 1: only the first of ))", kBrackets, 1, "ab))c", 2, 0, 3},
      {"mode 9: ))) two of the three", kBrackets, 9, "ab)))c", 2, 0, 4},
      {"mode 9 with one )", kBrackets, 9, "ab)c", 2, 0, 3},
      {"mode 1: nothing forbidden", kBrackets, 1, "abc", 2, 0, 0},
      {"mode 1: ) up to the end of the text", kBrackets, 9, "ab))", 2, 0, 4},
      {"mode 1 at the end of the text", kBrackets, 1, "ab", 2, 0, 0},
      {"mode 8 alone is no rule", kBrackets, 8, "ab)c", 2, 0, 0},
      {"only the low byte of the mode counts", kBrackets, 0x101, "ab)c", 2, 0, 3},
      {"a mode of high bits only", kBrackets, 0x200, "ab(c", 3, 0, 0},
      // The line-end rule pushes one or two forbidden characters to the next
      // line; without one the break is answered as it stands.
      {"mode 2: ( at the line end moves out", kBrackets, 2, "ab(c", 3, 0, 2},
      {"mode 2: (( both move out", kBrackets, 2, "a((c", 3, 0, 1},
      {"mode 2: ((( two of the three", kBrackets, 2, "a(((b", 4, 0, 2},
      {"mode 2: nothing forbidden answers the break", kBrackets, 2, "abc", 2, 0, 2},
      {"mode 2: the break at the text's end", kBrackets, 2, "ab(", 3, 0, 2},
      {"mode 2: a break at offset 0", kBrackets, 2, "(ab", 0, 0, 0},
      // Both rules: the line-head rule wins when it moves the break.
      {"mode 3: line head first", kBrackets, 3, "a()b", 2, 0, 3},
      {"mode 3: line end when no line head", kBrackets, 3, "a(b", 2, 0, 1},
      // A move never empties the line: the unadjusted break stands.
      {"mode 2: ( alone on the first line", kBrackets, 2, "(a", 1, 0, 0},
      {"mode 2: (( alone on the first line", kBrackets, 2, "((a", 2, 0, 0},
      {"mode 2: (( alone on a later line", kBrackets, 2, "ab((c", 4, 2, 0},
      {"mode 2: b(( keeps b", kBrackets, 2, "ab((c", 4, 1, 2},
      {"mode 2: ( alone on a later line", kBrackets, 2, "ab(c", 3, 2, 0},
      {"mode 2: an empty line", kBrackets, 2, "ab(c", 3, 3, 0},
      {"mode 1 at a line start moves forward", kBrackets, 1, "ab)c", 2, 2, 3},
      // Which lists exist.
      {"only T lines: nothing at the line head", "T:)(\n", 1, "ab)c", 2, 0, 0},
      {"only H lines: the line end answers the break", "H:(\n", 2, "ab(c", 3, 0, 3},
      {"an empty file", "", 3, "ab)(c", 3, 0, 3},
      // ASCII letters and digits never move, even when listed.
      {"listed letter at the line head", "H:a1)\nT:b2(\n", 1, "xa", 1, 0, 0},
      {"listed digit at the line head", "H:a1)\nT:b2(\n", 1, "x1", 1, 0, 0},
      {"listed letter at the line end", "H:a1)\nT:b2(\n", 2, "xbc", 2, 0, 2},
      {"listed digit at the line end", "H:a1)\nT:b2(\n", 2, "x2c", 2, 0, 2},
      {"a listed blank", "H: ) \nH:. ,\n", 1, "ab c", 2, 0, 3},
      {"a listed stray byte is one character", "H:\x80\n", 1, "a\x80z", 1, 0, 2},
  };
  CheckRows(rows, std::size(rows));
}

TEST_F(Kinsoku, JapaneseCharactersMoveWhole) {
  // Listed kanji, hiragana, katakana, full-width letters and private-use
  // characters never take part; small kana, punctuation, half-width
  // katakana, full-width digits and other scripts do, compared whole.
  const char* settings =
      "H:」。っッー々\nT:「\nH:漢あアＡ\xEE\x80\x80\nT:字いイ\nH:ｯ１\xF0\x9F\x98\x80\n";
  const Row rows[] = {
      {"」」」 mode 1: one", settings, 1, "あ」」」い", 3, 0, 6},
      {"」」」 mode 9: two of the three", settings, 9, "あ」」」い", 3, 0, 9},
      {"「「「 mode 2: two of the three", settings, 2, "あ「「「い", 12, 0, 6},
      {"「「「 alone on the first line", settings, 2, "「「「い", 9, 0, 3},
      {"「「 alone on the first line keeps its break", settings, 2, "「「い", 6, 0, 0},
      {"「「 alone on a later line keeps its break", settings, 2, "あい「「う", 12, 6, 0},
      {"「 closes a longer line", settings, 2, "あい「う", 9, 3, 6},
      {"っ is pulled back", settings, 1, "かっぱ", 3, 0, 6},
      {"ッ is pulled back", settings, 1, "カッパ", 3, 0, 6},
      {"。 is pulled back", settings, 1, "あ。", 3, 0, 6},
      {"。 then ー with mode 9", settings, 9, "あ。ー", 3, 0, 9},
      {"々 is pulled back", settings, 1, "人々", 3, 0, 6},
      {"mode 3: 」 wins over 「", settings, 3, "「」", 3, 0, 6},
      {"listed kanji at the line head", settings, 1, "字漢", 3, 0, 0},
      {"listed hiragana at the line head", settings, 1, "いあ", 3, 0, 0},
      {"listed katakana at the line head", settings, 1, "イア", 3, 0, 0},
      {"listed full-width letter", settings, 1, "イＡ", 3, 0, 0},
      {"listed private-use character", settings, 1, "イ\xEE\x80\x80", 3, 0, 0},
      {"listed kanji at the line end", settings, 2, "あ字い", 6, 0, 6},
      {"listed hiragana at the line end", settings, 2, "あいう", 6, 0, 6},
      {"listed katakana at the line end", settings, 2, "あイう", 6, 0, 6},
      {"unlisted small kana", settings, 1, "あぁ", 3, 0, 0},
      {"half-width katakana is looked up", settings, 1, "あｯ", 3, 0, 6},
      {"full-width digit is looked up", settings, 1, "あ１", 3, 0, 6},
      {"a four-byte character is looked up", settings, 1, "あ\xF0\x9F\x98\x80い", 3, 0, 7},
      {"the same lead bytes are another character", settings, 1, "あ「", 3, 0, 0},
      {"a cut character at the end", settings, 1, "あ\xE3\x80", 3, 0, 0},
  };
  CheckRows(rows, std::size(rows));
}

TEST_F(Kinsoku, NeverForbiddenClasses) {
  struct Case {
    const char* ch;
    bool never;
  };
  const Case cases[] = {
      {"A", true},  {"z", true},   {"0", true},    {")", false}, {" ", false},
      {"\x80", false},                                       // stray byte
      {"あ", true}, {"ん", true},   {"ゔ", true},    {"ア", true}, {"ヴ", true}, {"ヺ", true},
      {"ぁ", false}, {"っ", false}, {"ゖ", false},   {"ァ", false}, {"ッ", false}, {"ヶ", false},
      {"ゝ", false}, {"ヽ", false}, {"ー", false},   {"・", false}, {"゛", false},
      {"漢", true}, {"㐀", true},   {"鿿", true},    {"豈", true}, {"\xF0\xA0\x80\x8B", true},
      {"々", false}, {"〇", false}, {"〆", false},
      {"\xEE\x80\x80", true}, {"\xEF\xA3\xBF", true}, {"\xF3\xB0\x80\x80", true},
      {"Ａ", true}, {"ｚ", true},   {"１", false},   {"（", false}, {"～", false},
      {"ｱ", false}, {"ｯ", false},   {"«", false},    {"é", false},
      {"\xE3\x81", false},                                   // cut sequence
      {"\xF8\x88\x80\x80\x80", false},                       // five-byte form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    EXPECT_EQ(CKinsoku::IsNeverForbidden(c.ch), c.never);
  }
}

TEST_F(Kinsoku, SettingsLines) {
  // Blanks and tabs around key and value go, characters of every H and T
  // line accumulate, other lines are ignored, any line end ends a line.
  std::string longLine = "H:";
  for (int i = 0; i < 30000; ++i) longLine += "、";
  longLine += "〕\r\n";
  CKinsoku k = WithSettings(
      "H:、。）」\r\n"
      " H \t: \t 。！ \n"
      "T:「（\r"
      "h:?\nHT:[\nH\nH:\n:]\n// H:;\nH T:{\n"
      "T : 『\x1A" +
      longLine + "T:＜");
  EXPECT_EQ(k.GetState(), 0);
  EXPECT_EQ(k.AdjustBreak(1, "あ」", 3, 0), 6);
  EXPECT_EQ(k.GetState(), CKinsoku::kStateRead);
  EXPECT_EQ(Joined(k.GetHeadList()), "、。」〕！）");
  EXPECT_EQ(Joined(k.GetEndList()), "「『（＜");
  EXPECT_EQ(Log(), "");

  // A line H:、。）」 adds four characters.
  CKinsoku four = WithSettings("H:、。）」");
  four.AdjustBreak(1, "", 0, 0);
  EXPECT_EQ(four.GetHeadList()->size(), 4u);
  EXPECT_EQ(four.GetEndList(), nullptr);
}

TEST_F(Kinsoku, MissingFileIsReportedOnceAndAdjustsNothing) {
  CKinsoku k;
  k.SetFile("none.txt");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
  EXPECT_EQ(k.AdjustBreak(3, "a(b", 2, 0), 0);
  EXPECT_EQ(k.GetState(), CKinsoku::kStateUnusable);
  // The file that turns up later is not read in the same run.
  runtest::WriteFile("none.txt", "H:)\n");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
  const std::string log = Log();
  EXPECT_EQ(testlog::Lines(log).size(), 1u) << log;
  EXPECT_TRUE(testlog::HasLine(log, runtest::Cp932("[Open Error] 禁則設定 / FileName:none.txt")));
}

TEST_F(Kinsoku, NoFileNameAdjustsNothingSilently) {
  CKinsoku k;
  EXPECT_EQ(k.ReadFile(), -1);
  EXPECT_EQ(k.AdjustBreak(3, "a)", 1, 0), 0);
  EXPECT_EQ(k.GetState(), CKinsoku::kStateUnusable);
  EXPECT_EQ(Log(), "");
}

TEST_F(Kinsoku, FileIsReadOnceForItsName) {
  CKinsoku k = WithSettings("H:)\n");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 2);
  // Later changes of the file are not seen, also when the name is given
  // again.
  runtest::WriteFile("k.txt", "H:]\n");
  k.SetFile("k.txt");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 2);
  EXPECT_EQ(k.AdjustBreak(1, "a]", 1, 0), 0);
  EXPECT_EQ(k.ReadFile(), 0);
  // Another name is read at the next adjustment.
  runtest::WriteFile("k2.txt", "H:]\n");
  k.SetFile("k2.txt");
  EXPECT_EQ(k.GetState(), 0);
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
  EXPECT_EQ(k.AdjustBreak(1, "a]", 1, 0), 2);
}

TEST_F(Kinsoku, FolderAsSettingsFileIsAnOpenError) {
  std::filesystem::create_directory("dir");
  CKinsoku k;
  k.SetFile("dir");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
  EXPECT_EQ(Log(), runtest::Cp932("[Open Error] 禁則設定 / FileName:dir") + "\r\n");
}

// A settings file that is not a regular file is refused at once as a
// missing one is: a pipe would block the run at its opening, a device give
// lines without end.
TEST_F(Kinsoku, PipeOrDeviceAsSettingsFileIsAnOpenError) {
  AlarmGuard alarm(20);
  struct Case {
    const char* name;
    bool made;
  } cases[] = {
      {"pipe", ::mkfifo("pipe", 0600) == 0},
      {"device", ::mknod("device", S_IFCHR | 0600, makedev(1, 5)) == 0},
  };
  ASSERT_TRUE(cases[0].made);
  for (const Case& c : cases) {
    if (!c.made) continue;  // not allowed to make device nodes here
    SCOPED_TRACE(c.name);
    CKinsoku k;
    k.SetFile(c.name);
    EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
    EXPECT_EQ(k.GetState(), CKinsoku::kStateUnusable);
    EXPECT_EQ(Log(), runtest::Cp932(std::string("[Open Error] 禁則設定 / FileName:") + c.name) + "\r\n");
    std::filesystem::remove("ERR_u.LOG");
  }
}

// A line longer than any settings line (1 MB) is not held: it is passed
// over as a whole, and the lines after it are read.
TEST_F(Kinsoku, OverlongLineIsPassedOver) {
  CKinsoku k = WithSettings("H:)" + std::string(1024 * 1024, ' ') + "\nT:(\n");
  EXPECT_EQ(k.AdjustBreak(1, "a)", 1, 0), 0);
  EXPECT_EQ(k.AdjustBreak(2, "a(b", 2, 0), 1);
  EXPECT_EQ(Log(), "");
}

// The settings made from JLREQ's classes (tests/data/kinsoku/jlreq.txt):
// every class is where it belongs, a few characters of each checked.
TEST_F(Kinsoku, JlreqClassFixture) {
  CKinsoku k;
  k.SetFile(std::string(ORLATH_TEST_DATA) + "/kinsoku/jlreq.txt");
  ASSERT_EQ(k.AdjustBreak(1, "", 0, 0), 0);
  ASSERT_EQ(k.GetState(), CKinsoku::kStateRead);
  EXPECT_EQ(k.GetHeadList()->size(), 91u);
  EXPECT_EQ(k.GetEndList()->size(), 20u);
  struct Class {
    const char* name;
    const char* chars;
  };
  const Class head[] = {
      {"cl-02 closing brackets", "）」』】〕〉》］｝’”〟"},
      {"cl-03 hyphens", "‐〜゠–"},
      {"cl-04 question and exclamation marks", "？！‼⁉"},
      {"cl-05 middle dots", "・：；"},
      {"cl-06 full stops", "。．"},
      {"cl-07 commas", "、，"},
      {"cl-09 iteration marks", "々ゝゞヽヾ〻"},
      {"cl-10 prolonged sound mark", "ー"},
      {"cl-11 small kana", "ぁっゃょゎァッャョヵヶㇰㇿ"},
  };
  const std::string before = "漢字";
  for (const Class& c : head) {
    SCOPED_TRACE(c.name);
    const std::string chars = c.chars;
    for (size_t i = 0; i < chars.size(); i += MbCharLen(chars, i)) {
      const std::string ch = chars.substr(i, MbCharLen(chars, i));
      SCOPED_TRACE(ch);
      const std::string text = before + ch + "字";
      EXPECT_EQ(k.AdjustBreak(1, text, before.size(), 0), static_cast<int>((before + ch).size()));
      EXPECT_EQ(k.AdjustBreak(2, before + "字" + ch, before.size() + 3, 0),
                static_cast<int>(before.size() + 3));
    }
  }
  const std::string opening = "（「『【〔〈《［｛‘“〝";
  for (size_t i = 0; i < opening.size(); i += MbCharLen(opening, i)) {
    const std::string ch = opening.substr(i, MbCharLen(opening, i));
    SCOPED_TRACE(ch);
    EXPECT_EQ(k.AdjustBreak(2, before + ch + "字", before.size() + ch.size(), 0),
              static_cast<int>(before.size()));
    EXPECT_EQ(k.AdjustBreak(1, before + ch, before.size(), 0), 0);
  }
  // Kana, kanji and the characters of no class break freely.
  for (const char* ch : {"あ", "ア", "字", "〇", "＊"}) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(k.AdjustBreak(1, before + ch, before.size(), 0), 0);
    EXPECT_EQ(k.AdjustBreak(2, before + ch + "字", before.size() + 3, 0),
              static_cast<int>(before.size() + 3));
  }
}

}  // namespace
