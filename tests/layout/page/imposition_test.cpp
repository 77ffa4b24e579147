// Imposition of finished pages onto sheets, through the engine's exported
// run entry: a definition, a data file and the tests' own item (which
// writes real drawing lines, so the copies show where they went); whole
// sheet files are compared with expected files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/item_factory.h"
#include "geometry/db_box.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "support/def_error_line.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// While it stands, no file can be opened beyond those open when it was
// made: the files a run has open stay usable.
class OpenFileLimit {
 public:
  OpenFileLimit() {
    ::getrlimit(RLIMIT_NOFILE, &m_old);
    // The lowest free descriptor is the next one a file would take.
    const int next = ::open("/dev/null", O_RDONLY);
    if (next >= 0) ::close(next);
    rlimit lower = m_old;
    lower.rlim_cur = next >= 0 ? static_cast<rlim_t>(next) : m_old.rlim_cur;
    ::setrlimit(RLIMIT_NOFILE, &lower);
  }
  ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
  OpenFileLimit(const OpenFileLimit&) = delete;
  OpenFileLimit& operator=(const OpenFileLimit&) = delete;

 private:
  rlimit m_old{};
};

// Set by a test: the next item written leaves no file to be opened.
bool g_ExhaustFilesAtOutput = false;
std::optional<OpenFileLimit> g_FileLimit;

// Writes its value as a text line at its place and underlines it.
class SheetItem : public CdbBox {
 public:
  explicit SheetItem(int32_t kind) : CdbBox(kind) {
    SetSizeVal(30, 1);
    SetSizeVal(5, 0);
  }
  CdbDefBase* Clone() override { return CopyTo(new SheetItem(GetKind())); }
  int GetAreaType() override { return 1; }
  int SetValue(const char* v) override {
    m_value = v ? v : "";
    return 0;
  }
  void GetValue(std::string& out) override { out = m_value; }
  int HasValue() override { return m_value.empty() ? 1 : 0; }
  int CalcRelPos(int, CdbDefBase* parent, int) override {
    CDblPoint base;
    if (auto* box = dynamic_cast<CdbBox*>(parent)) box->GetAbsPos(&base);
    SetCurPos(base);
    return 0;
  }
  int OutputItem() override {
    if (g_ExhaustFilesAtOutput) {
      g_ExhaustFilesAtOutput = false;
      g_FileLimit.emplace();
    }
    CDblPoint pos, size;
    AlignedCurRect(&pos, &size);
    const char bl[2] = {'B', 'L'};
    g_OutFile.SetTaAttr("Mincho", 'Y', 3, bl, nullptr);
    g_OutFile.WriteTaTags();
    g_OutFile.WriteText(pos.x, pos.y, m_value.c_str(), "", 0, static_cast<int>(m_value.size()));
    g_OutFile.WriteLaTags(0.2, 0, nullptr, nullptr, nullptr);
    g_OutFile.WriteL(pos.x, pos.y, pos.x + size.x, pos.y, 0);
    return 0;
  }

 private:
  std::string m_value;
};

std::string Definition(const std::string& blkAry, const std::string& pageLines,
                       const char* size = "100,50") {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=KIND,NAME\n>\n"
         "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=40,10\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nITEMSET=KIND,T_NAME\n>\n" +
         blkAry + "<PAGEDEF\nSIZE=" + size +
         "\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n"
         "BLOCK=BODY,1\n>\n" +
         pageLines + ">\n";
}

class ImpositionRun : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    SetItemFactoryHook([](CDefParser*, const ItemTypeEntry& row, const char*) -> CdbDefBase* {
      return new SheetItem(row.kind);
    });
  }
  void TearDown() override {
    g_ExhaustFilesAtOutput = false;
    g_FileLimit.reset();
    SetItemFactoryHook(nullptr);
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  int Run(const std::string& def, const std::string& data) {
    WriteFile("test.def", def);
    WriteFile("data.csv", data);
    return RunWritten();
  }
  // Runs the definition and data written before.
  static int RunWritten() {
    std::string defName = "test.def", dataName = "data.csv";
    return OrlathMain4(defName.data(), dataName.data(), const_cast<char*>(""), 0, nullptr, nullptr,
                       "");
  }
  // The sheet compared with an expected file (written anew with
  // ORLATH_WRITE_GOLDEN=1).
  void ExpectSheet(const std::string& file, const std::string& expected) {
    const fs::path path = fs::path(ORLATH_TEST_DATA) / "impose" / "expected" / expected;
    const std::string bytes = ReadFile(file);
    if (std::getenv("ORLATH_WRITE_GOLDEN")) WriteFile(path, bytes);
    EXPECT_EQ(bytes, ReadFile(path)) << expected;
  }
  // Nothing of the page's temporary name is left behind.
  void ExpectNoTemporaryFiles() {
    for (const auto& e : fs::directory_iterator(m_dir)) {
      const std::string n = e.path().filename().string();
      EXPECT_NE(n.substr(0, 3), "utf") << n;
      EXPECT_NE(n[0], '.') << n;
    }
  }
  std::string Log() {
    g_ErrLog.Close();
    return fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : std::string();
  }
};

