// libFuzzer's -timeout rests on SIGALRM. A process started with that signal
// blocked (the mask is inherited from whatever started the runner) never
// sees the alarm: a hanging input then runs on and is only reported as a
// slow unit afterwards, or never. Every target unblocks it before libFuzzer
// sets its timer.
#include <pthread.h>
#include <signal.h>

namespace {

[[maybe_unused]] const bool kAlarmUnblocked = [] {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    return pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr) == 0;
}();

}  // namespace
