// File-to-file copy: the kernel moves the bytes where it can, so that a
// large copy costs no pass through user memory.
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file.h"

namespace platform {
namespace {

// Errors that say the kernel cannot copy between these two files (other
// file systems, kinds of file or kernels), not that the copy failed.
bool KernelCopyUnsupported(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF;
}

// One kernel copy of at most count bytes: the number copied, 0 when the
// source has ended, -1 with errno set on failure.
using KernelCopy = ssize_t (*)(int in, int out, std::size_t count);

ssize_t CopyFileRange(int in, int out, std::size_t count) {
    return ::copy_file_range(in, nullptr, out, nullptr, count, 0);
}

ssize_t SendFile(int in, int out, std::size_t count) { return ::sendfile(out, in, nullptr, count); }

}  // namespace

std::int64_t File::CopyFrom(File& source, std::int64_t count) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "write");
    m_bAtStart = false;
    source.m_bAtStart = false;
    std::int64_t done = 0;
    // A call moves at most about 2 GB.
    constexpr std::int64_t kMaxCall = std::int64_t{1} << 30;
    for (KernelCopy copy : {&CopyFileRange, &SendFile}) {
        if (source.m_fd < 0) break;
        while (done < count) {
            const ssize_t n = copy(source.m_fd, m_fd, static_cast<std::size_t>(std::min(count - done, kMaxCall)));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n == 0) return done;
            if (errno == EINTR) continue;
            if (KernelCopyUnsupported(errno)) break;
            throw FileException(errno, m_nativePath, "write");
        }
        if (done == count) return done;
    }
    std::vector<char> block(std::size_t{64} * 1024);
    while (done < count) {
        const std::size_t n =
            source.Read(block.data(), static_cast<std::size_t>(std::min<std::int64_t>(count - done, block.size())));
        if (n == 0) break;
        Write(block.data(), n);
        done += static_cast<std::int64_t>(n);
    }
    return done;
}

void File::MoveRange(std::int64_t from, std::int64_t to, std::int64_t count) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "write");
    m_bAtStart = false;
    if (from == to || count <= 0) return;
    std::vector<char> block(std::size_t{1} << 20);
    const auto blockSize = static_cast<std::int64_t>(block.size());
    // Toward the start the blocks go first to last, toward the end last to
    // first, so that no block is overwritten before it has been read.
    const bool forward = to < from;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t n = std::min(blockSize, count - done);
        const std::int64_t at = forward ? done : count - done - n;
        for (std::int64_t got = 0; got < n;) {
            const ssize_t r = ::pread(m_fd, block.data() + got, static_cast<std::size_t>(n - got), from + at + got);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) throw FileException(errno, m_nativePath, "read");
            if (r == 0) throw FileException(EIO, m_nativePath, "read");
            got += r;
        }
        for (std::int64_t put = 0; put < n;) {
            const ssize_t w = ::pwrite(m_fd, block.data() + put, static_cast<std::size_t>(n - put), to + at + put);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) throw FileException(errno, m_nativePath, "write");
            if (w == 0) throw FileException(EIO, m_nativePath, "write");
            put += w;
        }
        done += n;
    }
}

}  // namespace platform
