// The page loop and its handling of page results, driven by a page whose
// layout is scripted per page.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "layout/page/cdb_page.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "run_test_env.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

const char kHeader[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

class ScriptedPage : public CdbPage {
public:
    using Script = std::function<int()>;
    explicit ScriptedPage(int pages)
    {
        m_pszOutFile = "P%03d.utf";
        m_nLastPage = pages;
        CDblPoint size{210, 297};
        SetCurSize(&size);
    }
    int OutputPage(const std::string& /*name*/) override
    {
        // Every scripted page stands for a page of records.
        m_bHeldRecord = true;
        int r = WriteHeader();
        if (r != 0) return r;
        auto it = scripts.find(m_nCurPage);
        if (it != scripts.end()) return it->second();
        g_OutFile.WriteLine("body " + std::to_string(m_nCurPage));
        return 0;
    }
    std::map<int, Script> scripts;

};

class PageLoopTest : public runtest::InTempDir {
protected:
    ScriptedPage* Page(int pages)
    {
        auto* page = new ScriptedPage(pages);
        g_pRootPage = page;
        return page;
    }
    int Run() { return CleanupRun(MakeMid()); }
    // Files of the folder under a hidden name: pages not yet complete.
    std::vector<std::string> HiddenFiles(const fs::path& folder = ".") const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string n = e.path().filename().string();
            if (n[0] == '.') names.push_back(n);
        }
        return names;
    }
};

TEST_F(PageLoopTest, PagesAreNamedWrittenAndListed)
{
    Page(3);
    g_PrgMode.m_pszListFile = "list.txt";
    EXPECT_EQ(Run(), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(ReadFile("P00" + std::to_string(i) + ".utf"),
                  std::string(kHeader) + "body " + std::to_string(i) + "\r\n");
    }
    EXPECT_EQ(ReadFile("list.txt"), "P001\r\nP002\r\nP003\r\n");
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

// A page that cannot be written whole (the disk is full), or whose list
// line cannot be written, ends the run with that write error whichever page
// comes after it: the pages before stay whole and listed, no page after it
// is written, and no hidden file is left behind.
TEST_F(PageLoopTest, APageOrListLineThatCannotBeWrittenEndsTheRun)
{
    const std::string page = Cp932("出力");
    const std::string list = Cp932("出力名リスト");
    struct Case {
        const char* what;
        int pages;
        int bigPage;       // a page of 20,000 bytes (0: none)
        rlim_t limit;      // the largest file the run may write
        std::string log;
        int written;       // pages 1 .. written stand whole
        std::string listed;
    } cases[] = {
        {"a page in the middle", 4, 2, 10000, "[Write Error] " + page + " / FileName:P002.utf\r\n", 1, "P001\r\n"},
        {"the last page", 3, 3, 10000, "[Write Error] " + page + " / FileName:P003.utf\r\n", 2,
         "P001\r\nP002\r\n"},
        {"the first page", 3, 1, 10000, "[Write Error] " + page + " / FileName:P001.utf\r\n", 0, ""},
        {"the list", 20, 0, 100, "[Write Error] " + list + " / FileName:list.txt\r\n", 17,
         "P001\r\nP002\r\nP003\r\nP004\r\nP005\r\nP006\r\nP007\r\nP008\r\nP009\r\nP010\r\nP011\r\nP012\r\n"
         "P013\r\nP014\r\nP015\r\nP016\r\nP017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
        ScriptedPage* scripted = Page(c.pages);
        if (c.bigPage != 0) {
            // As the items of a page, which leave a write error to the
            // page's end.
            scripted->scripts[c.bigPage] = [] {
                g_OutFile.WriteLine(std::string(20000, 'x'));
                return 0;
            };
        }
        g_PrgMode.m_pszListFile = "list.txt";
        int r = 0;
        {
            testing_support::FileSizeLimit full(c.limit);
            r = Run();
        }
        EXPECT_EQ(r, -1120);
        EXPECT_EQ(fs::exists("ERR_u.LOG") ? ReadFile("ERR_u.LOG") : "", c.log);
        for (int p = 1; p <= c.pages; ++p) {
            char name[16];
            std::snprintf(name, sizeof name, "P%03d.utf", p);
            if (p <= c.written) {
                EXPECT_EQ(ReadFile(name), std::string(kHeader) + "body " + std::to_string(p) + "\r\n") << name;
            } else {
                EXPECT_FALSE(fs::exists(name)) << name;
            }
        }
        EXPECT_EQ(fs::exists("list.txt") ? ReadFile("list.txt") : "", c.listed);
        EXPECT_TRUE(HiddenFiles().empty());
    }
}

TEST_F(PageLoopTest, ErrModeOneDeletesThePageAndGoesOn)
{
    ScriptedPage* page = Page(3);
    page->scripts[2] = [] {
        g_OutFile.WriteLine("half");
        return ExecError(100, "ITEM", "x");
    };
    g_ErrLog.m_nErrMode = 1;
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.m_cDataChk = 1;
    // The records of the deleted page are lost: the run fails.
    EXPECT_EQ(Run(), -200);
    EXPECT_TRUE(fs::exists("P001.utf"));
    EXPECT_FALSE(fs::exists("P002.utf"));
    EXPECT_EQ(ReadFile("P003.utf"), std::string(kHeader) + "body 3\r\n");
    EXPECT_EQ(ReadFile("list.txt"), "P001\r\nP003\r\n");
    EXPECT_EQ(ReadFile("DATACHK_u.LOG"),
              Cp932("レコード番号=1-------------P001.utf\r\n"
                    "レコード番号=1-------------P002.utf\r\n"
                    "--[P002.utf削除]\r\n"
                    "レコード番号=1-------------P003.utf\r\n"));
}

TEST_F(PageLoopTest, ErrModeTwoKeepsThePageWrittenSoFarAndStops)
{
    ScriptedPage* page = Page(3);
    page->scripts[2] = [] {
        g_OutFile.WriteLine("written before the error");
        return ExecError(100, "ITEM", "x");
    };
    g_ErrLog.m_nErrMode = 2;
    // The kept page takes the place of an earlier run's page of its name.
    WriteFile("P002.utf", "an earlier run's page");
    EXPECT_EQ(Run(), -300);
    EXPECT_EQ(ReadFile("P002.utf"), std::string(kHeader) + "written before the error\r\n");
    EXPECT_FALSE(fs::exists("P003.utf"));
    EXPECT_TRUE(HiddenFiles().empty());
}

TEST_F(PageLoopTest, ErrModeThousandOnlyLogs)
{
    ScriptedPage* page = Page(2);
    page->scripts[1] = [] { return ExecError(100, "ITEM", "x"); };
    g_ErrLog.m_nErrMode = 1000;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile("P001.utf"), kHeader);
    EXPECT_TRUE(fs::exists("P002.utf"));
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("［実行エラー］レコード番号:0, ITEM:x\r\n"));
}

