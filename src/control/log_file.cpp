#include "control/log_file.h"

#include <cstdio>

#include "platform/codepage.h"

std::string NativePath(const std::string& path)
{
    std::string native = platform::AnsiPathToNative(path);
    // Folders are written with '\' throughout the engine; the file system
    // separates them with '/'. The trail byte of a CP932 character can be
    // 0x5C, but the name is UTF-8 by now, where it cannot.
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

bool CLogFile::Create(const std::string& path)
{
    Close();
    m_strPath = path;
    m_pFile = std::fopen(NativePath(path).c_str(), "wb");
    return m_pFile != nullptr;
}

void CLogFile::Write(std::string_view bytes)
{
    if (!m_pFile) return;
    std::fwrite(bytes.data(), 1, bytes.size(), m_pFile);
    std::fflush(m_pFile);
}

void CLogFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CLogFile::CloseAndDelete()
{
    bool wasOpen = m_pFile != nullptr;
    Close();
    if (wasOpen) std::remove(NativePath(m_strPath).c_str());
    m_strPath.clear();
}
