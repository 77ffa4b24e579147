#include "control/out_name_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "control/error_log.h"
#include "platform/file_system.h"

namespace {

const int kOpenErrorLevel = 1111;
const int kWriteErrorLevel = 1120;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The answer of a list that cannot be written: that of an execution error
// by ERRMODE (1 the run goes on and fails at its end, 2 it stops keeping
// its pages, 1000 only logs), else the report's own.
int AnswerByErrMode(int reported)
{
    g_ErrLog.WriteStopFile();
    switch (g_ErrLog.m_nErrMode) {
    case kErrModeDeletePage: return kResultPageDeleted;
    case kErrModeKeepPage: return kResultPageKept;
    case kErrModeLogOnly: return 0;
    default: return reported;
    }
}

}  // namespace

void COutNameList::Restart(const std::string& path)
{
    Close();
    m_strPath = path;
    m_bFailed = false;
    m_bRefused = false;
    const std::string native = platform::ResolveExistingPath(path);
    if (!native.empty() && platform::IsAbsentOrRegularNativeFile(native)) platform::DeleteNativeFile(native);
}

bool COutNameList::Create()
{
    const std::string native = platform::ResolveNewFilePath(m_strPath);
    if (!platform::IsAbsentOrRegularNativeFile(native)) return false;
    // Never through a link, never waiting for a reader of a pipe put in
    // its place meanwhile.
    do {
        m_nFd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (m_nFd < 0 && errno == EINTR);
    if (m_nFd >= 0 && !platform::IsRegularFileDescriptor(m_nFd)) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    return m_nFd >= 0;
}

int COutNameList::Fail(bool opening)
{
    m_bFailed = true;
    if (m_nFd >= 0) ::close(m_nFd);
    m_nFd = -1;
    static const std::string what = AnsiText("出力名リスト");
    // A name that holds another kind of file is refused as a file that
    // cannot be written.
    const bool refused = opening && !m_bRefused &&
                         !platform::IsAbsentOrRegularNativeFile(platform::ResolveNewFilePath(m_strPath));
    const int reported = opening && !refused ? OpenError(kOpenErrorLevel, what.c_str(), m_strPath.c_str())
                                             : WriteError(kWriteErrorLevel, what.c_str(), m_strPath.c_str());
    return AnswerByErrMode(reported);
}

int COutNameList::Write(const std::string& path, std::string_view bytes)
{
    if (path != m_strPath) {
        Close();
        m_strPath = path;
        m_bFailed = false;
        m_bRefused = false;
    }
    if (m_bFailed || m_strPath.empty()) return 0;
    if (m_bRefused) return Fail(true);
    if (m_nFd < 0 && !Create()) return Fail(true);
    // Each line reaches the file at once: a host that follows the list
    // converts a page as soon as its line is there.
    if (!WriteAll(m_nFd, bytes)) return Fail(false);
    return 0;
}

void COutNameList::Refuse(const std::string& path)
{
    Close();
    m_strPath = path;
    m_bFailed = false;
    m_bRefused = true;
}

void COutNameList::Close()
{
    if (m_nFd < 0) return;
    ::close(m_nFd);
    m_nFd = -1;
}
