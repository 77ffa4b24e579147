// Item mode as a host runs it: VuskInit on a definition, then one VuskMain
// call for each record the host holds, with the values of its own items,
// then VuskEnd. Each call that is given items lays its record out on a page
// of its own, or answers an error whose log line says why: whole page files
// compared as text, the run's results and log lines, and pages converted,
// rendered and their ink held against the items' boxes.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/table_page_test.h"
#include "support/page_names.h"
#include "orlath.h"
#include "support/alarm_guard.h"
#include "support/log_lines.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace fs = std::filesystem;
using pagerun::L;

namespace {

// Two items of the host: NAME written across, ADDR down, each in a box of
// its own (TEXTBOX states the boxes in the page file). One placement of
// block BODY; NOITEMS=2: nothing is read from the data but the line each
// call takes.
std::string ItemDefinition(const std::string& pageLines = "DBFILE=calls.csv\n",
                           const std::string& linkLines = "") {
  return "<HEADER\nTEXTBOX=1\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,ADDR\n" + linkLines + ">\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n"
         "<STYLEDEF\nNAME=V\nFONT=1\nTY=T\nCSIZE=4\nLTYPE=G,1\n>\n"
         "<ITEMDEF\nNAME=INAME\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<ITEMDEF\nNAME=IADDR\nTYPE=STANDARD\nSTYLEREF=V\nSIZE=5,60\nXPOS=80,L,P,L\nYPOS=0,T,P,T\n"
         "TEXTPOS=TR\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=NAME,INAME\nITEMSET=ADDR,IADDR\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,80\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=IM%03d.utf\nNOITEMS=2\n" + pageLines +
         "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nBLOCK=BODY,1\n>\n>\n";
}

// The definition with the first occurrence of what replaced by with.
std::string Replace(std::string def, const std::string& what, const std::string& with) {
  const size_t at = def.find(what);
  if (at != std::string::npos) def.replace(at, what.size(), with);
  return def;
}

// One item of a host record: its name, value and character size.
struct HostItem {
  const char* name;
  const char* value;
  double size = 0.0;
};

// The page of one call: NAME at the top left across, ADDR down from the
// top right of its box, in the sizes given.
std::string PageOf(const std::string& name, const std::string& addr, const std::string& nameSize = "5",
                   const std::string& addrSize = "4") {
  return pagerun::kHead + L("<TA BX=10,281 70,287 BL>") + L("<TA F=1>") + L("<TA K=Y>") +
         L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=" + nameSize + ">") + L("<TA CP=0.00>") +
         L("<TA TT=0>") + L("T 10,281 " + name) + L("<TA BX=90,227 95,287 BL>") + L("<TA K=T>") +
         L("<TA BP=TR>") + L("<TA SZ=" + addrSize + ">") + L("T 95,287 " + addr);
}

class ItemModePage : public textpage::TablePageTest {
 protected:
  void TearDown() override {
    VuskEnd();
    textpage::TablePageTest::TearDown();
  }
  // VuskInit on the definition (written as item.def) and, when data is
  // given, the data file calls.csv.
  static int Init(const std::string& def, const char* data = nullptr, const char* ini = nullptr) {
    runtest::WriteFile("item.def", pagerun::Crlf(def));
    if (data) runtest::WriteFile("calls.csv", data);
    std::string defName = "item.def";
    std::string iniName = ini ? ini : "";
    return VuskInit(ini ? iniName.data() : nullptr, defName.data(), 2);
  }
  // One call of the host with its records.
  static int Call(const std::vector<HostItem>& items) {
    std::vector<iteminfo> records(items.size());
    std::memset(records.data(), 0, records.size() * sizeof(iteminfo));
    for (size_t i = 0; i < items.size(); ++i) {
      records[i].pszName = items[i].name;
      records[i].pszValue = items[i].value;
      records[i].dCharSize = items[i].size;
    }
    return VuskMain(records.data(), static_cast<int>(records.size()), 2);
  }
  static std::vector<std::string> LogLines() { return testlog::Lines(Log()); }
  static std::vector<std::string> Pages() { return pagerun::PageNames(); }
};

// The texts of a page drawn inside their boxes, and ink where each text is.
void ExpectDrawnInBoxes(const std::string& page) {
  const pageink::InkPage ink = pageink::ReadInk(pagerun::ReadIfThere(page), pageink::TableEm());
  EXPECT_EQ(ink.texts.size(), 2u) << page;
  EXPECT_TRUE(pageink::TextOutsideItsBox(ink).empty()) << page;
  const vostreltest::GrayImage img = pagerun::ConvertAndRender(page);
  for (const pageink::Text& t : ink.texts) {
    EXPECT_LE(img.Darkest(t.ink.x1, t.ink.y1, t.ink.x2, t.ink.y2), 100) << page << ": " << pageink::Describe(t);
  }
  // Nothing drawn outside the two boxes: below them, between them.
  EXPECT_EQ(img.Darkest(0, 0, 210, 225), 255) << page;
  EXPECT_EQ(img.Darkest(72, 227, 88, 287), 255) << page;
}

// Three calls over a data file of fewer lines: each call that finds a line
// lays out its own values; a call after the lines are used up answers an
// error that names the file, writes no page, and so does every call after
// it (never an open error of a file without a name).
TEST_F(ItemModePage, EveryCallWritesItsPageOrSaysTheDataHasNoLineLeft) {
  const std::vector<std::vector<HostItem>> calls = {
      {{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}},
      {{"NAME", "二郎", 5.0}, {"ADDR", "大阪", 4.0}},
      {{"NAME", "三郎", 5.0}, {"ADDR", "京都", 4.0}},
      {{"NAME", "四郎", 5.0}, {"ADDR", "奈良", 4.0}},
  };
  const std::string usedUp = runtest::Cp932("［項目モードエラー］データファイルに呼び出しの行がありません:");
  struct Case {
    const char* what;
    const char* data;
    const char* more;  // a second data file, when given
    int lines;
  } cases[] = {
      {"one line", "a,b\n", nullptr, 1},
      {"an empty file", "", nullptr, 0},
      {"three lines", "a,b\nc,d\ne,f\n", nullptr, 3},
      {"two files", "a,b\n", "c,d\ne,f\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& p : Pages()) fs::remove(p);
    if (c.more) runtest::WriteFile("more.csv", c.more);
    const std::string files = c.more ? "DBFILE=calls.csv\nDBFILE=more.csv\n" : "DBFILE=calls.csv\n";
    ASSERT_EQ(Init(ItemDefinition(files), c.data), 0);
    std::vector<std::string> expectedPages;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
      const int r = Call(calls[static_cast<size_t>(i)]);
      if (i < c.lines) {
        EXPECT_EQ(r, 0) << "call " << i + 1;
        const std::string name = "IM00" + std::to_string(i + 1) + ".utf";
        expectedPages.push_back(name);
        const std::vector<HostItem>& call = calls[static_cast<size_t>(i)];
        EXPECT_EQ(pagerun::ReadIfThere(name), PageOf(call[0].value, call[1].value)) << name;
      } else {
        EXPECT_EQ(r, -1226) << "call " << i + 1;
      }
    }
    EXPECT_EQ(Pages(), expectedPages);
    VuskEnd();
    EXPECT_EQ(LogLines(), std::vector<std::string>(calls.size() - static_cast<size_t>(c.lines),
                                                   usedUp + (c.more ? "more.csv" : "calls.csv")));
  }
  ExpectDrawnInBoxes("IM003.utf");
}

// Without NOITEMS a call lays out every record of the data file with the
// file's values; the call after them finds no line left and says so.
TEST_F(ItemModePage, WithoutNoItemsTheFirstCallTakesTheFilesRecords) {
  std::string def = ItemDefinition();
  def.erase(def.find("NOITEMS=2\n"), 10);
  ASSERT_EQ(Init(def, "一郎,東京\n二郎,大阪\n"), 0);
  EXPECT_EQ(Call({{"NAME", "x", 5.0}, {"ADDR", "y", 4.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
  EXPECT_EQ(pagerun::ReadIfThere("IM002.utf"), PageOf("二郎", "大阪"));
  EXPECT_EQ(Call({{"NAME", "x", 5.0}, {"ADDR", "大阪", 4.0}}), -1226);
  EXPECT_EQ(Pages(), std::vector<std::string>({"IM001.utf", "IM002.utf"}));
}

// Item mode without a data file: the call says which of DBFILE and DATAFILE
// is missing; a job INI's DATAFILE serves as the page's DBFILE does.
TEST_F(ItemModePage, WithoutADataFileTheCallNamesWhatIsMissing) {
  const std::vector<HostItem> call = {{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}};
  ASSERT_EQ(Init(ItemDefinition("")), 0);
  EXPECT_EQ(Call(call), -1221);
  EXPECT_EQ(Call(call), -1221);
  EXPECT_TRUE(Pages().empty());
  VuskEnd();
  const std::string missing =
      runtest::Cp932("［項目モードエラー］データファイルがありません(DBFILE / DATAFILE)");
  EXPECT_EQ(LogLines(), std::vector<std::string>({missing, missing}));

  runtest::WriteFile("job.ini", "LOFFILE=item.def\r\nDATAFILE=calls.csv\r\n");
  ASSERT_EQ(Init(ItemDefinition(""), "a,b\n", "job.ini"), 0);
  EXPECT_EQ(Call(call), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
}

// An item name the pattern does not know: the call answers an error naming
// it and writes no page; none of the call's values stays behind for the
// next call, which lays out its own.
TEST_F(ItemModePage, AnUnknownItemNameIsAnErrorNamingIt) {
  struct Case {
    const char* what;
    std::vector<HostItem> call;
  } cases[] = {
      {"misspelt name between two", {{"NAME", "二郎", 5.0}, {"NOPE", "x", 5.0}, {"ADDR", "大阪", 4.0}}},
      {"misspelt name first", {{"NOPE", "x", 5.0}, {"NAME", "二郎", 5.0}, {"ADDR", "大阪", 4.0}}},
      {"two unknown names", {{"NOPE", "x", 5.0}, {"NAME", "二郎", 5.0}, {"ADRR", "大阪", 4.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& p : Pages()) fs::remove(p);
    ASSERT_EQ(Init(ItemDefinition(), "a,b\nc,d\n"), 0);
    EXPECT_EQ(Call({{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}}), 0);
    EXPECT_EQ(Call(c.call), -1210);
    EXPECT_EQ(Pages(), std::vector<std::string>({"IM001.utf"}));
    EXPECT_EQ(Call({{"ADDR", "京都", 4.0}, {"NAME", "三郎", 5.0}}), 0);
    EXPECT_EQ(pagerun::ReadIfThere("IM002.utf"), PageOf("三郎", "京都"));
    VuskEnd();
    std::vector<std::string> expected;
    for (const HostItem& item : c.call) {
      if (std::strcmp(item.name, "NAME") == 0 || std::strcmp(item.name, "ADDR") == 0) continue;
      expected.push_back(runtest::Cp932("［ポインタ設定エラー］\tオブジェクトPの項目名:") + item.name);
    }
    EXPECT_EQ(LogLines(), expected);
  }
}

// A host character size of 0.0 keeps the item's own style size, whether
// the item comes first or after a sized call; a size given is taken.
TEST_F(ItemModePage, ACharacterSizeOfZeroKeepsTheStyleSize) {
  ASSERT_EQ(Init(ItemDefinition(), "a\nb\nc\nd\n"), 0);
  EXPECT_EQ(Call({{"NAME", "一郎", 0.0}, {"ADDR", "東京", 0.0}}), 0);
  EXPECT_EQ(Call({{"NAME", "二郎", 3.0}, {"ADDR", "大阪", 3.5}}), 0);
  EXPECT_EQ(Call({{"NAME", "三郎", 0.0}, {"ADDR", "京都", 0.0}}), 0);
  EXPECT_EQ(Call({{"ADDR", "奈良", 0.0}, {"NAME", "四郎", 3.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
  EXPECT_EQ(pagerun::ReadIfThere("IM002.utf"), PageOf("二郎", "大阪", "3", "3.5"));
  EXPECT_EQ(pagerun::ReadIfThere("IM003.utf"), PageOf("三郎", "京都"));
  EXPECT_EQ(pagerun::ReadIfThere("IM004.utf"), PageOf("四郎", "奈良", "3"));
  VuskEnd();
  EXPECT_EQ(Log(), "");
  ExpectDrawnInBoxes("IM001.utf");
  ExpectDrawnInBoxes("IM003.utf");
}

// VuskMain with no array but a count: an error, the array never touched;
// item mode goes on and the next call with items writes its page.
TEST_F(ItemModePage, ANullArrayIsAnErrorAndItemModeGoesOn) {
  ASSERT_EQ(Init(ItemDefinition(), "a\nb\nc\n"), 0);
  EXPECT_EQ(Call({{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}}), 0);
  EXPECT_EQ(VuskMain(nullptr, 1, 1), -1);
  EXPECT_EQ(VuskMain(nullptr, 3, 2), -1);
  EXPECT_EQ(Pages(), std::vector<std::string>({"IM001.utf"}));
  EXPECT_EQ(Call({{"NAME", "二郎", 5.0}, {"ADDR", "大阪", 4.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM002.utf"), PageOf("二郎", "大阪"));
}


// The host names its items in CP932, as every text argument of the engine:
// the link's Japanese field names take the host's records, whatever their
// second bytes (表 is 0x95 0x5C); a name the pattern does not hold is
// logged as the host gave it. A name that is no CP932 text is read as it
// is (UTF-8).
TEST_F(ItemModePage, JapaneseItemNamesAreTakenInCp932) {
  std::string def = ItemDefinition();
  def = Replace(def, "ITEM=NAME,ADDR", "ITEM=氏名,表題");
  def = Replace(def, "ITEMSET=NAME,INAME\nITEMSET=ADDR,IADDR", "ITEMSET=氏名,INAME\nITEMSET=表題,IADDR");
  ASSERT_EQ(Init(def, "a,b\nc,d\ne,f\n"), 0);
  const std::string name = runtest::Cp932("氏名"), title = runtest::Cp932("表題");
  ASSERT_EQ(title[1], '\x5C');
  EXPECT_EQ(Call({{name.c_str(), "一郎", 5.0}, {title.c_str(), "東京", 4.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
  // In the other order, and one name in UTF-8.
  EXPECT_EQ(Call({{title.c_str(), "大阪", 4.0}, {"氏名", "二郎", 5.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM002.utf"), PageOf("二郎", "大阪"));
  const std::string wrong = runtest::Cp932("表紙");
  EXPECT_EQ(Call({{name.c_str(), "三郎", 5.0}, {wrong.c_str(), "京都", 4.0}}), -1210);
  EXPECT_EQ(Pages(), std::vector<std::string>({"IM001.utf", "IM002.utf"}));
  VuskEnd();
  EXPECT_EQ(LogLines(), std::vector<std::string>({runtest::Cp932("［ポインタ設定エラー］\tオブジェクトPの項目名:") + wrong}));
  ExpectDrawnInBoxes("IM001.utf");
  ExpectDrawnInBoxes("IM002.utf");
}

// A host that keeps its records and changes only their values: the box
// sizes read 0.0 x 0.0 after every call, so each call's FREE box is its own
// record's. The address placed right of the name stands 2 mm right of
// each record's name, never of the longest name before it.
TEST_F(ItemModePage, ReusedRecordsGiveEachCallItsOwnFreeBox) {
  std::string def = ItemDefinition();
  def = Replace(def, "SIZE=60,6\nXPOS=0,L,P,L", "SIZE=FREE,6\nXPOS=0,L,P,L");
  def = Replace(def, "SIZE=5,60\nXPOS=80,L,P,L", "SIZE=5,60\nXPOS=2,L,NAME,R");
  ASSERT_EQ(Init(def, "a\nb\nc\n"), 0);
  iteminfo records[2] = {};
  records[0].pszName = "NAME";
  records[0].dCharSize = 5.0;
  records[1].pszName = "ADDR";
  records[1].dCharSize = 4.0;
  const char* names[] = {"一二三四五六七八", "一郎", "一二三四"};
  for (int call = 0; call < 3; ++call) {
    SCOPED_TRACE(names[call]);
    records[0].pszValue = names[call];
    records[1].pszValue = "東京";
    ASSERT_EQ(VuskMain(records, 2, 2), 0);
    for (const iteminfo& r : records) {
      EXPECT_EQ(r.dWidth, 0.0) << r.pszName;
      EXPECT_EQ(r.dHeight, 0.0) << r.pszName;
    }
    const std::string page = "IM00" + std::to_string(call + 1) + ".utf";
    const double right = 10.0 + 5.0 * static_cast<double>(std::strlen(names[call]) / 3);
    const pageink::InkPage ink = pageink::ReadInk(pagerun::ReadIfThere(page), pageink::TableEm());
    ASSERT_EQ(ink.texts.size(), 2u) << page;
    EXPECT_TRUE(pageink::TextOutsideItsBox(ink).empty()) << page;
    ASSERT_GE(ink.texts[0].box, 0);
    ASSERT_GE(ink.texts[1].box, 0);
    EXPECT_NEAR(ink.boxes[static_cast<size_t>(ink.texts[0].box)].x2, right, 0.01) << page;
    EXPECT_NEAR(ink.boxes[static_cast<size_t>(ink.texts[1].box)].x1, right + 2.0, 0.01) << page;
    const vostreltest::GrayImage img = pagerun::ConvertAndRender(page);
    for (const pageink::Text& t : ink.texts)
      EXPECT_LE(img.Darkest(t.ink.x1, t.ink.y1, t.ink.x2, t.ink.y2), 100) << page << ": " << pageink::Describe(t);
    // Nothing between the name and the address.
    EXPECT_EQ(img.Darkest(right + 0.3, 227, right + 1.7, 287), 255) << page;
  }
}

// A VuskInit that failed leaves no item mode: VuskMain answers -1 and
// writes no page, however often it is called; a VuskInit that succeeds
// after it starts item mode as ever.
TEST_F(ItemModePage, VuskMainAfterAFailedVuskInitAnswersMinusOne) {
  std::string bad = Replace(ItemDefinition(), "STYLEREF=S\n", "STYLEREF=NOSTYLE\n");
  EXPECT_EQ(Init(bad, "a\nb\n"), -1210);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Call({{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}}), -1);
    EXPECT_EQ(VuskMain(nullptr, 0, 2), -1);
  }
  EXPECT_TRUE(Pages().empty());
  VuskEnd();
  ASSERT_EQ(Init(ItemDefinition(), "a\nb\n"), 0);
  EXPECT_EQ(Call({{"NAME", "一郎", 5.0}, {"ADDR", "東京", 4.0}}), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
}

// A call hands over its own values only: a negative count answers -1 with
// no page, and a count of 0 lays out a page of what the definition and the
// data give, without the values of the call before (nor does a call that
// names one item lay out the other item's last value).
TEST_F(ItemModePage, ACallNeverLaysOutTheValuesOfTheCallBefore) {
  ASSERT_EQ(Init(ItemDefinition(), "a\nb\nc\nd\n"), 0);
  iteminfo records[2] = {};
  records[0].pszName = "NAME";
  records[0].pszValue = "一郎";
  records[0].dCharSize = 5.0;
  records[1].pszName = "ADDR";
  records[1].pszValue = "東京";
  records[1].dCharSize = 4.0;
  EXPECT_EQ(VuskMain(records, 2, 2), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("一郎", "東京"));
  EXPECT_EQ(VuskMain(records, -5, 0), -1);
  EXPECT_EQ(VuskMain(nullptr, -1, 2), -1);
  EXPECT_EQ(Pages(), std::vector<std::string>({"IM001.utf"}));
  EXPECT_EQ(VuskMain(records, 0, 0), 0);
  const std::string empty = pagerun::ReadIfThere("IM002.utf");
  EXPECT_EQ(empty.find("一郎"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("東京"), std::string::npos) << empty;
  records[1].pszValue = "大阪";
  EXPECT_EQ(VuskMain(&records[1], 1, 2), 0);
  const std::string one = pagerun::ReadIfThere("IM003.utf");
  EXPECT_EQ(one.find("一郎"), std::string::npos) << one;
  EXPECT_NE(one.find("T 95,287 大阪"), std::string::npos) << one;
  records[0].pszValue = "二郎";
  EXPECT_EQ(VuskMain(records, 2, 2), 0);
  EXPECT_EQ(pagerun::ReadIfThere("IM004.utf"), PageOf("二郎", "大阪"));
  VuskEnd();
  EXPECT_EQ(Log(), "");
}


// A host value that does not fit its box, under each ERRMODE: the call
// answers at once, with no page, the overflow logged once; under ERRMODE 1
// the record is left out (-200, as OrlathMain leaves it out), and the next
// call lays out its own page.
TEST_F(ItemModePage, AValueThatDoesNotFitItsBoxAnswersAtOnce) {
  AlarmGuard guard(60);
  const std::string tooLong = "一二三四五六七八九十一二三四五六七八九十一二三四五六";
  struct Case {
    const char* errMode;
    int result;
    std::vector<std::string> pages;
  } cases[] = {
      {"1", -200, {"IM001.utf"}},
      {"0", -99, {}},
      // The page stopped at holds no record: no page is kept.
      {"2", -300, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ERRMODE ") + c.errMode);
    for (const std::string& p : Pages()) fs::remove(p);
    fs::remove("ERR_u.LOG");
    std::string def = Replace(ItemDefinition(), "TEXTBOX=1\n", std::string("TEXTBOX=1\nERRMODE=") + c.errMode + "\n");
    ASSERT_EQ(Init(def, "a\nb\nc\n"), 0);
    EXPECT_EQ(Call({{"NAME", tooLong.c_str(), 6.0}, {"ADDR", "東京", 4.0}}), c.result);
    if (c.result == -200) {
      EXPECT_TRUE(Pages().empty());
      EXPECT_EQ(Call({{"NAME", "二郎", 5.0}, {"ADDR", "大阪", 4.0}}), 0);
      EXPECT_EQ(pagerun::ReadIfThere("IM001.utf"), PageOf("二郎", "大阪"));
      ExpectDrawnInBoxes("IM001.utf");
    }
    EXPECT_EQ(Pages(), c.pages);
    VuskEnd();
    const std::string log = Log();
    EXPECT_LT(log.size(), 1000u);
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(runtest::Cp932("［項目オーバーフロー］")) == 0; }),
              1) << testing::PrintToString(lines);
    if (c.result == -200) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) {
                                return l.find(runtest::Cp932("レコードを出力しません")) != std::string::npos;
                              }),
                1) << testing::PrintToString(lines);
    }
  }
}


// The same without item mode: a run that reads no records (NOITEMS=2)
// whose fixed text does not fit its box under ERRMODE 1 leaves its one
// record out at once: -200, no page, the overflow logged once.
TEST_F(ItemModePage, ARunWithoutRecordsLeavesAnOverflowingRecordOutAtOnce) {
  AlarmGuard guard(60);
  std::string def = Replace(ItemDefinition(), "TEXTBOX=1\n", "TEXTBOX=1\nERRMODE=1\n");
  def = Replace(def, "TYPE=STANDARD\nSTYLEREF=S\n",
                "TYPE=FIXED\nSTR=一二三四五六七八九十一二三四五六七八九十一二三四五六\nSTYLEREF=S\n");
  EXPECT_EQ(pagerun::Run("item.def", def, "calls.csv", "a,b\n"), -200);
  EXPECT_TRUE(Pages().empty());
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find(runtest::Cp932("［項目オーバーフロー］")) == 0; }),
            1) << testing::PrintToString(lines);
}

}  // namespace
