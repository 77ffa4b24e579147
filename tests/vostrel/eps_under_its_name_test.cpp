// An EPS file appears under its name only when it is whole: the document
// is written into a file of its own in the EPS folder that has no name
// (or, where the system makes none, a hidden one), on either route of the
// body, and takes the name at its end. A conversion killed
// while it writes, or one whose writes fail, leaves an earlier EPS file of
// that name as it was, and removes nothing but what it made itself. A name
// held by something that is no regular file is refused at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "body_run.h"
#include "conversion.h"
#include "eps_file.h"
#include "support/alarm_guard.h"

namespace {

using namespace vostreltest;

class EpsUnderItsName : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        InstallOneLineSetup();
        fs::create_directories(Path("home"));
        fs::create_directories(Path("out"));
        g_EpsEnv.SetHomePath(FolderText(Path("home")).c_str());
        WriteFile(Path("small.utf"), PageText("<HD PSIZE=210,297>\nL 0,0 25.4,0\n"));
    }
    // A page whose body is about bodyMb megabytes of path lines.
    void WriteLargePage(const std::string& name, std::size_t bodyMb) {
        std::string lines = "<HD PSIZE=210,297>\r\n";
        const std::size_t count = bodyMb * (std::size_t{1} << 20) / 50;
        lines.reserve(count * 20);
        for (std::size_t i = 0; i < count; ++i) lines += "L 1,1 " + std::to_string(i % 200) + ".25,190\r\n";
        WriteFile(Path(name), lines);
    }
    int Convert(const std::string& page, const std::string& eps) {
        BodyRoutes routes;
        return Convert(page, eps, routes);
    }
    int Convert(const std::string& page, const std::string& eps, BodyRoutes& routes) {
        return ConvertPageFiles(Path(page).c_str(), Path(eps).c_str(), "", 0, "", routes);
    }
    // The names in a folder, sorted.
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Path(folder))) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The id of a process that was and is gone.
pid_t GoneProcess() {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    return gone;
}

// A child process that the test ends (killed and reaped) however the test
// ends, unless it was reaped already.
struct ChildProcess {
    pid_t pid = 0;
    explicit ChildProcess(pid_t child = 0) : pid(child) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Waits for the child's end: its status.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = 0;
        return status;
    }
};

// A process that waits for signals, doing nothing else.
pid_t IdleProcess() {
    const pid_t idle = ::fork();
    if (idle == 0) {
        for (;;) ::pause();
    }
    return idle;
}

// The size of the largest file that process pid has open in folder
// without a name (made unnamed, or removed), or -1 when it has none.
std::int64_t UnnamedFileOf(pid_t pid, const fs::path& folder) {
    std::int64_t largest = -1;
    std::error_code ec;
    const std::string prefix = fs::canonical(folder, ec).string() + "/";
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code lec;
        const std::string target = fs::read_symlink(e.path(), lec).string();
        if (lec || !target.starts_with(prefix) || !target.ends_with(" (deleted)")) continue;
        struct stat st;
        if (::stat(e.path().c_str(), &st) == 0) largest = std::max<std::int64_t>(largest, st.st_size);
    }
    return largest;
}

bool IsWholeEps(const std::string& eps) {
    return eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0\r\n") && eps.ends_with("%%EOF\r\n");
}

// The file grew past bytes or no longer holds old.
bool Changed(const fs::path& p, const std::string& old) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec || size != old.size() || ReadFile(p) != old;
}

