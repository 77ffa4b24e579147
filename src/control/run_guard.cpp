#include "control/run_guard.h"

#include <atomic>

namespace {

// Whether a run or a job of the process holds the engine.
std::atomic<bool> g_engineHeld{false};
// How many entries and jobs of this thread hold it, nested.
thread_local int t_holds = 0;

bool Take()
{
    if (t_holds > 0) {
        ++t_holds;
        return true;
    }
    if (g_engineHeld.exchange(true, std::memory_order_acquire)) return false;
    t_holds = 1;
    return true;
}

void Give()
{
    if (t_holds > 0 && --t_holds == 0) g_engineHeld.store(false, std::memory_order_release);
}

}  // namespace

RunGuard::RunGuard() : m_held(Take()) {}

RunGuard::~RunGuard()
{
    if (m_held) Give();
}

bool HoldEngineForJob()
{
    return Take();
}

void ReleaseEngineForJob()
{
    Give();
}
