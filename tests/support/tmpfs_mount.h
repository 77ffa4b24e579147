// A small tmpfs mounted on a folder of the test's own (root only): a
// read-only folder that refuses every new file whoever asks, or a full one
// that takes no more bytes. Unmounted when the guard ends. And a folder in
// use made read only where it stands (ReadOnlyBind).
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TmpfsMount {
public:
    enum Kind { kReadOnly, kFull };

    TmpfsMount(const std::filesystem::path& folder, Kind kind) : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", kind == kReadOnly ? MS_RDONLY : 0,
                            "size=64k") == 0;
        if (m_mounted && kind == kFull) Fill();
    }
    ~TmpfsMount()
    {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    // False where mounting is not allowed (not root, no privilege): the
    // test is then skipped.
    bool Mounted() const { return m_mounted; }

private:
    // Writes one file until the folder takes no more bytes.
    void Fill()
    {
        const int fd = ::open((m_folder / "fill").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last partial block too.
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
    }

    std::filesystem::path m_folder;
    bool m_mounted = false;
};

// A folder made read only while it is in use (root only): bound over
// itself read only, so that whatever is opened through its path from now on
// refuses to be written, while files already open for writing in it go on.
// Unmounted when the guard ends.
class ReadOnlyBind {
public:
    explicit ReadOnlyBind(const std::filesystem::path& folder) : m_folder(folder)
    {
        m_mounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted &&
            ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(folder.c_str(), MNT_DETACH);
            m_mounted = false;
        }
    }
    ~ReadOnlyBind()
    {
        if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;

    // False where mounting is not allowed: the test is then skipped.
    bool Mounted() const { return m_mounted; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