// Killed while the body of a page past the in-memory bound is written: the
// complete EPS file of that name from before is still there as it was, and
// no other file of that name; the next conversion replaces it.
TEST_F(EpsUnderItsName, KilledConversionLeavesTheEarlierFile) {
    ASSERT_EQ(0, Convert("small.utf", "out/page.eps"));
    const std::string old = ReadFile(Path("out/page.eps"));
    ASSERT_TRUE(IsWholeEps(old));
    WriteLargePage("large.utf", 60);

    const pid_t child = ::fork();
    if (child == 0) {
        const int r = Convert("large.utf", "out/page.eps");
        ::_exit(r == 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    // Kill the conversion once its body has left memory and is written to
    // disk: a file in out/ beyond the bound, or the EPS file touched.
    bool writing = false;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) break;
        writing = Changed(Path("out/page.eps"), old);
        for (const auto& e : fs::directory_iterator(Path("out"))) {
            std::error_code ec;
            if (fs::file_size(e.path(), ec) > CEpsFile::kBodyInMemory && !ec) writing = true;
        }
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the conversion was not seen writing before it ended";
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_TRUE(old == ReadFile(Path("out/page.eps")));
    // Beside it at most the hidden file the killed conversion was writing.
    for (const std::string& name : Names("out")) {
        if (name == "page.eps") continue;
        EXPECT_TRUE(name.starts_with(".page.eps." + std::to_string(child) + "-") && name.ends_with(".tmp")) << name;
    }
    EXPECT_TRUE(Names("home").empty());

    ASSERT_EQ(0, Convert("large.utf", "out/page.eps"));
    const std::string replaced = ReadFile(Path("out/page.eps"));
    EXPECT_TRUE(IsWholeEps(replaced));
    EXPECT_GT(replaced.size(), CEpsFile::kBodyInMemory);
    for (const std::string& name : Names("out"))
        EXPECT_FALSE(name.starts_with(".page.eps." + std::to_string(::getpid()) + "-")) << name;

    // The next load that converts into the folder, in a process of its
    // own, removes the document the killed conversion left.
    const pid_t later = ::fork();
    if (later == 0) ::_exit(Convert("small.utf", "out/other.eps") == 0 ? 0 : 1);
    ASSERT_GT(later, 0);
    ASSERT_EQ(later, ::waitpid(later, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"other.eps", "page.eps"}));
}

// A conversion that is stopped (SIGSTOP) while it writes a large page lives
// on: a conversion of another load into the folder leaves its document as
// it is, and once it goes on, it ends with its EPS file whole.
TEST_F(EpsUnderItsName, StoppedConversionKeepsItsDocument) {
    WriteLargePage("large.utf", 40);
    ChildProcess conversion(::fork());
    const pid_t child = conversion.pid;
    if (child == 0) ::_exit(Convert("large.utf", "out/large.eps") == 0 ? 0 : 1);
    ASSERT_GT(child, 0);
    // Stopped once its document is on disk and past the in-memory bound:
    // a file of the folder without a name, or a hidden one of its own.
    const std::string prefix = ".large.eps." + std::to_string(child) + "-";
    std::string document;
    bool unnamed = false;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (document.empty() && !unnamed && std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            conversion.pid = 0;
            break;
        }
        for (const auto& e : fs::directory_iterator(Path("out"))) {
            std::error_code ec;
            const std::string name = e.path().filename().string();
            if (name.starts_with(prefix) && fs::file_size(e.path(), ec) > CEpsFile::kBodyInMemory && !ec)
                document = name;
        }
        unnamed = UnnamedFileOf(child, Path("out")) > static_cast<std::int64_t>(CEpsFile::kBodyInMemory);
        if (document.empty() && !unnamed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(!document.empty() || unnamed) << "the conversion was not seen writing before it ended";
    ::kill(child, SIGSTOP);
    ASSERT_EQ(child, ::waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status));

    const std::int64_t before = UnnamedFileOf(child, Path("out"));
    ASSERT_EQ(0, Convert("small.utf", "out/small.eps"));
    if (!document.empty()) EXPECT_TRUE(fs::exists(Path("out/" + document)));
    EXPECT_EQ(UnnamedFileOf(child, Path("out")), before);
    ::kill(child, SIGCONT);
    status = conversion.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/large.eps"))));
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"large.eps", "small.eps"}));
}

