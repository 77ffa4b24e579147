#include "control/log_file.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/writable_file.h"

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

std::string NativePath(const std::string& path)
{
    return platform::ResolveExistingPath(path);
}

bool CLogFile::Create(const std::string& path, bool* refused)
{
    Close();
    m_strPath = path;
    // A log is created under the name the engine formed: no lookup. Only a
    // regular file is emptied and written; a FIFO, device, folder or link
    // at the name is left as it is, and the open never waits.
    m_pFile = platform::FopenWritableFile(platform::ResolveNewFilePath(path),
                                          platform::WriteStart::kEmptied, refused);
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
