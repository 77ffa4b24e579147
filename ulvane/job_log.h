// The job log "ulvane_u.log" in the current folder: every line opens the
// file (created when missing, never truncated), appends the text and CR LF,
// and closes it again, so a host that dies mid-job leaves every line
// written so far; past 256 MiB the file becomes "ulvane_u.log.1", as the
// engine's logs do. Lines are in the ANSI code page, as the engine's logs.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kJobLogName = "ulvane_u.log";

void WriteJobLog(std::string_view ansiText);
// printf-style; the format is one of the driver's own.
void WriteJobLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A fixed text of the driver (UTF-8 in the sources) in the ANSI code page.
std::string DriverText(std::string_view utf8);
