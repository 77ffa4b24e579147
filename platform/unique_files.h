// The hidden files File::CreateUnique makes for a file that takes its name
// only when whole (a page file, for one): a process that is killed before
// it renames or removes its file leaves it behind. A file File::CreateUnnamed
// makes has no name to leave: it is linked to its name when whole.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Removes from nativeFolder (a Linux name; empty for the current folder)
// the files CreateUnique made there for processes that no longer exist.
// Files of live processes and files named otherwise stay.
void RemoveOrphanedUniqueFiles(const std::string& nativeFolder);

// Gives the file open as fd, made by File::CreateUnnamed, the name
// nativePath (a Linux name in the folder it was made in); a file of that
// name is never replaced. 0, or the errno of the failure (EEXIST when the
// name is held).
int LinkUnnamedFile(int fd, const std::string& nativePath);

// Gives that file a hidden name of its own in nativeFolder, as
// File::CreateUnique forms one from stem; the name, or empty (errno set)
// when the folder takes none.
std::string LinkUnnamedFileHidden(int fd, const std::string& nativeFolder, std::string_view stem);

}  // namespace platform
