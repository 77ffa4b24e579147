// Opening a file to be written where only a file may be written: the name is
// absent (a new file is created) or a regular file. A FIFO, device, socket,
// folder or symbolic link at the name is refused and left exactly as it is.
// The open never waits: a FIFO that no one reads would block an ordinary
// open for writing for ever, and a device would take what is written.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

enum class WriteStart {
    kEmptied,   // an existing file is emptied (as "wb")
    kAppended,  // written behind what the file holds (as "ab")
};

// A descriptor (close-on-exec, blocking from now on) of nativePath, or -1
// with errno set: EINVAL (or ELOOP for a link, EISDIR for a folder, ENXIO
// for a FIFO without a reader) when something other than a regular file
// stands at the name. *refused (when given) tells that case apart from a
// file that could not be created (a missing folder, no permission).
int OpenWritableFile(const std::string& nativePath, WriteStart start, bool* refused = nullptr);

// The same as a stdio stream ("wb" or "ab"), or nullptr.
std::FILE* FopenWritableFile(const std::string& nativePath, WriteStart start,
                             bool* refused = nullptr);

}  // namespace platform
