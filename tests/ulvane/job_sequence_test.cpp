// Jobs one after another in one load, with the real engine and converter:
// each job's sheet, EPS file, result and log come from its own calls (the
// ARYLST lookup mode that EpsVusk turns on for the load apart), and the
// files a job reads are taken as a host writes them.
#include "info_lists.h"
#include "real_job_env.h"

namespace {

using namespace ulvtest;

// Two cards side by side with crop marks; the ARYLST "LST" names them.
const char* kTwoUp =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n"
    "<ARYLST\r\nNAME=LST\r\nARYPTRNREF=P2\r\nBLKARYREF=S2\r\n>\r\n";
// The same names on a small sheet without crop marks.
const char* kZovTwoUp =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nPTRN=150,2,100,1\r\nPAPERSZ=100,100\r\n>\r\n"
    "<ARYLST\r\nNAME=LST\r\nARYPTRNREF=P2\r\nBLKARYREF=S2\r\n>\r\n";

const char* kBom = "\xEF\xBB\xBF";

// The sheet of kTwoUp with two cards, moved by (dx, dy).
std::string TwoUpSheet(const std::string& first, const std::string& second, double dx = 0, double dy = 0) {
    return "<HD PSIZE=297.00,210.00>\r\n" + kInsert + "L " + Pt(dx, dy) + " " + Pt(1 + dx, dy) + "\r\n" + kInsert +
           kRgb + CardName(10 + dx, 67 + dy, first) + kInsert + kRgb + CardName(160 + dx, 67 + dy, second);
}
// The sheet of kTwoUp with one card.
std::string OneCardSheet(const std::string& name) {
    return "<HD PSIZE=297.00,210.00>\r\n" + kInsert + "L 0,0 1,0\r\n" + kInsert + kRgb + CardName(10, 67, name);
}
std::string ZovSheet(const std::string& name) {
    return "<HD PSIZE=100.00,100.00>\r\n" + kInsert + kRgb + CardName(10, 67, name);
}

const char* kOneCard = "P2|S2\r\nCARD.def|A01|名\r\n";

class JobSequence : public RealJob {
protected:
    void SetUp() override {
        RealJob::SetUp();
        Pattern(kTwoUp);
    }
    // The documents of an EPS file, as Ghostscript counts its pages.
    int EpsDocuments(const std::string& name) {
        const testprog::ProgramRun run =
            testprog::RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", Path(name).string()});
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Error")) << run.output;
        int pages = 0;
        for (std::size_t at = 0; (at = run.output.find("%%HiResBoundingBox:", at)) != std::string::npos; ++at) ++pages;
        return pages;
    }
    int Main(CInfoLists& lists, const std::string& data, int tp, const std::string& eps = "") {
        WriteFile(m_dir / "main.txt", data);
        return MainProcess(lists, Path("main.txt").c_str(), tp, nullptr, Home().c_str(), "", eps.c_str(), "");
    }
};

TEST_F(JobSequence, MainProcessAfterATwoSidedEpsJobKeepsItsOwnEpsFile) {
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nCARD.def|A01|表\r\nPAGEGAE\r\nP2|S2\r\nCARD.def|B01|裏\r\n", 0,
                     Path("front.eps").string()));
    ASSERT_EQ(2, EpsDocuments("front.eps"));
    CInfoLists lists;
    ASSERT_EQ(0, Main(lists, kOneCard, 0, Path("one.eps").string()));
    // A fresh sheet of its own, converted into its own EPS file.
    EXPECT_EQ(OneCardSheet("名"), Sheet());
    EXPECT_EQ(1, EpsDocuments("one.eps"));
    EXPECT_EQ(2, EpsDocuments("front.eps"));
    EXPECT_FALSE(fs::exists(m_dir / "page2.eps"));
}

TEST_F(JobSequence, MainProcessAfterATwoSidedPrintJobWritesAFreshFrontSheet) {
    SetRyomenOffset(2, 3, 7, 8);
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nCARD.def|A01|表一\r\nCARD.def|A02|表二\r\nPAGEGAE\r\n"
                     "P2|S2\r\nCARD.def|B01|裏一\r\nCARD.def|B02|裏二\r\n",
                     1));
    EXPECT_EQ(TwoUpSheet("表一", "表二", 2, 3) + "<HD PGCHG>\r\n" + TwoUpSheet("裏一", "裏二", 7, 8), Sheet());
    CInfoLists lists;
    ASSERT_EQ(0, Main(lists, "P2|S2\r\nCARD.def|A01|一\r\nCARD.def|A02|二\r\n", 1));
    EXPECT_EQ(TwoUpSheet("一", "二", 2, 3), Sheet());
}

