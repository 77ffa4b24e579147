// Layout files (LAYOUT) through definitions read by the engine's reader:
// forms copied under a page and over it, entries with offsets, a block's
// forms at its lower-left point with odd and even page offsets, a file that
// is missing, and EPS art converted or referenced. Whole page files are
// compared; only the items are the test's (integ_harness.h).
#include <filesystem>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "definition/def_parser.h"
#include "layout/integ_harness.h"
#include "layout/page/cat_layout_file.h"
#include "support/log_lines.h"

namespace fs = std::filesystem;
using integ::ItemSetup;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

std::string L(const std::string& line) { return line + "\r\n"; }

// A form of three lines: a line width, a rule and a text.
const char kForm[] = "<LA W=0.3>\r\nL 0,0 10,0\r\nT 1,2 FORM\r\n";

// One item per record: the name, 2 mm right and 3 mm up from the block's
// lower-left corner. Blocks of 50 x 20 hang from (10, 70) and (10, 40):
// lower-left corners (10, 50) and (10, 20).
std::map<std::string, ItemSetup> Setups() {
  std::map<std::string, ItemSetup> s;
  s["T_NAME"] = {.x = 2, .y = 3, .w = 20, .h = 5};
  return s;
}

std::string Definition(const std::string& pageLayout, const std::string& blockLayout = "",
                       const std::string& pageExtra = "", const std::string& linkExtra = "") {
  // The lines after ITEM continue its list: the link's own lines come first.
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n" + linkExtra + "ITEM=PG,NAME\n>\n" +
         "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=50,20\nPATTERNREF=P\n" +
         blockLayout + ">\n<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\n>\n" +
         "<PAGEDEF\nSIZE=100,80\nOUTFILE=P%03d.utf\n" + pageExtra + pageLayout +
         "<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n"
         "ARRAY=1,R,0,N,2,D,30,N\nBLOCK=BODY,1\n>\n>\n";
}

class LayoutFileRun : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    return integ::RunWithSetups(def, data, Setups());
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

const char kHead[] = "<HD PSIZE=100,80>\r\n<HD RGB=0>\r\n";
const char kTags[] = "<TA F=F>\r\n<TA SZ=3>\r\n";

}  // namespace

// The page's forms: the first under the page at its offset, the second
// from the page's point with its own offset (not the first one's added),
// and the LAST entry over the page after the records; a LAYOUT command
// after the first continues the chain.
TEST_F(LayoutFileRun, PageFormsLieUnderAndOverTheRecords) {
  WriteFile("form.utf", kForm);
  WriteFile("stamp.utf", "L 0,0 0,5\r\n");
  WriteFile("over.utf", "T 0,0 OVER\r\n");
  const std::string layout =
      "<LAYOUT\nFNAME=form.utf\nOFFSET=5,10\nNEXT\nFNAME=stamp.utf\nOFFSET=20,30\n>\n"
      "<LAYOUT\nFNAME=over.utf\nLAST=1\nOFFSET=1,1+1\n>\n";
  EXPECT_EQ(Run(Definition(layout), "1,alpha\n1,beta\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<LA T=0>") + L("<LA W=0.3>") + L("L 5,10 15,10") + L("T 6,12 FORM") +
                L("<LA T=0>") + L("L 20,30 20,35") + kTags + L("T_NAME 12,53 20x5 alpha") +
                kTags + L("T_NAME 12,23 20x5 beta") + L("<LA T=0>") + L("T 1,2 OVER"));
  EXPECT_EQ(Log(), "");
}

// A block's form lies at the block's lower-left point, once per record and
// before its pattern. With odd and even page offsets (PAGEOFST) the copy
// takes the page writer's offset again for every placement: the record of
// an odd page is moved by the odd offset, that of an even page by the even.
TEST_F(LayoutFileRun, BlockFormsFollowTheBlockAndTheOddEvenOffsets) {
  WriteFile("frame.utf", "L 0,0 50,0\r\n");
  const std::string block = "<LAYOUT\nFNAME=frame.utf\n>\n";
  EXPECT_EQ(Run(Definition("", block, "PAGEOFST=1,2,3,4\n", "NONBITEM=PG\n"),
                "1,alpha\n2,beta\n"),
            0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<LA T=0>") + L("L 11,52 61,52") + kTags + L("T_NAME 12,53 20x5 alpha") +
                L("<LA T=0>") + L("L 13,24 63,24") + kTags + L("T_NAME 12,23 20x5 beta"));
  // The next run of the load, on a definition without PAGEOFST, keeps none
  // of those offsets.
  EXPECT_EQ(Run(Definition("", block, "", "NONBITEM=PG\n"), "1,alpha\n2,beta\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<LA T=0>") + L("L 10,50 60,50") + kTags + L("T_NAME 12,53 20x5 alpha") +
                L("<LA T=0>") + L("L 10,20 60,20") + kTags + L("T_NAME 12,23 20x5 beta"));
}

