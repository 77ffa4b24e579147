#include "control/run_guard.h"

#include <atomic>
#include <thread>

namespace {

// The thread that holds the engine for a run or a job of the process (none
// when it is free), and how many of its entries and jobs hold it, nested:
// only that thread reads or changes the count. Not thread-local storage:
// the library is loaded with dlopen, where such storage is allocated per
// thread on first use, which the leak checker of the sanitizer build
// (clang 14) misreads and crashes on at exit.
std::atomic<std::thread::id> g_engineHolder{};
int g_holds = 0;

bool Take()
{
    const std::thread::id me = std::this_thread::get_id();
    if (g_engineHolder.load(std::memory_order_relaxed) == me) {
        ++g_holds;
        return true;
    }
    std::thread::id none{};
    if (!g_engineHolder.compare_exchange_strong(none, me, std::memory_order_acquire)) return false;
    g_holds = 1;
    return true;
}

void Give()
{
    if (g_engineHolder.load(std::memory_order_relaxed) != std::this_thread::get_id()) return;
    if (--g_holds == 0) g_engineHolder.store(std::thread::id{}, std::memory_order_release);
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