// One copy: the sheet is the copy's extent plus the offsets plus 10 mm, and
// it states that size first; the copy drops the page's own size.
TEST_F(ImpositionRun, OneByOneSheetIsTheExtentPlusTen) {
  ASSERT_EQ(Run(Definition("<BLKARY\nNAME=ONE\nPTRN=100,1,50,1\nOFFSET=10,20\n>\n",
                           "BLKARYREF=ONE\nARYITEM=KIND\n"),
                "ONE,first\n"),
            0);
  ExpectSheet("P001.utf", "ptrn_1x1.utf");
  ExpectNoTemporaryFiles();
  EXPECT_EQ(Log(), "");
}

// Two by two over a crop-mark file placed at LOFFSET.
TEST_F(ImpositionRun, TwoByTwoOverACropMarkFile) {
  WriteFile("marks.utf", "<HD PSIZE=210,297>\r\n<LA W=0.1>\r\nL 0,0 0,-5\r\nL 100,0 100,-5\r\n");
  ASSERT_EQ(Run(Definition("<BLKARY\nNAME=FOUR\nPTRN=100,2,50,2\nOFFSET=5,100\nLOFFSET=5,99\n"
                           "FNAME=marks.utf\nWIDTH=0.3\n>\n",
                           "BLKARYREF=FOUR\nARYITEM=KIND\n"),
                "FOUR,second\n"),
            0);
  ExpectSheet("P001.utf", "ptrn_2x2_marks.utf");
  ExpectNoTemporaryFiles();
}

// Free patterns: more columns than rows lies the A4 sheet on its side
// ("<HD ROTATE=2>"); crop marks at the copies' edges and, for two copies
// across, in the middle of the gap.
TEST_F(ImpositionRun, FreePatternsAndTheirCropMarks) {
  struct Case {
    const char* ptrn;
    const char* expected;
  };
  for (Case c : {Case{"A4,2,1,6,8", "free_2x1.utf"}, Case{"A4,3,2,4,8", "free_3x2.utf"},
                 Case{"A4,1,2,6,8", "free_1x2.utf"}}) {
    SCOPED_TRACE(c.ptrn);
    ASSERT_EQ(Run(Definition(std::string("<BLKARY\nNAME=FREE\nPTRNFREE=") + c.ptrn +
                                 "\nOFFSET=1,2\nWIDTH=0.25\nFNAME=unused.utf\n>\n",
                             "BLKARYREF=FREE\nARYITEM=KIND\n", "80,60"),
                  "FREE,third\n"),
              0);
    ExpectSheet("P001.utf", c.expected);
    ExpectNoTemporaryFiles();
  }
  // 2 x 1 lies on its side: three vertical mark positions (cols + 1).
  const std::string twoByOne =
      ReadFile(fs::path(ORLATH_TEST_DATA) / "impose" / "expected" / "free_2x1.utf");
  EXPECT_NE(twoByOne.find("<HD ROTATE=2>"), std::string::npos);
}