// The page being filled is kept with what was laid out on it.
TEST_F(PageLoopTest, ErrModeZeroStopsWithTheNegativeLevel)
{
    ScriptedPage* page = Page(2);
    page->scripts[1] = [] {
        g_OutFile.WriteLine("laid out before the error");
        return ExecError(150, "ITEM", "x");
    };
    EXPECT_EQ(Run(), -150);
    EXPECT_EQ(ReadFile("P001.utf"), std::string(kHeader) + "laid out before the error\r\n");
    EXPECT_FALSE(fs::exists("P002.utf"));
}

TEST_F(PageLoopTest, FailedPageNeverStaysHalfWritten)
{
    // More than the writer's buffer, so part of the page reached the disk
    // before the error.
    std::string big(20000, 'x');
    for (int mode : {0, 1000, 2}) {
        ScriptedPage* page = Page(2);
        page->scripts[1] = [&] {
            g_OutFile.WriteLine(big);
            return -1112;
        };
        g_ErrLog.m_nErrMode = mode;
        EXPECT_EQ(Run(), -1112) << mode;
        // A run that stops keeps its page: whole, as far as laid out.
        EXPECT_EQ(ReadFile("P001.utf"), std::string(kHeader) + big + "\r\n") << mode;
        fs::remove("P001.utf");
        EXPECT_FALSE(fs::exists("P002.utf"));
        EXPECT_TRUE(HiddenFiles().empty()) << mode;
    }
}

