#include "control/job_args.h"

#include <cstdlib>
#include <string_view>

#include "control/error_log.h"
#include "control/log_file.h"
#include "control/prg_mode.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace {

const int kJobIniBufSize = 2048;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the text after some '.' of name is ".ini" in any letter case.
bool NamesJobIni(std::string_view name, size_t* dot)
{
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] != '.') continue;
        std::string_view rest = name.substr(i);
        if (rest.size() == 4 && (rest[1] | 0x20) == 'i' && (rest[2] | 0x20) == 'n' &&
            (rest[3] | 0x20) == 'i') {
            *dot = i;
            return true;
        }
    }
    return false;
}

// Whether an ANSI text holds a folder separator ('\', ':' or '/').
bool HasFolderPart(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::IsAnsiLeadByte(c)) {
            ++i;
            continue;
        }
        if (c == '\\' || c == ':' || c == '/') return true;
    }
    return false;
}

// Key and value of a job INI line: the key runs from the first non-blank to
// the '=' or to a blank; the value from the first non-blank after the '='
// to the end, trailing blanks removed.
void SplitIniLine(const std::string& line, std::string& key, std::string& value)
{
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t k = i;
    while (k < line.size() && line[k] != '=' && !IsBlank(line[k])) ++k;
    key = line.substr(i, k - i);
    value.clear();
    size_t eq = line.find('=', k);
    if (eq == std::string::npos) return;
    size_t v = eq + 1;
    while (v < line.size() && IsBlank(line[v])) ++v;
    size_t end = line.size();
    while (end > v && IsBlank(line[end - 1])) --end;
    value = line.substr(v, end - v);
}

void WaitMinutes(int minutes, CLogFile& log)
{
    uint64_t target = platform::TickCount64() + static_cast<uint64_t>(minutes) * 60000u;
    for (;;) {
        uint64_t now = platform::TickCount64();
        if (now >= target) break;
        uint64_t left = target - now;
        platform::Sleep(static_cast<unsigned>(left < 1000 ? left : 1000));
    }
    if (log.IsOpen()) {
        char line[64];
        std::snprintf(line, sizeof line, "%ld:%ld\r\n",
                      static_cast<long>(static_cast<int32_t>(platform::TickCount64())),
                      static_cast<long>(static_cast<int32_t>(target)));
        log.Write(line);
    }
}

}  // namespace

int ReadArgs(int argc, char** argv, std::string& defPath)
{
    if (argc < 2 || !argv || !argv[1]) return -1;
    std::string_view arg1 = argv[1];
    size_t dot = 0;
    if (NamesJobIni(arg1, &dot)) {
        std::string iniPath(arg1);
        if (!HasFolderPart(arg1.substr(0, dot))) {
            auto found = platform::FindOnSearchPath(arg1);
            if (!found) return OpenError(kLevelError, AnsiText("INIファイル:").c_str(), argv[1]);
            iniPath = *found;
        }
        return ReadJobIni(iniPath.c_str(), defPath);
    }
    size_t end = arg1.size();
    while (end > 0 && arg1[end - 1] == ' ') --end;
    defPath.assign(arg1.substr(0, end));
    if (argc > 2 && argv[2]) g_PrgMode.m_pszDataFile = argv[2];
    if (argc > 3 && argv[3]) {
        switch (argv[3][0]) {
        case 'e': g_PrgMode.m_cOption |= 0x01; break;
        case 'E': g_PrgMode.m_cOption |= 0x05; break;
        case 'D':
        case 'd': g_PrgMode.m_cOption |= 0x10; break;
        default: break;
        }
    }
    if (argc > 4 && argv[4]) g_ErrLog.SetStopFile(argv[4]);
    return 0;
}

int ReadJobIni(const char* iniPath, std::string& defPath)
{
    CBufFileVusk file(kJobIniBufSize);
    if (file.OpenRead(iniPath) == 0) {
        return OpenError(kLevelError, AnsiText("INIファイル:").c_str(), iniPath);
    }
    std::string line, key, value, phSubDir;
    while (file.ReadLine(line) == 0) {
        SplitIniLine(line, key, value);
        if (key == "DATAFILE") g_PrgMode.m_pszDataFile = value;
        else if (key == "CNTLFILE") g_PrgMode.m_pszCntlFile = value;
        else if (key == "LOFFILE") defPath = value;
        else if (key == "MIDALL") g_PrgMode.m_pszListFile = value;
        else if (key == "BMP") g_PrgMode.m_pszBmp = value;
        else if (key == "STARTTIME") g_PrgMode.m_pszStartTime = value;
        else if (key == "PHSUBDIR") phSubDir = value;
        else if (key == "WAIT") g_PrgMode.m_nWait = static_cast<int16_t>(std::atoi(value.c_str()));
    }
    file.Close();
    if (!phSubDir.empty()) {
        CBufFileVusk dirs(kJobIniBufSize);
        if (dirs.OpenRead(phSubDir.c_str()) == 0) {
            // Only noted; the run goes on without the folder list.
            OpenError(kLevelNoted, AnsiText("DIRファイル:").c_str(), phSubDir.c_str());
            return 0;
        }
        int n = 0;
        while (dirs.ReadLine(line) == 0) {
            if (line.empty()) continue;
            if (!g_PrgMode.m_pPhSubDir) g_PrgMode.m_pPhSubDir = std::make_unique<CValList>();
            g_PrgMode.m_pPhSubDir->AddVal(std::to_string(n++), line);
        }
        dirs.Close();
    }
    if (g_PrgMode.m_nWait != 0) {
        WaitStartTime(g_PrgMode.m_pszCntlFile.c_str(), g_PrgMode.m_nWait);
    }
    return 0;
}

int IsStartTime()
{
    const std::string& start = g_PrgMode.m_pszStartTime;
    if (start.empty()) return 1;
    size_t colon = start.find(':');
    int hour = std::atoi(start.c_str());
    // Without ':' the minute is taken as 0.
    int minute = colon == std::string::npos ? 0 : std::atoi(start.c_str() + colon + 1);
    platform::LocalTime now = platform::GetLocalTime();
    return now.hour == hour && now.minute >= minute ? 1 : 0;
}

void WaitStartTime(const char* controlFile, int minutes)
{
    if (!controlFile || !*controlFile) return;
    CLogFile log;
    log.Create("CHKTIME.LOG");
    // The window is looked at once a second; the run has nothing else to do.
    while (!IsStartTime()) platform::Sleep(1000);
    for (;;) {
        CBufFileVusk control(16);
        if (control.OpenRead(controlFile) != 0) {
            char head[11] = {};
            int n = control.ReadLine(head, sizeof head) == 0 ? 1 : 0;
            control.Close();
            if (n && std::string_view(head).substr(0, 3) == "END") break;
        }
        WaitMinutes(minutes, log);
    }
    log.Close();
}
