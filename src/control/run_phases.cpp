#include "control/run_phases.h"

#include <cstdio>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "control/taken_page_names.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "geometry/cmyk_color.h"
#include "geometry/dbl_point.h"
#include "layout/names/jidori_table.h"
#include "layout/page/cdb_page.h"
#include "layout/text/gaiji_table.h"
#include "layout/text/kinsoku.h"
#include "measure/limit_calc_mode.h"
#include "measure/pdflib_width.h"
#include "measure/pitch_table.h"
#include "neworder/chg_info.h"
#include "pagefile/out_file_vusk.h"
#include "platform/file_system.h"
#include "platform/folder_index.h"
#include "platform/gdi_dc.h"
#include "platform/process.h"
#include "util/name_list.h"
#include "util/path_util.h"

namespace {

const char kDataCheckRecordFormat[] = "レコード番号=%ld-------------%s";
const char kDataCheckDeletedFormat[] = "--[%s削除]";
const int kWriteError = -1120;

// One line of the data-check log from one of the engine's own formats.
template <typename... Args>
std::string Formatted(const std::string& format, Args... args)
{
    int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    std::string out(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), args...);
    out.resize(out.size() - 1);
    return out;
}

// Drops a page that is not complete: it never takes its name, and a file
// that an earlier run left under that name goes too, so that the folder
// holds no page of the name that this run did not finish.
void DiscardPageFile(const std::string& name)
{
    // Only when the writer wrote a page: in string and no-output mode there
    // is none, and a file of that name on disk is not this run's.
    bool wroteFile = g_OutFile.HasPendingPage();
    g_OutFile.DiscardPage();
    if (wroteFile) platform::DeleteNativeFile(g_OutFile.PagePath(name));
}

// Gives a kept page its name; a page that cannot take it is not left behind
// under a hidden name either.
bool PlacePageFile(const std::string& name)
{
    if (g_OutFile.PlacePage(name)) return true;
    g_OutFile.DiscardPage();
    return false;
}

int PageWriteError(const std::string& name)
{
    return WriteError(-kWriteError, AnsiText("出力").c_str(), name.c_str());
}

int MakePages(bool& listFailed);

// Empties the dictionary and the character list: a host that runs the
// engine many times keeps no table of an earlier run in memory.
void ForgetRunTables()
{
    CValList().CopyTo(&g_ValList);
    C1ValList().CopyTo(&g_CharList);
    g_nValListState = 0;
    g_nCharListState = 0;
}

}  // namespace

int RunAfterArgs(int argc, char** argv, const std::string& defPath, const char* homeDir)
{
    delete g_pRootPage;
    g_pRootPage = new CdbPage;
    // Every run decides from its own device context: a run without one
    // prints on no low-resolution device, whatever an earlier run did.
    HDC dc = g_PTbl.GetDC();
    g_PrgMode.m_nLowRes = dc && dc->LogPixelsY() < 100 ? 1 : 0;
    g_nColorMode = 0;
    ReadLimitCalcMode();
    int c = SetDef(defPath, homeDir);
    if (c != 0) return CleanupRun(c);
    if (argc >= 6 && argv[5]) g_pRootPage->SetRecordText(argv[5]);
    if (g_PrgMode.m_nNoItems == 1) return CleanupRun(g_ErrLog.AnswerRefusedLogs());
    if (g_PrgMode.m_cDqvMainMode == 2) {
        if (g_dPageSize[0] != 0.0 || g_dPageSize[1] != 0.0) g_pRootPage->SetPageSize(g_dPageSize);
        CDblPoint defined;
        g_pRootPage->GetBaseSize(&defined);
        g_dResultSize[0] = defined.x;
        g_dResultSize[1] = defined.y;
        g_PrgMode.m_dOfs[1] -= g_dResultSize[1];
    }
    DeletePdflib();
    c = MakeMid();
    // A log refused for naming a file of the run answers as a list would.
    if (c == 0) c = g_ErrLog.AnswerRefusedLogs();
    return CleanupRun(c);
}

int SetDef(const std::string& defPath, const char* homeDir)
{
    CatDefTemp registry;
    CDefParser parser;
    parser.SetFileName(defPath);
    parser.SetRootPage(g_pRootPage);
    parser.SetPitchTable(&g_PTbl);
    DefineHomeMacro(&parser, homeDir, defPath.c_str());
    std::string home = homeDir && *homeDir ? std::string(homeDir) : GetDirName(defPath);
    WriteEnvCheck(home.c_str(), defPath.c_str());

    int r = ReadDef(&registry, &parser);
    if (r != 0) return r;
    ReadAddItems(&registry, &parser);
    if (g_PrgMode.m_nNoItems == 1) return 0;
    r = g_pRootPage->SetDefPtr(&registry);
    if (r != 0) return r;
    return 0;
}