TEST_F(JobSequence, ZovRequestEndsWithItsCall) {
    Pattern(kZovTwoUp, "zovptrn.dat");
    fs::create_directories(m_dir / "file1.txt");  // a two-sided job cannot split
    WriteFile(m_dir / "empty.txt", "");
    WriteFile(m_dir / "two.txt", "RYOMEN\r\nP2|S2\r\nCARD.def|A01|表\r\nPAGEGAE\r\nP2|S2\r\nCARD.def|B01|裏\r\n");
    WriteFile(m_dir / "one.txt", kOneCard);
    const struct {
        const char* data;
        int result;
    } cases[] = {{"none.txt", -1}, {"empty.txt", -2}, {"two.txt", -8}, {"one.txt", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, ZovVusk(Path(c.data).c_str(), 1, nullptr, Home().c_str(), "", "", "")) << c.data;
        if (c.result == 0) {
            EXPECT_EQ(ZovSheet("名"), Sheet());
        }
        // The next job reads the standard pattern file.
        ASSERT_EQ(0, Run(kOneCard, 1)) << c.data;
        EXPECT_EQ(OneCardSheet("名"), Sheet()) << c.data;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(JobSequence, ArylstModeLastsForTheLoad) {
    Pattern(kZovTwoUp, "zovptrn.dat");
    // The first name plays no part in the ARYLST lookups.
    const std::string data = "ignored|LST\r\nCARD.def|A01|名\r\n";
    EXPECT_EQ(-3, Run(data, 1));
    WriteFile(m_dir / "lst.txt", data);
    ASSERT_EQ(0, EpsVusk(Path("lst.txt").c_str(), 0, nullptr, Home().c_str(), "", Path("lst.eps").c_str(), ""));
    EXPECT_EQ(1, EpsDocuments("lst.eps"));
    ASSERT_EQ(0, Run(data, 1));
    EXPECT_EQ(OneCardSheet("名"), Sheet());
    ASSERT_EQ(0, ZovVusk(Path("lst.txt").c_str(), 1, nullptr, Home().c_str(), "", "", ""));
    EXPECT_EQ(ZovSheet("名"), Sheet());
    ASSERT_EQ(0, UlvaneVusk2(Path("lst.txt").c_str(), 1, nullptr, Home().c_str(), "", "", "", 0));
    EXPECT_EQ(OneCardSheet("名"), Sheet());
}

TEST_F(JobSequence, EntryMissingFromTheJobDataIsLoggedInOrder) {
    // DATANUM 2, one entry line: the second entry has no text and no
    // definition; the control file is left empty.
    ASSERT_EQ(0, Run(kOneCard, 1));
    EXPECT_EQ((std::vector<std::string>{
                  "MakeMidFile", Home() + "UTF/A01.utf", "CARD.def",
                  Cp932("ファイルサイズ=") + std::to_string(fs::file_size(m_dir / "UTF" / "A01.UTF")),
                  Cp932("テキストが不正です"), Cp932("定義名なし")}),
              LogLines());
    EXPECT_EQ("", ReadFile(m_dir / "UTF" / "EPS.TXT"));
    EXPECT_EQ(OneCardSheet("名"), Sheet());
}

TEST_F(JobSequence, ByteOrderMarksAreSkipped) {
    const struct {
        bool patternMark;
        std::string data;
        std::string sheet;
    } cases[] = {
        {true, kOneCard, OneCardSheet("名")},
        {false, kBom + std::string(kOneCard), OneCardSheet("名")},
        {false, kBom + std::string("RYOMEN\r\nP2|S2\r\nCARD.def|A01|表\r\nPAGEGAE\r\nP2|S2\r\nCARD.def|B01|裏\r\n"),
         OneCardSheet("表") + "<HD PGCHG>\r\n" + OneCardSheet("裏")},
    };
    for (const auto& c : cases) {
        Pattern(c.patternMark ? kBom + std::string(kTwoUp) : kTwoUp);
        ASSERT_EQ(0, Run(c.data, 1)) << c.data;
        EXPECT_EQ(c.sheet, Sheet()) << c.data;
    }
}

TEST_F(JobSequence, CropMarkNameWithoutAnAnsiFormFailsTheRead) {
    Pattern("<ARYPTRN\r\nNAME=P2\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
            "<BLKARY\r\nNAME=S2\r\nTMB=\xF0\x9F\x99\x82.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n");
    EXPECT_EQ(-6, Run(kOneCard, 1));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Home() + "pattern/menptrn.dat", Messages()[0].text);
    EXPECT_EQ("ShiftJIS変換に失敗", Messages()[0].caption);
    // No page was run, no sheet was written.
    EXPECT_TRUE(LogLines().empty());
    EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
}

}  // namespace
