// Text items that take a text-area definition (TAREADEF) over, on whole
// pages through OrlathMain4, each page file compared whole.
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;

// Style S (5 mm characters), the definitions given, items IA and IB of the
// fields A and B with the lines given, both taking the area definition TA
// over, a block of 100 x 60 mm at (10, 287).
std::string Definition(const std::string& defs, const std::string& linesA,
                       const std::string& linesB) {
  auto item = [](const char* name, const std::string& lines) {
    return std::string("<ITEMDEF\nNAME=") + name +
           "\nTYPE=STANDARD\nSTYLEREF=S\nREFNAME=TA\nTEXTPOS=TL\n" + lines + "\n>\n";
  };
  return "<HEADER\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=A,B\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n>\n" +
         defs + item("IA", linesA) + item("IB", linesB) +
         "<PATTERNDEF\nNAME=P\nITEMSET=A,IA\nITEMSET=B,IB\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,60\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

const std::string kTagsTL = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                            L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");

using TextAreaPage = textpage::TextPageTest;

}  // namespace

// TA gives the size (100 x 10) and no position: each item keeps its own
// XPOS and YPOS with their base points, so its box hangs from its YPOS,
// 10 mm under the block's top (277) and 40 mm (247), and its first line
// stands at the box's top. The items took the definition's base points
// (bottom-left) and stood 10 mm higher, IA's line at the block's top.
// A definition that gives a position places the items by it.
TEST_F(TextAreaPage, ItemsKeepTheirOwnPositionWhenTheDefinitionGivesNone) {
  const std::string own = "XPOS=5,L,P,L\nYPOS=-10,T,P,T";
  const std::string own2 = "XPOS=5,L,P,L\nYPOS=-40,T,P,T";
  ASSERT_EQ(Run(Definition("<TAREADEF\nNAME=TA\nSIZE=100,10\n>\n", own, own2), "あい,うえ\n"), 0)
      << Log();
  EXPECT_EQ(Page(), kHead + kTagsTL + L("T 15,277 あい") + L("T 15,247 うえ"));
  EXPECT_EQ(Log(), "");
  // The definition's own position (its base point bottom-right) stands for
  // both items, one over the other.
  ASSERT_EQ(Run(Definition("<TAREADEF\nNAME=TA\nSIZE=50,10\nXPOS=-2,R,P,R\nYPOS=2,B,P,B\n>\n",
                           own, own2),
                "あい,うえ\n"),
            0)
      << Log();
  EXPECT_EQ(Page(), kHead + kTagsTL + L("T 58,239 あい") + L("T 58,239 うえ"));
  EXPECT_EQ(Log(), "");
}
