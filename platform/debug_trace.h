// The debug trace in place of the Windows debugger output: a text a
// library writes for whoever listens. Nobody listens unless the variable
// ORLATH_DEBUG_TRACE is set; then the text goes to standard error.
#pragma once

#include <string_view>

namespace platform {

inline constexpr const char* kDebugTraceVariable = "ORLATH_DEBUG_TRACE";

// Writes the text (UTF-8) as it stands, line ends included.
void DebugTrace(std::string_view text);

}  // namespace platform
