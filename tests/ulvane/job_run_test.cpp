// Jobs through the exported entries, with a fake engine and a fake
// converter: one- and two-sided print and EPS jobs, the control file, the
// change rows, the results of failures and the job log.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "info_lists.h"
#include "job_log.h"
#include "support/alarm_guard.h"
#include "ulvane.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;

// Two pages side by side on an A4 sheet turned landscape: positions 0 and
// 1 at (0, 0) and (150, 0).
const char* kPattern =
    "<ARYPTRN\r\n"
    "NAME=P2\r\n"
    "DATANUM=2\r\n"
    "REPEATCNT=1\r\n"
    "DATAORDER=1,2\r\n"
    ">\r\n"
    "<BLKARY\r\n"
    "NAME=S2\r\n"
    "TMB=tombo.utf\r\n"
    "PTRN=150,2,100,1\r\n"
    "PAPERSZ=297,210\r\n"
    ">\r\n"
    "<ARYPTRN\r\n"
    "NAME=L-P\r\n"
    "DATANUM=1\r\n"
    "DATAORDER=1\r\n"
    ">\r\n"
    "<BLKARY\r\n"
    "NAME=L-S\r\n"
    "PTRN=10,1,10,1\r\n"
    "PAPERSZ=100,100\r\n"
    ">\r\n"
    "<ARYLST\r\n"
    "NAME=LIST\r\n"
    "ARYPTRNREF=P2\r\n"
    "BLKARYREF=S2\r\n"
    ">\r\n";

std::vector<std::string> Head(std::vector<std::string> lines, std::size_t n) {
    lines.resize(std::min(n, lines.size()));
    return lines;
}

const char* kHeader = "<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n<TA SL=0>\n"
    "<TA KANA=0>\n<TA YAKUH=0>\n<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>\n<TA RA=0>\r\n";

class Job : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat", kPattern);
        // One folder: the crop marks are looked up as PATTERN\tombo.utf.
        WriteFile(m_dir / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
        // Every page is 140 x 90 and draws one line from its origin.
        TheFakes().pageText = [](const std::string&) { return "<HD PSIZE=140,90>\r\nL 0,0 1,1\r\n"; };
    }
    int Run(const std::string& data, int tp, const char* eps = "", const char* title = "") {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, m_hdc, Home().c_str(), "tbl.ftf", eps, title);
    }
    std::string Sheet() const { return ReadFile(m_dir / "UTF" / "PageUp.utf"); }
    std::vector<std::string> DefNames() const {
        std::vector<std::string> names;
        for (const EngineRun& r : TheFakes().runs) names.push_back(r.defName);
        return names;
    }

    HDC m_hdc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x77));
    // The crop marks and a page at (0, 0), a page at (150, 0), each shifted
    // by (dx, dy).
    static std::string Side(double dx, double dy) {
        auto n = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        return std::string(kHeader) + "L " + n(dx) + "," + n(dy) + " " + n(1 + dx) + "," + n(dy) + "\r\n" + kHeader +
               "L " + n(dx) + "," + n(dy) + " " + n(1 + dx) + "," + n(1 + dy) + "\r\n" + kHeader + "L " +
               n(150 + dx) + "," + n(dy) + " " + n(151 + dx) + "," + n(1 + dy) + "\r\n";
    }
};

TEST_F(Job, OneSidedPrintJob) {
    SetRyomenOffset(2, 3, 7, 7);
    ASSERT_EQ(0, Run("P2|S2\r\nD1.def|A01|x,y\r\nD2.def|A02|u\r\n", 1));
    ASSERT_EQ(2u, TheFakes().runs.size());
    const EngineRun& first = TheFakes().runs[0];
    EXPECT_EQ("D1.def", first.defName);
    EXPECT_EQ("A01|x,y", first.controlText);
    EXPECT_EQ(1, first.type);
    EXPECT_EQ(m_hdc, first.hdc);
    EXPECT_EQ(Home(), first.home);
    EXPECT_EQ("tbl.ftf", first.table);
    EXPECT_EQ("D2.def", TheFakes().runs[1].defName);
    // The control file holds the last record text exactly, with no line end.
    EXPECT_EQ("A02|u", ReadFile(m_dir / "UTF" / "EPS.TXT"));
    // Print jobs take the front offset; nothing is converted.
    EXPECT_EQ("<HD PSIZE=297.00,210.00>\r\n" + Side(2, 3), Sheet());
    EXPECT_TRUE(TheFakes().conversions.empty());
    EXPECT_EQ(2, TheFakes().resets);
}

