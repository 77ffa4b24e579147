#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"

namespace platform {

FolderLocks::Result FolderLocks::Take(std::string_view ansiFolder) {
    std::string native = ResolveExistingPath(ansiFolder);
    if (native.empty()) native = ".";
    // The lock belongs to the folder's own open file, not to a name in the
    // folder; a program the process starts does not inherit it.
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Result::kNotLockable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Result::kNotLockable;
    }
    for (const Held& h : m_held) {
        if (h.device == st.st_dev && h.inode == st.st_ino) {
            ::close(fd);
            return Result::kTaken;
        }
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::kInUse : Result::kNotLockable;
    }
    m_held.push_back({st.st_dev, st.st_ino, fd});
    return Result::kTaken;
}

void FolderLocks::ReleaseAll() {
    // Closing the only descriptor of an open file releases its lock.
    for (const Held& h : m_held) ::close(h.fd);
    m_held.clear();
}

}  // namespace platform