// A run killed in the middle of a page leaves its finished pages and no file
// under the unfinished page's name, though much of that page was written.
TEST_F(PageLoopTest, KilledRunLeavesNoPageUnderTheUnfinishedName)
{
    // The dying run is a fork of this process: it writes into this folder.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string big(20000, 'x');
    EXPECT_EXIT(
        {
            ScriptedPage* page = Page(3);
            page->scripts[2] = [&] {
                g_OutFile.WriteLine(big);
                std::raise(SIGKILL);
                return 0;
            };
            Run();
        },
        testing::KilledBySignal(SIGKILL), "");
    GTEST_FLAG_SET(death_test_style, style);
    EXPECT_EQ(ReadFile("P001.utf"), std::string(kHeader) + "body 1\r\n");
    EXPECT_FALSE(fs::exists("P002.utf"));
    EXPECT_FALSE(fs::exists("P003.utf"));
}

// A run killed in the middle of a page leaves nothing of a page with a new
// name, and the hidden temporary of a page that was to replace a file; the
// next run into that folder removes the temporary, as every temporary of a
// process that no longer exists, but never one of a process that lives
// (another run writing its page), nor a file named otherwise.
TEST_F(PageLoopTest, ALaterRunRemovesTheTemporariesOfRunsThatNoLongerExist)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    // Killed in its second page (new names) and in its third (an earlier
    // run's page of that name): big enough to be on disk in part.
    for (const int killedIn : {2, 3}) {
        SCOPED_TRACE(killedIn);
        if (killedIn == 3) WriteFile("P003.utf", "earlier run's page\r\n");
        EXPECT_EXIT(
            {
                ScriptedPage* page = Page(3);
                page->scripts[killedIn] = [] {
                    g_OutFile.WriteLine(std::string(20000, 'x'));
                    std::raise(SIGKILL);
                    return 0;
                };
                Run();
            },
            testing::KilledBySignal(SIGKILL), "");
        if (killedIn == 2) {
            EXPECT_FALSE(fs::exists("P002.utf"));
            EXPECT_TRUE(HiddenFiles().empty());
        }
    }
    GTEST_FLAG_SET(death_test_style, style);
    EXPECT_EQ(ReadFile("P003.utf"), "earlier run's page\r\n");
    const std::vector<std::string> killed = HiddenFiles();
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].rfind(".P003.utf.", 0), 0u) << killed[0];

    // A live process's temporary: a child that waits to be killed.
    const pid_t live = fork();
    if (live == 0) {
        pause();
        _exit(0);
    }
    const std::string liveTemp = ".P005.utf." + std::to_string(live) + "-0.tmp";
    const std::vector<std::string> others = {".notes.tmp", ".P006.utf.x-1.tmp", ".P007.utf.12-.tmp"};
    WriteFile(liveTemp, "half a page");
    for (const std::string& name : others) WriteFile(name, "not a page");
    Page(1);
    EXPECT_EQ(Run(), 0);
    std::vector<std::string> left = HiddenFiles();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = others;
    expected.push_back(liveTemp);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
}

