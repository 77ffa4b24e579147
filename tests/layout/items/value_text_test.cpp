// The value transforms of the value-transforming text items and the
// heading's decision: money amounts, inserted texts, value formats and
// parity, long-name splits, substitution tables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/items/midasi_state.h"
#include "layout/items/money_text.h"
#include "layout/items/name_split.h"
#include "layout/items/subst_table.h"
#include "layout/items/time_text.h"
#include "layout/items/value_format.h"
#include "recdata/vallist.h"

namespace {

TEST(MoneyText, GroupsWithUnits) {
  struct Case {
    const char* value;
    int keta;
    const char* text;
  };
  const Case cases[] = {
      {"1234567", 0, "￥123万4千5百67円"},
      {"12345", 2, "￥123万4千5百円"},
      {"1200", 3, "￥120万円"},
      {"35", 4, "￥35万円"},
      {"5", 0, "￥5円"},
      {"125", 3, "￥12万5千円"},
      // Groups of zeros only are left out with their unit; the last group
      // drops its leading zeros.
      {"1000000", 0, "￥100万円"},
      {"12300", 2, "￥123万円"},
      {"1020304", 0, "￥102万3百4円"},
      {"1000001", 0, "￥100万1円"},
      {"10", 0, "￥10円"},
      {"100", 0, "￥1百円"},
      // KETA 1: the implied zero completes the last group.
      {"1234", 1, "￥1万2千3百40円"},
      // KETA above 4: the 万 group is longer than the value.
      {"3", 5, "￥30万円"},
      {"12", 6, "￥1200万円"},
      // Full-width digits are digits, copied whole; implied zeros follow
      // the value's width.
      {"１２３４", 0, "￥１千２百３４円"},
      {"１２", 3, "￥１万２千円"},
      {"1２3", 0, "￥1百２3円"},
      // An amount of zeros only is one zero.
      {"0", 0, "￥0円"},
      {"000", 2, "￥0円"},
      // A zero-padded amount (a fixed-width field) is grouped without its
      // leading zeros, whatever its width and KETA.
      {"00012345", 0, "￥1万2千3百45円"},
      {"00500000", 0, "￥50万円"},
      {"000150", 2, "￥1万5千円"},
      {"0001000", 0, "￥1千円"},
      {"00000005", 0, "￥5円"},
      {"0012", 4, "￥12万円"},
      {"０００１２３４５", 0, "￥１万２千３百４５円"},
      {"０0１２", 0, "￥１２円"},
      // Anything but digits: not cut into groups.
      {"1,234", 0, "￥1,234円"},
      {"-5", 0, "￥-5円"},
      {" 12", 0, "￥ 12円"},
      {"12 ", 0, "￥12 円"},
      {"１２a", 0, "￥１２a円"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoneyText(c.value, 1, c.keta, "￥", "円"), c.text) << c.value << " KETA " << c.keta;
  }
}

TEST(MoneyText, OtherUnitTypesAndMissingAffixes) {
  EXPECT_EQ(MoneyText("1234567", 0, 0, "￥", "円"), "￥1234567円");
  EXPECT_EQ(MoneyText("1234567", 2, 3, "", ""), "1234567");
  EXPECT_EQ(MoneyText("1234567", 1, 0, "", ""), "123万4千5百67");
  EXPECT_EQ(MoneyText("", 1, 0, "a", "b"), "ab");  // the item never asks for an empty value
  // No value read past its end, whatever KETA says.
  EXPECT_EQ(MoneyText("9", 1, 255, "", "").size(), 1 + 251 + 3u);
}

TEST(TimeText, InsertAtCodePageWidth) {
  struct Case {
    const char* value;
    const char* insert;
    int pos;
    const char* text;
  };
  const Case cases[] = {
      {"1230", ":", 2, "12:30"},
      {"1230", ":", 4, "1230"},  // the position is not inside the value
      {"1230", ":", 9, "1230"},
      {"1230", ":", 0, ":1230"},
      {"1230", ":", -3, ":1230"},
      {"１２３０", "：", 4, "１２：３０"},
      {"１２３０", ":", 3, "１:２３０"},  // inside a character: before it
      {"１２３０", ":", 8, "１２３０"},
      {"ｱｲｳｴ", "-", 2, "ｱｲ-ｳｴ"},   // half-width katakana count one
      {"12時30", "h", 4, "12時h30"},
      {"", ":", 0, ""},
      {"", ":", -1, ":"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InsertAtWidth(c.value, c.insert, c.pos), c.text) << c.value << " at " << c.pos;
  }
  EXPECT_EQ(Cp932Width("a１ｱ"), 4);
}

TEST(ValueFormat, OnlyOneStringConversionIsAccepted) {
  struct Case {
    const char* format;
    const char* value;
    const char* text;  // null: refused
  };
  const Case cases[] = {
      {"No.%s", "7", "No.7"},
      {"%s", "abc", "abc"},
      {"%%%s%%", "5", "%5%"},
      {"[%5s]", "ab", "[   ab]"},
      {"[%-5s]", "ab", "[ab   ]"},
      {"[%4s]", "山", "[  山]"},       // width as the code page counts
      {"[%.3s]", "山田太郎", "[山]"},  // never half a character
      {"[%.4s]", "山田太郎", "[山田]"},
      {"[%-06.2s]", "abc", "[ab    ]"},
      {"[%+ #s]", "x", "[x]"},
      {"[%.s]", "abc", "[]"},
      {"%s%s", "a", nullptr},
      {"%n", "a", nullptr},
      {"%d", "a", nullptr},
      {"%s%d", "a", nullptr},
      {"No.", "a", nullptr},
      {"", "a", nullptr},
      {"%", "a", nullptr},
      {"%*s", "a", nullptr},
      {"%ls", "a", nullptr},
      {"%1$s", "a", nullptr},
      {"%%s", "a", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<ValueFormat> f = ParseValueFormat(c.format);
    if (!c.text) {
      EXPECT_FALSE(f.has_value()) << c.format;
      continue;
    }
    ASSERT_TRUE(f.has_value()) << c.format;
    EXPECT_EQ(ApplyValueFormat(*f, c.value), c.text) << c.format;
  }
  // A huge width is bounded.
  std::optional<ValueFormat> f = ParseValueFormat("%99999999999s");
  ASSERT_TRUE(f.has_value());
  EXPECT_LE(ApplyValueFormat(*f, "x").size(), 4096u);
}

TEST(ValueFormat, ParityOfTheValue) {
  for (const char* odd : {"7", "-3", "1", " 9", "11abc"}) EXPECT_TRUE(IsOddValue(odd)) << odd;
  for (const char* even : {"0", "", "abc", "-4", "10", "２"}) EXPECT_FALSE(IsOddValue(even)) << even;
}

TEST(NameSplit, LongNamesOnTwoLines) {
  const std::string name = "あいうえおかきくけこさしすせそたちつてと";  // 20 characters
  auto first = [&](int n) { return name.substr(0, 3 * n); };
  struct Case {
    int chars;
    int splitAfter;  // 0: the marker in front
  };
  const Case cases[] = {{10, 0}, {11, 8}, {16, 8}, {17, 9}, {18, 9}, {19, 10}, {20, 10}, {1, 0}};
  for (const Case& c : cases) {
    const std::string value = first(c.chars);
    const std::string expected =
        c.splitAfter == 0 ? "＃" + value
                          : value.substr(0, 3 * c.splitAfter) + "|" + value.substr(3 * c.splitAfter);
    EXPECT_EQ(SplitLongName(value, "|", "＃"), expected) << c.chars;
  }
  // A line feed at the end goes, and the marker comes in front; one inside
  // is the user's own split.
  EXPECT_EQ(SplitLongName(first(12) + "|", "|", "＃"), "＃" + first(12));
  EXPECT_EQ(SplitLongName(first(3) + "|" + first(9), "|", "＃"), first(3) + "|" + first(9));
  // Whole characters: a two-byte pair and a multi-byte line feed.
  EXPECT_EQ(SplitLongName(first(11), "\\n", ""), first(8) + "\\n" + first(11).substr(24));
  EXPECT_EQ(SplitLongName("ab\\n", "\\n", "#"), "#ab");
  EXPECT_EQ(SplitLongName(first(4) + "／", "／", "#"), "#" + first(4));
  // A line feed's bytes inside another character are no line feed.
  EXPECT_EQ(SplitLongName("あい", "\x81", "#"), "#あい");
  // Without a line feed the value stays; without a marker nothing goes in
  // front.
  EXPECT_EQ(SplitLongName(first(12), "", "＃"), first(12));
  EXPECT_EQ(SplitLongName(first(5), "|", ""), first(5));
  EXPECT_EQ(SplitLongName("", "|", "#"), "#");
  EXPECT_EQ(SplitLongName("abcdefghijkl", "|", ""), "abcdefgh|ijkl");
}

TEST(MidasiState, OneHeadingPerGroupAndRetriesDecideAlike) {
  CMidasiState lower;
  struct Step {
    const char* value;
    bool upper;
    bool printed;
    bool written;  // the record's attempt that fits writes it
  };
  const Step steps[] = {
      {"A", false, true, true},
      {"A", false, false, true},
      {"B", false, true, true},
      // The upper heading changed: printed although B stays.
      {"B", true, true, true},
      {"B", false, false, true},
      // C is fitted, the pattern fails, C is fitted again (another pattern,
      // the next page): it still prints.
      {"C", false, true, false},
      {"C", false, true, false},
      {"C", false, true, true},
      {"C", false, false, true},
      {"", false, true, true},
      {"", false, false, true},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(lower.Decide(s.value, s.upper), s.printed);
    EXPECT_EQ(lower.IsPrinted(), s.printed);
    if (s.written && s.printed) lower.Written(s.value);
  }
  EXPECT_TRUE(lower.SameAsPrinted(""));
  // A new heading has printed nothing: an empty first value is no change.
  CMidasiState fresh;
  EXPECT_FALSE(fresh.Decide("", false));
}

class SubstTable : public runtest::InTempDir {};

TEST_F(SubstTable, FirstMatchingRowWins) {
  runtest::WriteFile("t.tbl",
                     "1?:A\r\n10:ten\r\n2??:B\r\n20:twenty\r\n200:C\r\n2?0:D\r\nx:\r\n東京:TK\r\n"
                     ":after-empty\r\nlate:L\r\n");
  CSubstTable table;
  EXPECT_FALSE(table.IsLoaded());
  table.Load("t.tbl");
  ASSERT_TRUE(table.IsLoaded());
  struct Case {
    const char* value;
    const char* found;  // null: none
  };
  const Case cases[] = {
      {"10", "A"},   {"19", "A"},     {"1", nullptr}, {"100", nullptr}, {"20", "twenty"},
      {"200", "B"},  {"2x0", "B"},    {"東京", "TK"}, {"x", ""},        {"?", ""},
      {"2?", "twenty"},   {"??", "A"},     {"???", "B"},   {"", nullptr},
      // A row without a key is left out (with a warning): the rows after it
      // are found.
      {"late", "L"},
  };
  for (const Case& c : cases) {
    const std::string* v = table.Find(c.value);
    if (!c.found) {
      EXPECT_EQ(v, nullptr) << c.value;
    } else {
      ASSERT_NE(v, nullptr) << c.value;
      EXPECT_EQ(*v, c.found) << c.value;
    }
  }
}

TEST_F(SubstTable, UnreadableFileIsTriedOnce) {
  CSubstTable table;
  table.Load("missing.tbl");
  EXPECT_TRUE(table.IsLoaded());
  EXPECT_EQ(table.Find("1"), nullptr);
  // Written later, the file is not read: the table stays empty.
  runtest::WriteFile("missing.tbl", "1:one\r\n");
  table.Load("missing.tbl");
  EXPECT_EQ(table.Find("1"), nullptr);
  table.Clear();
  table.Load("missing.tbl");
  ASSERT_NE(table.Find("1"), nullptr);
  EXPECT_EQ(*table.Find("1"), "one");
  CSubstTable empty;
  runtest::WriteFile("empty.tbl", "");
  empty.Load("empty.tbl");
  EXPECT_EQ(empty.Find(""), nullptr);
}

// The index answers what the table's own search answers, on random tables
// of exact and wildcard keys.
TEST_F(SubstTable, IndexAnswersAsTheTableWalk) {
  std::mt19937 rng(22);
  const std::string alphabet = "01?2";
  auto word = [&](int maxLen) {
    std::string w;
    const int len = 1 + static_cast<int>(rng() % maxLen);
    for (int i = 0; i < len; ++i) w += alphabet[rng() % alphabet.size()];
    return w;
  };
  for (int round = 0; round < 20; ++round) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += word(3) + ":v" + std::to_string(i) + "\r\n";
    runtest::WriteFile("r.tbl", text);
    CValList oracle;
    ASSERT_EQ(oracle.ReadTbl("r.tbl", ':'), 0);
    CSubstTable table;
    table.Load("r.tbl");
    for (int i = 0; i < 200; ++i) {
      const std::string value = word(4);
      const std::string* expected = oracle.SearchVal(value);
      const std::string* got = table.Find(value);
      ASSERT_EQ(got == nullptr, expected == nullptr) << value;
      if (got) {
        EXPECT_EQ(*got, *expected) << value;
      }
    }
  }
}

}  // namespace
