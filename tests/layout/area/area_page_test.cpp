// Whole runs through OrlathMain4 whose items are placed by the engine's
// relative and text areas: area definitions taken by reference, items on
// other items' points, dependent items, continuation areas, a start in the
// common area, the interactive order and the host's changes. The items are
// the test items of area_test_items.h (one line per area), installed in the
// item factory; the page files are compared whole.
#include <filesystem>

#include "control/run_test_env.h"
#include "layout/area/area_test_items.h"
#include "neworder/chg_info.h"
#include "orlath.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::ReadFile;

extern "C" int SetChgInfoStr(const char* itemName, const char* key, const char* value);

namespace {

using pagerun::kHead;
using pagerun::L;

// A definition: the data link with the fields, the item definitions and
// area definitions given, one pattern holding the fields in the order
// given (each field's item definition is I<field>), a block of 100 x 30 mm
// and three positions down the page, 40 mm apart, from (10, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& defs) {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  std::string pattern = "<PATTERNDEF\nNAME=P\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    link += (i ? "," : "") + fields[i];
    pattern += "ITEMSET=" + fields[i] + ",I" + fields[i] + "\n";
  }
  return link + "\n>\n" + defs + pattern + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,40,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& field, const std::string& lines, const char* type = "STANDARD") {
  return "<ITEMDEF\nNAME=I" + field + "\nTYPE=" + type + "\n" + lines + "\n>\n";
}

class AreaPageTest : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_ChgInfo.Reset();
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    return pagerun::Run("area.def", def, "area.csv", data);
  }
  std::string Log() { return pagerun::ErrLog(); }

  area_test::ItemHook hook;
};

