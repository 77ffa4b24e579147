#include "control/log_file.h"

#include <cstdio>

#include "platform/file_system.h"

std::string NativePath(const std::string& path)
{
    return platform::ResolveExistingPath(path);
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
    if (wasOpen) platform::DeleteFile(m_strPath);
    m_strPath.clear();
}
