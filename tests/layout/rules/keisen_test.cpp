// Ruled lines (KEISEN, KAKOMIKEI) read by the definition reader and drawn
// into the page file: points placed on the owner's box, the chain and where
// it ends, rectangles, dashes, NEXT, under- and over-lines, copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "definition/item_factory.h"
#include "layout/rules/keisen_fixture.h"
#include "support/def_error_line.h"

using keisen_test::RuleBox;
using keisen_test::RuleTest;

namespace {

std::string Rule(const std::string& command, const std::string& lines) {
  return "<" + command + "\n" + lines + ">\n";
}
const char kBottom[] = "SPOS=0,L,0,B\nEPOS=0,R,0,B\n";
const char kTop[] = "SPOS=0,L,0,T\nEPOS=0,R,0,T\n";
const char kBlack[] = "BCOLOR=0,0,0,100\n";
// The whole box, as a rectangle's corners.
const char kCorners[] = "SPOS=0,L,0,B\nEPOS=0,R,0,T\n";

// The four points of the 40 x 10 box at (10, 20), closed.
const char kBoxPoints[] = "10,20\n50,20\n50,30\n10,30\n10,20\n";

TEST_F(RuleTest, LineOnTheLowerEdgeOfTheBox) {
  // The width tag and the line; black is the writer's colour already.
  EXPECT_EQ(Draw(Rule("KEISEN", std::string(kBottom) + kBlack)), "<LA W=0.1>\nL LC 10,20 50,20\n");
}

TEST_F(RuleTest, EachColourAndWidthTagOnlyWhereItChanges) {
  EXPECT_EQ(Draw(Rule("KEISEN", std::string(kBottom) + kBlack) +
                 Rule("KEISEN", std::string(kTop) + "WIDTH=0.1*2+0.05\nBCOLOR=0,100,0,0\n") +
                 // A fill colour alone: its area tag always, a line without the flag.
                 Rule("KEISEN", "SPOS=0,L,0,B\nEPOS=0,L,0,T\nACOLOR=0,0,100,0\n") +
                 Rule("KEISEN", "SPOS=1,R,0,B\nEPOS=1,R,0,T\nACOLOR=0,0,100,0\nWIDTH=0.1\n")),
            "<LA W=0.1>\nL LC 10,20 50,20\n"
            "<LA W=0.25>\n<LA CL=0,100,0,0>\nL LC 10,30 50,30\n"
            "<AA CL=0,0,100,0>\n<LA W=0.1>\nL 10,20 10,30\n"
            "<AA CL=0,0,100,0>\nL 51,20 51,30\n");
}

// The points go from the box's own base point to the sides their base
// characters ask for, plus their offsets; another character stays at the
// base point.
TEST_F(RuleTest, PointsFollowTheBoxBasePoint) {
  RuleBox box;
  box.SetVAlign('T');
  box.SetHAlign('R');
  Read(&box, Rule("KEISEN", std::string(kCorners) + kBlack) +
                 Rule("KEISEN", "SPOS=2,C,-1,M\nEPOS=0,X,0,X\n" + std::string(kBlack)));
  box.PlaceAt(50, 30);
  EXPECT_EQ(box.chain.Output(), 0);
  EXPECT_EQ(Text(), "<LA W=0.1>\nL LC 10,20 50,30\nL LC 32,24 50,30\n");
}

TEST_F(RuleTest, RuleWithoutColoursIsSkippedAndTheChainGoesOn) {
  EXPECT_EQ(Draw(Rule("KEISEN", kBottom) + Rule("KEISEN", std::string(kTop) + kBlack)),
            "<LA W=0.1>\nL LC 10,30 50,30\n");
}

// Both points on the box's base point: nothing, and the rules after it are
// not drawn either.
TEST_F(RuleTest, RuleOfNoLengthEndsTheChain) {
  EXPECT_EQ(Draw(Rule("KEISEN", kBlack) + Rule("KEISEN", std::string(kTop) + kBlack)), "");
}

TEST_F(RuleTest, EnclosureWithBothColoursFillsThenOutlines) {
  EXPECT_EQ(Draw(Rule("KAKOMIKEI", std::string(kCorners) + "ACOLOR=10,0,0,0\nBCOLOR=0,100,0,0\n")),
            "<AA CL=10,0,0,0>\n<LA W=0.1>\n<LA CL=0,100,0,0>\n"
            "PL C AC\n" + std::string(kBoxPoints) + "PLEND\n"
            "PL C LC\n" + kBoxPoints + "PLEND\n");
}

TEST_F(RuleTest, RoundedEnclosureHasArcsAtItsCorners) {
  const std::string rounded =
      "12,20\n48,20\nA 48,22 2 270 360\n50,22\n50,28\nA 48,28 2 0 90\n48,30\n12,30\n"
      "A 12,28 2 90 180\n10,28\n10,22\nA 12,22 2 180 270\n12,20\nPLEND\n";
  EXPECT_EQ(Draw(Rule("KAKOMIKEI", std::string(kCorners) + "ROUND=1+1,2,2,2\n"
                                   "ACOLOR=10,0,0,0\nBCOLOR=0,100,0,0\n")),
            "<AA CL=10,0,0,0>\n<LA W=0.1>\n<LA CL=0,100,0,0>\nPL C AC\n" + rounded + "PL C LC\n" +
                rounded);
}

// One rule for each dash: the tag is written where the dash changes; a
// type whose values are missing writes none and keeps the file's dash.
TEST_F(RuleTest, DashOfEachLineType) {
  auto at = [](int y, const std::string& lntype) {
    const std::string ys = std::to_string(y);
    return Rule("KEISEN", "SPOS=0,L," + ys + ",B\nEPOS=0,R," + ys + ",B\n" + lntype + kBlack);
  };
  EXPECT_EQ(Draw(at(0, "") + at(2, "LNTYPE=1,1+1,2/2\n") + at(4, "LNTYPE=2,2,1,0.5,1\n") +
                 at(6, "LNTYPE=3,3,1,1,1,0.5,1\n") + at(8, "LNTYPE=2,1,1\n") + at(10, "")),
            "<LA W=0.1>\nL LC 10,20 50,20\n"
            "<LA T=1,2,1>\nL LC 10,22 50,22\n"
            "<LA T=2,2,1,0.5,1>\nL LC 10,24 50,24\n"
            "<LA T=3,3,1,1,1,0.5,1>\nL LC 10,26 50,26\n"
            "L LC 10,28 50,28\n"
            "<LA T=0>\nL LC 10,30 50,30\n");
}

TEST_F(RuleTest, LineTypeWithoutItsValuesIsStoredAlone) {
  RuleBox box;
  Read(&box, Rule("KEISEN", "LNTYPE=3,1,1,1,1,1,1\nLNTYPE=1,2\n"));
  const CdbKeisen* rule = box.chain.Head();
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetLineType(), 1);
  EXPECT_TRUE(rule->GetDash().empty());
}

