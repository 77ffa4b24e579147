// Time services in place of the Windows ones: tick counts, local time and
// sleeping.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the system started (time in suspend included), as the
// Windows tick count: the 32-bit form wraps after about 49.7 days.
std::uint32_t TickCount();
std::uint64_t TickCount64();

// The local date and time, field by field as the Windows service gives it.
struct LocalTime {
    int year;         // e.g. 2026
    int month;        // 1-12
    int dayOfWeek;    // 0 = Sunday
    int day;          // 1-31
    int hour;         // 0-23
    int minute;       // 0-59
    int second;       // 0-59
    int milliseconds; // 0-999
};
LocalTime GetLocalTime();

// Sleeps for at least the given number of milliseconds.
void Sleep(unsigned milliseconds);

}  // namespace platform
