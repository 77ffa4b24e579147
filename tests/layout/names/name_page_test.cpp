// Whole page files of name lists through OrlathMain4 (tests/data/names):
// every name type over names of two to seven characters, horizontal and
// vertical, with NLEN and box widths, an ASCII surname, jidori, and ruby in
// each of its modes.
#include <cstdlib>
#include <filesystem>

#include "layout/names/jidori_table.h"
#include "layout/text/gaiji_table.h"
#include "support/golden_pages.h"

using runtest::ReadFile;
using runtest::WriteFile;

namespace {

class NamePage : public pagerun::GoldenPages {
 protected:
  NamePage() : GoldenPages("names") {}
  void SetUp() override {
    GoldenPages::SetUp();
    CopyFixtures({"names_h.def", "names_v.def", "names.csv", "names_jidori.txt", "fonts.tbl",
                  "ruby.def", "ruby.csv"});
    // Each test stands for a fresh load: the jidori file is read anew.
    g_Jidori.Clear();
  }
  void TearDown() override {
    g_Jidori.Clear();
    g_GaijiTbl.Reset();
    GoldenPages::TearDown();
  }
  void ExpectPage(const char* expected) {
    const std::string got = ReadFile("P001.utf");
    if (std::getenv("ORLATH_DUMP_GOLDEN")) WriteFile(std::string("/tmp/") + expected, got);
    EXPECT_EQ(got, Fixture(expected));
  }
};

}  // namespace

TEST_F(NamePage, EveryNameTypeHorizontal) {
  ASSERT_EQ(Main4("names_h.def", "names.csv"), 0) << Log();
  ExpectPage("names_h_p001.utf");
  EXPECT_EQ(Log(), "");
}

TEST_F(NamePage, EveryNameTypeVertical) {
  ASSERT_EQ(Main4("names_v.def", "names.csv"), 0) << Log();
  ExpectPage("names_v_p001.utf");
  EXPECT_EQ(Log(), "");
}

TEST_F(NamePage, RubyModes) {
  ASSERT_EQ(Main4("ruby.def", "ruby.csv"), 0) << Log();
  ExpectPage("ruby_p001.utf");
  EXPECT_EQ(Log(), "");
}

namespace {

// A name item S (type and lines given) and its given-name item M in 4 mm
// characters, one block at the page's top-left corner; records fill S and
// M (and M2 when given).
std::string NameDef(const std::string& nameLines, const std::string& header = "",
                    const std::string& more = "") {
  return "<HEADER\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=S,M,M2\n>\n"
         "<STYLEDEF\nNAME=SN\nFONT=1\nCSIZE=4\nMAXLNO=1\n>\n"
         "<ITEMDEF\nNAME=S\nTYPE=NAME\nSTYLEREF=SN\n" +
         nameLines +
         "XPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
         "<ITEMDEF\nNAME=M\nTYPE=STANDARD\nSTYLEREF=SN\nSIZE=40,5\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
         "<ITEMDEF\nNAME=M2\nTYPE=STANDARD\nSTYLEREF=SN\nSIZE=40,5\nXPOS=2,L,P,L\nYPOS=-9,T,P,T\n>\n" +
         more +
         "<BLOCKDEF\nNAME=BODY\nSIZE=190,30\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=S,S\nITEMSET=M,M\nITEMSET=M2,M2\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=8,L,P,L\nYPOS=-8,T,P,T\nARRAY=1,R,0,N,1,D,30,N\nBLOCK=BODY,1\n>\n>\n";
}

int RunName(const std::string& def, const std::string& records) {
  return pagerun::Run("name.def", def, "name.csv", records);
}

}  // namespace