TEST_F(Job, TwoSidedPrintJobInOneSheet) {
    SetRyomenOffset(2, 3, 7, 8);
    SetChgInfoVal("ITEM", "SIZE", "10");
    // tp 2 reaches the engine as 0; "ryomen" and "pagegae" in any case.
    ASSERT_EQ(0, Run("ryomen\r\nP2|S2\r\nF.def|A01|a\r\nF.def|A02|b\r\nPageGae\r\nP2|S2\r\nB.def|B01|c\r\n"
                     "B.def|B02|d\r\nPAGEGAE\r\nDROPPED\r\n",
                     2));
    EXPECT_EQ((std::vector<std::string>{"F.def", "F.def", "B.def", "B.def"}), DefNames());
    // The host's rows serve every page of both sides, and the engine is
    // reset after each.
    for (const EngineRun& r : TheFakes().runs) EXPECT_EQ((std::vector<std::string>{"ITEM/SIZE/10"}), r.rows);
    EXPECT_EQ(4, TheFakes().resets);
    for (const EngineRun& r : TheFakes().runs) EXPECT_EQ(0, r.type);
    EXPECT_EQ("<HD PSIZE=297.00,210.00>\r\n" + Side(2, 3) + "<HD PGCHG>\r\n<HD PSIZE=297.00,210.00>\r\n" + Side(7, 8),
              Sheet());
    EXPECT_EQ("P2|S2\r\nF.def|A01|a\r\nF.def|A02|b\r\n", ReadFile(m_dir / "file1.txt"));
    EXPECT_EQ("P2|S2\r\nB.def|B01|c\r\nB.def|B02|d\r\nDROPPED\r\n", ReadFile(m_dir / "file2.txt"));
    // The rows end with the job.
    TheFakes().runs.clear();
    ASSERT_EQ(0, Run("P2|S2\r\nD.def|A01|x\r\n", 1));
    EXPECT_TRUE(TheFakes().runs[0].rows.empty());
}

TEST_F(Job, TwoSidedEpsJobAppendsTheBack) {
    SetRyomenOffset(2, 3, 7, 8);
    SetPaperStretch(150, 150, 150, 150);  // print jobs only
    SetTableVersionUlvane(2);
    WriteFile(m_dir / "page2.eps", "stale back of an earlier job\n");
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nF.def|A01|a\r\nPAGEGAE\r\nP2|S2\r\nB.def|B01|c\r\n", 0,
                     Path("out.eps").c_str(), "Title"));
    const auto& c = TheFakes().conversions;
    ASSERT_EQ(2u, c.size());
    // Both sides are converted into hidden files beside the EPS file, which
    // takes its name when the back is appended.
    for (const Conversion& conv : c) {
        EXPECT_EQ(m_dir, fs::path(conv.epsFile).parent_path());
        EXPECT_TRUE(fs::path(conv.epsFile).filename().string().starts_with(".out.eps.")) << conv.epsFile;
    }
    EXPECT_NE(c[0].epsFile, c[1].epsFile);
    // Front and back offsets reach the converter; the sheets are neither
    // shifted nor stretched.
    EXPECT_EQ(2, c[0].ofsX);
    EXPECT_EQ(3, c[0].ofsY);
    EXPECT_EQ(7, c[1].ofsX);
    EXPECT_EQ(8, c[1].ofsY);
    for (const Conversion& conv : c) {
        EXPECT_EQ("Title", conv.title);
        EXPECT_EQ(2, conv.version);
        EXPECT_EQ(2, conv.engineTableVersion);
        EXPECT_EQ(Home(), conv.home);
        EXPECT_EQ("tbl.ftf", conv.table);
        EXPECT_EQ(0, conv.rotation);
    }
    EXPECT_EQ("<HD PSIZE=297.00,210.00>\r\n" + std::string(kHeader) + "L 0,0 1,0\r\n" + kHeader + "L 0,0 1,1\r\n",
              c[1].sheet);
    // One file with both sides; no back file stays behind.
    EXPECT_EQ("%!EPS 1\n%!EPS 2\n", ReadFile(m_dir / "out.eps"));
    EXPECT_FALSE(fs::exists(m_dir / "page2.eps"));
}

