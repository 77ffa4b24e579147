// What every conversion call reads before its first page (font table,
// pitch table, macro files, the probes for "epsfont.tbl", NIVRA.INI) is
// read once and kept while the files stay the same: a host converting a
// job page by page pays for it once. A changed file, a file that appears
// or goes, or another name is read again, and the EPS files come out as if
// everything had been read anew.
#include <gtest/gtest.h>

#include "body_run.h"
#include "conversion.h"
#include "orlath_font.h"
#include "platform/folder_index.h"
#include "setup_files.h"

namespace {

using namespace vostreltest;

class SetupFiles : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        InstallOneLineSetup();
        WriteFile(Path("page.utf"), PageText("<HD PSIZE=210,297>\n<TA F=Mincho>\nT 25.4,25.4 A\n"));
    }
    // page.utf into page.eps: the result and the EPS file.
    std::string Convert(int expected = 0) {
        EXPECT_EQ(expected, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
        return ReadFile(Path("page.eps"));
    }
    int Reads() const { return g_EpsEnv.GetSetupFiles().ReadCount(); }
};

TEST_F(SetupFiles, ASecondCallReadsNothingAndWritesTheSameFile) {
    const std::string first = Convert();
    ASSERT_NE(std::string::npos, first.find("%%macro1\r\n%%EndProlog")) << first;
    ASSERT_NE(std::string::npos, first.find("%%+ Ryumin-Light-83pv-RKSJ-H\r\n")) << first;
    const int reads = Reads();
    EXPECT_GE(reads, 4);  // the font table and three macro files at least
    // Whatever the host does with the font functions between the calls,
    // the call starts from the font map the table gives.
    g_FontMap.Reset();
    AddUsedFont("_Other-Font");
    EXPECT_EQ(first, Convert());
    EXPECT_EQ(first, Convert());
    EXPECT_EQ(reads, Reads());
}

