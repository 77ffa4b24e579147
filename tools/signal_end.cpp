#include "signal_end.h"

#include <pthread.h>
#include <unistd.h>

namespace orlathrun {

namespace {

// The signals that stop the job; one the host was started with ignored
// (HUP under nohup, INT in a background job of a shell) stays ignored.
sigset_t Signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now;
        if (sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        sigaddset(&set, s);
    }
    return set;
}

}  // namespace

SignalEnd::SignalEnd() : m_pState(std::make_shared<State>())
{
    m_pState->signals = Signals();
    pthread_sigmask(SIG_BLOCK, &m_pState->signals, nullptr);
}

SignalEnd::~SignalEnd()
{
    // Waiting in sigwait, the thread cannot be joined: it is left to the
    // process's end, holding the state it shares, and acts on no signal
    // from now on.
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    m_pState->taken = true;
}

const char* SignalEnd::NameOf(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void SignalEnd::Watch(std::function<void(int)> end)
{
    m_pState->end = std::move(end);
    std::thread([state = m_pState] { Wait(*state); }).detach();
}

void SignalEnd::Wait(State& state)
{
    int signal = 0;
    while (sigwait(&state.signals, &signal) != 0) {
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.taken) return;
        state.taken = true;
    }
    state.end(signal);
    // The process ends by the signal itself: raised here, where it is
    // blocked, it is taken as soon as it is let through. Should it be
    // ignored after all, by the status a shell would give.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::_exit(128 + signal);
}

void SignalEnd::TakeEnd()
{
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        if (!m_pState->taken) {
            m_pState->taken = true;
            return;
        }
    }
    // The signal's end is under way; the process ends by it.
    for (;;) ::pause();
}

}  // namespace orlathrun
