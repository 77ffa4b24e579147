#include "made_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include "eps_step.h"

namespace fs = std::filesystem;

namespace orlathrun {

namespace {

const char kHead[] = ".pages.";
const char kTail[] = ".made";

// A descriptor closed with its holder.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The folder of a listed name's EPS below epsFolder, opened one folder at
// a time without following a link; -1 when a part is no folder of its own.
int OpenFolderOf(const fs::path& epsFolder, const std::string& name)
{
    int dir = ::open(epsFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::size_t slash = name.rfind('/');
    if (dir < 0 || slash == std::string::npos) return dir;
    std::size_t from = 0;
    while (from < slash) {
        std::size_t to = name.find('/', from);
        if (to == std::string::npos || to > slash) to = slash;
        const std::string part = name.substr(from, to - from);
        from = to + 1;
        if (part.empty() || part == ".") continue;
        const int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        if (next < 0) return -1;
        dir = next;
    }
    return dir;
}

std::string LeafOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return (slash == std::string::npos ? name : name.substr(slash + 1)) + ".eps";
}

}  // namespace

MadeRecord::~MadeRecord()
{
    if (m_fd >= 0) ::close(m_fd);
}

fs::path MadeRecord::FileOf(const fs::path& epsFolder, pid_t pid)
{
    return epsFolder / (kHead + std::to_string(pid) + kTail);
}

pid_t MadeRecord::RunOfName(const std::string& name)
{
    const std::string head = kHead, tail = kTail;
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

bool MadeRecord::Start(const fs::path& file, std::string& why)
{
    m_fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    m_file = file;
    return true;
}

bool MadeRecord::Before(const fs::path& epsFolder, const std::string& name)
{
    if (m_fd < 0) return false;
    struct stat st;
    const fs::path eps = EpsStep::EpsFileOf(epsFolder, name);
    const unsigned long long inode = ::lstat(eps.c_str(), &st) == 0 ? st.st_ino : 0;
    const std::string line = std::to_string(inode) + ' ' + name + '\n';
    // One write of a short line to a file opened for appending: whole or
    // not at all as far as a later reader is concerned.
    return ::write(m_fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

void MadeRecord::Drop()
{
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_file.c_str());
}

int MadeRecord::RemoveMade(const fs::path& record, const fs::path& epsFolder)
{
    // What stood under each name before the run first wrote it: a page
    // converted twice (a name taken again) is the run's after its first
    // conversion.
    std::unordered_map<std::string, ino_t> before;
    {
        std::ifstream in(record, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // A line cut short by the kill has no line end, and its name may
            // be cut: its page was not converted yet.
            if (in.eof()) break;
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos || blank == 0) continue;
            const std::string digits = line.substr(0, blank);
            if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const std::string name = line.substr(blank + 1);
            if (name.empty() || !StaysInside(name)) continue;
            before.emplace(name, static_cast<ino_t>(std::stoull(digits)));
        }
    }
    int removed = 0;
    for (const auto& [name, inode] : before) {
        const Fd dir(OpenFolderOf(epsFolder, name));
        if (dir.fd < 0) continue;
        const std::string leaf = LeafOf(name);
        struct stat st;
        if (::fstatat(dir.fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_ino == inode)
            continue;
        if (::unlinkat(dir.fd, leaf.c_str(), 0) == 0) ++removed;
    }
    ::unlink(record.c_str());
    return removed;
}

}  // namespace orlathrun
