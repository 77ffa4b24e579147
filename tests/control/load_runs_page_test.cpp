// Runs that follow one another in one load of the engine, as a host makes
// them: each run lays its records out with the tables its own definition
// names and the device it is given, whatever the runs before it read,
// printed on or set. Whole page files of text items through OrlathMain4.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "control/run_state.h"
#include "layout/text/text_page_fixture.h"
#include "orlath_dc.h"

using pagerun::kHead;
using pagerun::L;
using textpage::Definition;
using textpage::Item;
using textpage::kStyleTags;

namespace {

class LoadRunsPage : public textpage::TextPageTest {
 protected:
  void TearDown() override {
    SetDqvMode(0);
    textpage::TextPageTest::TearDown();
  }
  // The page file of a run of def on data, "" when there is none.
  std::string RunPage(const std::string& def, const std::string& data) {
    std::remove("P001.utf");
    const int r = Run(def, data);
    EXPECT_EQ(r, 0) << Log();
    return Page();
  }
};

// An item whose value passes the dictionary, in a run whose HEADER names
// the dictionary (or none).
std::string DictDefinition(const std::string& header) {
  return Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nDICT=1\n"),
                    header);
}

}  // namespace

// Each run replaces the keys of the value by the dictionary its own
// definition names: a later definition with another dictionary uses that
// one, a definition without DICTFILE uses none, and a dictionary edited
// between two runs is read as it now stands. Nothing of a run's dictionary
// is kept after the run.
TEST_F(LoadRunsPage, EachRunUsesTheDictionaryItsDefinitionNames) {
  runtest::WriteFile("dict1.txt", "KEY=one\r\n");
  runtest::WriteFile("dict2.txt", "KEY=two\r\n");
  struct Case {
    const char* label;
    const char* header;
    const char* edit;  // dict1.txt written anew before the run
    const char* text;
  } cases[] = {
      {"dict1", "DICTFILE=dict1.txt\n", nullptr, "one"},
      {"then dict2", "DICTFILE=dict2.txt\n", nullptr, "two"},
      {"then none", "", nullptr, "KEY"},
      {"dict1 edited", "DICTFILE=dict1.txt\n", "KEY=uno\r\n", "uno"},
      {"a missing dictionary", "DICTFILE=missing.txt\n", nullptr, "KEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.edit) runtest::WriteFile("dict1.txt", c.edit);
    EXPECT_EQ(RunPage(DictDefinition(c.header), "KEY\n"),
              kHead + kStyleTags + L(std::string("T 10,281 ") + c.text));
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(g_ValList.IsLoaded());
    EXPECT_EQ(g_ValList.GetNextNode(), nullptr);
  }
}

// HENKEI: the characters of the run's own HENKEIFILE keep their undeformed
// extent in a condensed style: horizontally "あああ" takes two lines of a
// 10 mm box when あ is listed (5 mm each), one line otherwise (2.5 mm);
// vertically the other way round. A list read by an earlier run is not
// kept: a later run listing only い, or naming no list at all, lays あ out
// as an unlisted character.
TEST_F(LoadRunsPage, EachRunUsesTheCharacterListItsDefinitionNames) {
  runtest::WriteFile("list_a.txt", "あ\r\n");
  runtest::WriteFile("list_i.txt", "い\r\n");
  const std::string tags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=C,R=0.5>") +
                           L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>");
  const std::string vtags = L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=C,R=0.5>") +
                            L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>");
  const std::string tt = L("<TA TT=T,R=10>");
  // Vertically the condensing narrows the column: there the listed
  // characters take their narrow extent across (2.5 mm) as their advance
  // down the column, and the others the full 5 mm.
  struct Direction {
    const char* label;
    const char* style;
    const char* size;
    std::string listedPage;
    std::string unlistedPage;
  } directions[] = {
      {"horizontal", "", "SIZE=10,12\n",
       tags + tt + L("T 10,281 ああ") + tt + L("T 10,275 あ"), tags + tt + L("T 10,275 あああ")},
      {"vertical", "TY=T\n", "SIZE=12,10\n", vtags + tt + L("T 10,277 あああ"),
       vtags + tt + L("T 13.5,277 ああ") + tt + L("T 10,277 あ")},
  };
  struct Case {
    const char* header;
    bool listed;  // あ keeps its width
  } cases[] = {
      {"HENKEIFILE=list_a.txt\n", true},
      {"HENKEIFILE=list_i.txt\n", false},
      {"HENKEIFILE=list_a.txt\n", true},
      {"", false},
  };
  for (const Direction& d : directions) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(d.label) + " " + c.header);
      const std::string def = Definition(
          {"A"},
          "<STYLEDEF\nNAME=H\nFONT=1\nCSIZE=5\nLTYPE=G,1\nCH=C,0.5\n" + std::string(d.style) +
              ">\n" + Item("A", "STYLEREF=H\n" + std::string(d.size) +
                                    "XPOS=0,L,P,L\nYPOS=0,T,P,T\nHENKEI=1\n"),
          c.header);
      const std::string page = RunPage(def, "あああ\n");
      EXPECT_EQ(page, kHead + (c.listed ? d.listedPage : d.unlistedPage));
      EXPECT_EQ(Log(), "");
      EXPECT_EQ(g_CharList.GetNextNode(), nullptr);
    }
  }
}

