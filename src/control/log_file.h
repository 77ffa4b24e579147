// A log file of the run: created (emptied) when it is opened, written in
// binary so that the bytes stand as they are given. Another program may read
// it while the run writes; a file that cannot be created is simply not
// written. Only a new or regular file becomes a log: a FIFO, device, folder
// or symbolic link at its name is refused at once and left as it is.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class CLogFile {
public:
    // How lines reach the file: at once, or in blocks (Flush, Close).
    enum Mode { kEveryLine, kBuffered };

    explicit CLogFile(Mode mode = kEveryLine) : m_mode(mode) {}
    ~CLogFile() { Close(); }
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    // Creates path (emptied) and keeps it open; false when it cannot.
    // *refused (when given) tells that something other than a regular file
    // stands at the name.
    bool Create(const std::string& path, bool* refused = nullptr);
    bool IsOpen() const { return m_pFile != nullptr; }
    // Writes the bytes. A kEveryLine log hands them to the file at once, so
    // that a watching program sees every line and a crash loses none; a
    // kBuffered log collects them in blocks until Flush or Close.
    void Write(std::string_view bytes);
    void Flush();
    void Close();
    // Closes the file and removes it from disk.
    void CloseAndDelete();
    const std::string& GetPath() const { return m_strPath; }

private:
    Mode m_mode;
    std::FILE* m_pFile = nullptr;
    std::string m_strPath;
};

// A path of the engine (ANSI code page, '\' or '/' between folders) as the
// name of the file system under which it is found or created.
std::string NativePath(const std::string& path);
