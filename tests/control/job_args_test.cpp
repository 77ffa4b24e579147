#include <cstdlib>
#include <filesystem>
#include <functional>

#include "control/job_args.h"
#include "control/run_state.h"
#include "orlath.h"
#include "platform/wait_clock.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// A clock that only moves when the wait sleeps: a wait of a day takes no
// time. onSleep runs after every sleep (a test can write the control file
// there).
class FakeClock : public platform::WaitClock {
public:
    uint64_t tick = 1000;
    uint64_t dayMs = 0;        // local time of day in milliseconds
    int sleeps = 0;
    std::function<void(FakeClock&)> onSleep;

    void SetTime(int h, int m, int s = 0) { dayMs = ((h * 60 + m) * 60 + s) * 1000ull; }
    uint64_t TickCount64() override { return tick; }
    platform::LocalTime Now() override
    {
        uint64_t ms = dayMs % 86400000ull;
        return platform::LocalTime{2026, 12, 1, 14, static_cast<int>(ms / 3600000),
                                   static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                                   static_cast<int>(ms % 1000)};
    }
    void Sleep(unsigned ms) override
    {
        tick += ms;
        dayMs += ms;
        ++sleeps;
        if (onSleep) onSleep(*this);
    }
};

class JobArgsTest : public runtest::InTempDir {
protected:
    void SetUp() override
    {
        runtest::InTempDir::SetUp();
        m_previous = platform::InstallWaitClock(&m_clock);
    }
    void TearDown() override
    {
        platform::InstallWaitClock(m_previous);
        runtest::InTempDir::TearDown();
    }
    FakeClock m_clock;
    platform::WaitClock* m_previous = nullptr;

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

// A folder list that cannot be read is noted at level 90; the start wait
// that the job INI asks for still takes place.
TEST_F(JobArgsTest, MissingPhotoFolderListIsOnlyNotedAndTheWaitStillHappens)
{
    WriteFile("run.ini", "LOFFILE=x.def\r\nPHSUBDIR=none.txt\r\nWAIT=5\r\nCNTLFILE=ctl\r\n");
    m_clock.onSleep = [](FakeClock&) { WriteFile("ctl", "END"); };
    std::string def;
    EXPECT_EQ(Args({"", "run.ini"}, def), 0);
    EXPECT_EQ(def, "x.def");
    EXPECT_EQ(g_PrgMode.m_pPhSubDir, nullptr);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] DIRファイル: / FileName:none.txt\r\n"));
    EXPECT_EQ(ReadFile("CHKTIME.LOG"), "301000:301000\r\n");   // one pause of 5 minutes
}

}  // namespace

