// How a page file takes its name. A page is written into a file of its own
// in the page's folder that has no name yet and is linked to its name when
// it is complete, so that a page file under its name is always a whole
// page: a reader, a second run writing into the same folder, or a run that
// is killed never leaves a page that is part old, part new, or empty. A
// page that replaces a file of its name, or a page made where the system
// makes no unnamed file, is written into a hidden file beside its name
// instead and renamed over it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/file.h"

// The folders cleared of the hidden files that writers which were killed
// left (platform::RemoveOrphanedUniqueFiles), each read through once: a
// folder of many files is never read again for the next page.
class COrphanSweep {
public:
    // Clears the folder (a Linux name, as found on disk) unless this
    // process cleared it before; a forked process clears it for itself.
    void Once(const std::string& nativeFolder);
    void Forget() { m_Folders.clear(); }

private:
    std::unordered_set<std::string> m_Folders;
    pid_t m_nProcess = 0;
};

class CPageFilePlace {
public:
    // The first page into a folder clears it of the hidden files that
    // killed writers left. A run writes many pages into one folder and
    // sweeps it once, in a sweep of its own; the converter, which a host
    // calls page by page, keeps one sweep for the whole load and hands it
    // to each call's place.
    CPageFilePlace() : m_pSweep(&m_OwnSweep) {}
    explicit CPageFilePlace(COrphanSweep& sweep) : m_pSweep(&sweep) {}
    CPageFilePlace(const CPageFilePlace&) = delete;
    CPageFilePlace& operator=(const CPageFilePlace&) = delete;
    // A page that was never placed does not stay behind.
    ~CPageFilePlace() { Discard(); }

    // The Linux name of the page file named ansiName (ANSI text): its own
    // name as written, in its folder as found on disk. A folder missing as
    // written is looked up without regard to case once, not per page.
    std::string FinalPath(std::string_view ansiName);

    // Opens file as a new file of the page ansiName in its folder, unnamed
    // or hidden. False when the folder takes no new file, or when the name
    // is held by a folder or by a file that may not be written, as opening
    // the page itself would have failed.
    bool Create(platform::File& file, std::string_view ansiName);

    // As Create, for a writer whose page is whole before its file is made
    // (the converter's EPS file): the hidden file is made in the folder as
    // written without a look at the name, and Place looks at the name only
    // when something holds it, with what Create would answer. A page
    // refused so is written first and then removed; Refuses tells a writer
    // beforehand where it must. Two calls less a page where the name is new.
    bool CreateNameLookedAtLast(platform::File& file, std::string_view ansiName);

    // Whether Create would refuse ansiName as it stands now.
    bool Refuses(std::string_view ansiName);

    // Whether a page has been created and not yet placed or discarded.
    bool Pending() const { return !m_strTemp.empty() || m_nUnnamed >= 0; }

    // Gives the written page (its file already closed) the name ansiName;
    // an earlier file of that name is replaced in one step. True also when
    // no page is pending. False when the rename failed: the page is still
    // pending, to be placed under another name or discarded.
    bool Place(std::string_view ansiName);

    // Removes a page that is not to be kept (its file already closed).
    void Discard();

    // Hands the pending page's hidden file over: the Linux name of the
    // file, which the caller now owns (reads and removes); empty when no
    // page is pending. An unnamed page takes a hidden name for it; where
    // the folder takes none, it stays pending and the answer is empty.
    std::string Take();
    // Takes a file handed over by Take back as the pending page (its file
    // closed); a page pending meanwhile is removed.
    void Restore(std::string taken);

    // Forgets the folders found so far (a new run looks again, and clears
    // them again of what killed runs left).
    void ForgetFolders()
    {
        m_bFolderKnown = false;
        m_pSweep->Forget();
    }

private:
    // Keeps file's new unnamed page, made for the page file final (a Linux
    // name): false, file closed, where none can be made there.
    bool KeepUnnamed(platform::File& file, const std::string& final);
    // Gives the unnamed page a hidden name (m_strTemp): false where the
    // folder takes none.
    bool NameUnnamed();
    void CloseUnnamed();

    // The pending page's hidden file, or
    std::string m_strTemp;
    // its unnamed file's descriptor, and the page file it was made for.
    int m_nUnnamed = -1;
    std::string m_strUnnamedFor;
    // The name Create found free or a regular file: another name that the
    // page takes (a rename) is looked at when the page is placed.
    std::string m_strChecked;
    // The pending page was made by CreateNameLookedAtLast: its name is
    // looked at when it is placed.
    bool m_bNameLookedAtLast = false;
    bool m_bFolderKnown = false;
    std::string m_strFolderGiven;
    std::string m_strFolderOnDisk;
    COrphanSweep m_OwnSweep;
    COrphanSweep* m_pSweep;
};