TEST_F(RuleTest, AttributesAndWhatTheyIgnore) {
  RuleBox box;
  Read(&box, Rule("KEISEN",
                  // Too few tokens: nothing changes.
                  "SPOS=1,L,2\nEPOS=3\nROUND=1,2,3\nUDLINE=1,2,L\n"
                  // Other attributes, NAME among them, are dropped silently.
                  "NAME=R\nXPOS=0,L,P,L\n"
                  "ACOLOR=GREY\nACOLOR=1,2,3,4\nBCOLOR=5,6,7\n"));
  const CdbKeisen* rule = box.chain.Head();
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetMode(), 104);
  EXPECT_EQ(rule->GetNamePtr(), nullptr);
  EXPECT_EQ(std::string(rule->GetPosChars(), 4), std::string(4, '\0'));
  EXPECT_EQ(rule->GetRuleMode(), CdbKeisen::kRuleDrawn);
  // A repeated colour replaces the earlier one whole.
  ASSERT_TRUE(rule->GetFillColor());
  EXPECT_EQ(rule->GetFillColor()->GetStr(), "1,2,3,4");
  EXPECT_FALSE(rule->GetFillColor()->Name());
  ASSERT_TRUE(rule->GetLineColor());
  EXPECT_EQ(rule->GetLineColor()->GetStr(), "5,6,7,0");
  EXPECT_EQ(Log(), "");
}

// The first RULER line sets the four base characters to the box's corners;
// a SPOS after it sets the start's again. The frame ends the chain.
TEST_F(RuleTest, RulerResetsTheBaseCharactersUntilTheNextSpos) {
  const std::string ruler = "RULER=4,0,0.2,0,0,0,100\n";
  EXPECT_EQ(Draw(Rule("KEISEN", "SPOS=5,R,0,T\n" + ruler) + Rule("KEISEN", std::string(kBlack))),
            "<LA W=0.2>\nL 15,20 15,30\n");
  g_OutFile.ResetAttr();
  RuleBox box;
  Read(&box, Rule("KEISEN", ruler + "SPOS=-5,R,-2,T\n"));
  EXPECT_EQ(std::string(box.chain.Head()->GetPosChars(), 4), "RTRT");
  box.PlaceAt(10, 20);
  box.chain.Output();
  EXPECT_EQ(Text(), "<LA W=0.2>\nL 45,28 45,30\n");
}