TEST_F(Job, FailedConversionEndsTheJobWithItsResult) {
    TheFakes().convertRc = -2001;
    EXPECT_EQ(-2001, Run("P2|S2\r\nD.def|A01|a\r\n", 0, Path("out.eps").c_str()));
    // A failed back conversion appends nothing, stale or new: the front
    // stands alone.
    TheFakes().convertRc = 0;
    TheFakes().conversions.clear();
    WriteFile(m_dir / "out.eps", "");
    WriteFile(m_dir / "page2.eps", "stale\n");
    TheFakes().convertRc = 0;
    struct FailBack {
        static short Convert(const char* page, const char* eps, const char* mode, int rot, const char* ini,
                             const char* home, const char* table, int32_t version) {
            if (TheFakes().conversions.size() == 1) return -2003;
            return FakeLinks().midToEps3(page, eps, mode, rot, ini, home, table, version);
        }
    };
    UlvaneLinks links = Links();
    links.midToEps3 = FailBack::Convert;
    InstallLinks(links);
    EXPECT_EQ(-2003, Run("RYOMEN\r\nP2|S2\r\nF.def|A01|a\r\nPAGEGAE\r\nP2|S2\r\nB.def|B01|c\r\n", 0,
                         Path("out.eps").c_str()));
    EXPECT_EQ("%!EPS 1\n", ReadFile(m_dir / "out.eps"));
    EXPECT_FALSE(fs::exists(m_dir / "page2.eps"));
}

TEST_F(Job, OneSidedEpsJobStatesItsOwnOffsetAndTitle) {
    SetRyomenOffset(2, 3, 7, 8);
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nF.def|A01|a\r\nPAGEGAE\r\nP2|S2\r\nB.def|B01|c\r\n", 0,
                     Path("two.eps").c_str(), "Two"));
    ASSERT_EQ(0, Run("P2|S2\r\nD.def|A01|a\r\n", 0, Path("one.eps").c_str(), ""));
    const Conversion& one = TheFakes().conversions.back();
    EXPECT_EQ(0, one.ofsX);
    EXPECT_EQ(0, one.ofsY);
    // An empty title: the converter names the EPS file by itself.
    EXPECT_EQ("", one.title);
}

TEST_F(Job, WhatEndsAJob) {
    // No data file, no first line, no pattern, no sheet, no pattern file.
    EXPECT_EQ(-1, UlvaneVusk(Path("none.txt").c_str(), 1, m_hdc, Home().c_str(), "", "", ""));
    EXPECT_EQ(-2, Run("", 1));
    EXPECT_EQ(-3, Run("NOPE|S2\r\nD.def|A01|a\r\n", 1));
    EXPECT_EQ(-3, Run("P2\r\nD.def|A01|a\r\n", 1));  // no second name
    EXPECT_EQ(-6, Run("P2|NOPE\r\nD.def|A01|a\r\n", 1));
    // "RYOMEN " with a blank is a one-sided job whose first line names no
    // pattern.
    EXPECT_EQ(-3, Run("RYOMEN \r\nP2|S2\r\nD.def|A01|a\r\n", 1));
    // Without PAGEGAE the back is empty: -2, and the front stands.
    EXPECT_EQ(-2, Run("RYOMEN\r\nP2|S2\r\nD.def|A01|a\r\n", 1));
    EXPECT_EQ("<HD PSIZE=297.00,210.00>\r\n" + std::string(kHeader) + "L 0,0 1,0\r\n" + kHeader + "L 0,0 1,1\r\n",
              Sheet());
    EXPECT_TRUE(TheFakes().runs.size() == 1u);
    EXPECT_TRUE(Messages().empty());
    fs::remove(m_dir / "pattern" / "menptrn.dat");
    EXPECT_EQ(-6, Run("P2|S2\r\nD.def|A01|a\r\n", 1));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("面付けデータオープンエラー", Messages()[0].caption);
}

