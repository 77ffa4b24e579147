// The interactive order (SetDqvMode) on whole pages through OrlathMain4,
// each page file compared whole: an item placed against a leader is laid
// out after the leader.
#include <filesystem>
#include <string>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;

// Fields A, B, D and LD (the leader's, left empty); text items of style S
// (5 mm characters); a block of 100 x 40 mm at (10, 287), one record a
// page. IA stands at the block's top-left corner, IB 80 mm right of it;
// the leader LD runs from 2 mm right of IA to 1 mm short of IB; ID stands
// 3 mm under the leader's bottom, at its left. The leader and ID are
// defined first.
std::string Definition() {
  auto item = [](const std::string& name, const std::string& lines) {
    return "<ITEMDEF\nNAME=" + name + "\nTYPE=STANDARD\nSTYLEREF=S\n" + lines + "\n>\n";
  };
  return "<HEADER\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=A,B,D,LD\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n>\n"
         "<ITEMDEF\nNAME=LD\nTYPE=LEADER\nLEADERATTR=B,・,1\n<STYLEDEF\nFONT=1\nCSIZE=5\n>\n"
         "XPOS=2,L,A,R\nYPOS=0,B,A,B\n>\n" +
         item("ID", "SIZE=20,5\nXPOS=0,L,LD,L\nYPOS=-3,T,LD,B") +
         item("IA", "SIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T") +
         item("IB", "SIZE=10,5\nXPOS=80,L,P,L\nYPOS=0,T,P,T") +
         "<PATTERNDEF\nNAME=P\nITEMSET=LD,LD\nITEMSET=D,ID\nITEMSET=A,IA\nITEMSET=B,IB\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

class NewOrderPage : public textpage::TextPageTest {
 protected:
  void TearDown() override {
    SetDqvMode(0);
    textpage::TextPageTest::TearDown();
  }
};

}  // namespace

// IA's box ends at 30, so the leader starts at (32, 282), its bottom, and
// runs up to 89: 57 mm, eleven characters of 5 mm; ID then stands 3 mm
// under it with its top at 279, its bottom at 274. On the first page ID
// was laid out before the leader had a position and stood at (0, -8); on
// the second at the leader's position of the first record. IB, free of references, comes
// first; the leader's tags are stated anew.
TEST_F(NewOrderPage, AnItemPlacedAgainstALeaderComesAfterIt) {
  SetDqvMode(1);
  ASSERT_EQ(Run(Definition(), "あい,う,え,\nかき,く,け,\n"), 0) << Log();
  for (const char* page : {"P001.utf", "P002.utf"}) {
    SCOPED_TRACE(page);
    const bool first = page[3] == '1';
    const std::string a = first ? "あい" : "かき";
    const std::string b = first ? "う" : "く";
    const std::string d = first ? "え" : "け";
    EXPECT_EQ(pagerun::ReadIfThere(page),
              kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                  L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") + L("T 90,282 " + b) +
                  L("T 10,282 " + a) + L("<TA BP=BL>") + L("T 32,282 ・・・・・・・・・・・") +
                  L("<TA BP=BL>") + L("T 32,274 " + d));
  }
  EXPECT_EQ(Log(), "");
}
