// Line breaking with kinsoku against an oracle no one here wrote: a Japanese
// text of a few hundred characters is composed by a standard text item, in
// narrow and wide boxes, horizontally and vertically, under KINSOKU 3 and
// 11, with the settings made from JLREQ's character classes
// (tests/data/kinsoku/jlreq.txt); ICU's line breaker (locale ja@lb=strict)
// must allow every break the engine made.
//
// The text avoids what the engine breaks otherwise by design: Latin words,
// three forbidden characters in a row, and boxes so narrow that a line
// would keep one or two characters. Two line-head characters in a row
// ("？」", "ャー", "ょっ") move whole only under KINSOKU 11 (bit 8 pulls the
// second): KINSOKU 3 pulls one and is checked on the sentences without
// such pairs.
#include <string>
#include <vector>

#include "layout/text/kinsoku.h"
#include "layout/text/style_fixture.h"
#include "measure/pitch_test_env.h"
#include "orlath_font.h"
#include "support/kinsoku_oracle.h"
#include "util/char_util.h"

namespace {

using kinsokuoracle::ComposeLines;
using kinsokuoracle::ForbiddenBreaks;
using kinsokuoracle::JoinLines;
using kinsokuoracle::TextItem;

// Sentences with every class of the settings, at most one forbidden
// line-head character at a time: cl-01 and cl-02 brackets, cl-03 hyphens,
// cl-04 marks, cl-05 middle dots, cl-06 full stops, cl-07 commas, cl-09
// iteration marks, cl-10 the prolonged sound mark, cl-11 small kana.
const char* const kSingles[] = {
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。",
    "東京〜大阪間の列車は、毎日多くの人々を運んでいる。",
    "会議の議題：予算と人事；その他の案件は次回に回す。",
    "サン・テグジュペリの『星の王子さま』を図書館で借りた。",
    "一九九〇年–二〇〇〇年の記録（【重要】と書かれた箱）は倉庫の奥にある。",
    "いすゞの車とこゝろの本を並べ、記号のヽやヾも書き添えた。",
    "三ヵ月後に五ヶ所を回る予定だ．次は《特集》と〔付録〕を見よ，と言う。",
    "本当にすごい！まさか本当なのか？誰もが驚いた。",
    "町のコーヒー店で、データベースの本を読んだ。",
    "電話番号‐内線番号の順に書き、〈注〉と［例］を付ける。",
    "夏目漱石は明治の文豪で、多くの人々に読まれている作家である。",
    "時々雨が降るが、概ね晴れの日が続くでしょう。",
};

// Sentences with two line-head characters in a row.
const char* const kPairs[] = {
    "彼は「本当ですか？」と聞き、私は「そうです。」と答えた。",
    "何でも薄暗い所でニャーニャー泣いていた事だけは記憶している。",
    "キャッシュを消すと、ファイルの表示が速くなるらしい。",
    "わぁ、ねぇ、見て見て！雪が積もっているよ。",
    "ちょっと待って、すぐ戻るから心配しないでね。",
};

template <size_t N>
std::string Joined(const char* const (&parts)[N]) {
  std::string out;
  for (const char* p : parts) out += p;
  return out;
}

class KinsokuIcu : public styletest::StyleTest {
 protected:
  void SetUp() override {
    styletest::StyleTest::SetUp();
    runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    runtest::WriteFile("ascii.pit", pitchtest::StandardPitFile());
    ReadTable("fonts.tbl", "ascii.pit", 4);
    delete g_pKinsoku;  // a run set up by an earlier test may have made one
    g_pKinsoku = new CKinsoku;
    g_pKinsoku->SetFile(std::string(ORLATH_TEST_DATA) + "/kinsoku/jlreq.txt");
  }
  void TearDown() override {
    delete g_pKinsoku;
    g_pKinsoku = nullptr;
    styletest::StyleTest::TearDown();
  }

  // Composes text with 5 mm characters in a box `chars` characters long,
  // in direction dir ('Y' or 'T') under the kinsoku mode, and checks the
  // lines: all composed, none empty, nothing lost, every break allowed.
  void Check(const std::string& text, int mode, char dir, int chars) {
    SCOPED_TRACE(std::string("KINSOKU ") + std::to_string(mode) + ", " +
                 (dir == 'T' ? "vertical" : "horizontal") + ", " + std::to_string(chars) +
                 " characters a line");
    const std::string along = std::to_string(5 * chars);
    TextItem t("FONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=" + std::to_string(mode) + "\n" +
                   (dir == 'T' ? "TY=T\n" : ""),
               dir == 'T' ? "SIZE=5000," + along + "\n" : "SIZE=" + along + ",5000\n");
    ASSERT_NE(t.Item(), nullptr);
    const auto lines = ComposeLines(*t.Item(), text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().result, 10) << JoinLines(lines);
    EXPECT_EQ(JoinLines(lines, ""), text);
    int shortest = CountMbChars(text);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
      shortest = std::min(shortest, CountMbChars(lines[i].text));
    EXPECT_GE(shortest, 3) << JoinLines(lines);
    // The breaks really were moved somewhere: more than one line.
    EXPECT_GT(lines.size(), 2u);
    EXPECT_EQ(ForbiddenBreaks(text, lines), std::vector<std::string>()) << JoinLines(lines);
  }
};

TEST_F(KinsokuIcu, IcuAllowsEveryBreakOfTheEngine) {
  const std::string singles = Joined(kSingles);
  const std::string all = singles + Joined(kPairs);
  ASSERT_GT(CountMbChars(all), 400);
  for (char dir : {'Y', 'T'}) {
    for (int chars : {6, 7, 9, 13, 17}) {
      Check(all, 11, dir, chars);
      Check(singles, 3, dir, chars);
    }
  }
}

// The oracle itself: breaks that JLREQ forbids are refused by ICU, so the
// check above can fail.
TEST_F(KinsokuIcu, IcuRefusesTheBreaksKinsokuForbids) {
  const kinsokuoracle::IcuLineBreaks icu("あい「う」。ちょっとコーヒー");
  ASSERT_TRUE(icu.Ok());
  const auto at = [](const char* prefix) { return std::string(prefix).size(); };
  EXPECT_TRUE(icu.Allows(at("あ")));
  EXPECT_TRUE(icu.Allows(at("あい")));                  // before 「
  EXPECT_FALSE(icu.Allows(at("あい「")));               // after 「
  EXPECT_FALSE(icu.Allows(at("あい「う")));             // before 」
  EXPECT_FALSE(icu.Allows(at("あい「う」")));           // before 。
  EXPECT_FALSE(icu.Allows(at("あい「う」。ち")));       // before ょ
  EXPECT_FALSE(icu.Allows(at("あい「う」。ちょっとコ"))); // before ー
  // Without kinsoku the engine breaks before the 」: ICU says so.
  TextItem t("FONT=1\nCSIZE=5\nLTYPE=G,1\n", "SIZE=20,100\n");
  ASSERT_NE(t.Item(), nullptr);
  const std::string text = "あいうえ」かきくけ";
  const auto lines = ComposeLines(*t.Item(), text);
  EXPECT_EQ(JoinLines(lines), "あいうえ|」かきく|け");
  EXPECT_EQ(ForbiddenBreaks(text, lines), std::vector<std::string>{"いうえ|」かき"});
}

}  // namespace
