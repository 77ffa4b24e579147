// The argument step of a run: the call's arguments, or a job INI file that
// names the definition, the data file, the output-name list and more and
// that can make the run wait for a start time and a control file.
#pragma once

#include <string>

// 0 when the run can go on (defPath then names the definition), otherwise
// a non-zero code. Fewer than two arguments: -1.
int ReadArgs(int argc, char** argv, std::string& defPath);
// Reads the job INI into the settings object; a LOFFILE value goes to
// defPath. 0, or the open-error result (-100).
int ReadJobIni(const char* iniPath, std::string& defPath);
// Waits until the control file begins with "END" (nothing for an empty
// name), looking once every `minutes`, after the STARTTIME window opened.
void WaitStartTime(const char* controlFile, int minutes);
// 1 when the local time lies in the STARTTIME window (no STARTTIME: 1).
int IsStartTime();
