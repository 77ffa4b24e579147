// The host's setters seen from the runs that follow them: what each stores,
// where the folders send the files, and which values a second run still
// sees.
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "measure/pitch_table.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;

namespace {

class SettersTest : public runtest::InTempDir {
protected:
    void TearDown() override
    {
        ResetSetItemMode();
        ResetAllValue();
        runtest::InTempDir::TearDown();
    }
    // A run whose definition cannot be opened: one error line, result -1110.
    static int FailingRun()
    {
        return OrlathMain(const_cast<char*>("missing.def"), const_cast<char*>(""),
                          const_cast<char*>(""));
    }
};

TEST_F(SettersTest, FolderTextsGetOneSeparator)
{
    EXPECT_EQ(VuskSetFilePath("C:\\def", "C:", "", "tbl\\", "C:\\log\\", "jid"), 0);
    EXPECT_EQ(g_PrgMode.m_nSetFilePath, 1);
    EXPECT_EQ(g_PrgMode.m_strDefDir, "C:\\def\\");
    EXPECT_EQ(g_PrgMode.m_strTmbDir, "C:");
    EXPECT_EQ(g_PrgMode.m_strOutDir, "");
    EXPECT_EQ(g_PrgMode.m_strTblDir, "tbl\\");
    EXPECT_EQ(g_PrgMode.m_strLogDir, "C:\\log\\");
    EXPECT_EQ(g_PrgMode.m_strJidoriDir, "jid\\");
}

// The log folder holds the error log of every run until ResetAllValue
// switches the folders off; the folder texts stay.
TEST_F(SettersTest, LogFolderServesEveryRunUntilResetAllValue)
{
    fs::create_directory("logs");
    VuskSetFilePath("", "", "", "", "logs", "");
    const std::string line = Cp932("[Open Error] 定義 / FileName:missing.def\r\n");
    EXPECT_EQ(FailingRun(), -1110);
    EXPECT_EQ(ReadFile("logs/ERR_u.LOG"), line);
    fs::remove("logs/ERR_u.LOG");
    EXPECT_EQ(FailingRun(), -1110);   // second run, no setter call in between
    EXPECT_EQ(ReadFile("logs/ERR_u.LOG"), line);
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));

    ResetAllValue();
    EXPECT_EQ(g_PrgMode.m_strLogDir, "logs\\");
    EXPECT_EQ(FailingRun(), -1110);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), line);
}

// NotWriteErr silences every later run of the load; the results still
// carry the error.
TEST_F(SettersTest, SilenceLastsForEveryLaterRun)
{
    EXPECT_EQ(NotWriteErr(), 0);
    EXPECT_EQ(FailingRun(), -1110);
    EXPECT_EQ(FailingRun(), -1110);
    ResetAllValue();
    EXPECT_EQ(FailingRun(), -1110);
    EXPECT_TRUE(fs::is_empty(m_dir));   // no log file of any kind
}

TEST_F(SettersTest, RunModesAreGoneAfterOneRun)
{
    EXPECT_EQ(SetDqvMode(1), 1);
    EXPECT_EQ(SetPrinterPreviewMode(3), 3);
    EXPECT_EQ(SetFennicMode(0x12345), 0);
    EXPECT_EQ(NotSetEpsPath(0x10002), 0);
    EXPECT_EQ(SetNotReadin(0x10002), 0);
    EXPECT_EQ(SetNoLimit(0x111), 0);
    EXPECT_EQ(ChkLastChar(), 1);
    // Values as the settings keep them: 16 or 8 bits where they are narrow.
    EXPECT_EQ(g_PrgMode.m_nFennicMode, 0x2345);
    EXPECT_EQ(g_PrgMode.m_nNotSetEpsPath, 2);
    EXPECT_EQ(g_PrgMode.m_nNotReadin, 0x10002);
    EXPECT_EQ(g_PrgMode.m_nNoLimit, 0x11);

    FailingRun();
    EXPECT_EQ(g_PrgMode.m_cDqvMode, 0);
    EXPECT_EQ(g_PrgMode.m_nPreviewMode, 0);
    EXPECT_EQ(g_PrgMode.m_nFennicMode, 0);
    EXPECT_EQ(g_PrgMode.m_nNotSetEpsPath, 0);
    EXPECT_EQ(g_PrgMode.m_nNotReadin, 0);
    EXPECT_EQ(g_PrgMode.m_nNoLimit, 0);
    EXPECT_EQ(g_PrgMode.m_nChkLastChar, 0);
}