int ReadAddItems(CatDefTemp* registry, CDefParser* parser)
{
    // The rows' lines in the order of the rows, as their text joined at
    // CR LF reads. A report of one of them names its row (by its item
    // name) and the line within the row's text: it is no line of the
    // definition file.
    const std::string definition = parser->FileName();
    for (const SValset& row : g_ChgInfo.Rows()) {
        if (row.kind != kChgAddItem || row.query) continue;
        parser->SetFileName("ADDITEM(" + LogText(row.itemName) + ")");
        ReadAddItems(registry, parser, row.text);
    }
    parser->SetFileName(definition);
    return 0;
}

int ReadAddItems(CatDefTemp* registry, CDefParser* parser, const std::string& text)
{
    if (text.empty()) return 0;
    ReadDefText(registry, parser, text);
    return 0;
}

void SetMiscData()
{
    ResetAsciiPitchCache();
    g_PTbl.SetTbl();
    if (g_PrgMode.m_cTPos == 1) g_OutFile.SetTlMode(1);
    g_GaijiTbl.SetFile(g_PrgMode.m_pszFigFile[0], g_PrgMode.m_pszFigFile[1]);
    // The dictionary and the character list are the run's own: read anew
    // from the files its definition names (as they stand now), never
    // added to what an earlier run read.
    ForgetRunTables();
    g_strDictName = g_PrgMode.m_strDictFile;
    if (!g_strDictName.empty())
        g_nValListState = g_ValList.ReadTbl(g_strDictName.c_str(), '=') == 0 ? 1 : 2;
    g_strCharListName = g_PrgMode.m_strHenkeiFile;
    if (!g_strCharListName.empty())
        g_nCharListState = g_CharList.ReadChars(g_strCharListName.c_str()) == 0 ? 1 : 2;
    g_OutFile.SetOffset(g_PrgMode.m_dOfs[0], g_PrgMode.m_dOfs[1]);
    g_OutFile.SetPageOfst(g_pRootPage->GetPageOffset());
    // Read by the first adjustment of the run, once however many page
    // loops the run has.
    if (!g_pKinsoku) g_pKinsoku = new CKinsoku;
    g_pKinsoku->SetFile(g_PrgMode.m_pszKinsokuFile);
    g_pRootPage->SetDataFileList();
    g_PrgMode.DeleteListFile();
    g_OutFile.ForgetPageFolders();
}

int HandlePageError(int c, bool skip, const std::string& name)
{
    if (c == kResultPageDeleted && !skip) {
        DiscardPageFile(name);
        if (g_PrgMode.m_cDataChk) {
            static const std::string format = AnsiText(kDataCheckDeletedFormat);
            DataCheckLog(Formatted(format, name.c_str()).c_str());
        }
        // The records the page held are lost with it: the run, which goes
        // on with the next page, fails.
        if (g_pRootPage && g_pRootPage->HeldRecord()) ++g_ErrLog.m_nRecordsLeftOut;
        return kResultPageDeleted;
    }
    // A page before BEGREC writes nothing: its error stands as it came.
    if (skip) return c;
    // A run that stops keeps what it laid out: the pages before and the
    // page being filled, with the records placed on it before the one that
    // stopped the run (whose attempt left nothing). A page that holds no
    // record yet is no page.
    const bool held = !g_pRootPage || g_pRootPage->HeldRecord();
    if (held && g_OutFile.Flush() == 0) PlacePageFile(name);
    else DiscardPageFile(name);
    return c == kResultPageKept || c == -1 ? kResultPageKept : c;
}

void GetRootSize(CDblPoint* out)
{
    if (!out) return;
    *out = CDblPoint();
    if (g_pRootPage) g_pRootPage->GetSize(out);
}

bool StartEpsConverter(const std::string& pageName)
{
    return platform::StartProgram({kEpsConverterProgram, pageName, "test.eps"}) > 0;
}

int MakeMid()
{
    g_ErrLog.m_nRecordsLeftOut = 0;
    bool listFailed = false;
    int r = MakePages(listFailed);
    // A record left out of its page, or a list that could not be written
    // (ERRMODE 1), is a failure of the run, which has laid out all the
    // others.
    if (r == 0 && (g_ErrLog.m_nRecordsLeftOut != 0 || listFailed)) return kResultPageDeleted;
    return r;
}

