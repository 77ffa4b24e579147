/*
 * Carries the engine's messages into an error log that is opened at the first message, plus
 * warning, not-found and data-check logs opened at their first line through OpenLog. A log is
 * refused when its name is a file the run reads, a page the run took over, or not a regular file.
 * A refused name is not tried again until Close. Refusals for run files are counted, and
 * AnswerRefusedLogs turns that count into the run's result by ERRMODE.
 */
#include "control/error_log.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "control/prg_mode.h"
#include "control/run_files.h"
#include "util/path_util.h"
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
    return platform::Utf8ToAnsiShown(utf8);
}

std::string LogText(std::string_view utf8)
{
    std::string ansi = platform::Utf8ToAnsiShown(utf8);
    // A line end or another control character inside a quoted text would
    // break the log's one line a message.
    std::string shown;
    for (const char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t') {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(b));
            shown += code;
        } else {
            shown += c;
        }
    }
    return shown;
}

int CErrorLog::WriteLevel(int level, std::string_view text)
{
    // When silent, nothing is written, but the level still decides the answer.
    if (!m_nSilent) {
        std::string line(text);
        line += "\r\n";
        if (!m_LogFile.IsOpen() && !m_bLogRefused) OpenErrorLog();
        m_LogFile.Write(line);
        if (!m_pszWarnPath.empty() && level >= kLevelWarning &&
            OpenLog(m_WarnFile, m_pszWarnPath, m_bWarnRefused, "WARNINGF"))
            m_WarnFile.Write(line);
    }
    // Level 100 answers -100, while 99 answers 0 even though it reaches the warning log.
    return level >= kLevelError ? -level : 0;
}

std::string CErrorLog::DefaultLogPath()
{
    // A nonzero m_nSetFilePath puts the default log in the log folder.
    return g_PrgMode.m_nSetFilePath ? g_PrgMode.m_strLogDir + kDefaultLogName
                                    : std::string(kDefaultLogName);
}

bool CErrorLog::NamesRunFile(const std::string& path) const
{
    for (const std::string& page : m_PageNames)
        if (page == path) return true;
    return !RunInputAt(path).empty();
}

void CErrorLog::OpenErrorLog()
{
    // If NamesRunFile matches, the name is counted and falls through to the refusal below. If
    // Create fails without marking it refused, the function returns with the log still closed, so
    // the next message tries the open again.
    if (m_pszLogPath.empty()) m_pszLogPath = DefaultLogPath();
    bool refused = NamesRunFile(m_pszLogPath);
    if (refused) ++m_nRunFileLogs;
    else if (m_LogFile.Create(m_pszLogPath, &refused) || !refused) return;
    // Something other than a regular file stands at the name (a FIFO, a
    // device, a folder, a link), or a file the run reads or wrote as a
    // page. HEADER ERRLOG that names it is refused and the messages go to
    // the default log, the refusal first; at the default name itself
    // nothing can be written this run.
    const std::string refusedPath = m_pszLogPath;
    m_pszLogPath = DefaultLogPath();
    m_bLogRefused = true;
    // If the refused name is the default name itself, or the default cannot be created,
    // m_bLogRefused stays set and the run writes no error log.
    if (refusedPath == m_pszLogPath || !m_LogFile.Create(m_pszLogPath)) return;
    m_bLogRefused = false;
    m_LogFile.Write("[Open Error] ERRLOG / FileName:" + refusedPath + "\r\n");
}

bool CErrorLog::OpenLog(CLogFile& file, const std::string& path, bool& refused, const char* what)
{
    if (file.IsOpen()) return true;
    // A refused log answers false at once, so each side log is reported at most once a run.
    if (refused) return false;
    if (NamesRunFile(path)) {
        refused = true;
        ++m_nRunFileLogs;
        OpenError(kLevelNoted, what, path.c_str());
        return false;
    }
    // A Create that fails without refusing is not remembered, and the next line tries again.
    if (file.Create(path, &refused)) return true;
    // Refused once per run with the open error in the error log (noted
    // only: the run goes on as it does without that log).
    if (refused) OpenError(kLevelNoted, what, path.c_str());
    return false;
}

bool CErrorLog::CountDefineError()
{
    // With a bound of 1000, calls 1 to 1000 answer true. Call 1001 counts to 1001, writes the
    // notice and answers false. Later calls stop here without counting further.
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
    // A null name is quoted as empty, and LogText keeps a line end inside the name from splitting
    // the message.
    return ErrMsgF(kLevelError, format.c_str(), LogText(itemName ? itemName : "").c_str());
}

