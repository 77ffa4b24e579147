// What every conversion call reads before its first page (font table,
// pitch table, macro files, the probes for "epsfont.tbl", NIVRA.INI) is
// read once and kept while the files stay the same: a host converting a
// job page by page pays for it once. A changed file, a file that appears
// or goes, or another name is read again, and the EPS files come out as if
// everything had been read anew.
#include <gtest/gtest.h>

#include <functional>

#include "body_run.h"
#include "conversion.h"
#include "orlath_font.h"
#include "platform/folder_index.h"
#include "platform/path_notes.h"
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

// Between two calls of one process a set-up file that changes (to bytes
// of the same size under its old modification time, too) or goes is
// noticed by the second call: its EPS file is the one the files give when
// everything is read anew, and a file gone gets its code and its message.
// Put back, the file gives the first EPS file again.
TEST_F(SetupFiles, ASetupFileChangedOrGoneBetweenTwoCallsIsNoticed) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        int code;
    };
    const Case cases[] = {
        {"macro/EPSMACRO.DAT", "macro1", "macroA", -2101}, {"macro/EPSMCR2.DAT", "macro2", "macroB", -2102},
        {"macro/EPSMCR3.DAT", "macro3", "macroC", -2103},  {"macro/EPSMCR4.DAT", "macro4", "macroD", -2104},
        {"pitch/EPSFONT.TBL", "Light", "Xight", -2105},
    };
    const std::string first = Convert();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = Path(c.file);
        const std::string bytes = ReadFile(file);
        const auto modified = fs::last_write_time(file);
        std::string changed = bytes;
        changed.replace(changed.find(c.from), std::string(c.from).size(), c.to);
        WriteFile(file, changed);
        fs::last_write_time(file, modified);
        const std::string eps = Convert();
        EXPECT_NE(std::string::npos, eps.find(c.to)) << eps;
        g_EpsEnv.GetSetupFiles().Clear();
        g_EpsEnv.GetPrologue().Forget();
        EXPECT_EQ(Convert(), eps);

        fs::remove(file);
        Messages().clear();
        Convert(c.code);
        ASSERT_EQ(1u, Messages().size());
        EXPECT_EQ(file.string(), fs::path(Messages()[0].text).lexically_normal().string());

        WriteFile(file, bytes);
        EXPECT_EQ(first, Convert());
    }
}

// While nothing a call's set-up rests on changes, a call asks the file
// system nothing about it: the kernel's notes say so. Files coming and
// going beside the set-up files (the job's own) change nothing.
TEST_F(SetupFiles, ACallAsksNothingWhileNothingChanged) {
    {
        platform::PathNotes notes;
        if (!notes.Watch(Path("macro").string())) GTEST_SKIP() << "no trusted notes of file changes here";
    }
    const std::string first = Convert();
    const long asks = g_EpsEnv.GetSetupFiles().AskCount();
    WriteFile(Path("macro/P0001.eps"), "%!PS\r\n");
    WriteFile(Path("pitch/P0001.utf"), "<HD PSIZE=210,297>\r\n");
    EXPECT_EQ(first, Convert());
    EXPECT_EQ(first, Convert());
    EXPECT_EQ(asks, g_EpsEnv.GetSetupFiles().AskCount());
    // A change counts at once.
    WriteFile(Path("macro/EPSMCR4.DAT"), "%%macro4, second edition\r\n");
    EXPECT_NE(std::string::npos, Convert().find("%%macro4, second edition\r\n%%EndSetup")) ;
    EXPECT_LT(asks, g_EpsEnv.GetSetupFiles().AskCount());
}

// The set-up part of the header, formed once and kept, is the one formed
// anew whatever changes from page to page: the same page again, the page
// size and the paper of the settings, the rotation, the fonts used, a
// downloadable font, the macro folder, the title.
TEST_F(SetupFiles, TheKeptPrologueIsTheOneFormedAnew) {
    WriteFile(Path("pitch/EPSFONT.TBL"),
              "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\nGothic:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n");
    WriteFile(Path("macro/EPSMCR2.DAT"), "%%macro2\r\n[fonts]\r\n");
    WriteFile(Path("gothic.utf"), PageText("<HD PSIZE=210,297>\n<TA F=Gothic>\nT 25.4,25.4 B\n"));
    auto convert = [&](const char* page, int rotation) {
        EXPECT_EQ(0, ConvertPageFiles(Path(page).c_str(), Path("out.eps").c_str(), "", rotation, ""));
        return ReadFile(Path("out.eps"));
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* page;
        int rotation;
    };
    const Step steps[] = {
        {"the first page", [] {}, "page.utf", 0},
        {"the same page again", [] {}, "page.utf", 0},
        {"another page size", [] { g_EpsEnv.SetPageSize(257, 364); }, "page.utf", 0},
        {"another paper", [] { g_EpsEnv.SetPaperName("A3"); }, "page.utf", 0},
        {"a quarter turn", [] {}, "page.utf", 3},
        {"another font used", [] {}, "gothic.utf", 0},
        {"a downloadable font",
         [&] { WriteFile(Path("fon/GothicBBB-Medium-83pv-RKSJ-H.fon"), "%gothic font\r\n"); }, "gothic.utf", 0},
        {"another macro folder",
         [&] {
             fs::copy(Path("macro"), Path("macro2"));
             WriteFile(Path("macro2/EPSMACRO.DAT"), "%%macro1 of macro2\r\n");
             g_EpsEnv.SetFilePaths(FolderText(Path("macro2")).c_str(), FolderText(Path("pitch")).c_str());
         },
         "gothic.utf", 0},
        {"a title", [] { g_EpsEnv.SetTitle("Listing"); }, "gothic.utf", 0},
    };
    std::string previous;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::string kept = convert(step.page, step.rotation);
        g_EpsEnv.GetPrologue().Forget();
        EXPECT_EQ(convert(step.page, step.rotation), kept);
        if (std::string(step.what) != "the same page again") EXPECT_NE(previous, kept);
        else EXPECT_EQ(previous, kept);
        previous = kept;
    }
}

}  // namespace