// A free pattern whose copies or crop marks would stand off its sheet is
// refused, under every ERRMODE: the run stops with -100, ERR_u.LOG names
// the BLKARY, the copies and the sheet, and the page stays whole under its
// own name, as it was laid out.
TEST_F(ImpositionRun, FreePatternsOffTheirSheetAreRefused) {
  struct Case {
    const char* ptrn;
    const char* offset;
    const char* page;
    const char* log;
  };
  const Case cases[] = {
      // Landscape: the rows stand below 0 and above 210.
      {"A4,3,2,6,8", "0,0", "90,130", "3x2 copies of 90.00x130.00 do not fit the sheet 297.00x210.00"},
      // Landscape: the second column ends past 297.
      {"A4,2,1,6,8", "0,0", "150,60", "2x1 copies of 150.00x60.00 do not fit the sheet 297.00x210.00"},
      // Portrait: three rows of 100 are higher than 297.
      {"A4,1,3,6,8", "0,0", "100,100", "1x3 copies of 100.00x100.00 do not fit the sheet 210.00x297.00"},
      // Portrait: the copies fit without the offset, not with it.
      {"A4,1,2,6,8", "0,10", "80,140", "1x2 copies of 80.00x140.00 do not fit the sheet 210.00x297.00"},
      {"A4,2,2,6,8", "-60,0", "80,60", "2x2 copies of 80.00x60.00 do not fit the sheet 210.00x297.00"},
      // Portrait: the copy reaches the top edge; its upper marks would start
      // above it.
      {"A4,1,1,6,0", "0,0", "80,100", "1x1 copies of 80.00x100.00 do not fit the sheet 210.00x297.00"},
  };
  for (const Case& c : cases) {
    for (const char* errMode : {"0", "1", "2", "1000"}) {
      SCOPED_TRACE(std::string(c.ptrn) + " page " + c.page + " ERRMODE=" + errMode);
      const std::string header = "<HEADER\nERRMODE=" + std::string(errMode) + "\n>\n";
      const std::string blkAry =
          std::string("<BLKARY\nNAME=F32\nPTRNFREE=") + c.ptrn + "\nOFFSET=" + c.offset + "\n>\n";
      // The page as laid out, not imposed.
      ASSERT_EQ(Run(header + Definition(blkAry, "", c.page), "F32,x\n"), 0);
      const std::string page = ReadFile("P001.utf");
      fs::remove("P001.utf");
      EXPECT_EQ(Run(header + Definition(blkAry, "BLKARYREF=F32\nARYITEM=KIND\n", c.page), "F32,x\n"), -100);
      ExpectNoTemporaryFiles();
      EXPECT_EQ(ReadFile("P001.utf"), page);
      EXPECT_EQ(Log(), std::string("[Imposition Error] BLKARY:F32 / ") + c.log + "\r\n");
    }
  }
}

// A portrait page prefers the imposition named after its ARYITEM value
// with "_T"; a value no imposition has leaves the page as it is.
TEST_F(ImpositionRun, PortraitPagesPreferTheTVariant) {
  const std::string arys =
      "<BLKARY\nNAME=A\nPTRN=100,1,50,1\nOFFSET=1,1\n>\n"
      "<BLKARY\nNAME=A_T\nPTRN=50,1,100,1\nOFFSET=2,2\n>\n";
  const std::string page = "BLKARYREF=A\nBLKARYREF=A_T\nARYITEM=KIND\n";
  ASSERT_EQ(Run(Definition(arys, page, "50,100"), "A,portrait\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf").substr(0, 24), "<HD PSIZE=62.00,112.00>\r");
  ASSERT_EQ(Run(Definition(arys, page, "100,100"), "A,square\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf").substr(0, 24), "<HD PSIZE=111.00,61.00>\r");
  ASSERT_EQ(Run(Definition(arys, page, "50,100"), "B,none\n"), 0);
  EXPECT_EQ(ReadFile("P001.utf").substr(0, 20), "<HD PSIZE=50,100>\r\n<");
  ExpectNoTemporaryFiles();
}

// Every sheet of a run places its copies at the same points: the free
// pattern starts from OFFSET as defined for every page.
TEST_F(ImpositionRun, SheetsOfOneRunPlaceCopiesAlike) {
  ASSERT_EQ(Run(Definition("<BLKARY\nNAME=F\nPTRNFREE=A4,1,2,6,8\nOFFSET=3,4\n>\n",
                           "BLKARYREF=F\nARYITEM=KIND\n", "80,60"),
                "F,same\nF,same\nF,same\n"),
            0);
  const std::string first = ReadFile("P001.utf");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(ReadFile("P002.utf"), first);
  EXPECT_EQ(ReadFile("P003.utf"), first);
  ExpectNoTemporaryFiles();
}

// The page of record "M,x" as laid out, before it is imposed.
const std::string kPageMx =
    "<HD PSIZE=100,50>\r\n<HD RGB=0>\r\n<TA F=Mincho>\r\n<TA K=Y>\r\n<TA BP=BL>\r\n<TA SZ=3>\r\n"
    "T 10,30 x\r\n<LA W=0.2>\r\nL 10,30 40,30\r\nT 10,30 M\r\nL 10,30 40,30\r\n";

