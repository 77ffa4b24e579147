// Record-wide font and colour overrides of a pattern, and the operations
// over all entries that block items and the running head use.
#include <gtest/gtest.h>

#include "geometry/cmyk_color.h"
#include "layout/pattern/pattern_fixture.h"
#include "neworder/chg_info.h"
#include "pagefile/out_file_vusk.h"

using namespace pattern_test;

namespace {

// Fixture whose every test shares one pattern of six resolved entries (src, a, b, fig, back, bcol)
// and a page file written to a string; src is listed first, so it is the entry GetHeadValue reads.
class PatternOverrideTest : public PatternTest {
 protected:
  // The colour mode is global and an RGB override sets it to 1, so it is saved here, forced to 0
  // and restored in TearDown; otherwise one test's mode would carry into the next.
  void SetUp() override {
    PatternTest::SetUp();
    savedColorMode_ = g_nColorMode;
    g_nColorMode = 0;
    // String mode keeps the page-file lines in memory, so PageText can compare them without a
    // file.
    g_OutFile.SetStrMode(1);
    g_OutFile.OpenWrite("page");
    Template("T");
    Template("FIG", [](TestItem&) {});
    // FIG is registered as a CAD item, so the overrides treat it as a placed figure rather than a
    // text item.
    registry.kinds["FIG"] = kKindCadItem;
    Lines(pattern, {"ITEMSET=src,T", "ITEMSET=a,T", "ITEMSET=b,T", "ITEMSET=fig,FIG",
                    "ITEMSET=back,T", "ITEMSET=bcol,T"});
    ASSERT_EQ(Resolve(pattern), 0);
  }
  void TearDown() override {
    g_OutFile.Close();
    g_OutFile.SetStrMode(0);
    g_nColorMode = savedColorMode_;
    PatternTest::TearDown();
  }
  std::string PageText() {
    // Flush first; without it, buffered lines would be missing from the string.
    g_OutFile.Flush();
    std::string s;
    g_OutFile.GetStr(s);
    return s;
  }
  TestItem* I(const char* name) { return ItemOf(pattern, name); }
  // Runs only the fitting step, where the overrides are applied; nothing is written, so the tests
  // check fonts and colours and the colour line alone.
  int Fit() { return pattern.FitItems(&block); }

  CdbItemPtrn pattern;
  int16_t savedColorMode_ = 0;
};

}  // namespace

TEST_F(PatternOverrideTest, AllFontGivesEveryItemTheRecordsFont) {
  g_PrgMode.m_pszAllFont = "src";
  I("src")->value = "MinchoB";
  ASSERT_EQ(Fit(), 0);
  for (const char* n : {"src", "a", "b", "fig", "back"}) EXPECT_EQ(I(n)->font, "MinchoB") << n;

  // "NON" and an empty value change no font.
  for (const char* v : {"NON", ""}) {
    // Fonts from the previous fit are cleared, so an empty font afterwards shows that this fit set
    // nothing.
    for (const char* n : {"a", "b"}) I(n)->font.clear();
    I("src")->value = v;
    ASSERT_EQ(Fit(), 0);
    EXPECT_EQ(I("a")->font, "") << v;
  }
  EXPECT_EQ(PageText(), "");  // fonts write no page-file line

  // An item whose font the host keeps (FONTNAME) is passed over.
  g_ChgInfo.Set("b", "FONTNAME", "Kept", ChgValueForm::kText);
  I("b")->font.clear();
  I("src")->value = "Gothic";
  ASSERT_EQ(Fit(), 0);
  // The change info is global, so it is reset straight after the fit, before any check that could
  // stop the test.
  g_ChgInfo.Reset();
  EXPECT_EQ(I("a")->font, "Gothic");
  EXPECT_EQ(I("b")->font, "");
}

TEST_F(PatternOverrideTest, SpcFontAndFontChgReachTheirTargets) {
  g_PrgMode.m_pszSpcFont = "src";
  g_PrgMode.m_pszSpcFontItem[0] = "a";
  g_PrgMode.m_pszSpcFontItem[1] = "b";
  // FONTCHG pairs the sources and targets by index: back goes to fig, and bcol goes to nowhere;
  // m_nFontChg gives the number of pairs.
  g_PrgMode.m_pszFontChgSrc = {"back", "bcol"};
  g_PrgMode.m_pszFontChgItem = {"fig", "nowhere"};  // a missing target is passed over
  g_PrgMode.m_nFontChg = 2;
  I("src")->value = "Gothic";
  I("back")->value = "Kyokasho";
  I("bcol")->value = "Other";
  ASSERT_EQ(Fit(), 0);
  EXPECT_EQ(I("a")->font, "Gothic");
  EXPECT_EQ(I("b")->font, "Gothic");
  EXPECT_EQ(I("src")->font, "");
  EXPECT_EQ(I("fig")->font, "Kyokasho");
  EXPECT_EQ(Log(), "");
}

