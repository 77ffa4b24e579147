/*
 * Checks the process helpers against the system itself. ExecutablePath is compared with the
 * /proc/self/exe link. StartProgram is checked to pass arguments untouched, not to wait, and to
 * fail on missing programs. ReapFinishedPrograms is checked to collect ended children, and the
 * tick and local-time clocks to agree with Sleep.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "platform/clock.h"
#include "scratch_folder.h"

namespace {

using testing_support::ScratchFolder;

TEST(PlatformProcess, ExecutablePathIsTheRunningProgram) {
    const std::string path = platform::ExecutablePath();
    EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").string());
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // Together with the next line, folder must be the path's whole leading part up to its last
    // '/', so it is the direct parent folder.
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(path.find('/', folder.size()), std::string::npos);
}

// Each argument reaches the program as it stands: a shell would have split,
// expanded or run parts of this one.
TEST(PlatformProcess, ArgumentsReachTheProgramWithoutAShell) {
    const char* touch = std::filesystem::exists("/usr/bin/touch") ? "/usr/bin/touch" : "/bin/touch";
    if (!std::filesystem::exists(touch)) GTEST_SKIP() << "no touch program";
    ScratchFolder dir;
    // Each shell metacharacter here would make extra files or split the name if a shell saw it.
    const std::string name = "a b;touch c $(touch d) `touch e` | f & * 'g' \"h\" $HOME";
    // The bare name has to be found by StartProgram itself, and the full path is used as given.
    for (const std::string& program : {std::string("touch"), std::string(touch)}) {
        SCOPED_TRACE(program);
        std::filesystem::remove(dir / name);
        int pid = platform::StartProgram({program, dir / name});
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(std::filesystem::exists(dir / name));
        // Exactly one entry proves touch got a single argument and nothing else was run.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    }
}

TEST(PlatformProcess, StartDoesNotWaitAndMissingProgramsFail) {
    // An empty argument list, a missing absolute path and a missing bare name all give -1 rather
    // than a pid.
    EXPECT_EQ(platform::StartProgram({}), -1);
    EXPECT_EQ(platform::StartProgram({"/no/such/program"}), -1);
    EXPECT_EQ(platform::StartProgram({"no-such-program-anywhere"}), -1);

    const std::uint64_t before = platform::TickCount64();
    int pid = platform::StartProgram({"sleep", "5"});
    ASSERT_GT(pid, 0);
    // A sleep of 5 seconds has to return within 2000 ms of the start.
    EXPECT_LT(platform::TickCount64() - before, 2000u) << "the start must not wait for the program";
    // While sleep still runs, the count of live programs is at least one.
    EXPECT_GE(platform::ReapFinishedPrograms(), 1);
    ::kill(pid, SIGTERM);
    // Once it has ended it is reaped without anyone waiting for it.
    int running = 1;
    // Up to 200 tries of 10 ms give the killed child about 2 seconds to end and be reaped to a
    // count of 0.
    for (int i = 0; i < 200 && running > 0; ++i) {
        platform::Sleep(10);
        running = platform::ReapFinishedPrograms();
    }
    EXPECT_EQ(running, 0);
}

TEST(PlatformClock, SleepAndTickCountAgree) {
    const std::uint64_t before = platform::TickCount64();
    platform::Sleep(30);
    const std::uint64_t after = platform::TickCount64();
    EXPECT_GE(after - before, 30u);
    EXPECT_LT(after - before, 5000u);
    // The 32-bit count is taken as the low half of the 64-bit one; the unsigned difference stays
    // small even across a wrap.
    EXPECT_EQ(static_cast<std::uint32_t>(platform::TickCount() - static_cast<std::uint32_t>(after)) < 1000u, true);
    const platform::LocalTime now = platform::GetLocalTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23 && now.milliseconds >= 0 && now.milliseconds <= 999);
}

}  // namespace
