// The key table of a data link (DEFITEM FNAME): a table that opens turns
// each record's key into the name of its block and logs nothing; one that
// cannot be opened (missing, or a folder) is named in the run's log once,
// before the keys it leaves unfound. Whole runs through OrlathMain4.
#include <filesystem>
#include <string>
#include <vector>

#include "support/table_page_test.h"
#include "orlath.h"
#include "support/log_lines.h"

namespace fs = std::filesystem;
using pagerun::L;

namespace {

class KeyTablePage : public textpage::TablePageTest {};

std::string KeyDefinition(const std::string& header) {
  std::string def = textpage::Definition(
      {"KIND", "A"}, textpage::Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"), header,
      "ITEMSET=A,IA\n");
  return textpage::InsertAfter(def, "FILETYPE=CSV1(,\"2)\n", "<DEFITEM\nREFNAME=KIND\nFNAME=keys.tbl\n>\n");
}

TEST_F(KeyTablePage, ATableThatCannotBeOpenedIsNamedOnce) {
  const std::string openLine = runtest::Cp932("[Open Error] キーテーブル / FileName:keys.tbl");
  const auto keyLine = [](int record) {
    return runtest::Cp932("［実行エラー］レコード番号:" + std::to_string(record) + ", キーの値：:見出が見つかりません");
  };
  const std::string page = pagerun::kHead + textpage::kStyleTags + L("T 10,281 一郎") + textpage::kStyleTags +
                           L("T 10,231 二郎");
  struct Case {
    const char* what;
    const char* table;  // null: no file; "/": a folder of that name
    std::string header;
    int result;
    std::string page;
    std::vector<std::string> log;
  } cases[] = {
      {"a table that opens", "見出:BODY\r\n", "", 0, page, {}},
      {"a missing table", nullptr, "", -1223, "", {openLine, keyLine(1)}},
      {"a folder", "/", "", -1223, "", {openLine, keyLine(1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("keys.tbl");
    fs::remove("P001.utf");
    fs::remove("ERR_u.LOG");
    if (c.table && std::string(c.table) == "/") fs::create_directory("keys.tbl");
    else if (c.table) runtest::WriteFile("keys.tbl", c.table);
    EXPECT_EQ(Run(KeyDefinition(c.header), "見出,一郎\n見出,二郎\n"), c.result);
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(testlog::Lines(Log()), c.log);
  }

  // Item mode, where the link lives from VuskInit to VuskEnd: each call
  // stops on its key, the table is named once.
  fs::remove_all("keys.tbl");
  std::string def = textpage::InsertAfter(KeyDefinition(""), "OUTFILE=P%03d.utf\n", "NOITEMS=2\nDBFILE=text.csv\n");
  runtest::WriteFile("item.def", pagerun::Crlf(def));
  std::string defName = "item.def";
  ASSERT_EQ(VuskInit(nullptr, defName.data(), 2), 0);
  EXPECT_EQ(VuskMain(nullptr, 0, 2), -1223);
  EXPECT_EQ(VuskMain(nullptr, 0, 2), -1223);
  VuskEnd();
  EXPECT_EQ(testlog::Lines(Log()), std::vector<std::string>({openLine, keyLine(1), keyLine(2)}));
}

}  // namespace
