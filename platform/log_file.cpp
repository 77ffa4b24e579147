#include "platform/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"
#include "platform/writable_file.h"

namespace platform {

namespace {

void RenameToOlder(const std::string& nativePath)
{
    // rename replaces an older NAME.1 in one step; anything else at that
    // name (a FIFO, a device, a folder, a link) is not ours to replace, and
    // the log then stays where it is.
    const std::string older = nativePath + ".1";
    if (!IsAbsentOrRegularNativeFile(older)) return;
    std::rename(nativePath.c_str(), older.c_str());
}

}  // namespace

bool AppendToLog(const std::string& nativePath, std::string_view text)
{
    if (text.empty()) return true;
    // Only a new or regular file: a FIFO at the name would block the run.
    const int fd = OpenWritableFile(nativePath, WriteStart::kAppended);
    if (fd < 0) return false;
    bool whole = true;
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = false;
            break;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    struct stat st;
    const bool past = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<std::uint64_t>(st.st_size) > kLogRotateSize;
    ::close(fd);
    if (past) RenameToOlder(nativePath);
    return whole;
}

void RotateLog(const std::string& nativePath)
{
    // The log's own name is looked at, not followed: a link is not a log.
    struct stat st;
    if (::lstat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uint64_t>(st.st_size) > kLogRotateSize)
        RenameToOlder(nativePath);
}

}  // namespace platform
