#include "control/append_log.h"

#include "platform/log_file.h"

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
    platform::AppendToLog(m_strName, m_strText);
    m_strText.clear();
}

void CAppendLog::Rotate()
{
    Flush();
    platform::RotateLog(m_strName);
}

void CAppendLog::StartRun()
{
    for (CAppendLog* log = g_pAppendLogs; log; log = log->m_pNext) log->Rotate();
}

void CAppendLog::FlushAll()
{
    for (CAppendLog* log = g_pAppendLogs; log; log = log->m_pNext) log->Flush();
}