// A host converts page by page, each page a call of its own, into a folder
// that fills with EPS files: only the first call of the load into the
// folder reads it through (clearing what killed conversions left), which
// at every page would cost it the time of all the pages before. A document
// left after that stays until a later load.
TEST_F(EpsUnderItsName, ACallDoesNotReadThroughItsEpsFolder) {
    const pid_t gone = GoneProcess();
    const std::string before = ".page.eps." + std::to_string(gone) + "-1.tmp";
    const std::string after = ".page.eps." + std::to_string(gone) + "-2.tmp";
    WriteFile(Path("out/" + before), "%!PS-Adobe-3.0 EPSF-3.0\r\n");
    ASSERT_EQ(0, Convert("small.utf", "out/page0.eps"));
    WriteFile(Path("out/" + after), "%!PS-Adobe-3.0 EPSF-3.0\r\n");
    for (int i = 1; i < 3; ++i) ASSERT_EQ(0, Convert("small.utf", "out/page" + std::to_string(i) + ".eps"));
    EXPECT_EQ(Names("out"), (std::vector<std::string>{after, "page0.eps", "page1.eps", "page2.eps"}));
    g_EpsEnv = EpsEnvironment();
    InstallOneLineSetup();
    ASSERT_EQ(0, Convert("small.utf", "out/page3.eps"));
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"page0.eps", "page1.eps", "page2.eps", "page3.eps"}));
}

// The documents of conversions whose process is gone are removed by the
// first conversion of a load into their folder, each folder for itself;
// those of a process that lives, running or stopped, and files that are
// no such document stay as they are.
TEST_F(EpsUnderItsName, DocumentsOfProcessesThatAreGoneAreRemoved) {
    const pid_t gone = GoneProcess();
    const ChildProcess live(IdleProcess()), stopped(IdleProcess());
    ASSERT_GT(live.pid, 0);
    ASSERT_GT(stopped.pid, 0);
    ::kill(stopped.pid, SIGSTOP);
    int status = 0;
    ASSERT_EQ(stopped.pid, ::waitpid(stopped.pid, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status));
    const struct Case {
        const char* process;
        std::string name;
        bool stays;
    } cases[] = {
        {"gone", ".page.eps." + std::to_string(gone) + "-1.tmp", false},
        {"gone, a page file of the engine", ".P0001.utf." + std::to_string(gone) + "-7.tmp", false},
        {"live", ".page.eps." + std::to_string(live.pid) + "-1.tmp", true},
        {"stopped", ".page.eps." + std::to_string(stopped.pid) + "-3.tmp", true},
        {"no document: no dot before", "page.eps." + std::to_string(gone) + "-1.tmp", true},
        {"no document: no count", ".page.eps." + std::to_string(gone) + ".tmp", true},
        {"no document: another end", ".page.eps." + std::to_string(gone) + "-1.TMP", true},
    };
    for (const char* folder : {"out", "out2"})
        for (const Case& c : cases) WriteFile(Path(std::string(folder) + "/" + c.name), "%!PS-Adobe-3.0\r\n");
    ASSERT_EQ(0, Convert("small.utf", "out/page.eps"));
    ASSERT_EQ(0, Convert("small.utf", "out2/page.eps"));
    for (const char* folder : {"out", "out2"})
        for (const Case& c : cases)
            EXPECT_EQ(c.stays, fs::exists(Path(std::string(folder) + "/" + c.name))) << folder << ": " << c.process;
}

