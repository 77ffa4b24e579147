#include "platform/file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <climits>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/unique_files.h"

namespace platform {
namespace {

std::string DescribeFailure(const char* operation, int osError, const std::string& fileName) {
    std::string text = operation;
    text += " failed: ";
    text += std::strerror(osError);
    if (!fileName.empty()) {
        text += " (";
        text += fileName;
        text += ')';
    }
    return text;
}

int OpenSystemFlags(unsigned flags) {
    int sys = O_CLOEXEC;
    if (flags & File::kModeReadWrite) {
        sys |= O_RDWR;
    } else if (flags & File::kModeWrite) {
        sys |= O_WRONLY;
    } else {
        sys |= O_RDONLY;
    }
    if (flags & File::kModeCreate) {
        sys |= O_CREAT;
        if (!(flags & File::kModeNoTruncate)) sys |= O_TRUNC;
    }
    return sys;
}

}  // namespace

FileException::FileException(int osError, std::string fileName, const char* operation)
    : std::runtime_error(DescribeFailure(operation, osError, fileName)),
      m_osError(osError),
      m_fileName(std::move(fileName)) {}

File::~File() {
    // Not virtual dispatch: a derived class's Close is gone by now.
    if (m_fd >= 0) ::close(m_fd);
}

bool File::Open(std::string_view ansiName, unsigned flags) {
    if (m_fd >= 0) File::Close();
    m_lastError = 0;
    // The name as written first: one call where the file (or, for a new
    // file, its folder) exists as written, which is what the matching
    // below would find then.
    m_nativePath = ToNativePath(ansiName);
    if (!m_nativePath.empty()) {
        if (OpenNative(OpenSystemFlags(flags))) return true;
        if (m_lastError != ENOENT && m_lastError != ENOTDIR) return false;
    }
    // A file being created needs no lookup: the engine forms its name.
    m_nativePath = (flags & kModeCreate) ? ResolveNewFilePath(ansiName) : ResolveExistingPath(ansiName);
    if (m_nativePath.empty()) {
        m_lastError = ENOENT;
        return false;
    }
    return OpenNative(OpenSystemFlags(flags));
}

namespace {

// The names CreateUnique forms, ".STEM.PID-COUNT.tmp": the count goes on
// through the process, so that no two of its files share a name.
std::atomic<unsigned> g_uniqueCount{0};

// The name up to the count, in nativeFolder.
std::string UniquePrefix(const std::string& nativeFolder, std::string_view stem) {
    // The stem only tells a person whose file it is; it is cut short, at a
    // character's start, so that the name stays within the length limit.
    std::size_t keep = std::min<std::size_t>(stem.size(), 64);
    while (keep > 0 && keep < stem.size() && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    return (nativeFolder.empty() ? std::string() : nativeFolder + '/') + '.' + std::string(stem.substr(0, keep)) +
           '.' + std::to_string(ProcessId()) + '-';
}

std::string UniqueName(const std::string& prefix) { return prefix + std::to_string(g_uniqueCount++) + ".tmp"; }

// An unnamed file is linked to its name through its entry under
// /proc/self/fd: where /proc is not there, no unnamed file is made.
bool CanLinkUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

bool File::CreateUnique(const std::string& nativeFolder, std::string_view stem) {
    if (m_fd >= 0) File::Close();
    m_lastError = 0;
    const std::string prefix = UniquePrefix(nativeFolder, stem);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        m_nativePath = UniqueName(prefix);
        int fd = ::open(m_nativePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_bAtStart = true;
            m_nLengthAtOpen = -1;
            return true;
        }
        m_lastError = errno;
        if (m_lastError != EEXIST && m_lastError != EINTR) return false;
    }
    return false;
}

bool File::CreateUnnamed(const std::string& nativeFolder) {
    if (m_fd >= 0) File::Close();
    m_lastError = 0;
    // The folder stands for the file in what a failure reports.
    m_nativePath = nativeFolder.empty() ? std::string(".") : nativeFolder;
    if (!CanLinkUnnamedFiles()) {
        m_lastError = EOPNOTSUPP;
        return false;
    }
    int fd;
    do {
        fd = ::open(m_nativePath.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_lastError = errno;
        return false;
    }
    m_fd = fd;
    m_bAtStart = true;
    m_nLengthAtOpen = -1;
    return true;
}

int File::DuplicateDescriptor() const { return m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0); }

int LinkUnnamedFile(int fd, const std::string& nativePath) {
    if (fd < 0 || nativePath.empty()) return EINVAL;
    return ::linkat(AT_FDCWD, ProcFdPath(fd).c_str(), AT_FDCWD, nativePath.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                         : errno;
}

std::string LinkUnnamedFileHidden(int fd, const std::string& nativeFolder, std::string_view stem) {
    const std::string prefix = UniquePrefix(nativeFolder, stem);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string name = UniqueName(prefix);
        const int r = LinkUnnamedFile(fd, name);
        if (r == 0) return name;
        if (r != EEXIST && r != EINTR) {
            errno = r;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

bool File::OpenNative(int sysFlags) {
    // A file opened only to be read is an input, and inputs are regular
    // files: a pipe would block the opening until some writer comes, a
    // device give data without end. Opened without blocking, so that such a
    // name is refused at once.
    const bool input = (sysFlags & O_ACCMODE) == O_RDONLY && !(sysFlags & O_CREAT);
    int fd;
    do {
        fd = ::open(m_nativePath.c_str(), sysFlags | (input ? O_NONBLOCK : 0), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_lastError = errno;
        return false;
    }
    // A folder opens on Linux but not on Windows, and reading it would fail
    // later with an exception; refuse it here as an open failure.
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if ((known && S_ISDIR(st.st_mode)) || (input && (!known || !S_ISREG(st.st_mode)))) {
        ::close(fd);
        m_lastError = known && S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // An input is a regular file by now, and reading a regular file never
    // returns for want of data: O_NONBLOCK may stay set.
    m_fd = fd;
    m_bAtStart = true;
    m_nLengthAtOpen = input ? static_cast<std::int64_t>(st.st_size) : -1;
    return true;
}

void File::Close() {
    m_bAtStart = false;
    m_nLengthAtOpen = -1;
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

std::size_t File::Read(void* buf, std::size_t count) {
    if (m_fd < 0 || count == 0) return 0;
    m_bAtStart = false;
    for (;;) {
        ssize_t n = ::read(m_fd, buf, count);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw FileException(errno, m_nativePath, "read");
    }
}

std::size_t File::ReadAt(void* buf, std::size_t count, std::int64_t offset) {
    if (m_fd < 0 || count == 0) return 0;
    if (offset < 0) throw FileException(EINVAL, m_nativePath, "read");
    for (;;) {
        ssize_t n = ::pread(m_fd, buf, count, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw FileException(errno, m_nativePath, "read");
    }
}

void File::Write(const void* buf, std::size_t count) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "write");
    m_bAtStart = false;
    const char* p = static_cast<const char*>(buf);
    while (count > 0) {
        ssize_t n = ::write(m_fd, p, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileException(errno, m_nativePath, "write");
        }
        if (n == 0) throw FileException(EIO, m_nativePath, "write");
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

void File::WriteGather(const std::vector<std::string_view>& pieces) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "write");
    m_bAtStart = false;
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (std::string_view p : pieces)
        if (!p.empty()) left.push_back({const_cast<char*>(p.data()), p.size()});
    std::size_t first = 0;
    while (first < left.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        ssize_t n = ::writev(m_fd, left.data() + first, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileException(errno, m_nativePath, "write");
        }
        if (n == 0) throw FileException(EIO, m_nativePath, "write");
        // Past the pieces written whole; a piece written in part goes on
        // from where it stopped.
        std::size_t done = static_cast<std::size_t>(n);
        while (first < left.size() && done >= left[first].iov_len) done -= left[first++].iov_len;
        if (done > 0) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
}

std::int64_t File::Seek(std::int64_t offset, SeekFrom from) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "seek");
    m_bAtStart = false;
    int whence = from == SeekFrom::kBegin ? SEEK_SET : from == SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) throw FileException(errno, m_nativePath, "seek");
    m_bAtStart = pos == 0;
    return pos;
}

std::int64_t File::GetPosition() const {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "seek");
    if (m_bAtStart) return 0;
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) throw FileException(errno, m_nativePath, "seek");
    return pos;
}

std::int64_t File::GetLength() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) throw FileException(m_fd < 0 ? EBADF : errno, m_nativePath, "size");
    return st.st_size;
}

void File::SetLength(std::int64_t length) {
    if (m_fd < 0) throw FileException(EBADF, m_nativePath, "size");
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) throw FileException(errno, m_nativePath, "size");
}

namespace {

// The process id in a name CreateUnique forms (".STEM.PID-COUNT.tmp"), or
// 0 for any other name.
pid_t CreatorOfUniqueName(std::string_view name) {
    constexpr std::string_view kTail = ".tmp";
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTail)) return 0;
    name.remove_suffix(kTail.size());
    auto digits = [](std::string_view s) {
        return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || !digits(name.substr(dash + 1))) return 0;
    name = name.substr(0, dash);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !digits(name.substr(dot + 1))) return 0;
    pid_t pid = 0;
    for (char c : name.substr(dot + 1)) pid = pid * 10 + (c - '0');
    return pid;
}

}  // namespace

void RemoveOrphanedUniqueFiles(const std::string& nativeFolder) {
    DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = CreatorOfUniqueName(entry->d_name);
        if (pid <= 0 || pid == self) continue;
        // Only a process that is gone: kill with no signal fails with ESRCH.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace platform
