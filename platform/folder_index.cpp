#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace platform {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const std::string& name) {
    std::string out(name);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

long g_folderReads = 0;

// The names of a folder read now, by their folded form; false when it
// cannot be read.
bool ReadNames(const std::string& folder, std::map<std::string, std::set<std::string>>& names) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    ++g_folderReads;
    names.clear();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names[Folded(name)].insert(name);
    }
    ::closedir(dir);
    return true;
}

// The indexes of the folders looked into, kept up to date by inotify.
class FolderIndexes {
public:
    ~FolderIndexes() {
        if (m_fd >= 0) ::close(m_fd);
    }

    std::string Find(const std::string& folder, const std::string& name) {
        TakeNotes();
        struct stat st {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        Index* index = Trusted(folder, st);
        if (!index) {
            // Without inotify, or at a folder it cannot watch: read every time.
            std::map<std::string, std::set<std::string>> names;
            if (!ReadNames(folder, names)) return {};
            return Lowest(names, name);
        }
        index->lastUse = ++m_uses;
        return Lowest(index->names, name);
    }

private:
    using Key = std::pair<dev_t, ino_t>;
    struct Index {
        int wd = -1;
        timespec mtime{}, ctime{};
        bool noted = false;  // changed by a note since the times were taken
        std::map<std::string, std::set<std::string>> names;
        std::uint64_t lastUse = 0;
    };

    // Folders watched at most: a process looks into few folders.
    static constexpr std::size_t kMaxFolders = 64;

    static std::string Lowest(const std::map<std::string, std::set<std::string>>& names, const std::string& name) {
        auto it = names.find(Folded(name));
        return it == names.end() || it->second.empty() ? std::string() : *it->second.begin();
    }

    bool Watching() {
        if (m_fd == -1) {
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (m_fd < 0) m_fd = -2;
        }
        return m_fd >= 0;
    }

    // The index of the folder whose state is st, read anew where it cannot
    // be trusted; null when the folder cannot be watched or read.
    Index* Trusted(const std::string& folder, const struct stat& st) {
        if (!Watching()) return nullptr;
        const Key key{st.st_dev, st.st_ino};
        auto it = m_indexes.find(key);
        if (it != m_indexes.end()) {
            Index& index = it->second;
            const bool same = SameTime(index.mtime, st.st_mtim) && SameTime(index.ctime, st.st_ctim);
            // Every change made on this machine comes with its note; a
            // change without one was made elsewhere.
            if (same || index.noted) {
                index.mtime = st.st_mtim;
                index.ctime = st.st_ctim;
                index.noted = false;
                return &index;
            }
        }
        // Watched before it is read, so that no change falls between.
        const int wd = ::inotify_add_watch(m_fd, folder.empty() ? "." : folder.c_str(),
                                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                               IN_MOVE_SELF | IN_ONLYDIR);
        if (wd < 0) return nullptr;
        struct stat now {};
        if (::stat(folder.empty() ? "." : folder.c_str(), &now) != 0 || now.st_dev != key.first ||
            now.st_ino != key.second) {
            Forget(wd);
            return nullptr;
        }
        if (it == m_indexes.end()) {
            if (m_indexes.size() >= kMaxFolders) DropLeastUsed();
            it = m_indexes.emplace(key, Index()).first;
        }
        Index& index = it->second;
        index.wd = wd;
        m_keys[wd] = key;
        index.mtime = now.st_mtim;
        index.ctime = now.st_ctim;
        index.noted = false;
        if (!ReadNames(folder, index.names)) {
            Forget(wd);
            return nullptr;
        }
        return &index;
    }

    void DropLeastUsed() {
        auto oldest = m_indexes.begin();
        for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        const int wd = oldest->second.wd;
        m_indexes.erase(oldest);
        m_keys.erase(wd);
        ::inotify_rm_watch(m_fd, wd);
    }

    // The index of a watch that ends, and the watch.
    void Forget(int wd) {
        auto key = m_keys.find(wd);
        if (key != m_keys.end()) {
            m_indexes.erase(key->second);
            m_keys.erase(key);
        }
        ::inotify_rm_watch(m_fd, wd);
    }

    // Applies the notes that came since the last lookup.
    void TakeNotes() {
        if (m_fd < 0) return;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0) return;  // EAGAIN: none left
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                TakeNote(*ev);
            }
        }
    }

    void TakeNote(const inotify_event& ev) {
        if (ev.mask & IN_Q_OVERFLOW) {
            // Notes were lost: every index is read again at its next use.
            for (auto& [key, index] : m_indexes) {
                index.noted = false;
                index.mtime = {};
                index.ctime = {};
            }
            return;
        }
        auto key = m_keys.find(ev.wd);
        if (key == m_keys.end()) return;
        if (ev.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
            m_indexes.erase(key->second);
            m_keys.erase(key);
            return;
        }
        auto it = m_indexes.find(key->second);
        if (it == m_indexes.end()) return;
        Index& index = it->second;
        index.noted = true;
        if (ev.len == 0) return;
        const std::string name = ev.name;
        if (ev.mask & (IN_CREATE | IN_MOVED_TO)) {
            index.names[Folded(name)].insert(name);
        } else if (ev.mask & (IN_DELETE | IN_MOVED_FROM)) {
            auto folded = index.names.find(Folded(name));
            if (folded != index.names.end()) {
                folded->second.erase(name);
                if (folded->second.empty()) index.names.erase(folded);
            }
        }
    }

    int m_fd = -1;  // -2: inotify cannot be had
    std::map<Key, Index> m_indexes;
    std::map<int, Key> m_keys;
    std::uint64_t m_uses = 0;
};

}  // namespace

std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
    static FolderIndexes indexes;
    return indexes.Find(folder, name);
}

long FolderReadsForCaseMatching() { return g_folderReads; }

}  // namespace platform
