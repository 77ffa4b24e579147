// Reduction orders (KAIHI) on whole pages through OrlathMain4, each page
// file compared whole: a value that does not fit is reduced step by step,
// never below the limits the style gives.
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;

// Style S of the lines given; items IA, IB and IC of 60 x 10 mm, one under
// the other from the block's top-left corner (10, 287), set from their
// top-left corner, of the fields A, B and C.
std::string Definition(const std::string& styleLines) {
  std::string items;
  const char* below[] = {"YPOS=0,T,P,T", "YPOS=-12,T,P,T", "YPOS=-24,T,P,T"};
  for (int i = 0; i < 3; ++i) {
    const std::string f(1, static_cast<char>('A' + i));
    items += "<ITEMDEF\nNAME=I" + f + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,10\nTEXTPOS=TL\n" +
             "XPOS=0,L,P,L\n" + below[i] + "\n>\n";
  }
  return "<HEADER\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=A,B,C\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\n" +
         styleLines + ">\n" + items +
         "<PATTERNDEF\nNAME=P\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

using ReducePage = textpage::TextPageTest;

}  // namespace

// CSIZE 10 down to 8 in steps of 1, then condensing down to 0.7, on one
// line of 60 mm (MAXLNO 1; a line may pass the box by half a character).
// A deformed style fits every line to the box (TT):
//   6 kanji at 10 mm fill the 60 mm;
//   8 kanji: 90 mm at 9, 64 mm at 8 (within 4 mm): set at 8, squeezed;
//   9 kanji: 72 mm at 8; the next size step would pass the limit, so the
//   condensing is tried at 8: 64.8 mm at 0.9 (more than 3.6 over), 57.6 mm
//   at 0.8. It was set at 7, the size step past the limit kept.
TEST_F(ReducePage, SizeStepsStopAtTheLimitAndTheNextEntryIsTriedThere) {
  const std::string def = Definition("CSIZE=10,8,1\nCH=C,1,0.7,0.1\nKAIHI=CS,CH\nMAXLNO=1\n");
  ASSERT_EQ(Run(def, "一二三四五六,一二三四五六七八,一二三四五六七八九\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                        L("<TA SZ=10>") + L("<TA CP=0.00>") + L("<TA TT=T,R=60>") +
                        L("T 10,287 一二三四五六") + L("<TA SZ=8>") + L("<TA TT=T,R=60>") +
                        L("T 10,275 一二三四五六七八") + L("<TA CH=C,R=0.8>") +
                        L("<TA TT=T,R=60>") + L("T 10,263 一二三四五六七八九"));
  EXPECT_EQ(Log(), "");
}