// Feeds one definition line to an object as the reader does.
void Feed(CdbDefBase& obj, CDefParser& p, const std::string& line) {
  p.SetLine(line);
  ASSERT_GE(p.Classify(), 0) << line;
  obj.SetAttr(&p);
}

// The reader of a page-file entry takes the page writer's coordinate offset
// on its first use and keeps it for later pages; the page's entries take
// none with odd/even page offsets, a block's entries take the writer's
// offset again for every placement then.
TEST_F(LayoutFileRun, ReaderKeepsTheOffsetOfItsFirstUse) {
  WriteFile("mark.utf", "L 0,0 1,0\r\n");
  const double pageOfst[4] = {1, 2, 3, 4};
  struct Case {
    int fromPage;
    bool pageOfst;
    const char* first;   // placed with the writer's offset (5, 5)
    const char* second;  // placed with the writer's offset (7, 7)
  } cases[] = {
      {1, false, "L 5,5 6,5", "L 5,5 6,5"},
      {0, false, "L 5,5 6,5", "L 5,5 6,5"},
      {1, true, "L 0,0 1,0", "L 0,0 1,0"},
      {0, true, "L 5,5 6,5", "L 7,7 8,7"},
  };
  for (const Case& c : cases) {
    CDefParser p;
    CatLayoutFile entry;
    Feed(entry, p, "FNAME=mark.utf");
    g_OutFile.SetPageOfst(c.pageOfst ? pageOfst : nullptr);
    g_OutFile.SetStrMode(1);
    g_OutFile.SetOffset(5, 5);
    entry.Output(CDblPoint(), 1, c.fromPage);
    g_OutFile.SetOffset(7, 7);
    entry.Output(CDblPoint(), 1, c.fromPage);
    g_OutFile.Flush();
    std::string text;
    g_OutFile.GetStr(text);
    g_OutFile.SetStrMode(0);
    g_OutFile.SetOffset(0, 0);
    g_OutFile.SetPageOfst(nullptr);
    EXPECT_EQ(text, L("<LA T=0>") + L(c.first) + L("<LA T=0>") + L(c.second))
        << "fromPage " << c.fromPage << ", page offsets " << c.pageOfst;
  }
}

// The chain as the definition lines build it: lines after NEXT go to the
// newest entry, a later LAYOUT command of the owner adds an entry at the
// end, TYPE and LAST combine, and only the entries of the asked layer are
// placed.
TEST_F(LayoutFileRun, ChainTakesEachLineForItsNewestEntry) {
  CDefParser p;
  CatLayoutFile head;
  Feed(head, p, "FNAME=a.utf");
  Feed(head, p, "OFFSET=1,2");
  Feed(head, p, "NEXT");
  Feed(head, p, "FNAME=b.eps");
  Feed(head, p, "FILETYPE=EPS");
  Feed(head, p, "TYPE=1");
  Feed(head, p, "LAST=1");
  CdbDefBase* third = head.GetNestedTarget();
  Feed(*third, p, "FNAME=c.utf");
  Feed(*third, p, "LAST=0");
  ASSERT_NE(head.GetNext(), nullptr);
  ASSERT_EQ(head.GetNext()->GetNext(), third);
  EXPECT_EQ(head.GetFileName(), "a.utf");
  EXPECT_DOUBLE_EQ(head.GetOffset().x, 1.0);
  EXPECT_DOUBLE_EQ(head.GetOffset().y, 2.0);
  const CatLayoutFile* second = head.GetNext();
  EXPECT_EQ(second->GetFileName(), "b.eps");
  EXPECT_EQ(second->GetFileType(), "EPS");
  EXPECT_EQ(second->GetTypeFlags(), CatLayoutFile::kOnTop | CatLayoutFile::kEpsReference);
  EXPECT_EQ(head.GetNext()->GetNext()->GetFileName(), "c.utf");
  EXPECT_EQ(head.GetNext()->GetNext()->GetTypeFlags(), 0);
}