namespace {

// A page that would take the name of a file an earlier page of this run
// took: an execution error naming the page and the record whose page takes
// the name again, answered by ERRMODE.
int NameTakenAgain(const std::string& name, int record)
{
    static const std::string what = AnsiText("ページ名が重複しました");
    const int current = g_ErrLog.m_Recnum;
    g_ErrLog.m_Recnum = record;
    const int r = ExecError(kLevelError, what.c_str(), name.c_str());
    g_ErrLog.m_Recnum = current;
    return r;
}

// What names a page for its user: its file name without the extension,
// as the output-name list and the converted file name it. "p001" and
// "p001.utf" are one page.
std::string PageIdentity(const std::string& name)
{
    const size_t file = FileNamePos(name);
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot >= file ? name.substr(0, dot) : name;
}

// listFailed: the output-name list could not be written, and the run
// went on (ERRMODE 1).
int MakePages(bool& listFailed)
{
    SetMiscData();
    // Item mode: each call of the host lays its record out on a page of
    // its own, on a line of the data; a call the data has no line for
    // says so, never ends as an empty run.
    if (g_PrgMode.m_cVuskMode) {
        if (const int r = g_pRootPage->CheckHostRecord(); r != 0) return r;
    }
    std::string name;
    // The pages this run wrote, by identity, each with its file's name: a
    // later page of the same identity (a name from the record data, a head
    // value, the host's fixed name, a number a renamed page took) never
    // replaces an earlier page unreported, nor stands beside it under
    // another extension.
    TakenPageNames taken;
    for (;;) {
        int r = g_pRootPage->NextOutName(name);
        // Past the last page number the run ends; what the range leaves of
        // the data is reported, never dropped unseen.
        if (r == 1) return g_pRootPage->ReportRecordsLeft();
        // The record that names the page (OUTITEM) is its first, the next
        // the data link reads.
        const int namedRecord = g_ErrLog.m_Recnum + 1;
        bool formed = r == 0 || r == kResultPageDeleted;
        int c = r;
        bool skip = false;
        // Whether the page goes into the output-name list: a page that was
        // written, once however many pages take its name.
        bool listed = true;
        // The host's output folder replaces a folder the definition gives;
        // the folder the folder mode cut from a record's name stays under
        // it, as the list names the page.
        if (formed && g_PrgMode.m_nSetFilePath)
            name = g_PrgMode.m_cMkDirMode == 2 ? JoinDirLastFolderFname(g_PrgMode.m_strOutDir, name)
                                               : JoinDirFname(g_PrgMode.m_strOutDir, name);
        if (formed && r == 0) {
            skip = g_pRootPage->IsBeforeBegRec() != 0;
            if (skip || g_OutFile.HostNoOutput()) g_OutFile.SetNoOutput();
            else g_OutFile.ClearNoOutput();
            if (g_pRootPage->IsDataEnd()) {
                // No page is made from a data file at its end: its number
                // goes to the first page of the next file.
                g_pRootPage->GiveBackPageNumber();
                formed = false;
            } else if (g_PrgMode.m_cDataChk) {
                // The page's line with its first record, once the page is
                // known to hold one.
                static const std::string format = AnsiText(kDataCheckRecordFormat);
                long recnum = static_cast<long>(g_ErrLog.m_Recnum) + 1;
                g_ErrLog.HoldDataCheckLine(Formatted(format, recnum, name.c_str()) + "\r\n");
            }
        }
        if (formed && r == 0) {
            std::string opened = name;
            const bool open = (g_PrgMode.m_cMkDirMode & 2) ? g_OutFile.OpenOut(opened) == 0
                                                            : g_OutFile.OpenPage(name) > 0;
            if (!open) {
                // A name from the record data that cannot name a page file
                // costs that record only.
                if (g_pRootPage->IsNamedByRecord()) {
                    g_pRootPage->RefuseNamedRecord();
                    continue;
                }
                if (g_PrgMode.m_cMkDirMode & 2) return OpenError(kLevelError, AnsiText("出力").c_str(), opened.c_str());
                return OpenError(1111, AnsiText("出力").c_str(), name.c_str());
            }
            c = g_pRootPage->OutputPage(name);
            if (c < 0 || g_pRootPage->HeldRecord()) g_ErrLog.CommitDataCheckLine();
            if (c < 0) {
                // A failed page never takes away the file an earlier page
                // of this run wrote under its name.
                if (g_OutFile.HasPendingPage() && !taken.empty() && taken.Contains(PageIdentity(name)))
                    g_OutFile.DiscardPage();
                c = HandlePageError(c, skip, name);
                if (c != 0 && c != kResultPageDeleted) return c;
            } else if (!g_pRootPage->HeldRecord() && (c == 2 || c == 20 || g_pRootPage->IsDataEnd())) {
                // The data had ended, or MAXREC was passed, before the page
                // took a record: it is no page. It is neither written nor
                // listed nor converted, and its number goes to the next.
                g_OutFile.DiscardPage();
                g_OutFile.ResetAttr();
                if (g_PrgMode.m_cTPos == 1) g_OutFile.SetTlMode(1);
                g_ErrLog.DropDataCheckLine();
                g_pRootPage->GiveBackPageNumber();
                if (c == 2) return c;
                // An item-mode call whose record was left out: the data
                // goes on with its next line for the next call.
                if (g_PrgMode.m_cVuskMode && g_ErrLog.m_nRecordsLeftOut != 0) return 0;
                // This data file has ended.
                g_pRootPage->CloseDataFile();
                if (!g_pRootPage->HasNextDataFile()) return 0;
                continue;
            } else {
                if (g_OutFile.Flush() != 0) {
                    // A page that could not be written whole is not left
                    // behind looking finished.
                    DiscardPageFile(name);
                    return PageWriteError(name);
                }
                // A page ended by a block with CHGPAGE 2 is named after the
                // block's head value, the record that block laid out.
                std::string target = name;
                int record = namedRecord;
                if (c == 30) {
                    c = g_PrgMode.RenamedOutName(name, target);
                    record = g_ErrLog.m_Recnum;
                    if (c != 0) target = name;
                }
                if (g_OutFile.HasPendingPage()) {
                    if (const auto earlier = taken.Find(PageIdentity(target))) {
                        const int e = NameTakenAgain(target, record);
                        if (e != 0) {
                            // The earlier page keeps its name.
                            g_OutFile.DiscardPage();
                            if (e != kResultPageDeleted) return e;
                            // The records of the page dropped are left
                            // out: the run goes on and fails.
                            ++g_ErrLog.m_nRecordsLeftOut;
                            c = e;
                        } else {
                            // Only logged: the later page takes the earlier
                            // page's file, which the list names already.
                            target = *earlier;
                        }
                        listed = false;
                    }
                    if (c != kResultPageDeleted) {
                        // A page takes its new name at once; one whose new
                        // name fails keeps its own, and so does the list.
                        if (target != name && g_OutFile.PlacePage(target)) name = target;
                        if (!PlacePageFile(name)) return PageWriteError(name);
                        // A list or log of the run's under the page's name
                        // is refused: the page is the run's output.
                        g_PrgMode.RefuseListAt(name);
                        g_ErrLog.RefuseLogsAt(name);
                        taken.Add(PageIdentity(name), name);
                    }
                } else {
                    // No file was written (a page before BEGREC, pages
                    // kept as text): only the name changes.
                    name = target;
                }
            }
        }
        if (formed) {
            g_OutFile.ResetAttr();
            if (g_PrgMode.m_cTPos == 1) g_OutFile.SetTlMode(1);
            // A page before BEGREC was laid out, never written, and so
            // was every page the host asked none of: neither is listed
            // nor converted.
            if (!skip && !g_OutFile.HostNoOutput()) {
                // Its line follows the page once the file stands whole
                // under its name: a host that converts pages while the run
                // goes on takes the line for a page that is there.
                if (listed) {
                    const int l = g_PrgMode.WriteListLine(name.c_str(), c);
                    if (l == kResultPageDeleted) listFailed = true;
                    else if (l != 0) return l;
                }
                // A page that was deleted is not converted.
                if (g_PrgMode.m_cToEps && c != kResultPageDeleted) StartEpsConverter(name);
            }
            // A run that ends on a page (MAXREC passed, a rename without a
            // name) ends after its page is listed.
            if (c != 0 && c != 20 && c != kResultPageDeleted) return c;
            if (g_PrgMode.m_nNoItems != 0) return 0;
            continue;
        }
        // The end of this data file (or a name step that formed no name).
        g_pRootPage->CloseDataFile();
        if (!g_pRootPage->HasNextDataFile()) return 0;
    }
}

}  // namespace

int CleanupRun(int c)
{
    delete g_pRootPage;
    g_pRootPage = nullptr;
    delete g_pKinsoku;
    g_pKinsoku = nullptr;
    g_SharedDefObjs.Clear();
    ForgetRunTables();
    CNameList::ResetCursor();
    g_OutFile.ResetAttr();
    CloseDataCheckLog();
    g_PrgMode.Reset();
    g_PTbl.ResetPitInfo();
    // The next run spaces its names by the jidori file it names.
    g_Jidori.EndRun();
    g_ErrLog.Close();
    CloseEnvCheck();
    DeletePdflib();
    // The folders the run looked into are looked into afresh by the next
    // run; their watches, given up now, are gone by the process's end
    // instead of holding it up (the converter of a host may go on with the
    // run's last pages meanwhile).
    platform::ReleaseFolderIndexes();
    return c;
}
