// One job at a time in a process. The driver's state is module-wide and
// its page runs use the engine's global state, so a job entry called while
// a job of the process is going on, or while the engine runs for another
// thread, is refused at once with kJobBusy; the job going on is not
// touched. A job holds the engine for its thread from its start to its
// end: its own page runs pass, any other thread's engine run is refused by
// the engine itself.
#pragma once

inline constexpr int kJobBusy = -10;

class JobGuard {
public:
    JobGuard();
    ~JobGuard();
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;

    // Whether the job may run.
    explicit operator bool() const { return m_job; }

private:
    bool m_job = false;     // this guard holds the driver
    bool m_engine = false;  // and the engine, for this thread
};