TEST_F(SettersTest, ItemModeAndTable)
{
    SetItemMode(1, "first.dat");
    SetItemMode(3, "");
    EXPECT_EQ(g_PrgMode.m_nItemMode, 3);
    EXPECT_EQ(g_PrgMode.m_pszItemModeName, "first.dat");
    SetItemMode(0x10004, nullptr);
    EXPECT_EQ(g_PrgMode.m_nItemMode, 4);
    EXPECT_EQ(g_PrgMode.m_pszItemModeName, "first.dat");

    EXPECT_EQ(SetNewTbl(1, const_cast<char*>("A")), 0);
    EXPECT_EQ(SetNewTbl(1, const_cast<char*>("A")), 0);
    EXPECT_EQ(g_PrgMode.m_nTblType, 2);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "A");
    EXPECT_EQ(SetNewTbl(5, const_cast<char*>("B")), 0);
    EXPECT_EQ(g_PrgMode.m_nTblType, 2);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "A");

    FailingRun();   // both survive a run
    EXPECT_EQ(g_PrgMode.m_nItemMode, 4);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "A");
    ResetAllValue();
    EXPECT_EQ(g_PrgMode.m_nItemMode, 0);
    EXPECT_EQ(g_PrgMode.m_pszItemModeName, "");
    EXPECT_EQ(g_PrgMode.m_nTblType, 0);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "");
}

TEST_F(SettersTest, HostArrayOfItemInformation)
{
    alignas(8) unsigned char records[3 * 128] = {};
    SInfoVal* vals = reinterpret_cast<SInfoVal*>(records);
    EXPECT_EQ(SetItemMode2(vals, 3), 0);
    EXPECT_EQ(g_PrgMode.m_nItemMode, 99);
    EXPECT_EQ(g_PrgMode.m_pInfoVal, vals);
    EXPECT_EQ(g_PrgMode.m_nInfoVal, 3);
    // No page file is opened while the switch is on.
    EXPECT_EQ(g_OutFile.OpenWrite("page.utf"), CBufFileVusk::kNoOutputOpen);
    EXPECT_FALSE(fs::exists("page.utf"));

    ResetAllValue();   // clears the mode only
    EXPECT_EQ(g_PrgMode.m_nItemMode, 0);
    EXPECT_EQ(g_PrgMode.m_pInfoVal, vals);

    EXPECT_EQ(ResetSetItemMode(), 0);
    EXPECT_EQ(g_PrgMode.m_pInfoVal, nullptr);
    EXPECT_EQ(g_PrgMode.m_nInfoVal, 0);
    EXPECT_NE(g_OutFile.OpenWrite("page.utf"), CBufFileVusk::kNoOutputOpen);
    g_OutFile.Close();
    EXPECT_TRUE(fs::exists("page.utf"));
}

TEST_F(SettersTest, HeldTextsAndLoadLongPageSize)
{
    SetJidoriFile(const_cast<char*>("jidori.ini"));
    SetPrePostCom("<pre>", nullptr);
    SetPageSize(182.0, 257.0);
    EXPECT_EQ(SetEdiTables(nullptr, "x", "y"), 0);
    FailingRun();
    ResetAllValue();
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "jidori.ini");
    EXPECT_EQ(g_PrgMode.m_strPreCom, "<pre>");
    EXPECT_EQ(g_PrgMode.m_strPostCom, "");
    EXPECT_EQ(g_dPageSize[0], 182.0);
    EXPECT_EQ(g_dPageSize[1], 257.0);
    SetPageSize(0.0, 0.0);
}

}  // namespace

namespace {

TEST_F(SettersTest, PitchFilesOfTheHostLastOneRun)
{
    EXPECT_EQ(SetPitInfo(const_cast<char*>("font.tbl"), const_cast<char*>("kana.pit"),
                         const_cast<char*>("ascii.pit"), 0.5),
              0);
    ASSERT_STREQ(g_PTbl.FontTableFile().c_str(), "font.tbl");
    EXPECT_STREQ(g_PTbl.KanaPitchFile(0).c_str(), "kana.pit");
    EXPECT_DOUBLE_EQ(g_PTbl.GetAddend(), 0.5);
    // Once a font table is named, a second call in the same run changes nothing.
    SetPitInfo(const_cast<char*>("other.tbl"), nullptr, nullptr, 0.0);
    EXPECT_STREQ(g_PTbl.FontTableFile().c_str(), "font.tbl");

    EXPECT_EQ(ResetPitInfo(), 0);
    EXPECT_EQ(g_PTbl.FontTableFile().c_str(), nullptr);
    SetPitInfo(const_cast<char*>("other.tbl"), nullptr, nullptr, 0.0);
    EXPECT_STREQ(g_PTbl.FontTableFile().c_str(), "other.tbl");

    // The clean-up of a run forgets them.
    FailingRun();
    EXPECT_EQ(g_PTbl.FontTableFile().c_str(), nullptr);
}

}  // namespace