TEST_F(Job, FailedEngineRunEndsThePassAndResetsTheRows) {
    SetChgInfoVal("A", "K", "1");
    TheFakes().failOnRun = 2;
    EXPECT_EQ(-7, Run("P2|S2\r\nD.def|A01|a\r\nD.def|A02|b\r\n", 1));
    EXPECT_EQ(2u, TheFakes().runs.size());
    // The engine holds no change information of the failed run ...
    EXPECT_TRUE(TheFakes().chgRows.empty());
    EXPECT_EQ(2, TheFakes().resets);
    EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
    // ... and the next job pushes only its own rows.
    TheFakes().failOnRun = 0;
    TheFakes().runs.clear();
    SetChgInfoVal("B", "K", "2");
    ASSERT_EQ(0, Run("P2|S2\r\nD.def|A01|a\r\n", 1));
    EXPECT_EQ((std::vector<std::string>{"B/K/2"}), TheFakes().runs[0].rows);
}

// An entry without a definition is passed over; a page whose name leads
// out of the page folder is not run and fails the job once every page has
// had its run, the log naming it; no sheet is composed.
TEST_F(Job, EntriesWithoutDefinitionOrWithRefusedNames) {
    WriteFile(m_dir / "pattern" / "menptrn.dat",
              "<ARYPTRN\r\nNAME=P4\r\nDATANUM=4\r\nDATAORDER=1,2,3,4\r\n>\r\n"
              "<BLKARY\r\nNAME=S4\r\nPTRN=150,4,100,1\r\nPAPERSZ=600,100\r\n>\r\n");
    EXPECT_EQ(-7, Run("P4|S4\r\n|N01|x\r\nD.def|../../etc/x|y\r\nD.def|/abs/A03|z\r\nD.def|A04|w\r\n", 1));
    EXPECT_EQ((std::vector<std::string>{"D.def"}), DefNames());
    EXPECT_EQ("A04|w", TheFakes().runs[0].controlText);
    const std::string page = Home() + "UTF/N01.utf";
    EXPECT_EQ((std::vector<std::string>{
                  "MakeMidFile", page, Cp932("定義名なし"), Cp932("テキストが不正です"),
                  "Page ../../etc/x (entry 2) was not made: its name names no file in the page folder",
                  Cp932("テキストが不正です"),
                  "Page /abs/A03 (entry 3) was not made: its name names no file in the page folder",
                  Home() + "UTF/A04.utf", "D.def", Cp932("ファイルサイズ=") + "30"}),
              LogLines());
    EXPECT_FALSE(fs::exists(m_dir / "etc"));
    EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
}

// A page the engine did not make fails the job: the log names the page
// and the file looked for, and no sheet is composed.
TEST_F(Job, MissingPageFileAndJapaneseDefinitionNamesInTheLog) {
    TheFakes().pageFolder.clear();  // the engine writes nothing
    EXPECT_EQ(-7, Run("P2|S2\r\n定義.def|A01|x\r\n", 1));
    EXPECT_EQ(Cp932("定義.def"), TheFakes().runs[0].defName);
    EXPECT_EQ((std::vector<std::string>{"MakeMidFile", Home() + "UTF/A01.utf", Cp932("定義.def"),
                                        Cp932("UTFファイルが作成出来ませんでした"),
                                        "Page A01 (entry 1) was not made: " + Home() + "UTF/A01.UTF"}),
              Head(LogLines(), 5));
    EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
}

