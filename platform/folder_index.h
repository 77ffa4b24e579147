// The entries of folders by their names without regard to ASCII letter
// case, for the paths that do not exist as written (see file_system.h).
//
// Windows finds a name in any case at the cost of one lookup. Here a
// folder's entries must be read to find one, and a job folder holds
// thousands of page and EPS files that a host converts one call a page:
// reading it at every call would make a page cost more the more files the
// folder holds. So a folder read once is kept as an index of its names,
// and the kernel's notes of the changes in it (inotify) keep the index as
// the folder is. A folder is read again only when its index cannot be
// trusted: the notes overflowed, the folder changed without a note (a
// change made on another machine of a network file system), or it is
// another folder under the same name. Without inotify every lookup reads
// the folder, as before.
#pragma once

#include <string>

namespace platform {

// The entry of the folder (a Linux path; empty for the current folder)
// whose name equals name without regard to ASCII letter case; among
// several the lowest in byte order. Empty when there is none or the folder
// cannot be read.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name);

// How many times a folder's entries were read since the process started:
// for the tests that show a lookup answered from the index.
long FolderReadsForCaseMatching();

}  // namespace platform
