/*
 * Tells whether watched paths may have changed, using inotify events. Watch puts an entry watch on
 * each folder from the root down, remembering the folded name that leads on, then watches
 * everything on the final path. Quiet drains the pending events. GiveUp closes the descriptor,
 * clears both containers and advances the epoch, so callers must watch again. The descriptor
 * belongs to the process that opened it; a different process id discards it.
 */
#include "platform/path_notes.h"

#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/notes_close.h"
#include "platform/process.h"

namespace platform {
namespace {

// IN_ONLYDIR makes the add fail with ENOTDIR when the path is not a folder.
constexpr std::uint32_t kEntries =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kEverything = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// Folds ASCII letters only: "ABC.txt" and "abc.TXT" both become "abc.txt".
std::string Folded(const std::string& name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// File systems whose every change is made by this kernel, and so noted.
bool ChangesAreNoted(const std::string& path) {
    struct statfs fs {};
    // When the file system cannot be asked, its notes are not trusted.
    if (::statfs(path.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // xfs
        case 0x9123683EUL:  // btrfs
        case 0x01021994UL:  // tmpfs
        case 0x858458F6UL:  // ramfs
        case 0x794C7630UL:  // overlayfs
        case 0xF2F52010UL:  // f2fs
        case 0x2FC12FC1UL:  // zfs
        case 0x52654973UL:  // reiserfs
        case 0x3153464AUL:  // jfs
        case 0xCA451A4EUL:  // bcachefs
        case 0x73717368UL:  // squashfs
        case 0x4D44UL:      // vfat
        case 0x2011BAB0UL:  // exfat
            return true;
        default:
            return false;
    }
}

}  // namespace

PathNotes::~PathNotes() {
    if (m_fd >= 0) CloseNotesDescriptor(m_fd);  // the watches end with it
}

bool PathNotes::Open() {
    if (m_fd == -1) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // -2 keeps later calls from retrying inotify_init1; KeepNotesDescriptor ignores negative
        // descriptors.
        if (m_fd < 0) m_fd = -2;
        KeepNotesDescriptor(m_fd);
        m_nPid = ProcessId();
    }
    return m_fd >= 0;
}

void PathNotes::GiveUp() {
    if (m_fd >= 0) {
        CloseNotesDescriptor(m_fd);
        m_fd = -1;
    }
    m_Watches.clear();
    m_Watched.clear();
    ++m_nEpoch;
}

int PathNotes::Add(const std::string& path, std::uint32_t mask) {
    // IN_MASK_ADD merges with an existing watch of the same folder, and the kernel returns the
    // same wd, so the entry names of several paths gather in one Folder.
    return ::inotify_add_watch(m_fd, path.c_str(), mask | IN_MASK_ADD);
}

bool PathNotes::Watch(const std::string& nativePath) {
    if (nativePath.empty() || nativePath.front() != '/') return false;
    // A forked child shares its parent's descriptor: the parent may take
    // the notes meant for it.
    if (m_fd >= 0 && m_nPid != ProcessId()) GiveUp();
    if (!Open()) return false;
    // A path already watched in this epoch needs no new watches.
    if (m_Watched.count(nativePath)) return true;
    std::vector<std::string> parts;
    // Empty parts are dropped: "/a//b/" gives "a" and "b".
    for (std::size_t at = 1; at <= nativePath.size();) {
        const std::size_t sep = std::min(nativePath.find('/', at), nativePath.size());
        std::string part = nativePath.substr(at, sep - at);
        // Dot parts are refused rather than resolved, since the name watched in the folder would
        // not be the entry the path passes through.
        if (part == "." || part == "..") return false;
        if (!part.empty()) parts.push_back(std::move(part));
        at = sep + 1;
    }
    std::string folder = "/";
    for (const std::string& part : parts) {
        const int wd = Add(folder, kEntries);
        if (wd < 0) {
            // A folder that is not there: the folder above it notes its
            // coming.
            if (errno == ENOENT || errno == ENOTDIR) {
                // The name was already recorded under the parent's watch, so the missing folder's
                // creation will be noted.
                m_Watched.insert(nativePath);
                return true;
            }
            return false;
        }
        m_Watches[wd].entries.insert(Folded(part));
        if (!ChangesAreNoted(folder)) return false;
        // Builds the next folder without doubling the root's slash: "/" then "/usr" then
        // "/usr/lib".
        folder += (folder.size() > 1 ? "/" : "") + part;
    }
    const int wd = Add(folder, kEverything);
    if (wd < 0) {
        // A missing final entry still counts as watched, since its folder's entry watch holds its
        // name.
        if (errno != ENOENT && errno != ENOTDIR) return false;
    } else {
        m_Watches[wd].everything = true;
        if (!ChangesAreNoted(folder)) return false;
    }
    m_Watched.insert(nativePath);
    return true;
}

bool PathNotes::Quiet() {
    if (m_fd < 0) return false;
    if (m_nPid != ProcessId()) {
        GiveUp();
        return false;
    }
    bool quiet = true;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN only means the non-blocking queue is empty; any other error may have lost notes.
        if (n < 0 && errno != EAGAIN) quiet = false;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
            // Each record is its header plus len bytes of name, so the next record starts there.
            at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                quiet = false;
                continue;
            }
            auto it = m_Watches.find(ev->wd);
            if (it == m_Watches.end()) continue;
            // A note on the watched thing itself (its removal, renaming or
            // the end of its watch), or on an entry that counts.
            if (ev->len == 0 || it->second.everything || it->second.entries.count(Folded(ev->name)))
                quiet = false;
        }
    }
    // With the descriptor closed, every later Quiet returns false until Watch runs again.
    if (!quiet) GiveUp();
    return quiet;
}

}  // namespace platform
