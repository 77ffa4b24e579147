// A job folder serves one driver at a time: while a job runs, a second job
// on its home, its EPS.TXT folder or its output folder -- from another
// process, through any entry -- is refused at once with -8 and a job-log
// line naming the folder, and writes nothing; a job on folders of its own
// runs. A driver that was killed holds nothing: the next job runs.
#include <signal.h>
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "info_lists.h"
#include "real_job_env.h"
#include "support/alarm_guard.h"
#include "support/run_program.h"
#include "support/tmpfs_mount.h"
#include "ulvane.h"

namespace {

using namespace ulvtest;

// The engine of a job that stops after its n-th page run until the test
// lets it go on: it tells the test through one pipe and waits on another.
struct PausingEngine {
    static inline decltype(UlvaneLinks::orlathMain4) engine = nullptr;
    static inline int pauseAfter = 0;
    static inline int runs = 0;
    static inline int toTest = -1, fromTest = -1;
    static int Main4(char* def, char* data, char* option, int type, HDC hdc, const char* home, const char* table) {
        const int r = engine(def, data, option, type, hdc, home, table);
        if (++runs == pauseAfter) {
            char c = 'p';
            if (::write(toTest, &c, 1) != 1 || ::read(fromTest, &c, 1) != 1) ::_exit(3);
        }
        return r;
    }
};

// A job run by a child process that pauses inside its page runs: the
// folders are its while the test looks.
class PausedJob {
public:
    // Starts run() in a child whose engine pauses after pauseAfter runs;
    // returns once it has paused.
    template <typename Run>
    PausedJob(int pauseAfter, Run run) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(up[0]);
            ::close(down[1]);
            UlvaneLinks links = Links();
            PausingEngine::engine = links.orlathMain4;
            PausingEngine::pauseAfter = pauseAfter;
            PausingEngine::toTest = up[1];
            PausingEngine::fromTest = down[0];
            links.orlathMain4 = PausingEngine::Main4;
            InstallLinks(links);
            ::_exit(run() == 0 ? 0 : 1);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_fromChild = up[0];
        m_toChild = down[1];
        char c = 0;
        m_paused = ::read(m_fromChild, &c, 1) == 1;
    }
    ~PausedJob() {
        if (m_child > 0) Kill();
        if (m_fromChild >= 0) ::close(m_fromChild);
        if (m_toChild >= 0) ::close(m_toChild);
    }
    bool Paused() const { return m_paused; }
    // Lets the job go on; whether it answered 0.
    bool Finish() {
        const char c = 'g';
        if (::write(m_toChild, &c, 1) != 1) return false;
        int status = 0;
        const bool waited = ::waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    void Kill() {
        ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_fromChild = -1, m_toChild = -1;
    bool m_paused = false;
};

class JobFolders : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        for (const char* home : {"a", "b"}) {
            fs::create_directories(m_dir / home / "UTF");
            fs::create_directories(m_dir / home / "pattern");
            WriteFile(m_dir / home / "pattern" / "menptrn.dat",
                      "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
                      "<BLKARY\r\nNAME=S2\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n");
            WriteFile(m_dir / home / "job.txt", "P2|S2\r\nD.def|A01|a\r\nD.def|A02|b\r\n");
        }
        TheFakes().pageText = [](const std::string&) { return "<HD PSIZE=140,90>\r\nL 0,0 1,1\r\n"; };
    }
    std::string HomeOf(const char* home) const { return (m_dir / home).string() + "/"; }
    // The job of a home, its pages written there.
    int Run(const char* home) {
        TheFakes().pageFolder = (m_dir / home / "UTF").string();
        return UlvaneVusk((m_dir / home / "job.txt").c_str(), 1, nullptr, HomeOf(home).c_str(), "", "", "");
    }
};

