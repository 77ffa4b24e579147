#include "control/append_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The logs that exist, most recent first. Constant-initialised, so a log
// made during the static initialisation of the library finds it ready.
CAppendLog* g_pAppendLogs = nullptr;

}  // namespace

CAppendLog::CAppendLog(std::string name) : m_strName(std::move(name)), m_pNext(g_pAppendLogs)
{
    m_strText.reserve(kBlock + 8192);
    g_pAppendLogs = this;
}

CAppendLog::~CAppendLog()
{
    Flush();
    for (CAppendLog** p = &g_pAppendLogs; *p; p = &(*p)->m_pNext) {
        if (*p == this) {
            *p = m_pNext;
            break;
        }
    }
}

void CAppendLog::Flush()
{
    if (m_strText.empty()) return;
    if (std::FILE* f = std::fopen(m_strName.c_str(), "ab")) {
        std::fwrite(m_strText.data(), 1, m_strText.size(), f);
        std::fclose(f);
    }
    m_strText.clear();
}

void CAppendLog::Rotate()
{
    Flush();
    std::error_code ec;
    const std::filesystem::path path(m_strName);
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= kRotateSize) return;
    // rename replaces an older NAME.1.
    std::filesystem::rename(path, m_strName + ".1", ec);
}

void CAppendLog::StartRun()
{
    for (CAppendLog* log = g_pAppendLogs; log; log = log->m_pNext) log->Rotate();
}

void CAppendLog::FlushAll()
{
    for (CAppendLog* log = g_pAppendLogs; log; log = log->m_pNext) log->Flush();
}
