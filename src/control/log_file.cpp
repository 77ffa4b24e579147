#include "control/log_file.h"

#include <cstdio>

#include "platform/file_system.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::string NativePath(const std::string& path)
{
    return platform::ResolveExistingPath(path);
}

bool CLogFile::Create(const std::string& path)
{
    Close();
    m_strPath = path;
    // A log is created under the name the engine formed: no lookup.
    m_pFile = std::fopen(platform::ResolveNewFilePath(path).c_str(), "wb");
    if (m_pFile && m_mode == kBuffered) std::setvbuf(m_pFile, nullptr, _IOFBF, kBlockSize);
    return m_pFile != nullptr;
}

void CLogFile::Write(std::string_view bytes)
{
    if (!m_pFile) return;
    std::fwrite(bytes.data(), 1, bytes.size(), m_pFile);
    if (m_mode == kEveryLine) std::fflush(m_pFile);
}

void CLogFile::Flush()
{
    if (m_pFile) std::fflush(m_pFile);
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