TEST_F(JobFolders, ASecondJobOnTheFoldersOfARunningJobIsRefused) {
    AlarmGuard alarm(60);
    const std::string a = HomeOf("a"), b = HomeOf("b");
    // The job of home b with the EPS.TXT and output folders given.
    auto runInFolders = [&](const std::string& control, const std::string& out) {
        UlvaneSetFilePath((b + "pattern").c_str(), "", control.c_str(), "", out.c_str(), "", "", "");
        const int r = Run("b");
        g_UlvState.explicitFolders = false;
        return r;
    };
    const struct Case {
        const char* what;
        std::function<int()> run;
        int result;
        std::string folder;  // named in the log
    } cases[] = {
        {"its home, through UlvaneVusk", [&] { return Run("a"); }, -8, a},
        {"its home, through MainProcess",
         [&] {
             CInfoLists lists;
             TheFakes().pageFolder = (m_dir / "a" / "UTF").string();
             return MainProcess(lists, (m_dir / "a" / "job.txt").c_str(), 1, nullptr, a.c_str(), "", "", "");
         },
         -8, a},
        {"its output folder, from another home", [&] { return runInFolders(b + "UTF", a + "UTF"); }, -8,
         a + "UTF/"},
        {"its EPS.TXT folder, from another home", [&] { return runInFolders(a + "UTF", b + "UTF"); }, -8,
         a + "UTF/"},
        {"folders of its own", [&] { return Run("b"); }, 0, ""},
    };
    PausedJob first(1, [&] { return Run("a"); });
    ASSERT_TRUE(first.Paused());
    const std::string control = ReadFile(m_dir / "a" / "UTF" / "EPS.TXT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        TheFakes().runs.clear();
        fs::remove(m_dir / "b" / "UTF" / "PageUp.utf");
        EXPECT_EQ(c.result, c.run());
        if (c.result == 0) {
            EXPECT_EQ(2u, TheFakes().runs.size());
            EXPECT_TRUE(fs::exists(m_dir / "b" / "UTF" / "PageUp.utf"));
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{"Folder " + c.folder + " is in use by another job"}, LogLines());
        EXPECT_TRUE(TheFakes().runs.empty());
        EXPECT_EQ(control, ReadFile(m_dir / "a" / "UTF" / "EPS.TXT"));
        EXPECT_FALSE(fs::exists(m_dir / "a" / "UTF" / "PageUp.utf"));
        EXPECT_FALSE(fs::exists(m_dir / "b" / "UTF" / "PageUp.utf"));
    }
    // The first job goes on to its end, as if alone.
    EXPECT_TRUE(first.Finish());
    EXPECT_TRUE(fs::exists(m_dir / "a" / "UTF" / "PageUp.utf"));

    // A job killed in its page runs holds nothing.
    PausedJob killed(1, [&] { return Run("a"); });
    ASSERT_TRUE(killed.Paused());
    killed.Kill();
    TheFakes().runs.clear();
    EXPECT_EQ(0, Run("a"));
    EXPECT_EQ(2u, TheFakes().runs.size());
}

// Two EPS jobs X and Y on one home folder through the real engine and
// converter, their pages named S1 to S4 in both: while X is in its page
// runs, Y is refused (through the library and through a host program),
// and X goes on to an EPS of its own pages alone, the one X gives by
// itself; Y then runs whole.
TEST_F(RealJob, TwoDriversOnOneHomeFolderMixNothing) {
    AlarmGuard alarm(120);
    Pattern("<ARYPTRN\r\nNAME=P4\r\nDATANUM=4\r\nDATAORDER=1,2,3,4\r\n>\r\n"
            "<BLKARY\r\nNAME=G22\r\nTMB=tombo.utf\r\nPTRN=140,2,90,2\r\nPAPERSZ=280,180\r\n>\r\n");
    auto job = [](const char* who) {
        std::string data = "P4|G22\r\n";
        for (int i = 1; i <= 4; ++i)
            data += "CARD.def|S" + std::to_string(i) + "|" + who + std::to_string(i) + "\r\n";
        return data;
    };
    WriteFile(Path("x.txt"), job("山田"));
    WriteFile(Path("y.txt"), job("佐藤"));
    auto runJob = [&](const char* data, const char* eps) {
        return UlvaneVusk(Path(data).c_str(), 0, nullptr, Home().c_str(), "", Path(eps).c_str(), "");
    };
    ASSERT_EQ(0, runJob("x.txt", "x-alone.eps"));
    ASSERT_EQ(0, runJob("y.txt", "y-alone.eps"));
    // The same under the job's own name (the EPS is titled by it).
    ASSERT_EQ(0, runJob("x.txt", "x.eps"));
    const std::string xAlone = ReadFile(Path("x.eps"));
    fs::remove(Path("x.eps"));

    PausedJob x(2, [&] { return runJob("x.txt", "x.eps"); });
    ASSERT_TRUE(x.Paused());
    ClearLog();
    EXPECT_EQ(-8, runJob("y.txt", "y.eps"));
    EXPECT_EQ(std::vector<std::string>{"Folder " + Home() + " is in use by another job"}, LogLines());
    const testprog::ProgramRun host = testprog::RunProgram(
        {(vostreltest::BuildFolder() / "ulvane-run").string(), "--eps", Path("y.eps").string(), Home(),
         Path("y.txt").string()});
    EXPECT_EQ(1, host.exitCode) << host.output;
    EXPECT_NE(std::string::npos, host.output.find("answered -8")) << host.output;
    EXPECT_FALSE(fs::exists(Path("y.eps")));

    ASSERT_TRUE(x.Finish());
    EXPECT_EQ(xAlone, ReadFile(Path("x.eps")));
    ASSERT_EQ(0, runJob("y.txt", "y.eps"));
    const std::string y = ReadFile(Path("y.eps"));
    const std::string yAlone = ReadFile(Path("y-alone.eps"));
    // The title names the file; all else is the same.
    EXPECT_EQ(yAlone.substr(yAlone.find("%%Title: (y-alone.eps)") + 22), y.substr(y.find("%%Title: (y.eps)") + 16));
}

