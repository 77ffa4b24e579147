// Rule items (KEIITEM) in a pattern of test text items: the rule's box
// between points tied to other items, DQVKEISEN boxes, TYPE 2 frames, the
// lines the item keeps or hands to its rule, the resolution of its targets
// and its report, the item order, copies. The pages are read back by the
// strict page-file reader (the test items have no value and write nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/area/area_fixture.h"
#include "layout/items/kei_item.h"
#include "layout/page/page_text.h"
#include "neworder/new_order.h"

using area_test::AreaTest;
using area_test::Rel;
using runtest::Cp932;

namespace {

// A at (40, 20) 20 x 5 and B at (0, 30) 10 x 5, both by their lower-left
// corners in the 100 x 50 block at the origin.
const char kItems[] =
    "<ITEMDEF\nNAME=TA\nTYPE=STANDARD\nXPOS=40,L,P,L\nYPOS=20,B,P,B\nSIZE=20,5\n>\n"
    "<ITEMDEF\nNAME=TB\nTYPE=STANDARD\nXPOS=0,L,P,L\nYPOS=30,B,P,B\nSIZE=10,5\n>\n";

std::string KeiItem(const std::string& lines) { return "<KEIITEM\nNAME=K\n" + lines + ">\n"; }

class KeiItemTest : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    g_nColorMode = 0;
    page.emplace();
  }
  void TearDown() override {
    page.reset();
    AreaTest::TearDown();
  }
  // Reads the test items, the rule item K of those lines and the pattern
  // P (entries A, B, K), and resolves P.
  CdbItemPtrn* ReadPattern(const std::string& keiLines, const std::string& entries = "") {
    Read(std::string(kItems) + KeiItem(keiLines) + "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\n" +
         "ITEMSET=B,TB\nITEMSET=K,K\n" + entries + ">\n");
    CdbItemPtrn* p = Pattern("P");
    EXPECT_EQ(Resolve(p), 0);
    return p;
  }
  // Lays out one record of the pattern and answers the page text with LF
  // line ends, after the strict reader has checked it.
  std::string Lay(CdbItemPtrn* p) {
    EXPECT_EQ(p->Layout(&block, nullptr), 0);
    return layout_test::PageText::Take();
  }
  static std::string BoxOf(CKeiItem* k) {
    CDblPoint pos, size;
    k->GetCurPos(&pos);
    k->GetSize(&size);
    char align[2];
    k->GetAlign(align);
    return area_test::Box(pos, size) + " " + std::string(align, 2);
  }

  std::optional<layout_test::PageText> page;
};

TEST_F(KeiItemTest, LinesGoToTheItemTheRuleAndTheArea) {
  Read(KeiItem("SXPOS=1,L,A,R\nSYPOS=2,B,A,B\nEXPOS=-1,R,B,L\nEYPOS=0,T,P,T\nTYPE=2\n"
               "WIDTH=0.3\nLTYPE=1,2,2\nBCOLOR=0,0,0,100\nSIZE=7,8\nDQVKEISEN=1\n"
               "NEXT\nSPOS=0,L,0,T\nEPOS=0,R,0,T\nACOLOR=0,100,0,0\n") +
       "<KEIITEM\nNAME=K2\nTYPE=1\nXPOS=3,L,P,L\n>\n");
  auto* k = TakeItem<CKeiItem>("K");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->GetKind() & kKindMask, 0x424);
  EXPECT_EQ(k->GetAreaType(), 2);
  EXPECT_EQ(k->IsKeiItem(), 1);
  EXPECT_TRUE(k->IsDqvKeisen());
  EXPECT_EQ(Rel(&k->GetPosRelation(0)), "1,L,A,R");
  EXPECT_EQ(Rel(&k->GetPosRelation(1)), "2,B,A,B");
  EXPECT_EQ(Rel(&k->GetPosRelation(2)), "-1,R,B,L");
  EXPECT_EQ(Rel(&k->GetPosRelation(3)), "0,T,P,T");
  // SIZE is the area's.
  CDblPoint size;
  k->GetBaseSize(&size);
  EXPECT_EQ(area_test::Box(CDblPoint(), size), "0,0 7x8");
  // TYPE 2 makes the rule a rectangle; WIDTH and BCOLOR are the rule's;
  // LTYPE changes nothing.
  const CdbKeisen& rule = k->GetRule();
  EXPECT_EQ(rule.GetMode(), CdbKeisen::kModeBox);
  EXPECT_EQ(rule.GetWidth(), 0.3);
  EXPECT_EQ(rule.GetLineType(), 0);
  EXPECT_TRUE(rule.GetDash().empty());
  EXPECT_TRUE(rule.GetLineColor().has_value());
  EXPECT_FALSE(rule.GetFillColor().has_value());
  // NEXT starts the rule's next rule (its width taken over) and no
  // continuation area; the lines after it are that rule's.
  EXPECT_EQ(k->GetNext(), nullptr);
  ASSERT_NE(rule.GetNext(), nullptr);
  EXPECT_EQ(rule.GetNext()->GetMode(), CdbKeisen::kModeBox);
  EXPECT_EQ(rule.GetNext()->GetWidth(), 0.3);
  EXPECT_TRUE(rule.GetNext()->GetFillColor().has_value());
  EXPECT_EQ(std::string(rule.GetNext()->GetPosChars(), 4), "LTRT");

  auto* k2 = TakeItem<CKeiItem>("K2");
  ASSERT_NE(k2, nullptr);
  EXPECT_FALSE(k2->IsDqvKeisen());
  EXPECT_EQ(k2->GetRule().GetMode(), CdbKeisen::kModeItem);
  EXPECT_EQ(Rel(k2->CdbRelArea::GetRelation(0)), "3,L,P,L");
  // Colour changes of the host reach the rule.
  k2->SetColor("0,0,100,0");
  ASSERT_TRUE(k2->GetRule().GetFillColor().has_value());
  EXPECT_EQ(k2->GetRule().GetFillColor()->GetStr(), "0,0,100,0");
  EXPECT_EQ(Log(), "");
}

