// Whole runs of a keyed listing through OrlathMain4: a DEFITEM key chooses
// block BODY (one text item of the record's NAME, 10 mm a row, five rows a
// page) or BRK (nothing drawn; its NAME is its head value), and the page
// number "- n -" follows the records. Records
// whose key names no block, and records that stop the run, cost the
// record alone: every other record is on a page once, in order, and each
// page kept is drawn with every text inside its box.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/drawn_ink.h"
#include "support/page_run.h"

namespace fs = std::filesystem;

namespace {

// header: further HEADER lines; brk, body: further lines of block BRK, BODY.
std::string Listing(const std::string& header, const std::string& brk = "", const std::string& body = "") {
  return "<HEADER\nTEXTBOX=1\nLISTFILE=list.txt\n" + header +
         ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,NAME\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n>\n"
         "<ITEMDEF\nNAME=INAME\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,6\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
         "<ITEMDEF\nNAME=T_HEAD\nTYPE=DUMMY\n>\n"
         "<ITEMDEF\nNAME=IPNO\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,6\nXPOS=90,L,P,L\nYPOS=10,B,P,B\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=NAME,INAME\n>\n"
         "<PATTERNDEF\nNAME=PK\nHITEMSET=NAME,T_HEAD\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=P\n" + body + ">\n"
         "<BLOCKDEF\nNAME=BRK\nSIZE=100,10\n" + brk + "PATTERNREF=PK\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=J%03d.utf\n"
         "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,10,N\n"
         "BLOCK=BODY,1\nBLOCK=BRK,1\n>\n"
         "<NONBURUREF\nREFNAME=IPNO\nFORMAT=- %d -\n>\n>\n";
}

// Records r<first>..r<last> of block BODY.
std::string Bodies(int first, int last) {
  std::string d;
  for (int i = first; i <= last; ++i) d += "BODY,r" + std::to_string(i) + "\n";
  return d;
}

// The texts a page sets, in the order written.
std::vector<std::string> Texts(const std::string& page) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < page.size();) {
    size_t end = page.find("\r\n", at);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(at, end - at);
    if (line.rfind("T ", 0) == 0) texts.push_back(line.substr(line.find(' ', 2) + 1));
    at = end + 2;
  }
  return texts;
}

// The texts of records first..last, then the page number n (0: none).
std::vector<std::string> Rows(int first, int last, int n, std::vector<std::string> extra = {}) {
  std::vector<std::string> texts;
  for (int i = first; i <= last; ++i) texts.push_back("r" + std::to_string(i));
  texts.insert(texts.end(), extra.begin(), extra.end());
  if (n) texts.push_back("- " + std::to_string(n) + " -");
  return texts;
}

class KeyedListingPage : public textpage::TextPageTest {
 protected:
  // The page files of the run, J<first>.utf on, until the first missing;
  // drawn when draw is set.
  static std::vector<std::vector<std::string>> Pages(bool draw = true, int first = 1) {
    std::vector<std::vector<std::string>> pages;
    for (int n = first;; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "J%03d.utf", n);
      if (!fs::exists(name)) break;
      pages.push_back(Texts(runtest::ReadFile(name)));
      // Drawn as written: each text inside its box.
      if (draw) {
        EXPECT_EQ(pageink::DrawnInkOutsideItsBox(name), std::vector<std::string>{}) << name;
      }
    }
    return pages;
  }
  void Clear() {
    for (const auto& e : fs::directory_iterator(".")) {
      const std::string n = e.path().filename().string();
      if (n.rfind("J0", 0) == 0 || n == "ERR_u.LOG" || n == "list.txt") fs::remove(e.path());
    }
  }
};

