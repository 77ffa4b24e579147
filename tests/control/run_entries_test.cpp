// Whole runs through the exported entries.
#include <cups/cups.h>

#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "measure/pitch_table.h"
#include "orlath.h"
#include "orlath_dc.h"
#include "orlath_setters.h"
#include "pagefile/out_file_vusk.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// Fixtures live under the run folder of the ORLATH_TEST_DATA directory.
std::string Fixture(const char* name)
{
    return std::string(ORLATH_TEST_DATA) + "/run/" + name;
}

class RunEntriesTest : public runtest::InTempDir {
protected:
    // The entries leave global state behind, so each test ends with ResetAllValue and a zero page
    // size.
    void TearDown() override
    {
        ResetAllValue();
        g_dPageSize[0] = g_dPageSize[1] = 0.0;
        runtest::InTempDir::TearDown();
    }
    // The definition is copied into a string of its own because OrlathMain takes a non-const
    // char*.
    static int Main(const std::string& def, const char* data = "", const char* option = "")
    {
        std::string d = def;
        return OrlathMain(d.data(), const_cast<char*>(data), const_cast<char*>(option));
    }
    // Only regular files count, so the check covers page files and logs.
    size_t FilesHere() const
    {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(m_dir)) n += e.is_regular_file();
        return n;
    }
};

TEST_F(RunEntriesTest, DefinitionOnlyRunReadsAndReturnsZero)
{
    EXPECT_EQ(Main(Fixture("noitems.def")), 0);
    EXPECT_EQ(g_pRootPage, nullptr);
    EXPECT_EQ(FilesHere(), 0u);   // no page file, no log
}

// A single argument makes ProcessMain return -1 before any page is built.
TEST_F(RunEntriesTest, TooFewArgumentsEndBeforeAnyPage)
{
    char* argv[] = {const_cast<char*>("")};
    EXPECT_EQ(ProcessMain(1, argv, nullptr, 0), -1);
    EXPECT_EQ(g_pRootPage, nullptr);
    EXPECT_EQ(FilesHere(), 0u);
}

TEST_F(RunEntriesTest, MissingDefinitionIsAnOpenErrorAndCleansUp)
{
    // The preview mode is set by hand; the reset after the failed open must clear it even though
    // the run returns -1110.
    g_PrgMode.m_nPreviewMode = 7;   // a run mode the clean-up resets
    EXPECT_EQ(Main("nowhere.def"), -1110);
    EXPECT_EQ(g_pRootPage, nullptr);
    EXPECT_EQ(g_PrgMode.m_nPreviewMode, 0);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] 定義 / FileName:nowhere.def\r\n"));
}

// The run returns -1200, logs the object error with a "(null)" name and writes no page.
TEST_F(RunEntriesTest, PageWithoutBlockReferenceIsRefused)
{
    EXPECT_EQ(Main(Fixture("no_blockref.def")), -1200);
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              "[Object Error] ObjectName:(null) / Type:0101 / FunctionName:SetDefPtr / ErrorNo:0\r\n");
    EXPECT_FALSE(fs::exists("P001.utf"));
}