// Two runs write the same page names into one folder at the same time, one
// with long pages, one with short ones. Whenever a page file is read, and
// when both are done, it is one run's page whole, never a mix.
TEST_F(PageLoopTest, TwoRunsIntoOneFolderNeverMixTheirPages)
{
    const std::string longBody(30000, 'L');
    const std::string shortBody = "short";
    auto runRounds = [&](const std::string& body) {
        for (int round = 0; round < 40; ++round) {
            ScriptedPage* page = Page(3);
            for (int p = 1; p <= 3; ++p) {
                page->scripts[p] = [&body] { return g_OutFile.WriteLine(body); };
            }
            if (Run() != 0) _exit(1);
        }
        _exit(0);
    };
    pid_t runs[2];
    runs[0] = fork();
    if (runs[0] == 0) runRounds(longBody);
    runs[1] = fork();
    if (runs[1] == 0) runRounds(shortBody);
    const std::string longPage = std::string(kHeader) + longBody + "\r\n";
    const std::string shortPage = std::string(kHeader) + shortBody + "\r\n";
    int mixed = 0;
    int reads = 0;
    int running = 2;
    int status[2] = {-1, -1};
    while (running > 0) {
        for (int p = 1; p <= 3; ++p) {
            const std::string name = "P00" + std::to_string(p) + ".utf";
            if (!fs::exists(name)) continue;
            const std::string page = ReadFile(name);
            ++reads;
            if (page != longPage && page != shortPage) ++mixed;
        }
        for (int i = 0; i < 2; ++i) {
            if (status[i] == -1 && waitpid(runs[i], &status[i], WNOHANG) == runs[i]) --running;
        }
    }
    EXPECT_TRUE(WIFEXITED(status[0]) && WEXITSTATUS(status[0]) == 0);
    EXPECT_TRUE(WIFEXITED(status[1]) && WEXITSTATUS(status[1]) == 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    for (int p = 1; p <= 3; ++p) {
        const std::string page = ReadFile("P00" + std::to_string(p) + ".utf");
        EXPECT_TRUE(page == longPage || page == shortPage) << p;
    }
    EXPECT_TRUE(HiddenFiles().empty());
}

// The output-name list names each page as soon as its file stands whole
// under its name, while the run lays out the next one (a host converts the
// pages it names meanwhile), and no page before that; it is whole on disk
// when the page loop returns, whatever ended it.
TEST_F(PageLoopTest, ListNamesEachPageOnceItIsWholeWhileTheRunGoesOn)
{
    ScriptedPage* page = Page(3);
    std::string seenDuringRun = "not read";
    std::string pagesDuringRun;
    page->scripts[3] = [&] {
        seenDuringRun = ReadFile("list.txt");
        for (int i = 1; i <= 3; ++i) {
            const std::string p = "P00" + std::to_string(i) + ".utf";
            const std::string whole = std::string(kHeader) + "body " + std::to_string(i) + "\r\n";
            pagesDuringRun += fs::exists(p) ? ReadFile(p) == whole ? "whole " : "part " : "none ";
        }
        return ExecError(150, "ITEM", "x");
    };
    g_PrgMode.m_pszListFile = "list.txt";
    EXPECT_EQ(MakeMid(), -150);
    EXPECT_EQ(seenDuringRun, "P001\r\nP002\r\n");
    EXPECT_EQ(pagesDuringRun, "whole whole none ");
    EXPECT_EQ(ReadFile("list.txt"), "P001\r\nP002\r\n");
    CleanupRun(0);
    EXPECT_EQ(ReadFile("list.txt"), "P001\r\nP002\r\n");
}

TEST_F(PageLoopTest, OnlyOnePageWithNoItems)
{
    Page(5);
    g_PrgMode.m_nNoItems = 2;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(fs::exists("P001.utf"));
    EXPECT_FALSE(fs::exists("P002.utf"));
}

TEST_F(PageLoopTest, PagesGoToTheHostOutputFolder)
{
    ScriptedPage* page = Page(1);
    page->scripts[1] = [] { return 20; };   // the data ended on this page
    fs::create_directory("out");
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strOutDir = "out\\";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile("out/P001.utf"), kHeader);
}

TEST_F(PageLoopTest, UnopenablePageFileIsAnOpenError)
{
    Page(1);
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strOutDir = "missing\\";
    EXPECT_EQ(Run(), -1111);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] 出力 / FileName:missing\\P001.utf\r\n"));
}

TEST_F(PageLoopTest, StringModeCollectsEveryPageAndLeavesNoFile)
{
    // A file of a page's name from elsewhere is not the run's to delete.
    WriteFile("P002.utf", "someone else's");
    ScriptedPage* page = Page(3);
    page->scripts[2] = [] { return -200; };
    g_OutFile.SetStrMode(1);
    EXPECT_EQ(MakeMid(), -200);
    std::string text;
    g_OutFile.GetStr(text);
    g_OutFile.SetStrMode(0);
    CleanupRun(0);
    // The deleted page is not part of the text.
    EXPECT_EQ(text, std::string(kHeader) + "body 1\r\n" + kHeader + "body 3\r\n");
    EXPECT_FALSE(fs::exists("P001.utf"));
    EXPECT_EQ(ReadFile("P002.utf"), "someone else's");
}