// A file that cannot be read is logged and placing goes on: the next entry
// and the page itself are written.
TEST_F(LayoutFileRun, MissingFormIsLoggedAndThePageGoesOn) {
  WriteFile("form.utf", kForm);
  const std::string layout = "<LAYOUT\nFNAME=missing.utf\nNEXT\nFNAME=form.utf\n>\n";
  EXPECT_EQ(Run(Definition(layout), "1,alpha\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + L("<LA T=0>") + kForm + kTags +
                                      L("T_NAME 12,53 20x5 alpha"));
  EXPECT_EQ(Log(), L("[Open Error] Layout File: / FileName:missing.utf"));
}

// EPS entries: converted into page-file lines at the entry's place, or with
// TYPE 1 only referenced by a placed-figure line with the art's size; an EPS
// that is not Illustrator art (another program's, drawing with procedures
// of its own) is referenced as with TYPE 1. An EPS whose header gives its
// box "(atend)" is placed by its trailer's box, converted or referenced. A
// file type the engine does not know places nothing.
TEST_F(LayoutFileRun, EpsFormsAreConvertedOrReferenced) {
  WriteFile("other.eps", ReadFile(std::string(ORLATH_TEST_DATA) + "/pagefile/eps/pdf_ellipse.eps"));
  WriteFile("art.eps",
            "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: 0 0 72 36\n"
            "%%EndComments\n"
            "%%EndProlog\n%%BeginSetup\n%%EndSetup\n0 0 0 1 K\n1 w\n0 0 m\n72 0 l\nS\n%%EOF\n");
  WriteFile("atend.eps",
            "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: (atend)\n"
            "%%EndComments\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n0 0 0 1 K\n1 w\n10 10 m\n82 10 l\nS\n"
            "%%PageTrailer\n%%Trailer\n%%BoundingBox: 10 10 82 46\n%%EOF\n");
  const std::string layout =
      "<LAYOUT\nFNAME=art.eps\nFILETYPE=EPS\nOFFSET=10,20\nNEXT\nFNAME=art.eps\n"
      "FILETYPE=EPS\nTYPE=1\nOFFSET=30,40\nNEXT\nFNAME=other.eps\nFILETYPE=EPS\nOFFSET=50,60\nNEXT\n"
      "FNAME=atend.eps\nFILETYPE=EPS\nOFFSET=70,80\nNEXT\nFNAME=atend.eps\nFILETYPE=EPS\nTYPE=1\nOFFSET=90,100\n"
      "NEXT\nFNAME=art.eps\nFILETYPE=DXF\n>\n";
  EXPECT_EQ(Run(Definition(layout), "1,alpha\n"), 0);
  // 72 x 36 points are 25.4 x 12.7 mm; the art's line lies on its
  // bounding box's lower edge, at the first entry's place.
  EXPECT_EQ(ReadFile("P001.utf"),
            kHead + L("<LA W=0.35>") + L("<AA CL=0,0,0,100>") + L("L 10,20 35.4,20") +
                L("IN 30,40 \"art.eps\" EPS 25.4,12.7 BL 1 1") +
                L("IN 50,60 \"other.eps\" EPS 35.2778,17.6389 BL 1 1") + L("L 70,80 95.4,80") +
                L("IN 90,100 \"atend.eps\" EPS 25.4,12.7 BL 1 1") + kTags +
                L("T_NAME 12,53 20x5 alpha"));
  EXPECT_EQ(Log(), "");
}

// A block opened inside an entry reaches no entry: its FNAME is not the
// entry's, and its ">" leaves the entry open for the lines after it.
TEST_F(LayoutFileRun, BlockInsideAnEntryReachesNoEntry) {
  WriteFile("form.utf", kForm);
  const std::string layout =
      "<LAYOUT\nFNAME=form.utf\n<BLOCKREF\nFNAME=other.utf\n<KEISEN\n>\n>\nOFFSET=5,5\n>\n";
  EXPECT_EQ(Run(Definition(layout), "1,alpha\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf"), kHead + L("<LA T=0>") + L("<LA W=0.3>") + L("L 5,5 15,5") +
                                      L("T 6,7 FORM") + kTags + L("T_NAME 12,53 20x5 alpha"));
  EXPECT_EQ(Log(), "");
}
