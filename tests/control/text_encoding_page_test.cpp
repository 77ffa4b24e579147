// The encoding of the files of a run. Files that begin with a UTF-8
// byte-order mark, as editors on the customers' platform write them: the
// definition, the record data, a key table, a code-conversion table and a
// job INI; the mark is not text, and the run is the run of the same files
// without it. Record data that is not UTF-8 is laid out as it stands, and
// the log names its record. Whole page files of a text item through the
// exported entries, with the run's list and error log.
#include <cstdio>
#include <string>

#include "layout/text/text_page_fixture.h"
#include "platform/codepage.h"

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::InsertAfter;
using textpage::Item;
using textpage::kStyleTags;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// One item (field A), a list of the pages; the link takes the lines given.
std::string MarkDefinition(const std::string& linkLines) {
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"), "LISTFILE=list.txt\n");
  return InsertAfter(def, "FILETYPE=CSV1(,\"1)\n", linkLines);
}

class TextEncodingPage : public textpage::TextPageTest {};

}  // namespace

// Each file once with the mark and once without: the same page (甲 at the
// top of the first block, or [A] for the code-conversion table's A), the
// same list, a clean log and result 0.
TEST_F(TextEncodingPage, TheMarkAtTheStartOfAFileIsNotText) {
  struct Case {
    const char* label;
    std::string linkLines;
    std::string data;
    std::string table;  // keys.txt or codes.txt
    std::string text;   // the text the page shows
    bool markedDefinition, markedData, markedTable, jobIni;
  } cases[] = {
      {"definition", "", "甲\n", "", "甲", true, false, false, false},
      {"record data", "", "甲\n", "", "甲", false, true, false, false},
      {"key table", "<DEFITEM\nREFNAME=A\nFNAME=keys.txt\n>\n", "甲\n", "甲:BODY\r\n", "甲", false,
       false, true, false},
      {"code-conversion table", "EXGCODE\nFNAME=codes.txt\n>\n", "A\n", "4100:[A]\r\n", "[A]", false,
       false, true, false},
      {"job INI", "", "甲\n", "", "甲", false, false, false, true},
  };
  for (const Case& c : cases) {
    for (bool marked : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (marked ? " with the mark" : " without it"));
      for (const char* f : {"P001.utf", "list.txt", "ERR_u.LOG"}) std::remove(f);
      const std::string def = pagerun::Crlf(MarkDefinition(c.linkLines));
      runtest::WriteFile("text.def", (marked && c.markedDefinition ? kBom : "") + def);
      runtest::WriteFile("text.csv", (marked && c.markedData ? kBom : "") + c.data);
      const std::string table = (marked && c.markedTable ? kBom : "") + c.table;
      runtest::WriteFile("keys.txt", table);
      runtest::WriteFile("codes.txt", table);
      int r = 0;
      if (c.jobIni) {
        runtest::WriteFile("job.ini", (marked ? kBom : "") + "LOFFILE=text.def\r\nDATAFILE=text.csv\r\n");
        char* argv[] = {const_cast<char*>(""), const_cast<char*>("job.ini")};
        r = ProcessMain(2, argv, const_cast<char*>(""), 0);
      } else {
        r = pagerun::RunFiles("text.def", "text.csv");
      }
      EXPECT_EQ(r, 0);
      EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 " + c.text));
      EXPECT_EQ(pagerun::ReadIfThere("list.txt"), "P001\r\n");
      EXPECT_EQ(Log(), "");
    }
  }
}

// Only the start of a file holds a mark: U+FEFF inside a record is text of
// the record and reaches the page as it stands.
TEST_F(TextEncodingPage, AMarkInsideTheDataIsText) {
  ASSERT_EQ(Run(MarkDefinition(""), "甲\n" + kBom + "乙\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 甲") + kStyleTags + L("T 10,231 " + kBom + "乙"));
}

