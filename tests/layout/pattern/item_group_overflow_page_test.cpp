// A grouped item that still overflows after its group's last reduction, on
// whole pages through OrlathMain4. Under ERRMODE 1000 (overflows are only
// logged) it is set and logged as the same item outside a group is, and
// the run goes on; under ERRMODE 1 its record is left out and its page kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

// A 20 mm word item in 3.5 mm characters reduced down to 2 mm, one line,
// and a name item beside it; with group, both in GROUP 1 (mode 3).
std::string Definition(const std::string& errMode, bool group) {
  const std::string items =
      "<STYLEDEF\nNAME=W\nFONT=1\nCSIZE=3.5,2,0.5\nKAIHI=CS\nMAXLNO=1\n>\n"
      "<ITEMDEF\nNAME=IW\nTYPE=STANDARD\nSTYLEREF=W\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
      "<ITEMDEF\nNAME=IN\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,5\nXPOS=50,L,P,L\nYPOS=0,T,P,T\n>\n";
  const std::string entries = group ? "GROUP=1,3\nITEMSET=W,IW,1,1\nITEMSET=N,IN,1,2\n"
                                    : "ITEMSET=W,IW\nITEMSET=N,IN\n";
  return textpage::Definition({"W", "N"}, items, "ERRMODE=" + errMode + "\nTEXTBOX=1\n", entries);
}

// The second record's word of 14 characters does not fit even at 2 mm.
const char kData[] = "語句,一\n一二三四五六七八九十一二三四,二\n語,三\n";

class GroupOverflowPage : public textpage::TextPageTest {
 protected:
  struct Outcome {
    int result;
    std::string log, page1, page2;
  };
  static Outcome RunAndRead(const std::string& def) {
    for (const char* f : {"P001.utf", "P002.utf", "ERR_u.LOG"}) std::filesystem::remove(f);
    Outcome o;
    o.result = Run(def, kData);
    o.log = Log();
    o.page1 = pagerun::ReadIfThere("P001.utf");
    o.page2 = pagerun::ReadIfThere("P002.utf");
    return o;
  }
};

}  // namespace

// ERRMODE 1000: the grouped word is set overflowing (at the group's last
// reduction, 3 mm: the name item beside it has none), logged once, and the
// run answers 0 with every record on its page, as without the group.
TEST_F(GroupOverflowPage, LogOnlyModeSetsTheGroupedMemberAsAnUngroupedOne) {
  const Outcome alone = RunAndRead(Definition("1000", false));
  ASSERT_EQ(alone.result, 0) << alone.log;
  const Outcome grouped = RunAndRead(Definition("1000", true));
  EXPECT_EQ(grouped.result, 0) << grouped.log;
  EXPECT_EQ(grouped.log, alone.log);
  EXPECT_NE(grouped.log.find("DBITEM:W, ITEMDEF:IW"), std::string::npos) << grouped.log;
  // Both records of the first page with the word's two lines; the third
  // record on the second page.
  const std::string word = "<TA SZ=3>\r\n<TA CP=0.00>\r\n<TA TT=T,R=20>\r\nT 10,234 一二三四五六七\r\n"
                           "<TA TT=T,R=20>\r\nT 10,230.5 八九十一二三四\r\n";
  EXPECT_NE(grouped.page1.find(word), std::string::npos) << grouped.page1;
  for (const char* text : {"T 10,282 語句", "T 60,282 一", "T 60,232 二"})
    EXPECT_NE(grouped.page1.find(text), std::string::npos) << text;
  EXPECT_EQ(grouped.page2, alone.page2);
  EXPECT_NE(grouped.page2.find("T 60,282 三"), std::string::npos) << grouped.page2;
  // The name beside the word keeps clear of it.
  const pageink::InkPage ink = pageink::ReadInk(grouped.page1, pageink::TableEm());
  EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>());
}

// ERRMODE 1: the record is left out, its page kept with the others, -200.
TEST_F(GroupOverflowPage, DeletePageModeLeavesTheRecordOut) {
  const Outcome grouped = RunAndRead(Definition("1", true));
  EXPECT_EQ(grouped.result, -200) << grouped.log;
  EXPECT_NE(grouped.page1.find("語句"), std::string::npos);
  EXPECT_EQ(grouped.page1.find("一二三四五六七八九十一二三四"), std::string::npos);
  EXPECT_NE(grouped.page1.find("T 60,232 三"), std::string::npos) << grouped.page1;
  EXPECT_EQ(grouped.page2, "");
}
