// The argument step of a run: the call's arguments, or a job INI file that
// names the definition, the data file, the output-name list and more and
// that can make the run wait for a start time and a control file.
#pragma once

#include <string>

class CLogFile;

// 0 when the run can go on (defPath then names the definition), otherwise
// a non-zero code. Fewer than two arguments: -1.
int ReadArgs(int argc, char** argv, std::string& defPath);

// Reads the job INI into the settings object; a LOFFILE value goes to
// defPath. Reads the PHSUBDIR folder list and performs the start wait.
// 0, or the open-error result (-100) when the INI cannot be opened.
int ReadJobIni(const char* iniPath, std::string& defPath);

// After the STARTTIME window opened, waits until the control file begins
// with "END", looking once every `minutes` (CHKTIME.LOG in the current
// folder has one line per pause). Nothing for a null or empty name. 0.
int WaitStartTime(const char* controlFile, int minutes);

// One pause of the control-file loop: `minutes` minutes (one second when
// minutes is not positive), then, when log is open, "now:target" in tick
// counts.
void WaitMinutes(int minutes, CLogFile* log);

// 1 when the local time lies in the STARTTIME window: the hour of STARTTIME
// from its minute to the end of that hour. No STARTTIME: 1.
int IsStartTime();

// The STARTTIME text of the settings object.
const std::string& GetStartTime();

// STARTTIME taken apart: "hh:mm", or "hh" alone for minute 0. A text whose
// hour is not a number from 0 to 23, or whose minute is not one from 0 to
// 59, names no time of day: false, and the window counts as open.
bool ParseStartTime(const std::string& text, int& hour, int& minute);
