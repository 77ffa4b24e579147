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
        if (!m_LogFile.IsOpen() && !m_bLogRefused) OpenErrorLog();
        m_LogFile.Write(line);
        if (!m_pszWarnPath.empty() && level >= kLevelWarning &&
            OpenLog(m_WarnFile, m_pszWarnPath, m_bWarnRefused, "WARNINGF"))
            m_WarnFile.Write(line);
    }
    return level >= kLevelError ? -level : 0;
}

std::string CErrorLog::DefaultLogPath()
{
    return g_PrgMode.m_nSetFilePath ? g_PrgMode.m_strLogDir + kDefaultLogName
                                    : std::string(kDefaultLogName);
}

void CErrorLog::OpenErrorLog()
{
    if (m_pszLogPath.empty()) m_pszLogPath = DefaultLogPath();
    bool refused = false;
    if (m_LogFile.Create(m_pszLogPath, &refused) || !refused) return;
    // Something other than a regular file stands at the name (a FIFO, a
    // device, a folder, a link). HEADER ERRLOG that names it is refused and
    // the messages go to the default log, the refusal first; at the default
    // name itself nothing can be written this run.
    const std::string refusedPath = m_pszLogPath;
    m_pszLogPath = DefaultLogPath();
    m_bLogRefused = true;
    if (refusedPath == m_pszLogPath || !m_LogFile.Create(m_pszLogPath)) return;
    m_bLogRefused = false;
    m_LogFile.Write("[Open Error] ERRLOG / FileName:" + refusedPath + "\r\n");
}

bool CErrorLog::OpenLog(CLogFile& file, const std::string& path, bool& refused, const char* what)
{
    if (file.IsOpen()) return true;
    if (refused) return false;
    if (file.Create(path, &refused)) return true;
    // Refused once per run with the open error in the error log (noted
    // only: the run goes on as it does without that log).
    if (refused) OpenError(kLevelNoted, what, path.c_str());
    return false;
}

bool CErrorLog::CountDefineError()
{
    if (m_nDefineErrors > kMaxDefineErrors) return false;
    if (++m_nDefineErrors <= kMaxDefineErrors) return true;
    WriteLevel(kLevelDefinition, "[Define Error] more than " + std::to_string(kMaxDefineErrors) +
                                     " definition errors: the rest of this run's are not written");
    return false;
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
    m_bLogRefused = false;
    m_nDefineErrors = 0;
    m_pszFileErrPath.clear();
    m_FileErrFile.Close();
    m_bFileErrRefused = false;
    m_pszWarnPath.clear();
    m_WarnFile.Close();
    m_bWarnRefused = false;
    m_Recnum = 0;
}

void CErrorLog::CloseDataCheck()
{
    m_DataChkFile.Close();
    m_bDataChkRefused = false;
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
    if (OpenLog(m_FileErrFile, m_pszFileErrPath, m_bFileErrRefused, "FILEERR"))
        m_FileErrFile.Write(line);
}

void CErrorLog::WriteDataCheckLine(std::string_view line)
{
    if (m_nSilent) return;
    if (OpenLog(m_DataChkFile, kDataCheckLogName, m_bDataChkRefused, "DATACHK"))
        m_DataChkFile.Write(line);
}
