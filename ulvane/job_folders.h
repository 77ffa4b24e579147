// The folders a job writes into serve that job alone while it runs: home
// (file1.txt and file2.txt of a two-sided job), the folder of EPS.TXT and
// the output folder (the page files and PageUp.utf), whose names are fixed.
// A second job on one of them, in this process or another, is refused
// before it writes anything; the system frees the folders of a job whose
// process ends in any way, so a killed job never holds them.
#pragma once

#include <string>

#include "platform/folder_lock.h"

// Takes the folders of a job whose home is home (with its separator) into
// locks. 0, or -8 with a job-log line naming the folder that another job
// holds.
int TakeJobFolders(platform::FolderLocks& locks, const std::string& home);