// A NEXTNAME (or, for types 3 and 5, a NEXTNAME2) that names no item of the
// pattern stops the run at the reference phase with a pointer-setting line
// that names the name item and the missing item; no page is written.
TEST_F(NamePage, NextNameThatNamesNoItemIsReported) {
  struct Case {
    const char* lines;
    const char* report;
  } cases[] = {
      {"NTYPE=1\nSIZE=40,5\nNEXTNAME=NOPE\n", "［ポインタ設定エラー］\tオブジェクトSのNEXTNAME名:NOPE\r\n"},
      {"NTYPE=3\nSIZE=40,5\nNEXTNAME=M\nNEXTNAME2=NOPE2\n",
       "［ポインタ設定エラー］\tオブジェクトSのNEXTNAME2名:NOPE2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(RunName(NameDef(c.lines), "山田,太郎,花子\n"), -1210);
    EXPECT_FALSE(std::filesystem::exists("P001.utf"));
    EXPECT_EQ(Log(), runtest::Cp932(c.report));
  }
}

// A name too long for its 10 mm box is reported, under ERRMODE 1000, with
// its composed value, the whole line in CP932: the spacing codes that the
// jidori file puts between the characters (its pattern 60, and its default
// line for a type 3 with a second given name) are shown as blanks, as a
// name without them (type 1, ideographic spaces) always was.
TEST_F(NamePage, OverflowLineOfANameWithSpacingCodesIsCp932) {
  struct Case {
    const char* type;
    const char* record;
    const char* value;
  } cases[] = {
      {"NTYPE=60\n", "鬼頭,儀太郎,\n", "鬼 頭　儀 太 郎"},
      {"NTYPE=1\n", "山田,太郎,\n", "山　田　太　郎"},
      {"NTYPE=3\nNEXTNAME2=M2\n", "鬼頭,儀太郎,花子\n", "鬼 頭 儀 太 郎花　子"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string def = NameDef(std::string(c.type) + "SIZE=10,5\nNEXTNAME=M\n",
                                    "ERRMODE=1000\nJIDORIFILE=names_jidori.txt\n");
    EXPECT_EQ(RunName(def, c.record), 0);
    EXPECT_EQ(Log(), runtest::Cp932(std::string("［項目オーバーフロー］レコード番号:1, DBITEM:S, "
                                                "ITEMDEF:S, STYLE:SN, 項目値:") +
                                    c.value + "\r\n"));
  }
}

// External characters inside names (tests/data/names/gaiji_names.def,
// with the figure table and figures of tests/data/text): every one is
// printed as a blank where the name's layout puts it, and its figure
// covers that blank's cell:
//   H1  type 1, 山 U+E000 / 太郎: the blank at x 21.6667 of the line spread
//       over 40 mm, its cross 21.6667..26.6667 x 282..287.
//   H2  type 2 over NLEN 36, U+E001 田 / 花: the box on the first cell.
//   H60 jidori pattern 60, 川 U+E000 / 一郎: the cross at 28.3333.
//   HB  U+E080, whose figure file does not exist: reported, nothing placed.
//   V1  vertical type 1, 山 U+E001 / 太: the box on the blank hanging from
//       272.4167 at x 68.
//   V60 vertical jidori, U+E000 野 / 花子: the cross on the first cell.
//   H10 type 10, U+E001 松 spread as one run to 40 mm: the box on the
//       run's first cell.
//   V2  vertical type 2 over NLEN 36, 田 U+E000 / 花: the cross on the
//       blank hanging from 277.8 at x 88.
TEST_F(NamePage, ExternalCharactersOfNamesTakeTheirFigures) {
  CopyFixtures({"gaiji_names.def", "gaiji_names.csv"});
  for (const char* name : {"gaiji.tbl", "gaiji_cross.utf", "gaiji_box.utf"})
    WriteFile(name, ReadFile(std::filesystem::path(ORLATH_TEST_DATA) / "text" / name));
  ASSERT_EQ(Main4("gaiji_names.def", "gaiji_names.csv"), 0) << Log();
  ExpectPage("gaiji_names_p001.utf");
  EXPECT_EQ(Log(), runtest::Cp932("[Open Error] 外字図形ファイル: / FileName:missing.utf\r\n"));
}
