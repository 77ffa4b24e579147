// The setters a host calls between runs: modes, folders and item-mode
// targets. Each stores a value the next run reads; none reads a file or
// fails.
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "measure/pitch_table.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"

namespace {

// A host folder with a separator behind it, unless it is empty or already
// ends in one ('\', ':' or, on this system, '/'). Its last whole CP932
// character decides: 表 (0x95 0x5C) does not end in a separator.
std::string FolderText(const char* dir)
{
    std::string folder = dir ? dir : "";
    if (!folder.empty()) {
        const char last = platform::LastAnsiSingleByte(folder);
        if (last != '\\' && last != ':' && last != '/') folder += '\\';
    }
    return folder;
}

}  // namespace

extern "C" {

int VuskSetFilePath(const char* defDir, const char* tmbDir, const char* outDir,
                    const char* tblDir, const char* logDir, const char* jidoriDir)
{
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strDefDir = FolderText(defDir);
    g_PrgMode.m_strTmbDir = FolderText(tmbDir);
    g_PrgMode.m_strOutDir = FolderText(outDir);
    g_PrgMode.m_strTblDir = FolderText(tblDir);
    g_PrgMode.m_strLogDir = FolderText(logDir);
    g_PrgMode.m_strJidoriDir = FolderText(jidoriDir);
    return 0;
}

int SetPrinterPreviewMode(int mode)
{
    g_PrgMode.m_nPreviewMode = mode;
    return mode;
}

char SetDqvMode(char mode)
{
    g_PrgMode.m_cDqvMode = mode;
    return mode;
}

int SetNoLimit(int flags)
{
    g_PrgMode.m_nNoLimit = static_cast<unsigned char>(flags);
    return 0;
}

int SetKaihiMode(int mode)
{
    g_PrgMode.m_nKaihiMode = static_cast<int16_t>(mode);
    return 0;
}

int SetFennicMode(int mode)
{
    g_PrgMode.m_nFennicMode = static_cast<int16_t>(mode);
    return 0;
}

int NotSetEpsPath(int flag)
{
    g_PrgMode.m_nNotSetEpsPath = static_cast<int16_t>(flag);
    return 0;
}

int SetNotReadin(int flag)
{
    g_PrgMode.m_nNotReadin = flag;
    return 0;
}

int SetLFChar(const char* chars)
{
    g_PrgMode.m_strLFChar = chars ? chars : "";
    g_PrgMode.m_nLFCharSet = 1;
    return 0;
}

int SetJidoriFile(char* file)
{
    g_PrgMode.m_strHostJidoriFile = file ? file : "";
    g_PrgMode.m_strJidoriFile = g_PrgMode.m_strHostJidoriFile;
    return 0;
}

int SetPrePostCom(const char* pre, const char* post)
{
    g_PrgMode.m_strPreCom = pre ? pre : "";
    g_PrgMode.m_strPostCom = post ? post : "";
    return 0;
}

int SetTrgComItem(const char* name, double v1, double v2, double a, double b, int n, double last,
                  int flags)
{
    g_PrgMode.AddTrgComItem(name, v1, v2, a, b, n, last, flags);
    return 0;
}

int SetItemMode(int mode, const char* name)
{
    g_PrgMode.m_nItemMode = static_cast<int16_t>(mode);
    if (name && *name) g_PrgMode.m_pszItemModeName = name;
    return 0;
}

int SetItemMode2(SInfoVal* vals, int n)
{
    g_PrgMode.m_nItemMode = 99;
    g_PrgMode.m_pInfoVal = vals;
    g_PrgMode.m_nInfoVal = n;
    g_OutFile.SetHostNoOutput(true);
    g_OutFile.SetNoOutput();
    return 0;
}

int ResetSetItemMode(void)
{
    g_PrgMode.m_nItemMode = 0;
    g_PrgMode.m_pInfoVal = nullptr;
    g_PrgMode.m_nInfoVal = 0;
    g_OutFile.SetHostNoOutput(false);
    g_OutFile.ClearNoOutput();
    return 0;
}

int SetPageSize(double w, double h)
{
    g_dPageSize[0] = w;
    g_dPageSize[1] = h;
    return 0;
}

int NotWriteErr(void)
{
    g_ErrLog.m_nSilent = 1;
    return 0;
}

int ChkLastChar(void)
{
    g_PrgMode.m_nChkLastChar = 1;
    return 1;
}

int ResetAllValue(void)
{
    g_PrgMode.ResetAll();
    // The item mode ends, and with it the array's request for no pages.
    g_OutFile.SetHostNoOutput(false);
    g_OutFile.ClearNoOutput();
    return 0;
}

int SetEdiTables(const char* /*a*/, const char* /*b*/, const char* /*c*/)
{
    return 0;
}

short SetNewTbl(short type, char* name)
{
    if (type != 0 && type != 1) return 0;
    g_PrgMode.m_nTblType = static_cast<int16_t>(type + 1);
    std::string table = name ? name : "";
    if (g_PrgMode.m_pszTblName != table) g_PrgMode.m_pszTblName = table;
    return 0;
}

// The pitch files of a run given by the host instead of the definition's
// PITCH command; the clean-up forgets them.
int SetPitInfo(char* fontTable, char* kanaPitch, char* asciiPitch, double addend)
{
    g_PTbl.SetPitInfo(fontTable, kanaPitch, asciiPitch, addend);
    return 0;
}

int ResetPitInfo(void)
{
    g_PTbl.ResetPitInfo();
    return 0;
}

}  // extern "C"
