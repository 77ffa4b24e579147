// The hidden files File::CreateUnique makes for a file that takes its name
// only when whole (a page file, for one): a process that is killed before
// it renames or removes its file leaves it behind.
#pragma once

#include <string>

namespace platform {

// Removes from nativeFolder (a Linux name; empty for the current folder)
// the files CreateUnique made there for processes that no longer exist.
// Files of live processes and files named otherwise stay.
void RemoveOrphanedUniqueFiles(const std::string& nativeFolder);

}  // namespace platform