// A job home that takes no file (a read-only mount) fails the job with -8,
// and what is told names the folder as a path of this system and the
// system's reason: in the job log when it can be written (ulvane-run run
// from a folder of its own), else on ulvane-run's standard error, which
// says that the log could not be written. Before, the log line named the
// control file with '\\' and no reason, and run from the home ulvane-run
// named a log that was never written.
TEST_F(RealJob, AHomeThatTakesNoFileIsToldWithItsReason) {
    Pattern("<ARYPTRN\r\nNAME=P1\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
            "<BLKARY\r\nNAME=S1\r\nPTRN=140,1,90,1\r\nPAPERSZ=140,90\r\n>\r\n");
    WriteFile(Path("job.txt"), "P1|S1\r\nCARD.def|A01|山田\r\n");
    const fs::path own = m_dir.parent_path() / (m_dir.filename().string() + "-host");
    fs::create_directories(own);
    ClearLog();
    ReadOnlyBind readOnly(m_dir);
    if (!readOnly.Mounted()) GTEST_SKIP() << "no read-only bind mount";
    const std::string told = "EPS.TXT Write Faild " + Home() + "UTF/EPS.TXT: Read-only file system";
    const std::string ulvaneRun = (vostreltest::BuildFolder() / "ulvane-run").string();
    {
        SCOPED_TRACE("from the home");
        const testprog::ProgramRun host =
            testprog::RunProgram({"env", "-C", m_dir.string(), ulvaneRun, Home(), Path("job.txt").string()});
        EXPECT_EQ(1, host.exitCode) << host.output;
        EXPECT_NE(std::string::npos, host.output.find("ulvane: " + told + "\n")) << host.output;
        EXPECT_NE(std::string::npos,
                  host.output.find("ulvane-run: the job answered -8; its log " + Path("ulvane_u.log").string() +
                                   " could not be written (Read-only file system): its lines are on standard "
                                   "error\n"))
            << host.output;
        EXPECT_FALSE(fs::exists(Path("ulvane_u.log")));
    }
    {
        SCOPED_TRACE("from a folder of its own");
        const testprog::ProgramRun host =
            testprog::RunProgram({"env", "-C", own.string(), ulvaneRun, Home(), Path("job.txt").string()});
        EXPECT_EQ(1, host.exitCode) << host.output;
        EXPECT_NE(std::string::npos,
                  host.output.find("ulvane-run: the job answered -8; its log: " + (own / "ulvane_u.log").string()))
            << host.output;
        const std::vector<std::string> log = testlog::Lines(ReadFile(own / "ulvane_u.log"));
        EXPECT_EQ(1, std::count(log.begin(), log.end(), told));
        for (const std::string& line : log) EXPECT_EQ(std::string::npos, line.find('\\')) << line;
    }
    fs::remove_all(own);
}

}  // namespace
