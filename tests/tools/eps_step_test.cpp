// The EPS step of orlath-run converts the pages of a run's output-name list.
#include "eps_step.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "jobs/job_run.h"
#include "support/alarm_guard.h"

namespace {

namespace fs = std::filesystem;

class EpsStepTest : public jobtest::JobFolder {};

// Each page is converted as the list names it, not after the whole list has
// been read: the first page's EPS is there while the list is still being
// written, so that the step's memory does not grow with the page count.
TEST_F(EpsStepTest, EachPageIsConvertedAsTheListNamesIt) {
    AlarmGuard alarm(60);
    const fs::path pages = Path("pages"), eps = Path("eps");
    fs::create_directories(eps);
    for (const char* page : {"p1", "p2"})
        jobtest::WriteFile(pages / (std::string(page) + ".utf"), "<HD PSIZE=100,100>\r\nEND\r\n");
    const fs::path list = Path("list");
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);

    orlathrun::EpsStep step;
    std::string error;
    ASSERT_TRUE(step.Load(error, jobtest::BuildFolder())) << error;
    bool firstWhileListed = false;
    std::thread lister([&] {
        const int fd = ::open(list.c_str(), O_WRONLY);
        if (fd < 0) return;
        auto put = [&](std::string_view line) { return ::write(fd, line.data(), line.size()); };
        put("p1\r\n");
        for (int i = 0; i < 500 && !firstWhileListed; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            firstWhileListed = fs::exists(eps / "p1.eps");
        }
        put("p2\r\n");
        ::close(fd);
    });
    int converted = 0;
    const int failed = step.ConvertList(list, pages, eps, converted);
    lister.join();
    EXPECT_TRUE(firstWhileListed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(converted, 2);
    EXPECT_TRUE(fs::exists(eps / "p2.eps"));
}

}  // namespace
