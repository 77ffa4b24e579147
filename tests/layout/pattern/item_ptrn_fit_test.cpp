// Laying a record out with a pattern: the order in which items are fitted
// and written, style reductions, groups, overlap shrinks, overflow reports
// and the codes that end an attempt.
#include <gtest/gtest.h>

#include "layout/pattern/pattern_fixture.h"

using namespace pattern_test;
using Strings = std::vector<std::string>;

namespace {

class PatternFitTest : public PatternTest {
 protected:
  // Builds and resolves a pattern; the events of the resolve are dropped.
  void Build(CdbItemPtrn& pattern, const Strings& lines) {
    Lines(pattern, lines);
    ASSERT_EQ(Resolve(pattern), 0);
    Events();
  }
};

}  // namespace

TEST_F(PatternFitTest, ItemsAreFittedInListOrderThenWritten) {
  Template("T");
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,T", "ITEMSET=b,T", "ITEMSET=c,T"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "fit:T=0", "fit:T=0", "out:T", "out:T", "out:T"}));

  // Measuring only (VuskInit / VuskMain): fitted, nothing written.
  g_PrgMode.m_cVuskMode = 1;
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "fit:T=0", "fit:T=0"}));
}

TEST_F(PatternFitTest, AnItemIsReducedUntilItFits) {
  Template("T");
  Template("BIG", [](TestItem& i) {
    i.needSteps = 2;
    i.maxSteps = 5;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,T", "ITEMSET=b,BIG", "ITEMSET=c,T"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "fit:BIG=0", "reduce:BIG=1", "fit:BIG=1", "reduce:BIG=2",
                               "fit:BIG=2", "fit:T=0", "out:T", "out:BIG", "out:T"}));
  // The next record starts from the defined style again.
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events()[1], "fit:BIG=0");
}

