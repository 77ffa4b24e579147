// The kernel's notes (inotify) of changes at a few paths: whether a file
// or folder that answered once can answer otherwise now, without asking
// the file system for each of them.
//
// A path rests on the entry of each folder on its way from the root and
// on the file itself. Each of those folders is watched for its entries
// appearing, going or being renamed, and counts only for the entry that
// leads on (matched without regard to ASCII letter case, as the platform
// finds files); the file itself, or the folder where a missing one would
// appear, counts for every change. As with the folder index, only notes
// that can be trusted are used: a path that is not absolute (the current
// folder can change without a note), a file system whose changes made on
// another machine come without one (network and user-space file systems),
// no descriptor or watch left, lost notes, or a child after fork that
// shares the parent's descriptor: there the caller asks the file system.
// A change written through a shared memory mapping comes without a note;
// files of a set-up are written as files.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace platform {

class PathNotes {
public:
    PathNotes() = default;
    ~PathNotes();
    PathNotes(const PathNotes&) = delete;
    PathNotes& operator=(const PathNotes&) = delete;

    // Watches what the path (a Linux path) rests on; the watches stand
    // before the caller looks at the file, so that no change falls between.
    // False when its notes cannot be trusted (see above).
    bool Watch(const std::string& nativePath);
    // Takes the notes that came since the last call: true when none of
    // them concerns a watched path and every watch still stands. After
    // false every watch is given up (Epoch moves on); watch again.
    bool Quiet();
    // Changes whenever the watches are given up: a path watched in an
    // earlier epoch is watched no longer.
    std::uint64_t Epoch() const { return m_nEpoch; }

private:
    struct Folder {
        bool everything = false;         // the watched file, or the folder of a missing one
        std::set<std::string> entries;   // folded names that lead on
    };
    bool Open();
    void GiveUp();
    // Adds the watch of path; -1 when it cannot be had.
    int Add(const std::string& path, std::uint32_t mask);

    int m_fd = -1;  // -1: not open; -2: inotify cannot be had
    int m_nPid = 0;
    std::uint64_t m_nEpoch = 1;
    std::map<int, Folder> m_Watches;
    std::set<std::string> m_Watched;  // paths watched in this epoch
};

}  // namespace platform
