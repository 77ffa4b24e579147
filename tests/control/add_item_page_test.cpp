// Definition lines a host adds through its change information (ADDITEM
// rows), read after the definition file, on whole runs through
// OrlathMain4: an item they define takes an item's place (SWAPITEM), and a
// line of theirs that cannot be read is reported by its row and its line
// within the row's text.
#include <string>

#include "layout/text/text_page_fixture.h"
#include "neworder/chg_info.h"
#include "orlath.h"
#include "orlath_setters.h"

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using textpage::kStyleTags;

namespace {

class AddItemPage : public textpage::TextPageTest {
 protected:
  void TearDown() override {
    ResetChgInfo();
    textpage::TextPageTest::TearDown();
  }
};

}  // namespace

// Row X adds item NEWI (60 mm wide, 20 mm from the left), row A puts it in
// the place of A's item. Its lines are split at CR LF, as definition lines
// are: joined by LF alone (as a Linux host writes them first) they are one
// line, which is no command, and A's item is not found (-1210). Its report
// names the row, ADDITEM(X), and the line within the row's text; the
// line's LFs are shown by their stand-ins, so that the report stays one
// line of the log. Before, the report named line 1 of the definition file
// (text.def), a line that holds no such thing. A bad line of a row given
// with CR LF is named by its own line, and the rest of the row is read.
TEST_F(AddItemPage, ALineOfAnAddedRowIsReportedByItsRow) {
  const std::string def = Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"));
  struct Case {
    const char* label;
    const char* text;  // row X's text
    int result;
    std::string page;
    std::string log;
  } cases[] = {
      {"joined by CR LF", "<ITEMDEF\r\nNAME=NEWI\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=60,6\r\nXPOS=20,L,P,L\r\nYPOS=0,T,P,T\r\n>",
       0, kHead + kStyleTags + L("T 30,281 abc"), ""},
      {"joined by LF", "<ITEMDEF\nNAME=NEWI\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,6\nXPOS=20,L,P,L\nYPOS=0,T,P,T\n>", -1210,
       "",
       "［定義エラー］\t定義ファイル名:ADDITEM(X), 行:1, コマンド番号:-1, コマンド:<ITEMDEF<U+000A>NAME=NEWI<U+000A>"
       "TYPE=STANDARD<U+000A>STYLEREF=S<U+000A>SIZE=60,6<U+000A>XPOS=20,L,P,L<U+000A>YPOS=0,T,P,T<U+000A>>\r\n"
       "［ポインタ設定エラー］\tオブジェクトの項目名:NEWI\r\n"
       "［ポインタ設定エラー］\tオブジェクトAのリスト中の項目名:NEWI\r\n"},
      {"a bad line in its third", "<ITEMDEF\r\nNAME=NEWI\r\nBOGUS=1\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=60,6\r\nXPOS=20,L,P,L\r\nYPOS=0,T,P,T\r\n>",
       0, kHead + kStyleTags + L("T 30,281 abc"),
       "［定義エラー］\t定義ファイル名:ADDITEM(X), 行:3, コマンド番号:-1, コマンド:BOGUS=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove("P001.utf");
    std::remove("ERR_u.LOG");
    ResetChgInfo();
    SetChgInfoStr("X", "ADDITEM", c.text);
    SetChgInfoStr("A", "SWAPITEM", "NEWI");
    EXPECT_EQ(Run(def, "abc\n"), c.result);
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(Log(), runtest::Cp932(c.log));
  }
}
