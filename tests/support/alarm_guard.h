// Guards a test that would hang if the code under test blocked (opening a
// pipe that no one writes, reading a device without end): when the guard's
// time passes, the test program stops with a message instead of waiting for
// the test runner's timeout.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstring>

class AlarmGuard {
public:
    explicit AlarmGuard(unsigned seconds)
    {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = &AlarmGuard::OnAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &m_old);
        // A mask inherited from whatever started the tests must not keep the
        // alarm away.
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_UNBLOCK, &alarm, &m_oldMask);
        ::alarm(seconds);
    }
    ~AlarmGuard()
    {
        ::alarm(0);
        sigaction(SIGALRM, &m_old, nullptr);
        sigprocmask(SIG_SETMASK, &m_oldMask, nullptr);
    }
    AlarmGuard(const AlarmGuard&) = delete;
    AlarmGuard& operator=(const AlarmGuard&) = delete;

private:
    static void OnAlarm(int)
    {
        static const char text[] = "\nAlarmGuard: the test hung (blocked or reading without end)\n";
        (void)!::write(2, text, sizeof text - 1);
        _exit(1);
    }

    struct sigaction m_old;
    sigset_t m_oldMask;
};
