// No-break runs (NOTBREAK) that do not fit their line on whole pages
// through OrlathMain4: such a run is an overflow of its record, reported
// and handled as every overflow is by ERRMODE. Under ERRMODE 1000 (the
// report only logged) the item is set under the overflow mark: the run
// goes to the next line whole, and a run longer than a line is broken like
// text there, as a NOTBREAK2 run is. Before, the item set under the mark
// did not fit either and the run ended with -1230 at that record: the
// record and every record after it were lost.
//
// Style S sets 5 mm characters with 1 mm between lines (a line pitch of
// 6 mm): six characters fill 30 mm. Records are one a page position, two
// a page, 50 mm apart from (10, 287).
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using textpage::StyleTags;

using NoBreakPage = textpage::TextPageTest;

// Record 2 holds a run of ten characters (50 mm) after four.
const std::string kRun = "山田太郎＃東京都千代田区丸の内＃一丁目";

std::string Overflow(const std::string& style, const std::string& value) {
  return runtest::Cp932("［項目オーバーフロー］レコード番号:2, DBITEM:A, ITEMDEF:IA, STYLE:" +
                        style + ", 項目値:" + value) +
         "\r\n";
}

void RemovePages() {
  for (const char* f : {"P001.utf", "P002.utf", "ERR_u.LOG"}) std::filesystem::remove(f);
}

}  // namespace

