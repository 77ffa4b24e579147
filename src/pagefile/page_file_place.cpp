#include "pagefile/page_file_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/unique_files.h"

void COrphanSweep::Once(const std::string& nativeFolder)
{
    const int self = platform::ProcessId();
    if (self != m_nProcess) {
        m_Folders.clear();
        m_nProcess = self;
    }
    if (m_Folders.insert(nativeFolder).second) platform::RemoveOrphanedUniqueFiles(nativeFolder);
}

std::string CPageFilePlace::FinalPath(std::string_view ansiName)
{
    const std::string native = platform::ToNativePath(ansiName);
    const std::string folder = platform::NativeFolderOf(native);
    if (!m_bFolderKnown || folder != m_strFolderGiven) {
        m_strFolderGiven = folder;
        m_strFolderOnDisk = folder;
        struct stat st;
        if (!folder.empty() && ::stat(folder.c_str(), &st) != 0) {
            m_strFolderOnDisk = platform::MatchExistingPath(folder);
        }
        m_bFolderKnown = true;
        // The first page into a folder clears it of the hidden pages of
        // runs that were killed while they wrote.
        m_pSweep->Once(m_strFolderOnDisk);
    }
    const std::string name = platform::NativeNameOf(native);
    return m_strFolderOnDisk.empty() ? name : m_strFolderOnDisk + '/' + name;
}

namespace {

// Whether a page may take the name final (a Linux name): only a name held
// now refuses it, and a file that another run removes meanwhile is no
// reason. A name that can name no file (too long for the file system, a
// folder part that is a file) refuses it too: the page could never take
// it. A page replaces only a regular file that may be written: a device,
// pipe or link of its name is someone else's and stays as it is (lstat: a
// link is not followed). *free tells whether nothing holds the name.
bool NameTakesPage(const std::string& final, bool* free = nullptr)
{
    struct stat st;
    if (free) *free = false;
    if (::lstat(final.c_str(), &st) != 0) {
        if (free) *free = errno == ENOENT;
        return errno == ENOENT;
    }
    return S_ISREG(st.st_mode) && (::access(final.c_str(), W_OK) == 0 || errno == ENOENT);
}

}  // namespace

bool CPageFilePlace::KeepUnnamed(platform::File& file, const std::string& final)
{
    if (!file.CreateUnnamed(platform::NativeFolderOf(final))) return false;
    // The place keeps a descriptor of its own: the writer closes its file
    // before the page is placed, and an unnamed file lives only as long as
    // one stays open.
    m_nUnnamed = file.DuplicateDescriptor();
    if (m_nUnnamed < 0) {
        file.Close();
        return false;
    }
    m_strUnnamedFor = final;
    return true;
}

bool CPageFilePlace::NameUnnamed()
{
    std::string name = platform::LinkUnnamedFileHidden(m_nUnnamed, platform::NativeFolderOf(m_strUnnamedFor),
                                                       platform::NativeNameOf(m_strUnnamedFor));
    if (name.empty()) return false;
    CloseUnnamed();
    m_strTemp = std::move(name);
    return true;
}

void CPageFilePlace::CloseUnnamed()
{
    if (m_nUnnamed >= 0) ::close(m_nUnnamed);
    m_nUnnamed = -1;
    m_strUnnamedFor.clear();
}

bool CPageFilePlace::Create(platform::File& file, std::string_view ansiName)
{
    Discard();
    const std::string final = FinalPath(ansiName);
    bool free = false;
    if (!NameTakesPage(final, &free)) return false;
    m_strChecked = final;
    // A new name is linked to the page at once when it is placed; a page
    // that replaces a file is renamed over it.
    if (free && KeepUnnamed(file, final)) return true;
    if (!file.CreateUnique(platform::NativeFolderOf(final), platform::NativeNameOf(final))) {
        m_strChecked.clear();
        return false;
    }
    m_strTemp = file.NativePath();
    return true;
}

