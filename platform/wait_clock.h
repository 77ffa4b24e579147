// The time services of a job that waits for its start (job INI WAIT and
// STARTTIME): tick count, local time and sleeping, behind one interface so
// that a test can put a clock of its own in place of the system's and run a
// wait of hours at once.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

class WaitClock {
public:
    virtual ~WaitClock() = default;
    // Milliseconds since the system started (64 bits: no wrap).
    virtual std::uint64_t TickCount64() = 0;
    virtual LocalTime Now() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
};

// The clock waits use: the system's unless one was installed.
WaitClock& CurrentWaitClock();

// Makes clock the one waits use (null: the system's again) and returns the
// one it replaces (null for the system's).
WaitClock* InstallWaitClock(WaitClock* clock);

}  // namespace platform