TEST_F(PatternFitTest, AnItemWithoutStepsLeftEndsTheAttempt) {
  struct Case {
    const char* name;
    bool nextPattern;
    int errMode;
    bool fitsUnderMark;
    int result;
    bool logged;
  } cases[] = {
      {"another pattern to try", true, 0, false, 500, false},
      {"last pattern, ERRMODE 0", false, 0, false, -99, true},
      {"last pattern, ERRMODE 1", false, 1, false, -200, true},
      {"last pattern, ERRMODE 1000, set under the mark", false, 1000, true, 0, true},
      {"last pattern, ERRMODE 1000, too big even so", false, 1000, false, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Template("BIG", [&c](TestItem& i) {
      i.needSteps = 3;
      i.maxSteps = 1;
      i.fitsUnderMark = c.fitsUnderMark;
    });
    CdbItemPtrn pattern;
    Build(pattern, {"ITEMSET=a,BIG"});
    block.nextPattern = c.nextPattern;
    g_ErrLog.m_nErrMode = c.errMode;
    g_ErrLog.m_Recnum = 4;
    std::filesystem::remove("ERR_u.LOG");
    EXPECT_EQ(pattern.Layout(&block, nullptr), c.result);
    const std::string log = Log();
    EXPECT_EQ(!log.empty(), c.logged) << log;
    if (c.logged) {
      EXPECT_EQ(log, runtest::Cp932("［項目オーバーフロー］レコード番号:4, DBITEM:a, "
                                    "ITEMDEF:BIG, STYLE:, 項目値:\r\n"));
    }
  }
}

TEST_F(PatternFitTest, RetriesEndForAnItemThatAlwaysClaimsAStep) {
  // ReduceSize answering 0 for ever (the default of the object core) must
  // not keep the fit going round.
  Template("STUCK", [](TestItem& i) {
    i.needSteps = 1;
    i.endlessSteps = true;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,STUCK"});
  block.nextPattern = true;
  EXPECT_EQ(pattern.Layout(&block, nullptr), 500);
  EXPECT_LE(ItemOf(pattern, "a")->fitCalls, CdbItemPtrn::kMaxFitRetries + 2);

  // The same for a group whose members always claim a step.
  CdbItemPtrn grouped;
  Build(grouped, {"GROUP=1,2", "ITEMSET=a,STUCK,1,1"});
  EXPECT_EQ(grouped.Layout(&block, nullptr), 500);
}

TEST_F(PatternFitTest, RetriesAreCountedForEachEntry) {
  // 101 items that need 10 reductions each take 1010 retries in all: more
  // than one entry may take, none too many for its own.
  Template("TEN", [](TestItem& i) {
    i.needSteps = 10;
    i.maxSteps = 20;
  });
  CdbItemPtrn pattern;
  Strings lines;
  for (int k = 0; k < 101; ++k) lines.push_back("ITEMSET=i" + std::to_string(k) + ",TEN");
  Build(pattern, lines);
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Log(), "");
  for (const char* name : {"i0", "i50", "i100"}) EXPECT_EQ(ItemOf(pattern, name)->steps, 10) << name;
}

TEST_F(PatternFitTest, OverflowReportQuotesStyleAndTheFirst50BytesOfTheValue) {
  // 20 three-byte characters: the cut falls inside the 17th.
  std::string value;
  for (int i = 0; i < 20; ++i) value += "あ";
  Template("BIG", [&value](TestItem& i) {
    i.needSteps = 1;
    i.styleName = "ST1";
    i.value = value;
  });
  Template("PHOTO", [](TestItem& i) { i.needSteps = 1; });
  registry.kinds["PHOTO"] = kKindPhotoItem;
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,BIG"});
  g_ErrLog.m_Recnum = 1;
  EXPECT_EQ(pattern.Layout(&block, nullptr), -99);
  CdbItemPtrn photo;
  Build(photo, {"ITEMSET=p,PHOTO"});
  block.nextPattern = true;  // only text items leave the record to the next pattern
  EXPECT_EQ(photo.Layout(&block, nullptr), -99);
  EXPECT_EQ(Log(), runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:a, ITEMDEF:BIG, "
                                  "STYLE:ST1, 項目値:" + value.substr(0, 48) + "\r\n" +
                                  "［項目オーバーフロー］レコード番号:1, DBITEM:p, ITEMDEF:PHOTO\r\n"));
}

TEST_F(PatternFitTest, ErrorsKeepTheirCodes) {
  struct Case {
    int fitError;
    int outputResult;
    int result;
  } cases[] = {
      {-1120, 0, -1120},  // write error while fitting
      {-1110, 0, -1110},  // open error
      {-3, 0, -3},
      {0, -1120, -1120},  // write error while writing
  };
  for (const Case& c : cases) {
    Template("T", [&c](TestItem& i) {
      i.fitError = c.fitError;
      i.outputResult = c.outputResult;
    });
    CdbItemPtrn pattern;
    Build(pattern, {"ITEMSET=a,T"});
    block.nextPattern = true;
    EXPECT_EQ(pattern.Layout(&block, nullptr), c.result) << c.fitError << "/" << c.outputResult;
  }
}

TEST_F(PatternFitTest, GroupOfModeAllShrinksTogetherFromItsHead) {
  Template("T");
  Template("G1", [](TestItem& i) { i.maxSteps = 5; });
  Template("G2", [](TestItem& i) {
    i.needSteps = 2;
    i.maxSteps = 5;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"GROUP=1,3", "ITEMSET=a,T", "ITEMSET=g1,G1,1,1", "ITEMSET=g2,G2,1,2"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "fit:G1=0", "fit:G2=0",
                               "reduce:G1=1", "reduce:G2=1", "fit:G1=1", "fit:G2=1",
                               "reduce:G1=2", "reduce:G2=2", "fit:G1=2", "fit:G2=2",
                               "out:T", "out:G1", "out:G2"}));
}

TEST_F(PatternFitTest, GroupOfModeAllStopsAtItsSmallestMember) {
  Template("G1", [](TestItem& i) { i.maxSteps = 0; });  // already at its smallest
  Template("G2", [](TestItem& i) {
    i.needSteps = 1;
    i.maxSteps = 5;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"GROUP=1,3", "ITEMSET=g1,G1,1,1", "ITEMSET=g2,G2,1,2"});
  block.nextPattern = true;
  EXPECT_EQ(pattern.Layout(&block, nullptr), 500);
  EXPECT_EQ(Events(), (Strings{"fit:G1=0", "fit:G2=0", "reduce:G1=none"}));
}

