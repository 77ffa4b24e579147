/*
 * Holds the clock that waits use: a system clock that forwards to platform's tick count, local
 * time and sleep, unless a clock installed through InstallWaitClock takes its place.
 */
#include "platform/wait_clock.h"

namespace platform {
namespace {

class SystemWaitClock final : public WaitClock {
public:
    std::uint64_t TickCount64() override { return platform::TickCount64(); }
    LocalTime Now() override { return GetLocalTime(); }
    void Sleep(unsigned milliseconds) override { platform::Sleep(milliseconds); }
};

SystemWaitClock g_systemClock;
// The installed clock is not owned and must outlive its use; null selects g_systemClock.
WaitClock* g_installed = nullptr;

}  // namespace

WaitClock& CurrentWaitClock()
{
    return g_installed ? *g_installed : g_systemClock;
}

WaitClock* InstallWaitClock(WaitClock* clock)
{
    WaitClock* previous = g_installed;
    g_installed = clock;
    return previous;
}

}  // namespace platform