// A crop-mark file that cannot be read ends the page with the copier's
// code and the run stops, keeping the page under every ERRMODE: the page
// as it was laid out, whole under its own name (not a sheet holding only
// its size); its temporary file is gone.
TEST_F(ImpositionRun, MissingCropMarkFileLeavesThePageWhole) {
  for (const char* errMode : {"0", "1", "2", "1000"}) {
    SCOPED_TRACE(errMode);
    fs::remove("P001.utf");
    const int r = Run("<HEADER\nERRMODE=" + std::string(errMode) + "\n>\n" +
                          Definition("<BLKARY\nNAME=M\nPTRN=100,1,50,1\nFNAME=missing.utf\n>\n",
                                     "BLKARYREF=M\nARYITEM=KIND\n"),
                      "M,x\n");
    EXPECT_EQ(r, kResultPageKept);
    ExpectNoTemporaryFiles();
    EXPECT_EQ(ReadFile("P001.utf"), kPageMx);
    EXPECT_EQ(Log(), "[Open Error] " + runtest::Cp932("トンボファイル:") + " / FileName:missing.utf\r\n");
  }
}

// A copy of the page that cannot be read onto the sheet (no file can be
// opened any more when the page is imposed): reported, and the run stops
// with the page under its own name, whole, under every ERRMODE: the page
// did not fail, its sheet did. Nothing of the temporary name is left.
TEST_F(ImpositionRun, ACopyThatFailsPutsThePageBack) {
  // The error log is opened at its first line: a line the imposition does
  // not know opens it before the page is laid out.
  const std::string blkAry = "<BLKARY\nNAME=M\nPTRN=100,2,50,1\nUNKNOWN=1\n>\n";
  for (const char* errMode : {"0", "1", "2", "1000"}) {
    SCOPED_TRACE(errMode);
    std::filesystem::remove("P001.utf");
    g_ExhaustFilesAtOutput = true;
    const int r = Run("<HEADER\nERRMODE=" + std::string(errMode) + "\n>\n" +
                          Definition(blkAry, "BLKARYREF=M\nARYITEM=KIND\n"),
                      "M,x\n");
    g_FileLimit.reset();
    EXPECT_EQ(r, -100);
    ExpectNoTemporaryFiles();
    EXPECT_EQ(ReadFile("P001.utf"), kPageMx);
    const std::string log = Log();
    EXPECT_EQ(log.substr(0, log.find("\r\n") + 2),
              testlog::DefErrLine("test.def", 26, -1, "UNKNOWN=1"));
    EXPECT_NE(log.find("[Open Error] " + runtest::Cp932("面付けファイル:") + " / FileName:"),
              std::string::npos)
        << log;
  }
}

// A sheet that cannot be written (the disk is full), over a crop-mark file
// or without one, is reported as the write error of the page file and
// stops the run; the page goes back under its own name, whole, under every
// ERRMODE.
TEST_F(ImpositionRun, ASheetThatCannotBeWrittenPutsThePageBack) {
  WriteFile("marks.utf", "<HD PSIZE=210,297>\r\nL 0,0 0,-5\r\n");
  for (const char* marks : {"", "FNAME=marks.utf\n"}) {
    for (const char* errMode : {"0", "1", "2", "1000"}) {
      SCOPED_TRACE(std::string(marks) + "ERRMODE=" + errMode);
      fs::remove("P001.utf");
      WriteFile("test.def", "<HEADER\nERRMODE=" + std::string(errMode) + "\n>\n" +
                                Definition("<BLKARY\nNAME=M\nPTRN=100,2,50,2\n" + std::string(marks) + ">\n",
                                           "BLKARYREF=M\nARYITEM=KIND\n"));
      WriteFile("data.csv", "M,x\n");
      int r = 0;
      {
        // Room for the page, not for four copies of it.
        testing_support::FileSizeLimit full(kPageMx.size() + 100);
        r = RunWritten();
      }
      EXPECT_EQ(r, -1120);
      ExpectNoTemporaryFiles();
      EXPECT_EQ(ReadFile("P001.utf"), kPageMx);
      EXPECT_EQ(Log(), "[Write Error] " + runtest::Cp932("出力") + " / FileName:P001.utf\r\n");
    }
  }
}

}  // namespace