// From A's right edge to B's left edge at A's bottom: the box lies between
// the two, whichever is further left.
TEST_F(KeiItemTest, RuleSpansFromOneItemToAnother) {
  struct Case {
    const char* startX;
    const char* endX;
    const char* box;
    const char* page;
  } cases[] = {
      // B's left edge (0) lies left of A's right edge (60): the box turns
      // over to B and spans from 0 to 60.
      {"0,L,A,R", "0,R,B,L", "0,20 60x0 BL", "<LA W=0.1>\nL LC 0,20 60,20\n"},
      // Placed by the right edge ("R"), the same points give the rule from
      // A's right edge back to B's left edge.
      {"0,R,A,R", "0,L,B,L", "60,20 60x0 BR", "<LA W=0.1>\nL LC 60,20 0,20\n"},
      // From B's right edge to A's left edge, with offsets.
      {"1,L,B,R", "-1,R,A,L", "11,20 28x0 BL", "<LA W=0.1>\nL LC 11,20 39,20\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX);
    CdbItemPtrn* p = ReadPattern(std::string("SXPOS=") + c.startX + "\nSYPOS=0,B,A,B\nEXPOS=" +
                                 c.endX + "\nEYPOS=0,B,A,B\nBCOLOR=0,0,0,100\n");
    EXPECT_EQ(Lay(p), c.page);
    EXPECT_EQ(BoxOf(Item<CKeiItem>(p, "K")), c.box);
    g_OutFile.ResetAttr();
  }
}

// Across: from A's baseline up to B's top, at A's right edge; a frame
// (TYPE 2) from A's lower-left to B's upper-right corner.
TEST_F(KeiItemTest, VerticalRuleAndFrameBetweenItems) {
  CdbItemPtrn* p = ReadPattern("SXPOS=0,L,A,R\nSYPOS=0,B,A,B\nEXPOS=0,L,A,R\nEYPOS=0,T,B,T\n"
                               "BCOLOR=0,0,0,100\n");
  EXPECT_EQ(Lay(p), "<LA W=0.1>\nL LC 60,20 60,35\n");
  EXPECT_EQ(BoxOf(Item<CKeiItem>(p, "K")), "60,20 0x15 BL");
  g_OutFile.ResetAttr();

  p = ReadPattern("TYPE=2\nSXPOS=0,R,A,R\nSYPOS=0,B,A,B\nEXPOS=0,L,B,L\nEYPOS=0,T,B,T\n"
                  "ACOLOR=10,0,0,0\nBCOLOR=0,0,0,100\n");
  const char corners[] = "60,20\n0,20\n0,35\n60,35\n60,20\n";
  EXPECT_EQ(Lay(p), std::string("<AA CL=10,0,0,0>\n<LA W=0.1>\nPL C AC\n") + corners +
                        "PLEND\nPL C LC\n" + corners + "PLEND\n");
}

// DQVKEISEN: the box is placed by XPOS, YPOS and SIZE, and the rule runs
// from its lower-left to its upper-right corner whatever SXPOS to EYPOS
// say; XPOS may name an item.
TEST_F(KeiItemTest, DqvKeisenCoversItsOwnBox) {
  const std::string ignored = "SXPOS=0,L,A,R\nSYPOS=0,B,A,B\nEXPOS=0,L,NOPE,L\n";
  CdbItemPtrn* p = ReadPattern("DQVKEISEN=1\nXPOS=40,R,P,L\nYPOS=20,T,P,B\nSIZE=30,10\n" +
                               ignored + "BCOLOR=0,0,0,100\n");
  EXPECT_EQ(Lay(p), "<LA W=0.1>\nL LC 10,10 40,20\n");
  g_OutFile.ResetAttr();

  p = ReadPattern("DQVKEISEN=1\nTYPE=2\nXPOS=2,L,A,R\nYPOS=0,B,B,T\nSIZE=5,4\n" + ignored +
                  "BCOLOR=0,0,0,100\n");
  EXPECT_EQ(Lay(p), "<LA W=0.1>\nPL C LC\n62,35\n67,35\n67,39\n62,39\n62,35\nPLEND\n");
  EXPECT_EQ(Log(), "");
}

// A rule item copied for a second entry draws the same rules (its NEXT
// chain too) in a box of its own.
TEST_F(KeiItemTest, CopiesDrawTheSameRules) {
  const std::string lines =
      "SXPOS=0,L,A,L\nSYPOS=0,B,A,B\nEXPOS=0,R,A,R\nEYPOS=0,T,A,T\nWIDTH=0.3\n"
      "BCOLOR=0,0,0,100\nNEXT\nSPOS=0,L,0,T\nEPOS=0,R,0,T\nBCOLOR=0,100,0,0\n";
  CdbItemPtrn* p = ReadPattern(lines, "ITEMSET=K2,K\n");
  auto* k = Item<CKeiItem>(p, "K");
  auto* k2 = Item<CKeiItem>(p, "K2");
  ASSERT_NE(k2, nullptr);
  EXPECT_NE(k2, k);
  EXPECT_EQ(k2->GetStartRef(0), Item(p, "A"));
  const std::string once = "L LC 40,20 60,25\n<LA CL=0,100,0,0>\nL LC 40,25 60,25\n";
  EXPECT_EQ(Lay(p), "<LA W=0.3>\n" + once + "<LA CL=0,0,0,100>\n" + once);
  // A copy made from the taken item has its own rule chain.
  std::unique_ptr<CdbDefBase> clone(k->Clone());
  auto* c = dynamic_cast<CKeiItem*>(clone.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetRule().GetNext(), nullptr);
  EXPECT_NE(c->GetRule().GetNext(), k->GetRule().GetNext());
  EXPECT_EQ(c->GetRule().GetNext()->GetWidth(), 0.3);
  EXPECT_EQ(c->GetStartRef(0), nullptr);  // it resolves its own targets
}

TEST_F(KeiItemTest, UnknownTargetIsReported) {
  for (const char* key : {"SXPOS=0,L,", "SYPOS=0,B,", "EXPOS=0,R,", "EYPOS=0,T,"}) {
    SCOPED_TRACE(key);
    Read(std::string(kItems) + KeiItem(std::string(key) + "NOPE,L\n") +
         "<PATTERNDEF\nNAME=P\nITEMSET=A,TA\nITEMSET=K,K\n>\n");
    CdbItemPtrn* p = Pattern("P");
    EXPECT_EQ(Resolve(p), -1);
    const std::string report = Cp932("［ポインタ設定エラー］\tオブジェクトKの罫線位置参照:NOPE\r\n");
    EXPECT_EQ(Log(), report);
    // The report's level (1210) is the item's answer.
    auto* k = Item<CKeiItem>(p, "K");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->SetDefPtr(registry.get(), p->GetPlacementHead()), -1210);
    EXPECT_EQ(Log(), report);
    // A target that was never found gives no position.
    EXPECT_EQ(k->CalcRelPos(0, &block, 1), -1);
    EXPECT_EQ(Log(), "Parent object not set\r\n");
    std::filesystem::remove("ERR_u.LOG");
  }
}

// The item order places a rule item after the items it starts from.
TEST_F(KeiItemTest, ItemOrderPutsTheRuleAfterItsStart) {
  Read(std::string(kItems) + KeiItem("SXPOS=0,L,B,R\nSYPOS=0,B,A,B\nEXPOS=0,R,A,L\n") +
       "<PATTERNDEF\nNAME=P\nITEMSET=K,K\nITEMSET=A,TA\nITEMSET=B,TB\n>\n");
  CdbItemPtrn* p = Pattern("P");
  ASSERT_EQ(Resolve(p), 0);
  auto* k = Item<CKeiItem>(p, "K");
  EXPECT_EQ(k->GetStartRef(0), Item(p, "B"));
  EXPECT_EQ(k->GetStartRef(1), Item(p, "A"));
  CNewOrder order;
  ASSERT_EQ(order.ReorderItems(p->GetPlacementHead()), 1);
  std::vector<std::string> names;
  for (CatItemList* e = order.GetHead(); e; e = e->Next()) names.push_back(e->GetDbName());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "K"}));
}

}  // namespace
