/*
 * Sends trace text to standard error, flushed at once, only while the trace variable is non-empty.
 */
#include "platform/debug_trace.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void DebugTrace(std::string_view text) {
    const char* on = std::getenv(kDebugTraceVariable);
    if (!on || !*on) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
