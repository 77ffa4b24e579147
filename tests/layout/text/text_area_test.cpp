// Text areas: taking over an area definition (AREAREF), copies, the start
// in the common area (XREL, YREL, AREAOFST), and the multi-column setting
// (MCOL) they read, copy and reset.
#include "layout/area/area_fixture.h"
#include "layout/area/multi_column.h"

using area_test::AreaTest;
using area_test::TestTextItem;
using runtest::Cp932;

namespace {

std::string Pt(const CDblPoint& p) { return DblToStr(p.x, 2) + "," + DblToStr(p.y, 2); }

// MCOL lines read by a text area through the parser.
class McolTest : public AreaTest {
 protected:
  CMultiColumn* Mcol(const std::string& line) {
    Read("<TAREADEF\nNAME=T\n" + line + "\n>\n");
    auto* t = Def<CdbTextArea>("T");
    return t ? t->GetMultiColumn() : nullptr;
  }
};

TEST_F(McolTest, PitchIsWidthAndGapOrTheSecondValueWithP) {
  CMultiColumn* m = Mcol("MCOL=3,40,5,L");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetCount(), 3);
  EXPECT_EQ(m->GetPitch(), 45.0);
  EXPECT_EQ(m->GetColumnWidth(), 40.0);
  EXPECT_EQ(m->GetFirstOffset().IsZero(), true);
  m = Mcol("MCOL=3,45,5,P");
  EXPECT_EQ(m->GetPitch(), 45.0);
  EXPECT_EQ(m->GetColumnWidth(), 40.0);
  EXPECT_EQ(m->GetDirection(), 'P');
  // Expressions, and the first column's offset from the fifth and sixth.
  m = Mcol("MCOL=2,10*4,2+3,L,1+2,4");
  EXPECT_EQ(m->GetPitch(), 45.0);
  EXPECT_EQ(Pt(m->GetFirstOffset()), "3,4");
  EXPECT_EQ(Log(), "");
}

TEST_F(McolTest, FirstColumnOfAFreshRecordLosesTheOffset) {
  CMultiColumn* m = Mcol("MCOL=2,40,5,L,3,4");
  const CdbBox* item = Def("T");
  m->Reset(0);
  CDblPoint size(50, 60);
  m->AdjustSize(item, &size);
  EXPECT_EQ(Pt(size), "47,56");
  // The second column: the box recorded there, for its item only.
  m->NextColumn();
  m->Record(item, CDblPoint(30, 8), CDblPoint(40, 20));
  size = CDblPoint(50, 60);
  m->AdjustSize(item, &size);
  EXPECT_EQ(Pt(size), "40,20");
  CdbBox other;
  size = CDblPoint(50, 60);
  m->AdjustSize(&other, &size);
  EXPECT_EQ(Pt(size), "50,60");
  // Past the last column it wraps to the first.
  EXPECT_EQ(m->NextColumn(), 1);
  EXPECT_EQ(m->GetCurrent(), 0);
}

TEST_F(McolTest, ResetZeroForgetsEveryColumnResetOneKeepsThem) {
  CMultiColumn* m = Mcol("MCOL=2,40,5,L");
  const CdbBox* item = Def("T");
  m->Reset(0);
  m->Record(item, CDblPoint(30, 8), CDblPoint(40, 20));
  CDblPoint extent;
  EXPECT_TRUE(m->GetTextExtent(item, &extent));
  EXPECT_EQ(Pt(extent), "30,8");
  // The output pass finds what the fitting pass recorded.
  m->Reset(1);
  EXPECT_FALSE(m->IsFresh());
  EXPECT_TRUE(m->GetTextExtent(item, &extent));
  // A new record measures afresh.
  m->Reset(0);
  EXPECT_TRUE(m->IsFresh());
  EXPECT_FALSE(m->GetTextExtent(item, &extent));
  CDblPoint size(50, 60);
  m->NextColumn();
  m->AdjustSize(item, &size);
  EXPECT_EQ(Pt(size), "50,60");
}

// The count sizes nothing: a count below 1 is refused, a large one kept.
TEST_F(McolTest, CountIsKeptWholeAndBelowOneIsRefused) {
  for (const char* line : {"MCOL=0,40,5,L", "MCOL=-3,40,5,L", "MCOL=", "MCOL=X,1,1,L"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Mcol(line), nullptr);
    EXPECT_NE(Log().find(Cp932("MCOL")), std::string::npos);
    std::filesystem::remove("ERR_u.LOG");
  }
  for (int count : {256, 300}) {
    CMultiColumn* m = Mcol("MCOL=" + std::to_string(count) + ",10,1,L");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCount(), count);
    const CdbBox* item = Def("T");
    m->Reset(0);
    for (int i = 0; i < count - 1; ++i) {
      m->Record(item, CDblPoint(i, 0), CDblPoint(i, 1));
      EXPECT_EQ(m->NextColumn(), 0);
    }
    m->Record(item, CDblPoint(count - 1, 0), CDblPoint(count - 1, 1));
    EXPECT_EQ(m->GetCurrent(), count - 1);
    CDblPoint extent;
    EXPECT_TRUE(m->GetTextExtent(item, &extent));
    EXPECT_EQ(extent.x, count - 1.0);
    EXPECT_EQ(m->NextColumn(), 1);
  }
  // A refused line leaves an earlier setting; a second good line replaces it.
  Read("<TAREADEF\nNAME=T\nMCOL=2,40,5,L\nMCOL=0,1,1,L\n>\n");
  EXPECT_EQ(Def<CdbTextArea>("T")->GetMultiColumn()->GetCount(), 2);
  Read("<TAREADEF\nNAME=T\nMCOL=2,40,5,L\nMCOL=4,10,1,P\n>\n");
  EXPECT_EQ(Def<CdbTextArea>("T")->GetMultiColumn()->GetCount(), 4);
}

