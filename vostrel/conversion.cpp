#include "conversion.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "attr_tables.h"
#include "attributes.h"
#include "body_writer.h"
#include "eps_environment.h"
#include "eps_file.h"
#include "list_file.h"
#include "orlath_font.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kOpenError = "ファイルオープンエラー";
constexpr int kFileBuffer = 32 * 1024;

// A message with an ANSI text (a file name).
void ShowOpenError(const std::string& ansiText) {
    std::string utf8;
    if (!platform::AnsiToUtf8(ansiText, utf8)) utf8 = ansiText;
    platform::MessageBoxUtf8(utf8, kOpenError, platform::kMbOk);
}

// The folder part of a path, its separator kept; empty without one.
std::string FolderOf(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// Whether a name of the list (ANSI) names a file below the folder it is put
// in: not absolute, and never above the folder on the way (".." that
// climbs out of it).
bool StaysInsideItsFolder(std::string_view entry) {
    const std::string native = platform::ToNativePath(entry);
    if (native.empty() || native.front() == '/') return false;
    int depth = 0;
    std::size_t at = 0;
    while (at <= native.size()) {
        const std::size_t sep = std::min(native.find('/', at), native.size());
        const std::string_view part = std::string_view(native).substr(at, sep - at);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        at = sep + 1;
    }
    return true;
}

// The file in which side n of a two-sided sheet waits beside its EPS file.
std::string SideFileName(const std::string& epsFile, std::size_t n) {
    return epsFile + ".side" + std::to_string(n + 1) + "~";
}

// The documents of the sides, one after the other, under the EPS file's
// name: written whole beside it first, so that the name never holds a part
// of them; the side files go. False when the whole could not be made (an
// earlier file of the name stays as it was).
bool JoinSides(const std::vector<std::string>& sides, const std::string& epsFile) {
    const std::string whole = epsFile + ".whole~";
    bool joined = true;
    {
        platform::File out;
        joined = out.Open(whole, platform::File::kModeCreate | platform::File::kModeWrite | platform::File::kTypeBinary);
        try {
            for (const std::string& side : sides) {
                if (!joined) break;
                platform::File in;
                joined = in.Open(side, platform::File::kModeRead | platform::File::kTypeBinary);
                if (joined) out.CopyFrom(in, INT64_MAX);
            }
        } catch (const platform::FileException&) {
            joined = false;
        }
    }
    for (const std::string& side : sides) platform::DeleteFile(side);
    if (joined && platform::RenameFile(whole, epsFile)) return true;
    platform::DeleteFile(whole);
    return false;
}

bool IsMacroFileCode(int code) { return code <= CEpsFile::kNoMacroFile && code >= CEpsFile::kNoMacroFile4; }

// The objects of one conversion call.
class ConversionCall {
public:
    ConversionCall(const char* paperMode, int rotation, BodyRoutes& routes)
        : m_paperMode(paperMode ? paperMode : ""), m_rotation(rotation), m_routes(routes) {
        m_reader.CreateRecord();
    }

    // The font table as the attribute tables and as the pitch table: 0, or
    // -2105 (the table named in a message) when a table is named and
    // cannot be read whole. A caller that names none (an empty name) has
    // the texts set in the default font.
    int LoadTables() {
        // What an earlier call read stands while the files are unchanged
        // (checked when the call began).
        CSetupFiles& files = g_EpsEnv.GetSetupFiles();
        g_EpsEnv.FindPitchPath();
        const std::string table = g_EpsEnv.GetFontTablePath();
        bool whole = true;
        const std::string* bytes = files.Bytes(table, &whole);
        if (bytes) g_EpsEnv.GetFontTableEntries().LoadInto(m_tables.m_Style, *bytes);
        m_reader.SetTables(&m_tables);
        files.ReadPitchTable(table, g_EpsEnv.GetPitchPath() + "psa.ptb", 257);
        // Without its table every text would be set in the default font,
        // Gothic and Latin ones too: a page printed wrong.
        if ((bytes && whole) || g_EpsEnv.GetFontTableName().empty()) return 0;
        NameMissingFile(table);
        return kConvertNoFontTable;
    }

    // One page file into one EPS file: 0, 1 when its body ended on a
    // failure, or the negative code that ends the call. A frame code goes
    // to frameCode.
    int ConvertFile(const std::string& pageFile, const std::string& epsFile, int& frameCode);

private:
    // A setup file that is missing is named once a call, however many
    // pages miss it.
    void NameMissingFile(const std::string& ansiName) {
        if (m_NamedMissing.insert(ansiName).second) ShowOpenError(ansiName);
    }
    int WriteBody();
    // The length of the EPS file's header as the page stands.
    std::optional<std::size_t> HeaderLengthNow(const std::string& epsFile);
    // titleName: the name the document is titled by (the EPS file's, also
    // for a side written into a file of its own); empty: epsFile.
    int WriteEps(const std::string& epsFile, int& frameCode, const std::string& titleName = std::string());

    // The set-up files are checked once, as the call begins; their kept
    // answers stand until it ends.
    CSetupFiles::Batch m_setupChecked{g_EpsEnv.GetSetupFiles()};
    std::string m_paperMode;
    int m_rotation;
    BodyRoutes& m_routes;
    CAttrTables m_tables;
    // Buffers of 32 KB: a large page runs to hundreds of megabytes, and
    // every buffer's worth is a system call; a block below 64 KB goes back
    // to the allocator's free lists when the call ends, not to the system,
    // so that the next call (a host converts page by page) does not fault
    // its memory in afresh.
    CAttriButes m_reader{kFileBuffer};
    CEpsFile m_eps{kFileBuffer};
    CEpsBodyWriter m_writer;
    std::set<std::string> m_NamedMissing;
};

int ConversionCall::ConvertFile(const std::string& pageFile, const std::string& epsFile, int& frameCode) {
    m_writer.StartPage();
    if (!m_reader.Open(pageFile.c_str())) {
        ShowOpenError(pageFile);
        return kConvertNoPageFile;
    }
    // The body is kept in memory; only a body beyond the bound goes to a
    // scratch file, in the home folder or without one beside the EPS file.
    // A folder that could take no scratch file fails the page here, as it
    // would if every body went there.
    const std::string& home = g_EpsEnv.GetHomePath();
    const std::string scratchFolder = home.empty() ? FolderOf(epsFile) : home;
    if (!platform::FolderTakesNewFiles(scratchFolder)) {
        m_reader.Close();
        m_reader.Reset();
        // Without a home folder that folder is the EPS file's own: the EPS
        // file cannot be made there either, and is named as it would be
        // with a home folder.
        if (home.empty()) {
            ShowOpenError(epsFile);
            return kConvertNoEpsFile;
        }
        return kConvertNoTempName;
    }
    // A two-sided sheet holds its back after "<HD PGCHG>": each side is a
    // document of its own (its own page when printed), the front first,
    // one after the other in the EPS file, as a two-sided EPS job of the
    // driver makes them. The sides before the last wait in files of their
    // own until the whole takes the EPS file's name.
    std::vector<std::string> sides;
    int status = 0;
    for (;;) {
        const bool firstSide = sides.empty();
        // A body too large for memory goes on in the EPS file's document, a
        // new file (never the page file being read, whatever its name).
        CEpsFile::BodyInEps inEps;
        if (m_routes.intoEps && firstSide) inEps = {epsFile, [this, &epsFile] { return HeaderLengthNow(epsFile); }};
        m_eps.OpenBody(scratchFolder, m_routes.bound, std::move(inEps));
        const int side = WriteBody();
        if (status == 0 || side < 0) status = side;
        if (!m_eps.ScratchName().empty()) ++m_routes.scratchPages;
        if (m_eps.IsBodyInEps()) ++m_routes.epsPages;
        if (side < 0) break;
        const bool more = m_reader.TakePageChange();
        if (!more && firstSide) break;
        // A side of a sheet: its document into a file of its own.
        const std::string target = SideFileName(epsFile, sides.size());
        int sideFrame = 0;
        int written = 0;
        if (m_eps.IsBodyInEps()) {
            // The front's body went into the EPS file's document already.
            written = WriteEps(epsFile, sideFrame);
            if (written == 0 && !platform::RenameFile(epsFile, target)) written = kConvertNoEpsFile;
        } else {
            written = WriteEps(target, sideFrame, epsFile);
        }
        if (frameCode == 0) frameCode = sideFrame;
        m_eps.DropBody();
        sides.push_back(target);
        if (written != 0) {
            status = written;
            break;
        }
        if (!more) break;
        m_writer.StartPage();
        m_reader.StartNextSide();
    }
    // A page that does without a placed file is not answered as whole.
    for (const CAttriButes::LeftOutFile& left : m_reader.GetLeftOut())
        LogPlacedFileLeftOut(pageFile, left.file, left.why);
    if (status == 0 && !m_reader.GetLeftOut().empty()) status = kConvertPageIncomplete;
    if (status < 0) {
        m_eps.DropBody();
        m_reader.Close();
        m_reader.Reset();
        for (const std::string& side : sides) platform::DeleteFile(side);
        if (status == kConvertNoBodyFile) platform::MessageBoxUtf8("temp.tmp", kOpenError, platform::kMbOk);
        if (status == kConvertNoEpsFile) ShowOpenError(epsFile);
        return status;
    }
    if (m_reader.GetSubstitutions() != 0) LogSubstitutions(pageFile, m_reader.GetSubstitutions());
    m_reader.Close();
    int written = 0;
    if (sides.empty()) {
        written = WriteEps(epsFile, frameCode);
        if (m_eps.WasBodyMoved()) ++m_routes.movedPages;
        m_eps.DropBody();
    } else {
        written = JoinSides(sides, epsFile) ? 0 : kConvertNoEpsFile;
        if (written != 0) ShowOpenError(epsFile);
    }
    m_reader.Reset();
    return written != 0 ? written : status;
}

// The record loop into the body: 0, 1 when the writer failed, the page
// file could not be read to its end or ended inside a block, -2003 when a
// write of the body failed (no EPS file can be made of it), or the
// negative code of a scratch file that could not be made.
int ConversionCall::WriteBody() {
    int status = 0;
    try {
        while (m_reader.ReadRecord()) {
            if (m_writer.WriteRecord(m_reader, m_eps) < 0) {
                status = kConvertWriterFailed;
                break;
            }
        }
        m_writer.EndPage(m_eps);
        m_eps.Flush();
    } catch (const platform::FileException&) {
        status = kConvertNoEpsFile;
    } catch (const CEpsFile::ScratchFailed& failed) {
        status = failed.code;
    }
    if (status == 0 && (m_reader.HadReadError() || m_reader.InsideBlock())) status = kConvertWriterFailed;
    m_eps.EndBody();
    m_eps.ResetWrite();
    return status;
}

std::optional<std::size_t> ConversionCall::HeaderLengthNow(const std::string& epsFile) {
    double width = 0.0, height = 0.0;
    m_reader.GetPageSizePt(width, height);
    int rotation = m_rotation;
    m_reader.GetRotate(rotation);
    return m_eps.HeaderLength(m_tables, width, height, m_paperMode.c_str(), rotation, epsFile.c_str());
}

// Header, body and trailer into the EPS file's document, in one write,
// which then takes the EPS file's name. A missing macro file or body still
// gives a complete file; its code goes to frameCode. A document that cannot
// be written whole never takes the name: an earlier file of that name
// stays as it was.
int ConversionCall::WriteEps(const std::string& epsFile, int& frameCode, const std::string& titleName) {
    double width = 0.0, height = 0.0;
    m_reader.GetPageSizePt(width, height);
    // A page file's rotation stays for the later files of the call.
    m_reader.GetRotate(m_rotation);
    if (!m_eps.IsBodyInEps() && !m_eps.OpenDocument(epsFile)) {
        ShowOpenError(epsFile);
        return kConvertNoEpsFile;
    }
    bool placed = false;
    try {
        m_eps.BeginDocument();
        const int header = m_eps.WriteHeader(m_tables, width, height, m_paperMode.c_str(), m_rotation,
                                             titleName.empty() ? epsFile.c_str() : titleName.c_str());
        // An EPS name that is refused is refused before anything else of
        // the page is told, as when it was looked at first.
        if (!m_eps.MissingSetupFiles().empty() && !m_eps.IsBodyInEps() && m_eps.DocumentNameRefused(epsFile)) {
            m_eps.DiscardDocument();
        } else {
            for (const std::string& missing : m_eps.MissingSetupFiles()) NameMissingFile(missing);
            const int body = m_eps.AppendBody();
            m_eps.WriteTrailer(m_paperMode.c_str());
            m_eps.EndDocument();
            frameCode = header != 0 ? header : body;
            placed = m_eps.PlaceDocument();
        }
    } catch (const platform::FileException&) {
        m_eps.DiscardDocument();
    }
    m_eps.ResetWrite();
    if (!placed) {
        ShowOpenError(epsFile);
        return kConvertNoEpsFile;
    }
    return 0;
}

}  // namespace

