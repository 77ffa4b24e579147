// The record-wide font and colour overrides of the HEADER through whole
// runs (OrlathMain4): a record whose override values are empty or "NON"
// prints in the definition's own fonts, colours and colour mode, whatever
// the record before it set. The page is compared whole and drawn (every
// text's ink inside its box and clear of its neighbours).
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"

using pagerun::L;

namespace {

// Sources AF (ALLFONT), SF (SPCFONT, to X), FC (FONTCHG, to NO), BC
// (BACKCOLOR, to WORD, whose own colour is 0,0,100,0) and AC (ALLCOLOR);
// T is a plain item. Two rows of items in a block of 100 x 12 mm, three
// positions 14 mm apart.
std::string Definition() {
  const auto item = [](const std::string& f, int x, int y, int w, const std::string& more = "") {
    return "<ITEMDEF\nNAME=I" + f + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=" + std::to_string(w) +
           ",5\nXPOS=" + std::to_string(x) + ",L,P,L\nYPOS=" + std::to_string(y) + ",T,P,T\n" +
           more + ">\n";
  };
  return "<HEADER\nTEXTBOX=1\nALLFONT=AF\nSPCFONT=SF,X\nFONTCHG=1,NO,FC\nBACKCOLOR=BC\n"
         "BACKITEM=WORD\nALLCOLOR=AC\n>\n"
         "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"9)\nITEM=AF,SF,FC,BC,AC,X,NO,WORD,T\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=3\n>\n" +
         item("AF", 0, 0, 10) + item("SF", 11, 0, 10) + item("FC", 22, 0, 10) +
         item("BC", 33, 0, 30) + item("AC", 64, 0, 30) + item("X", 0, -6, 20) +
         item("NO", 21, -6, 20) + item("WORD", 42, -6, 20, "COLOR=0,0,100,0\n") +
         item("T", 63, -6, 20) +
         "<PATTERNDEF\nNAME=P\nITEMSET=AF,IAF\nITEMSET=SF,ISF\nITEMSET=FC,IFC\nITEMSET=BC,IBC\n"
         "ITEMSET=AC,IAC\nITEMSET=X,IX\nITEMSET=NO,INO\nITEMSET=WORD,IWORD\nITEMSET=T,IT\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,12\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,3,D,14,N\nBLOCK=BODY,1\n>\n>\n";
}

class OverridesPage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  }
};

}  // namespace

