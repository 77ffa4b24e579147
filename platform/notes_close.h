// The end of the platform layer's inotify descriptors (the folder indexes,
// the path notes).
//
// The kernel retires the watches of a descriptor it closes before the
// close returns, and retiring them takes it a grace period of its own: a
// few tenths of a millisecond when it is quiet, ten or more after the
// notes were busy, and about that again for each descriptor closed right
// after another. A process that ends with two descriptors watching closes
// them one after the other and waits that long at every end. So when this
// library goes (the process ends, or the library is unloaded), the
// watches of all its descriptors are given up first, together: the first
// descriptor closed after that waits for them once, the others find
// nothing left.
#pragma once

namespace platform {

// Takes note of fd, an inotify descriptor of this library just opened.
void KeepNotesDescriptor(int fd);

// Closes fd, taken note of before.
void CloseNotesDescriptor(int fd);

}  // namespace platform
