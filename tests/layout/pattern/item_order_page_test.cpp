// The order in which a pattern places its items, outside the interactive
// modes, on whole pages through OrlathMain4: an item placed against an item
// written after it is laid out after that item, a pattern whose written
// order works keeps it, and a circular reference fails the definition with
// its log line, as in the interactive modes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

// The text lines of a page file ("T x,y value"), in the order written.
std::vector<std::string> TextLines(const std::string& page) {
  std::vector<std::string> out;
  std::istringstream in(page);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("T ", 0) == 0) out.push_back(line);
  }
  return out;
}

std::string Item(const std::string& name, const std::string& pos) {
  return "<ITEMDEF\nNAME=I" + name + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,5\n" + pos + "\n>\n";
}

class ItemOrderPage : public textpage::TextPageTest {};

}  // namespace

// Three records into two blocks a page (100 x 40 mm from (10, 287), the
// second 50 mm lower). Items written C, B, A, each placed against the
// next: every record's items stand against its own A, on the first page
// as on the second, and are written A, B, C. Written A, B, C (and an item D
// of its own written first) the order stays as written.
TEST_F(ItemOrderPage, AnItemPlacedAgainstALaterItemComesAfterIt) {
  struct Case {
    const char* name;
    std::string items;
    std::string entries;
    std::vector<std::string> first;  // the text lines of a block at the top of a page
  };
  // B right of A and 1 mm below it, C right of B.
  const std::string right = Item("A", "XPOS=0,L,P,L\nYPOS=0,T,P,T") + Item("B", "XPOS=2,L,A,R\nYPOS=-1,T,A,B") +
                            Item("C", "XPOS=2,L,B,R\nYPOS=0,T,B,T");
  // A at the block's bottom-right corner, B left of A and 1 mm above it,
  // C left of B.
  const std::string left = Item("A", "XPOS=0,R,P,R\nYPOS=0,B,P,B") + Item("B", "XPOS=-2,R,A,L\nYPOS=1,B,A,T") +
                           Item("C", "XPOS=-2,R,B,L\nYPOS=0,B,B,B");
  const std::vector<Case> cases = {
      {"written C, B, A", right, "ITEMSET=C,IC\nITEMSET=B,IB\nITEMSET=A,IA\n",
       {"T 10,282 a", "T 42,276 b", "T 74,276 c"}},
      {"leftward and up, written C, B, A", left, "ITEMSET=C,IC\nITEMSET=B,IB\nITEMSET=A,IA\n",
       {"T 80,247 a", "T 48,253 b", "T 16,253 c"}},
      {"written B, C, A", right, "ITEMSET=B,IB\nITEMSET=C,IC\nITEMSET=A,IA\n",
       {"T 10,282 a", "T 42,276 b", "T 74,276 c"}},
      {"written A, B, C after D", right + Item("D", "XPOS=0,L,P,L\nYPOS=-20,T,P,T"),
       "ITEMSET=D,ID\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n",
       {"T 10,262 d", "T 10,282 a", "T 42,276 b", "T 74,276 c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string def = textpage::Definition({"A", "B", "C", "D"}, c.items, "TEXTBOX=1\n", c.entries);
    ASSERT_EQ(Run(def, "a,b,c,d\na,b,c,d\na,b,c,d\n"), 0) << Log();
    EXPECT_EQ(Log(), "");
    // The second block of a page stands 50 mm lower.
    std::vector<std::string> second;
    for (const std::string& t : c.first) {
      const std::size_t comma = t.find(','), sp = t.find(' ', comma);
      second.push_back(t.substr(0, comma + 1) + std::to_string(std::stoi(t.substr(comma + 1, sp - comma - 1)) - 50) +
                       t.substr(sp));
    }
    std::vector<std::string> page1 = c.first;
    page1.insert(page1.end(), second.begin(), second.end());
    const std::string p1 = pagerun::ReadIfThere("P001.utf"), p2 = pagerun::ReadIfThere("P002.utf");
    EXPECT_EQ(TextLines(p1), page1);
    EXPECT_EQ(TextLines(p2), c.first);
    for (const std::string* page : {&p1, &p2}) {
      const pageink::InkPage ink = pageink::ReadInk(*page, pageink::TableEm());
      EXPECT_EQ(pageink::TextOverText(ink), std::vector<std::string>());
      EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>());
    }
    for (const std::string& fault : pageink::DrawnFaults(p1, pageink::TableEm())) ADD_FAILURE() << fault;
  }
}

// A placed against C, C against B, B against A: the definition fails as in
// the interactive modes (the block's patterns fail to resolve), with the
// circular-reference line, and no page is written.
TEST_F(ItemOrderPage, ACircularReferenceFailsTheDefinition) {
  const std::string items = Item("A", "XPOS=2,L,C,R\nYPOS=0,T,P,T") + Item("B", "XPOS=2,L,A,R\nYPOS=-1,T,A,B") +
                            Item("C", "XPOS=2,L,B,R\nYPOS=0,T,B,T");
  const std::string def =
      textpage::Definition({"A", "B", "C"}, items, "", "ITEMSET=C,IC\nITEMSET=B,IB\nITEMSET=A,IA\n");
  EXPECT_EQ(Run(def, "a,b,c\n"), -1210);
  EXPECT_EQ(Log(), runtest::Cp932("［循環参照エラー］\t項目[C]が自分の位置を参照しています\r\n"));
  EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), "");
}