// Record 1 sets font 2 everywhere, an RGB colour on WORD and a CMYK colour
// on the others; record 2 has no override values and record 3 ALLFONT
// "NON": both print like a first record without values, in font 1, WORD in
// its own colour, the others without one, in CMYK (<HD RGB=0>). They
// printed in font 2, WORD in the RGB colour and the others in magenta, read
// as RGB.
TEST_F(OverridesPage, ARecordWithoutOverrideValuesPrintsAsTheDefinitionSays) {
  const std::string rec1 = "2,2,2,\"RGB10,20,30\",\"0,100,0,0\",x,no,word,t\n";
  const std::string rec2 = ",,,,,x,no,word,t\n";
  const std::string rec3 = "NON,,,,,x,no,word,t\n";
  ASSERT_EQ(Run(Definition(), rec1 + rec2 + rec3), 0) << Log();
  const std::string page = Page();
  EXPECT_EQ(page, pagerun::Crlf(R"(<HD PSIZE=210,297>
<HD RGB=0>
<HD RGB=1>
<TA BX=10,282 20,287 BL>
<TA F=2>
<TA K=Y>
<TA CH=0>
<TA BP=BL>
<TA SZ=3>
<TA CL=0,100,0,0>
<TA CP=0.00>
<TA TT=0>
T TC 10,282 2
<TA BX=21,282 31,287 BL>
T TC 21,282 2
<TA BX=32,282 42,287 BL>
T TC 32,282 2
<TA BX=43,282 73,287 BL>
<TA CL=0,0,0,0>
T 43,282 RGB10,20,30
<TA BX=74,282 104,287 BL>
<TA CL=0,100,0,0>
T TC 74,282 0,100,0,0
<TA BX=10,276 30,281 BL>
T TC 10,276 x
<TA BX=31,276 51,281 BL>
T TC 31,276 no
<TA BX=52,276 72,281 BL>
<TA CL=10,20,30,0>
T TC 52,276 word
<TA BX=73,276 93,281 BL>
<TA CL=0,100,0,0>
T TC 73,276 t
<HD RGB=0>
<TA BX=10,262 30,267 BL>
<TA F=1>
<TA K=Y>
<TA CH=0>
<TA BP=BL>
<TA SZ=3>
<TA CP=0.00>
<TA TT=0>
T 10,262 x
<TA BX=31,262 51,267 BL>
T 31,262 no
<TA BX=52,262 72,267 BL>
<TA CL=0,0,100,0>
T TC 52,262 word
<TA BX=73,262 93,267 BL>
<TA CL=0,0,0,100>
T 73,262 t
<HD RGB=0>
<TA BX=10,254 20,259 BL>
<TA F=1>
<TA K=Y>
<TA CH=0>
<TA BP=BL>
<TA SZ=3>
<TA CP=0.00>
<TA TT=0>
T 10,254 NON
<TA BX=10,248 30,253 BL>
T 10,248 x
<TA BX=31,248 51,253 BL>
T 31,248 no
<TA BX=52,248 72,253 BL>
<TA CL=0,0,100,0>
T TC 52,248 word
<TA BX=73,248 93,253 BL>
<TA CL=0,0,0,100>
T 73,248 t
)"));
  EXPECT_EQ(Log(), "");
  for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
}

// The overrides reach the items of a block item (BK holding IA and IB),
// and are taken back there too: after a record with ALLFONT 2 and ALLCOLOR
// magenta, a record without values prints IA and IB in font 1 without a
// colour, as it prints alone. They stayed in font 2 and magenta.
TEST_F(OverridesPage, OverridesInsideABlockItemHoldForTheirRecordOnly) {
  const std::string def =
      "<HEADER\nTEXTBOX=1\nALLFONT=AF\nALLCOLOR=AC\n>\n"
      "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"4)\nITEM=AF,AC,A,B\n>\n"
      "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=3\n>\n"
      "<ITEMDEF\nNAME=IAF\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=10,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
      "<ITEMDEF\nNAME=IAC\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,5\nXPOS=11,L,P,L\nYPOS=0,T,P,T\n>\n"
      "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
      "<ITEMDEF\nNAME=IB\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=21,L,P,L\nYPOS=0,T,P,T\n>\n"
      "<ITEMDEF\nNAME=BK\nTYPE=BLOCK\nSIZE=50,5\nXPOS=0,L,P,L\nYPOS=-6,T,P,T\n"
      "<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\n>\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=AF,IAF\nITEMSET=AC,IAC\nBLKITEM=BK\n>\n"
      "<BLOCKDEF\nNAME=BODY\nSIZE=100,12\nPATTERNREF=P\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,14,N\nBLOCK=BODY,1\n>\n>\n";
  // The page from the colour line of its last record on, with the texts'
  // coordinates left out.
  const auto lastRecord = [](const std::string& page) {
    std::string tail = page.substr(page.rfind("<HD RGB="));
    std::string lines;
    for (size_t at = 0; at < tail.size();) {
      const size_t end = tail.find("\r\n", at);
      std::string line = tail.substr(at, end - at);
      if (line.rfind("T ", 0) == 0) line = line.substr(line.rfind(' ') + 1);
      if (line.rfind("<TA BX=", 0) != 0) lines += line + "\n";
      at = end + 2;
    }
    return lines;
  };
  ASSERT_EQ(Run(def, ",,a,b\n"), 0) << Log();
  const std::string alone = lastRecord(Page());
  ASSERT_EQ(Run(def, "2,\"0,100,0,0\",a,b\n,,a,b\n"), 0) << Log();
  const std::string page = Page();
  EXPECT_NE(page.find("<TA F=2>"), std::string::npos) << page;  // the first record's
  EXPECT_EQ(lastRecord(page), alone) << page;
  EXPECT_EQ(Log(), "");
  for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
}
