// Per-input set-up of the targets that drive engine objects: the logs go to
// the current folder, so the process works inside its scratch folder, and
// every input starts from the state of a freshly loaded library.
#pragma once

#include <unistd.h>

#include <cstdlib>

#include "control/error_log.h"
#include "control/name_list.h"
#include "control/prg_mode.h"
#include "fuzz_input.h"

namespace fuzz {

inline void StartRun() {
    static const bool inScratch = [] {
        if (::chdir(ScratchFolder().c_str()) != 0) std::abort();
        return true;
    }();
    (void)inScratch;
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
    g_PrgMode.m_strCtrlChar.clear();
    g_PrgMode.m_strRename.clear();
    g_PrgMode.m_strLogDir.clear();
    g_PrgMode.m_strOutDir.clear();
    CNameList::ResetCursor();
}

}  // namespace fuzz
