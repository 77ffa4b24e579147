// The small operations by which a standard text item flows inside a group
// block (a block item of GTYPE 2 or 3), inside and outside one, in both
// writing directions: the line room the block gives, the start it gives
// (after ITEMGAP for GTYPE 2 once text was set, never at a line start),
// the report of where the text ended, the reach of a broken line, and the
// start kept for an item fitted again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "layout/items/block_item.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/std_item.h"
#include "layout/text/style_fixture.h"

namespace {

// A block item whose box and fill area the test sets up as its fit does.
class OpenBlock : public CBlockItem {
 public:
  // A box of w x h; output: the fill area as the output sets it up.
  void Prepare(double w, double h, int output) {
    const CDblPoint size(w, h);
    SetCurSize(&size);
    PlaceInParent();
    SetUpFillArea(output);
  }
};

CdbDefBase* MakeOpenBlock(CDefParser*, const ItemTypeEntry& row, const char*) {
  return std::strcmp(row.type, "BLOCK") == 0 ? new OpenBlock : nullptr;
}

struct Case {
  const char* name;
  int gtype;
  char dir;  // 'T' vertical
};

class StdItemGroupOps : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    SetItemFactoryHook(MakeOpenBlock);
    const Case& c = GetParam();
    const bool tate = c.dir == 'T';
    const std::string item = std::string("STYLEREF=S\nSIZE=") + (tate ? "20,30\n" : "30,20\n") +
                             (tate ? "XPOS=0,R,P,R\n" : "XPOS=0,L,P,L\n") + "YPOS=0,T,P,T\n";
    styletest::ReadDef(
        m_registry,
        std::string("<STYLEDEF\nNAME=S\nCSIZE=5\n") + (tate ? "TY=T\n" : "") + ">\n" +
            "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\n" + item + ">\n" +
            "<ITEMDEF\nNAME=IB\nTYPE=STANDARD\nSTYLEREF=S\nXPOS=0,L,A,R\nYPOS=0,T,A,T\n>\n" +
            "<ITEMDEF\nNAME=BK\nTYPE=BLOCK\nSIZE=30,20\nGTYPE=" + std::to_string(c.gtype) +
            "\nITEMGAP=2\n<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>\n>\n");
    m_block.reset(dynamic_cast<OpenBlock*>(m_registry.SearchItemPtr("BK")));
    ASSERT_NE(m_block, nullptr);
    ASSERT_EQ(m_block->SetPtrnDefPtr(&m_registry, nullptr), 0);
    a = Item("A");
    b = Item("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    m_block->Prepare(tate ? 20 : 30, tate ? 30 : 20, 0);
  }
  void TearDown() override { SetItemFactoryHook(nullptr); }

  CStdItem* Item(const char* field) {
    CatItemList* e = m_block->FindItem(field, CatItemList::kSearchForward);
    return e ? dynamic_cast<CStdItem*>(e->GetItem()) : nullptr;
  }
  // The item's start as (along, across) and GetStartOffset's answer.
  static std::string Start(CStdItem* item) {
    CDblPoint at;
    int lines = -1;
    const int r = item->GetStartOffset(&at, 5.0, &lines);
    return std::to_string(r) + " " + styletest::N(at.x) + "," + styletest::N(at.y);
  }

  CatDefTemp m_registry;
  std::unique_ptr<OpenBlock> m_block;
  CStdItem* a = nullptr;
  CStdItem* b = nullptr;
};

}  // namespace

// Vertical blocks are 20 wide and 30 high, horizontal ones 30 by 20: the
// line room is 30 and the depth 20 either way.
TEST_P(StdItemGroupOps, FlowThroughTheSmallOperations) {
  const Case& c = GetParam();
  const bool flows = c.gtype == 2 || c.gtype == 3;
  double len = -1.0, across = -1.0;
  EXPECT_EQ(a->GetGroupLimit(&len, &across, c.dir), flows ? 1 : 0);
  EXPECT_EQ(a->IsInGroupBlock(), flows ? 1 : 0);
  if (!flows) {
    // Outside a group block nothing is asked of the block or told to it.
    EXPECT_EQ(len, -1.0);
    EXPECT_EQ(a->SetGroupStart(), 0);
    EXPECT_EQ(a->SetGroupLine(20, 0, 5, c.dir), 0);
    EXPECT_EQ(a->GetGroupUsedLen(30, c.dir), 0);
    EXPECT_EQ(Start(b), "0 0,0");
    return;
  }
  EXPECT_EQ(len, 30.0);
  EXPECT_EQ(across, 20.0);
  // The first entry starts at the flow's origin; so would B before any text.
  EXPECT_EQ(Start(a), "1 0,0");
  EXPECT_EQ(Start(b), "1 0,0");
  EXPECT_EQ(a->SetGroupStart(), 1);
  EXPECT_EQ(a->SetGroupLine(20, 0, 5, c.dir), 1);
  // B goes on at 20, after ITEMGAP 2 in GTYPE 2.
  const std::string afterA = c.gtype == 2 ? "1 22,0" : "1 20,0";
  EXPECT_EQ(Start(b), afterA);
  // B breaks one line (reaching the limit) and ends at 10 on the next.
  EXPECT_EQ(b->SetGroupStart(), 1);
  EXPECT_EQ(b->GetGroupUsedLen(30, c.dir), 1);
  EXPECT_EQ(b->SetGroupLine(10, 6, 5, c.dir), 1);
  EXPECT_EQ(m_block->GetFillReach(), 30.0);
  EXPECT_EQ(m_block->GetLastLineExtent(), 5.0);
  // B fitted again starts where it started first and takes its text back.
  EXPECT_EQ(Start(b), afterA);
  EXPECT_EQ(b->SetGroupStart(), 1);
  EXPECT_EQ(Start(a), "1 0,0");  // A too: it began before
  // B's text ending in a line feed: the next start is the next line's
  // start, where no gap is added.
  EXPECT_EQ(b->SetGroupLine(0, 11, 0, c.dir), 1);
  m_block->BeginFillItem(nullptr);  // a further item
  CDblPoint at;
  EXPECT_EQ(m_block->GetFillPos(&at, c.dir == 'T', nullptr), 2);
  if (c.dir == 'T')
    EXPECT_EQ(styletest::N(at.x) + "," + styletest::N(at.y), "11,0");
  else
    EXPECT_EQ(styletest::N(at.x) + "," + styletest::N(at.y), "0,11");
}

INSTANTIATE_TEST_SUITE_P(Blocks, StdItemGroupOps,
                         ::testing::Values(Case{"Gtype2Horizontal", 2, 'Y'},
                                           Case{"Gtype2Vertical", 2, 'T'},
                                           Case{"Gtype3Horizontal", 3, 'Y'},
                                           Case{"Gtype3Vertical", 3, 'T'},
                                           Case{"Gtype0Horizontal", 0, 'Y'},
                                           Case{"Gtype1Vertical", 1, 'T'}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// An item without a parent: no group block, its start from its own area.
TEST(StdItemGroupOpsAlone, OutsideAnyBlock) {
  CStdItem item;
  double len = -1.0, across = -1.0;
  EXPECT_EQ(item.GetGroupLimit(&len, &across, 'Y'), 0);
  EXPECT_EQ(item.GetGroupUsedLen(30, 'Y'), 0);
  EXPECT_EQ(item.SetGroupLine(1, 2, 3, 'Y'), 0);
  EXPECT_EQ(item.SetGroupStart(), 0);
  CDblPoint origin(-1, -1);
  EXPECT_EQ(item.GetGroupOrigin(&origin, 'Y'), 0);
  EXPECT_EQ(origin.x, -1.0);
}