TEST_F(Job, ExplicitFoldersForPatternControlFileAndPages) {
    for (const char* d : {"pat", "tmb", "ctl", "out"}) fs::create_directories(m_dir / d);
    WriteFile(m_dir / "pat" / "menptrn.dat", kPattern);
    WriteFile(m_dir / "tmb" / "tombo.utf", "L 0,0 2,0\r\n");
    TheFakes().pageFolder = (m_dir / "out").string();
    const std::string d = Home();
    ASSERT_EQ(0, UlvaneSetFilePath((d + "pat").c_str(), (d + "tmb").c_str(), (d + "ctl/").c_str(), "defs",
                                   (d + "out").c_str(), "tbls", "logs", "jidori"));
    EXPECT_EQ((std::vector<std::string>{"defs|" + d + "tmb|" + d + "out|tbls|logs|jidori"}),
              TheFakes().filePaths);
    EXPECT_EQ((std::vector<std::string>{"defs|tbls"}), TheFakes().epsFilePaths);
    ASSERT_EQ(0, Run("P2|S2\r\nD.def|A01|x\r\n", 1));
    ASSERT_EQ(1u, TheFakes().runs.size());
    EXPECT_EQ("A01|x", TheFakes().runs[0].controlText);
    EXPECT_TRUE(fs::exists(m_dir / "ctl" / "EPS.TXT"));
    EXPECT_EQ("<HD PSIZE=297.00,210.00>\r\n" + std::string(kHeader) + "L 0,0 2,0\r\n" + kHeader + "L 0,0 1,1\r\n",
              ReadFile(m_dir / "out" / "PageUp.utf"));
}

TEST_F(Job, ArylstLookupsLastForTheLoad) {
    EXPECT_EQ(0, Run("P2|S2\r\nD.def|A01|x\r\n", 1));
    // Through the ARYLST "LIST" the first name plays no part.
    WriteFile(m_dir / "job.txt", "whatever|LIST\r\nD.def|A01|x\r\n");
    ASSERT_EQ(0, EpsVusk(Path("job.txt").c_str(), 1, m_hdc, Home().c_str(), "", "", ""));
    EXPECT_EQ(2u, TheFakes().runs.size());
    // Later UlvaneVusk jobs look names up through the ARYLST records too:
    // a sheet's own name is no ARYLST name.
    EXPECT_EQ(0, Run("whatever|LIST\r\nD.def|A01|x\r\n", 1));
    EXPECT_EQ(-3, Run("P2|S2\r\nD.def|A01|x\r\n", 1));
}

TEST_F(Job, ZovPatternFileServesTheFirstPass) {
    WriteFile(m_dir / "pattern" / "zovptrn.dat",
              "<ARYPTRN\r\nNAME=Z\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
              "<BLKARY\r\nNAME=ZS\r\nPTRN=10,1,10,1\r\nPAPERSZ=10,10\r\n>\r\n");
    WriteFile(m_dir / "job.txt", "RYOMEN\r\nZ|ZS\r\nD.def|A01|x\r\nPAGEGAE\r\nP2|S2\r\nD.def|B01|y\r\n");
    ASSERT_EQ(0, ZovVusk(Path("job.txt").c_str(), 1, m_hdc, Home().c_str(), "", "", ""));
    EXPECT_EQ(2u, TheFakes().runs.size());
    EXPECT_EQ(-3, Run("Z|ZS\r\nD.def|A01|x\r\n", 1));
}

TEST_F(Job, SettersKeepTheirValues) {
    EXPECT_EQ(1.0, g_UlvState.frontStretch.x);
    EXPECT_EQ(1.0, g_UlvState.backStretch.y);
    SetPaperStretch(100, 100, 98.5, 101);
    EXPECT_EQ(1.0, g_UlvState.frontStretch.x);
    EXPECT_EQ(1.0, g_UlvState.frontStretch.y);
    EXPECT_DOUBLE_EQ(0.985, g_UlvState.backStretch.x);
    EXPECT_DOUBLE_EQ(1.01, g_UlvState.backStretch.y);
    EXPECT_EQ(9, SetUramenKaiten(9));
    EXPECT_EQ(1, SetTatekaiten(1));
    EXPECT_EQ(5, SetTableVersionUlvane(5));
    EXPECT_EQ(5, TheFakes().engineTableVersion);
    EXPECT_EQ(0, SetChgInfoVal("I", "K", "V"));
    ASSERT_EQ(1u, g_UlvState.chgRows.size());
}

