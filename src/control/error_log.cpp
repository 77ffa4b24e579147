#include "control/error_log.h"

#include <cstdio>

#include "control/prg_mode.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

CErrorLog g_ErrLog;
CEnvCheck g_EnvChk;

namespace {
const char kDefaultLogName[] = "ERR_u.LOG";
const char kDataCheckLogName[] = "DATACHK_u.LOG";
const char kStopText[] = "STOP AT ERROR";
}  // namespace

std::string AnsiText(std::string_view utf8)
{
    std::string ansi;
    if (!platform::Utf8ToAnsi(utf8, ansi)) return std::string(utf8);
    return ansi;
}

int CErrorLog::WriteLevel(int level, std::string_view text)
{
    if (!m_nSilent) {
        std::string line(text);
        line += "\r\n";
        if (!m_LogFile.IsOpen()) {
            if (m_pszLogPath.empty()) {
                m_pszLogPath = g_PrgMode.m_nSetFilePath ? g_PrgMode.m_strLogDir + kDefaultLogName
                                                        : std::string(kDefaultLogName);
            }
            m_LogFile.Create(m_pszLogPath);
        }
        m_LogFile.Write(line);
        if (!m_pszWarnPath.empty() && level >= kLevelWarning) {
            if (!m_WarnFile.IsOpen()) m_WarnFile.Create(m_pszWarnPath);
            m_WarnFile.Write(line);
        }
    }
    return level >= kLevelError ? -level : 0;
}

int CErrorLog::CircularRefError(const char* itemName)
{
    static const std::string format =
        AnsiText("［循環参照エラー］\t項目[%s]が自分の位置を参照しています");
    return ErrMsgF(kLevelError, format.c_str(), itemName ? itemName : "");
}

void CErrorLog::Close()
{
    m_pszLogPath.clear();
    m_LogFile.Close();
    m_pszFileErrPath.clear();
    m_FileErrFile.Close();
    m_pszWarnPath.clear();
    m_WarnFile.Close();
    m_Recnum = 0;
}

void CErrorLog::SetStopFile(const char* path)
{
    m_strStopFile = path ? path : "";
    if (!m_strStopFile.empty()) platform::DeleteFile(m_strStopFile);
}

void CErrorLog::WriteStopFile()
{
    if (m_strStopFile.empty()) return;
    CLogFile stop;
    if (stop.Create(m_strStopFile)) stop.Write(kStopText);
}

void CErrorLog::SetLogPath(const char* path) { m_pszLogPath = path ? path : ""; }
void CErrorLog::SetWarnPath(const char* path) { m_pszWarnPath = path ? path : ""; }
void CErrorLog::SetFileErrPath(const char* path) { m_pszFileErrPath = path ? path : ""; }

void CErrorLog::WriteFileErrLine(std::string_view line)
{
    if (m_nSilent) return;
    if (!m_FileErrFile.IsOpen()) m_FileErrFile.Create(m_pszFileErrPath);
    m_FileErrFile.Write(line);
}

void CErrorLog::WriteDataCheckLine(std::string_view line)
{
    if (m_nSilent) return;
    if (!m_DataChkFile.IsOpen()) m_DataChkFile.Create(kDataCheckLogName);
    m_DataChkFile.Write(line);
}
