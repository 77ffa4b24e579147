// The error log of the engine and the report functions every part of it
// writes through.
//
// A report formats one message and hands it to g_ErrLog with a level. From
// level 100 on a message is an error: the report answers the negated level,
// which travels up as a result code; from 99 on it is also copied to the
// warning log. Messages are written byte for byte followed by CR LF, in the
// ANSI code page (CP932): the engine's own Japanese texts pass through
// AnsiText(), texts quoted from the definition or the records (UTF-8)
// through LogText(); file names are ANSI paths already.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/log_file.h"

// Levels with a meaning of their own.
enum : int {
    kLevelDefinition = 1,     // definition error: the line is skipped
    kLevelNotice = 10,
    kLevelNotice50 = 50,
    kLevelNoted = 90,         // only noted; never stops anything
    kLevelWarning = 99,       // copied to the warning log
    kLevelError = 100,        // errors from here on answer -level
    kLevelOverflowKeep = 998, // item overflow, written at its own level
    kLevelOverflow = 999,     // item overflow, written at level 99
    kLevelRecordsLeft = 1225, // records of the data after the last page number
    kLevelOpenError = 1111,   // a file of the run's output cannot be opened
};

// Page-loop codes an execution error turns into by ERRMODE.
enum : int {
    kErrModeDeletePage = 1,   // -200: the page is deleted, the run goes on
    kErrModeKeepPage = 2,     // -300: the page is kept, the run stops
    kErrModeLogOnly = 1000,   // 0: only logged
    kResultPageDeleted = -200,
    kResultPageKept = -300,
};

class CErrorLog {
public:
    CErrorLog() = default;
    ~CErrorLog() { Close(); }
    CErrorLog(const CErrorLog&) = delete;
    CErrorLog& operator=(const CErrorLog&) = delete;

    // Writes text and CR LF to the error log (created at the first message
    // of a run) and, from level 99 on, to the warning log. Answers -level
    // from 100 on, else 0. The caller's text is never changed.
    int WriteLevel(int level, std::string_view text);

    // Definition errors are written up to kMaxDefineErrors a run: a WHILE
    // that replays a refused line tens of thousands of times would
    // otherwise spend the run writing the same line. CountDefineError
    // counts one and answers whether it is to be written; the first one
    // past the bound writes, once, that the rest are not.
    static constexpr int kMaxDefineErrors = 1000;
    bool CountDefineError();
    bool DefineErrorsFull() const { return m_nDefineErrors >= kMaxDefineErrors; }

    // Report of an item whose position refers to itself (level 100).
    int CircularRefError(const char* itemName);

    // A page of the run about to take the place of a log (HEADER ERRLOG,
    // WARNINGF, FILEERR, the data-check log): the page stays, the log is
    // refused (its file closed, its later lines going to the default log
    // or nowhere, the refusal noted).
    void RefuseLogsAt(const std::string& page);
    // A log refused this run because it named a file the run reads (its
    // definition, a data file, a table) or one of its pages: the run's
    // answer by ERRMODE (-1111, -200, -300, or 0 under 1000); 0 when none
    // was.
    int AnswerRefusedLogs();

    // End of a run: frees the paths and closes the error, warning and
    // not-found logs, and sets the record number back to 0. The files stay
    // on disk: they are the run's report to its user.
    void Close();

    // The stop-file path; an existing file of that name is deleted.
    void SetStopFile(const char* path);
    // Creates the stop file (when a path is set) with "STOP AT ERROR".
    void WriteStopFile();

    // HEADER ERRLOG, WARNINGF and FILEERR (already joined with the log
    // folder where the settings say so).
    void SetLogPath(const char* path);
    void SetWarnPath(const char* path);
    void SetFileErrPath(const char* path);
    const std::string& GetLogPath() const { return m_pszLogPath; }
    const std::string& GetWarnPath() const { return m_pszWarnPath; }
    const std::string& GetFileErrPath() const { return m_pszFileErrPath; }
    bool HasWarnPath() const { return !m_pszWarnPath.empty(); }
    // One line of the not-found log (created at its first line).
    void WriteFileErrLine(std::string_view line);
    // One line of DATACHK_u.LOG in the current folder (created at its first
    // line of a run); CloseDataCheck ends it, the file stays on disk.
    void WriteDataCheckLine(std::string_view line);
    // The page loop's line of a page that is not known yet to be written:
    // it reaches the log before the next line written there (the page's
    // figures), when the page is kept (CommitDataCheckLine), or never
    // (DropDataCheckLine, a page that holds no record).
    void HoldDataCheckLine(std::string line);
    void CommitDataCheckLine();
    void DropDataCheckLine() { m_strHeldDataChk.clear(); }
    bool IsDataCheckOpen() const { return m_DataChkFile.IsOpen() || !m_strHeldDataChk.empty(); }
    void CloseDataCheck();

