// Whole page files through OrlathMain4 with text styles: the test's text
// item (styled_test_item.h) measures its value with its style, reduces
// through it and writes the style's tags and one text line, on a
// definition read by the engine's reader (tests/data/text/styles.def).
#include "layout/text/styled_test_item.h"
#include "support/golden_pages.h"

using runtest::ReadFile;

namespace {

class StyledPage : public pagerun::GoldenPages {
 protected:
  StyledPage() : GoldenPages("text") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"styles.def", "styles.csv", "fonts.tbl"});
  }
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    GoldenPages::TearDown();
  }
  styled::HookScope hook;
};

}  // namespace

// The page states tags only where they change (the writer states them anew
// for each block; within a block the second S1 text of the last record has
// none, the note of the third record no size); reductions show as smaller
// sizes and rates, the punctuation step as YAKUH=1; every record starts
// from the defined style. By record (styles.csv):
//   1 fits at 5 mm; 2 condensed to 0.7; 3 at 4 mm and 0.7, with its note
//   set vertically in S2; 4 and 5 exhaust the style (reported, set at the
//   last step: 3 mm, the CSIZE limit, with half-width punctuation; a size
//   step past the limit is not taken, so 4 no longer fits at 2.5 mm);
//   6 back at 5 mm, its punctuation switch stated off again after the
//   blocks that set it; 7 FLAG X: T_NAME2 with its inline style stands in,
//   the switch stated off after the note of record 6;
//   8 KIND B: T_NOTE2 stands in for the note.
TEST_F(StyledPage, StylesReduceAndSwitchOnTheWholePage) {
  ASSERT_EQ(Main4("styles.def", "styles.csv"), 0) << Log();
  const std::string page = ReadFile("P001.utf");
  EXPECT_EQ(page, Fixture("styles_p001.utf"));
  // The fourth and fifth names do not fit even after every step: reported,
  // and set at the last size.
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:4, DBITEM:NAME, ITEMDEF:T_NAME, "
                                   "STYLE:S1, 項目値:（株）「本社」、（支店）。（東）") +
                       "\r\n" +
                       runtest::Cp932("［項目オーバーフロー］レコード番号:5, DBITEM:NAME, ITEMDEF:T_NAME, "
                                      "STYLE:S1, 項目値:一二三四五六七八九十一二三四五六") +
                       "\r\n");
}