namespace {

// How long the start wait keeps a job from starting, for STARTTIME values
// and the local time at which the job starts. The control file already
// says END, so the wait ends as soon as the window opens.
TEST_F(JobArgsTest, StartTimeWindow)
{
    struct Case {
        const char* startTime;
        int h, m, s;
        uint64_t waitMs;
    } cases[] = {
        {"13:30", 13, 30, 0, 0},
        {"13:30", 13, 59, 59, 0},
        {"13:30", 13, 29, 0, 60000},                  // one minute early
        {"13:30", 13, 29, 30, 30000},                 // to the next whole minute
        {"13:30", 14, 10, 0, (23 * 60 + 20) * 60000ull},   // the next day
        {"09:05", 8, 0, 0, 65 * 60000ull},
        {"9:05", 9, 4, 0, 60000},
        {"9", 8, 30, 0, 30 * 60000ull},               // an hour alone: minute 0
        {"9", 9, 59, 0, 0},
        {"", 3, 0, 0, 0},                             // no STARTTIME
        // Texts that name no time of day never open a window: no wait.
        {"25:00", 3, 0, 0, 0},
        {"9:60", 3, 0, 0, 0},
        {"9:", 3, 0, 0, 0},
        {"abc", 3, 0, 0, 0},
        {"-1:00", 3, 0, 0, 0},
    };
    WriteFile("ctl", "END");
    for (const Case& c : cases) {
        g_PrgMode.m_pszStartTime = c.startTime;
        m_clock.SetTime(c.h, c.m, c.s);
        uint64_t before = m_clock.tick;
        EXPECT_EQ(WaitStartTime("ctl", 1), 0);
        EXPECT_EQ(m_clock.tick - before, c.waitMs) << c.startTime << " at " << c.h << ":" << c.m;
        EXPECT_EQ(ReadFile("CHKTIME.LOG"), "") << c.startTime;   // no pause of the control loop
    }
}

TEST_F(JobArgsTest, ControlFileIsLookedAtOncePerPause)
{
    // The control file appears after the third pause of 2 minutes.
    m_clock.onSleep = [](FakeClock& clock) {
        if (clock.tick >= 1000 + 3 * 120000) WriteFile("ctl", "END\r\n");
    };
    EXPECT_EQ(WaitStartTime("ctl", 2), 0);
    EXPECT_EQ(ReadFile("CHKTIME.LOG"),
              "121000:121000\r\n241000:241000\r\n361000:361000\r\n");
}

TEST_F(JobArgsTest, OnlyEndInUpperCaseAtTheStartEndsTheWait)
{
    struct Case {
        const char* content;
        bool ends;
    } cases[] = {
        {"END", true},   {"ENDX", true},  {"END\r\nmore", true}, {"end", false},
        {" END", false}, {"EN", false},   {"", false},           {"\x1A" "END", false},
    };
    for (const Case& c : cases) {
        WriteFile("ctl", c.content);
        m_clock.onSleep = [](FakeClock&) { WriteFile("ctl", "END"); };
        WaitStartTime("ctl", 1);
        EXPECT_EQ(ReadFile("CHKTIME.LOG").empty(), c.ends) << c.content;
    }
}

// A WAIT below zero pauses one second between looks instead of waiting for
// a target that lies in the past (or, in unsigned arithmetic, for ever).
TEST_F(JobArgsTest, NegativeWaitPausesOneSecond)
{
    int looks = 0;
    m_clock.onSleep = [&looks](FakeClock&) {
        if (++looks == 3) WriteFile("ctl", "END");
    };
    EXPECT_EQ(WaitStartTime("ctl", -5), 0);
    EXPECT_EQ(ReadFile("CHKTIME.LOG"), "2000:2000\r\n3000:3000\r\n4000:4000\r\n");
}

// The tick count is 64 bits wide: a pause across the wrap of its low 32 bits
// ends on time; the log shows the low 32 bits as signed numbers.
TEST_F(JobArgsTest, PauseAcrossTheTickWrap)
{
    m_clock.tick = 0xFFFFFFFFull - 29999;   // 30 s before the wrap
    m_clock.onSleep = [](FakeClock&) { WriteFile("ctl", "END"); };
    EXPECT_EQ(WaitStartTime("ctl", 1), 0);
    EXPECT_EQ(m_clock.tick, 0xFFFFFFFFull - 29999 + 60000);
    EXPECT_EQ(ReadFile("CHKTIME.LOG"), "30000:30000\r\n");
}

// The whole job INI path: STARTTIME 9:05 with WAIT 1, started at 8:00,
// waits until 9:05 and then looks at the control file once a minute.
TEST_F(JobArgsTest, JobIniStartWaitThroughTheArguments)
{
    WriteFile("job.ini", "LOFFILE=a.def\r\nWAIT=1\r\nCNTLFILE=ctl\r\nSTARTTIME=9:05\r\n");
    m_clock.SetTime(8, 0);
    uint64_t windowOpen = 1000 + 65 * 60000ull;
    m_clock.onSleep = [windowOpen](FakeClock& clock) {
        if (clock.tick >= windowOpen + 2 * 60000) WriteFile("ctl", "END");
    };
    std::string def;
    EXPECT_EQ(Args({"", "job.ini"}, def), 0);
    EXPECT_EQ(def, "a.def");
    EXPECT_EQ(m_clock.tick, windowOpen + 2 * 60000);
    EXPECT_EQ(ReadFile("CHKTIME.LOG"), std::to_string(windowOpen + 60000) + ":" +
                                           std::to_string(windowOpen + 60000) + "\r\n" +
                                           std::to_string(windowOpen + 120000) + ":" +
                                           std::to_string(windowOpen + 120000) + "\r\n");
    // Without CNTLFILE, or with WAIT 0, the run starts at once.
    for (const char* ini : {"LOFFILE=a.def\r\nWAIT=1\r\nSTARTTIME=9:05\r\n",
                            "LOFFILE=a.def\r\nWAIT=0\r\nCNTLFILE=ctl2\r\nSTARTTIME=9:05\r\n"}) {
        g_PrgMode.Reset();
        WriteFile("job.ini", ini);
        uint64_t before = m_clock.tick;
        EXPECT_EQ(Args({"", "job.ini"}, def), 0);
        EXPECT_EQ(m_clock.tick, before) << ini;
    }
}

// Job INI lines, values and folder names of any length are kept whole.
TEST_F(JobArgsTest, LongLinesAndPaths)
{
    std::string longDef = "defs/" + std::string(5000, 'd') + ".def";
    std::string longData(3000, 'x');
    std::string longFolder(1000, 'f');
    WriteFile("dirs.txt", longFolder + "\r\n" + longFolder + "2\r\n");
    WriteFile("big.ini", "LOFFILE=" + longDef + "\r\nDATAFILE=" + longData +
                             "\r\nPHSUBDIR=dirs.txt\r\nMIDALL=" + longData + ".lst\r\n");
    std::string def;
    EXPECT_EQ(Args({"", "big.ini"}, def), 0);
    EXPECT_EQ(def, longDef);
    EXPECT_EQ(g_PrgMode.m_pszDataFile, longData);
    EXPECT_EQ(g_PrgMode.m_pszListFile, longData + ".lst");
    ASSERT_NE(g_PrgMode.m_pPhSubDir, nullptr);
    EXPECT_EQ(*g_PrgMode.m_pPhSubDir->SearchVal("1"), longFolder + "2");

    std::string argDef(4000, 'a');
    std::string padded = argDef + "   ";
    EXPECT_EQ(Args({"", padded.c_str()}, def), 0);
    EXPECT_EQ(def, argDef);
}

TEST_F(JobArgsTest, JobIniWithoutLofFileLeavesTheDefinitionEmpty)
{
    WriteFile("nolof.ini", "DATAFILE=a.csv\r\n");
    std::string def = "stale";
    EXPECT_EQ(Args({"", "nolof.ini"}, def), 0);
    EXPECT_EQ(def, "stale");   // untouched: the caller starts with an empty path
    std::string fresh;
    EXPECT_EQ(Args({"", "nolof.ini"}, fresh), 0);
    EXPECT_EQ(fresh, "");
}

// A job INI named without a folder is looked for in the current folder
// first, then along PATH; VuskInit looks for its INI file the same way.
class JobIniSearchTest : public JobArgsTest {
protected:
    void SetUp() override
    {
        JobArgsTest::SetUp();
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        fs::create_directory("bin");
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        JobArgsTest::TearDown();
    }
    std::string m_oldPath;
};

TEST_F(JobIniSearchTest, CurrentFolderBeforePath)
{
    fs::create_directory("work");
    WriteFile("bin/search.ini", "LOFFILE=from-path.def\r\n");
    WriteFile("work/search.ini", "LOFFILE=from-here.def\r\n");
    fs::current_path("work");
    std::string def;
    EXPECT_EQ(Args({"", "search.ini"}, def), 0);
    EXPECT_EQ(def, "from-here.def");
    fs::remove("search.ini");
    EXPECT_EQ(Args({"", "search.ini"}, def), 0);
    EXPECT_EQ(def, "from-path.def");
    fs::current_path(m_dir);
}

// The second byte of a CP932 character can be 0x5C ('\\' in ASCII): it is
// part of the character, not a folder, so the name is looked for along PATH.
TEST_F(JobIniSearchTest, SecondByteOfAnAnsiCharacterIsNoFolder)
{
    WriteFile("bin/表.ini", "LOFFILE=kanji.def\r\n");
    std::string ansi = Cp932("表.ini");
    ASSERT_EQ(ansi[1], '\\');
    std::string def;
    EXPECT_EQ(Args({"", ansi.c_str()}, def), 0);
    EXPECT_EQ(def, "kanji.def");
}

TEST_F(JobIniSearchTest, VuskInitFindsItsIniAlongPath)
{
    std::string definition = std::string(ORLATH_TEST_DATA) + "/run/noitems.def";
    WriteFile("bin/vusk.ini", "LOFFILE=" + definition + "\r\n");
    char ini[] = "vusk.ini";
    char none[] = "";
    EXPECT_EQ(VuskInit(ini, none, 1), 0);
    EXPECT_EQ(g_PrgMode.m_cVuskMode, 1);
    VuskEnd();

    char missing[] = "no-such-vusk.ini";
    EXPECT_EQ(VuskInit(missing, none, 1), -100);
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              Cp932("[Open Error] INIファイル: / FileName:no-such-vusk.ini\r\n"));
}

}  // namespace