TEST_F(PatternFitTest, GroupOfModeAnyGoesOnWhileOneMemberShrinks) {
  Template("G1", [](TestItem& i) { i.maxSteps = 0; });
  Template("G2", [](TestItem& i) {
    i.needSteps = 2;
    i.maxSteps = 5;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"GROUP=1,2", "ITEMSET=g1,G1,1,1", "ITEMSET=g2,G2,1,2"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:G1=0", "fit:G2=0", "reduce:G1=none", "reduce:G2=1",
                               "fit:G1=0", "fit:G2=1", "reduce:G1=none", "reduce:G2=2",
                               "fit:G1=0", "fit:G2=2", "out:G1", "out:G2"}));

  // When no member can shrink any more, the attempt ends.
  CdbItemPtrn stuck;
  Template("G3", [](TestItem& i) {
    i.needSteps = 9;
    i.maxSteps = 1;
  });
  Build(stuck, {"GROUP=1,2", "ITEMSET=g1,G1,1,1", "ITEMSET=g3,G3,1,2"});
  block.nextPattern = true;
  EXPECT_EQ(stuck.Layout(&block, nullptr), 500);
}

TEST_F(PatternFitTest, GroupModeComesFromTheGroupLine) {
  // The fourth token of ITEMSET is the entry's position in its group, not a
  // mode: the "any" group of the GROUP line decides.
  Template("G1", [](TestItem& i) { i.maxSteps = 0; });
  Template("G2", [](TestItem& i) {
    i.needSteps = 1;
    i.maxSteps = 1;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"GROUP=4,2", "ITEMSET=g1,G1,4,1", "ITEMSET=g2,G2,4,3"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
}

TEST_F(PatternFitTest, ClonedPatternKeepsItsGroups) {
  Template("G1", [](TestItem& i) { i.maxSteps = 5; });
  Template("G2", [](TestItem& i) {
    i.needSteps = 1;
    i.maxSteps = 5;
  });
  CdbItemPtrn pattern;
  Lines(pattern, {"NAME=P", "GROUP=1,3", "GROUP=2,2", "ITEMSET=g1,G1,1,1", "ITEMSET=g2,G2,1,2",
                  "HITEMSET=h,G1"});
  std::unique_ptr<CdbDefBase> copy(pattern.Clone());
  auto* clone = dynamic_cast<CdbItemPtrn*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &pattern);
  EXPECT_EQ(clone->GetKind(), kKindItemPtrn);
  CatGroupList* g = clone->GetGroups();
  ASSERT_NE(g->Next(), nullptr);
  EXPECT_EQ(g->GetGroup(), 1);
  EXPECT_EQ(g->GetMode(), 3);
  EXPECT_EQ(g->Next()->GetGroup(), 2);
  EXPECT_EQ(g->Next()->GetMode(), 2);
  CatItemList* e = clone->GetItems();
  EXPECT_EQ(e->GetDbName(), "g1");
  EXPECT_EQ(e->Next()->GetGroupPos(), 2);
  EXPECT_EQ(e->Next()->Next()->GetFlags(), 0x8001u);
  EXPECT_EQ(e->GetItem(), nullptr);  // the clone resolves its own items

  ASSERT_EQ(clone->SetDefPtr(&registry, &block, nullptr), -1);  // group 2 has no head
  CdbItemPtrn one;
  Lines(one, {"GROUP=1,3", "ITEMSET=g1,G1,1,1", "ITEMSET=g2,G2,1,2"});
  std::unique_ptr<CdbDefBase> copy2(one.Clone());
  auto* clone2 = dynamic_cast<CdbItemPtrn*>(copy2.get());
  ASSERT_EQ(clone2->SetDefPtr(&registry, &block, nullptr), 0);
  Events();
  EXPECT_EQ(clone2->Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:G1=0", "fit:G2=0", "reduce:G1=1", "reduce:G2=1", "fit:G1=1",
                               "fit:G2=1", "out:G1", "out:G2"}));
}

TEST_F(PatternFitTest, GroupLines) {
  struct Case {
    const char* line;
    int group;
    int mode;
  } cases[] = {
      {"GROUP=1,3", 1, 3},
      {"GROUP=7,2", 7, 2},
      {"GROUP=0,2", 255, 0},    // number 0 is kept as 255, the mode stays unset
      {"GROUP=256,3", 255, 0},  // 0 as an 8-bit value
  };
  CdbItemPtrn pattern;
  for (const Case& c : cases) Line(pattern, c.line);
  CatGroupList* node = pattern.GetGroups();
  for (const Case& c : cases) {
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetGroup(), c.group) << c.line;
    EXPECT_EQ(node->GetMode(), c.mode) << c.line;
    node = node->Next();
  }
  EXPECT_EQ(node, nullptr);
}

