// Sheet items whose data holds more rows than their box: the rows end at
// the box, and the cut is reported as an item that does not fit is, with
// the run's answer under each ERRMODE. Through OrlathMain4 on the table
// pitches; the pages compared whole and drawn (every text's ink inside its
// box and clear of its neighbours).
#include <string>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"

using pagerun::L;

namespace {

// The sheet SH (60 x 40 mm at the block's top-left corner, rows 8 mm apart,
// no MAXREC) shows CODE and NAME of each row; the item IK (field K) lies
// 2 mm below the sheet, 40 x 5 mm. Block 100 x 60 at (10, 287).
std::string Definition(const std::string& header, const std::string& sheetLines) {
  return "<HEADER\nTEXTBOX=1\n" + header +
         ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=K\n>\n"
         "<DBLINKDEF\nNAME=SLINK\nFILETYPE=CSV1(,\"2)\nITEM=CODE,NAME\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n>\n"
         "<ITEMDEF\nNAME=ICODE\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=15,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<ITEMDEF\nNAME=INAME\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,5\nXPOS=16,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<ITEMDEF\nNAME=SH\nTYPE=SHEET\nSIZE=60,40\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nDBLINKREF=SLINK\n"
         "FNAME=rows20.csv\nHEIGHTS=1,8\n" +
         sheetLines +
         "<ITEMLINE\nITEMSET=CODE,ICODE\nITEMSET=NAME,INAME\n>\n>\n"
         "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,5\nXPOS=0,L,P,L\nYPOS=-42,T,P,T\n>\n"
         "<PATTERNDEF\nNAME=P\nBLKITEM=SH\nITEMSET=K,IK\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,60\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,60,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Rows20() {
  std::string rows;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    rows += "S" + n + ",n" + n + "\n";
  }
  return rows;
}

class SheetBoxPage : public textpage::TextPageTest {
 protected:
  void SetUp() override {
    textpage::TextPageTest::SetUp();
    runtest::WriteFile("rows20.csv", Rows20());
  }
};

// One text of 5 mm characters, w mm wide, its box's lower-left corner at
// (x, y).
std::string Text(int x, int y, int w, const std::string& text) {
  const std::string at = std::to_string(x) + "," + std::to_string(y);
  return L("<TA BX=" + at + " " + std::to_string(x + w) + "," + std::to_string(y + 5) + " BL>") +
         L("T " + at + " " + text);
}

// Row n (from 1) of the sheet, its lower-left corner at (x, y).
std::string Row(int n, int x, int y) {
  const std::string id = (n < 10 ? "0" : "") + std::to_string(n);
  return Text(x, y, 15, "S" + id) + Text(x + 16, y, 30, "n" + id);
}

// The page of texts: the first text's box, then the tags of the style.
std::string PageOf(const std::string& texts) {
  const size_t cut = texts.find("\r\n") + 2;
  return pagerun::kHead + texts.substr(0, cut) + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
         L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") + texts.substr(cut);
}

const std::string kIk = Text(10, 240, 40, "k1");

const std::string kCutLine = runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:SH, ITEMDEF:SH\r\n");

}  // namespace

// Twenty rows, 8 mm apart, in a 40 mm box: rows 1-5 (287 down to 250) are
// written, row 6 would stand over IK (245..240): the rows end there and the
// cut is reported. With DIRECT X the rows step 8 mm to the right and two
// fit the 60 mm box (a row is 46 mm wide). Under ERRMODE 1000 the report
// is only logged and the page is kept; under 0, 1 and 2 the run answers as
// for a text item that does not fit its box. The rows ran on below the box
// (over IK) or off the page, with 0 and no log line under every ERRMODE.
TEST_F(SheetBoxPage, RowsEndAtTheSheetsBoxAndTheCutIsReported) {
  const struct {
    const char* sheetLines;
    std::string rows;
  } shapes[] = {
      {"", Row(1, 10, 282) + Row(2, 10, 274) + Row(3, 10, 266) + Row(4, 10, 258) + Row(5, 10, 250)},
      {"DIRECT=X\n", Row(1, 10, 282) + Row(2, 18, 282)},
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.sheetLines);
    ASSERT_EQ(Run(Definition("ERRMODE=1000\n", s.sheetLines), "k1\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, PageOf(s.rows + kIk));
    EXPECT_EQ(Log(), kCutLine);
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }

  // The answer and the log of a text item that does not fit, under each
  // ERRMODE, with the sheet's line in place of the text item's.
  for (const char* mode : {"0", "1", "2"}) {
    SCOPED_TRACE(mode);
    const std::string header = std::string("ERRMODE=") + mode + "\n";
    std::string overflowing = Definition(header, "MAXREC=1\n");
    overflowing.replace(overflowing.find("SIZE=40,5"), 9, "SIZE=4,5");
    const int textResult = Run(overflowing, "too long for its box\n");
    EXPECT_NE(textResult, 0);
    std::string textLog = Log();
    ASSERT_NE(textLog.find("DBITEM:K, ITEMDEF:IK"), std::string::npos) << textLog;
    textLog.replace(0, textLog.find("\r\n") + 2, kCutLine);
    EXPECT_EQ(Run(Definition(header, ""), "k1\n"), textResult);
    EXPECT_EQ(Log(), textLog);
  }
}

// Rows that fit their box are not reported: with MAXREC 5 the sheet
// writes the five rows it has room for, and nothing is logged.
TEST_F(SheetBoxPage, RowsThatFitAreNotReported) {
  ASSERT_EQ(Run(Definition("", "MAXREC=5\n"), "k1\n"), 0) << Log();
  EXPECT_EQ(Page(), PageOf(Row(1, 10, 282) + Row(2, 10, 274) + Row(3, 10, 266) + Row(4, 10, 258) +
                           Row(5, 10, 250) + kIk));
  EXPECT_EQ(Log(), "");
}
