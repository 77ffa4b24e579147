// Rule items (KEIITEM) through whole runs (OrlathMain4) with the engine's
// text items in 4 mm characters: rules tied to texts whose length changes
// from record to record, wherever the rule stands in the pattern, and
// rules and frames whose end lies left of or below their start.
#include <string>

#include "layout/text/text_page_fixture.h"

using pagerun::L;

namespace {

// The tags of the first text of a page: font 1, 4 mm, by its lower-left
// corner.
const std::string kTags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                          L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>");

// Fields A and B, the items and rule given, the pattern's entries given,
// blocks of 190 x 30 mm from the page's top, 30 mm apart.
std::string Definition(const std::string& defs, const std::string& entries) {
  return "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=A,B\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=4\n>\n" +
         defs + "<BLOCKDEF\nNAME=BODY\nSIZE=190,30\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n" +
         entries +
         ">\n<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=0,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,30,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& name, const std::string& lines) {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=STANDARD\nSTYLEREF=S\n" + lines + "\n>\n";
}

// The pattern's entry of a rule item is no field of the data: noted.
std::string FieldNote(const std::string& name) {
  return runtest::Cp932("[PATTERNDEF]中のデータベース項目名 [" + name + "] が間違っています\r\n");
}

class KeiItemPage : public textpage::TextPageTest {};

}  // namespace

// A as long as its text from x 10, B as long as its text ending at x 180;
// the rule runs from 1 mm right of A to 1 mm left of B on A's baseline,
// for every record its own texts' edges, wherever the rule is listed:
// before both items, between them or after them.
TEST_F(KeiItemPage, RuleTakesTheEdgesOfItsItemsInEveryOrder) {
  const std::string defs =
      Item("TA", "SIZE=FREE,5\nXPOS=10,L,P,L\nYPOS=10,B,P,B") +
      Item("TB", "SIZE=FREE,5\nTEXTPOS=BR\nXPOS=-10,R,P,R\nYPOS=10,B,P,B") +
      "<KEIITEM\nNAME=K1\nSXPOS=1,L,A,R\nEXPOS=-1,R,B,L\nSYPOS=0,B,A,B\nEYPOS=0,B,A,B\n"
      "BCOLOR=0,0,0,100\n>\n";
  // 山田 ends at 18, "1" starts at 178; 山田太郎 ends at 26, "12" starts
  // at 176; 東 ends at 14, "123" starts at 174.
  const std::string rules[] = {L("<LA W=0.1>") + L("L LC 19,267 177,267"),
                               L("<LA W=0.1>") + L("L LC 27,237 175,237"),
                               L("<LA W=0.1>") + L("L LC 15,207 173,207")};
  // Each record's texts: A's, then B's.
  const std::string texts[][2] = {
      {kTags + L("T 10,267 山田"), L("<TA BP=BR>") + L("T 180,267 1")},
      {kTags + L("T 10,237 山田太郎"), L("<TA BP=BR>") + L("T 180,237 12")},
      {kTags + L("T 10,207 東"), L("<TA BP=BR>") + L("T 180,207 123")}};
  struct Case {
    const char* entries;
    int rulePos;  // written before A's text (0), between A's and B's (1), after B's (2)
  } cases[] = {
      {"ITEMSET=K1,K1\nITEMSET=A,TA\nITEMSET=B,TB\n", 0},
      {"ITEMSET=A,TA\nITEMSET=K1,K1\nITEMSET=B,TB\n", 1},
      {"ITEMSET=A,TA\nITEMSET=B,TB\nITEMSET=K1,K1\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    ASSERT_EQ(Run(Definition(defs, c.entries), "山田,1\n山田太郎,12\n東,123\n"), 0) << Log();
    std::string page = pagerun::kHead;
    for (int i = 0; i < 3; ++i) {
      for (int part = 0; part <= 2; ++part) {
        if (part == c.rulePos) page += rules[i];
        if (part < 2) page += texts[i][part];
      }
    }
    EXPECT_EQ(Page(), page);
    EXPECT_EQ(Log(), FieldNote("K1"));
  }
}

// In the block from (0, 257): A from x 110 to 140 at y 260 to 265, B from
// 20 to 50 at y 272 to 277. A rule from A's right edge to B's left edge
// runs between them, from 20 to 140, not from A on to the right; a frame
// from B's bottom (272) to A's top (265, lower) stands between the two
// heights, not above them. Rules whose end lies right of and above their
// start, or that are placed by their far edge, are drawn as before.
TEST_F(KeiItemPage, RulesAndFramesWhoseEndLiesLeftOfOrBelowTheirStart) {
  const std::string items = Item("TA", "SIZE=30,5\nXPOS=110,L,P,L\nYPOS=3,B,P,B") +
                            Item("TB", "SIZE=30,5\nXPOS=20,L,P,L\nYPOS=15,B,P,B");
  struct Case {
    const char* rule;
    std::string drawn;
  } cases[] = {
      {"SXPOS=0,L,A,R\nEXPOS=0,R,B,L\nSYPOS=0,B,A,B\nEYPOS=0,B,A,B\n",
       L("L LC 20,260 140,260")},
      {"SXPOS=0,R,A,R\nEXPOS=0,L,B,L\nSYPOS=0,B,A,B\nEYPOS=0,B,A,B\n",
       L("L LC 140,260 20,260")},
      {"SXPOS=0,L,B,L\nEXPOS=0,R,A,R\nSYPOS=0,B,A,B\nEYPOS=0,B,A,B\n",
       L("L LC 20,260 140,260")},
      {"TYPE=2\nSXPOS=0,L,B,L\nSYPOS=0,B,B,B\nEXPOS=0,R,A,R\nEYPOS=0,T,A,T\n",
       L("PL C LC") + L("20,265") + L("140,265") + L("140,272") + L("20,272") + L("20,265") +
           L("PLEND")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string def =
        Definition(items + "<KEIITEM\nNAME=K1\n" + c.rule + "BCOLOR=0,0,0,100\n>\n",
                   "ITEMSET=A,TA\nITEMSET=B,TB\nITEMSET=K1,K1\n");
    ASSERT_EQ(Run(def, "右,左\n"), 0) << Log();
    EXPECT_EQ(Page(), pagerun::kHead + kTags + L("T 110,260 右") + L("T 20,272 左") +
                          L("<LA W=0.1>") + c.drawn);
    EXPECT_EQ(Log(), FieldNote("K1"));
  }
}