TEST_F(PatternFitTest, OverlapShrinkIsForThisRecordOnly) {
  // b lies on a (its top at y 15, a's top at y 10) and may not cover it:
  // it shrinks from its top base point by the overlap less the gap.
  Template("A", [](TestItem& i) { i.Place(0, 0, 10, 10); });
  Template("B", [](TestItem& i) {
    i.Place(0, 15, 10, 10);
    i.SetVAlign('T');
    i.overlapSides = 1;
    i.overlapGap = 1.0;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,A", "ITEMSET=b,B"});
  TestItem* b = ItemOf(pattern, "b");
  ASSERT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_TRUE(b->overlapDone);
  EXPECT_DOUBLE_EQ(b->CurrentSize().y, 4.0);
  EXPECT_DOUBLE_EQ(b->DefinedSize().y, 4.0);
  EXPECT_DOUBLE_EQ(b->CurrentSize().x, 10.0);

  // The next record starts from the defined height of the definition.
  b->overlapSides = 0;
  ASSERT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_DOUBLE_EQ(b->DefinedSize().y, 10.0);
  EXPECT_DOUBLE_EQ(b->CurrentSize().y, 10.0);
}

TEST_F(PatternFitTest, OverlapThatCannotShrinkIsAnOverflow) {
  // b reaches below a's bottom on the side it may not cover.
  Template("A", [](TestItem& i) { i.Place(0, 5, 10, 10); });
  Template("B", [](TestItem& i) {
    i.Place(0, 0, 10, 10);
    i.overlapSides = 1;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,A", "ITEMSET=b,B"});
  block.nextPattern = true;
  EXPECT_EQ(pattern.Layout(&block, nullptr), 500);
  block.nextPattern = false;
  EXPECT_EQ(pattern.Layout(&block, nullptr), -99);

  // No earlier item in the way: the overlap is marked tested and the fit
  // goes on.
  CdbItemPtrn alone;
  Build(alone, {"ITEMSET=b,B"});
  EXPECT_EQ(alone.Layout(&block, nullptr), 0);
  EXPECT_TRUE(ItemOf(alone, "b")->overlapDone);
}

TEST_F(PatternFitTest, HiddenEntriesOnlyInTheRunningHead) {
  Template("T");
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,T", "HITEMSET=h,T"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "out:T"}));
  pattern.ToggleHidden();
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
  EXPECT_EQ(Events(), (Strings{"fit:T=0", "out:T"}));
  EXPECT_FALSE(pattern.GetItems()->Next()->IsHidden());
  EXPECT_TRUE(pattern.GetItems()->IsHidden());
}

TEST_F(PatternFitTest, OverlapCheckOfAnAreaFailsTheAttempt) {
  TestItem other(&events, "o");
  other.Place(0, 0, 10, 10);
  other.SetCurPos(CDblPoint(0, 0));
  CDblPoint size(10, 10);
  other.SetCurSize(&size);
  Template("T", [&other](TestItem& i) {
    i.Place(5, 5, 10, 10);
    i.overlapTarget = &other;
  });
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,T"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), 500);
  EXPECT_EQ(Events(), (Strings{"fit:T=0"}));
  // Box-flagged items are not checked.
  pattern.GetItems()->GetItem()->SetBoxFlag(1);
  EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
}

TEST_F(PatternFitTest, InteractiveModeGivesUpAnEntryThatKeepsOverflowing) {
  Template("BIG", [](TestItem& i) {
    i.needSteps = 5;
    i.maxSteps = 1;
  });
  Template("T");
  for (bool nextPattern : {false, true}) {
    SCOPED_TRACE(nextPattern);
    g_PrgMode.m_cDqvMode = 1;
    g_ErrLog.m_nErrMode = 1000;
    CdbItemPtrn pattern;
    Build(pattern, {"ITEMSET=a,BIG", "ITEMSET=b,T"});
    block.nextPattern = nextPattern;
    EXPECT_EQ(pattern.Layout(&block, nullptr), 0);
    EXPECT_EQ(Events(), (Strings{"fit:BIG=0", "reduce:BIG=1", "fit:BIG=1", "reduce:BIG=none",
                                 "fit:T=0", "out:BIG", "out:T"}));
  }
  // An error from the report still ends the attempt.
  g_ErrLog.m_nErrMode = 0;
  block.nextPattern = false;
  CdbItemPtrn pattern;
  Build(pattern, {"ITEMSET=a,BIG", "ITEMSET=b,T"});
  EXPECT_EQ(pattern.Layout(&block, nullptr), -99);
}
