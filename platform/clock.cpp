/*
 * Wraps the POSIX clocks: millisecond tick counts from the boot-time clock, local time split into
 * fields, and a sleep that resumes after signals.
 */
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

std::uint64_t Milliseconds(clockid_t clock) {
    timespec ts{};
    ::clock_gettime(clock, &ts);
    // Nanoseconds are truncated: 2 s plus 999,999 ns gives 2000.
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

std::uint64_t TickCount64() {
#ifdef CLOCK_BOOTTIME
    return Milliseconds(CLOCK_BOOTTIME);
#else
    return Milliseconds(CLOCK_MONOTONIC);
#endif
}

// Keeps the low 32 bits, so 2^32 + 5 ms reads 5.
std::uint32_t TickCount() { return static_cast<std::uint32_t>(TickCount64()); }

LocalTime GetLocalTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm parts{};
    ::localtime_r(&now.tv_sec, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_wday, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000)};
}

void Sleep(unsigned milliseconds) {
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep writes the unslept time back into left, so each retry after EINTR sleeps only the
    // remainder.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