TEST_F(PageLoopTest, ItemModeStartsTheListAnewForEveryCall)
{
    std::string def = std::string(ORLATH_TEST_DATA) + "/run/noitems.def";
    ASSERT_EQ(VuskInit(nullptr, def.data(), 1), 0);
    // The layout of the definition's page is the scripted one here.
    delete g_pRootPage;
    Page(10);
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.m_nNoItems = 1;   // one page per call, as a definition-only page
    g_PrgMode.m_cMkDirMode = 0;
    EXPECT_EQ(VuskMain(nullptr, 0, 1), 0);
    EXPECT_EQ(ReadFile("list.txt"), "P001\r\n");
    EXPECT_EQ(VuskMain(nullptr, 0, 1), 0);
    EXPECT_EQ(VuskMain(nullptr, 0, 1), 0);
    // Each call's list is written whole into a file that exists.
    EXPECT_EQ(ReadFile("list.txt"), "P003\r\n");
    VuskEnd();
    EXPECT_EQ(g_pRootPage, nullptr);
    EXPECT_TRUE(fs::exists("P001.utf"));
    EXPECT_TRUE(fs::exists("P003.utf"));
}

// In item mode every call asks for a page: a call past the last page
// number makes none and says so, by ERRMODE (0: the negative level).
TEST_F(PageLoopTest, ItemModeCallPastTheLastPageIsReported)
{
    std::string def = std::string(ORLATH_TEST_DATA) + "/run/noitems.def";
    ASSERT_EQ(VuskInit(nullptr, def.data(), 1), 0);
    delete g_pRootPage;
    Page(2);
    g_PrgMode.m_nNoItems = 1;
    g_PrgMode.m_cMkDirMode = 0;
    g_ErrLog.m_nErrMode = 0;   // the definition's 1000 would only log
    EXPECT_EQ(VuskMain(nullptr, 0, 1), 0);
    EXPECT_EQ(VuskMain(nullptr, 0, 1), 0);
    EXPECT_EQ(VuskMain(nullptr, 0, 1), -1225);
    VuskEnd();
    EXPECT_TRUE(fs::exists("P002.utf"));
    EXPECT_FALSE(fs::exists("P003.utf"));
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("［実行エラー］レコード番号:0, ページ番号が最終ページを越えました:2\r\n"));
}

class ConverterTest : public PageLoopTest {
protected:
    void SetUp() override
    {
        PageLoopTest::SetUp();
        // A stand-in converter that records its arguments, one per line.
        fs::create_directory("bin");
        WriteFile("bin/midtoeps",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                  "mv \"$0.args.tmp\" \"$0.args\"\n");
        fs::permissions("bin/midtoeps", fs::perms::owner_all);
        m_oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        PageLoopTest::TearDown();
    }
    std::string WaitForArgs()
    {
        for (int i = 0; i < 500 && !fs::exists(m_dir / "bin/midtoeps.args"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadFile(m_dir / "bin/midtoeps.args");
    }
    std::string m_oldPath;
};

TEST_F(ConverterTest, RenamedPageIsListedAndConvertedUnderItsNewName)
{
    fs::create_directory("out");
    ScriptedPage* page = Page(1);
    page->scripts[1] = [] {
        g_PrgMode.m_strRename = "Key 1;rm -rf x";
        return 30;
    };
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strOutDir = "out\\";
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.m_cToEps = 1;
    // The page never has its first name: an earlier file of that name is
    // not touched.
    WriteFile("out/P001.utf", "an earlier run's page");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile("out/P001.utf"), "an earlier run's page");
    EXPECT_TRUE(HiddenFiles("out").empty());
    EXPECT_EQ(ReadFile("out/key 1;rm -rf x.UTF"), kHeader);
    EXPECT_EQ(ReadFile("list.txt"), "key 1;rm -rf x\r\n");
    // The page name is one argument, however it reads.
    EXPECT_EQ(WaitForArgs(), "out\\key 1;rm -rf x.UTF\ntest.eps\n");
}

TEST_F(ConverterTest, DeletedPageIsNotConverted)
{
    ScriptedPage* page = Page(1);
    page->scripts[1] = [] { return -200; };
    g_PrgMode.m_cToEps = 1;
    EXPECT_EQ(Run(), -200);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists("bin/midtoeps.args"));
}

}  // namespace
