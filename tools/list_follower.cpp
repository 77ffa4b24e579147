#include "list_follower.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace orlathrun {

namespace {

// How long the reader sleeps when it has caught up with the run. The engine
// gives no signal when it writes a line, and a page takes milliseconds to
// lay out: a short sleep costs one read() a wake and keeps the reader at
// most this far behind, and the run's end wakes it at once (WriterEnded).
constexpr auto kPoll = std::chrono::milliseconds(2);

constexpr std::size_t kReadSize = 16 * 1024;

}  // namespace

ListFollower::ListFollower(std::filesystem::path list) : m_List(std::move(list)) {}

ListFollower::~ListFollower()
{
    if (m_nFd >= 0) ::close(m_nFd);
}

void ListFollower::WriterEnded()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bEnded = true;
    }
    m_Changed.notify_all();
}

bool ListFollower::Ended()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bEnded;
}

bool ListFollower::ReadMore()
{
    if (m_nFd < 0) {
        // Made by the run at its first page. Only a regular file is read: a
        // pipe or device put under its name would block or never end.
        do {
            m_nFd = ::open(m_List.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        } while (m_nFd < 0 && errno == EINTR);
        if (m_nFd < 0) return false;
        struct stat st;
        if (::fstat(m_nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(m_nFd);
            m_nFd = -1;
            return false;
        }
    }
    // Lines already taken are dropped before the buffer grows.
    if (m_nStart > 0) {
        m_strBuffer.erase(0, m_nStart);
        m_nStart = 0;
    }
    // Read into a block of its own: the buffer grows by what came only.
    char block[kReadSize];
    ssize_t n;
    do {
        n = ::read(m_nFd, block, sizeof block);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    m_strBuffer.append(block, static_cast<std::size_t>(n));
    return true;
}

std::string ListFollower::WhereNow() const
{
    const int fd = m_nFd;
    if (fd < 0) return {};
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
    if (n <= 0) return {};
    return std::string(path, static_cast<std::size_t>(n));
}

bool ListFollower::NextLine(std::string& line)
{
    for (;;) {
        const std::size_t end = m_strBuffer.find('\n', m_nStart);
        if (end != std::string::npos) {
            line.assign(m_strBuffer, m_nStart, end - m_nStart);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_nStart = end + 1;
            return true;
        }
        // The end is looked at before the file: what the writer wrote
        // before it ended is then read below.
        const bool ended = Ended();
        if (ReadMore()) continue;
        if (ended) {
            if (m_nStart >= m_strBuffer.size()) return false;
            line.assign(m_strBuffer, m_nStart, std::string::npos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_nStart = m_strBuffer.size();
            return true;
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait_for(lock, kPoll, [this] { return m_bEnded; });
    }
}

}  // namespace orlathrun