// Writes that fail (here past a file-size limit) on each route of the
// body: the call gives -2003 with the EPS file's name, the earlier file of
// that name stays as it was, and no file the call made is left.
TEST_F(EpsUnderItsName, FailedWritesKeepTheEarlierFile) {
    ASSERT_EQ(0, Convert("small.utf", "out/page.eps"));
    const std::string old = ReadFile(Path("out/page.eps"));
    WriteLargePage("large.utf", 2);
    const struct Case {
        const char* route;
        std::size_t bound;
        bool intoEps;
    } cases[] = {
        {"in memory", CEpsFile::kBodyInMemory, true},
        {"into the EPS file's own", 64 * 1024, true},
        {"into a scratch file", 64 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        int pipeFds[2];
        ASSERT_EQ(0, ::pipe(pipeFds));
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            BodyRoutes routes;
            routes.bound = c.bound;
            routes.intoEps = c.intoEps;
            const int r = Convert("large.utf", "out/page.eps", routes);
            std::string report = std::to_string(r) + "\n";
            for (const Message& m : Messages()) report += m.caption + ": " + m.text + "\n";
            ssize_t ignored = ::write(pipeFds[1], report.data(), report.size());
            (void)ignored;
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        std::string report;
        char buf[4096];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ("-2003\nファイルオープンエラー: " + Path("out/page.eps").string() + "\n", report);
        EXPECT_TRUE(old == ReadFile(Path("out/page.eps")));
        EXPECT_EQ(std::vector<std::string>{"page.eps"}, Names("out"));
        EXPECT_TRUE(Names("home").empty());
    }
}

// An EPS name held by a pipe, a device, a folder or a link (to a pipe, to
// a file, to nothing) is refused as a file that cannot be opened (-2003
// with its name, and nothing else told of the page: a missing macro file
// is not named either); the node stays as it was, and no file of the
// conversion is left beside it.
TEST_F(EpsUnderItsName, NamesThatAreNoRegularFile) {
    const AlarmGuard guard(20);
    std::vector<std::string> names;
    ASSERT_EQ(0, ::mkfifo(Path("out/pipe.eps").c_str(), 0600));
    names.push_back("out/pipe.eps");
    fs::create_directories(Path("out/folder.eps"));
    names.push_back("out/folder.eps");
    if (::mknod(Path("out/null.eps").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) names.push_back("out/null.eps");
    WriteFile(Path("other.eps"), "%!PS-Adobe-3.0 EPSF-3.0\r\n");
    const std::pair<const char*, std::string> links[] = {
        {"out/to-pipe.eps", Path("out/pipe.eps").string()},
        {"out/to-file.eps", Path("other.eps").string()},
        {"out/to-nothing.eps", Path("nothing.eps").string()},
    };
    for (const auto& [link, target] : links) {
        fs::create_symlink(target, Path(link));
        names.push_back(link);
    }
    for (const bool macroMissing : {false, true}) {
        if (macroMissing) fs::remove(Path("macro/EPSMCR2.DAT"));
        for (const std::string& name : names) {
            SCOPED_TRACE(name + (macroMissing ? ", a macro file missing" : ""));
            const auto type = fs::symlink_status(Path(name)).type();
            for (std::size_t bound : {CEpsFile::kBodyInMemory, std::size_t{0}}) {
                Messages().clear();
                BodyRoutes routes;
                routes.bound = bound;
                EXPECT_EQ(-2003, Convert("small.utf", name, routes));
                ASSERT_EQ(1u, Messages().size());
                EXPECT_EQ(Path(name).string(), Messages()[0].text);
                EXPECT_EQ(type, fs::symlink_status(Path(name)).type());
            }
        }
    }
    // The same page under a new name converts, the macro file named.
    Messages().clear();
    EXPECT_EQ(-2102, Convert("small.utf", "out/new.eps"));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Path("macro/EPSMCR2.DAT").string(), Messages()[0].text);
    EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/new.eps"))));
    names.push_back("out/new.eps");
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(fs::path(name).filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Names("out"));
    EXPECT_EQ("%!PS-Adobe-3.0 EPSF-3.0\r\n", ReadFile(Path("other.eps")));
    EXPECT_FALSE(fs::exists(Path("nothing.eps")));
    EXPECT_TRUE(Names("home").empty());
}

}  // namespace
