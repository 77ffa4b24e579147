// The keeper of shared definition objects deletes each object once, also
// when kept objects hold one another.
#include <gtest/gtest.h>

#include "control/run_test_env.h"
#include "definition/def_base.h"
#include "definition/shared_def_objects.h"
#include "layout/integ_harness.h"

namespace {

struct Counted : CdbDefBase {
  explicit Counted(int* deaths) : m_pDeaths(deaths) {}
  ~Counted() override { ++*m_pDeaths; }
  int* m_pDeaths;
};

// Holds another object and deletes it unless it is shared, as blocks,
// block references and pattern lists do.
struct Holder : Counted {
  Holder(int* deaths, CdbDefBase* held) : Counted(deaths), m_pHeld(held) {}
  ~Holder() override {
    if (!g_SharedDefObjs.IsKept(m_pHeld)) delete m_pHeld;
  }
  CdbDefBase* m_pHeld;
};

TEST(SharedDefObjects, KeptObjectsHoldingEachOtherAreDeletedOnceInEitherOrder) {
  for (bool holderFirst : {true, false}) {
    SCOPED_TRACE(holderFirst);
    int deaths = 0;
    auto* held = new Counted(&deaths);
    auto* holder = new Holder(&deaths, held);
    if (holderFirst) {
      g_SharedDefObjs.Keep(holder);
      g_SharedDefObjs.Keep(held);
    } else {
      g_SharedDefObjs.Keep(held);
      g_SharedDefObjs.Keep(holder);
    }
    g_SharedDefObjs.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(g_SharedDefObjs.Count(), 0);
  }
}

// The real case: a block is kept when its reference takes it, before the
// item that its patterns share with another pattern is kept (at that
// item's second reference). The run's clean-up deletes the item once.
class SharedItemRun : public runtest::InTempDir {};

TEST_F(SharedItemRun, ItemSharedByTwoPatternsOfAKeptBlockIsCleanedUpOnce) {
  const std::string def =
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=NAME\n>\n"
      "<ITEMDEF\nNAME=T_SHARED\nTYPE=STANDARD\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=P1\nPATTERNREF=P2\n>\n"
      "<PATTERNDEF\nNAME=P1\nITEMSET=NAME,T_SHARED\n>\n"
      "<PATTERNDEF\nNAME=P2\nITEMSET=NAME,T_SHARED\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=0,L,P,L\nYPOS=0,B,P,B\nBLOCK=BODY,1\n>\n>\n";
  std::map<std::string, integ::ItemSetup> setups;
  setups["T_SHARED"] = {.shared = true};
  ASSERT_EQ(integ::Prepare(def, setups, nullptr), 0);
  EXPECT_EQ(g_SharedDefObjs.Count(), 2);  // the block, then the item
  EXPECT_EQ(CleanupRun(0), 0);
  EXPECT_EQ(g_SharedDefObjs.Count(), 0);
}

}  // namespace
