// A run of orlath-run that a signal stops (TERM, INT, HUP) ends as a failed
// run, not half way: its EPS removed, its list published, and then the
// process ends by the same signal, so that the caller sees which (a shell
// answers 128 + the signal's number). The signals are blocked in every
// thread of the host and taken by a thread of its own, which ends the run
// while the engine, which cannot be stopped part way, goes on until the
// process ends.
//
// The run's own end and a signal's never both happen: whichever comes
// first takes the end (TakeEnd); a signal that comes after the run took it
// is not acted on, and the run ends as it would have. A signal the host was
// started with ignored stays ignored.
#pragma once

#include <signal.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace orlathrun {

class SignalEnd {
public:
    // Blocks the signals in the calling thread, and so in every thread it
    // starts afterwards: made before any other thread.
    SignalEnd();
    // The watching thread is left to the process's end; it acts on no
    // signal once the object is gone.
    ~SignalEnd();
    SignalEnd(const SignalEnd&) = delete;
    SignalEnd& operator=(const SignalEnd&) = delete;

    // Starts watching: on a signal, end(signal) ends the run as a failed
    // one, then the process ends by the signal.
    void Watch(std::function<void(int)> end);

    // The run's own end. Never returns when a signal took the end first
    // (the process ends by the signal as soon as its end is done).
    void TakeEnd();

    // "SIGTERM", "SIGINT", "SIGHUP".
    static const char* NameOf(int signal);

private:
    // Shared with the watching thread, which outlives the object.
    struct State {
        sigset_t signals;
        std::function<void(int)> end;
        std::mutex mutex;
        bool taken = false;  // the end is the run's, or a signal's
    };
    static void Wait(State& state);

    std::shared_ptr<State> m_pState;
};

}  // namespace orlathrun