TEST_F(McolTest, CopyTakesTheSettingNotItsState) {
  CMultiColumn* m = Mcol("MCOL=3,40,5,P,1,2");
  const CdbBox* item = Def("T");
  m->Reset(0);
  m->NextColumn();
  m->Record(item, CDblPoint(1, 1), CDblPoint(2, 2));
  CMultiColumn copy;
  m->CopyTo(&copy);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.GetPitch(), 40.0);
  EXPECT_EQ(copy.GetDirection(), 'P');
  EXPECT_EQ(Pt(copy.GetFirstOffset()), "1,2");
  EXPECT_EQ(copy.GetCurrent(), 0);
  EXPECT_FALSE(copy.IsFresh());
  CDblPoint extent;
  copy.NextColumn();
  EXPECT_FALSE(copy.GetTextExtent(item, &extent));
}

const char kItems[] =
    "<TAREADEF\nNAME=TD\nSIZE=30,8\nXPOS=2,R,PLAIN,R\nYPOS=1,T,P,T\nREFNAME=INNER\nMCOL=2,40,5,L\n"
    "CONTLIMIT=3*4\nAREAOFST=5,6\nSUBSIZE=7,8\nXREL=1,L,B,R\n>\n"
    "<AREADEF\nNAME=AD\nSIZE=12,FREE\nXPOS=4,C,P,C\n>\n"
    "<ITEMDEF\nNAME=T_A\nTYPE=STANDARD\nREFNAME=TD\nSIZE=99,99\n>\n"
    "<ITEMDEF\nNAME=T_B\nTYPE=STANDARD\nREFNAME=TD\n>\n"
    "<ITEMDEF\nNAME=T_C\nTYPE=STANDARD\nREFNAME=AD\nYPOS=-2,T,P,T\n>\n"
    "<ITEMDEF\nNAME=T_P\nTYPE=STANDARD\n>\n"
    "<PATTERNDEF\nNAME=P\nITEMSET=A,T_A\nITEMSET=B,T_B\nITEMSET=C,T_C\nITEMSET=PLAIN,T_P\n>\n";