TEST_F(RunEntriesTest, CleanupKeepsWhatOutlivesARun)
{
    VuskSetFilePath("", "", "", "", "", "");
    SetDqvMode(1);
    SetNoLimit(0x11);
    SetKaihiMode(3);
    SetLFChar("|");
    ChkLastChar();
    SetTrgComItem("T", 0, 0, 0, 0, 0, 0, 0);
    SetJidoriFile(const_cast<char*>("j.ini"));
    SetPrePostCom("pre", "post");
    SetItemMode(3, "info.dat");
    SetNewTbl(1, const_cast<char*>("TBL"));
    SetPageSize(100, 200);
    // The fixture's HEADER sets ERRMODE=1000, which is checked below as a kept value.
    EXPECT_EQ(Main(Fixture("noitems.def"), "data.csv", "E"), 0);

    // Reset by the clean-up: the run's HEADER values, data file, options
    // and the host's run modes.
    EXPECT_EQ(g_PrgMode.m_cDqvMode, 0);
    EXPECT_EQ(g_PrgMode.m_nNoLimit, 0);
    EXPECT_EQ(g_PrgMode.m_nKaihiMode, 0);
    EXPECT_EQ(g_PrgMode.m_nLFCharSet, 0);
    EXPECT_EQ(g_PrgMode.m_nChkLastChar, 0);
    EXPECT_EQ(g_PrgMode.m_pTrgComItem, nullptr);
    EXPECT_EQ(g_PrgMode.m_pszListFile, "");
    EXPECT_EQ(g_PrgMode.m_pszDataFile, "");
    EXPECT_EQ(g_PrgMode.m_cOption, 0);
    EXPECT_EQ(g_PrgMode.m_cTPos, 0);
    EXPECT_EQ(g_PrgMode.m_nNoItems, 0);
    // The dictionary, the units, the folder mode and the control texts
    // belong to the run's definition.
    EXPECT_EQ(g_PrgMode.m_strDictFile, "");
    EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, 'M');
    EXPECT_EQ(g_PrgMode.m_cMkDirMode, 0);
    EXPECT_EQ(g_PrgMode.m_strCtrlChar, "");
    // Kept: folders, the host's jidori file, pre/post texts, item mode,
    // table, page size, ERRMODE.
    EXPECT_EQ(g_PrgMode.m_nSetFilePath, 1);
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "j.ini");
    EXPECT_EQ(g_PrgMode.m_strPreCom, "pre");
    EXPECT_EQ(g_PrgMode.m_nItemMode, 3);
    EXPECT_EQ(g_PrgMode.m_pszItemModeName, "info.dat");
    // SetNewTbl(1, ...) is stored as type 2. The test at 825 shows argument 0 stored as 1.
    EXPECT_EQ(g_PrgMode.m_nTblType, 2);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "TBL");
    EXPECT_EQ(g_dPageSize[1], 200.0);
    EXPECT_EQ(g_ErrLog.m_nErrMode, 1000);

    // A second run without HEADER sees the same.
    WriteFile("plain.def", "<PAGEDEF\r\nNOITEMS=1\r\n>\r\n");
    // A definition without HEADER leaves the kept values alone.
    EXPECT_EQ(Main("plain.def"), 0);
    EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, 'M');
    EXPECT_EQ(g_ErrLog.m_nErrMode, 1000);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "TBL");

    // ResetAllValue clears the folder-path mode, the item mode and the table, but not the pre text
    // or the jidori file.
    ResetAllValue();
    EXPECT_EQ(g_PrgMode.m_nSetFilePath, 0);
    EXPECT_EQ(g_PrgMode.m_nItemMode, 0);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "");
    EXPECT_EQ(g_PrgMode.m_strPreCom, "pre");   // held through ResetAllValue
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "j.ini");
}

// Both added HEADER lines are read after the definition in row order, so A2's ERRMODE=1 wins over
// A1's 2 and the fixture's 1000. ResetChgInfo keeps them out of later tests.
TEST_F(RunEntriesTest, AddedLinesFollowTheDefinition)
{
    SetChgInfoStr("A1", "ADDITEM", "<HEADER\r\nERRMODE=2\r\nTPOS=TL\r\n>");
    SetChgInfoStr("A2", "ADDITEM", "<HEADER\r\nERRMODE=1\r\n>");
    EXPECT_EQ(Main(Fixture("noitems.def")), 0);
    ResetChgInfo();
    // The definition said ERRMODE=1000 (which outlives the run); the added
    // lines came after it, in the order of their rows.
    EXPECT_EQ(g_ErrLog.m_nErrMode, 1);
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(RunEntriesTest, DqvRunLogsExecutionErrorsForLaterRuns)
{
    std::string def = Fixture("no_blockref.def");
    char* names[] = {const_cast<char*>("N1")};
    // The run fails on the missing block reference, while the names and the fixed output name
    // given to it are freed by the clean-up.
    DqvVuskMain(def.data(), const_cast<char*>(""), "fixed.utf", 1, names, 0, 0,
                const_cast<char*>(""));
    EXPECT_EQ(g_ErrLog.m_nErrMode, 1000);
    EXPECT_EQ(g_PrgMode.m_pszNames.size(), 0u);   // freed by the clean-up
    EXPECT_EQ(g_PrgMode.m_pszFixOutName, "");
    // ERRMODE is set back to 0 by hand, because 1000 would change how later tests answer.
    g_ErrLog.m_nErrMode = 0;
}

TEST_F(RunEntriesTest, PreviewUsesTheDefaultPrinterOnce)
{
    std::string def = Fixture("noitems.def");
    SetPrinterPreviewMode(1);
    // No printer, whatever the machine's CUPS has: CUPS is asked at a
    // server that is not there while the test runs.
    struct NoCupsServer {
        // CUPS is pointed at a socket that does not exist, and the destructor restores the default
        // server when the test ends.
        NoCupsServer() { cupsSetServer("/nonexistent/orlath-test/cups.sock"); }
        ~NoCupsServer() { cupsSetServer(nullptr); }
    } noServer;
    // The first run finds no default printer, returns -9 and leaves the preview mode at 2. The
    // second run returns 0 and clears the mode, so the printer is asked only once.
    EXPECT_EQ(OrlathMain4(def.data(), const_cast<char*>(""), const_cast<char*>(""), 0, nullptr,
                          nullptr, ""),
              -9);
    EXPECT_EQ(g_PrgMode.m_nPreviewMode, 2);
    EXPECT_EQ(OrlathMain4(def.data(), const_cast<char*>(""), const_cast<char*>(""), 0, nullptr,
                          nullptr, ""),
              0);
    EXPECT_EQ(g_PrgMode.m_nPreviewMode, 0);
}

TEST_F(RunEntriesTest, TableOfTypeElevenIsNotStored)
{
    std::string def = Fixture("noitems.def");
    SetNewTbl(0, const_cast<char*>("HOST"));
    // With type 11 the name "OTHER" is not stored. The host's "HOST" stays, with SetNewTbl(0)
    // stored as type 1.
    EXPECT_EQ(OrlathMain4(def.data(), const_cast<char*>(""), const_cast<char*>(""), 11, nullptr,
                          nullptr, "OTHER"),
              0);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "HOST");
    EXPECT_EQ(g_PrgMode.m_nTblType, 1);
}

