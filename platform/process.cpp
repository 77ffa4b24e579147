/*
 * Finds the running executable's path, starts programs without a shell through posix_spawn, and
 * caches the process id. Every pid that StartProgram obtains is recorded in one list.
 * ReapFinishedPrograms trims that list with non-blocking waits, both at the start of each
 * StartProgram and whenever it is called on its own. ProcessId asks getpid once and registers a
 * fork handler that clears the cached id in a child.
 */
#include "platform/process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file_system.h"

extern char** environ;

namespace platform {
namespace {

// Children we started and have not reaped yet. Only these are waited for,
// so a host's own children are never touched.
std::vector<pid_t>& StartedPrograms() {
    // A function-local static, constructed on first use.
    static std::vector<pid_t> pids;
    return pids;
}

std::string AnsiArgument(const std::string& ansi) {
    std::string text;
    // An argument that fails to convert from the ANSI code page is passed on as its raw bytes.
    if (AnsiToUtf8(ansi, text)) return text;
    return ansi;
}

}  // namespace

std::string ExecutablePath() {
    // 256 bytes is only a first guess; the buffer doubles until readlink leaves room to spare.
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink neither NUL-terminates nor reports truncation, so a result that fills the
        // buffer exactly may be cut short and is retried with a larger buffer.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return NativePathToAnsi(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string ExecutableFolder() {
    std::string path = ExecutablePath();
    std::size_t slash = path.rfind('/');
    // The trailing '/' is kept: /usr/bin/tool gives /usr/bin/.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int ReapFinishedPrograms() {
    std::vector<pid_t>& pids = StartedPrograms();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) {
                                  int status = 0;
                                  // WNOHANG returns 0 for a child still running; a positive pid
                                  // means the child was reaped now, and both that and an error
                                  // drop the entry.
                                  pid_t r = ::waitpid(pid, &status, WNOHANG);
                                  // r < 0: already reaped by someone else.
                                  return r != 0;
                              }),
               pids.end());
    return static_cast<int>(pids.size());
}

int StartProgram(const std::vector<std::string>& ansiArgs) {
    // Reaping runs before the arguments are checked, so even a call that fails cleans up finished
    // children.
    ReapFinishedPrograms();
    if (ansiArgs.empty() || ansiArgs[0].empty()) return -1;

    std::vector<std::string> args;
    args.reserve(ansiArgs.size());
    std::string program = ToNativePath(ansiArgs[0]);
    // A name without '/' is left for posix_spawnp to search along PATH; a path is first matched
    // against existing files the way reads are.
    bool searchPath = program.find('/') == std::string::npos;
    if (!searchPath) program = MatchExistingPath(program);
    args.push_back(program);
    for (std::size_t i = 1; i < ansiArgs.size(); ++i) args.push_back(AnsiArgument(ansiArgs[i]));

    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    // The child reads /dev/null as its standard input; standard output and error are inherited.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = -1;
    int rc = searchPath ? ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                        : ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno; any failure maps to -1 and
    // records nothing.
    if (rc != 0) return -1;
    StartedPrograms().push_back(pid);
    return static_cast<int>(pid);
}

namespace {

// 0 means the id is not yet known.
std::atomic<int> g_nProcessId{0};

void ForgetProcessIdInChild() { g_nProcessId.store(0, std::memory_order_relaxed); }

}  // namespace

int ProcessId() {
    int pid = g_nProcessId.load(std::memory_order_relaxed);
    if (pid != 0) return pid;
    // The static initialiser runs only once, so the fork handler is registered once, however often
    // the cache is cleared.
    static const bool watched = [] { return ::pthread_atfork(nullptr, nullptr, ForgetProcessIdInChild) == 0; }();
    pid = static_cast<int>(::getpid());
    // Without the fork handler a child could keep its parent's id: ask
    // every time then.
    if (watched) g_nProcessId.store(pid, std::memory_order_relaxed);
    return pid;
}

}  // namespace platform
