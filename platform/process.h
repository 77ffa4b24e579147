// Process services in place of the Windows ones: the running program's path
// and starting another program.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Path of the running executable (the host program), as ANSI text with '/'
// separators; empty when it cannot be read.
std::string ExecutablePath();

// Its folder, up to and including the last '/'; empty when unknown.
std::string ExecutableFolder();

// Starts a program and does not wait for it. ansiArgs[0] names the program
// (a path, or a bare name looked up along PATH); the rest are its arguments.
// Each element is one argument as it stands: no shell sees it, so blanks,
// quotes, '$', ';', '|' and the like mean nothing special. Text converts
// from the ANSI code page; the program's path also takes '/' for '\' and is
// found as files for reading are. The program reads no input (standard
// input is /dev/null) and writes to our standard output and error.
// Returns the process id, or -1 when the program could not be started.
//
// Programs started earlier that have ended are reaped on every call, so a
// long run that starts one program per page leaves no zombie processes.
int StartProgram(const std::vector<std::string>& ansiArgs);

// Reaps started programs that have ended; returns how many are still running.
int ReapFinishedPrograms();

// The id of this process, asked of the system once and again only in a
// child after fork: the names of hidden files carry it, and a converter
// call forms several.
int ProcessId();

}  // namespace platform