bool CPageFilePlace::CreateNameLookedAtLast(platform::File& file, std::string_view ansiName)
{
    Discard();
    const std::string native = platform::ToNativePath(ansiName);
    const std::string folder = platform::NativeFolderOf(native);
    const std::string name = platform::NativeNameOf(native);
    // The page's file, unnamed or hidden, in a folder found on disk.
    auto make = [this, &file, &name](const std::string& onDisk) {
        const std::string final = onDisk.empty() ? name : onDisk + '/' + name;
        if (KeepUnnamed(file, final)) return true;
        if (!file.CreateUnique(onDisk, name)) return false;
        m_strTemp = file.NativePath();
        return true;
    };
    if (!m_bFolderKnown || folder != m_strFolderGiven) {
        // Where the folder exists as written, the page's file is made
        // there at once; otherwise Create finds it, and answers.
        m_pSweep->Once(folder);
        if (!make(folder)) return Create(file, ansiName);
        m_strFolderGiven = m_strFolderOnDisk = folder;
        m_bFolderKnown = true;
    } else if (!make(m_strFolderOnDisk)) {
        return Create(file, ansiName);
    }
    m_strChecked.clear();
    m_bNameLookedAtLast = true;
    return true;
}

bool CPageFilePlace::Refuses(std::string_view ansiName) { return !NameTakesPage(FinalPath(ansiName)); }

bool CPageFilePlace::Place(std::string_view ansiName)
{
    if (!Pending()) return true;
    const std::string final = FinalPath(ansiName);
    if (m_nUnnamed >= 0) {
        // Nothing holds the name, as a new page's name mostly is: linked
        // to it in one call, which never replaces a file. A name held
        // (or one other than the page's, not looked at yet) is looked at
        // as Create looks at it, and the page replaces the file there as a
        // hidden file renamed over it.
        const bool checked = !m_bNameLookedAtLast && final == m_strChecked;
        if (checked || m_bNameLookedAtLast || platform::IsAbsentOrRegularNativeFile(final)) {
            const int held = platform::LinkUnnamedFile(m_nUnnamed, final);
            if (held == 0) {
                CloseUnnamed();
                m_bNameLookedAtLast = false;
                return true;
            }
            // A folder gone or full fails as a rename would there.
            if (held != EEXIST) return false;
        }
        if (m_bNameLookedAtLast ? !NameTakesPage(final)
                                : final != m_strChecked && !platform::IsAbsentOrRegularNativeFile(final))
            return false;
        if (!NameUnnamed()) return false;
        if (!platform::RenameNativeFile(m_strTemp, final)) return false;
        m_strTemp.clear();
        m_bNameLookedAtLast = false;
        return true;
    }
    if (m_bNameLookedAtLast) {
        // Nothing holds the name, as a new page's name mostly is: placed in
        // one call. A name held is looked at as Create looks at it.
        const int held = platform::RenameNativeFileNoReplace(m_strTemp, final);
        if (held == 0) {
            m_strTemp.clear();
            m_bNameLookedAtLast = false;
            return true;
        }
        if (held != EEXIST && held != EINVAL && held != ENOSYS) return false;
        if (!NameTakesPage(final)) return false;
    } else if (final != m_strChecked && !platform::IsAbsentOrRegularNativeFile(final)) {
        return false;
    }
    if (!platform::RenameNativeFile(m_strTemp, final)) return false;
    m_strTemp.clear();
    m_bNameLookedAtLast = false;
    return true;
}

void CPageFilePlace::Discard()
{
    m_bNameLookedAtLast = false;
    // An unnamed page goes with its descriptor.
    CloseUnnamed();
    if (m_strTemp.empty()) return;
    platform::DeleteNativeFile(m_strTemp);
    m_strTemp.clear();
}

void CPageFilePlace::Restore(std::string taken)
{
    Discard();
    m_strTemp = std::move(taken);
}

std::string CPageFilePlace::Take()
{
    if (m_nUnnamed >= 0 && !NameUnnamed()) return {};
    std::string taken = std::move(m_strTemp);
    m_strTemp.clear();
    m_bNameLookedAtLast = false;
    return taken;
}
