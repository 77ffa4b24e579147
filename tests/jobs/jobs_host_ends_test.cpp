// How orlath-run --eps ends when its job does not go as planned: a signal
// that stops it while it converts, a kill it cannot answer, and an EPS
// folder that is moved, removed or made read only while the run goes on.
// Each ends as a failed run or says what it could not do, with a non-zero
// status, and never leaves a stopped run's EPS among an earlier run's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "job_run.h"
#include "support/alarm_guard.h"
#include "support/tmpfs_mount.h"

namespace {

using namespace jobtest;

// orlath-run started in the background, its output into a file.
class Background {
public:
    Background(const std::vector<std::string>& args, fs::path output) : m_output(std::move(output)) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        const int fd = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The test program may run with signals blocked or ignored.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ~Background() {
        if (m_pid > 0 && !m_bWaited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }
    // Waits (up to 60 s) until done() holds; false when the run ended first.
    template <class Done>
    bool Until(Done done) {
        for (int i = 0; i < 60000; ++i) {
            if (done()) return true;
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_bWaited = true;
                m_nStatus = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int Wait() {
        if (!m_bWaited && ::waitpid(m_pid, &m_nStatus, 0) == m_pid) m_bWaited = true;
        return m_nStatus;
    }
    std::string Output() const { return ReadFile(m_output); }
    // Stops the run and waits until the stop has reached all its threads:
    // kill() returns before that, and the converter thread could still
    // write into the EPS folder. False when the run ended first.
    bool Stop() {
        ::kill(m_pid, SIGSTOP);
        int status = 0;
        if (::waitpid(m_pid, &status, WUNTRACED) != m_pid) return false;
        if (WIFSTOPPED(status)) return true;
        m_bWaited = true;
        m_nStatus = status;
        return false;
    }

private:
    fs::path m_output;
    pid_t m_pid = -1;
    bool m_bWaited = false;
    int m_nStatus = 0;
};

class HostEnds : public JobFolder {
protected:
    void SetUp() override {
        JobFolder::SetUp();
        // The address cards ten times over, a card a page (AD001 ... AD200),
        // and the same cards in the other order: the same page names, other
        // pages.
        const std::vector<std::string> cards = Lines(ExampleFolder("address") / "addresses.csv");
        std::string forward, backward;
        for (int i = 0; i < 10; ++i) {
            for (const std::string& c : cards) forward += c + "\n";
            for (auto c = cards.rbegin(); c != cards.rend(); ++c) backward += *c + "\n";
        }
        WriteFile(Path("forward.csv"), forward);
        WriteFile(Path("backward.csv"), backward);
    }

    std::vector<std::string> Args(const std::string& out, const fs::path& eps, const std::string& data) const {
        const fs::path address = ExampleFolder("address");
        return {(BuildFolder() / "orlath-run").string(), "--out", Path(out).string(), "--eps", eps.string(),
                "--folders", ",,,,," + address.string() + "/", (address / "address.def").string(),
                Path(data).string()};
    }

    // The inode of a file, 0 when there is none.
    static ino_t InodeOf(const fs::path& file) {
        struct stat st;
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // The files of a folder that are neither EPS files nor the published
    // list (temporary files, hidden lists).
    static std::vector<std::string> OtherFiles(const fs::path& folder) {
        std::vector<std::string> others;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() != ".eps" && name != "pages.lst") others.push_back(name);
        }
        return others;
    }

    static std::string HiddenListOf(pid_t pid) { return ".pages." + std::to_string(pid) + ".lst"; }
};

// A folder of a whole run's EPS; a second run into it (the same page names,
// other pages) stopped by a signal once it has converted pages of its own.
// TERM, INT and HUP end it as a failed run: it ends by the signal, its list
// is published, and every EPS it converted is gone -- those left are the
// earlier run's, byte for byte. A KILL cannot be answered: the next run
// into the folder removes the EPS that the killed run made, and only them:
// the earlier run's EPS of pages it listed but had not converted stay.
// Before, every page the killed run listed lost its EPS.
TEST_F(HostEnds, ARunStoppedBySignalKeepsNoEps) {
    AlarmGuard alarm(240);
    const fs::path earlierEps = Path("earlier-eps");
    const ProgramRun earlier = RunProgram(Args("earlier", earlierEps, "forward.csv"));
    ASSERT_EQ(0, earlier.exitCode) << earlier.output;
    ASSERT_NE(std::string::npos, earlier.output.find("eps: 200 pages converted")) << earlier.output;
    std::map<std::string, std::string> earlierPages;
    for (const fs::path& e : FilesWithExtension(earlierEps, ".eps")) earlierPages[e.filename().string()] = ReadFile(e);
    ASSERT_EQ(200u, earlierPages.size());

    struct Case {
        int signal;
        const char* told;  // "" for a kill, which tells nothing
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGKILL, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        const std::string name = "signal" + std::to_string(c.signal);
        const fs::path eps = Path(name + "-eps");
        fs::copy(earlierEps, eps);
        const ino_t first = InodeOf(eps / "AD001.eps");
        Background run(Args(name, eps, "backward.csv"), Path(name + ".txt"));
        // Held once it has converted its first page.
        ASSERT_TRUE(run.Until([&] { return InodeOf(eps / "AD001.eps") != first; })) << run.Output();
        ASSERT_TRUE(run.Stop()) << run.Output();
        std::set<std::string> converted;
        for (const auto& [file, bytes] : earlierPages)
            if (ReadFile(eps / file) != bytes) converted.insert(file);
        ASSERT_LT(converted.size(), 200u) << "the run converted every page before it was stopped";
        ::kill(run.Pid(), c.signal);
        ::kill(run.Pid(), SIGCONT);
        const int status = run.Wait();
        const std::string output = run.Output();
        ASSERT_TRUE(WIFSIGNALED(status)) << output;
        EXPECT_EQ(c.signal, WTERMSIG(status)) << output;
        EXPECT_EQ(std::string::npos, output.find("eps:")) << output;
        const fs::path hidden = eps / HiddenListOf(run.Pid());
        if (c.signal == SIGKILL) {
            // The next run into the folder, of other pages.
            EXPECT_TRUE(fs::exists(hidden));
            const std::size_t listed = Lines(hidden).size();
            const fs::path names = ExampleFolder("namelist");
            const ProgramRun next = RunProgram({(BuildFolder() / "orlath-run").string(), "--out", Path("next").string(),
                                                "--eps", eps.string(), "--folders", ",,,,," + names.string() + "/",
                                                (names / "namelist.def").string(), (names / "names.csv").string()});
            EXPECT_EQ(0, next.exitCode) << next.output;
            EXPECT_NE(std::string::npos, next.output.find("orlath-run: run " + std::to_string(run.Pid()) + " into " +
                                                          eps.string() + " was killed: " +
                                                          std::to_string(converted.size()) +
                                                          " EPS files of its pages removed\n"))
                << next.output;
            // The pages the killed run converted lost their EPS; those it
            // listed but had not reached keep the earlier run's. The list
            // is the next run's.
            for (std::size_t i = 1; i <= listed; ++i) {
                char page[16];
                std::snprintf(page, sizeof page, "AD%03zu.eps", i);
                EXPECT_EQ(!converted.count(page), fs::exists(eps / page)) << page;
            }
            const std::vector<std::string> nextPages = Lines(eps / "pages.lst");
            EXPECT_EQ(Stems(FilesWithExtension(Path("next"), ".utf")),
                      std::set<std::string>(nextPages.begin(), nextPages.end()));
        } else {
            EXPECT_NE(std::string::npos,
                      output.find(std::string("orlath-run: stopped by ") + c.told +
                                  ": the run ends as a failed one, and keeps no EPS\n"))
                << output;
            // Its list is published: the pages it listed, in order.
            const std::vector<std::string> listed = Lines(eps / "pages.lst");
            ASSERT_FALSE(listed.empty());
            for (std::size_t i = 0; i < listed.size(); ++i) {
                char page[16];
                std::snprintf(page, sizeof page, "AD%03zu", i + 1);
                EXPECT_EQ(page, listed[i]);
            }
        }
        EXPECT_FALSE(fs::exists(hidden));
        EXPECT_EQ(std::vector<std::string>{}, OtherFiles(eps));
        // No EPS of the stopped run: what is left is the earlier run's.
        for (const std::string& file : converted) EXPECT_FALSE(fs::exists(eps / file)) << file;
        for (const fs::path& e : FilesWithExtension(eps, ".eps")) {
            const auto page = earlierPages.find(e.filename().string());
            if (page == earlierPages.end()) continue;  // the next run's
            EXPECT_TRUE(ReadFile(e) == page->second) << e;
        }
    }
}

// A reader of the host's output that goes away before the run has told
// its end (`| true`; `2>&1 | head -c 20` with a line on standard error
// early, here the note of an earlier run that was killed): the run goes on
// to its normal end, every page converted, its list published and no
// hidden file left, and exits as the run ended (0). Before, it died by
// SIGPIPE: part of its EPS among an earlier run's, its hidden list left.
TEST_F(HostEnds, AnOutputPipeClosedEarlyEndsNoRunHalfWay) {
    AlarmGuard alarm(120);
    const std::vector<std::string> cards = Lines(ExampleFolder("address") / "addresses.csv");
    std::string data;
    for (const std::string& c : cards) data += c + "\n";
    WriteFile(Path("cards.csv"), data);
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(gone, ::waitpid(gone, nullptr, 0));
    struct Case {
        const char* name;
        bool out, err;  // which of them go into the closed pipe
    } cases[] = {{"stdout", true, false}, {"stderr", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path eps = Path(std::string(c.name) + "-eps");
        fs::create_directories(eps);
        WriteFile(eps / HiddenListOf(gone), "AD001\r\n");
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        const std::vector<std::string> args = Args(c.name, eps, "cards.csv");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int file = ::open(Path(std::string(c.name) + ".txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(c.out ? fds[1] : file, 1);
            ::dup2(c.err ? fds[1] : file, 2);
            ::close(fds[0]);
            ::close(fds[1]);
            // As a shell starts a pipeline's programs.
            ::signal(SIGPIPE, SIG_DFL);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // The reader is gone before the host writes anything.
        ::close(fds[0]);
        ::close(fds[1]);
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(0, WEXITSTATUS(status));
        EXPECT_EQ(cards.size(), Lines(eps / "pages.lst").size());
        EXPECT_EQ(cards.size(), FilesWithExtension(eps, ".eps").size());
        EXPECT_EQ(std::vector<std::string>{}, OtherFiles(eps));
    }
}

// The EPS folder moved away, removed, or made read only once the first
// pages are in it, while the run goes on: the run lays out every page, the
// host says what became of the folder and of the list, never makes the
// folder again, and exits 3.
TEST_F(HostEnds, AnEpsFolderThatGoesMidRunIsTold) {
    AlarmGuard alarm(240);
    enum Change { kMoved, kRemoved, kReadOnly };
    struct Case {
        const char* name;
        Change change;
    } cases[] = {{"moved", kMoved}, {"removed", kRemoved}, {"read-only", kReadOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path eps = Path(std::string(c.name) + "-eps");
        const fs::path moved = Path(std::string(c.name) + "-moved");
        Background run(Args(c.name, eps, "forward.csv"), Path(std::string(c.name) + ".txt"));
        ASSERT_TRUE(run.Until([&] { return fs::exists(eps / "AD001.eps"); })) << run.Output();
        ASSERT_TRUE(run.Stop()) << run.Output();
        std::optional<ReadOnlyBind> readOnly;
        if (c.change == kMoved) fs::rename(eps, moved);
        if (c.change == kRemoved) fs::remove_all(eps);
        if (c.change == kReadOnly) {
            readOnly.emplace(eps);
            if (!readOnly->Mounted()) {
                std::printf("skipped: no read-only bind mount\n");
                ::kill(run.Pid(), SIGCONT);
                run.Wait();
                continue;
            }
        }
        const std::size_t before = FilesWithExtension(c.change == kMoved ? moved : eps, ".eps").size();
        ::kill(run.Pid(), SIGCONT);
        const int status = run.Wait();
        const std::string output = run.Output();
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(3, WEXITSTATUS(status)) << output;
        EXPECT_NE(std::string::npos, output.find("result: 0\n")) << output;
        EXPECT_EQ(200u, FilesWithExtension(Path(c.name), ".utf").size());
        const std::string hidden = HiddenListOf(run.Pid());
        const std::string list = "orlath-run: the list of the run's pages ";
        if (c.change == kReadOnly) {
            EXPECT_NE(std::string::npos, output.find("orlath-run: the EPS folder " + eps.string() +
                                                     " takes no files now (Read-only file system): its pages are not "
                                                     "converted\n"))
                << output;
            EXPECT_NE(std::string::npos, output.find(list + "cannot be published as " + eps.string() +
                                                     "/pages.lst: Read-only file system; it stays as " +
                                                     (eps / hidden).string() + "\n"))
                << output;
            // The pages converted before stay; the list names every page.
            EXPECT_EQ(200u, Lines(eps / hidden).size());
            const std::size_t kept = FilesWithExtension(eps, ".eps").size();
            EXPECT_GE(kept, before);
            EXPECT_NE(std::string::npos, output.find("eps: " + std::to_string(kept) + " pages converted into " +
                                                     eps.string() + "\neps: " + std::to_string(200 - kept) +
                                                     " pages not converted\n"))
                << output;
            continue;
        }
        EXPECT_NE(std::string::npos, output.find("orlath-run: the EPS folder " + eps.string() +
                                                 " is gone (moved or removed while the run went on): no page is "
                                                 "converted after it went, and it is not made again\n"))
            << output;
        EXPECT_FALSE(fs::exists(eps));
        EXPECT_NE(std::string::npos, output.find("eps: 0 pages converted into " + eps.string() +
                                                 "\neps: 200 pages not converted\n"))
            << output;
        const std::string gone = list + "is not published as " + eps.string() + "/pages.lst: the EPS folder is gone; ";
        if (c.change == kMoved) {
            EXPECT_NE(std::string::npos, output.find(gone + "the list stays as " + (moved / hidden).string() + "\n"))
                << output;
            EXPECT_EQ(200u, Lines(moved / hidden).size());
            EXPECT_GE(FilesWithExtension(moved, ".eps").size(), before);
        } else {
            EXPECT_NE(std::string::npos, output.find(gone + "the list was removed with the folder\n")) << output;
        }
    }
}

}  // namespace
