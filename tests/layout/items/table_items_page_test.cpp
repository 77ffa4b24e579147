// Items that take their text from a table or from another item, through
// whole runs (OrlathMain4) on the table pitches: substitution tables (SUBST,
// SUBST2) saved in UTF-8 or in CP932, tables with a line without a key, and
// divide items whose receiving items have no field of their own, record
// after record. Each page is compared whole, and drawn: every text's ink
// inside its box and clear of its neighbours.
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"

using pagerun::L;
using runtest::Cp932;
using textpage::Item;

namespace {

// The fixture's definition with five positions 12 mm apart, each a block
// of width x 10 mm, and text boxes stated for the ink checks.
std::string Definition(const std::vector<std::string>& fields, const std::string& defs,
                       const std::string& entries, const std::string& width = "100") {
  std::string def = textpage::Definition(fields, defs, "TEXTBOX=1\n", entries);
  const auto swap = [&def](const std::string& from, const std::string& to) {
    def.replace(def.find(from), from.size(), to);
  };
  swap("SIZE=100,40", "SIZE=" + width + ",10");
  swap("ARRAY=1,R,0,N,2,D,50,N", "ARRAY=1,R,0,N,5,D,12,N");
  return def;
}

// An item of style st, w x 5 mm, at x from the block's top-left corner.
std::string Place(int x, int w, const std::string& st = "S") {
  return "STYLEREF=" + st + "\nSIZE=" + std::to_string(w) + ",5\nXPOS=" + std::to_string(x) +
         ",L,P,L\nYPOS=0,T,P,T\n";
}

// One text, w mm wide, its box's lower-left corner at (x, y).
std::string Text(int x, int y, int w, const std::string& text) {
  const std::string at = std::to_string(x) + "," + std::to_string(y);
  return L("<TA BX=" + at + " " + std::to_string(x + w) + "," + std::to_string(y + 5) + " BL>") +
         L("T " + at + " " + text);
}

// The texts of one block: the first one's box, the tags of the style (font
// 1, sz mm characters) that each block states again, the rest.
std::string Block(const std::string& texts, const std::string& sz = "5") {
  const size_t cut = texts.find("\r\n") + 2;
  return texts.substr(0, cut) + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
         L("<TA SZ=" + sz + ">") + L("<TA CP=0.00>") + L("<TA TT=0>") + texts.substr(cut);
}

class TableItemsPage : public textpage::TextPageTest {
 protected:
  void ExpectDrawnWell(const std::string& page) {
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
};

// Items IA (SUBST on its own value), IB and IS2 (SUBST2 on IB's value,
// default "なし"), record by record:
//   東京 / 東京都: 東京都庁 (SUBST), とうきょう (the first key inside 東京都)
//   大阪 / 京都府: OSAKA, KYOTO
//   AB / 大阪:     ab, なし
// The tables are the same in UTF-8 and in CP932 (as Windows tools save
// them): a CP932 table matched only its ASCII keys, and SUBST2 gave its
// default for every record, silently.
TEST_F(TableItemsPage, SubstitutionTablesInUtf8OrCp932) {
  const std::string subst = "東京:東京都庁\r\n大阪:OSAKA\r\nAB:ab\r\n";
  const std::string subst2 = "// 地名\r\n東京:とうきょう\r\n京都:KYOTO\r\n";
  const std::string def = Definition(
      {"A", "B"},
      Item("A", Place(0, 40) + "SFILE=sub.tbl\n", "SUBST") + Item("B", Place(42, 25)) +
          Item("S2", Place(69, 30) + "CHKITEM=B\nSFILE=s2.tbl\nSTR=なし\n", "SUBST2"),
      "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=B,IS2\n", "110");
  const auto row = [](int y, const std::string& a, const std::string& b, const std::string& s2) {
    return Block(Text(10, y, 40, a) + Text(52, y, 25, b) + Text(79, y, 30, s2));
  };
  const std::string expected = pagerun::kHead + row(282, "東京都庁", "東京都", "とうきょう") +
                               row(270, "OSAKA", "京都府", "KYOTO") + row(258, "ab", "大阪", "なし");
  for (const bool cp932 : {false, true}) {
    SCOPED_TRACE(cp932 ? "CP932" : "UTF-8");
    runtest::WriteFile("sub.tbl", cp932 ? Cp932(subst) : subst);
    runtest::WriteFile("s2.tbl", cp932 ? Cp932(subst2) : subst2);
    ASSERT_EQ(Run(def, "東京,東京都\n大阪,京都府\nAB,大阪\n"), 0) << Log();
    const std::string page = Page();
    EXPECT_EQ(page, expected);
    EXPECT_EQ(Log(), "");
    ExpectDrawnWell(page);
  }
}

// A table line without a key (":E") is left out with a warning naming the
// table file; the rows after it still match, and "C:" (a key without a
// value) still gives an empty text. By record: A gives a (SUBST) and a
// (SUBST2 on xAx), B gives b and b, C gives nothing and the default. The
// empty key ended every lookup that reached it: B stayed B and SUBST2 gave
// its default for xBx, with nothing logged.
TEST_F(TableItemsPage, ATableLineWithoutAKeyIsLeftOut) {
  runtest::WriteFile("sub.tbl", "A:a\r\n:E\r\nB:b\r\nC:\r\n");
  runtest::WriteFile("s2.tbl", "A:a\r\n  : E\r\nB:b\r\n");
  const std::string def = Definition(
      {"A", "B"},
      Item("A", Place(0, 20) + "SFILE=sub.tbl\n", "SUBST") + Item("B", Place(22, 20)) +
          Item("S2", Place(44, 20) + "CHKITEM=B\nSFILE=s2.tbl\nSTR=def\n", "SUBST2"),
      "ITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=B,IS2\n");
  ASSERT_EQ(Run(def, "A,xAx\nB,xBx\nC,xCx\n"), 0) << Log();
  const auto row = [](int y, const std::string& a, const std::string& b, const std::string& s2) {
    return Block((a.empty() ? "" : Text(10, y, 20, a)) + Text(32, y, 20, b) + Text(54, y, 20, s2));
  };
  const std::string page = Page();
  EXPECT_EQ(page, pagerun::kHead + row(282, "a", "xAx", "a") + row(270, "b", "xBx", "b") +
                      row(258, "", "xCx", "def"));
  EXPECT_EQ(Log(), "ReadTbl: sub.tbl line 2: no key before \":\", line skipped\r\n"
                   "ReadTbl: s2.tbl line 2: no key before \":\", line skipped\r\n");
  ExpectDrawnWell(page);
}

// Divide items D1 (SEP "-"), D2 (SEP "-", REVERSE) and D3 (SEP "ー") hand
// their parts to R1, R2 and R3, entries without a field of the data (the
// resolution notes each). By record:
//   12-34 / ラーメン: 12 | -34, 34 | 12, ラ | ーメン
//   abc / ボタン:    no separator: abc, abc, ボタン whole; R1-R3 empty
//   (empty):         nothing at all
//   5-6-7 / aーb:    the last separator: 5-6 | -7, 7 | 5-6, a | ーb
// The receiving items kept the previous record's part (-34, 12 and ーメン
// again for the second and third records).
TEST_F(TableItemsPage, DivideReceiversShowOnlyTheirRecordsPart) {
  const std::string def = Definition(
      {"A", "W"},
      "<STYLEDEF\nNAME=D\nFONT=1\nCSIZE=4\n>\n" +
          Item("D1", Place(0, 19, "D") + "SEP=-\nNEXTDEF=R1\n", "DIVIDE") +
          Item("R1", Place(20, 19, "D")) +
          Item("D2", Place(40, 19, "D") + "SEP=-\nREVERSE=1\nNEXTDEF=R2\n", "DIVIDE") +
          Item("R2", Place(60, 19, "D")) +
          Item("D3", Place(80, 19, "D") + "SEP=ー\nNEXTDEF=R3\n", "DIVIDE") +
          Item("R3", Place(100, 19, "D")),
      "ITEMSET=A,ID1\nITEMSET=R1,IR1\nITEMSET=A,ID2\nITEMSET=R2,IR2\nITEMSET=W,ID3\n"
      "ITEMSET=R3,IR3\n",
      "120");
  ASSERT_EQ(Run(def, "12-34,ラーメン\nabc,ボタン\n,\n5-6-7,aーb\n"), 0) << Log();
  const auto row = [](int y, const std::vector<std::string>& texts) {
    std::string lines;
    for (size_t i = 0; i < texts.size(); ++i)
      if (!texts[i].empty()) lines += Text(static_cast<int>(10 + 20 * i), y, 19, texts[i]);
    return Block(lines, "4");
  };
  const std::string page = Page();
  EXPECT_EQ(page, pagerun::kHead + row(282, {"12", "-34", "34", "12", "ラ", "ーメン"}) +
                      row(270, {"abc", "", "abc", "", "ボタン", ""}) +
                      row(246, {"5-6", "-7", "7", "5-6", "a", "ーb"}));
  std::string notes;
  for (const char* name : {"R1", "R2", "R3"})
    notes += Cp932("[PATTERNDEF]中のデータベース項目名 [") + name + Cp932("] が間違っています\r\n");
  EXPECT_EQ(Log(), notes);
  ExpectDrawnWell(page);
}

}  // namespace
