// Attribute tags of the page-file writer: written only on change, in the
// fixed order, never lost between setter calls, forgotten at page end.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pagefile/writer_fixture.h"

namespace pagefile_test {
namespace {

using TagsTest = WriterTest;

TEST_F(TagsTest, EveryPendingTagIsWrittenOnceInTheFixedOrder) {
  CCmykColor red = Color(0, 100, 100, 0);
  w.SetTaAttr("Gothic", 'Y', 3.5, "BL", &red);
  w.SetTaChSlRa('C', 0.8, 'S', -10, 90);
  w.SetTaKanaYakuhSujih(1, 1, 1);
  w.SetTaFontEN("Helvetica", "Times", 2.5, 2);
  w.SetTaCp(3.5, nullptr);
  w.WriteTaTags();
  w.WriteTaTags();  // nothing is pending any more
  EXPECT_EQ(Text(),
            "<TA F=Gothic>\n<TA K=Y>\n<TA CH=C,R=0.8>\n<TA SL=S,R=10>\n<TA BP=BL>\n"
            "<TA SZ=3.5>\n<TA RA=90>\n<TA CL=0,100,100,0>\n<TA KANA=1>\n<TA YAKUH=1>\n"
            "<TA SUJIH=1>\n<TA F_E=Helvetica>\n<TA F_N=Times>\n<TA SZ_E=2.50>\n"
            "<TA SZ_N=2.00>\n<TA CP=3.50>\n");
}

TEST_F(TagsTest, OnlyChangedValuesAreWrittenAndTheExtraLineFollowsEachBatch) {
  w.SetTaAttr("Gothic", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  CCmykColor blue = Color(100, 0, 0, 0);
  w.SetTaAttr("Mincho", 'Y', 4.25, "BL", &blue);
  w.SetTaCp(4.25, "%% style extra");
  w.WriteTaTags();
  EXPECT_EQ(ToLf(Bytes()),
            "<TA F=Gothic>\n<TA K=Y>\n<TA BP=BL>\n<TA SZ=3>\n"
            "<TA F=Mincho>\n<TA SZ=4.25>\n<TA CL=100,0,0,0>\n<TA CP=4.25>\n%% style extra\n");
}

TEST_F(TagsTest, AChangeNotYetWrittenSurvivesLaterSetterCalls) {
  w.SetTaAttr("A", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  Bytes();
  // The file states font A. Setting B twice before the batch must still
  // write B: the second call finds nothing new, but B is not in the file.
  w.SetTaAttr("B", 'Y', 3, "BL", nullptr);
  w.SetTaAttr("B", 'Y', 3, "BL", nullptr);
  w.SetTaFontSize("B", 3, 0);
  w.WriteTaTags();
  w.WriteText(1, 2, "x", nullptr, 0, 1);
  PageFile pf = Parsed();
  ASSERT_EQ(pf.drawn.size(), 1u);
  EXPECT_EQ(pf.drawn[0].state["TA F"], "B");
}

TEST_F(TagsTest, MarkTaChangedAddsToWhatIsPending) {
  w.SetTaAttr("A", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  CCmykColor green = Color(100, 0, 100, 0);
  w.SetTaAttr("A", 'Y', 3, "BL", &green);
  w.MarkTaChanged();
  w.WriteTaTags();
  std::string text = Text();
  EXPECT_NE(text.find("<TA CL=100,0,100,0>"), std::string::npos) << text;
}

TEST_F(TagsTest, DqvModeConsumesTheLatinAndDigitTags) {
  g_PrgMode.m_cDqvMode = 1;
  w.SetTaFontEN("Helvetica", "Times", 2, 3);
  w.WriteTaTags();
  g_PrgMode.m_cDqvMode = 0;
  w.WriteTaTags();
  EXPECT_EQ(Text(), "");
}

TEST_F(TagsTest, LatinSizeEqualToTheMainSizeIsWrittenAsZero) {
  w.SetTaAttr("A", 'Y', 3, "BL", nullptr);
  // A Latin font equal to the main font counts as none: no tag.
  w.SetTaFontEN("A", nullptr, 4, 0);
  w.SetTaAttr("A", 'Y', 4, "BL", nullptr);
  w.WriteTaTags();
  EXPECT_EQ(Text(), "<TA F=A>\n<TA K=Y>\n<TA BP=BL>\n<TA SZ=4>\n<TA SZ_E=0>\n");
}

struct BpCase {
  char k;
  char bp[2];
  const char* tag;
};

TEST_F(TagsTest, BasePointTagHasDefaultLettersAndNeverANul) {
  const BpCase cases[] = {
      {'Y', {0, 0}, "<TA BP=BL>"},   {'T', {0, 0}, "<TA BP=TC>"},
      {'T', {'B', 0}, "<TA BP=BC>"}, {'Y', {0, 'R'}, "<TA BP=BR>"},
      {'T', {0, 'R'}, "<TA BP=TR>"}, {'Y', {'T', 0}, "<TA BP=TL>"},
      {'Y', {'M', 'C'}, "<TA BP=MC>"},
  };
  for (const BpCase& c : cases) {
    COutFileVusk f(1024);
    f.SetStrMode(1);
    f.OpenWrite("x");
    f.SetTaAttr("F", c.k, 3, c.bp, nullptr);
    f.MarkTaChanged();
    f.WriteTaTags();
    f.Flush();
    std::string s;
    f.GetStr(s);
    PageFile pf = ReadPageFile(s);
    EXPECT_TRUE(pf.ok()) << c.tag << "\n" << pf.ErrorText();
    EXPECT_NE(s.find(std::string(c.tag) + "\r\n"), std::string::npos) << c.tag << "\n" << s;
  }
  // WriteTaBp changes one letter and writes both.
  w.WriteTaBp(0, 'R');
  w.WriteTaBp('T', 'C');  // only the vertical letter changes
  w.WriteTaBp('T', 'C');  // then the horizontal one
  w.WriteTaBp('T', 'C');  // nothing left to change
  EXPECT_EQ(Text(), "<TA BP=BR>\n<TA BP=TR>\n<TA BP=TC>\n");
}

TEST_F(TagsTest, TopLeftModeStatesTlOnceAndWritesNoBasePoint) {
  w.SetTlMode(1);
  w.SetTaAttr("F", 'Y', 5, "BR", nullptr);
  w.WriteTaTags();
  w.SetTaAttr("F", 'Y', 5, "MC", nullptr);
  w.WriteTaTags();
  EXPECT_EQ(Text(), "<TA F=F>\n<TA K=Y>\n<TA SZ=5>\n<TA BP=TL>\n");
  // A batch whose only tag is not written still ends with the extra line,
  // and no empty line comes before it.
  w.SetTaCp(3, "<TA NC=x>");
  w.WriteTaTags();
  w.SetTaAttr("F", 'Y', 5, "BL", nullptr);
  w.WriteTaTags();
  EXPECT_EQ(Text(), "<TA F=F>\n<TA K=Y>\n<TA SZ=5>\n<TA BP=TL>\n"
                    "<TA CP=3.00>\n<TA NC=x>\n<TA NC=x>\n");
}

TEST_F(TagsTest, FitToLengthTagPrecedesEveryRunWhileOnAndIsSwitchedOff) {
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  Bytes();
  w.SetTaTt('T', 50, 0);
  w.WriteTaTags();  // the batch does not write it, nor forget it
  w.WriteText(10, 20, "ab", nullptr, 0, 2);
  w.WriteText(10, 15, "cd", nullptr, 0, 2);
  w.SetTaTt(0, 0, 0);
  w.WriteTaTags();
  w.WriteText(10, 10, "ef", nullptr, 0, 2);
  w.WriteText(10, 5, "gh", nullptr, 0, 2);
  w.SetTaTt('P', 40, 0);
  w.WriteText(10, 0, "ij", nullptr, 0, 2);
  w.SetTaTt('T', 30, 0);
  w.WriteTaTtOff();
  w.WriteTaTtOff();
  EXPECT_EQ(Text(),
            "<TA F=F>\n<TA K=Y>\n<TA BP=BL>\n<TA SZ=3>\n"
            "<TA TT=T,R=50>\nT 10,20 ab\n<TA TT=T,R=50>\nT 10,15 cd\n"
            "<TA TT=0>\nT 10,10 ef\nT 10,5 gh\n"
            "<TA TT=0>\nT 10,0 ij\n"
            "<TA TT=0>\n");
}

TEST_F(TagsTest, NcIsWrittenOnChangeAndForgottenAtPageEnd) {
  w.WriteTaNc("");
  w.WriteTaNc("abc");
  w.WriteTaNc("abc");
  w.WriteTaNc("");
  w.WriteTaNc("line\r\nT 0,0 injected");
  w.ResetAttr();
  w.WriteTaNc("abc");
  EXPECT_EQ(Text(), "<TA NC=abc>\n<TA NC=null>\n<TA NC=line T 0,0 injected>\n<TA NC=abc>\n");
}

TEST_F(TagsTest, ResetAttrMakesTheNextPageStateEveryValueAgain) {
  CCmykColor area = Color(0, 0, 0, 20);
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  double dash[2] = {2, 1};
  w.WriteLaTags(0.3, 1, dash, &area, nullptr);
  const std::string page1 = ToLf(Bytes());
  w.ResetAttr();
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.WriteTaTags();
  w.WriteLaTags(0.3, 1, dash, &area, nullptr);
  EXPECT_EQ(Text(), page1 + page1);
  EXPECT_EQ(page1, "<TA F=F>\n<TA K=Y>\n<TA BP=BL>\n<TA SZ=3>\n<LA W=0.3>\n<LA T=1,2,1>\n<AA CL=0,0,0,20>\n");
}

// Between two blocks of a page the writer forgets what it wrote, but the
// file still states it: each value the file holds otherwise than a new
// page is stated at its next use, even when that use sets the new page's
// value (solid black lines, plain upright text); values the file holds as
// a new page would are not. The top-left mode stays.
TEST_F(TagsTest, ForgetWrittenAttrStatesWhatTheFileHoldsOtherwiseThanANewPage) {
  CCmykColor grey = Color(0, 0, 0, 60);
  CCmykColor black = Color(0, 0, 0, 100);
  CCmykColor area = Color(0, 0, 0, 20);
  double dash[2] = {1, 0.5};
  w.SetTlMode(1);
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.SetTaChSlRa('C', 0.8, 'R', 15, 90);
  w.SetTaKanaYakuhSujih(1, 1, 1);
  w.SetTaFontEN("E", "N", 2, 2.5);
  w.WriteTaTags();
  w.WriteTaNc("note");
  w.WriteLaTags(0.3, 1, dash, &area, &grey);
  Bytes();
  Clear();
  w.ForgetWrittenAttr();
  auto plainText = [this] {
    w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
    w.SetTaChSlRa(0, 1.0, 0, 0, 0);
    w.SetTaKanaYakuhSujih(0, 0, 0);
    w.SetTaFontEN("", "", 0, 0);
    w.WriteTaTags();
    w.WriteTaNc("");
  };
  plainText();
  w.WriteLaTags(0.3, 0, nullptr, nullptr, &black);
  w.WriteAaCl(&area);
  EXPECT_EQ(Text(), "<TA F=F>\n<TA K=Y>\n<TA CH=0>\n<TA SL=0>\n<TA SZ=3>\n<TA RA=0>\n<TA BP=TL>\n"
                    "<TA KANA=0>\n<TA YAKUH=0>\n<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>\n"
                    "<TA NC=null>\n<LA W=0.3>\n<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,20>\n");
  // Stated once, the values are known again.
  Clear();
  plainText();
  w.WriteLaTags(0.3, 0, nullptr, &area, &black);
  EXPECT_EQ(Text(), "");
  // A text that sets the values again states them as after a new page.
  w.ForgetWrittenAttr();
  w.SetTaAttr("F", 'Y', 3, "BL", nullptr);
  w.SetTaKanaYakuhSujih(1, 0, 0);
  w.SetTaFontEN("E", nullptr, 2, 0);
  w.WriteTaTags();
  w.WriteTaNc("note");
  EXPECT_EQ(Text(), "<TA F=F>\n<TA K=Y>\n<TA CH=0>\n<TA SZ=3>\n<TA BP=TL>\n<TA KANA=1>\n<TA F_E=E>\n"
                    "<TA SZ_E=2.00>\n<TA NC=note>\n");
}

TEST_F(TagsTest, LineTagsComeInOrderAndOnlyOnChange) {
  CCmykColor area = Color(0, 0, 0, 20);
  CCmykColor line = Color(100, 0, 0, 0);
  double dash[4] = {1.5, 0.5, 1, 0.5};
  w.WriteLaTags(0.25, 2, dash, &area, &line);
  w.WriteLaTags(0.25, 2, dash, &area, &line);
  w.WriteLaTags(0.25, 2, dash, nullptr, nullptr);  // null colours change nothing
  double other[4] = {3, 1, 3, 1};
  w.WriteLaTags(0.25, 2, other, nullptr, nullptr);  // same count, new lengths
  w.WriteLaTags(0.126, 0, nullptr, nullptr, nullptr);
  w.WriteLaTags(0.126, 3, nullptr, nullptr, nullptr);  // a count without lengths
  EXPECT_EQ(Text(),
            "<LA W=0.25>\n<LA T=2,1.5,0.5,1,0.5>\n<AA CL=0,0,0,20>\n<LA CL=100,0,0,0>\n"
            "<LA T=2,3,1,3,1>\n"
            "<LA W=0.13>\n<LA T=0>\n");
}

TEST_F(TagsTest, AreaColourTagsAndRewrites) {
  CCmykColor grey = Color(0, 0, 0, 30);
  w.WriteAaCl(&grey);
  w.WriteAaCl(&grey);
  w.WriteAaCl(nullptr);
  w.WriteAaClForce(&grey);
  w.WriteAaClForce(nullptr);
  w.RewriteLaTags();
  w.SetTaAttr("F", 'T', 3, "TC", nullptr);
  w.WriteTaTags();
  w.RewriteAll();
  EXPECT_EQ(Text(),
            "<AA CL=0,0,0,30>\n<AA CL=0,0,0,30>\n"
            "<LA W=0>\n<AA CL=0,0,0,30>\n<LA CL=0,0,0,100>\n"
            "<TA F=F>\n<TA K=T>\n<TA BP=TC>\n<TA SZ=3>\n"
            "<TA F=F>\n<TA K=T>\n<TA CH=0>\n<TA BP=TC>\n<TA SZ=3>\n<LA W=0>\n<LA T=0>\n");
}

class DashTableTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    path_ = ::testing::TempDir() + "dash_table_test.tbl";
    std::ofstream out(path_, std::ios::binary);
    out << "// dash patterns\r\nDASHED:2,1.5,0.5,1,0.5\r\nDOT : 1,0.2,0.8\r\n"
           "BIG:6,1,1,1,1,1,1,1,1,1,1,1,1\r\nSHORT:2,1,1\r\nWORD:x\r\n";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    WriterTest::TearDown();
  }
  std::string path_;
};

TEST_F(DashTableTest, NamedPatternsAreWrittenOnChange) {
  w.SetDashFile(path_.c_str());
  w.WriteLaT("DASHED");
  w.WriteLaT("DASHED");
  w.WriteLaT("NONE");
  w.WriteLaT("BIG");
  w.WriteLaT("SHORT");
  w.WriteLaT("WORD");
  w.WriteLaT("DOT");
  w.ResetAttr();  // the table stays loaded
  w.SetDashFile("");
  w.WriteLaT("DASHED");
  EXPECT_EQ(Text(), "<LA T=2,1.5,0.5,1,0.5>\n<LA T=1,0.2,0.8>\n<LA T=2,1.5,0.5,1,0.5>\n");
}

TEST_F(DashTableTest, ALookupBeforeTheFileIsNamedLeavesTheTableEmpty) {
  w.WriteLaT("DASHED");
  w.SetDashFile(path_.c_str());
  w.WriteLaT("DASHED");
  EXPECT_EQ(Text(), "");
}

}  // namespace
}  // namespace pagefile_test
