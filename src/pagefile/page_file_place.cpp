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
// link is not followed).
bool NameTakesPage(const std::string& final)
{
    struct stat st;
    if (::lstat(final.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && (::access(final.c_str(), W_OK) == 0 || errno == ENOENT);
}

}  // namespace

bool CPageFilePlace::Create(platform::File& file, std::string_view ansiName)
{
    Discard();
    const std::string final = FinalPath(ansiName);
    if (!NameTakesPage(final)) return false;
    if (!file.CreateUnique(platform::NativeFolderOf(final), platform::NativeNameOf(final))) return false;
    m_strChecked = final;
    m_strTemp = file.NativePath();
    return true;
}

bool CPageFilePlace::CreateNameLookedAtLast(platform::File& file, std::string_view ansiName)
{
    Discard();
    const std::string native = platform::ToNativePath(ansiName);
    const std::string folder = platform::NativeFolderOf(native);
    if (!m_bFolderKnown || folder != m_strFolderGiven) {
        // Where the folder exists as written, the hidden file is made
        // there at once; otherwise Create finds it, and answers.
        m_pSweep->Once(folder);
        if (!file.CreateUnique(folder, platform::NativeNameOf(native))) return Create(file, ansiName);
        m_strFolderGiven = m_strFolderOnDisk = folder;
        m_bFolderKnown = true;
    } else if (!file.CreateUnique(m_strFolderOnDisk, platform::NativeNameOf(native))) {
        return Create(file, ansiName);
    }
    m_strChecked.clear();
    m_bNameLookedAtLast = true;
    m_strTemp = file.NativePath();
    return true;
}

bool CPageFilePlace::Refuses(std::string_view ansiName) { return !NameTakesPage(FinalPath(ansiName)); }

bool CPageFilePlace::Place(std::string_view ansiName)
{
    if (!Pending()) return true;
    const std::string final = FinalPath(ansiName);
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
    if (!Pending()) return;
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
    std::string taken = std::move(m_strTemp);
    m_strTemp.clear();
    m_bNameLookedAtLast = false;
    return taken;
}