// Block 1 spans (10, 257) to (110, 287), block 2 lies 40 mm lower.
TEST_F(AreaPageTest, ItemsTakeAreaDefinitionsAndOtherItemsPoints) {
  const std::string def = Definition(
      {"A", "B", "C", "D"},
      "<AREADEF\nNAME=AR\nSIZE=30,6\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n" +
          Item("A", "REFNAME=AR\nSIZE=1,1") +                     // the definition's box
          // Right of A; its side limit takes no part in placement.
          Item("B", "SIZE=20,6\nXPOS=3,L,A,R\nYPOS=0,T,A,T\nLIMITPOS=R,D,C,5") +
          Item("C", "SIZE=40,4\nXPOS=0,C,A,C\nYPOS=-1,T,A,B") +   // centred under A
          Item("D", "SIZE=10,2\nXPOS=0,R,B,R\nYPOS=0,M,B,M"));   // in B's right middle
  ASSERT_EQ(Run(def, "alpha,beta,gamma,delta\nal,,ga,de\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("IA 12,279 30x6 alpha") + L("IB 45,279 20x6 beta") +
                L("IC 7,274 40x4 gamma") + L("ID 55,281 10x2 delta") +
                // A blank item writes nothing; D still sits on B's points.
                L("IA 12,239 30x6 al") + L("IC 7,234 40x4 ga") + L("ID 55,241 10x2 de"));
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaPageTest, TextAreaDefinitionsShareTheirColumnsAndCommonAreasStartAfterText) {
  const std::string def = Definition(
      {"E", "F", "G"},
      "<TAREADEF\nNAME=TD\nSIZE=50,10\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nMCOL=2,20,5,L\n"
      "AREAOFST=9,9\n>\n" +
          Item("E", "REFNAME=TD") + Item("F", "REFNAME=TD\nAREAOFST=1.5,2") +
          // G starts 3 mm after E's text, which is 2 mm a character.
          Item("G", "SIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,B,P,B\nXREL=3,L,E,R"));
  ASSERT_EQ(Run(def, "abcd,xy,g\nabcdefgh,,g2\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("IE 15,272 50x10 mcol=2 abcd") +
                L("IF 15,272 50x10 start=1.5,2 mcol=2 xy") + L("IG 10,257 20x5 start=11,0 g") +
                L("IE 15,232 50x10 mcol=2 abcdefgh") + L("IG 10,217 20x5 start=19,0 g2"));
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaPageTest, DependentItemsAndContinuationAreas) {
  const std::string def = Definition(
      {"H", "J", "K"},
      Item("H", "SIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nDEPENDITEM=J") +
          Item("J", "SIZE=10,5\nXPOS=0,R,P,R\nYPOS=0,B,P,B") +
          // K continues in an area under H and one in the block's corner.
          Item("K", "SIZE=30,5\nXPOS=40,L,P,L\nYPOS=0,T,P,T\nNEXT\nSIZE=25,4\nXPOS=0,L,H,L\n"
                    "YPOS=-1,T,H,B\nNEXT\nSIZE=15,3\nXPOS=-12,R,P,R\nYPOS=0,B,P,B"));
  ASSERT_EQ(Run(def, "h1,j1,k1\n,j2,\n,,k3\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("IH 10,282 20x5 h1") + L("IJ 100,257 10x5 j1") + L("IK 50,282 30x5 k1") +
                L("IK+1 10,277 25x4") + L("IK+2 83,257 15x3") +
                // H is blank, J has a value: H shows.
                L("IH 10,242 20x5 ") + L("IJ 100,217 10x5 j2") +
                // Neither: H does not.
                L("IK 50,202 30x5 k3") + L("IK+1 10,197 25x4") + L("IK+2 83,177 15x3"));
  EXPECT_EQ(Log(), "");
}

// Items defined against the order of their references: C on B, B on A.
std::string OutOfOrderDefinition() {
  return Definition({"C", "B", "A"},
                    Item("C", "SIZE=10,5\nXPOS=1,L,B,R\nYPOS=0,T,B,T") +
                        Item("B", "SIZE=10,5\nXPOS=1,L,A,R\nYPOS=0,T,A,T") +
                        Item("A", "SIZE=10,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T"));
}

TEST_F(AreaPageTest, InteractiveModePlacesItemsInReferenceOrder) {
  // Outside the interactive mode too, every item follows what it refers
  // to, on every record (in the definition's order each item took its
  // target's place of the record before, or none).
  ASSERT_EQ(Run(OutOfOrderDefinition(), "c,b,a\nc,b,a\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("IA 10,282 10x5 a") + L("IB 21,282 10x5 b") + L("IC 32,282 10x5 c") +
                L("IA 10,242 10x5 a") + L("IB 21,242 10x5 b") + L("IC 32,242 10x5 c"));
  fs::remove("P001.utf");
  // In the interactive mode every item follows what it refers to.
  SetDqvMode(1);
  ASSERT_EQ(Run(OutOfOrderDefinition(), "c,b,a\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("IA 10,282 10x5 a") + L("IB 21,282 10x5 b") + L("IC 32,282 10x5 c"));
  EXPECT_EQ(Log(), "");
}

TEST_F(AreaPageTest, HostChangesMoveAndSizeItems) {
  const std::string def =
      Definition({"A", "B"}, Item("A", "SIZE=30,6\nXPOS=2,L,P,L\nYPOS=-2,T,P,T") +
                                 Item("B", "SIZE=20,6\nXPOS=3,L,A,R\nYPOS=0,T,A,T"));
  ASSERT_EQ(SetChgInfoStr("A", "XPOS", "20,C,P,C"), 0);
  ASSERT_EQ(SetChgInfoStr("B", "YPOS", "-1,T,A,B"), 0);
  ASSERT_EQ(SetChgInfoStr("B", "XSIZE", "0"), 0);
  ASSERT_EQ(Run(def, "alpha,beta\n"), 0);
  // A's centre 20 mm right of the block's; B 3 mm right of A and under it,
  // as wide as the block leaves it.
  EXPECT_EQ(ReadFile("P001.utf"), kHead + L("IA 65,279 30x6 alpha") + L("IB 98,272 12x6 beta"));
  EXPECT_EQ(Log(), "");
}

}  // namespace