TEST_F(RunEntriesTest, LowResolutionMarkBelongsToTheRun)
{
    std::string def = Fixture("noitems.def");
    auto run = [&](int type, HDC dc) {
        return OrlathMain4(def.data(), const_cast<char*>(""), const_cast<char*>(""), type, dc,
                           nullptr, "");
    };
    // The two contexts are 72 and 300 dots per inch, so one coarse and one fine context are both
    // tried.
    HDC coarse = OrlathCreateDC(72, 72);
    HDC fine = OrlathCreateDC(300, 300);
    // The clean-up forgets the context, the font type and the mark set
    // from the context: every run decides it from its own context (the
    // positions it changes: LoadRunsPage).
    for (auto [type, dc] : {std::pair{11, coarse}, std::pair{0, coarse}, std::pair{1, fine}}) {
        EXPECT_EQ(run(type, dc), 0);
        EXPECT_EQ(g_PTbl.GetDC(), nullptr);
        EXPECT_EQ(g_PTbl.GetFontType(), 0);
        EXPECT_EQ(g_PrgMode.m_nLowRes, 0);
    }
    OrlathDeleteDC(coarse);
    OrlathDeleteDC(fine);
}

TEST_F(RunEntriesTest, DrawBoxOfARunWithoutText)
{
    std::string def = Fixture("noitems.def");
    double box[4] = {1, 2, 3, 4};
    // A run with no text overwrites the box: 9999999999.9 in its first two values and 0 in its
    // last two.
    EXPECT_EQ(OrlathMain3(def.data(), const_cast<char*>(""), const_cast<char*>(""), 0, nullptr,
                          box, 0),
              0);
    EXPECT_DOUBLE_EQ(box[0], 9999999999.9);
    EXPECT_DOUBLE_EQ(box[1], 9999999999.9);
    EXPECT_DOUBLE_EQ(box[2], 0.0);
    EXPECT_DOUBLE_EQ(box[3], 0.0);
}

TEST_F(RunEntriesTest, ItemModeNeedsADefinition)
{
    // A null definition gives -1 and a missing ini gives -100. VuskMain before any root page
    // exists gives -1.
    EXPECT_EQ(VuskInit(nullptr, nullptr, 1), -1);
    EXPECT_EQ(VuskInit(const_cast<char*>("missing-xyz.ini"), nullptr, 1), -100);
    EXPECT_EQ(VuskMain(nullptr, 0, 1), -1);   // no root page
    std::string def = Fixture("noitems.def");
    // With a definition, the root page is built and the mode is stored. VuskEnd frees the page
    // again.
    EXPECT_EQ(VuskInit(nullptr, def.data(), 2), 0);
    EXPECT_NE(g_pRootPage, nullptr);
    EXPECT_EQ(g_PrgMode.m_cVuskMode, 2);
    VuskEnd();
    EXPECT_EQ(g_pRootPage, nullptr);
}

}  // namespace
