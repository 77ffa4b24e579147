// The exported entries of the job driver.
#include "job_folders.h"
#include "job_guard.h"
#include "job_log.h"
#include "job_run.h"
#include "platform/codepage.h"
#include "platform/printer.h"
#include "printer_setup.h"
#include "ulvane.h"
#include "ulvane_print.h"
#include "ulvane_state.h"

namespace {

JobArgs Args(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName, const char* epsFile,
             const char* title) {
    return JobArgs{dataFile, tp, hdc, homeDir, tblName, epsFile, title};
}

platform::PrintDestinations& Destinations() {
    if (Links().destinations) return *Links().destinations;
    return platform::CupsDestinations();
}

const char* Text(const char* s) { return s ? s : "(null)"; }

// The engine names items in the ANSI code page; a change row names them
// in UTF-8 (ulvane.h). A name that is not UTF-8 is taken as ANSI text
// already, as a Windows host gives it.
std::string EngineItemName(const char* utf8) {
    const std::string name = utf8 ? utf8 : "";
    std::string ansi;
    if (!platform::Utf8ToAnsi(name, ansi)) return name;
    return ansi;
}

}  // namespace

extern "C" {

int UlvaneVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName, const char* epsFile,
               const char* title) {
    JobGuard job;
    if (!job) return kJobBusy;
    return RunJob(Args(dataFile, tp, hdc, homeDir, tblName, epsFile, title));
}

int EpsVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName, const char* epsFile,
            const char* title) {
    JobGuard job;
    if (!job) return kJobBusy;
    // The ARYLST lookups, once asked for, serve every later job of the load.
    g_UlvState.aryLstMode = true;
    return RunJob(Args(dataFile, tp, hdc, homeDir, tblName, epsFile, title));
}

int ZovVusk(const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName, const char* epsFile,
            const char* title) {
    JobGuard job;
    if (!job) return kJobBusy;
    g_UlvState.zovRequest = 2;
    const int r = RunJob(Args(dataFile, tp, hdc, homeDir, tblName, epsFile, title));
    // The request serves this call only, also when the job ended before its
    // first pass took it.
    g_UlvState.zovRequest = 0;
    return r;
}

int UlvaneVusk2(const char* dataFile, long tp, HDC hdc, const char* homeDir, const char* tblName, const char* epsFile,
                const char* title, long nPri) {
    JobGuard job;
    if (!job) return kJobBusy;
    WriteJobLogF("UlvaneVusk2 fn[%s] tp[%ld] hdc[%lx] hp[%s] tbl[%s] eps[%s] title[%s] nPri[%ld]", Text(dataFile), tp,
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hdc)), Text(homeDir), Text(tblName),
                 Text(epsFile), Text(title), nPri);
    const std::string home = JobHome(homeDir);
    HDC printerDC = nullptr;
    int r = 0;
    if (nPri == 1) r = SavePrinterSetup(home, Destinations(), printerDC);
    else if (nPri != 0) r = LoadPrinterSetup(home, Destinations(), printerDC);
    if (r >= 0)
        r = RunJob(Args(dataFile, static_cast<int>(tp), printerDC ? printerDC : hdc, homeDir, tblName, epsFile, title));
    // The printer's context and settings serve this job only.
    if (printerDC && Links().deleteDC) Links().deleteDC(printerDC);
    WriteJobLogF("UlvaneVusk2 ret[%d]", r);
    return r;
}

int UlvaneSetFilePath(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5, const char* a6,
                      const char* a7, const char* a8) {
    const UlvaneLinks& links = Links();
    if (links.vuskSetFilePath) links.vuskSetFilePath(a4, a2, a5, a6, a7, a8);
    if (links.epsSetFilePath) links.epsSetFilePath(a4, a6);
    g_UlvState.explicitFolders = true;
    g_UlvState.patternDir = WithTrailingSeparator(a1);
    g_UlvState.tmbDir = WithTrailingSeparator(a2);
    g_UlvState.controlDir = WithTrailingSeparator(a3);
    g_UlvState.outDir = WithTrailingSeparator(a5);
    return 0;
}

int SetTableVersionUlvane(int version) {
    if (Links().setEngineTableVersion) Links().setEngineTableVersion(version);
    g_UlvState.tableVersion = version;
    return version;
}

int SetUramenKaiten(int rule) { return g_UlvState.uramenKaiten = rule; }

int SetRyomenOffset(double frontX, double frontY, double backX, double backY) {
    g_UlvState.frontOffset = {frontX, frontY};
    g_UlvState.backOffset = {backX, backY};
    return 0;
}

void SetPaperStretch(double frontX, double frontY, double backX, double backY) {
    g_UlvState.frontStretch = {frontX / 100.0, frontY / 100.0};
    g_UlvState.backStretch = {backX / 100.0, backY / 100.0};
}

int SetTatekaiten(int mode) { return g_UlvState.tatekaiten = mode; }

int SetChgInfoVal(const char* itemName, const char* key, const char* value) {
    g_UlvState.chgRows.push_back({EngineItemName(itemName), key ? key : "", value ? value : ""});
    return 0;
}

UlvanePrintDialogProc UlvaneSetPrintDialog(UlvanePrintDialogProc proc, void* context) {
    UlvanePrintDialogProc old = g_UlvState.printDialog;
    g_UlvState.printDialog = proc;
    g_UlvState.printDialogContext = context;
    return old;
}

}  // extern "C"

int MainProcess(CInfoLists& lists, const char* dataFile, int tp, HDC hdc, const char* homeDir, const char* tblName,
                const char* epsFile, const char* title) {
    JobGuard job;
    if (!job) return kJobBusy;
    // Called by the host, one pass is the whole job: a one-sided one, whatever
    // side an earlier job ended on.
    g_UlvState.side = kSideOne;
    platform::FolderLocks folders;
    int r = TakeJobFolders(folders, JobHome(homeDir));
    if (r == 0) r = RunPass(lists, Args(dataFile, tp, hdc, homeDir, tblName, epsFile, title));
    g_UlvState.chgRows.clear();
    return r;
}
