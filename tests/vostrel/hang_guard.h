// A test that could hang (a pipe opened for reading, a device read without
// end) runs under an alarm: when it has not ended within its seconds the
// test program stops with a message naming it, instead of waiting for the
// test runner's timeout.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace vostreltest {

class HangGuard {
public:
    explicit HangGuard(unsigned seconds) {
        struct sigaction action {};
        action.sa_handler = OnAlarm;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGALRM, &action, &m_old);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        ::sigprocmask(SIG_UNBLOCK, &alarmOnly, nullptr);
        ::alarm(seconds);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    ~HangGuard() {
        ::alarm(0);
        ::sigaction(SIGALRM, &m_old, nullptr);
    }

private:
    static void OnAlarm(int) {
        static const char kText[] = "\nthe test did not end in time: it hangs\n";
        ssize_t ignored = ::write(2, kText, sizeof kText - 1);
        (void)ignored;
        ::_exit(3);
    }

    struct sigaction m_old {};
};

}  // namespace vostreltest