// A record whose key names no block (ZZZ, or a blank key field). With
// APSELECT it is passed over and the records after it close up; without,
// the run answers -100 under every ERRMODE, the log names the record and
// its key, and the page being filled is kept (unlisted) with the records
// placed on it. A key read as a full page ends belongs to the next page.
// Before, the page being filled went with the record, a full page went
// with a key read at its end, and a first record answered -1210.
TEST_F(KeyedListingPage, ARecordWhoseKeyNamesNoBlockCostsThatRecordAlone) {
  using PageTexts = std::vector<std::vector<std::string>>;
  const std::string zzz = runtest::Cp932("［実行エラー］レコード番号:8, Block Name Search:ZZZ\r\n");
  struct Case {
    const char* name;
    std::string header;
    std::string data;
    int result;
    PageTexts pages;
    std::string list;
    std::string log;
  } cases[] = {
      {"APSELECT, middle of page 2", "APSELECT=1\n", Bodies(1, 7) + "ZZZ,x\n" + Bodies(9, 12), 0,
       {Rows(1, 5, 1), {"r6", "r7", "r9", "r10", "r11", "- 2 -"}, Rows(12, 12, 3)},
       "J001\r\nJ002\r\nJ003\r\n", ""},
      {"APSELECT, first of page 3", "APSELECT=1\n", Bodies(1, 10) + "ZZZ,x\n" + Bodies(12, 13), 0,
       {Rows(1, 5, 1), Rows(6, 10, 2), Rows(12, 13, 3)}, "J001\r\nJ002\r\nJ003\r\n", ""},
      {"APSELECT, first of the data", "APSELECT=1\n", "ZZZ,x\n" + Bodies(2, 3), 0, {Rows(2, 3, 1)},
       "J001\r\n", ""},
      {"middle of page 2", "", Bodies(1, 7) + "ZZZ,x\n" + Bodies(9, 12), -100,
       {Rows(1, 5, 1), Rows(6, 7, 0)}, "J001\r\n", zzz},
      {"middle of page 2, ERRMODE 1", "ERRMODE=1\n", Bodies(1, 7) + "ZZZ,x\n" + Bodies(9, 12), -100,
       {Rows(1, 5, 1), Rows(6, 7, 0)}, "J001\r\n", zzz},
      {"middle of page 2, ERRMODE 2", "ERRMODE=2\n", Bodies(1, 7) + "ZZZ,x\n" + Bodies(9, 12), -100,
       {Rows(1, 5, 1), Rows(6, 7, 0)}, "J001\r\n", zzz},
      {"blank key, middle of page 2", "", Bodies(1, 7) + ",x\n" + Bodies(9, 12), -100,
       {Rows(1, 5, 1), Rows(6, 7, 0)}, "J001\r\n",
       runtest::Cp932("［実行エラー］レコード番号:8, Block Name Search: \r\n")},
      {"first of page 3", "", Bodies(1, 10) + "ZZZ,x\n" + Bodies(12, 13), -100,
       {Rows(1, 5, 1), Rows(6, 10, 2)}, "J001\r\nJ002\r\n",
       runtest::Cp932("［実行エラー］レコード番号:11, Block Name Search:ZZZ\r\n")},
      {"first of the data", "", "ZZZ,x\n" + Bodies(2, 3), -100, {}, "",
       runtest::Cp932("［実行エラー］レコード番号:1, Block Name Search:ZZZ\r\n")},
      // After a page that a BRK block ended (CHGPAGE 2, named after r1).
      {"first after a BRK page, APSELECT", "APSELECT=1\n", "BODY,r1\nBRK,b\nZZZ,x\n" + Bodies(4, 5), 0,
       {{"r1", "- 1 -"}, Rows(4, 5, 2)}, "b\r\nJ002\r\n", ""},
      {"first after a BRK page", "", "BODY,r1\nBRK,b\nZZZ,x\n" + Bodies(4, 5), -100, {{"r1", "- 1 -"}}, "b\r\n",
       runtest::Cp932("［実行エラー］レコード番号:3, Block Name Search:ZZZ\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    g_ErrLog.m_nErrMode = 0;
    const std::string brk = std::string(c.name).find("BRK") != std::string::npos ? "CHGPAGE=2\n" : "";
    EXPECT_EQ(Run(Listing(c.header, brk), c.data), c.result);
    if (!brk.empty()) {
      // The BRK page carries the name of its head value.
      ASSERT_TRUE(fs::exists("b"));
      fs::rename("b", "J000.utf");
      EXPECT_EQ(Texts(runtest::ReadFile("J000.utf")), c.pages.front());
      fs::remove("J000.utf");
      EXPECT_EQ(Pages(false, 2), PageTexts(c.pages.begin() + 1, c.pages.end()));
    } else {
      // Drawn in the first case of each kind: pages closed up by APSELECT,
      // and a page kept as the run stopped.
      const bool draw = &c == &cases[0] || &c == &cases[3];
      EXPECT_EQ(Pages(draw), c.pages);
    }
    EXPECT_EQ(pagerun::ReadIfThere("list.txt"), c.list);
    EXPECT_EQ(Log(), c.log);
  }
}

// A run that stops at a record (ERRMODE 0: record 8 does not fit its
// item) keeps the pages before and the page being filled, with records 6
// and 7 placed on it; the log names record 8. Before, J002 went with it.
TEST_F(KeyedListingPage, ARunThatStopsKeepsThePageBeingFilled) {
  const std::string tooLong = "r8 is a name far too long for its item";
  EXPECT_EQ(Run(Listing(""), Bodies(1, 7) + "BODY," + tooLong + "\n" + Bodies(9, 12)), -99);
  EXPECT_EQ(Pages(), (std::vector<std::vector<std::string>>{Rows(1, 5, 1), Rows(6, 7, 0)}));
  EXPECT_EQ(pagerun::ReadIfThere("list.txt"), "J001\r\n");
  const std::string log = Log();
  EXPECT_EQ(log.rfind(runtest::Cp932("［項目オーバーフロー］レコード番号:8, "), 0), 0u) << log;
}

// What a block draws beneath its record (the area fill of its frame, its
// form) is the record's: a record that is not laid out, whether it stops
// the run (ERRMODE 0) or is left out (ERRMODE 1), leaves none of it on the
// page. Before, the fill and the form of record 8 stayed on J002 without
// its record.
TEST_F(KeyedListingPage, ARecordNotLaidOutLeavesNothingOfItsBlock) {
  runtest::WriteFile("form.utf", "<LA W=0.3>\r\nL 0,0 0,8\r\n");
  const std::string frame =
      "<KAKOMIKEI\nSPOS=0,L,0,B\nEPOS=0,R,0,T\nACOLOR=10,0,0,0\n>\n<LAYOUT\nFNAME=form.utf\n>\n";
  const std::string data = Bodies(1, 7) + "BODY,r8 is a name far too long for its item\n" + Bodies(9, 12);
  // The fills and the forms' lines of a page.
  auto fills = [](const std::string& page) {
    size_t n = 0;
    for (size_t at = page.find("PL C AC"); at != std::string::npos; at = page.find("PL C AC", at + 1)) ++n;
    size_t forms = 0;
    for (size_t at = page.find("\nL "); at != std::string::npos; at = page.find("\nL ", at + 1)) ++forms;
    EXPECT_EQ(forms, n) << page;
    return n;
  };
  EXPECT_EQ(Run(Listing("", "", frame), data), -99);
  EXPECT_EQ(Pages(false), (std::vector<std::vector<std::string>>{Rows(1, 5, 1), Rows(6, 7, 0)}));
  EXPECT_EQ(fills(runtest::ReadFile("J001.utf")), 5u);
  EXPECT_EQ(fills(runtest::ReadFile("J002.utf")), 2u);
  Clear();
  EXPECT_EQ(Run(Listing("ERRMODE=1\n", "", frame), data), -200);
  EXPECT_EQ(Pages(false), (std::vector<std::vector<std::string>>{Rows(1, 5, 1), {"r6", "r7", "r9", "r10", "r11", "- 2 -"},
                                                                  Rows(12, 12, 3)}));
  EXPECT_EQ(fills(runtest::ReadFile("J002.utf")), 5u);
}

// A page-change block (BRK, CHGPAGE 1 or 2) that finds its page still
// empty (right after a full page, first or last in the data) changes
// nothing: no page of only its number is written, listed or named, and the
// records after it go on that page under its number, as though the block
// were not there. A page change on a page that holds records ends it as
// before. Before, such a block wrote a page showing only "- 2 -", and
// with CHGPAGE 2 gave that page its head value as its name.
TEST_F(KeyedListingPage, APageChangeOnAnEmptyPageChangesNothing) {
  struct Case {
    const char* name;
    std::string brk;
    std::string data;
    std::string without;  // the same data without the BRK record
  } cases[] = {
      {"CHGPAGE 1 after a full page", "CHGPAGE=1\n", Bodies(1, 5) + "BRK,b\n" + Bodies(7, 8),
       Bodies(1, 5) + Bodies(7, 8)},
      {"CHGPAGE 2 after a full page", "CHGPAGE=2\n", Bodies(1, 5) + "BRK,b\n" + Bodies(7, 8),
       Bodies(1, 5) + Bodies(7, 8)},
      {"CHGPAGE 1 last in the data", "CHGPAGE=1\n", Bodies(1, 5) + "BRK,b\n", Bodies(1, 5)},
      {"CHGPAGE 2 last in the data", "CHGPAGE=2\n", Bodies(1, 5) + "BRK,b\n", Bodies(1, 5)},
      {"CHGPAGE 1 first in the data", "CHGPAGE=1\n", "BRK,b\n" + Bodies(2, 3), Bodies(2, 3)},
      {"CHGPAGE 2 first in the data", "CHGPAGE=2\n", "BRK,b\n" + Bodies(2, 3), Bodies(2, 3)},
  };
  // The run's pages by name, with the text lines each sets where it sets
  // them (the tags before them may be stated again where a record
  // followed).
  auto files = [] {
    std::vector<std::string> pages;
    for (const auto& e : fs::directory_iterator(".")) {
      const std::string name = e.path().filename().string();
      if (name.rfind("J0", 0) != 0 && name != "b") continue;
      std::string page = name + "\n";
      const std::string text = runtest::ReadFile(e.path());
      for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, 2, "T ") == 0 || text.compare(at, 7, "<TA BX=") == 0)
          page += text.substr(at, end - at) + "\n";
        at = end + 2;
      }
      pages.push_back(page);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    fs::remove("b");
    ASSERT_EQ(Run(Listing("", c.brk), c.without), 0);
    const std::vector<std::string> expected = files();
    const std::string list = pagerun::ReadIfThere("list.txt");
    Clear();
    EXPECT_EQ(Run(Listing("", c.brk), c.data), 0);
    EXPECT_EQ(files(), expected);
    EXPECT_EQ(pagerun::ReadIfThere("list.txt"), list);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      EXPECT_EQ(Pages(), (std::vector<std::vector<std::string>>{Rows(1, 5, 1), Rows(7, 8, 2)}));
    }
  }
  // On a page that holds records the block ends it (CHGPAGE 2 names it).
  Clear();
  EXPECT_EQ(Run(Listing("", "CHGPAGE=1\n"), Bodies(1, 2) + "BRK,b\n" + Bodies(4, 5)), 0);
  EXPECT_EQ(Pages(false), (std::vector<std::vector<std::string>>{Rows(1, 2, 1), Rows(4, 5, 2)}));
  Clear();
  EXPECT_EQ(Run(Listing("", "CHGPAGE=2\n"), Bodies(1, 2) + "BRK,b\n" + Bodies(4, 5)), 0);
  EXPECT_EQ(Texts(runtest::ReadFile("b")), Rows(1, 2, 1));
  EXPECT_EQ(Pages(false, 2), (std::vector<std::vector<std::string>>{Rows(4, 5, 2)}));
  EXPECT_EQ(pagerun::ReadIfThere("list.txt"), "b\r\nJ002\r\n");
}

}  // namespace