TEST_F(PatternOverrideTest, MissingFontItemsAreReportedAndEndTheFontOverrides) {
  struct Case {
    const char* allFont;
    const char* spcFont;
    const char* spcTarget;
    const char* missing;
  } cases[] = {
      {"nofont", "", "", "nofont"},
      {"", "nospc", "a", "nospc"},
      {"", "src", "notarget", "notarget"},
  };
  // Record number 2 appears in each expected report; the warning path exists only to prove that
  // nothing is written there.
  g_ErrLog.m_Recnum = 2;
  g_ErrLog.SetWarnPath("warn.log");
  std::string expected;
  for (const Case& c : cases) {
    g_PrgMode.m_pszAllFont = c.allFont;
    g_PrgMode.m_pszSpcFont = c.spcFont;
    g_PrgMode.m_pszSpcFontItem[0] = c.spcTarget;
    // A valid FONTCHG pair follows each missing name; b keeping no font shows that the report
    // stops every later font override.
    g_PrgMode.m_pszFontChgSrc = {"src"};
    g_PrgMode.m_pszFontChgItem = {"b"};
    g_PrgMode.m_nFontChg = 1;
    I("src")->value = "F";
    I("b")->font.clear();
    // The report does not change the fit's result.
    EXPECT_EQ(Fit(), 0) << c.missing;
    EXPECT_EQ(I("b")->font, "") << c.missing;  // FONTCHG is not reached
    expected += runtest::Cp932("［実行エラー］レコード番号:2, Font Item Name : :") + c.missing + "\r\n";
  }
  EXPECT_EQ(Log(), expected);
  // Not a warning (level -99): the warning log would get it for every record.
  EXPECT_FALSE(std::filesystem::exists("warn.log"));
}

TEST_F(PatternOverrideTest, BackColorWithRgbSwitchesTheRunToRgb) {
  g_PrgMode.m_pszBackColor = "bcol";
  g_PrgMode.m_pszBackItem = "back";
  g_PrgMode.m_pszAllColor = "src";
  // The rgb prefix switches the run to RGB and is stripped, so back receives 10,20,30.
  I("bcol")->value = "rgb10,20,30";
  I("src")->value = "0,100,0,0";
  ASSERT_EQ(Fit(), 0);
  EXPECT_EQ(g_nColorMode, 1);
  EXPECT_EQ(I("back")->color, "10,20,30");
  // ALLCOLOR colours the text items but not the BACKCOLOR and BACKITEM
  // entries, nor the placed figure.
  EXPECT_EQ(I("a")->color, "0,100,0,0");
  EXPECT_EQ(I("src")->color, "0,100,0,0");
  EXPECT_EQ(I("bcol")->color, "");
  EXPECT_EQ(I("fig")->color, "");
  EXPECT_EQ(PageText(), "<HD RGB=1>\r\n");
}

TEST_F(PatternOverrideTest, ColourLineFollowsTheModeAndIsLeftOutAfterAMissingItem) {
  g_PrgMode.m_pszAllColor = "src";
  // An empty ALLCOLOR value colours nothing, but the colour-mode line is still written.
  I("src")->value = "";
  ASSERT_EQ(Fit(), 0);
  EXPECT_EQ(I("a")->color, "");
  EXPECT_EQ(PageText(), "<HD RGB=0>\r\n");

  g_ErrLog.m_Recnum = 3;
  g_ErrLog.SetWarnPath("warn.log");
  g_PrgMode.m_pszBackColor = "bcol";
  // BACKITEM names no entry, so the second fit is logged and writes no further colour line.
  g_PrgMode.m_pszBackItem = "gone";
  I("bcol")->value = "RGB1,2,3";
  ASSERT_EQ(Fit(), 0);
  EXPECT_EQ(PageText(), "<HD RGB=0>\r\n");  // no second line
  EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:3, Color Item Name : :gone\r\n"));
  EXPECT_FALSE(std::filesystem::exists("warn.log"));
}

