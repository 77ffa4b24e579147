// The line composer in measuring mode, with table pitches: 5 mm characters
// (1 em for Japanese, 0.75 em for most ASCII, half an em for ".")
// in a 30 mm box. Each case lists the results of the lines as
// "result@pos" (and "/end" where a line feed was consumed). A no-break
// mark is one character that opens and closes its run.
#include "layout/text/composer_fixture.h"

namespace {

using composertest::LineComposer;

TEST_F(LineComposer, BreaksLimitsAndMarks) {
  struct Case {
    const char* label;
    const char* style;
    const char* lines;
    const char* value;
    const char* expect;
  };
  const char* box = "SIZE=30,100\n";
  const Case cases[] = {
      {"six characters a line", "", box, "あいうえおかきくけこ", "0@18 10@30"},
      {"a half-width 7th character fits by the tolerance", "", box, "あいうえおか.", "10@19"},
      {"not under TUME OFF", "", "SIZE=30,100\nTUME=OFF\n", "あいうえおか.", "0@18 10@19"},
      {"an empty value", "", box, "", "10@0"},
      {"an LF pair at the very end is consumed", "", "SIZE=30,100\nLFCHAR=＃\n", "あいう＃",
       "10@9/12"},
      {"a line ending at a line feed", "", "SIZE=30,100\nLFCHAR=＃\n", "あいうえおか＃きく",
       "0@18/21 10@27"},
      {"NOTBREAK longer than a line", "", "SIZE=30,100\nNOTBREAK=＃\n", "あ＃いうえおかきく＃",
       "2@0"},
      {"a NOTBREAK run across the line end does not fit", "", "SIZE=30,100\nNOTBREAK=＃\n",
       "あいうえ＃おかき＃", "2@0"},
      {"a NOTBREAK run within the line", "", "SIZE=30,100\nNOTBREAK=＃\n", "あ＃いう＃えおかき",
       "0@24 10@27"},
      {"NOTBREAK2 longer than a line broken, the next run kept whole", "",
       "SIZE=30,100\nNOTBREAK2=＃\n", "＃あいうえおかき＃くけ＃こさしす＃", "0@21 0@33 10@51"},
      {"MAXLNO 2, two lines", "MAXLNO=2\n", box, "あいうえおかきくけこさし", "0@18 10@36"},
      // The line count reached with text left: the line is kept (a NEXT area
      // would take the rest), the result says the count is reached.
      {"MAXLNO 2, three lines", "MAXLNO=2\n", box, "あいうえおかきくけこさしす", "0@18 1@36"},
      {"MAXLNO 1, one line", "MAXLNO=1\n", box, "あいう", "10@9"},
      {"MAXLNO 1, two lines", "MAXLNO=1\n", box, "あいうえおかき", "1@18"},
      {"MAXLNO 3, four lines", "MAXLNO=3\n", box,
       "あいうえおかきくけこさしすせそたちつてと", "0@18 0@36 1@54"},
      {"lines across the box", "", "SIZE=30,12\n", "あいうえおかきくけこさしすせそ",
       "0@18 0@36 2@36"},
      {"kinsoku: 、 pulled into the line", "KINSOKU=1\n", box, "あいうえおか、き", "0@21 10@24"},
      {"kinsoku: 「 pushed to the next line", "KINSOKU=2\n", box, "あいうえお「かき」",
       "0@15 10@27"},
      {"kinsoku: 「「 on a line of two keeps its break", "KINSOKU=2\n", "SIZE=10,100\n",
       "「「あ", "0@6 10@9"},
      {"a first character wider than the box: no progress", "", "SIZE=3,100\nTUME=OFF\n", "あい",
       "0@0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CStdItem* item = Item(c.style, c.lines);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Compose(item, c.value), c.expect);
  }
}

// HENKEI: in an item with HENKEI the characters of the HENKEIFILE list
// advance by the character's extent across where the deformation makes it
// differ from the advance along: condensed to half width along the line
// they take the full 5 mm, flattened across they take 2.5 mm. Other items,
// other characters and undeformed styles measure as before.
TEST_F(LineComposer, HenkeiCharactersKeepTheirWidth) {
  g_CharList.AddVal("ー");
  g_nCharListState = 1;
  struct Case {
    const char* label;
    const char* style;
    const char* lines;
    const char* value;
    const char* expect;
  } cases[] = {
      {"condensed: listed characters at full width", "CH=C,0.5\n", "SIZE=30,100\nHENKEI=1\n",
       "ーーーーーーあ", "0@18 10@21"},
      {"others condensed", "CH=C,0.5\n", "SIZE=30,100\nHENKEI=1\n",
       "ああああああああああああ", "10@36"},
      {"an item without HENKEI", "CH=C,0.5\n", "SIZE=30,100\n", "ーーーーーーあ", "10@21"},
      {"a style without deformation", "", "SIZE=30,100\nHENKEI=1\n", "ーーーーーーあ",
       "0@18 10@21"},
      {"flattened: listed characters at the height across", "CH=H,0.5\n",
       "SIZE=30,100\nHENKEI=1\n", "ーーーーーーーーーーーーあ", "0@36 10@39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CStdItem* item = Item(c.style, c.lines);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Compose(item, c.value), c.expect);
  }
  g_nCharListState = 0;
  EXPECT_EQ(Compose(Item("CH=C,0.5\n", "SIZE=30,100\nHENKEI=1\n"), "ーーーーーーあ"), "10@21")
      << "without a list read";
}

TEST_F(LineComposer, OverflowMarkLaysEverythingOut) {
  CStdItem* item = Item("MAXLNO=2\n", "SIZE=30,6\n");
  g_PrgMode.m_nOverflowMark = 1;
  EXPECT_EQ(Compose(item, "あいうえおかきくけこさしす"), "0@18 0@36 10@39");
  // A NOTBREAK run past the line end goes to the next line whole; one
  // longer than a line is broken like text there, as NOTBREAK2 runs are.
  const char* noBreak = "SIZE=30,100\nNOTBREAK=＃\n";
  EXPECT_EQ(Compose(Item("", noBreak), "あいうえ＃おかき＃"), "0@12 10@27");
  EXPECT_EQ(Compose(Item("", noBreak), "あ＃いうえおかきく＃"), "0@3 0@24 10@30");
}

TEST_F(LineComposer, SecondColumnTakesTheLineAgain) {
  CStdItem* item = Item("", "SIZE=65,6\nMCOL=2,30,5,R\n");
  // The second line does not fit across: 12, then it is composed again in
  // the second column.
  EXPECT_EQ(Compose(item, "あいうえおかきくけこ"), "0@18 12@18 10@30");
}

TEST_F(LineComposer, CheckFitWithoutProgressDoesNotFit) {
  CStdItem* item = Item("", "SIZE=3,10\nTUME=OFF\n");
  item->SetValue("あい");
  double size[2] = {3, 10};
  int pos = 0;
  // Not even one character fits: the value does not fit (the pattern
  // reduces the item or reports the record's overflow), from its start.
  EXPECT_EQ(item->CheckFit(size, &pos), 2);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(Log(), "");
}

// BACKWORDOVERLAP: a fit that ends gives 2000 until the pattern has shrunk
// the item once (its mark), whatever the text's own result; the next
// record starts without the mark.
TEST_F(LineComposer, BackwordOverlapAsksForTheShrinkOnce) {
  CStdItem* item = Item("", "SIZE=30,10\nBACKWORDOVERLAP=D,2\n");
  int sides = 0;
  double gap = 0;
  ASSERT_TRUE(item->GetBackOverlap(&sides, &gap));
  EXPECT_EQ(sides, CStdItem::kOverlapD);
  EXPECT_EQ(gap, 2.0);
  const auto fit = [&](const char* value) {
    item->SetValue(value);
    double size[2] = {30, 10};
    int pos = 0;
    return item->CheckFit(size, &pos);
  };
  EXPECT_EQ(fit("あいう"), 2000);
  EXPECT_EQ(fit(""), 2000);
  item->SetOverlapDone();
  EXPECT_FALSE(item->GetBackOverlap(&sides, &gap));
  EXPECT_EQ(fit("あいう"), 10);
  EXPECT_EQ(fit("あいうえおかきくけこさしすせそたちつてと"), 2);
  item->ResetState(0);
  EXPECT_EQ(fit("あいう"), 2000);
  EXPECT_EQ(Log(), "");
}

TEST_F(LineComposer, BlankValueFitsAsNothingToLayOut) {
  CStdItem* item = Item("", "SIZE=30,10\n");
  for (const char* v : {"", " "}) {
    item->SetValue(v);
    double size[2] = {30, 10};
    int pos = 0;
    EXPECT_EQ(item->CheckFit(size, &pos), 10) << v;
  }
}

}  // namespace
