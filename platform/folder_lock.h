// Folders taken by one process at a time: an advisory lock on each folder
// itself, which the system releases when the process ends in any way, so
// that a process that was killed never keeps a folder from the next one.
// Nothing is written into the folders.
#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace platform {

class FolderLocks {
public:
    FolderLocks() = default;
    ~FolderLocks() { ReleaseAll(); }
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;

    enum class Result {
        kTaken,  // the folder is this set's until it is released
        kInUse,  // another lock holds it, in this process or another
        // No such folder (after case matching), or one whose file system
        // keeps no locks: nothing was taken.
        kNotLockable,
    };
    // Takes the folder (ANSI path; empty for the current folder) without
    // waiting; a folder the set holds already, by any name, is kTaken.
    Result Take(std::string_view ansiFolder);
    void ReleaseAll();

private:
    struct Held {
        dev_t device;
        ino_t inode;
        int fd;
    };
    std::vector<Held> m_held;
};

}  // namespace platform
