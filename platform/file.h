// The file object of the platform layer, in place of the framework's file
// class: open with mode flags, read, write, seek, size, close, and an
// exception for failed reads, writes and seeks. Always binary: bytes pass
// unchanged, no line-end translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A read, write or seek that failed. osError is the errno value.
class FileException : public std::runtime_error {
public:
    FileException(int osError, std::string fileName, const char* operation);

    int OsError() const noexcept { return m_osError; }
    const std::string& FileName() const noexcept { return m_fileName; }

private:
    int m_osError;
    std::string m_fileName;
};

class File {
public:
    // Open flags. Exactly one access mode; kModeCreate creates the file or
    // empties an existing one unless kModeNoTruncate is given. Linux has no
    // share modes: every open shares the file with every other opener, so
    // kShareDenyNone and kShareExclusive are accepted and change nothing.
    // kTypeBinary is the only type there is.
    enum OpenFlags : unsigned {
        kModeRead = 0x0000,
        kModeWrite = 0x0001,
        kModeReadWrite = 0x0002,
        kShareExclusive = 0x0010,
        kShareDenyNone = 0x0040,
        kModeCreate = 0x1000,
        kModeNoTruncate = 0x2000,
        kTypeBinary = 0x8000,
    };
    enum class SeekFrom { kBegin, kCurrent, kEnd };

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Closes a file that is still open.
    virtual ~File();

    // Opens ansiName (ANSI text, '\' or '/' between folders) and returns
    // whether it was opened; failures never throw (LastError gives errno).
    // A file opened without kModeCreate must exist: a name that does not
    // exist as written is matched without regard to letter case
    // (MatchExistingPath). With kModeCreate the file takes the name as
    // written; only missing folders are matched (ResolveNewFilePath).
    // Folders cannot be opened, and a file opened for reading only must be a
    // regular file (a pipe, a device or a socket is refused at once, never
    // waited for). A file still open is closed first.
    bool Open(std::string_view ansiName, unsigned flags);

    // Creates and opens for writing (and for reading back what was
    // written, as a document that moves its own bytes does) a new file in
    // nativeFolder (a Linux name; empty for the current folder) under a
    // hidden name of its own, formed from stem, the process id and a count,
    // that no other file there has: two processes never share one. False
    // (LastError gives errno) when the folder takes no new file.
    bool CreateUnique(const std::string& nativeFolder, std::string_view stem);

    // Creates and opens, as CreateUnique, a new file in nativeFolder that
    // has no name at all: it takes one only when it is linked to it
    // (LinkUnnamedFile) and goes with its last descriptor otherwise, so a
    // process that is killed leaves nothing of it. Nothing of the folder
    // changes until then. False (LastError gives errno) where the file
    // system makes no such file, where the system cannot link one to a
    // name, or when the folder takes no new file: the caller makes a named
    // one (CreateUnique) there instead.
    bool CreateUnnamed(const std::string& nativeFolder);
    // A second descriptor of the open file (closed on exec), which the
    // caller owns and closes; -1 when no file is open or none can be had.
    int DuplicateDescriptor() const;

    // Closes the file; nothing happens when none is open.
    virtual void Close();

    bool IsOpen() const noexcept { return m_fd >= 0; }
    int LastError() const noexcept { return m_lastError; }
    // The Linux name of the open (or last opened) file.
    const std::string& NativePath() const noexcept { return m_nativePath; }

    // Reads up to count bytes; returns the number read, 0 at the end of the
    // file and when no file is open. Throws FileException on a read error.
    std::size_t Read(void* buf, std::size_t count);
    // Reads up to count bytes from offset, the file position left where it
    // was (one call where a seek and a read took two); as Read otherwise.
    std::size_t ReadAt(void* buf, std::size_t count, std::int64_t offset);

    // Writes all count bytes. Throws FileException when they cannot all be
    // written (disk full, no file open, ...).
    void Write(const void* buf, std::size_t count);
    // Writes the pieces one after the other, as few system calls as they
    // take (gathered writes). Throws FileException as Write does.
    void WriteGather(const std::vector<std::string_view>& pieces);

    // Copies up to count bytes from source's position to this file's
    // position, both moving on; returns the number copied (fewer only when
    // source ends first). The kernel copies file to file where it can
    // (copy_file_range, else sendfile), otherwise the bytes pass through a
    // buffer. Throws FileException when a read or write fails.
    std::int64_t CopyFrom(File& source, std::int64_t count);
    // Moves count bytes of this file from offset from to offset to (the
    // ranges may overlap), through a buffer; the file position is left
    // where it was. Throws FileException when a read or write fails or the
    // file ends before from + count.
    void MoveRange(std::int64_t from, std::int64_t to, std::int64_t count);

    // Moves the file position; returns the new offset. Throws FileException.
    std::int64_t Seek(std::int64_t offset, SeekFrom from);
    void SeekToBegin() { Seek(0, SeekFrom::kBegin); }
    std::int64_t SeekToEnd() { return Seek(0, SeekFrom::kEnd); }
    std::int64_t GetPosition() const;

    // Size of the open file in bytes. Throws FileException.
    std::int64_t GetLength() const;
    // The size an input (a regular file opened only to be read) had when
    // it was opened, as its opening looked; -1 for other files.
    std::int64_t LengthAtOpen() const noexcept { return m_nLengthAtOpen; }
    // Cuts or extends the open file to length bytes. Throws FileException.
    void SetLength(std::int64_t length);

private:
    // Opens m_nativePath with the system's open flags.
    bool OpenNative(int sysFlags);

    int m_fd = -1;
    int m_lastError = 0;
    std::string m_nativePath;
    // The position is the file's start: opened, and nothing read, written
    // or moved since (a reader that asks where its first block begins
    // needs no system call for it).
    bool m_bAtStart = false;
    std::int64_t m_nLengthAtOpen = -1;
};

}  // namespace platform
