// The job log "ulvane_u.log" in the current folder: every line opens the
// file (created when missing, never truncated), appends the text and CR LF,
// and closes it again, so a host that dies mid-job leaves every line
// written so far; past 256 MiB the file becomes "ulvane_u.log.1", as the
// engine's logs do. Lines are in the ANSI code page, as the engine's logs.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kJobLogName = "ulvane_u.log";

// A line that cannot be written to the log (a folder that takes no file)
// goes to standard error instead, so that what the job says is never lost.
void WriteJobLog(std::string_view ansiText);
// printf-style; the format is one of the driver's own.
void WriteJobLogF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text of the driver (UTF-8: its own fixed texts, page names from the
// job data) in the ANSI code page; a character without a CP932 form is
// quoted by its stand-in "<U+XXXX>", never written as a blank.
std::string DriverText(std::string_view utf8);

// A folder or file of the job (ANSI, joined with '\\' as the driver
// builds it) as the log names it: a path of this system, '/' between its
// folders and at most one '/' at its end.
std::string LogPath(std::string_view ansiPath);
// The same for the folder ansiFolder and, in it, the file utf8Name (a
// name from the job data: quoted as DriverText quotes it).
std::string LogPath(std::string_view ansiFolder, std::string_view utf8Name);