TEST_F(SetupFiles, AChangedFileIsReadAgain) {
    const std::string first = Convert();
    int reads = Reads();
    // Another size: the prolog of the next file is the new one.
    WriteFile(Path("macro/EPSMACRO.DAT"), "%%prolog, second edition\r\n");
    std::string eps = Convert();
    EXPECT_EQ(reads + 1, Reads());
    EXPECT_NE(std::string::npos, eps.find("%%prolog, second edition\r\n%%EndProlog")) << eps;
    EXPECT_EQ(std::string::npos, eps.find("%%macro1")) << eps;
    // The font table names another PostScript font for the page's font.
    reads = Reads();
    WriteFile(Path("pitch/EPSFONT.TBL"), "Mincho:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n");
    eps = Convert();
    EXPECT_LT(reads, Reads());
    EXPECT_NE(std::string::npos, eps.find("%%+ GothicBBB-Medium-83pv-RKSJ-H\r\n")) << eps;
    EXPECT_EQ(std::string::npos, eps.find("Ryumin")) << eps;
    // And back: the same bytes as the first time.
    WriteFile(Path("pitch/EPSFONT.TBL"), "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
    WriteFile(Path("macro/EPSMACRO.DAT"), "%%macro1\r\n");
    EXPECT_EQ(first, Convert());
}

// A macro file missing from the macro folder is taken from the current
// folder; a file that appears or goes in either place counts at once.
TEST_F(SetupFiles, MacroFilesThatAppearOrGo) {
    Convert();
    fs::remove(Path("macro/EPSMCR3.DAT"));
    WriteFile(Path("EPSMCR3.DAT"), "%%macro3 of the current folder\r\n");
    std::string eps = Convert();
    EXPECT_NE(std::string::npos, eps.find("%%macro3 of the current folder\r\n")) << eps;
    fs::remove(Path("EPSMCR3.DAT"));
    // The header stops after the rotation; the file is completed.
    eps = ReadFile(Path("page.eps"));
    EXPECT_EQ(-2103, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
    eps = ReadFile(Path("page.eps"));
    EXPECT_EQ(std::string::npos, eps.find("%%macro3")) << eps;
    EXPECT_EQ(std::string::npos, eps.find("%%macro4")) << eps;
    EXPECT_EQ("%%EOF\r\n", eps.substr(eps.size() - 7));
    // Back in another letter case: found as the platform finds files.
    WriteFile(Path("macro/epsmcr3.dat"), "%%macro3 in lower case\r\n");
    eps = Convert();
    EXPECT_NE(std::string::npos, eps.find("%%macro3 in lower case\r\n%%macro4\r\n")) << eps;
}

// The font macro file and the downloadable fonts of the "fon" folder
// beside the macro folder are kept as the other macro files are: a
// changed macro file, and a font file that appears, changes or goes, count
// at the next call.
TEST_F(SetupFiles, FontMacroAndFontFilesFollowTheirFiles) {
    WriteFile(Path("macro/EPSMCR2.DAT"), "%%macro2\r\n[fonts]\r\n");
    const std::string plain = Convert();
    ASSERT_NE(std::string::npos, plain.find("%%macro2\r\n[fonts]\r\n")) << plain;
    int reads = Reads();
    EXPECT_EQ(plain, Convert());
    EXPECT_EQ(reads, Reads());
    const fs::path font = Path("fon/Ryumin-Light-83pv-RKSJ-H.fon");
    WriteFile(font, "%font one\r\n\x1a");
    std::string eps = Convert();
    EXPECT_NE(std::string::npos,
              eps.find("%%macro2\r\n%%BeginFont: Ryumin-Light-83pv-RKSJ-H\r\n%font one\r\n%%EndFont\r\n[fonts]\r\n"))
        << eps;
    reads = Reads();
    EXPECT_EQ(eps, Convert());
    EXPECT_EQ(reads, Reads());
    WriteFile(font, "%font two, longer\r\n");
    eps = Convert();
    EXPECT_NE(std::string::npos, eps.find("Ryumin-Light-83pv-RKSJ-H\r\n%font two, longer\r\n%%EndFont\r\n")) << eps;
    WriteFile(Path("macro/EPSMCR2.DAT"), "%%macro2, second edition\r\n[fonts]\r\n");
    eps = Convert();
    EXPECT_NE(std::string::npos, eps.find("%%macro2, second edition\r\n%%BeginFont: ")) << eps;
    // In another letter case it is found as the platform finds files.
    fs::rename(font, Path("fon/ryumin-light-83pv-rksj-h.FON"));
    EXPECT_EQ(eps, Convert());
    fs::remove(Path("fon/ryumin-light-83pv-rksj-h.FON"));
    eps = Convert();
    EXPECT_EQ(std::string::npos, eps.find("%%BeginFont:")) << eps;
    EXPECT_NE(std::string::npos, eps.find("%%macro2, second edition\r\n[fonts]\r\n")) << eps;
    // A font file that is there but cannot be read ends the font resources.
    fs::create_directories(font);
    Convert(-2102);
}

// "epsfont.tbl" is looked for without regard to case; the answer follows
// the folder.
TEST_F(SetupFiles, ProbesFollowTheFolder) {
    CSetupFiles& files = g_EpsEnv.GetSetupFiles();
    const std::string probe = FolderText(Path("other")) + "epsfont.tbl";
    EXPECT_FALSE(files.Exists(probe));  // no folder
    fs::create_directories(Path("other"));
    EXPECT_FALSE(files.Exists(probe));
    WriteFile(Path("other/EpsFont.Tbl"), "x");
    EXPECT_TRUE(files.Exists(probe));
    EXPECT_TRUE(files.Exists(probe));
    fs::remove(Path("other/EpsFont.Tbl"));
    EXPECT_FALSE(files.Exists(probe));
    // NIVRA.INI names a program folder from the moment it is written.
    EXPECT_EQ("", files.NivraFolder());
    WriteNivra("C:\\prog");
    EXPECT_EQ("C:\\prog\\", files.NivraFolder());
    WriteNivra("C:\\program");
    EXPECT_EQ("C:\\program\\", files.NivraFolder());
}

// A host converts a job page by page, the home folder holding the job's
// page files and EPS files and the macro files in upper case (the
// converter asks for "epsmacro.dat"): the folder changes at every page,
// and is read once for all of them.
TEST_F(SetupFiles, PageByPageTheJobFolderIsReadOnce) {
    g_EpsEnv = EpsEnvironment();
    for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
        WriteFile(Path(std::string("job/") + name), std::string("%%") + name + "\r\n");
    WriteFile(Path("job/PITCH/EPSFONT.TBL"), "Mincho:_Ryumin-Light-90msp-RKSJ-H,MINCHO\r\n");
    for (int i = 0; i < 40; ++i)
        WriteFile(Path("job/P" + std::to_string(i) + ".utf"),
                  PageText("<HD PSIZE=210,297>\n<TA F=Mincho>\nT 25.4,25.4 A\n"));
    g_EpsEnv.SetEnvPath(FolderText(Path("job")).c_str(), Path("job/PITCH/EPSFONT.TBL").c_str());
    long reads = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::string page = Path("job/P" + std::to_string(i) + ".utf").string();
        const std::string eps = Path("job/P" + std::to_string(i) + ".eps").string();
        ASSERT_EQ(0, ConvertPageFiles(page.c_str(), eps.c_str(), "", 0, ""));
        EXPECT_NE(std::string::npos, ReadFile(eps).find("%%EPSMACRO.DAT\r\n%%EndProlog"));
        if (i == 0) reads = platform::FolderReadsForCaseMatching();
        EXPECT_EQ(reads, platform::FolderReadsForCaseMatching());
    }
}

// The font map of ReadTable is made again from a copy while the table, the
// pitch file and the spacing table are the same; a changed spacing table
// counts.
TEST_F(SetupFiles, PitchTableFollowsItsFiles) {
    CSetupFiles& files = g_EpsEnv.GetSetupFiles();
    const std::string table = Path("pitch/EPSFONT.TBL").string();
    const std::string pit = Path("pitch/psa.ptb").string();
    auto spaceWidth = [] {
        const CFontPitchEntry* e = g_FontMap.FindByAltName("_Ryumin-Light-83pv-RKSJ-H");
        return e ? static_cast<int>(e->m_Widths[0]) : -1;
    };
    // Without the spacing table ReadTable answers -2.
    EXPECT_EQ(-2, files.ReadPitchTable(table, pit, 257));
    EXPECT_EQ(0, spaceWidth());
    WriteFile(Path("pitch/spacepit.tbl"), "_Ryumin-Light-83pv-RKSJ-H,0.25\r\n");
    EXPECT_EQ(0, files.ReadPitchTable(table, pit, 257));
    EXPECT_EQ(32, spaceWidth());
    g_FontMap.Reset();
    EXPECT_EQ(0, files.ReadPitchTable(table, pit, 257));
    EXPECT_EQ(32, spaceWidth());
    ASSERT_NE(nullptr, g_FontMap.FindByKey("Mincho"));
    EXPECT_TRUE(g_FontMap.m_UsedFonts.empty());
    WriteFile(Path("pitch/spacepit.tbl"), "_Ryumin-Light-83pv-RKSJ-H,0.375\r\n");
    EXPECT_EQ(0, files.ReadPitchTable(table, pit, 257));
    EXPECT_EQ(48, spaceWidth());
    // Other flags are another table.
    EXPECT_EQ(0, files.ReadPitchTable(table, pit, 257 | 0x4));
    EXPECT_EQ(0, spaceWidth());
}

}  // namespace
