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
// change made on another machine of a network file system, or a note taken
// by a forked process sharing the descriptor), or it is another folder
// under the same name. Where inotify cannot be had (no descriptor left,
// the user's watch limit reached) every lookup reads the folder, as before.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// The entry of the folder (a Linux path; empty for the current folder)
// whose name equals name without regard to ASCII letter case; among
// several the lowest in byte order. Empty when there is none or the folder
// cannot be read. Answered by the process's FolderIndexes.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name);

// How many times the process's FolderIndexes read a folder's entries: for
// the tests that show a lookup answered from the index.
long FolderReadsForCaseMatching();

// Gives up the process's indexes and their watches (see Release).
void ReleaseFolderIndexes();

// Indexes of the folders looked into. One descriptor and at most
// kMaxFolders watches, whatever the number of folders and lookups: the
// least used folder is given up for a new one. Lookups may come from any
// thread.
class FolderIndexes {
public:
    static constexpr std::size_t kMaxFolders = 64;

    // watch false: inotify is not used, as where it cannot be had.
    explicit FolderIndexes(bool watch = true);
    ~FolderIndexes();
    FolderIndexes(const FolderIndexes&) = delete;
    FolderIndexes& operator=(const FolderIndexes&) = delete;

    // As FindEntryIgnoringCase.
    std::string Find(const std::string& folder, const std::string& name);

    // Folders whose entries were read; folders indexed and watched now.
    long Reads() const;
    std::size_t Watched() const;

    // Gives up every index and its watch, the descriptor kept: a folder
    // is read again at its next lookup. A watch given up well before the
    // descriptor is closed is retired by the kernel meanwhile; one that is
    // still there when it is closed holds the closing (the process's end)
    // until the kernel has retired it, about ten milliseconds here.
    void Release();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