// A run on a printer of under 100 dots per inch drops, in Dqv mode, an
// offset between -1 and 0 (the item stands at the block's x 10). A later
// run without a device context, or on a finer one, places the item where
// its offset says (9.5), as the same run does alone.
TEST_F(LoadRunsPage, OnlyARunOnALowResolutionPrinterDropsSmallNegativeOffsets) {
  HDC coarse = OrlathCreateDC(72, 72);
  HDC fine = OrlathCreateDC(300, 300);
  const std::string def = Definition(
      {"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=-0.5,L,P,L\nYPOS=0,T,P,T\n"));
  runtest::WriteFile("text.def", pagerun::Crlf(def));
  runtest::WriteFile("text.csv", "ab\n");
  struct Case {
    const char* label;
    int type;
    HDC dc;
    const char* x;
  } cases[] = {
      {"alone, no printer", 0, nullptr, "9.5"},
      {"72 dpi", 1, coarse, "10"},
      {"then no printer", 0, nullptr, "9.5"},
      {"72 dpi again", 1, coarse, "10"},
      {"then 300 dpi", 1, fine, "9.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::remove("P001.utf");
    SetDqvMode(1);
    char defName[] = "text.def";
    char dataName[] = "text.csv";
    EXPECT_EQ(OrlathMain4(defName, dataName, const_cast<char*>(""), c.type, c.dc, "", ""), 0)
        << Log();
    const std::string page = Page();
    EXPECT_NE(page.find(std::string("\r\nT ") + c.x + ","), std::string::npos) << page;
  }
  OrlathDeleteDC(coarse);
  OrlathDeleteDC(fine);
}

namespace {

// Every file of the run's folder but the tables, each with its bytes.
std::map<std::string, std::string> RunFiles() {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(".")) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().lexically_relative(".").generic_string();
    if (name == "fonts.tbl" || name == "ascii.pit" || name == "spacepit.tbl" || name == "jidori.txt" ||
        name == "other.txt" ||
        name == "text.def" || name == "text.csv" || name == "pitch_u.log")
      continue;
    files[name] = runtest::ReadFile(e.path());
  }
  return files;
}

// Removes what a run wrote, keeping the tables.
void RemoveRunFiles() {
  for (const auto& [name, bytes] : RunFiles()) std::filesystem::remove(name);
  for (const char* folder : {"out", "ABCD"}) std::filesystem::remove_all(folder);
}

// A name item of jidori type 60 (4 mm characters) over the record's
// surname and given name.
std::string JidoriDefinition(const std::string& header) {
  return Definition({"S", "M"},
                    "<STYLEDEF\nNAME=SN\nFONT=1\nCSIZE=4\nMAXLNO=1\n>\n" +
                        Item("S", "STYLEREF=SN\nNTYPE=60\nNEXTNAME=M\nSIZE=60,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n",
                             "NAME") +
                        Item("M", "STYLEREF=SN\nSIZE=40,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"),
                    header);
}

// An item of 40 x 6 mm holding the record's one field.
std::string PlainDefinition(const std::string& header) {
  return Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"), header);
}