// NEXT starts a rule of the same kind with the width and dash of the rule
// before it, but without its colours and points.
TEST_F(RuleTest, NextTakesTheLineAttributesOnly) {
  RuleBox box;
  Read(&box, Rule("KAKOMIKEI", std::string(kBottom) + kBlack +
                                   "WIDTH=0.3\nLNTYPE=1,1,1\nACOLOR=1,1,1,1\nNEXT\n"
                                   "SPOS=0,L,5,B\nEPOS=0,R,5,B\nNEXT\nBCOLOR=0,0,0,100\n"));
  const CdbKeisen* second = box.chain.Head()->GetNext();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetMode(), 105);
  EXPECT_EQ(second->GetWidth(), 0.3);
  EXPECT_EQ(second->GetLineType(), 1);
  EXPECT_EQ(second->GetDash(), (std::vector<double>{1, 1}));
  EXPECT_FALSE(second->GetFillColor());
  EXPECT_FALSE(second->GetLineColor());
  // The first rule is a flat rectangle of its fill colour and outline;
  // the second has no colour (skipped); the third has no points (ends).
  box.PlaceAt(10, 20);
  EXPECT_EQ(box.chain.Output(), 0);
  EXPECT_EQ(Text(),
            "<AA CL=1,1,1,1>\n<LA W=0.3>\n<LA T=1,1,1>\nPL C AC\n10,20\n50,20\n50,20\n10,20\n10,20\n"
            "PLEND\nPL C LC\n10,20\n50,20\n50,20\n10,20\n10,20\nPLEND\n");
}

// Under- and over-lines are drawn along the text only; a plain rule is
// drawn by the chain only.
TEST_F(RuleTest, UnderAndOverLinesAlongText) {
  RuleBox box;
  Read(&box, Rule("KEISEN", "UDLINE=0,0,L,0\n") + Rule("KEISEN", "UPLINE=0,1,L,10*2\nBCOLOR=0,100,0,0\n") +
                 Rule("KEISEN", std::string(kTop) + kBlack));
  box.PlaceAt(10, 20);
  EXPECT_EQ(box.chain.Output(), 0);
  EXPECT_EQ(Text(), "<LA W=0.1>\nL LC 10,30 50,30\n");
  const char bl[2] = {'B', 'L'};
  // Horizontal text 30 long and 5 thick from (10, 20): the under-line
  // spans the text on its bottom edge, the over-line 20 mm on its top edge.
  EXPECT_EQ(box.chain.Head()->DrawLineRule(CDblPoint(10, 20), bl, 30, 5, 'Y'), 0);
  EXPECT_EQ(Text(), "L 10,20 40,20\n<LA CL=0,100,0,0>\nL LC 10,26 30,26\n");
  // Vertical text runs down: the under-line on the right-hand edge, the
  // over-line on the left-hand one.
  box.chain.Head()->DrawLineRule(CDblPoint(10, 20), bl, 30, 5, 'T');
  EXPECT_EQ(Text(), "L 15,50 15,20\nL LC 10,41 10,21\n");
  // Centred and right-aligned corners.
  const char mc[2] = {'M', 'C'};
  const char tr[2] = {'T', 'R'};
  box.chain.Head()->DrawLineRule(CDblPoint(40, 30), mc, 30, 6, 'Y');
  box.chain.Head()->DrawLineRule(CDblPoint(40, 30), tr, 30, 6, 'T');
  EXPECT_EQ(Text(),
            "L 25,27 55,27\nL LC 30,34 50,34\n"
            "L 40,30 40,0\nL LC 34,31 34,11\n");
}

// A text-like item that owns a chain as a text item does: it draws the
// chain in its box and the under-lines along its box; a copy clones the
// chain.
class RuledItem : public CdbBox {
 public:
  RuledItem() : CdbBox(0x401) {
    SetVAlign('B');
    SetHAlign('L');
  }
  CdbDefBase* Clone() override { return CopyTo(new RuledItem); }
  CdbDefBase* CopyTo(CdbDefBase* dst) override {
    auto* item = static_cast<RuledItem*>(dst);
    item->m_pRule.reset(m_pRule ? m_pRule->CloneFor(item) : nullptr);
    return CdbBox::CopyTo(dst);
  }
  int SetAttr(CDefParser* parser) override {
    const int code = parser->Code();
    if (parser->BlockKind() == BLOCK_ORDINARY && (code == CMD_KEISEN || code == CMD_KAKOMIKEI)) {
      CdbKeisen* rule;
      if (!m_pRule) {
        m_pRule = std::make_unique<CdbKeisen>(code, this);
        rule = m_pRule.get();
      } else {
        rule = m_pRule->AppendNew(code);
      }
      parser->PushObj(rule);
      return 0;
    }
    return CdbBox::SetAttr(parser);
  }
  int OutputItem() override {
    if (!m_pRule) return 0;
    m_pRule->SetParent(this);
    m_pRule->OutputItem();
    CDblPoint pos, size;
    AlignedCurRect(&pos, &size);
    const char bl[2] = {'B', 'L'};
    return m_pRule->DrawLineRule(pos, bl, size.x, size.y, 'Y');
  }