    int m_nErrMode = 0;
    int m_nReserved = 10000;
    int m_nErrDsp = 100;
    short m_nSilent = 0;
    int m_Recnum = 0;
    // Records left out of their pages since the page loop began (under
    // ERRMODE 1, or refused for a name that names no page file): the run,
    // which lays the others out, then ends with -200.
    int m_nRecordsLeftOut = 0;
    std::string m_strStopFile;

private:
    static std::string DefaultLogPath();
    // Whether path names a file the run reads or a page it wrote over a
    // log.
    bool NamesRunFile(const std::string& path) const;
    // Opens the error log at the first message of a run.
    void OpenErrorLog();
    // Opens a side log at its first line; false when it cannot be written.
    bool OpenLog(CLogFile& file, const std::string& path, bool& refused, const char* what);

    std::string m_pszLogPath;
    CLogFile m_LogFile;
    std::string m_pszFileErrPath;
    CLogFile m_FileErrFile;
    std::string m_pszWarnPath;
    CLogFile m_WarnFile;
    CLogFile m_DataChkFile;
    std::string m_strHeldDataChk;
    // Set when a log's name was refused this run (not a regular file): it
    // is not tried again until the run ends.
    int m_nDefineErrors = 0;
    // Logs refused this run for naming a file of the run, and the log
    // names that a page of the run took.
    int m_nRunFileLogs = 0;
    std::vector<std::string> m_PageNames;
    bool m_bLogRefused = false;
    bool m_bFileErrRefused = false;
    bool m_bWarnRefused = false;
    bool m_bDataChkRefused = false;
};

extern CErrorLog g_ErrLog;

// The debug record of VUSK.INI and its ENVCHK.LOG.
struct CEnvCheck {
    int m_nDebug = 0;
    CLogFile m_File;
};
extern CEnvCheck g_EnvChk;

// A fixed text of the engine, written in UTF-8 in the sources, in the ANSI
// code page in which the logs carry it. A character without a CP932 form
// becomes its visible stand-in "<U+XXXX>", never a blank.
std::string AnsiText(std::string_view utf8);
// A text from outside quoted in a log (a definition line, a name, a value:
// UTF-8): as AnsiText, and a control character (a line end inside an
// ADDITEM row) as its stand-in too. A text that is not UTF-8 is taken as
// ANSI text already and quoted as it stands.
std::string LogText(std::string_view utf8);

// Report functions; each answers what the level writer answers unless said.
int ErrMsg(int level, const char* text);
int ErrMsgF(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ObjectError(const char* objectName, int kind, int level, int errorNo, const char* functionName);
int OpenError(int level, const char* what, const char* fileName);
// "[Write Error] %s / FileName:%s": a file that could not be written whole.
int WriteError(int level, const char* what, const char* fileName);
int FileNotFoundError(const char* what, const char* path, int level, int kind);
int DefineError(const char* defFileName, int lineNo, int code, const char* lineText);
// objectName and refName are names of the definition (UTF-8); what is a
// text of the engine in the ANSI code page.
int PointerSetError(const char* objectName, const char* what, const char* refName);
// An execution error; its result follows ERRMODE (-200, -300, 0 or -level).
int ExecError(int level, const char* what, const char* text);
int DeformWarning(const char* itemText, int n);
int HasWarningLog();
int DataCheckLog(const char* text);
void CloseDataCheckLog();

// VUSK.INI (section VUSK, keys DEBUG and FILEERR) from the Windows folder;
// DEBUG with bit 0 creates ENVCHK.LOG in the current folder.
void ReadDebugSettings();
// The home folder and definition lines of ENVCHK.LOG (DEBUG exactly 1).
void WriteEnvCheck(const char* homeDir, const char* defFile);
void CloseEnvCheck();