// The same with the page named by the record (OUTITEM).
std::string NamedDefinition(const std::string& header) {
  return textpage::InsertAfter(PlainDefinition(header), "<DBLINKDEF\nNAME=LINK\n", "<OUTITEM\nREFNAME=A\n>\n");
}

}  // namespace

// What a definition sets for its own run -- the folder mode of APEXCEPT
// (or of a record-made name that took a folder), CTRLCHAR, CSZUNIT and
// JIDORIFILE -- is gone when the run ends: a later run of the same load
// gives the files, log and result it gives as the first run of a fresh
// load. Before, a plain run after a folder-mode run answered -100 with
// "[Open Error] 出力 / FileName:P001.utf" and wrote nothing, a later
// record-named page went into ABCD/EFG.UTF, a record holding "［M8］"
// became an inline style of a run without CTRLCHAR (overflow, page
// lost), every character was set at a quarter of its size, and names were
// spaced by a jidori file the later definition does not name. The host's
// jidori file (SetJidoriFile) stays for every run until the host changes
// it, whatever a definition named in between.
TEST_F(LoadRunsPage, ARunGivesWhatItGivesAloneWhateverRanBefore) {
  runtest::WriteFile("jidori.txt", "pattern:60\r\ns,s,1,m,m\r\n");
  runtest::WriteFile("other.txt", "pattern:60\r\ns,s,2,m,m\r\n");
  const std::string plainPage = kHead + kStyleTags + L("T 10,281 ABCDEFG");
  const std::string nameTags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") +
                               L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>");
  struct Case {
    const char* label;
    const char* host;  // the host's jidori file, "" none
    std::string earlierDef;
    bool earlierByDqv;  // the earlier run through DqvVuskMain
    std::string earlierData;
    std::string def;
    std::string data;
    int result;
    std::map<std::string, std::string> files;
  } cases[] = {
      {"folder mode of a record-made name, then a numbered page", "", NamedDefinition("APEXCEPT=1\n"), false,
       "ABCDEFG\n", PlainDefinition(""), "ABCDEFG\n", 0, {{"P001.utf", plainPage}}},
      {"folder mode 2, then a numbered page", "",
       textpage::InsertAfter(PlainDefinition("APEXCEPT=2\n"), "OUTFILE=", "out/"), false, "ABCDEFG\n",
       PlainDefinition(""), "ABCDEFG\n", 0, {{"P001.utf", plainPage}}},
      {"folder mode of a record-made name, then a record-made name", "", NamedDefinition("APEXCEPT=1\n"),
       false, "ABCDEFG\n", NamedDefinition(""), "ABCDEFG\n", 0, {{"ABCDEFG.UTF", plainPage}}},
      {"folder mode through DqvVuskMain, then a numbered page", "", NamedDefinition("APEXCEPT=1\n"), true,
       "ABCDEFG\n", PlainDefinition(""), "ABCDEFG\n", 0, {{"P001.utf", plainPage}}},
      {"control characters, then none", "", PlainDefinition("CTRLCHAR=［］\n"), false, "あ［M8］い\n",
       PlainDefinition(""), "あ［M8］い\n", 0, {{"P001.utf", kHead + kStyleTags + L("T 10,281 あ［M8］い")}}},
      {"character size in Q, then in mm", "", PlainDefinition("CSZUNIT=Q\n"), false, "ABCDEFG\n",
       PlainDefinition(""), "ABCDEFG\n", 0, {{"P001.utf", plainPage}}},
      {"character size in Q through DqvVuskMain, then in mm", "", PlainDefinition("CSZUNIT=Q\n"), true,
       "ABCDEFG\n", PlainDefinition(""), "ABCDEFG\n", 0, {{"P001.utf", plainPage}}},
      {"a jidori file, then none", "", JidoriDefinition("JIDORIFILE=jidori.txt\n"), false, "山田,太郎\n",
       JidoriDefinition(""), "山田,太郎\n", 0,
       {{"P001.utf", kHead + nameTags + L("<TA BP=BL>") + L("T 10,282 山") + L("T 14,282 田") +
                         L("T 18,282 太") + L("T 22,282 郎")},
        {"ERR_u.LOG", runtest::Cp932("[Open Error] 字取設定 / FileName:\r\n")}}},
      {"the host's jidori file, after a definition's", "jidori.txt",
       JidoriDefinition("JIDORIFILE=other.txt\n"), false, "山田,太郎\n", JidoriDefinition(""),
       "山田,太郎\n", 0,
       {{"P001.utf", kHead + nameTags + L("<TA BP=BL>") + L("T 10,282 山") + L("T 14,282 田") +
                         L("T 62,282 太") + L("T 66,282 郎")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto later = [&] {
      RemoveRunFiles();
      const int r = Run(c.def, c.data);
      g_ErrLog.Close();
      return std::make_pair(r, RunFiles());
    };
    auto hostSetUp = [&] {
      ResetLoadState();
      if (*c.host) SetJidoriFile(const_cast<char*>(c.host));
    };
    hostSetUp();
    const auto alone = later();
    EXPECT_EQ(alone.first, c.result);
    EXPECT_EQ(alone.second, c.files);

    hostSetUp();
    RemoveRunFiles();
    if (c.earlierByDqv) {
      runtest::WriteFile("text.def", pagerun::Crlf(c.earlierDef));
      runtest::WriteFile("text.csv", c.earlierData);
      char def[] = "text.def", data[] = "text.csv", option[] = "";
      EXPECT_EQ(DqvVuskMain(def, data, "", 0, nullptr, 1, 0, option), 0);
      g_ErrLog.m_nErrMode = 0;
    } else {
      Run(c.earlierDef, c.earlierData);
    }
    const auto after = later();
    EXPECT_EQ(after.first, alone.first);
    EXPECT_EQ(after.second, alone.second);
  }
}

// The spacing table beside the pitch file is looked for by every run that
// reads its definition's tables, whatever ran before it in the load: a
// DqvVuskMain run after OrlathMain4 runs reports it missing as the first
// run of a load does, and reads it once it is there. A table the host set
// with SetNewTbl stays held across an OrlathMain4 run given none.
TEST_F(LoadRunsPage, EveryRunGivenNoTableLooksForTheSpacingTable) {
  const std::string missing =
      runtest::Cp932("[Open Error] スペースピッチテーブル / FileName:spacepit.tbl\r\n");
  const std::string def = Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=40,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"));
  runtest::WriteFile("text.def", pagerun::Crlf(def));
  runtest::WriteFile("text.csv", "A B\n");
  char defName[] = "text.def", dataName[] = "text.csv", option[] = "";
  auto main4 = [&] {
    std::remove("ERR_u.LOG");
    EXPECT_EQ(OrlathMain4(defName, dataName, option, 0, nullptr, "", ""), 0);
    return Log();
  };
  auto dqv = [&] {
    std::remove("ERR_u.LOG");
    EXPECT_EQ(DqvVuskMain(defName, dataName, "", 0, nullptr, 1, 0, option), 0);
    g_ErrLog.m_nErrMode = 0;
    return Log();
  };
  struct Step {
    const char* label;
    std::function<std::string()> run;
    bool tableThere;
    bool reported;
  } steps[] = {
      {"DqvVuskMain, first of the load", dqv, false, true},
      {"OrlathMain4 given an empty table", main4, false, false},
      {"DqvVuskMain after it", dqv, false, true},
      {"DqvVuskMain again", dqv, false, true},
      {"the table added, DqvVuskMain", dqv, true, false},
      {"OrlathMain4 again", main4, true, false},
      {"the table gone, DqvVuskMain", dqv, false, true},
  };
  ResetLoadState();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    if (s.tableThere) runtest::WriteFile("spacepit.tbl", "MINCHO_N,0.5\r\n");
    else std::remove("spacepit.tbl");
    EXPECT_EQ(s.run(), s.reported ? missing : "");
  }

  // The host's own table stays held: a later run reads it (its spacing
  // table too, beside the pitch file) and not the definition's.
  ResetLoadState();
  char hostTable[] = "host.tbl";
  ASSERT_EQ(SetNewTbl(0, hostTable), 0);
  EXPECT_EQ(main4(), "");
  EXPECT_EQ(g_PrgMode.m_nTblType, 1);
  EXPECT_EQ(g_PrgMode.m_pszTblName, "host.tbl");
  EXPECT_EQ(dqv(), runtest::Cp932("[Open Error] フォントテーブル / FileName:host.tbl\r\n"));
  ResetLoadState();
}
