#include "control/job_args.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "control/error_log.h"
#include "control/log_file.h"
#include "util/number_util.h"
#include "control/prg_mode.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/wait_clock.h"

namespace {

const int kJobIniBufSize = 2048;
const char kChkTimeLog[] = "CHKTIME.LOG";
// How many leading bytes of the control file are looked at.
const size_t kControlHead = 10;
// The shortest pause between two looks at the control file.
const unsigned kMinPauseMs = 1000;
// Longest single sleep; the loop looks at the clock again after it.
const unsigned kMaxSleepMs = 60000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the text from some '.' of name to its end is ".ini" in any letter
// case; dot receives that '.'.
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

// Whether an ANSI text holds a folder separator ('\', ':' or '/'); the byte
// after a lead byte is the second half of a character, never a separator.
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

// Reads the lines of a text file; false when it cannot be opened. A read
// error ends the lines read so far.
template <class Fn>
bool ForEachLine(const char* path, Fn fn)
{
    CBufFileVusk file(kJobIniBufSize);
    if (file.OpenRead(path) == 0) return false;
    file.SkipByteOrderMark();
    std::string line;
    try {
        while (file.ReadLine(line) == 0) fn(line);
    } catch (const platform::FileException&) {
    }
    file.Close();
    return true;
}

// The PHSUBDIR list: every non-empty line a folder, under "0", "1", ...
bool ReadPhSubDir(const std::string& listFile)
{
    int n = 0;
    return ForEachLine(listFile.c_str(), [&n](const std::string& line) {
        if (line.empty()) return;
        if (!g_PrgMode.m_pPhSubDir) g_PrgMode.m_pPhSubDir = std::make_unique<CValList>();
        g_PrgMode.m_pPhSubDir->AddVal(std::to_string(n++), line);
    });
}

// Whether the control file's first bytes are "END" (upper case).
bool ControlFileSaysEnd(const char* controlFile)
{
    platform::File file;
    if (!file.Open(controlFile, platform::File::kModeRead | platform::File::kShareDenyNone)) {
        return false;
    }
    char head[kControlHead] = {};
    size_t n = 0;
    try {
        n = file.Read(head, sizeof head);
    } catch (const platform::FileException&) {
        n = 0;
    }
    file.Close();
    return n >= 3 && std::string_view(head, 3) == "END";
}

// The tick count as the log writes it: its low 32 bits as a signed number.
long LogTick(uint64_t tick) { return static_cast<long>(static_cast<int32_t>(tick)); }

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
    std::string key, value, phSubDir;
    bool opened = ForEachLine(iniPath, [&](const std::string& line) {
        SplitIniLine(line, key, value);
        if (key == "DATAFILE") g_PrgMode.m_pszDataFile = value;
        else if (key == "CNTLFILE") g_PrgMode.m_pszCntlFile = value;
        else if (key == "LOFFILE") defPath = value;
        else if (key == "MIDALL") g_PrgMode.m_pszListFile = value;
        else if (key == "BMP") g_PrgMode.m_pszBmp = value;
        else if (key == "STARTTIME") g_PrgMode.m_pszStartTime = value;
        else if (key == "PHSUBDIR") phSubDir = value;
        else if (key == "WAIT") g_PrgMode.m_nWait = static_cast<int16_t>(StrToInt(value));
    });
    if (!opened) return OpenError(kLevelError, AnsiText("INIファイル:").c_str(), iniPath);

    // A folder list that cannot be read is only noted. The start wait still
    // follows: it guards the job's data, which a missing photo list does not
    // make ready.
    if (!phSubDir.empty() && !ReadPhSubDir(phSubDir)) {
        OpenError(kLevelNoted, AnsiText("DIRファイル:").c_str(), phSubDir.c_str());
    }
    if (g_PrgMode.m_nWait != 0) WaitStartTime(g_PrgMode.m_pszCntlFile.c_str(), g_PrgMode.m_nWait);
    return 0;
}

const std::string& GetStartTime() { return g_PrgMode.m_pszStartTime; }

bool ParseStartTime(const std::string& text, int& hour, int& minute)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    hour = StrToInt(text);
    size_t colon = text.find(':');
    minute = 0;
    if (colon != std::string::npos) {
        std::string_view rest = std::string_view(text).substr(colon + 1);
        size_t m = rest.find_first_not_of(" \t");
        if (m == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(rest[m]))) {
            return false;
        }
        minute = StrToInt(rest);
    }
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

int IsStartTime()
{
    const std::string& start = GetStartTime();
    if (start.empty()) return 1;
    int hour = 0, minute = 0;
    // A STARTTIME that names no time of day would never open: start at once.
    if (!ParseStartTime(start, hour, minute)) return 1;
    platform::LocalTime now = platform::CurrentWaitClock().Now();
    return now.hour == hour && now.minute >= minute ? 1 : 0;
}

void WaitMinutes(int minutes, CLogFile* log)
{
    platform::WaitClock& clock = platform::CurrentWaitClock();
    uint64_t pause = minutes > 0 ? static_cast<uint64_t>(minutes) * 60000u : kMinPauseMs;
    uint64_t target = clock.TickCount64() + pause;
    for (;;) {
        uint64_t now = clock.TickCount64();
        if (now >= target) break;
        uint64_t left = target - now;
        clock.Sleep(static_cast<unsigned>(left < kMaxSleepMs ? left : kMaxSleepMs));
    }
    if (log && log->IsOpen()) {
        char line[64];
        int n = std::snprintf(line, sizeof line, "%ld:%ld\r\n", LogTick(clock.TickCount64()),
                              LogTick(target));
        log->Write(std::string_view(line, static_cast<size_t>(n)));
    }
}

int WaitStartTime(const char* controlFile, int minutes)
{
    if (!controlFile || !*controlFile) return 0;
    CLogFile log;
    log.Create(kChkTimeLog);
    platform::WaitClock& clock = platform::CurrentWaitClock();
    // The window opens at a whole minute: sleep to the next one between
    // looks instead of keeping the processor busy.
    while (!IsStartTime()) {
        platform::LocalTime now = clock.Now();
        int ms = (60 - now.second) * 1000 - now.milliseconds;
        clock.Sleep(static_cast<unsigned>(ms > 0 ? ms : 1));
    }
    while (!ControlFileSaysEnd(controlFile)) WaitMinutes(minutes, &log);
    log.Close();
    return 0;
}
