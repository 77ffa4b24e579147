// A block's definition lines, its pending shift, its limits and the
// factory that makes it.
#include "control/run_test_env.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "layout/block/block_harness.h"
#include "layout/block/cdb_block.h"
#include "layout/block/cdb_block_ref.h"

namespace {

using blocktest::Journal;

// Feeds definition lines (the block's own, up to its ">") to a block.
void Define(CdbBlock& block, const std::string& lines) {
  // The block is pushed onto the parser before the text is read, so the lines are taken as this
  // block's own definition lines up to its closing ">".
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("test.def");
  parser.PushObj(&block);
  // Each "\n" gets a "\r" before it, so "CHGCOL=1\n>\n" becomes "CHGCOL=1\r\n>\r\n", the same CRLF
  // form the factory test writes by hand.
  std::string crlf;
  for (char c : lines) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ReadDefText(&registry, &parser, crlf);
}

class BlockUnitTest : public runtest::InTempDir {};

TEST_F(BlockUnitTest, FlagsFromTheDefinition) {
  struct Case {
    const char* lines;
    int flags;
  };
  // CNTUP=5 sets kCntUp just as 1 does, while CHGPAGE=3 sets neither page flag, where 1 and 2 each
  // set their own.
  const Case cases[] = {
      {"CHGCOL=1\n", CdbBlock::kChgCol},     {"CHGCOL=0\n", 0},
      {"CHGPAGE=1\n", CdbBlock::kChgPage1},  {"CHGPAGE=2\n", CdbBlock::kChgPage2},
      {"CHGPAGE=3\n", 0},                    {"CHGPAGE=0\n", 0},
      {"CNTUP=1\n", CdbBlock::kCntUp},       {"CNTUP=0\n", 0},
      {"CHGCOL=1\nCNTUP=5\n", CdbBlock::kChgCol | CdbBlock::kCntUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A fresh block per case, so no flag from an earlier case carries over.
    CdbBlock block;
    Define(block, std::string(c.lines) + ">\n");
    EXPECT_EQ(block.GetBlockFlags(), c.flags);
  }
}

TEST_F(BlockUnitTest, PatternNamesInTheOrderWritten) {
  CdbBlock block;
  Define(block, "NAME=B\nSIZE=40,20\nPATTERNREF=ONE\nPATTERNREF=TWO\nPATTERNREF=THREE\n>\n");
  EXPECT_STREQ(block.GetNamePtr(), "B");
  std::vector<std::string> names;
  // The patterns form a list linked through GetNext that ends at null.
  for (CdbPtrnList* p = block.GetPatterns(); p; p = p->GetNext()) names.push_back(p->GetNamePtr());
  EXPECT_EQ(names, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  CDblPoint size;
  block.GetBaseSize(&size);
  EXPECT_EQ(size.x, 40.0);
  EXPECT_EQ(size.y, 20.0);
  EXPECT_FALSE(std::filesystem::exists("ERR_u.LOG"));
}

TEST_F(BlockUnitTest, PendingShiftOnlyWhileTheBlockIsPlaced) {
  CdbBlock block;
  double rel[2] = {1.0, 2.0};
  int code = 0;
  // Before MarkBeingPlaced the shift is dropped, so taking it below leaves rel at {1, 2} and code
  // at 0.
  block.SetPendingShift(5.0, 6.0, 3);  // not being placed: ignored
  block.TakePendingShift(rel, &code);
  EXPECT_EQ(rel[0], 1.0);
  EXPECT_EQ(code, 0);

  block.MarkBeingPlaced();
  block.SetPendingShift(5.0, 6.0, 3);
  block.SetPendingShift(7.0, 8.0, 0);  // a later shift replaces it, the code stays
  // Taking adds the kept shift to rel: {1, 2} plus {7, 8} gives {8, 10}, and code still holds the
  // 3 of the first call.
  block.TakePendingShift(rel, &code);
  EXPECT_EQ(rel[0], 8.0);
  EXPECT_EQ(rel[1], 10.0);
  EXPECT_EQ(code, 3);
  // Being placed and holding a shift set no block flag.
  EXPECT_EQ(block.GetBlockFlags(), 0);
  block.TakePendingShift(rel, &code);  // taken once
  EXPECT_EQ(rel[0], 8.0);
}

TEST_F(BlockUnitTest, FactoryMakesOneSharedBlock) {
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("test.def");
  ReadDefText(&registry, &parser, "<BLOCKDEF\r\nNAME=B\r\nSIZE=10,10\r\n>\r\n");
  ASSERT_EQ(registry.Count(), 1);
  auto* block = dynamic_cast<CdbBlock*>(registry.Entry(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetKind(), 0x201);
  // Both searches by kind and name return the very entry the registry made.
  CdbDefBase* first = registry.SearchDefPtr(0x201, "B");
  CdbDefBase* second = registry.SearchDefPtr(0x201, "B");
  EXPECT_EQ(first, block);
  EXPECT_EQ(second, block);  // every reference holds the one block
  EXPECT_TRUE(g_SharedDefObjs.IsKept(block));
  // The shared objects are cleared so this block is not kept on into later tests.
  g_SharedDefObjs.Clear();
}

// A block that takes the rest of the page along its free axis.
TEST_F(BlockUnitTest, MaxLimitReachesTheEdgeOfTheOwner) {
  auto journal = std::make_shared<Journal>();
  ASSERT_EQ(blocktest::Prepare("<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,V\n>\n"
                               "<BLOCKDEF\nNAME=B\nSIZE=50,0\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n>\n"
                               "<PAGEDEF\nSIZE=200,300\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\n"
                               "YPOS=40,B,P,B\nBLOCK=B,1\n>\n>\n",
                               journal),
            0);
  // The page holds the one reference, and its block list holds B.
  CdbBlockRef* ref = g_pRootPage->GetBlockRef();
  CdbBlock* block = ref->GetBlocks()->GetBlock();
  // An active position is set first, since the limit is measured from the placing reference's
  // position.
  ref->GetPositions()->SetActive();
  block->SetPlacingRef(ref);
  // B is the vertical alignment and L the horizontal one.
  char own[2] = {'B', 'L'};
  block->SetVAlign(own[0]);
  block->SetHAlign(own[1]);
  CDblPoint limit;
  EXPECT_EQ(block->GetMaxLimit(&limit), 0);
  // The width of 50 is fixed; only the height of 0 is free, so only y reaches to the page: 300
  // minus 40 gives 260.
  EXPECT_EQ(limit.x, 50.0);
  EXPECT_EQ(limit.y, 260.0);  // from 40 above the bottom up to the top
  // Without a placing reference a free axis has nothing to reach to.
  block->SetPlacingRef(nullptr);
  EXPECT_EQ(block->GetMaxLimit(&limit), -1203);
  // CleanupRun(0) ends the run that Prepare began.
  CleanupRun(0);
}

TEST_F(BlockUnitTest, NoItemsLaysOutOnePageWithoutReading) {
  auto journal = std::make_shared<Journal>();
  // Two records, yet NOITEMS=2 gives one attempt and one page with no record read.
  runtest::WriteFile("d.csv", "a,1\nb,2\n");
  g_PrgMode.m_pszDataFile = "d.csv";
  ASSERT_EQ(blocktest::Prepare("<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,V\n>\n"
                               "<BLOCKDEF\nNAME=B\nSIZE=50,10\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n>\n"
                               "<PAGEDEF\nSIZE=200,300\nOUTFILE=P%d.utf\nNOITEMS=2\n<BLOCKREF\n"
                               "DBLINKREF=LINK\nXPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=B,1\n>\n>\n",
                               journal),
            0);
  EXPECT_EQ(blocktest::RunPages(), 0);
  EXPECT_EQ(journal->attempts, 1);
  // P1.utf holds only the page header lines and one "P 0,0" line, and no P2.utf follows.
  EXPECT_EQ(runtest::ReadFile("P1.utf"), "<HD PSIZE=200,300>\r\n<HD RGB=0>\r\n<TA F=F>\r\n<TA SZ=3>\r\nP 0,0 \r\n");
  EXPECT_FALSE(std::filesystem::exists("P2.utf"));
}

}  // namespace

namespace {

TEST_F(BlockUnitTest, ActivePositionOfAReference) {
  auto journal = std::make_shared<Journal>();
  ASSERT_EQ(blocktest::Prepare("<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,V\n>\n"
                               "<BLOCKDEF\nNAME=B\nSIZE=50,10\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n>\n"
                               "<PAGEDEF\nSIZE=200,300\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,C\n"
                               "YPOS=5,B,P,T\nBLOCK=B,1\n>\n>\n",
                               journal),
            0);
  CdbBlockRef* ref = g_pRootPage->GetBlockRef();
  double pos[2] = {0.0, 0.0};
  // GetActivePos writes nothing while no position is active, so pos keeps its zeros.
  ref->GetActivePos(pos);  // no active position: nothing changes
  EXPECT_EQ(pos[0], 0.0);
  ref->GetPositions()->SetActive();
  ref->GetActivePos(pos);
  // C measures x from the page's middle, 200 / 2 = 100, and T measures y from its top, 300.
  EXPECT_EQ(pos[0], 110.0);  // the middle of the page plus 10
  EXPECT_EQ(pos[1], 305.0);  // the top plus 5

  double offset = 0.0;
  char refChar = 0;
  // With 1 it reports the y relation: YPOS's offset of 5 and its page side T.
  EXPECT_EQ(ref->GetXYref(g_pRootPage, &offset, &refChar, 1), 0);
  EXPECT_EQ(offset, 5.0);
  EXPECT_EQ(refChar, 'T');
  // Measured from a box the relation does not refer to.
  CdbBlock other;
  // A box the relation is not measured from gives -1204.
  EXPECT_EQ(ref->GetXYref(&other, &offset, &refChar, 0), -1204);
  CleanupRun(0);
}

}  // namespace
