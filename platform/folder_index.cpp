#include "platform/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "platform/notes_close.h"

namespace platform {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const std::string& name) {
    std::string out(name);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The names of a folder, by their folded form.
using Names = std::map<std::string, std::set<std::string>>;

// The names of a folder read now; false when it cannot be read.
bool ReadNames(const std::string& folder, Names& names) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    names.clear();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        names[Folded(name)].insert(name);
    }
    ::closedir(dir);
    return true;
}

std::string Lowest(const Names& names, const std::string& name) {
    auto it = names.find(Folded(name));
    return it == names.end() || it->second.empty() ? std::string() : *it->second.begin();
}

}  // namespace

class FolderIndexes::Impl {
public:
    explicit Impl(bool watch) : m_fd(watch ? -1 : -2) {}
    ~Impl() {
        if (m_fd >= 0) CloseNotesDescriptor(m_fd);  // the watches end with it
    }

    std::string Find(const std::string& folder, const std::string& name) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        TakeNotes();
        const char* path = folder.empty() ? "." : folder.c_str();
        struct stat st {};
        if (::stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        Index* index = Trusted(path, st);
        if (!index) {
            // Without inotify, or at a folder it cannot watch: read every time.
            Names names;
            if (!Read(path, names)) return {};
            return Lowest(names, name);
        }
        index->lastUse = ++m_uses;
        return Lowest(index->names, name);
    }

    long Reads() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_reads;
    }

    void Release() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd < 0) return;
        for (const auto& [wd, key] : m_keys) ::inotify_rm_watch(m_fd, wd);
        m_indexes.clear();
        m_keys.clear();
        // The notes of the watches given up (IN_IGNORED and what came
        // before) concern no index now.
        TakeNotes();
    }

    std::size_t Watched() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_indexes.size();
    }

private:
    using Key = std::pair<dev_t, ino_t>;
    struct Index {
        int wd = -1;
        timespec mtime{}, ctime{};
        bool noted = false;  // changed by a note since the times were taken
        bool stale = false;  // notes were lost: read again at the next use
        Names names;
        std::uint64_t lastUse = 0;
    };

    bool Read(const char* path, Names& names) {
        if (!ReadNames(path, names)) return false;
        ++m_reads;
        return true;
    }

    bool Watching() {
        if (m_fd == -1) {
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (m_fd < 0) m_fd = -2;
            KeepNotesDescriptor(m_fd);
        }
        return m_fd >= 0;
    }

    // The index of the folder at path whose state is st, read anew where it
    // cannot be trusted; null when the folder cannot be watched or read.
    Index* Trusted(const char* path, const struct stat& st) {
        if (!Watching()) return nullptr;
        const Key key{st.st_dev, st.st_ino};
        auto it = m_indexes.find(key);
        if (it != m_indexes.end()) {
            Index& index = it->second;
            const bool same = SameTime(index.mtime, st.st_mtim) && SameTime(index.ctime, st.st_ctim);
            // Every change made on this machine comes with its note; a
            // change without one was made elsewhere.
            if (!index.stale && (same || index.noted)) {
                index.mtime = st.st_mtim;
                index.ctime = st.st_ctim;
                index.noted = false;
                return &index;
            }
        }
        // Watched before it is read, so that no change falls between.
        const int wd = ::inotify_add_watch(m_fd, path,
                                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                               IN_MOVE_SELF | IN_ONLYDIR);
        if (wd < 0) {
            // The watch limit reached: an index that can no longer be
            // brought up to date is not kept.
            if (it != m_indexes.end()) Drop(it);
            return nullptr;
        }
        struct stat now {};
        if (::stat(path, &now) != 0 || now.st_dev != key.first || now.st_ino != key.second) {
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
        index.stale = false;
        if (!Read(path, index.names)) {
            Forget(wd);
            return nullptr;
        }
        return &index;
    }

    // An index and its watch given up.
    void Drop(std::map<Key, Index>::iterator it) {
        const int wd = it->second.wd;
        m_indexes.erase(it);
        m_keys.erase(wd);
        ::inotify_rm_watch(m_fd, wd);
    }

    void DropLeastUsed() {
        auto oldest = m_indexes.begin();
        for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        Drop(oldest);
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
            // Notes were lost: every index is read again at its next use,
            // whatever notes come after.
            for (auto& [key, index] : m_indexes) index.stale = true;
            return;
        }
        auto key = m_keys.find(ev.wd);
        if (key == m_keys.end()) return;
        if (ev.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
            // The folder is gone; the kernel ends its watch.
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

    // Lookups may come from any thread; the notes, the indexes and the
    // counts are one state.
    mutable std::mutex m_mutex;
    int m_fd;  // -1: not opened yet; -2: inotify is not used or cannot be had
    std::map<Key, Index> m_indexes;
    std::map<int, Key> m_keys;
    std::uint64_t m_uses = 0;
    long m_reads = 0;
};

FolderIndexes::FolderIndexes(bool watch) : m_impl(std::make_unique<Impl>(watch)) {}
FolderIndexes::~FolderIndexes() = default;

std::string FolderIndexes::Find(const std::string& folder, const std::string& name) {
    return m_impl->Find(folder, name);
}

long FolderIndexes::Reads() const { return m_impl->Reads(); }
std::size_t FolderIndexes::Watched() const { return m_impl->Watched(); }
void FolderIndexes::Release() { m_impl->Release(); }

namespace {

FolderIndexes& ProcessIndexes() {
    static FolderIndexes indexes;
    return indexes;
}

}  // namespace

std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
    return ProcessIndexes().Find(folder, name);
}

long FolderReadsForCaseMatching() { return ProcessIndexes().Reads(); }

void ReleaseFolderIndexes() { ProcessIndexes().Release(); }

}  // namespace platform