namespace {

// Whether a page of the run takes the place of a log: their last names
// agree (as names on disk may, without regard to case) and lead to one
// file.
bool PageAtLog(const std::string& page, const std::string& log)
{
    // An unset side-log path never matches a page.
    if (log.empty()) return false;
    // The case-blind comparison of last names is a cheap filter; NamesOneFile then decides whether
    // the two paths are one file.
    const std::string_view a = std::string_view(page).substr(FileNamePos(page));
    const std::string_view b = std::string_view(log).substr(FileNamePos(log));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return platform::NamesOneFile(page, log);
}

}  // namespace

void CErrorLog::RefuseLogsAt(const std::string& page)
{
    if (m_nSilent) return;
    // Compares with the path the error log would open, including the default when none was set.
    const std::string errLog = m_pszLogPath.empty() ? DefaultLogPath() : m_pszLogPath;
    if (!m_bLogRefused && PageAtLog(page, errLog)) {
        // Later messages go to the default log, the refusal first.
        m_LogFile.Close();
        // Recording the name lets NamesRunFile refuse it inside OpenErrorLog, which counts it and
        // moves to the default. A page at the default name itself leaves the error log refused for
        // the run.
        m_PageNames.push_back(errLog);
        m_pszLogPath = errLog;
        OpenErrorLog();
    }
    // References let the warning and not-found logs share one loop, so setting refused changes the
    // members themselves.
    const struct {
        CLogFile& file;
        const std::string& path;
        bool& refused;
        const char* what;
    } sides[] = {{m_WarnFile, m_pszWarnPath, m_bWarnRefused, "WARNINGF"},
                 {m_FileErrFile, m_pszFileErrPath, m_bFileErrRefused, "FILEERR"}};
    for (const auto& side : sides) {
        if (side.refused || !PageAtLog(page, side.path)) continue;
        side.file.Close();
        side.refused = true;
        ++m_nRunFileLogs;
        OpenError(kLevelNoted, side.what, side.path.c_str());
    }
    // The data-check log always has its fixed name, which is relative to the current folder.
    if (!m_bDataChkRefused && PageAtLog(page, kDataCheckLogName)) {
        m_DataChkFile.Close();
        m_bDataChkRefused = true;
        ++m_nRunFileLogs;
        OpenError(kLevelNoted, "DATACHK", kDataCheckLogName);
    }
}

int CErrorLog::AnswerRefusedLogs()
{
    if (m_nRunFileLogs == 0) return 0;
    WriteStopFile();
    // Any ERRMODE other than the three named ones, including 0, answers -1111.
    switch (m_nErrMode) {
    case kErrModeDeletePage: return kResultPageDeleted;
    case kErrModeKeepPage: return kResultPageKept;
    case kErrModeLogOnly: return 0;
    default: return -kLevelOpenError;
    }
}

// The data-check log, the stop-file path and ERRMODE survive this reset; CloseDataCheck ends the
// data-check log on its own.
void CErrorLog::Close()
{
    m_PageNames.clear();
    m_nRunFileLogs = 0;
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
    m_strHeldDataChk.clear();
    m_DataChkFile.Close();
    m_bDataChkRefused = false;
}

void CErrorLog::SetStopFile(const char* path)
{
    m_strStopFile = path ? path : "";
    // Removing a file already at that name means only this run's WriteStopFile can leave one
    // there.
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
    // The held page line is written first, so it stays ahead of the figures that follow it.
    CommitDataCheckLine();
    if (OpenLog(m_DataChkFile, kDataCheckLogName, m_bDataChkRefused, "DATACHK"))
        m_DataChkFile.Write(line);
}

void CErrorLog::HoldDataCheckLine(std::string line)
{
    if (m_nSilent) return;
    // A new hold replaces a held line that was never committed, and the old line is lost.
    m_strHeldDataChk = std::move(line);
}

void CErrorLog::CommitDataCheckLine()
{
    if (m_strHeldDataChk.empty()) return;
    const std::string line = std::move(m_strHeldDataChk);
    // The moved-from string is cleared so that its state is known and the line cannot be written
    // twice.
    m_strHeldDataChk.clear();
    if (OpenLog(m_DataChkFile, kDataCheckLogName, m_bDataChkRefused, "DATACHK"))
        m_DataChkFile.Write(line);
}
