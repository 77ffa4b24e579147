#include "job_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "job_folders.h"
#include "job_log.h"
#include "page_check.h"
#include "pagefile/buf_file_vusk.h"
#include "pattern_check.h"
#include "pattern_file.h"
#include "recdata/out_name.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "sheet_composer.h"
#include "ulvane_state.h"
#include "util/codepage_util.h"
#include "util/field_tokenizer.h"
#include "util/path_util.h"

namespace {

constexpr int kDataBufSize = 8192;
constexpr const char* kBackEpsName = "page2.eps";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string ControlFilePath(const std::string& home) {
    if (g_UlvState.explicitFolders) return g_UlvState.controlDir + "EPS.TXT";
    return home + "UTF\\EPS.TXT";
}

// The control file holds the record text of the page and nothing else. It
// is rewritten in place and then cut to the text: a file emptied on opening
// and written again makes some file systems write it out at its close,
// which for a hundred pages costs far more than the job itself. 0, or the
// system's error number of what failed.
int WriteControlFile(const std::string& path, const std::string& recordText) {
    platform::File file;
    if (!file.Open(path, platform::File::kModeWrite | platform::File::kModeCreate | platform::File::kModeNoTruncate |
                             platform::File::kTypeBinary))
        return file.LastError() != 0 ? file.LastError() : EIO;
    try {
        file.Write(recordText.data(), recordText.size());
        file.SetLength(static_cast<std::int64_t>(recordText.size()));
    } catch (const platform::FileException& e) {
        return e.OsError() != 0 ? e.OsError() : EIO;
    }
    return 0;
}

// The page's size, or the line of a page that did not appear. Whether the
// run made its page.
bool LogPageFileSize(const std::string& pagePath) {
    const std::optional<std::int64_t> size = MadePageSize(pagePath);
    if (!size) {
        WriteJobLog(DriverText("UTFファイルが作成出来ませんでした"));
        return false;
    }
    WriteJobLogF("%s%lld", DriverText("ファイルサイズ=").c_str(), static_cast<long long>(*size));
    return true;
}

void ResetEngineChanges() {
    if (Links().resetChgInfo) Links().resetChgInfo();
}

// Opens a hidden file of place beside the file ansiName and closes it
// again, for the converter to write into: the ANSI name it goes by, or
// empty when the folder takes no new file.
std::string HiddenFileBeside(CPageFilePlace& place, const std::string& ansiName) {
    platform::File file;
    if (!place.Create(file, ansiName)) return {};
    file.Close();
    return platform::NativePathToAnsi(HiddenNameOf(place));
}

// Cuts a file back to length; false when it cannot be.
bool CutBack(platform::File& file, std::int64_t length) {
    if (length < 0) return false;
    try {
        file.SetLength(length);
    } catch (const platform::FileException&) {
        return false;
    }
    return true;
}

// The back EPS file (backName, hidden) appended to the front EPS file
// frontPath: into the front's own hidden file while it waits in outputs,
// else into a hidden copy of the front file. The whole takes the front's
// name. 0, or -8 with the front file under its name as it was; a front
// that waits in outputs is cut back to the front alone, or discarded when
// it cannot be.
int AppendEpsFile(JobOutputs* outputs, const std::string& frontPath, const std::string& backName) {
    std::optional<CPageFilePlace> copyPlace;
    const bool waiting = outputs && outputs->frontEps.Pending();
    CPageFilePlace& whole = waiting ? outputs->frontEps : outputs ? copyPlace.emplace(outputs->sweep) : copyPlace.emplace();
    platform::File target;
    if (waiting) {
        if (!target.Open(platform::NativePathToAnsi(HiddenNameOf(whole)),
                         platform::File::kModeWrite | platform::File::kModeNoTruncate | platform::File::kTypeBinary))
            return kJobFileError;
    } else {
        platform::File front;
        if (!front.Open(frontPath, platform::File::kModeRead | platform::File::kTypeBinary)) return kJobFileError;
        if (!whole.Create(target, frontPath)) return kJobFileError;
        try {
            target.CopyFrom(front, INT64_MAX);
        } catch (const platform::FileException&) {
            return kJobFileError;
        }
    }
    platform::File back;
    if (!back.Open(backName, platform::File::kModeRead | platform::File::kTypeBinary)) return kJobFileError;
    std::int64_t frontSize = -1;
    try {
        frontSize = target.SeekToEnd();
        target.CopyFrom(back, INT64_MAX);
    } catch (const platform::FileException&) {
        // The front alone stays whole for the job to give it its name.
        if (waiting && !CutBack(target, frontSize)) {
            target.Close();
            whole.Discard();
        }
        return kJobFileError;
    }
    target.Close();
    return whole.Place(frontPath) ? 0 : kJobFileError;
}

// The file name the converter titles an EPS file by when it is given no
// title: the name without its folders. A side converted into a hidden file
// keeps the title of the name it stands for.
std::string TitleOfName(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/");
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The EPS output of a pass (tp 0). 0, -8, or the converter's negative
// result. The EPS file takes its name only when whole: the converter
// writes a one-sided job's file so by itself; the front of a two-sided job
// goes into a hidden file that waits in args.outputs, and the back pass
// converts its side into a hidden file of its own, appends it and gives
// the whole the job's name.
int ConvertSheet(const JobArgs& args, const std::string& sheetPath, int rotation) {
    const UlvaneLinks& links = Links();
    if (!links.midToEps3) return kJobFileError;
    const bool back = g_UlvState.side == kSideBackEps;
    const char* epsFile = args.epsFile ? args.epsFile : "";
    const char* title = args.title ? args.title : "";
    std::optional<CPageFilePlace> backPlace;
    std::string target = epsFile;
    if (back) {
        // The back's own name holds no file of a job: one that a killed
        // job left there goes.
        platform::DeleteFile(epsFile);
        CPageFilePlace& place = args.outputs ? backPlace.emplace(args.outputs->sweep) : backPlace.emplace();
        target = HiddenFileBeside(place, g_UlvState.frontEpsPath);
    } else if (g_UlvState.side == kSideFront && args.outputs) {
        target = HiddenFileBeside(args.outputs->frontEps, epsFile);
    }
    if (target.empty()) return kJobFileError;
    const bool hidden = target != epsFile;
    // Every pass states its own title and offset: nothing carries over from
    // an earlier job.
    const std::string ownTitle = *title || !hidden ? std::string(title) : TitleOfName(epsFile);
    if (links.setEpsTitle) links.setEpsTitle(ownTitle.c_str());
    if (links.setEpsOffset) {
        if (g_UlvState.side == kSideFront) links.setEpsOffset(g_UlvState.frontOffset.x, g_UlvState.frontOffset.y);
        else if (back) links.setEpsOffset(g_UlvState.backOffset.x, g_UlvState.backOffset.y);
        else links.setEpsOffset(0.0, 0.0);
    }
    if (links.setEngineTableVersion) links.setEngineTableVersion(g_UlvState.tableVersion);
    // A job without a font table of its own leaves the converter the table
    // its host gave it: an empty name would open no table at all, and every
    // text would be drawn in the converter's default font.
    const char* table = args.tblName && *args.tblName ? args.tblName : nullptr;
    const int converted = links.midToEps3(sheetPath.c_str(), target.c_str(), "", rotation, "",
                                          args.homeDir ? args.homeDir : "", table, g_UlvState.tableVersion);
    // The title of a hidden file's name serves that file alone.
    if (ownTitle != title && links.setEpsTitle) links.setEpsTitle(title);
    if (converted < 0 || !back) return converted < 0 ? converted : 0;
    return AppendEpsFile(args.outputs, g_UlvState.frontEpsPath, target);
}

// Opens a job data file and reads its first line. 0; -1 when it cannot be
// opened; -2 when it has no first line.
int OpenDataFile(CBufFileVusk& data, const char* path, std::string& first) {
    if (!data.OpenRead(path ? path : "")) return kJobOpenError;
    try {
        if (data.ReadLineWithin(first, CBufFileVusk::kPageLineBound) != 0) return kJobNoFirstLine;
        SkipByteOrderMark(first);
    } catch (const platform::FileException&) {
        return kJobNoFirstLine;
    }
    return 0;
}

}  // namespace

int RunPass(CInfoLists& lists, const JobArgs& args) {
    lists.RemoveAll();
    g_UlvState.zovRequest = g_UlvState.zovRequest == 2 ? 1 : 0;
    const std::string home = JobHome(args.homeDir);
    if (ReadPatternFile(lists, home) != 0) return kJobPatternFile;

    CBufFileVusk data(kDataBufSize);
    std::string first;
    if (int r = OpenDataFile(data, args.dataFile, first); r != 0) return r;
    std::vector<std::string> names;
    SplitFieldsBytewise(first, names, '|');
    // Without a second name the job names no sheet.
    if (names.size() < 2) return kJobNoPattern;
    CDataAray* pattern = FindDataAray(lists, names[0], names[1]);
    if (!pattern) return kJobNoPattern;
    const CBlkAray* blk = FindBlkAray(lists, names[1]);
    if (!blk) return kJobPatternFile;
    if (int r = CheckPatternPlacesPages(*pattern, *blk); r != 0) return r;
    ReadJobDataList(data, *pattern, home);
    data.Close();
    if (int r = CheckPagesApart(*pattern, blk->GetPageCount(), home); r != 0) return r;

    if (int r = MakeMidFile(*pattern, *blk, args, home); r != 0) return r;

    UlvanePoint offset, stretch{1.0, 1.0};
    if (args.tp == 1 || args.tp == 2) {
        const bool backSide = g_UlvState.side == kSideBackPrint || g_UlvState.side == kSideBackEps;
        offset = backSide ? g_UlvState.backOffset : g_UlvState.frontOffset;
        stretch = backSide ? g_UlvState.backStretch : g_UlvState.frontStretch;
    }
    int rotation = 0;
    std::string sheetPath;
    if (int r = ComposeSheet(*pattern, *blk, home, rotation, offset, stretch, sheetPath, args.tp, args.outputs);
        r != 0)
        return r;
    if (args.tp == 0) return ConvertSheet(args, sheetPath, rotation);
    return 0;
}

namespace {

// Splits a two-sided job data file at its PAGEGAE line. 0 or -8.
int SplitSides(CBufFileVusk& data, const std::string& front, const std::string& back) {
    CBufFileVusk out1(kDataBufSize), out2(kDataBufSize);
    if (!out1.OpenWrite(front.c_str()) || !out2.OpenWrite(back.c_str())) return kJobFileError;
    std::string line;
    bool backSide = false;
    int written = 0;
    try {
        while (data.ReadLineWithin(line, CBufFileVusk::kPageLineBound) == 0) {
            if (EqualsNoCase(line, "PAGEGAE")) {
                backSide = true;
                continue;
            }
            if ((backSide ? out2 : out1).WriteLine(line) != 0) written = kJobFileError;
        }
    } catch (const platform::FileException&) {
    }
    if (out1.Flush() != 0 || out2.Flush() != 0) written = kJobFileError;
    return written;
}

int RunJobSides(CInfoLists& lists, const JobArgs& args) {
    const std::string home = JobHome(args.homeDir);
    CBufFileVusk data(kDataBufSize);
    std::string first;
    if (int r = OpenDataFile(data, args.dataFile, first); r != 0) return r;
    if (!EqualsNoCase(first, "RYOMEN")) {
        data.Close();
        return RunPass(lists, args);
    }
    const std::string file1 = home + "file1.txt";
    const std::string file2 = home + "file2.txt";
    if (int r = SplitSides(data, file1, file2); r != 0) return r;
    data.Close();

    // The front's output waits, hidden, for the back: a job that ends
    // before leaves the earlier output under its name.
    JobOutputs outputs;
    JobArgs front = args;
    front.dataFile = file1.c_str();
    front.outputs = &outputs;
    g_UlvState.side = kSideFront;
    if (int r = RunPass(lists, front); r != 0) return r;

    JobArgs back = front;
    back.dataFile = file2.c_str();
    back.epsFile = kBackEpsName;
    if (args.tp != 0) {
        g_UlvState.side = kSideBackPrint;
    } else {
        g_UlvState.frontEpsPath = args.epsFile ? args.epsFile : "";
        g_UlvState.side = kSideBackEps;
    }
    const int r = RunPass(lists, back);
    // A back pass that fails leaves the front whole under the job's name:
    // the front sheet of a print job, the front EPS file (one document) of
    // an EPS job.
    if (r != 0 && outputs.frontSheet.Pending()) outputs.frontSheet.Place(outputs.frontSheetName);
    if (r != 0 && outputs.frontEps.Pending()) outputs.frontEps.Place(g_UlvState.frontEpsPath);
    return r;
}

}  // namespace

int MakeMidFile(const CDataAray& pattern, const CBlkAray& blk, const JobArgs& args, const std::string& home) {
    const std::string control = ControlFilePath(home);
    WriteJobLog("MakeMidFile");
    const int n = blk.GetPageCount();
    const UlvaneLinks& links = Links();
    UlvaneEntryView entry;
    // A page the job asks for that is not made fails the pass once every
    // page has had its run, so that the log names all that are missing.
    bool pageMissing = false;
    // Every position of the data order is run that has a page; a position
    // without one (a hole in the order) is passed over, as the sheet passes
    // over it, so that every entry the order names is laid out.
    const int positions = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)),
                                                                 pattern.m_nDataOrder.size()));
    for (int k = 0; k < positions; ++k) {
        if (!pattern.GetEntry(k, n, entry)) continue;
        const std::string& record = *entry.recordText;
        // A page name from the job data names a file below the output
        // folder only: any other is logged as a bad text, not run, and
        // fails the pass.
        const std::string& pagePath = *entry.pagePath;
        const bool nameAccepted = !pagePath.empty();
        if (record.find('|') == std::string::npos || !nameAccepted) WriteJobLog(DriverText("テキストが不正です"));
        else WriteJobLog(PageLogPath(home, *entry.pageName + ".utf"));

        if (const int error = WriteControlFile(control, record); error != 0) {
            WriteJobLogF("EPS.TXT Write Faild %s: %s", LogPath(control).c_str(), std::strerror(error));
            return kJobFileError;
        }
        if (entry.defName->empty()) {
            WriteJobLog(DriverText("定義名なし"));
            continue;
        }
        if (!nameAccepted) {
            LogPageNotMade(entry, "its name names no file in the page folder");
            pageMissing = true;
            continue;
        }
        std::string defName;
        if (!Utf8ToAnsi(*entry.defName, defName)) defName = *entry.defName;
        WriteJobLog(defName);

        for (const UlvaneChgRow& row : g_UlvState.chgRows)
            if (links.setChgInfoStr) links.setChgInfoStr(row.item.c_str(), row.key.c_str(), row.value.c_str());
        RemoveEarlierPage(pagePath);
        std::string controlArg = control;
        std::string option;
        const int type = args.tp == 2 ? 0 : args.tp;
        const int r = links.orlathMain4 ? links.orlathMain4(defName.data(), controlArg.data(), option.data(), type,
                                                            args.hdc, home.c_str(), args.tblName ? args.tblName : "")
                                        : kJobEngineFailed;
        // The engine keeps change information until it is reset: no row of
        // this page may reach the next run, whatever this run gave.
        ResetEngineChanges();
        if (r != 0) {
            LogEngineFailed(entry, r);
            return kJobEngineFailed;
        }
        if (!LogPageFileSize(pagePath)) {
            LogPageNotMade(entry, PageLogPath(home, PageFileOfName(*entry.pageName)));
            pageMissing = true;
        }
    }
    return pageMissing ? kJobEngineFailed : 0;
}

int RunJob(const JobArgs& args) {
    CInfoLists lists;
    g_UlvState.side = kSideOne;
    ReadJobSettings();
    platform::FolderLocks folders;
    int r = TakeJobFolders(folders, JobHome(args.homeDir));
    if (r == 0) r = RunJobSides(lists, args);
    g_UlvState.chgRows.clear();
    return r;
}
