// One run of the engine at a time in a process. All run state of the
// engine is global, so a run entry called while a run or a job of the
// process is going on (another thread's call, a host's call while the job
// driver runs its pages) is refused at once with kResultBusy, and the run
// that holds the engine goes on unharmed.
//
// The engine is held by a thread: the entries one entry calls on its way
// (OrlathMain4 through OrlathMain40, every entry through ProcessMain) and
// the runs of a job the thread holds the engine for (the driver's page
// runs, on the thread of its job) pass.
#pragma once

// The result of a run entry refused because the engine is in use.
inline constexpr int kResultBusy = -10;

class RunGuard {
public:
    RunGuard();
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    // Whether this call may run: the engine was free, or this thread holds
    // it already.
    explicit operator bool() const { return m_held; }

private:
    bool m_held;
};

// A job holds the engine for its thread from its start to its end, so
// that no other thread's run comes between its page runs: true when the
// engine was free (or this thread holds it already).
bool HoldEngineForJob();
// Ends the hold of HoldEngineForJob on this thread.
void ReleaseEngineForJob();
