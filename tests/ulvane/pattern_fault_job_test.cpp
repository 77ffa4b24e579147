// Jobs whose pattern can place no page fail, with a fake engine and a
// fake converter: the result is -6, the job log names the ARYPTRN or
// BLKARY record and its key, no page is laid out and no sheet or EPS file
// is written, for print and EPS jobs. A free grid without PTRN is a sheet.
#include "ulvane.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;

class PatternFault : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
        TheFakes().pageText = [](const std::string&) { return "<HD PSIZE=140,140>\r\nL 0,0 1,1\r\n"; };
    }
    int Run(const std::string& data, int tp) {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, nullptr, Home().c_str(), "", tp == 0 ? "sheet.eps" : "", "");
    }
};

// The ARYPTRN and BLKARY records of a 2 x 2 sheet, each line replaceable.
std::string Pattern(const std::string& ptrnKeys, const std::string& blkKeys) {
    return "<ARYPTRN\r\nNAME=P3\r\n" + ptrnKeys + ">\r\n<BLKARY\r\nNAME=G22\r\nTMB=tombo.utf\r\n" + blkKeys + ">\r\n";
}
const char* kGoodPtrn = "DATANUM=3\r\nDATAORDER=1,2,3\r\n";
const char* kGoodBlk = "PTRN=140,2,140,2\r\nPAPERSZ=300,300\r\n";

TEST_F(PatternFault, APatternThatPlacesNoPageFailsTheJob) {
    const struct {
        std::string pattern;
        const char* log;
    } cases[] = {
        {Pattern(kGoodPtrn, "PTRN=140,2\r\nPAPERSZ=300,300\r\n"), "BLKARY G22: PTRN has too few values"},
        {Pattern(kGoodPtrn, "PTRN=140,2,140\r\nPAPERSZ=300,300\r\n"), "BLKARY G22: PTRN has too few values"},
        {Pattern(kGoodPtrn, "PTRN=140,0,140,2\r\nPAPERSZ=300,300\r\n"), "BLKARY G22: PTRN places no page"},
        {Pattern(kGoodPtrn, "PAPERSZ=300,300\r\n"), "BLKARY G22: PTRN places no page"},
        {Pattern(kGoodPtrn, "PTRN=140,2,140,2\r\nPAPERSZ=300\r\n"), "BLKARY G22: PAPERSZ has too few values"},
        {Pattern(kGoodPtrn, "PTRN=140,2,140,2\r\nOFFSET=5\r\nPAPERSZ=300,300\r\n"),
         "BLKARY G22: OFFSET has too few values"},
        {Pattern(kGoodPtrn, "PTRN=140,2,140,2\r\n"), "BLKARY G22: PAPERSZ gives no sheet"},
        {Pattern("DATAORDER=1,2,3\r\n", kGoodBlk), "ARYPTRN P3: DATANUM places no page"},
        {Pattern("DATANUM=3\r\n", kGoodBlk), "ARYPTRN P3: DATAORDER places no page"},
        {Pattern("DATANUM=3\r\nDATAORDER=\r\n", kGoodBlk), "ARYPTRN P3: DATAORDER places no page"},
        {Pattern("DATANUM=3\r\nDATAORDER=a,b\r\n", kGoodBlk), "ARYPTRN P3: DATAORDER places no page"},
        // Order values beyond the sheet's four positions place nothing.
        {Pattern("DATANUM=3\r\nDATAORDER=0,0,0,0,1\r\n", kGoodBlk), "ARYPTRN P3: DATAORDER places no page"},
    };
    for (const auto& c : cases) {
        for (int tp : {1, 0}) {
            SCOPED_TRACE(c.pattern + " tp " + std::to_string(tp));
            ClearLog();
            TheFakes().runs.clear();
            TheFakes().conversions.clear();
            fs::remove(m_dir / "UTF" / "PageUp.utf");
            WriteFile(m_dir / "pattern" / "menptrn.dat", c.pattern);
            EXPECT_EQ(-6, Run("P3|G22\r\nD.def|A01|a\r\nD.def|A02|b\r\nD.def|A03|c\r\n", tp));
            EXPECT_EQ(std::vector<std::string>{c.log}, LogLines());
            EXPECT_TRUE(TheFakes().runs.empty());
            EXPECT_TRUE(TheFakes().conversions.empty());
            EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
        }
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PatternFault, TheBackOfATwoSidedJobIsCheckedAsTheFront) {
    WriteFile(m_dir / "pattern" / "menptrn.dat",
              Pattern(kGoodPtrn, kGoodBlk) + "<ARYPTRN\r\nNAME=EMPTY\r\nDATANUM=1\r\n>\r\n");
    EXPECT_EQ(-6, Run("RYOMEN\r\nP3|G22\r\nD.def|A01|a\r\nPAGEGAE\r\nEMPTY|G22\r\nD.def|B01|b\r\n", 1));
    // The front was laid out and stands; the back was not.
    EXPECT_EQ(1u, TheFakes().runs.size());
    EXPECT_EQ("ARYPTRN EMPTY: DATAORDER places no page", LogLines().back());
}

TEST_F(PatternFault, AFreeGridWithoutPtrnAndANameBeyondAsciiInTheLog) {
    // Two columns (140 + 10, then 140) and one row: a sheet of two positions.
    WriteFile(m_dir / "pattern" / "menptrn.dat",
              Pattern("DATANUM=2\r\nDATAORDER=1,2\r\n", "NEW_PTRN=140,10,140;140\r\nPAPERSZ=300,150\r\n") +
                  "<ARYPTRN\r\nNAME=表\r\nDATANUM=2\r\nDATAORDER=3\r\n>\r\n");
    ASSERT_EQ(0, Run("P3|G22\r\nD.def|A01|a\r\nD.def|A02|b\r\n", 1));
    EXPECT_EQ("<HD PSIZE=300.00,150.00>\r\n", ReadFile(m_dir / "UTF" / "PageUp.utf").substr(0, 26));
    EXPECT_EQ(2u, TheFakes().runs.size());
    ClearLog();
    EXPECT_EQ(-6, Run("表|G22\r\nD.def|A01|a\r\n", 1));
    EXPECT_EQ(std::vector<std::string>{Cp932("ARYPTRN 表: DATAORDER places no page")}, LogLines());
}

}  // namespace
