// Relative areas: their definition lines, the resolution of their names and
// its error texts, positions by relations, the blank reset and the offsets
// it leaves, the base-point questions of block items, and copies.
#include <map>
#include <typeinfo>

#include "layout/area/area_fixture.h"
#include "neworder/chg_info.h"

using area_test::AreaTest;
using area_test::Rel;
using area_test::TestTextItem;
using runtest::Cp932;

namespace {

TEST_F(AreaTest, DefinitionLinesBuildTheArea) {
  Read("<AREADEF\nNAME=A\nXPOS=3,R,P,R\nSIZE=20,10\nYPOS=-2,T,B1,M\nREFNAME=X\n"
       "DEPENDITEM=D1\nDEPENDITEM=D2\nOVERLAPCHK=O,1.5,2\nLIMITPOS=L,LIM,C,1+2\n"
       "LIMITPOS=Q,BAD\nLIMITPOS=B\nNEXT\nXPOS=1,L,P,L\nNEXT\nSIZE=5,6\n>\n"
       "<TAREADEF\nNAME=T\nNEXT\n>\n");
  CdbRelArea* a = Def("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetKind(), 0);
  EXPECT_EQ(a->GetAreaType(), 1);
  // The base points come from the relations, whatever the size.
  char align[2];
  a->GetAlign(align);
  EXPECT_EQ(std::string(align, 2), "TR");
  EXPECT_EQ(Rel(a->GetRelation(0)), "3,R,P,R");
  EXPECT_EQ(Rel(a->GetRelation(1)), "-2,T,B1,M");
  EXPECT_STREQ(a->GetRefName(), "X");
  EXPECT_EQ(a->GetDependNames(), (std::vector<std::string>{"D1", "D2"}));
  EXPECT_EQ(a->GetOverlapName(), "O");
  double mx = 0.0, my = 0.0;
  a->GetOverlapMargin(&mx, &my);
  EXPECT_EQ(mx, 1.5);
  EXPECT_EQ(my, 2.0);
  // A side letter other than L, R, T, B is ignored; a side without a name
  // is kept (and skipped when resolving).
  const CLimitPos* limits = a->GetLimitPos();
  ASSERT_NE(limits, nullptr);
  ASSERT_TRUE(limits->GetLimit(CLimitPos::kLeft));
  EXPECT_EQ(limits->GetLimit(CLimitPos::kLeft)->itemName, "LIM");
  EXPECT_EQ(limits->GetLimit(CLimitPos::kLeft)->code, 'C');
  EXPECT_EQ(limits->GetLimit(CLimitPos::kLeft)->offset, 3.0);
  EXPECT_FALSE(limits->GetLimit(CLimitPos::kRight));
  EXPECT_FALSE(limits->GetLimit(CLimitPos::kTop));
  ASSERT_TRUE(limits->GetLimit(CLimitPos::kBottom));
  EXPECT_EQ(limits->GetLimit(CLimitPos::kBottom)->itemName, "");
  // NEXT: the lines after it describe the next area of the chain.
  CdbRelArea* next = a->GetNext();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(typeid(*next), typeid(CdbRelArea));
  EXPECT_EQ(a->GetNextArea(), next);
  EXPECT_EQ(Rel(next->GetRelation(0)), "1,L,P,L");
  ASSERT_NE(next->GetNext(), nullptr);
  CDblPoint size;
  next->GetNext()->GetBaseSize(&size);
  EXPECT_EQ(size.x, 5.0);
  EXPECT_EQ(size.y, 6.0);
  EXPECT_EQ(next->GetNext()->GetNext(), nullptr);
  a->GetBaseSize(&size);
  EXPECT_EQ(size.x, 20.0);
  // A text area continues in text areas.
  auto* t = Def<CdbTextArea>("T");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->GetNext(), nullptr);
  EXPECT_EQ(typeid(*t->GetNext()), typeid(CdbTextArea));
  EXPECT_EQ(Log(), "");
}

// Every name an area resolves, and the report of each one that is missing.
TEST_F(AreaTest, EachUnresolvedNameHasItsReport) {
  struct Case {
    const char* lines;
    int result;
    const char* log;  // without the report's head
  } cases[] = {
      {"XPOS=0,L,NOPE,R", -1, "オブジェクトTAのテキスト位置X参照:NOPE"},
      {"XPOS=0,L,A,R", -1, "オブジェクトTAのテキスト位置X自己参照:A"},
      {"YPOS=0,T,NOPE,B", -1, "オブジェクトTAのテキスト位置Y参照:NOPE"},
      {"YPOS=0,T,A,B", -1, "オブジェクトTAのテキスト位置Ｙ自己参照:A"},
      {"OVERLAPCHK=NOPE,1", -1, "オブジェクトTAの参照項目名:NOPE"},
      {"DEPENDITEM=B\nDEPENDITEM=NOPE", -1, "オブジェクトの従属部品参照:NOPE"},
      {"LIMITPOS=T\nLIMITPOS=R,NOPE,C", -1, "オブジェクトNOPEのテキスト位置X参照:"},
      {"XREL=0,L,NOPE,R", -1, "オブジェクトTAの共通エリアのテキスト位置X参照:NOPE"},
      {"YREL=0,T,NOPE,B", -1, "オブジェクトTAの共通エリアのテキスト位置Y参照:NOPE"},
      // The areas of the NEXT chain have no name of their own.
      {"NEXT\nXPOS=0,L,NOPE,R", -1, "オブジェクトのテキスト位置X参照:NOPE"},
      {"REFNAME=NOAREA", -1210,
       "オブジェクトタイプの0000:NOAREA\r\n［ポインタ設定エラー］\tオブジェクトAのエリア参照中のエリア名:NOAREA"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Read(std::string("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\n") + c.lines +
         "\n>\n<ITEMDEF\nNAME=TB\nTYPE=STANDARD\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\n>\n");
    CdbItemPtrn* p = Pattern("P");
    EXPECT_EQ(Resolve(p), c.result);
    const std::string expected =
        *c.log ? Cp932(std::string("［ポインタ設定エラー］\t") + c.log + "\r\n") : "";
    EXPECT_EQ(Log(), expected);
    std::filesystem::remove("ERR_u.LOG");
  }
}

TEST_F(AreaTest, ResolvedNamesPointAtTheItemsOfThePattern) {
  Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nXPOS=0,L,B,R\nYPOS=0,T,P,T\nLIMITPOS=T\n"
       "LIMITPOS=L,B\nOVERLAPCHK=B\nDEPENDITEM=B\n>\n<ITEMDEF\nNAME=TB\nTYPE=STANDARD\n>\n"
       "<AREADEF\nNAME=AR\nXPOS=0,L,P,L\n>\n<ITEMDEF\nNAME=TF\nTYPE=CAD\nREFNAME=AR\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\n>\n<PATTERNDEF\nNAME=F\nITEMSET=F,TF\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  TestTextItem* a = Item(p, "A");
  TestTextItem* b = Item(p, "B");
  EXPECT_EQ(a->GetRefTarget(0), b);
  // "P" names no item: the relation places by the parent.
  EXPECT_EQ(a->GetRefTarget(1), nullptr);
  EXPECT_EQ(a->GetOverlapTarget(), b);
  EXPECT_EQ(a->GetLimitPos()->GetLimit(CLimitPos::kLeft)->item, b);
  EXPECT_EQ(a->GetLimitPos()->GetLimit(CLimitPos::kTop)->item, nullptr);
  EXPECT_EQ(a->RefersOnlyTo(b), 0);
  // Only text areas take area definitions over: a figure refuses.
  EXPECT_EQ(Resolve(Pattern("F")), -1210);
  EXPECT_EQ(Log(), Cp932("［ポインタ設定エラー］\tオブジェクトFのエリア参照中のエリア名:AR\r\n"));
}

TEST_F(AreaTest, AnItemThatDependsOnAnotherShowsWhenThatOneHasAValue) {
  Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nDEPENDITEM=C\nDEPENDITEM=B\n>\n"
       "<ITEMDEF\nNAME=TB\nTYPE=STANDARD\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\nITEMSET=C,TB\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  TestTextItem* a = Item(p, "A");
  a->SetBoxFlag(1);
  EXPECT_EQ(a->ChkDependItem(), 0);  // B and C are blank
  EXPECT_EQ(a->GetBoxFlag(), 1);
  Item(p, "B")->SetValue("b");
  // A itself is empty; B's value is enough, and the box flag takes B's
  // answer (0: it has a value).
  EXPECT_EQ(a->HasValue(), 1);
  EXPECT_EQ(a->ChkDependItem(), 1);
  EXPECT_EQ(a->GetBoxFlag(), 0);
  Item(p, "B")->SetValue(" ");
  EXPECT_EQ(a->ChkDependItem(), 0);
}

TEST_F(AreaTest, BlankResetTakesTheOffsetOffFreeAxesOnly) {
  struct Case {
    const char* lines;
    char mode[2];
    double x, y;      // current position afterwards (from 50, 40)
    int modeX, modeY;
  } cases[] = {
      {"SIZE=FREE,FREE\nXPOS=3,L,B,R\nYPOS=-4,T,B,B", {2, 1}, 47, 44, 2, 1},
      // A fixed axis stays as it is.
      {"SIZE=10,FREE\nXPOS=3,L,B,R\nYPOS=-4,T,B,B", {2, 2}, 50, 44, 0, 2},
      {"SIZE=FREE,5\nXPOS=3,L,B,R\nYPOS=-4,T,B,B", {2, 2}, 47, 40, 2, 0},
      // A relation to the parent keeps its position and takes the mode.
      {"SIZE=FREE,FREE\nXPOS=3,L,P,L\nYPOS=-4,T,P,T", {2, 2}, 50, 40, 2, 2},
      {"SIZE=FREE,FREE\nXPOS=3,L,B,R\nYPOS=-4,T,B,B", {0, 1}, 50, 44, 0, 1},
      {"SIZE=FREE,FREE", {2, 2}, 50, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Read(std::string("<AREADEF\nNAME=A\n") + c.lines + "\n>\n");
    CdbRelArea* a = Def("A");
    a->SetCurPos(CDblPoint(50, 40));
    a->ResetPos(c.mode);
    CDblPoint pos;
    a->GetCurPos(&pos);
    EXPECT_EQ(pos.x, c.x);
    EXPECT_EQ(pos.y, c.y);
    EXPECT_EQ(a->GetResetMode(0), c.modeX);
    EXPECT_EQ(a->GetResetMode(1), c.modeY);
    double ofs = -1.0;
    EXPECT_EQ(a->GetRelOffset(&ofs, 1), c.modeX ? 1 : 0);
    EXPECT_EQ(ofs, c.modeX ? 3.0 : 0.0);
    a->SetBoxFlag(1);
    a->ResetState(1);
    EXPECT_EQ(a->GetBoxFlag(), 1);
    a->ResetState(0);
    EXPECT_EQ(a->GetResetMode(0), 0);
    EXPECT_EQ(a->GetResetMode(1), 0);
    EXPECT_EQ(a->GetBoxFlag(), 0);
  }
}

// A chain C -> B -> A of blank items: the offset a reset leaves comes from
// the furthest item that gives one.
TEST_F(AreaTest, RefOffsetAlongAChainOfResetItems) {
  struct Case {
    char a, b, c;   // reset modes
    int result;
    double offset;
  } cases[] = {
      {2, 2, 0, 0, -9},  // C not reset: no offset
      {0, 0, 2, 1, 4},   // B gives none: C's own
      {0, 2, 2, 1, 2},   // B's own
      {2, 2, 2, 1, 0},   // A is placed by its parent: no offset at all
      {0, 0, 1, 0, -9},  // mode 1 gives no own offset
      {0, 2, 1, 1, 2},
      {2, 0, 2, 1, 4},   // B not reset: A is not asked
  };
  for (int bY = 0; bY < 2; ++bY) {
    const std::string pos = bY ? "YPOS=" : "XPOS=";
    Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nSIZE=FREE,FREE\n" + pos + "1,L,P,L\n>\n"
         "<ITEMDEF\nNAME=TB\nTYPE=STANDARD\nSIZE=FREE,FREE\n" + pos + "2,L,A,R\n>\n"
         "<ITEMDEF\nNAME=TC\nTYPE=STANDARD\nSIZE=FREE,FREE\n" + pos + "4,L,B,R\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\nITEMSET=C,TC\n>\n");
    CdbItemPtrn* p = Pattern("P");
    ASSERT_EQ(Resolve(p), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(bY) + ": " + std::to_string(c.a) + std::to_string(c.b) +
                   std::to_string(c.c));
      const char* names[] = {"A", "B", "C"};
      const char modes[] = {c.a, c.b, c.c};
      for (int i = 0; i < 3; ++i) {
        TestTextItem* item = Item(p, names[i]);
        item->ResetState(0);
        const char mode[2] = {bY ? char(0) : modes[i], bY ? modes[i] : char(0)};
        item->ResetPos(mode);
      }
      // Each axis answers into its own cell.
      double out[2] = {-9, -9};
      EXPECT_EQ(Item(p, "C")->GetRefOffset(out, bY ? 0 : 1), c.result);
      EXPECT_EQ(out[bY], c.offset);
      EXPECT_EQ(out[1 - bY], -9.0);
    }
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaTest, BlankItemsNamingEachOtherAreAnObjectError) {
  Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nSIZE=FREE,5\nXPOS=1,L,B,R\n>\n"
       "<ITEMDEF\nNAME=TB\nTYPE=STANDARD\nSIZE=FREE,5\nXPOS=2,L,A,R\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\n>\n");
  CdbItemPtrn* p = Pattern("P");
  // The pattern refuses the circle; the items, resolved, refuse it too.
  ASSERT_EQ(Resolve(p), -1213);
  const char mode[2] = {2, 0};
  Item(p, "A")->ResetPos(mode);
  Item(p, "B")->ResetPos(mode);
  double out[2] = {0, 0};
  EXPECT_EQ(Item(p, "A")->GetRefOffset(out, 1), -1201);
  EXPECT_EQ(Log(), runtest::Cp932("［循環参照エラー］\t項目[A]が自分の位置を参照しています\r\n") +
                       "[Object Error] ObjectName:TA / Type:2401 / FunctionName:GetRefOffset / ErrorNo:2\r\n");
}

// The relation asks the target for a fixed offset only for a blank item
// (show 0), and the Y answer lands in the second cell.
TEST_F(AreaTest, BlankItemTakesTheFixedOffsetOfItsTarget) {
  Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nSIZE=5,5\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n>\n"
       "<ITEMDEF\nNAME=TC\nTYPE=STANDARD\nSIZE=5,FREE\nXPOS=0,L,P,L\nYPOS=4,B,A,T\n>\n"
       "<ITEMDEF\nNAME=TD\nTYPE=STANDARD\nSIZE=5,5\nXPOS=0,L,P,L\nYPOS=7,B,C,T\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=C,TC\nITEMSET=D,TD\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  TestTextItem* c = Item(p, "C");
  const char mode[2] = {0, 2};
  c->ResetPos(mode);
  c->SetCurPos(CDblPoint(0, 10));
  const CDblPoint size(5, 5);
  c->SetCurSize(&size);  // C's top is at 15
  TestTextItem* d = Item(p, "D");
  ASSERT_EQ(d->CalcRelPos(0, &block, 1), 0);
  CDblPoint pos;
  d->GetCurPos(&pos);
  EXPECT_EQ(pos.y, 22.0);  // its own offset 7
  ASSERT_EQ(d->CalcRelPos(0, &block, 0), 0);
  d->GetCurPos(&pos);
  EXPECT_EQ(pos.y, 19.0);  // C's offset 4
}

TEST_F(AreaTest, ShiftToBaseMovesToTheContainersBasePointOnEachAxis) {
  // (container base character, chain's reference character) -> shift.
  const std::map<std::pair<char, char>, double> xShift = {
      {{'L', 'L'}, 0},  {{'L', 'C'}, -50}, {{'L', 'R'}, -100},
      {{'C', 'L'}, 50}, {{'C', 'C'}, 0},   {{'C', 'R'}, -50},
      {{'R', 'L'}, 100}, {{'R', 'C'}, 50}, {{'R', 'R'}, 0}};
  const std::map<std::pair<char, char>, double> yShift = {
      {{'B', 'B'}, 0},  {{'B', 'M'}, -25}, {{'B', 'T'}, -50},
      {{'M', 'B'}, 25}, {{'M', 'M'}, 0},   {{'M', 'T'}, -25},
      {{'T', 'B'}, 50}, {{'T', 'M'}, 25},  {{'T', 'T'}, 0}};
  const CDblPoint size(100, 50);
  for (const auto& [key, shift] : xShift) {
    SCOPED_TRACE(std::string("X ") + key.first + key.second);
    Read(std::string("<AREADEF\nNAME=A\nXPOS=0,L,P,") + key.second + "\nYPOS=0,B,P,T\n>\n");
    CdbRelArea* a = Def("A");
    a->SetCurPos(CDblPoint(10, 20));
    const char base[2] = {'B', key.first};
    a->ShiftToBase(1, size, base);
    CDblPoint pos;
    a->GetCurPos(&pos);
    EXPECT_EQ(pos.x, 10 + shift);
    EXPECT_EQ(pos.y, 20.0);  // axis bit 2 not asked
  }
  for (const auto& [key, shift] : yShift) {
    SCOPED_TRACE(std::string("Y ") + key.first + key.second);
    Read(std::string("<AREADEF\nNAME=A\nXPOS=0,L,P,R\nYPOS=0,B,P,") + key.second + "\n>\n");
    CdbRelArea* a = Def("A");
    a->SetCurPos(CDblPoint(10, 20));
    const char base[2] = {key.first, 'L'};
    a->ShiftToBase(2, size, base);
    CDblPoint pos;
    a->GetCurPos(&pos);
    EXPECT_EQ(pos.x, 10.0);
    EXPECT_EQ(pos.y, 20 + shift);
  }
}

TEST_F(AreaTest, CornerInParentByTheRelationsToTheParent) {
  Read("<AREADEF\nNAME=A\nSIZE=20,10\nXPOS=5,R,P,R\nYPOS=-3,T,P,T\n>\n"
       "<AREADEF\nNAME=B\nSIZE=20,10\nXPOS=5,C,P,C\nYPOS=2,B,P,M\n>\n"
       "<AREADEF\nNAME=C\nXPOS=5,C,OTHER,C\n>\n");
  CDblPoint corner, parent;
  char own[2] = {0, 0};
  CdbRelArea* a = Def("A");
  a->SetParent(&block);
  ASSERT_EQ(a->GetCornerInParent(&corner, &parent, own, 0), 0);
  EXPECT_EQ(corner.x, 85.0);  // 5 + 100 - 20
  EXPECT_EQ(corner.y, 47.0);  // -3 + 50: the top
  EXPECT_EQ(parent.x, 100.0);
  EXPECT_EQ(parent.y, 50.0);
  EXPECT_EQ(std::string(own, 2), "TR");
  ASSERT_EQ(a->GetCornerInParent(&corner, &parent, own, 1), 0);
  EXPECT_EQ(parent.y, 47.0);
  CdbRelArea* b = Def("B");
  b->SetParent(&block);
  ASSERT_EQ(b->GetCornerInParent(&corner, &parent, own, 0), 0);
  EXPECT_EQ(corner.x, 45.0);  // 5 + 50 - 10
  EXPECT_EQ(corner.y, 37.0);  // 2 + 25 + 10
  EXPECT_EQ(std::string(own, 2), "BC");
  // A relation to another object has no corner in the parent.
  CdbRelArea* c = Def("C");
  c->SetParent(&block);
  EXPECT_EQ(c->GetCornerInParent(&corner, &parent, own, 0), -1);
}

// What CopyTo makes of a target that has every part of its own: each part
// the source has replaces the target's, each part it lacks leaves it.
TEST_F(AreaTest, CopyIntoAFilledTargetReplacesOnlyThePartsTheSourceHas) {
  auto describe = [](CdbRelArea* a) {
    std::map<std::string, std::string> d;
    d["XPOS"] = Rel(a->GetRelation(0));
    d["YPOS"] = Rel(a->GetRelation(1));
    d["REFNAME"] = a->GetRefName() ? a->GetRefName() : "-";
    std::string dep;
    for (const std::string& n : a->GetDependNames()) dep += n + ";";
    d["DEPENDITEM"] = dep;
    std::string lim;
    if (const CLimitPos* l = a->GetLimitPos()) {
      for (int side = 0; side < 4; ++side)
        lim += l->GetLimit(side) ? l->GetLimit(side)->itemName + ";" : std::string("-;");
    }
    d["LIMITPOS"] = lim;
    std::string next;
    for (CdbRelArea* n = a->GetNext(); n; n = n->GetNext()) next += Rel(n->GetRelation(0)) + ";";
    d["NEXT"] = next;
    double mx = 0, my = 0;
    a->GetOverlapMargin(&mx, &my);
    d["OVERLAPCHK"] = a->GetOverlapName() + "," + DblToStr(mx, 2) + "," + DblToStr(my, 2);
    return d;
  };
  const std::string target =
      "<AREADEF\nNAME=T\nXPOS=1,L,TX,L\nYPOS=1,B,TY,B\nREFNAME=TR\nDEPENDITEM=TD\n"
      "LIMITPOS=L,TL\nOVERLAPCHK=TO,1,1\nNEXT\nXPOS=7,L,P,L\nNEXT\nXPOS=8,L,P,L\n>\n";
  const std::pair<const char*, const char*> parts[] = {
      {"XPOS", "XPOS=5,R,S,C"},       {"YPOS", "YPOS=6,T,S,M"},
      {"REFNAME", "REFNAME=SR"},      {"DEPENDITEM", "DEPENDITEM=SD"},
      {"LIMITPOS", "LIMITPOS=R,SL"},  {"NEXT", "NEXT\nXPOS=9,L,P,L"},
      {"OVERLAPCHK", "OVERLAPCHK=SO,2,3"}, {"", ""}};
  for (const auto& [part, line] : parts) {
    SCOPED_TRACE(part);
    Read(target + "<AREADEF\nNAME=S\n" + line + "\n>\n");
    CdbRelArea* t = Def("T");
    CdbRelArea* s = Def("S");
    auto before = describe(t);
    auto source = describe(s);
    s->CopyTo(t);
    auto after = describe(t);
    for (const auto& [key, value] : after) {
      EXPECT_EQ(value, key == part ? source[key] : before[key]) << key;
    }
    EXPECT_STREQ(t->GetNamePtr(), "S");  // the whole copy carries the name
  }
}

TEST_F(AreaTest, CopiesResolveTheirOwnNames) {
  Read("<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nXPOS=0,L,B,R\nYPOS=0,B,B,T\nOVERLAPCHK=B\n"
       "LIMITPOS=L,B\nDEPENDITEM=B\nNEXT\nXPOS=0,L,B,L\n>\n<ITEMDEF\nNAME=TB\nTYPE=STANDARD\n>\n"
       "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=B,TB\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  TestTextItem* a = Item(p, "A");
  TestTextItem* b = Item(p, "B");
  EXPECT_EQ(a->RefersOnlyTo(b), 1);
  EXPECT_EQ(a->GetNext()->GetRefTarget(0), b);
  // No resolved object goes along with a copy.
  std::unique_ptr<CdbDefBase> clone(a->Clone());
  auto* copy = dynamic_cast<TestTextItem*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRefTarget(0), nullptr);
  EXPECT_EQ(copy->GetRefTarget(1), nullptr);
  EXPECT_EQ(copy->GetOverlapTarget(), nullptr);
  EXPECT_EQ(copy->GetLimitPos()->GetLimit(CLimitPos::kLeft)->item, nullptr);
  EXPECT_EQ(copy->ChkDependItem(), 0);
  EXPECT_EQ(copy->GetNext()->GetRefTarget(0), nullptr);
  // A copy has relations and limits of its own.
  EXPECT_NE(copy->GetRelation(0), a->GetRelation(0));
  EXPECT_NE(copy->GetLimitPos(), a->GetLimitPos());
  EXPECT_NE(copy->GetNext(), a->GetNext());
  // A cloned pattern resolves against its own items.
  std::unique_ptr<CdbDefBase> other(p->Clone());
  auto* q = dynamic_cast<CdbItemPtrn*>(other.get());
  ASSERT_EQ(Resolve(q), 0);
  TestTextItem* qa = Item(q, "A");
  TestTextItem* qb = Item(q, "B");
  EXPECT_NE(qa, a);
  EXPECT_EQ(qa->RefersOnlyTo(qb), 1);
  EXPECT_EQ(qa->GetOverlapTarget(), qb);
  EXPECT_EQ(qa->GetLimitPos()->GetLimit(CLimitPos::kLeft)->item, qb);
  qb->SetValue("v");
  EXPECT_EQ(qa->ChkDependItem(), 1);
  EXPECT_EQ(a->ChkDependItem(), 0);
}

// A NEXT chain as long as a WHILE can make it is copied, resolved and
// deleted without recursing.
TEST_F(AreaTest, LongNextChainsAreWalkedInLoops) {
  Read("<ITEMDEF\nNAME=TB\nTYPE=STANDARD\n>\n<PATTERNDEF\nNAME=P\nITEMSET=B,TB\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  auto area = std::make_unique<CdbTextArea>();
  CdbDefBase* tail = area.get();
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    tail = tail->GetNestedTarget();
    dynamic_cast<CdbRelArea*>(tail)->SetChgAttr(kChgXPos, nullptr, "1,L,B,R");
  }
  std::unique_ptr<CdbDefBase> copy(area->Clone());
  auto* c = dynamic_cast<CdbTextArea*>(copy.get());
  ASSERT_EQ(c->SetRefPtr(p->GetPlacementHead()), 0);
  int count = 0;
  CdbRelArea* last = nullptr;
  for (CdbRelArea* a = c->GetNext(); a; a = a->GetNext(), ++count) last = a;
  EXPECT_EQ(count, n);
  EXPECT_EQ(typeid(*last), typeid(CdbTextArea));
  EXPECT_EQ(last->GetRefTarget(0), Item(p, "B"));
}

}  // namespace
