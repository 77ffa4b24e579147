// The run entries of the library. Each maps onto the common run ProcessMain
// after setting what its arguments ask for.
#include <optional>
#include <string>
#include <vector>

#include "control/append_log.h"
#include "control/error_log.h"
#include "control/job_args.h"
#include "control/prg_mode.h"
#include "control/run_guard.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "layout/block/block_pattern.h"
#include "layout/page/cdb_page.h"
#include "measure/pitch_table.h"
#include "orlath.h"
#include "orlath_dc.h"
#include "pagefile/out_file_vusk.h"
#include "platform/file_system.h"
#include "platform/printer.h"

namespace {

// The argv of a run entry: an empty text, then the given texts (null kept
// as an empty text, as the entries pass what they were given).
struct ArgVector {
    explicit ArgVector(std::initializer_list<const char*> args)
    {
        texts.emplace_back();
        for (const char* a : args) texts.emplace_back(a ? a : "");
        for (std::string& t : texts) argv.push_back(t.data());
    }
    int argc() const { return static_cast<int>(argv.size()); }
    std::vector<std::string> texts;
    std::vector<char*> argv;
};

// How text is measured: type 0 the font tables, other types the system's
// metrics through the host's device context; 10 and more lose 10.
void SetMeasuring(int type, HDC hdc)
{
    if (type >= 10) type -= 10;
    g_PTbl.SetFontType(static_cast<int16_t>(type));
    if (type != 0) g_PTbl.SetDC(hdc);
}

// Brackets a run entry: the logs the engine appends across runs are bounded
// when a run starts, and what they collected is on disk when the entry
// returns, whichever way it returns.
class RunLogScope {
public:
    explicit RunLogScope(bool runStarts)
    {
        if (runStarts) CAppendLog::StartRun();
    }
    ~RunLogScope() { CAppendLog::FlushAll(); }
    RunLogScope(const RunLogScope&) = delete;
    RunLogScope& operator=(const RunLogScope&) = delete;
};

// Brackets an entry that is given its table with the run: the table type
// and name the host held before it are held again when the entry returns.
class HeldHostTable {
public:
    HeldHostTable() : m_type(g_PrgMode.m_nTblType), m_name(g_PrgMode.m_pszTblName) {}
    ~HeldHostTable()
    {
        g_PrgMode.m_nTblType = m_type;
        g_PrgMode.m_pszTblName = std::move(m_name);
    }
    HeldHostTable(const HeldHostTable&) = delete;
    HeldHostTable& operator=(const HeldHostTable&) = delete;

private:
    int16_t m_type;
    std::string m_name;
};

int RunWithArgs(std::initializer_list<const char*> args, const char* homeDir)
{
    ArgVector a(args);
    return ProcessMain(a.argc(), a.argv.data(), const_cast<char*>(homeDir), 0);
}

}  // namespace

extern "C" {

int32_t ProcessMain(int argc, char** argv, char* homeDir, int /*reserved*/)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    RunLogScope logs(true);
    ReadDebugSettings();
    std::string defPath;
    if (ReadArgs(argc, argv, defPath) != 0) return -1;
    return RunAfterArgs(argc, argv, defPath, homeDir);
}

int OrlathMain(char* defFile, char* dataFile, char* option)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    return RunWithArgs({defFile, dataFile, option}, nullptr);
}

int OrlathMain2(char* defFile, char* dataFile, char* option, int type, HDC hdc)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    g_PTbl.SetFontType(static_cast<int16_t>(type));
    if (type != 0) g_PTbl.SetDC(hdc);
    return OrlathMain(defFile, dataFile, option);
}

int32_t OrlathMain3(char* defFile, char* dataFile, char* option, short type, HDC hdc,
                    double* box, int flag)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    g_PTbl.SetFontType(type);
    if (type == 1) g_PTbl.SetDC(hdc);
    ResetDrawBox();
    // The host's request holds for the whole run, every page of it; an
    // earlier request of SetItemMode2 stands as it was.
    const bool held = g_OutFile.HostNoOutput();
    if (flag != 0) g_OutFile.SetHostNoOutput(true);
    if (flag != 0) g_OutFile.SetNoOutput();
    else g_OutFile.ClearNoOutput();
    int r = OrlathMain(defFile, dataFile, option);
    g_OutFile.SetHostNoOutput(held);
    if (!held) g_OutFile.ClearNoOutput();
    if (box) {
        box[0] = g_dDrawBox[2];
        box[1] = g_dDrawBox[3];
        box[2] = g_dDrawBox[0];
        box[3] = g_dDrawBox[1];
    }
    return r;
}

int OrlathMain4(char* defFile, char* dataFile, char* option, int type, HDC hdc,
                const char* homeDir, const char* tblName)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    RunLogScope logs(true);  // loading the table logs already
    if (g_PrgMode.m_nPreviewMode == 1) {
        g_PrgMode.m_nPreviewMode = 2;
        return OrlathMain40(defFile, dataFile, option, type, const_cast<char*>(homeDir),
                            const_cast<char*>(tblName));
    }
    // The table is this run's: a later run of the load that is given no
    // table reads its definition's tables, pitch files and spacing table,
    // as the first run of a load does; a table the host set itself stays.
    HeldHostTable held;
    int r = SetNewTbl(static_cast<short>(type), const_cast<char*>(tblName));
    if (r != 0) return r;
    SetMeasuring(type, hdc);
    return RunWithArgs({defFile, dataFile, option}, homeDir);
}