// A record saved in CP932 among UTF-8 records (甲乙丙 in the third of
// four, and in one field of two): its bytes reach the page as they stand,
// as before, and one line of the log names the record and its first item
// that is not UTF-8, however many of its items are not; the other records
// are laid out as before.
TEST_F(TextEncodingPage, RecordsThatAreNotUtf8AreLogged) {
  const std::string cp932 = runtest::Cp932("甲乙丙");
  const std::string def = Definition(
      {"A", "B"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n") +
                      Item("B", "STYLEREF=S\nSIZE=40,6\nXPOS=50,L,P,L\nYPOS=0,T,P,T\n"));
  ASSERT_EQ(Run(def, "rA,x\nrB,y\n" + cp932 + "," + cp932 + "\nrD,z\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 10,281 rA") + L("T 60,281 x") + kStyleTags +
                        L("T 10,231 rB") + L("T 60,231 y"));
  EXPECT_EQ(pagerun::ReadIfThere("P002.utf"),
            kHead + kStyleTags + L("T 10,281 " + cp932) + L("T 60,281 " + cp932) + kStyleTags +
                L("T 10,231 rD") + L("T 60,231 z"));
  EXPECT_EQ(Log(), runtest::Cp932("［実行エラー］レコード番号:3, UTF-8ではない項目値:A\r\n"));
}

// The logs are in CP932. A character of the definition or the records
// that CP932 cannot hold (😀 U+1F600, 한 U+D55C, 글 U+AE00) is quoted by
// its visible stand-in "<U+XXXX>" wherever a report quotes it: a
// definition line, the names of a pointer-set report, an item's name and
// value in an overflow report, the name of an item whose value is not
// UTF-8. Before, a definition line showed blanks in their place, and the
// other reports wrote the raw UTF-8 bytes into the CP932 log, where a
// CP932 reader stops.
TEST_F(TextEncodingPage, ReportsQuoteCharactersWithoutACp932FormByTheirStandIns) {
  const std::string box = "SIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n";
  struct Case {
    const char* label;
    std::string def;
    std::string data;
    int result;
    std::string log;  // UTF-8, written in CP932
  } cases[] = {
      {"a definition line", Definition({"A"}, Item("A", "STYLEREF=S\n" + box + "BOGUS=😀한글\n")), "x\n", 0,
       "［定義エラー］\t定義ファイル名:text.def, 行:25, コマンド番号:-1, コマンド:BOGUS=<U+1F600><U+D55C><U+AE00>\r\n"},
      {"a style name", Definition({"A"}, Item("A", "STYLEREF=S😀\n" + box)), "x\n", -1210,
       "［ポインタ設定エラー］\tオブジェクトタイプの0803:S<U+1F600>\r\n"
       "［ポインタ設定エラー］\tオブジェクトIAのスタイル名:S<U+1F600>\r\n"},
      {"an item's name and value", Definition({"A한"}, Item("A한", "STYLEREF=S\nSIZE=10,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"),
                                                 "ERRMODE=1000\n"),
       "あ😀いうえお\n", 0,
       "［項目オーバーフロー］レコード番号:1, DBITEM:A<U+D55C>, ITEMDEF:IA<U+D55C>, STYLE:S, 項目値:あ<U+1F600>いうえお\r\n"},
      {"the item of a value that is not UTF-8", Definition({"A한"}, Item("A한", "STYLEREF=S\n" + box)),
       runtest::Cp932("甲") + "\n", 0, "［実行エラー］レコード番号:1, UTF-8ではない項目値:A<U+D55C>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove("ERR_u.LOG");
    EXPECT_EQ(Run(c.def, c.data), c.result);
    const std::string log = Log();
    EXPECT_EQ(log, runtest::Cp932(c.log));
    // Every byte of the log reads as CP932.
    std::string back;
    EXPECT_TRUE(platform::AnsiToUtf8(log, back)) << log;
  }
}
