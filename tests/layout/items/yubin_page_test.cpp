// Postal-code, divide and table-substitution items through whole runs
// (OrlathMain4) on definitions read by the engine's reader; the page files
// are compared whole with the files in tests/data/yubin.
#include <filesystem>

#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "support/page_run.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

std::string Fixture(const char* name) {
  return ReadFile(fs::path(ORLATH_TEST_DATA) / "yubin" / name);
}

class YubinPage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    WriteFile("fonts.tbl", Fixture("fonts.tbl"));
    WriteFile("ascii.pit", pitchtest::StandardPitFile());
  }
  static int Main4(const char* def, const char* data) { return pagerun::RunFiles(def, data); }
  std::string Log() {
    g_ErrLog.Close();
    return pagerun::ErrLog();
  }
};

}  // namespace

// One record to a block (yubin.csv), the three postal-code items at the
// bases L, C and R, each with the prefix "〒" and the separator "-", rates
// 0.5 / 0.6 / 0.8 and YUADJ 0.25 in a style condensed to 0.9 (a cell of
// 3.6 x 4 mm, a step of 3 mm down the column):
//   1 "123-4567": the divide item hands "123" to the postal-code items and
//     keeps "4567", their following code (rate 0.6);
//   2 "123-45": an old five-digit code, its two-byte following code at 0.8;
//   3 "123-": no following code: the prefix and the code, then the closing
//     tags;
//   4-7 "12", "12345678", "ABC", "１２３": too short, too long and not
//     digits, written whole like any code; a code wider than its cell
//     stands inside the 6 mm column ("4567" at 0.6, "１２３"), one wider
//     than the column is condensed to fit it ("12345678" at 0.37, where it
//     was drawn 8 mm wide at 0.5, past both sides).
// The note after the postal-code items states its condensing again after
// the form's raw tags; a condensed style in a box of defined width fits its
// line to the box ("<TA TT=T,R=30>"), the codes in their boxes do not.
TEST_F(YubinPage, CodesByBaseWithAndWithoutFollowingCode) {
  for (const char* f : {"yubin.def", "yubin.csv"}) WriteFile(f, Fixture(f));
  ASSERT_EQ(Main4("yubin.def", "yubin.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("yubin_p001.utf"));
  EXPECT_EQ(Log(), "");
}

// By record (subst_divide.csv), table area.tbl "東京:関東", "大阪:関西":
//   1 "東京都港区": 関東 twice, the unreadable table's default; "03-1234-5678"
//     divides at its last "-"; "ラーメン" at "ー", REVERSE: ラ / メン.
//   2 "福岡市": no key: the default, or the item's own value A2; "0120" and
//     "ボタン" hold no separator ("ー" and "ボ" share their first two bytes)
//     and stay whole.
//   3 "大阪市東京通": the first key of the table that occurs wins (関東); "-"
//     and "ー" are all separator: nothing is left before or after them.
TEST_F(YubinPage, SubstitutionByContainedKeyAndDividedValues) {
  for (const char* f : {"subst_divide.def", "subst_divide.csv", "area.tbl"})
    WriteFile(f, Fixture(f));
  ASSERT_EQ(Main4("subst_divide.def", "subst_divide.csv"), 0) << Log();
  EXPECT_EQ(ReadFile("P001.utf"), Fixture("subst_divide_p001.utf"));
  EXPECT_EQ(Log(), "");
}

// A name that the item looks for among the pattern's entries and does not
// find fails the run at resolve, with the item and the name in the log.
TEST_F(YubinPage, ReferencesThatAreNotFound) {
  struct Case {
    const char* lines;
    const char* logged;
  };
  const Case cases[] = {
      {"TYPE=SUBST2\nCHKITEM=NOSUCH\nSFILE=area.tbl", "NOSUCH"},
      {"TYPE=SUBST2\nSFILE=area.tbl", "S2"},  // CHKITEM is required
      {"TYPE=DIVIDE\nSEP=-\nNEXTDEF=NOSUCH", "NOSUCH"},
      {"TYPE=YUBIN\nYUNEXT=NOSUCH", "NOSUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string def =
        "<HEADER\nERRMODE=1000\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=A\n>\n"
        "<STYLEDEF\nNAME=SH\nFONT=1\nCSIZE=4\n>\n"
        "<ITEMDEF\nNAME=S2\nSTYLEREF=SH\nSIZE=20,5\n" + std::string(c.lines) + "\n>\n"
        "<PATTERNDEF\nNAME=P\nITEMSET=A,S2\n>\n<BLOCKDEF\nNAME=B\nSIZE=100,20\nPATTERNREF=P\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "ARRAY=1,R,0,N,1,D,25,N\nBLOCK=B,1\n>\n>\n";
    WriteFile("ref.def", def);
    WriteFile("ref.csv", "x\n");
    WriteFile("area.tbl", Fixture("area.tbl"));
    EXPECT_NE(Main4("ref.def", "ref.csv"), 0);
    EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    fs::remove("ERR_u.LOG");
  }
}

// A postal-code item referenced twice is copied with its form (prefix,
// separator, rates, following item): the two references write "123" and
// "456" with the same following code. A divide item whose receiving item is
// itself (DS) or hands the part back (D1 and D2 name each other) takes
// what comes back whole instead of dividing without end: DS keeps "s1",
// D1 "r1", and D2, whose own field is empty, nothing.
TEST_F(YubinPage, CopiesAndDivideItemsThatHandBack) {
  const std::string def =
      "<HEADER\nERRMODE=1000\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
      "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"6)\nITEM=A,B,N,S,R,Q\n>\n"
      "<STYLEDEF\nNAME=SY\nFONT=1\nTY=T\nCSIZE=4\n>\n"
      "<ITEMDEF\nNAME=Y\nTYPE=YUBIN\nSTYLEREF=SY\nSIZE=6,20\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n"
      "TEXTPOS=TR\n"
      "STR=〒\nSEP=-\nYUNEXT=N\nYURATE1=0.5\nYURATE2=0.6\n>\n"
      "<ITEMDEF\nNAME=T\nTYPE=STANDARD\nSTYLEREF=SY\n>\n"
      "<ITEMDEF\nNAME=DS\nTYPE=DIVIDE\nSTYLEREF=SY\nSIZE=6,20\nXPOS=40,L,P,L\n"
      "YPOS=-2,T,P,T\nTEXTPOS=TL\nSEP=-\nNEXTDEF=S\n>\n"
      "<ITEMDEF\nNAME=D1\nTYPE=DIVIDE\nSTYLEREF=SY\nSIZE=6,20\nXPOS=50,L,P,L\n"
      "YPOS=-2,T,P,T\nTEXTPOS=TL\nSEP=-\nNEXTDEF=Q\n>\n"
      "<ITEMDEF\nNAME=D2\nTYPE=DIVIDE\nSTYLEREF=SY\nSIZE=6,20\nXPOS=60,L,P,L\n"
      "YPOS=-2,T,P,T\nTEXTPOS=TL\nSEP=-\nNEXTDEF=R\n>\n"
      "<PATTERNDEF\nNAME=P\nITEMSET=A,Y\nITEMSET=B,Y\nHITEMSET=N,T\nITEMSET=S,DS\n"
      "ITEMSET=R,D1\nITEMSET=Q,D2\n>\n"
      "<BLOCKDEF\nNAME=B\nSIZE=100,30\nPATTERNREF=P\n>\n"
      "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
      "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,40,N\nBLOCK=B,1\n>\n>\n";
  ASSERT_EQ(pagerun::Run("copy.def", def, "copy.csv", "123,456,7890,s1-s2,r1-r2,\n"), 0) << Log();
  using pagerun::L;
  // The form at (18, 285) for base R: codes centred at 16, a step of 4 mm;
  // "7890" (4.8 mm at 0.6) is wider than its cell and stands inside the
  // 6 mm column, centred at 15.6.
  auto form = [](const std::string& code) {
    return L("T 18,285 〒") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.50>") +
           L("T 16,281 " + code) + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") +
           L("T 18,277 -") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.60>") +
           L("T 15.6,273 7890") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>");
  };
  auto tags = [](const char* base) {
    return L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L(std::string("<TA BP=") + base + ">") +
           L("<TA SZ=4>");
  };
  EXPECT_EQ(ReadFile("P001.utf"), pagerun::kHead + tags("TR") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                                      form("123") + tags("TR") + form("456") + tags("TL") +
                                      L("T 50,285 s1") + L("T 60,285 r1"));
  EXPECT_EQ(Log(), "");
}
