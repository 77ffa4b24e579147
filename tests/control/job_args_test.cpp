#include <filesystem>

#include "control/job_args.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

class JobArgsTest : public runtest::InTempDir {
protected:
    int Args(std::vector<const char*> args, std::string& def)
    {
        std::vector<char*> argv;
        for (const char* a : args) argv.push_back(const_cast<char*>(a));
        return ReadArgs(static_cast<int>(argv.size()), argv.data(), def);
    }
};

TEST_F(JobArgsTest, DirectArguments)
{
    std::string def;
    EXPECT_EQ(Args({""}, def), -1);
    WriteFile("stop.txt", "x");
    EXPECT_EQ(Args({"", "a.def  ", "data.csv", "E", "stop.txt"}, def), 0);
    EXPECT_EQ(def, "a.def");
    EXPECT_EQ(g_PrgMode.m_pszDataFile, "data.csv");
    EXPECT_EQ(g_PrgMode.m_cOption, 0x05);
    EXPECT_EQ(g_ErrLog.m_strStopFile, "stop.txt");
    EXPECT_FALSE(fs::exists("stop.txt"));

    struct Case { const char* option; unsigned char bits; } cases[] = {
        {"e", 0x01}, {"E", 0x05}, {"D", 0x10}, {"d", 0x10}, {"x", 0x00}, {"", 0x00},
    };
    for (const Case& c : cases) {
        g_PrgMode.m_cOption = 0;
        EXPECT_EQ(Args({"", "a.def", "", c.option}, def), 0);
        EXPECT_EQ(g_PrgMode.m_cOption, c.bits) << c.option;
    }
}

TEST_F(JobArgsTest, JobIniIsRecognisedByItsEnding)
{
    WriteFile("JOB.INI", "LOFFILE=upper.def\r\n");
    WriteFile("job.Ini", "LOFFILE=mixed.def\r\n");
    fs::create_directory("jobs");
    WriteFile("jobs/a.ini", "LOFFILE=folder.def\r\n");
    struct Case { const char* arg; const char* def; } cases[] = {
        {"JOB.INI", "upper.def"}, {"job.Ini", "mixed.def"}, {"jobs\\a.ini", "folder.def"},
        {"a.ini.bak", "a.ini.bak"},
    };
    for (const Case& c : cases) {
        std::string def;
        EXPECT_EQ(Args({"", c.arg}, def), 0) << c.arg;
        EXPECT_EQ(def, c.def) << c.arg;
    }
}

TEST_F(JobArgsTest, JobIniValues)
{
    WriteFile("run.ini",
              "[JOB]\r\n  LOFFILE = layout.def  \r\nDATAFILE=rec.csv\r\nMIDALL=list.txt\r\n"
              "BMP=C:\\bmp\r\nCNTLFILE=ctl\r\nWAIT=0\r\nSTARTTIME=9:05\r\nDATAFILE=last.csv\r\n"
              "lowercase=x\r\nNOEQUALS\r\n");
    std::string def;
    EXPECT_EQ(Args({"", "run.ini", "ignored.csv", "E"}, def), 0);
    EXPECT_EQ(def, "layout.def");
    EXPECT_EQ(g_PrgMode.m_pszDataFile, "last.csv");
    EXPECT_EQ(g_PrgMode.m_pszListFile, "list.txt");
    EXPECT_EQ(g_PrgMode.m_pszBmp, "C:\\bmp");
    EXPECT_EQ(g_PrgMode.m_pszCntlFile, "ctl");
    EXPECT_EQ(g_PrgMode.m_pszStartTime, "9:05");
    EXPECT_EQ(g_PrgMode.m_cOption, 0);   // the other arguments are not looked at
    EXPECT_FALSE(fs::exists("CHKTIME.LOG"));   // WAIT 0 starts at once
}

TEST_F(JobArgsTest, MissingJobIniIsAnOpenError)
{
    std::string def;
    EXPECT_EQ(Args({"", "nowhere-xyz.ini"}, def), -100);
    EXPECT_EQ(Args({"", "sub\\nowhere.ini"}, def), -100);
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              Cp932("[Open Error] INIファイル: / FileName:nowhere-xyz.ini\r\n"
                    "[Open Error] INIファイル: / FileName:sub\\nowhere.ini\r\n"));
}

TEST_F(JobArgsTest, ControlFileEndsTheWait)
{
    WriteFile("ctl", "ENDX");
    WaitStartTime("ctl", 1);   // no STARTTIME: the window is open
    EXPECT_EQ(ReadFile("CHKTIME.LOG"), "");
    WaitStartTime("", 1);      // no control file: nothing at all
}

}  // namespace

namespace {

TEST_F(JobArgsTest, PhotoFoldersAreSearchedInFileOrder)
{
    fs::create_directories("img/b");
    fs::create_directories("img/c");
    WriteFile("img/c/p.jpg", "JPG");
    WriteFile("dirs.txt", "a\r\n\r\nb\r\nc\r\n");
    WriteFile("run.ini", "LOFFILE=x.def\r\nPHSUBDIR=dirs.txt\r\n");
    std::string def;
    EXPECT_EQ(Args({"", "run.ini"}, def), 0);
    ASSERT_NE(g_PrgMode.m_pPhSubDir, nullptr);
    EXPECT_EQ(*g_PrgMode.m_pPhSubDir->SearchVal("0"), "a");
    EXPECT_EQ(*g_PrgMode.m_pPhSubDir->SearchVal("2"), "c");

    std::string path;
    EXPECT_EQ(g_PrgMode.SearchPhFile("img/", "p.jpg", path), 0);
    EXPECT_EQ(path, "img/c\\p.jpg");
    EXPECT_EQ(g_PrgMode.SearchPhFile("img/", "q.jpg", path), -1);
    WriteFile("img/q.jpg", "JPG");
    EXPECT_EQ(g_PrgMode.SearchPhFile("img/", "q.jpg", path), 0);
    EXPECT_EQ(path, "img/q.jpg");
    g_PrgMode.Reset();
    EXPECT_EQ(g_PrgMode.m_pPhSubDir, nullptr);
    EXPECT_EQ(g_PrgMode.SearchPhFile("img/", "p.jpg", path), -1);
}

TEST_F(JobArgsTest, MissingPhotoFolderListIsOnlyNoted)
{
    WriteFile("run.ini", "LOFFILE=x.def\r\nPHSUBDIR=none.txt\r\nWAIT=5\r\nCNTLFILE=ctl\r\n");
    std::string def;
    EXPECT_EQ(Args({"", "run.ini"}, def), 0);   // and no wait
    EXPECT_EQ(def, "x.def");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] DIRファイル: / FileName:none.txt\r\n"));
}

}  // namespace