// A 65 x 12 mm box of two columns of 30 mm, two lines deep. The report
// follows ERRMODE: 0 stops the run (-99, the page kept), 1 leaves the
// record out (record 3 takes its place; the run answers -200 and the log
// names the record left out), 2 keeps the page written so far
// and stops (-300), 1000 logs it and sets the record under the mark, its
// lines in the first column as every overflow set under the mark is.
TEST_F(NoBreakPage, RunLongerThanALineIsAnOverflowOfItsRecord) {
  const struct {
    const char* errMode;
    int result;
    std::string first;
    std::string second;
    std::string leftOut = "";
  } cases[] = {
      {"0", -99, kHead + StyleTags("TL") + L("T 10,287 あいう"), ""},
      {"1", -200,
       kHead + StyleTags("TL") + L("T 10,287 あいう") + StyleTags("TL") + L("T 10,237 かきく"),
       "", runtest::Cp932("［実行エラー］レコード番号:2, レコードを出力しません:BODY") + "\r\n"},
      {"2", -300, kHead + StyleTags("TL") + L("T 10,287 あいう"), ""},
      {"1000", 0,
       kHead + StyleTags("TL") + L("T 10,287 あいう") + StyleTags("TL") + L("T 10,237 山田太郎") +
           L("T 10,231 東京都千代田") + L("T 10,225 区丸の内一丁") + L("T 10,219 目"),
       kHead + StyleTags("TL") + L("T 10,287 かきく")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ERRMODE ") + c.errMode);
    RemovePages();
    const std::string def = Definition(
        {"A"},
        Item("A", "STYLEREF=S\nSIZE=65,12\nMCOL=2,30,5,L\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                  "TEXTPOS=TL\nNOTBREAK=＃\n"),
        std::string("ERRMODE=") + c.errMode + "\n");
    EXPECT_EQ(Run(def, "あいう\n" + kRun + "\nかきく\n"), c.result);
    EXPECT_EQ(Page(), c.first);
    EXPECT_EQ(pagerun::ReadIfThere("P002.utf"), c.second);
    EXPECT_EQ(Log(), Overflow("S", "山田太郎＃東京都千代田区丸の内＃") + c.leftOut);
  }
}

// Under ERRMODE 1000, in both writing directions, set from the bottom
// right, with a NEXT area, in a block item of two columns, with an inline
// style inside the run, and for a run shorter than a line that passes the
// line's end (it goes to the next line whole). B, beside A, is set as
// always. Records 1 and 3 fit; record 2 is logged and set under the mark,
// in the first area or column, below its box where it needs more lines
// than the box holds.
TEST_F(NoBreakPage, OverflowingRunSetUnderTheMark) {
  const std::string b =
      Item("B", "STYLEREF=S\nSIZE=30,6\nXPOS=70,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n");
  const std::string a = "SIZE=30,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nNOTBREAK=＃\nCTRLCHAR=［］\n";
  const std::string v = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n";
  const std::string inBlock =
      Item("A", "STYLEREF=S\nSIZE=65,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\nNOTBREAK=＃\n") +
      b +
      Item("K",
           "SIZE=65,12\nMCOL=2,30,5,L\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n<ITEMLINE\nITEMSET=A,IA\n>\n",
           "BLOCK");
  // A's record at y (the top of its box) in A's tags, then B's.
  auto topLeft = [](int y, const std::string& lines) {
    return StyleTags("TL") + L("T 10," + std::to_string(y) + " " + lines) +
           L("T 80," + std::to_string(y) + " か");
  };
  const std::string kanji = StyleTags("TL") + L("T 10,237 山田太郎") + L("T 10,231 東京都千代田") +
                            L("T 10,225 区丸の内一丁") + L("T 10,219 目") + L("T 80,237 か");
  const std::string bTags = L("<TA K=Y>") + L("<TA BP=TL>");
  const struct {
    const char* label;
    std::string items;
    std::string entries;
    std::string value;
    std::string logged;  // the value as the log quotes it
    std::string first;   // page 1 after its head
    std::string second;
  } cases[] = {
      {"set from the top left", Item("A", "STYLEREF=S\nTEXTPOS=TL\n" + a) + b, "", kRun,
       "山田太郎＃東京都千代田区丸の内＃", topLeft(287, "あいう") + kanji,
       topLeft(287, "かきく")},
      {"with a NEXT area",
       Item("A", "STYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\nNOTBREAK=＃\n"
                 "NEXT\nSIZE=30,12\nXPOS=0,L,P,L\nYPOS=-20,T,P,T\n") + b,
       "", kRun, "山田太郎＃東京都千代田区丸の内＃", topLeft(287, "あいう") + kanji,
       topLeft(287, "かきく")},
      {"in a block item of two columns", inBlock, "BLKITEM=IK\nITEMSET=B,IB\n", kRun,
       "山田太郎＃東京都千代田区丸の内＃", topLeft(287, "あいう") + kanji,
       topLeft(287, "かきく")},
      {"set from the bottom right", Item("A", "STYLEREF=S\nTEXTPOS=BR\n" + a) + b, "", kRun,
       "山田太郎＃東京都千代田区丸の内＃",
       StyleTags("BR") + L("T 40,275 あいう") + L("<TA BP=TL>") + L("T 80,287 か") + StyleTags("BR") +
           L("T 40,232 山田太郎") + L("T 40,226 東京都千代田") + L("T 40,220 区丸の内一丁") +
           L("T 40,214 目") + L("<TA BP=TL>") + L("T 80,237 か"),
       StyleTags("BR") + L("T 40,275 かきく") + L("<TA BP=TL>") + L("T 80,287 か")},
      {"vertical, set from the top right",
       v + Item("A", "STYLEREF=V\nSIZE=12,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nNOTBREAK=＃\n"
                     "TEXTPOS=TR\n") + b,
       "", kRun, "山田太郎＃東京都千代田区丸の内＃",
       StyleTags("TR", true) + L("T 22,287 あいう") + bTags + L("T 80,287 か") + StyleTags("TR", true) +
           L("T 22,237 山田太郎") + L("T 16,237 東京都千代田") + L("T 10,237 区丸の内一丁") +
           L("T 4,237 目") + bTags + L("T 80,237 か"),
       StyleTags("TR", true) + L("T 22,287 かきく") + bTags + L("T 80,287 か")},
      // The run broken like text: 東京都 at 5 mm and 千代田区丸 at 3 mm fill
      // the second line.
      {"an inline style inside the run", Item("A", "STYLEREF=S\nTEXTPOS=TL\n" + a) + b, "",
       "山田太郎＃東京都［M3］千代田区丸［の内＃一丁目", "山田太郎＃東京都［M3］千代田区丸［",
       topLeft(287, "あいう") + StyleTags("TL") + L("T 10,237 山田太郎") + L("T 10,231 東京都") +
           L("<TA SZ=3.00>") + L("T 25,231 千代田区丸") + L("<TA SZ=5.00>") +
           L("T 10,225 の内一丁目") + L("T 80,237 か"),
       topLeft(287, "かきく")},
      {"a run shorter than a line past the line end",
       Item("A", "STYLEREF=S\nTEXTPOS=TL\n" + a) + b, "", "あいうえ＃おかき＃く",
       "あいうえ＃おかき＃く",
       topLeft(287, "あいう") + StyleTags("TL") + L("T 10,237 あいうえ") + L("T 10,231 おかきく") +
           L("T 80,237 か"),
       topLeft(287, "かきく")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RemovePages();
    const std::string def = Definition({"A", "B"}, c.items, "ERRMODE=1000\n", c.entries);
    EXPECT_EQ(Run(def, "あいう,か\n" + c.value + ",か\nかきく,か\n"), 0);
    EXPECT_EQ(Page(), kHead + c.first);
    EXPECT_EQ(pagerun::ReadIfThere("P002.utf"), kHead + c.second);
    EXPECT_EQ(Log(), Overflow(c.items.find("STYLEREF=V") != std::string::npos ? "V" : "S",
                              c.logged));
  }
}
