// The debug switches of VUSK.INI and the environment log ENVCHK.LOG.
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "platform/profile.h"

namespace {
const char kIniName[] = "VUSK.INI";
const char kSection[] = "VUSK";
const char kEnvLogName[] = "ENVCHK.LOG";
}  // namespace

// DEBUG and FILEERR are read again on each call, and the environment log is created only when bit
// 0 of DEBUG is set.
void ReadDebugSettings()
{
    g_EnvChk.m_nDebug = platform::GetProfileInt(kSection, "DEBUG", 0, kIniName);
    g_PrgMode.m_nFileErrBox =
        static_cast<int16_t>(platform::GetProfileInt(kSection, "FILEERR", 0, kIniName));
    if (g_EnvChk.m_nDebug & 1) g_EnvChk.m_File.Create(kEnvLogName);
}

void WriteEnvCheck(const char* homeDir, const char* defFile)
{
    // Only DEBUG exactly 1 writes these lines. DEBUG 3 creates the file but leaves it empty here.
    if (g_EnvChk.m_nDebug != 1) return;
    // The conversion to the ANSI code page is done once and then reused.
    static const std::string home = AnsiText("ホームパス=");
    static const std::string def = AnsiText("定義ファイル=");
    g_EnvChk.m_File.Write(home + (homeDir ? homeDir : "") + "\r\n");
    g_EnvChk.m_File.Write(def + (defFile ? defFile : "") + "\r\n");
}

void CloseEnvCheck()
{
    g_EnvChk.m_File.Close();
}