TEST_F(Job, MainProcessIsOnePass) {
    CInfoLists lists;
    WriteFile(m_dir / "job.txt", "P2|S2\r\nD.def|A01|x\r\n");
    ASSERT_EQ(0, MainProcess(lists, Path("job.txt").c_str(), 1, m_hdc, Home().c_str(), "", "", ""));
    EXPECT_EQ(2u, lists.m_dataAray.size());
    EXPECT_EQ(1u, TheFakes().runs.size());
}

// A job data file or a pattern file that is not a regular file (a pipe
// would block the job at its opening, a device give lines without end) is
// refused at once as a missing one is: -1 for the job data, -6 and the
// message box for the pattern file.
TEST_F(Job, NamesThatAreNotRegularFilesAreRefusedAsMissing) {
    AlarmGuard alarm(20);
    const fs::path pattern = m_dir / "pattern" / "menptrn.dat";
    const std::string saved = ReadFile(pattern);
    for (const std::string kind : {"missing", "fifo", "folder", "device"}) {
        SCOPED_TRACE(kind);
        auto make = [&](const fs::path& p) {
            fs::remove(p);
            if (kind == "fifo") return ::mkfifo(p.c_str(), 0600) == 0;
            if (kind == "folder") return fs::create_directory(p);
            if (kind == "device") return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
            return true;
        };
        if (!make(Path("job.txt"))) {
            ASSERT_EQ(kind, "device");
            continue;  // not allowed to make device nodes here
        }
        EXPECT_EQ(-1, UlvaneVusk(Path("job.txt").c_str(), 1, m_hdc, Home().c_str(), "", "", ""));
        fs::remove_all(Path("job.txt"));

        Messages().clear();
        ASSERT_TRUE(make(pattern));
        EXPECT_EQ(-6, Run("P2|S2\r\nD.def|A01|a\r\n", 1));
        ASSERT_EQ(1u, Messages().size());
        EXPECT_EQ(Home() + "pattern/menptrn.dat", Messages()[0].text);
        EXPECT_EQ("面付けデータオープンエラー", Messages()[0].caption);
        fs::remove_all(pattern);
        WriteFile(pattern, saved);
    }
    EXPECT_TRUE(TheFakes().runs.empty());
}

// A line of the job data longer than any record the engine reads (16 MB)
// is not held: its page is refused as a line without a page name is; the
// next line is read as usual. A line of the pattern file longer than any
// setting (1 MB) is passed over as a whole.
TEST_F(Job, OverlongLinesAreNotHeld) {
    const std::string overlong = "D.def|A01|" + std::string(16 * 1024 * 1024, 'x');
    ASSERT_EQ(0, Run("P2|S2\r\n" + overlong + "\r\nD.def|A02|b\r\n", 1));
    ASSERT_EQ(1u, TheFakes().runs.size());
    EXPECT_EQ("A02|b", TheFakes().runs[0].controlText);
    EXPECT_EQ((std::vector<std::string>{"MakeMidFile", Cp932("テキストが不正です"), Cp932("定義名なし"),
                                        Home() + "UTF/A02.utf", "D.def", Cp932("ファイルサイズ=") + "30"}),
              LogLines());

    // NAME=P2 followed by blanks past the bound: the pattern has no name.
    std::string pattern = kPattern;
    pattern.replace(pattern.find("NAME=P2\r\n"), 9, "NAME=P2" + std::string(1024 * 1024, ' ') + "\r\n");
    WriteFile(m_dir / "pattern" / "menptrn.dat", pattern);
    EXPECT_EQ(-3, Run("P2|S2\r\nD.def|A01|a\r\n", 1));
}
}  // namespace
