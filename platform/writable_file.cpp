#include "platform/writable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenWritableFile(const std::string& nativePath, WriteStart start, bool* refused)
{
    if (refused) *refused = false;
    // Not O_TRUNC: the kind of the file is looked at before anything of it
    // changes. O_NONBLOCK makes a FIFO without a reader fail at once.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    if (start == WriteStart::kAppended) flags |= O_APPEND;
    int fd;
    do {
        fd = ::open(nativePath.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // ELOOP: a link; EISDIR: a folder; ENXIO: a FIFO no one reads;
        // ENODEV, ENXIO, EOPNOTSUPP: a device or socket.
        if (refused && (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENODEV ||
                        errno == EOPNOTSUPP || errno == EMLINK))
            *refused = true;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (refused) *refused = true;
        errno = EINVAL;
        return -1;
    }
    if (start == WriteStart::kEmptied && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::FILE* FopenWritableFile(const std::string& nativePath, WriteStart start, bool* refused)
{
    const int fd = OpenWritableFile(nativePath, start, refused);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, start == WriteStart::kAppended ? "ab" : "wb");
    if (!f) ::close(fd);
    return f;
}

}  // namespace platform