int32_t OrlathMain40(char* defFile, char* dataFile, char* option, int type, char* homeDir,
                     char* tblName)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    // The print dialog's defaults, without showing it: the default
    // destination of the printing system, at its resolution.
    platform::PrintDialog dialog(platform::CupsDestinations());
    const std::optional<platform::PrintSetup> defaults = dialog.GetDefaults();
    const std::optional<platform::PrintSetup> printer =
        defaults ? dialog.Resolve(*defaults) : std::nullopt;
    if (!printer) return -9;
    HDC hdc = OrlathCreateDC(printer->dpiX, printer->dpiY);
    int r = OrlathMain4(defFile, dataFile, option, type, hdc, homeDir, tblName);
    OrlathDeleteDC(hdc);
    return r;
}

int32_t OrlathMain5(char* defFile, char* dataFile, char* outName, char* option, int type,
                    HDC hdc, char* homeDir, char* tblName)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    g_PrgMode.m_pszFixOutName = outName ? outName : "";
    g_PrgMode.m_nTtfFlag = 1;
    return OrlathMain4(defFile, dataFile, option, type, hdc, homeDir, tblName);
}

int DqvVuskMain(char* defFile, char* dataFile, const char* outName, int n, char** names,
                int flag, int type, char* option)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    g_PTbl.SetFontType(static_cast<int16_t>(type));
    if (g_PrgMode.m_cDqvMainMode == 0) g_PrgMode.m_cDqvMainMode = 1;
    g_ErrLog.m_nErrMode = kErrModeLogOnly;
    g_PrgMode.m_pszFixOutName = outName ? outName : "";
    if (n > 0) g_PrgMode.SetOutNames(n, names);
    if (flag == 0) g_PrgMode.m_cOption |= 0x10;
    return RunWithArgs({defFile, dataFile, option}, nullptr);
}

int DqvVuskMain2(char* defFile, char* dataFile, const char* outName, int n, char** names,
                 int flag, int type, char* option, double ofsX, double ofsY, double* outW,
                 double* outH)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    g_PrgMode.m_dOfs[0] = ofsX;
    g_PrgMode.m_dOfs[1] = ofsY;
    g_PrgMode.m_cDqvMainMode = 2;
    int r = DqvVuskMain(defFile, dataFile, outName, n, names, flag, type, option);
    if (outW) *outW = g_dResultSize[0];
    if (outH) *outH = g_dResultSize[1];
    return r;
}

int VuskInit(char* iniFile, char* defFile, short mode)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    RunLogScope logs(true);
    std::string def;
    if (iniFile && *iniFile) {
        auto found = platform::FindOnSearchPath(iniFile);
        if (!found) return OpenError(kLevelError, AnsiText("INIファイル:").c_str(), iniFile);
        ReadJobIni(found->c_str(), def);
    }
    if (def.empty() && defFile) def = defFile;
    if (def.empty()) return -1;
    g_PrgMode.m_cVuskMode = mode == 1 ? 1 : 2;
    delete g_pRootPage;
    g_pRootPage = new CdbPage;
    // A definition that could not be read whole leaves no item mode
    // behind: its references are half resolved, and a VuskMain on them
    // would lay out from objects that are not there.
    if (const int r = SetDef(def, nullptr); r != 0) return CleanupRun(r);
    return 0;
}

int VuskMain(iteminfo* items, int n, short mode)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    RunLogScope logs(false);
    if (!g_pRootPage) return -1;   // no VuskInit before, or one that failed
    // A count without records, or a negative count: nothing to take, item
    // mode goes on.
    if ((!items && n > 0) || n < 0) return -1;
    g_PrgMode.m_cVuskMode = mode == 1 ? 1 : 2;
    // A record the pattern cannot take whole (an item name it does not
    // hold, reported by name) lays out no page.
    if (n > 0) {
        if (const int r = g_pRootPage->SetItemInfo(items, n, 0); r != 0) return r;
    }
    const int r = MakeMid();
    if (n > 0) {
        if (r == 0) g_pRootPage->SetItemInfo(items, n, 1);
        g_pRootPage->SetItemInfo(items, n, kHostItemsForget);
    }
    return r;
}

void VuskEnd(void)
{
    RunGuard guard;
    if (!guard) return;
    RunLogScope logs(false);
    CleanupRun(0);
}

int OrlathJobBegin(void)
{
    return HoldEngineForJob() ? 0 : kResultBusy;
}

void OrlathJobEnd(void)
{
    ReleaseEngineForJob();
}

}  // extern "C"

int32_t OrlathMain10(const char* defFile, const char* recordText, std::string& out, int type,
                     HDC hdc, const char* homeDir, const char* tblName)
{
    RunGuard guard;
    if (!guard) return kResultBusy;
    RunLogScope logs(true);  // loading the table logs already
    g_OutFile.SetStrMode(1);
    g_PrgMode.m_nTtfFlag = 1;
    HeldHostTable held;  // the table is this run's, as in OrlathMain4
    SetNewTbl(static_cast<short>(type), const_cast<char*>(tblName));
    g_PrgMode.m_pszTblName = tblName ? tblName : "";
    SetMeasuring(type, hdc);
    int r = RunWithArgs({defFile, "", "", "", recordText}, homeDir);
    if (r == 0) g_OutFile.TakeStr(out);
    g_OutFile.SetStrMode(0);
    return r;
}
