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

// The descriptors open, each as fd + 1 (0: a free slot), and the process
// that opened each: a child after fork shares its parent's descriptors,
// and its end must leave the parent's watches alone. Constant initialised
// and trivially destroyed: they stand until the last owner's end, whenever
// that comes in the library's end.
constexpr std::size_t kSlots = 16;
std::array<std::atomic<int>, kSlots> g_open{};
std::array<std::atomic<int>, kSlots> g_opener{};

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
    const int self = static_cast<int>(::getpid());
    for (std::size_t i = 0; i < kSlots; ++i)
        if (const int kept = g_open[i].load(); kept > 0 && g_opener[i].load() == self) GiveUpWatches(kept - 1);
}

}  // namespace

void KeepNotesDescriptor(int fd) {
    if (fd < 0) return;
    static const bool registered = std::atexit(GiveUpAllWatches) == 0;
    (void)registered;
    for (std::size_t i = 0; i < kSlots; ++i) {
        int free = 0;
        if (g_open[i].compare_exchange_strong(free, fd + 1)) {
            g_opener[i].store(static_cast<int>(::getpid()));
            return;
        }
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