int ConvertPageFiles(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                     const char* settingsFile) {
    BodyRoutes routes;
    return ConvertPageFiles(pageFile, epsFile, paperMode, rotation, settingsFile, routes);
}

int ConvertPageFiles(const char* pageFile, const char* epsFile, const char* paperMode, int rotation,
                     const char* settingsFile, BodyRoutes& routes) {
    ConversionCall call(paperMode, rotation, routes);
    const bool listMode = !epsFile || !*epsFile;
    CListFile list;
    if (listMode) {
        if (g_EpsEnv.ReadIniFile(pageFile) != 0) return kConvertNoSettings;
        if (!list.Open(g_EpsEnv.GetListFile())) {
            platform::MessageBoxUtf8(kOpenError, "ERROR!!!!", platform::kMbOk);
            return kConvertNoSettings;
        }
    } else if (settingsFile && *settingsFile) {
        g_EpsEnv.ReadIniFile(settingsFile);
    }
    int result = kConvertDone;
    int frameError = call.LoadTables();
    for (;;) {
        std::string page, eps;
        if (listMode) {
            std::string entry;
            const CListFile::Entry found = list.Next(entry);
            if (found == CListFile::Entry::kEnd) break;
            page = g_EpsEnv.GetMidPath() + entry + ".utf";
            eps = g_EpsEnv.GetEpsPath() + entry + ".eps";
            // A name that could be no file's, or that would lead out of the
            // page-file and EPS folders, is refused as a page file that
            // cannot be opened.
            if (found == CListFile::Entry::kTooLong || !StaysInsideItsFolder(entry)) {
                ShowOpenError(page);
                return kConvertNoPageFile;
            }
        } else {
            page = pageFile ? pageFile : "";
            eps = epsFile;
        }
        int frame = 0;
        const int r = call.ConvertFile(page, eps, frame);
        if (r < 0) return r;
        // One failed file is not hidden by the files after it.
        if (r == kConvertWriterFailed) result = kConvertWriterFailed;
        // A page without its prolog is not hidden behind the font table.
        if (frame != 0 && (frameError == 0 || (frameError == kConvertNoFontTable && IsMacroFileCode(frame))))
            frameError = frame;
        if (!listMode) break;
    }
    return frameError != 0 ? frameError : result;
}