TEST_F(AreaTest, ItemsTakingADefinitionCopyItsSettingAndKeepTheirOwnName) {
  Read(kItems);
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  auto* def = Def<CdbTextArea>("TD");
  TestTextItem* a = Item(p, "A");
  TestTextItem* b = Item(p, "B");
  // Two items taking one definition each have its multi-column setting as
  // a setting of their own: each goes through the columns for itself.
  ASSERT_NE(def->GetMultiColumn(), nullptr);
  ASSERT_NE(a->GetMultiColumn(), nullptr);
  ASSERT_NE(b->GetMultiColumn(), nullptr);
  EXPECT_NE(a->GetMultiColumn(), def->GetMultiColumn());
  EXPECT_NE(b->GetMultiColumn(), a->GetMultiColumn());
  EXPECT_EQ(a->GetMultiColumn()->GetCount(), 2);
  EXPECT_EQ(b->GetMultiColumn()->GetPitch(), 45.0);
  // The item keeps its name and kind; the definition is not changed.
  EXPECT_STREQ(a->GetNamePtr(), "T_A");
  EXPECT_EQ(a->GetKind() & 0xFFF, kKindStdItem);
  EXPECT_STREQ(def->GetNamePtr(), "TD");
  EXPECT_EQ(def->GetKind(), 0);
  EXPECT_EQ(def->GetParentUnchecked(), nullptr);
  EXPECT_EQ(def->GetRelation(0)->GetRefObj(), nullptr);
  // The relative-area part, the size and CONTLIMIT come from the definition;
  // AREAOFST, SUBSIZE and XREL stay the definition's own.
  CDblPoint size;
  a->GetBaseSize(&size);
  EXPECT_EQ(Pt(size), "30,8");
  EXPECT_EQ(a->GetRelation(0)->GetOffset(), 2.0);
  EXPECT_EQ(a->GetRefTarget(0), Item(p, "PLAIN"));  // resolved in the item's own pattern
  EXPECT_STREQ(a->GetRefName(), "INNER");
  EXPECT_EQ(a->GetContLimit(), 12.0);
  EXPECT_EQ(a->GetSubSize(), nullptr);
  EXPECT_EQ(a->GetCommonRelation(0), nullptr);
  char align[2];
  a->GetAlign(align);
  EXPECT_EQ(std::string(align, 2), "TR");
  // A plain area definition: its relations and sizes, no setting, and the
  // item's own YPOS gives way to nothing the definition lacks.
  TestTextItem* c = Item(p, "C");
  EXPECT_EQ(c->GetMultiColumn(), nullptr);
  EXPECT_EQ(c->GetRelation(1)->GetOffset(), -2.0);
  EXPECT_EQ(c->GetRelation(0)->GetOffset(), 4.0);
  EXPECT_EQ(c->GetFreeY(), CdbBox::kSizeFree);
  // A copy of a text area has a setting of its own and no SUBSIZE.
  std::unique_ptr<CdbDefBase> clone(def->Clone());
  auto* copy = dynamic_cast<CdbTextArea*>(clone.get());
  ASSERT_NE(copy->GetMultiColumn(), nullptr);
  EXPECT_NE(copy->GetMultiColumn(), def->GetMultiColumn());
  EXPECT_EQ(copy->GetMultiColumn()->GetCount(), 2);
  EXPECT_EQ(copy->GetSubSize(), nullptr);
  ASSERT_NE(def->GetSubSize(), nullptr);
  EXPECT_EQ(copy->GetContLimit(), 12.0);
  CDblPoint ofs;
  copy->GetAreaOfst(&ofs);
  EXPECT_EQ(Pt(ofs), "5,6");
  EXPECT_EQ(copy->GetCommonRelation(0)->GetOffset(), 1.0);
  // A cloned item too.
  std::unique_ptr<CdbDefBase> itemClone(a->Clone());
  EXPECT_NE(dynamic_cast<CdbTextArea*>(itemClone.get())->GetMultiColumn(), a->GetMultiColumn());
  // ResetState sets the item's setting back to its first column; the other
  // item's stays where it is.
  CMultiColumn* m = a->GetMultiColumn();
  m->NextColumn();
  b->GetMultiColumn()->NextColumn();
  a->ResetState(0);
  EXPECT_EQ(m->GetCurrent(), 0);
  EXPECT_TRUE(m->IsFresh());
  EXPECT_EQ(b->GetMultiColumn()->GetCurrent(), 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaTest, CommonAreaStartsAfterTheTextOfAnotherItem) {
  Read("<ITEMDEF\nNAME=T_A\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_F\nTYPE=CAD\n>\n"
       "<ITEMDEF\nNAME=T_X\nTYPE=STANDARD\nXREL=2,L,A,R\n>\n"
       "<ITEMDEF\nNAME=T_Y\nTYPE=STANDARD\nYREL=-1,T,A,B\nAREAOFST=0.5,0.25\n>\n"
       "<ITEMDEF\nNAME=T_XY\nTYPE=STANDARD\nXREL=2,L,A,R\nYREL=3,T,A,B\nAREAOFST=1,1\n>\n"
       "<ITEMDEF\nNAME=T_O\nTYPE=STANDARD\nAREAOFST=4,5\n>\n"
       "<ITEMDEF\nNAME=T_P\nTYPE=STANDARD\nXREL=2,L,P,R\nAREAOFST=1,1\n>\n"
       "<ITEMDEF\nNAME=T_FIG\nTYPE=STANDARD\nXREL=2,L,F,R\nYREL=3,T,A,B\n>\n"
       "<ITEMDEF\nNAME=T_N\nTYPE=STANDARD\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,T_A\nITEMSET=F,T_F\nITEMSET=X,T_X\nITEMSET=Y,T_Y\n"
       "ITEMSET=XY,T_XY\nITEMSET=O,T_O\nITEMSET=PP,T_P\nITEMSET=FIG,T_FIG\nITEMSET=N,T_N\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  Item(p, "A")->SetTextSize(CDblPoint(10, 4));
  struct Case {
    const char* item;
    int noOffset;
    int result;
    const char* start;
  } cases[] = {
      {"N", 0, 0, "0,0"},     {"X", 0, 0, "12,0"},   {"X", 1, 0, "10,0"},
      {"Y", 0, 0, "0.5,3.25"}, {"Y", 1, 0, "0.5,4.25"}, {"XY", 0, 0, "13,8"},
      {"O", 0, 0, "4,5"},
      // XREL to P names no item; XREL to a figure has no text to follow.
      {"PP", 0, -1, "1,1"},   {"FIG", 0, -1, "0,7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.noOffset));
    CDblPoint start(-9, -9);
    EXPECT_EQ(Item(p, c.item)->GetCommonPos(&start, c.noOffset, 0), c.result);
    EXPECT_EQ(Pt(start), c.start);
  }
  CDblPoint rel;
  TestTextItem* xy = Item(p, "XY");
  xy->SetTextSize(CDblPoint(20, 6));
  xy->GetTextSizeRel(&rel, 0, 0);
  EXPECT_EQ(Pt(rel), "20,6");
  xy->GetTextSizeRel(&rel, 1, 0);
  EXPECT_EQ(Pt(rel), "6,20");
  xy->GetTextSizeRel(&rel, 0, 1);
  EXPECT_EQ(Pt(rel), "22,9");
  EXPECT_EQ(Log(), "");
}

}  // namespace
