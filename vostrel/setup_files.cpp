/*
 * Keeps the files a conversion call reads (file bytes, existence probes, the NIVRA.INI folder and
 * the font map ReadTable builds) between calls, each resting on a Stamp of what the file system
 * showed. Stamp::Take records the file found for a name, or the nearest existing folder when it is
 * not found as named, and asks the PathNotes to watch those paths. Holds compares fresh stat
 * answers with that record. StartCall, run by the outermost Batch, checks every stamp once and
 * drops what fails, then sets m_bChecked so the lookups trust what is kept until EndCall clears it
 * and the stat memo; every drop or new read moves the generation on.
 */
#include "setup_files.h"

#include <vector>

#include "eps_environment.h"
#include "measure/font_exports_util.h"
#include "measure/font_pitch_map.h"
#include "orlath_font.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace {

// Both seconds and nanoseconds must match, so a rewrite within the same second still counts as a
// change.
bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A bare name has an empty folder; "." stands for the current folder so that stat has a path to
// ask.
std::string FolderOrCurrent(const std::string& nativePath) {
    std::string folder = platform::NativeFolderOf(nativePath);
    return folder.empty() ? std::string(".") : folder;
}

}  // namespace

// --- stamps -----------------------------------------------------------------------

bool CSetupFiles::Stamp::SameFile(const struct stat& a, const struct stat& b) {
    // Device and inode tell a replaced file from the same one; the change time also catches a
    // rewrite that put the modification time back.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_size == b.st_size &&
           SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

CSetupFiles::Stamp CSetupFiles::Stamp::Take(const std::string& nativePath, platform::PathNotes* notes) {
    Stamp s;
    s.m_strNative = nativePath;
    // Watched before the file system is asked, so that no change falls
    // between; the file found in another case is watched once found.
    const bool watched = notes && notes->Watch(nativePath);
    // An empty result means nothing matched the name in any case.
    s.m_strResolved = platform::MatchExistingPath(nativePath);
    // True only when every path the stamp rests on is watched: the name itself, and the
    // case-matched path when it differs.
    const bool resolvedWatched = watched && (s.m_strResolved.empty() || s.m_strResolved == nativePath ||
                                             notes->Watch(s.m_strResolved));
    // When the name is not found, m_File stays zeroed.
    s.m_bExists = !s.m_strResolved.empty() && ::stat(s.m_strResolved.c_str(), &s.m_File) == 0;
    s.m_bExact = s.m_bExists && s.m_strResolved == nativePath;
    if (s.m_bExact) {
        if (resolvedWatched) s.m_nWatchEpoch = notes->Epoch();
        return s;
    }
    // Found in another case, or not found: what answers is the folder's
    // list of entries. A folder part matched in another case is not kept.
    if (platform::NativeFolderOf(s.m_strResolved) != platform::NativeFolderOf(nativePath)) return s;
    // A missing folder: the nearest folder above it that exists is where
    // it (in any case) would appear.
    std::string folder = FolderOrCurrent(nativePath);
    // For "a/b/c.tbl" with "a/b" missing, the loop asks "a/b", then "a", then "."; it stops at "."
    // or "/", so with nothing found m_bFolderKnown stays false and Holds fails at every call.
    for (;;) {
        if (::stat(folder.c_str(), &s.m_Folder) == 0) {
            s.m_strFolder = folder;
            s.m_bFolderKnown = true;
            break;
        }
        if (folder == "." || folder == "/") break;
        folder = FolderOrCurrent(folder);
    }
    // The epoch is kept only when something on disk answers for the stamp; else it stays 0 and
    // StartCall asks the file system each time.
    if (resolvedWatched && s.m_bFolderKnown) s.m_nWatchEpoch = notes->Epoch();
    return s;
}

void CSetupFiles::Stamp::Watch(platform::PathNotes& notes) {
    // Zeroed first, so a watch that fails leaves the stamp unwatched and the next call asks the
    // file system.
    m_nWatchEpoch = 0;
    // Such a stamp never holds, so watching it would gain nothing.
    if (!m_bExact && !m_bFolderKnown) return;
    if (!notes.Watch(m_strNative)) return;
    if (m_bExists && m_strResolved != m_strNative && !notes.Watch(m_strResolved)) return;
    m_nWatchEpoch = notes.Epoch();
}

bool CSetupFiles::Stamp::HoldsForCall(CSetupFiles& files, bool quiet) {
    // Quiet notes at the epoch remembered when all its paths were watched mean nothing it rests on
    // has changed, so no stat is made.
    if (quiet && m_nWatchEpoch != 0 && m_nWatchEpoch == files.m_pNotes->Epoch()) return true;
    // Watching again before asking means a change after this check raises the epoch and is seen at
    // the next call.
    Watch(*files.m_pNotes);
    return Holds(&files);
}

bool CSetupFiles::Stamp::Holds(CSetupFiles* files) const {
    // Without files each check goes straight to stat; with files it goes through the batch memo
    // and is counted.
    auto stat = [files](const std::string& path, struct stat& st) {
        return files ? files->Stat(path, st) : ::stat(path.c_str(), &st);
    };
    struct stat now {};
    // A file found as named needs no folder check.
    if (m_bExact) return stat(m_strNative, now) == 0 && SameFile(now, m_File);
    if (!m_bFolderKnown) return false;
    if (stat(m_strFolder, now) != 0 || !SameFile(now, m_Folder)) return false;
    // An unchanged folder has the same entries, so an absent name is still absent and a
    // case-matched one still resolves to m_strResolved, whose own stat must match too.
    return !m_bExists || (stat(m_strResolved, now) == 0 && SameFile(now, m_File));
}

int CSetupFiles::Stat(const std::string& path, struct stat& st) {
    // Outside a batch every ask goes to the file system. Inside one, the first answer for a path,
    // a failure included, is kept until EndCall, so stamps sharing a folder ask it once.
    if (m_nBatchDepth == 0) {
        ++m_nAsks;
        return ::stat(path.c_str(), &st);
    }
    auto it = m_StatMemo.find(path);
    if (it == m_StatMemo.end()) {
        ++m_nAsks;
        std::pair<int, struct stat> answer{};
        answer.first = ::stat(path.c_str(), &answer.second);
        it = m_StatMemo.emplace(path, answer).first;
    }
    st = it->second.second;
    return it->second.first;
}

// --- the font map of ReadTable -----------------------------------------------------------

struct CSetupFiles::PitchTable {
    std::string table, pitFile;
    int flags = 0;
    int versionBefore = 0;
    std::vector<Stamp> stamps;
    long result = 0;
    // The font map as ReadTable left it.
    std::vector<std::pair<std::string, CFontPitchEntry>> entries;
    std::string curKey;
    bool hasCur = false;
    std::vector<std::string> usedFonts;
    int usedPos = 0;
    std::string hankaku;
    int tableKind = 0;
    int versionAfter = 0;

    bool Holds(CSetupFiles& files, const std::string& t, const std::string& p, int f) const {
        // The table version must be the one ReadTable started from; otherwise the copy need not be
        // what ReadTable would make now.
        if (t != table || p != pitFile || f != flags || g_nTableVersion != versionBefore) return false;
        // Within a call the stamps were checked at its start.
        if (files.CheckedForCall()) return true;
        for (const Stamp& s : stamps)
            if (!s.Holds(&files)) return false;
        return true;
    }

    // m_pCurEntry points into the map, so it is kept as the key of its entry and pointed anew by
    // Restore.
    void Keep() {
        const CFontPitchMap& map = g_FontMap;
        entries.clear();
        hasCur = false;
        for (const auto& [key, e] : map.Entries()) {
            entries.emplace_back(key, *e);
            if (e.get() == map.m_pCurEntry) curKey = key, hasCur = true;
        }
        usedFonts = map.m_UsedFonts;
        usedPos = map.m_nUsedPos;
        hankaku = map.m_strHankaku;
        tableKind = map.m_nTableKind;
        versionAfter = g_nTableVersion;
    }

    void Restore() const {
        CFontPitchMap& map = g_FontMap;
        // The map is emptied before the copies are stored, and the table version is set to what
        // ReadTable left, as a fresh read would leave it.
        map.Reset();
        for (const auto& [key, e] : entries) {
            CFontPitchEntry& stored = map.Store(key, std::make_unique<CFontPitchEntry>(e));
            if (hasCur && key == curKey) map.m_pCurEntry = &stored;
        }
        map.m_UsedFonts = usedFonts;
        map.m_nUsedPos = usedPos;
        map.m_strHankaku = hankaku;
        map.m_nTableKind = tableKind;
        g_nTableVersion = versionAfter;
    }
};

CSetupFiles::CSetupFiles() : m_pNotes(std::make_unique<platform::PathNotes>()) {}
CSetupFiles::~CSetupFiles() = default;
CSetupFiles::CSetupFiles(CSetupFiles&&) noexcept = default;
CSetupFiles& CSetupFiles::operator=(CSetupFiles&&) noexcept = default;

long CSetupFiles::ReadPitchTable(const std::string& table, const std::string& pitFile, int flags) {
    if (m_pPitchTable && m_pPitchTable->Holds(*this, table, pitFile, flags)) {
        m_pPitchTable->Restore();
        return m_pPitchTable->result;
    }
    auto kept = std::make_unique<PitchTable>();
    kept->table = table;
    kept->pitFile = pitFile;
    kept->flags = flags;
    kept->versionBefore = g_nTableVersion;
    // Stamps first: a file that changes while it is read is read again at
    // the next call.
    for (const std::string& name : {table, pitFile, PathFolder(pitFile) + "spacepit.tbl"})
        kept->stamps.push_back(Stamp::Take(platform::ToNativePath(name), m_pNotes.get()));
    // ReadTable fills the global map; Keep copies it before anything else can touch it.
    kept->result = ReadTable(table.c_str(), pitFile.c_str(), flags);
    kept->Keep();
    m_pPitchTable = std::move(kept);
    return m_pPitchTable->result;
}

// --- files, probes, NIVRA.INI ---------------------------------------------------------------

const std::string* CSetupFiles::Bytes(std::string_view ansiPath, bool* whole) {
    // True unless a read fails partway.
    if (whole) *whole = true;
    auto it = m_Files.find(ansiPath);
    // Inside a checked batch a kept entry stands without asking; a name that could not be opened
    // is kept too, and answers null.
    if (it != m_Files.end() && (m_bChecked || it->second.stamp.Holds(this)))
        return it->second.opened ? &it->second.bytes : nullptr;
    ++m_nGeneration;
    KeptFile kept;
    kept.stamp = Stamp::Take(platform::ToNativePath(ansiPath), m_pNotes.get());
    platform::File file;
    if (file.Open(ansiPath, platform::File::kModeRead | platform::File::kShareDenyNone)) {
        ++m_nReads;
        kept.opened = true;
        try {
            // Left as allocated: only what a read filled is taken.
            constexpr std::size_t kBlock = 64 * 1024;
            const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
            while (std::size_t n = file.Read(block.get(), kBlock)) kept.bytes.append(block.get(), n);
        } catch (const platform::FileException&) {
            // What could be read is what a reader of the file gets; it is
            // not kept, so the next call reads again.
            KeptFile partial = std::move(kept);
            // The old entry goes as well, so the partial bytes never stand as kept; m_Unkept is
            // overwritten by the next failed read.
            m_Files.erase(std::string(ansiPath));
            m_Unkept = std::move(partial.bytes);
            if (whole) *whole = false;
            return &m_Unkept;
        }
    }
    // A file that does not open is kept with opened false, so until its stamp fails the next calls
    // answer null without trying to open it.
    KeptFile& slot = m_Files[std::string(ansiPath)];
    slot = std::move(kept);
    return slot.opened ? &slot.bytes : nullptr;
}

bool CSetupFiles::Exists(std::string_view ansiPath) {
    auto it = m_Probes.find(ansiPath);
    if (it != m_Probes.end() && (m_bChecked || it->second.Holds(this))) return it->second.Exists();
    ++m_nGeneration;
    Stamp s = Stamp::Take(platform::ToNativePath(ansiPath), m_pNotes.get());
    const bool exists = s.Exists();
    m_Probes[std::string(ansiPath)] = std::move(s);
    return exists;
}

std::string CSetupFiles::NivraFolder() {
    const std::string native = platform::WindowsFolder() + "/NIVRA.INI";
    // The path is compared too, since the Windows folder can differ from the one stamped.
    if (m_pNivraStamp && m_strNivraPath == native && (m_bChecked || m_pNivraStamp->Holds(this)))
        return m_strNivraFolder;
    ++m_nGeneration;
    // Stamped before the folder is read, as for the pitch table, so a change during the read is
    // caught at the next call.
    auto stamp = std::make_unique<Stamp>(Stamp::Take(native, m_pNotes.get()));
    m_strNivraFolder = NivraProgramFolder();
    m_strNivraPath = native;
    m_pNivraStamp = std::move(stamp);
    return m_strNivraFolder;
}

void CSetupFiles::Clear() {
    m_Files.clear();
    m_Probes.clear();
    m_pNivraStamp.reset();
    m_pPitchTable.reset();
    ++m_nGeneration;
}

void CSetupFiles::StartCall() {
    // Nothing the notes watch can have changed while they are quiet.
    const bool quiet = m_pNotes->Quiet();
    // In each map a kept answer whose stamp fails is erased, and the generation moves on.
    for (auto it = m_Files.begin(); it != m_Files.end();) {
        if (it->second.stamp.HoldsForCall(*this, quiet)) {
            ++it;
        } else {
            it = m_Files.erase(it);
            ++m_nGeneration;
        }
    }
    for (auto it = m_Probes.begin(); it != m_Probes.end();) {
        if (it->second.HoldsForCall(*this, quiet)) {
            ++it;
        } else {
            it = m_Probes.erase(it);
            ++m_nGeneration;
        }
    }
    if (m_pNivraStamp && !m_pNivraStamp->HoldsForCall(*this, quiet)) {
        m_pNivraStamp.reset();
        ++m_nGeneration;
    }
    if (m_pPitchTable) {
        // One failing stamp drops the whole font map; the loop stops there, so the stamps after it
        // are not watched anew this call.
        for (Stamp& stamp : m_pPitchTable->stamps) {
            if (!stamp.HoldsForCall(*this, quiet)) {
                m_pPitchTable.reset();
                ++m_nGeneration;
                break;
            }
        }
    }
    // From here until EndCall the lookups trust the kept answers without asking.
    m_bChecked = true;
}

void CSetupFiles::EndCall() {
    m_bChecked = false;
    // The memo goes, so the next batch asks the file system afresh.
    m_StatMemo.clear();
}
