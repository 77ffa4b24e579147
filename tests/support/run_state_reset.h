// Puts the error log, the settings and the data-file name cursor back to
// their state at load, so that each test or fuzz input starts as after a
// fresh load of the library.
#pragma once

#include "control/error_log.h"
#include "layout/names/jidori_table.h"
#include "util/name_list.h"
#include "control/prg_mode.h"
#include "layout/text/gaiji_table.h"

inline void ResetLoadState()
{
    g_ErrLog.Close();
    CloseDataCheckLog();
    g_ErrLog.m_nErrMode = 0;
    g_ErrLog.m_nErrDsp = 100;
    g_ErrLog.m_nSilent = 0;
    g_ErrLog.m_strStopFile.clear();
    g_PrgMode.ResetAll();
    g_PrgMode.m_Units = CUnits();
    g_PrgMode.m_cMkDirMode = 0;
    g_PrgMode.m_strDictFile.clear();
    g_PrgMode.m_strHenkeiFile.clear();
    g_PrgMode.m_strJidoriFile.clear();
    g_PrgMode.m_strHostJidoriFile.clear();
    g_PrgMode.m_strCtrlChar.clear();
    g_PrgMode.m_strRename.clear();
    g_PrgMode.m_strLogDir.clear();
    g_PrgMode.m_strOutDir.clear();
    CNameList::ResetCursor();
    g_Jidori.Clear();
    g_GaijiTbl.Reset();
}