TEST_F(PatternOverrideTest, OverridesAreNotAppliedInsideABlockItem) {
  struct BlockItemKind : TestItem {
    using TestItem::TestItem;
    // A parent that reports itself as a block item is all it takes to make FitItems skip the
    // overrides.
    int IsBlockItem() override { return 1; }
  } parent(&events, "bi", kKindBlockItem);
  pattern.SetParent(&parent);
  g_PrgMode.m_pszAllFont = "src";
  I("src")->value = "F";
  ASSERT_EQ(Fit(), 0);
  EXPECT_EQ(I("a")->font, "");
  // The shared block is put back as parent for the rest of the fixture.
  pattern.SetParent(&block);
}

TEST_F(PatternOverrideTest, OperationsOverAllEntries) {
  const struct {
    const char* name;
    double x, w, h;
    const char* value;
  } items[] = {
      {"src", 0, 10, 5, "v"}, {"a", 20, 4, 6, ""}, {"b", 30, 6, 2, " "},
      {"fig", 40, 8, 3, "f.eps"}, {"back", 50, 1, 1, "x"}, {"bcol", 60, 2, 9, ""},
  };
  // Every item is placed at y 1; only src, fig and back have values that are not blank (b's single
  // space counts as blank).
  for (const auto& it : items) {
    TestItem* i = I(it.name);
    i->Place(it.x, 1.0, it.w, it.h);
    i->value = it.value;
  }
  ASSERT_EQ(pattern.Layout(&block, nullptr), 0);

  // Totals of the items with a value: src, fig and back.
  double total = 0.0;
  int count = 0, vertical = -1;
  pattern.SumSizes(&total, &count, &vertical);
  // The total is the widths of the valued items: 10 + 8 + 1 = 19.
  EXPECT_DOUBLE_EQ(total, 19.0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(vertical, 0);

  // Each valued item moves by the gap times its index among the valued items: src by 0, fig 40→42,
  // back 50→54.
  pattern.SpreadItems(2.0, 0);
  CDblPoint pos;
  I("fig")->GetCurPos(&pos);
  EXPECT_DOUBLE_EQ(pos.x, 42.0);  // second item with a value
  I("back")->GetCurPos(&pos);
  EXPECT_DOUBLE_EQ(pos.x, 54.0);
  I("a")->GetCurPos(&pos);
  EXPECT_DOUBLE_EQ(pos.x, 20.0);  // blank: not moved
  pattern.GetFirstItemPos(&pos);
  EXPECT_DOUBLE_EQ(pos.x, 0.0);

  EXPECT_EQ(pattern.AllValuesBlank(), 0);
  for (const char* n : {"src", "fig", "back"}) I(n)->SetBoxFlag(1);
  EXPECT_EQ(pattern.AllValuesBlank(), 1);

  // Box-flagged entries leave the extent, except the ruby entries.
  CDblPoint min(1000, 1000), max(-1000, -1000);
  // With src, fig and back flagged, a's left edge gives min.x 20 and bcol gives max.x 60+2 = 62
  // and max.y 1+9 = 10.
  pattern.GetItemsExtent(&min, &max);
  EXPECT_DOUBLE_EQ(min.x, 20.0);
  EXPECT_DOUBLE_EQ(max.x, 62.0);
  EXPECT_DOUBLE_EQ(max.y, 10.0);

  for (const char* n : {"src", "fig", "back"}) I(n)->SetBoxFlag(0);
  pattern.MarkDummyEntries();
  EXPECT_EQ(I("a")->GetBoxFlag(), 0);
  CdbItemPtrn dummies;
  Lines(dummies, {"ITEMSET=@DUMMY,T", "ITEMSET=,T", "ITEMSET=real,T"});
  ASSERT_EQ(Resolve(dummies), 0);
  // The entries named @DUMMY or left empty are flagged; real is not, just as a was not above.
  dummies.MarkDummyEntries();
  EXPECT_EQ(dummies.GetItems()->GetItem()->GetBoxFlag(), 1);
  EXPECT_EQ(dummies.GetItems()->Next()->GetItem()->GetBoxFlag(), 1);
  EXPECT_EQ(dummies.GetItems()->Next()->Next()->GetItem()->GetBoxFlag(), 0);
  // Box-flagged items are neither fitted nor written... but still reset.
  Events();
  ASSERT_EQ(dummies.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"fit:T=0", "fit:T=0", "fit:T=0", "out:T"}));

  I("a")->value = "7";
  // src still holds "v", so 0 comes back; a's value is never read.
  EXPECT_EQ(pattern.GetHeadValue(), 0);  // the head entry is src
  I("src")->value = "3";
  EXPECT_EQ(pattern.GetHeadValue(), 3);
}
