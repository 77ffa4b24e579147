#include "platform/notes_close.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {

// The descriptors open, each as fd + 1 (0: a free slot). Constant
// initialised and trivially destroyed: it stands until the last owner's
// end, whenever that comes in the library's end.
constexpr std::size_t kSlots = 16;
std::array<std::atomic<int>, kSlots> g_open{};

// The watches of fd, as /proc lists them ("inotify wd:HEX ..."), given up.
void GiveUpWatches(int fd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    for (std::string line; std::getline(info, line);) {
        unsigned wd = 0;
        if (std::sscanf(line.c_str(), "inotify wd:%x", &wd) == 1) ::inotify_rm_watch(fd, static_cast<int>(wd));
    }
}

// Registered once with atexit when the first descriptor opens, after its
// owner was made: it runs at the library's end before any owner is
// destroyed. Their owners are going, so what they are told of their
// watches' end no longer matters.
void GiveUpAllWatches() {
    for (std::atomic<int>& slot : g_open)
        if (const int kept = slot.load(); kept > 0) GiveUpWatches(kept - 1);
}

}  // namespace

void KeepNotesDescriptor(int fd) {
    if (fd < 0) return;
    static const bool registered = std::atexit(GiveUpAllWatches) == 0;
    (void)registered;
    for (std::atomic<int>& slot : g_open) {
        int free = 0;
        if (slot.compare_exchange_strong(free, fd + 1)) return;
    }
    // More descriptors than slots: the others close as they are, each
    // waiting for its own watches.
}

void CloseNotesDescriptor(int fd) {
    if (fd < 0) return;
    for (std::atomic<int>& slot : g_open) {
        int kept = fd + 1;
        if (slot.compare_exchange_strong(kept, 0)) break;
    }
    ::close(fd);
}

}  // namespace platform