 private:
  std::unique_ptr<CdbKeisen> m_pRule;
};

CdbDefBase* MakeRuledItem(CDefParser*, const ItemTypeEntry&, const char*) { return new RuledItem; }

// A second reference to an item receives its clone, which draws the same
// rules, frame and under-line, also after the first is gone.
TEST_F(RuleTest, ClonedItemDrawsTheSameRules) {
  SetItemFactoryHook(MakeRuledItem);
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("t.def");
  ASSERT_EQ(ReadDefText(&registry, &parser,
                        keisen_test::Crlf("<ITEMDEF\nNAME=R\nTYPE=STANDARD\nSIZE=40,10\n" +
                                          Rule("KEISEN", "UDLINE=0,-1,L,0\n") +
                                          Rule("KEISEN", "SPOS=0,L,5,B\nEPOS=0,R,5,B\nLNTYPE=1,1,1\n" +
                                                             std::string(kBlack)) +
                                          Rule("KAKOMIKEI",
                                               "RULER=1,0,0.3,0,0,0,100\nRULER=3,0,0.3,0,0,0,100\n"
                                               "RULER=4,0,0.3,0,0,0,100\nRULER=6,0,0.3,0,0,0,100\n") +
                                          ">\n")),
            0);
  SetItemFactoryHook(nullptr);
  std::unique_ptr<CdbDefBase> first(registry.SearchItemPtr("R"));
  std::unique_ptr<CdbDefBase> second(registry.SearchItemPtr("R"));
  ASSERT_NE(dynamic_cast<RuledItem*>(first.get()), nullptr);
  ASSERT_NE(dynamic_cast<RuledItem*>(second.get()), nullptr);
  ASSERT_NE(first.get(), second.get());
  // The frame's rulers are solid after the dashed divider.
  const std::string expected =
      "<LA W=0.1>\n<LA T=1,1,1>\nL LC 10,25 50,25\n"
      "<LA W=0.3>\n<LA T=0>\nRT\nR=0.00,0.00,0.00,0.00\n" + std::string(kBoxPoints) + "RTEND\n"
      "<LA W=0.1>\nL 10,19 50,19\n";
  static_cast<CdbBox*>(first.get())->SetCurPos(CDblPoint(10, 20));
  EXPECT_EQ(first->OutputItem(), 0);
  EXPECT_EQ(Text(), expected);
  first.reset();
  g_OutFile.ResetAttr();
  static_cast<CdbBox*>(second.get())->SetCurPos(CDblPoint(10, 20));
  EXPECT_EQ(second->OutputItem(), 0);
  EXPECT_EQ(Text(), expected);
}

// Chains as long as a definition may make them are built, copied, drawn
// and deleted without recursion.
TEST_F(RuleTest, LongChainIsCopiedDrawnAndDeleted) {
  RuleBox box;
  Read(&box, Rule("KEISEN", "SPOS=0,L,0,B\nEPOS=0,R,0,B\n"));
  CdbKeisen* last = box.chain.Head();
  for (int i = 0; i < 100000; ++i) last = last->AppendNew(104);
  last->SetColor("0,0,0,100");
  std::unique_ptr<CdbKeisen> copy(box.chain.Head()->CloneFor(&box));
  box.PlaceAt(10, 20);
  // Only the last rule has a colour; its points are the first's defaults.
  EXPECT_EQ(box.chain.Output(), 0);
  EXPECT_EQ(copy->OutputItem(), 0);
  EXPECT_EQ(Text(), "");
}

// A RULER or CORNER line the frame has no place for is a definition error
// and makes no frame: the rule stays a line.
TEST_F(RuleTest, RulersAndCornersOutOfRangeAreRefused) {
  EXPECT_EQ(Draw(Rule("KEISEN", std::string(kBottom) + kBlack +
                                    "RULER=9,0,0.2,0,0,0,100\nRULER=0,0,0.2,0,0,0,100\n"
                                    "RULER=1,0,0.2,0,0,0\nCORNER=5,1,1,1\nCORNER=1,1,1\n")),
            "<LA W=0.1>\nL LC 10,20 50,20\n");
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 7, ATR_RULER, "RULER=9,0,0.2,0,0,0,100") +
                       testlog::DefErrLine("t.def", 8, ATR_RULER, "RULER=0,0,0.2,0,0,0,100") +
                       testlog::DefErrLine("t.def", 9, ATR_RULER, "RULER=1,0,0.2,0,0,0") +
                       testlog::DefErrLine("t.def", 10, ATR_CORNER, "CORNER=5,1,1,1") +
                       testlog::DefErrLine("t.def", 11, ATR_CORNER, "CORNER=1,1,1"));
}

}  // namespace
