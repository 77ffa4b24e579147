// The EPS step of orlath-run alongside the run: a thread of its own follows
// the run's output-name list as the engine writes it and converts each page
// while the engine lays out the next. The libraries hold no state in
// common (each has its own copy of the platform layer, and neither changes
// the working folder, the locale, the environment or signal handling), and
// every path the converter is given is absolute.
//
// The list only ever grows, and a page is listed once it stands whole
// under its name; but a later page can take the name again (a name from the
// record data under ERRMODE 1000, a head value) and replace the file. Each
// page's file is therefore stamped when it is converted, and once the run
// has ended every page whose file is not the one converted is converted
// again (or, gone, reported as not converted, its EPS removed): the EPS
// files are those a conversion after the run would make. The stamps go to
// an unnamed temporary file, one record a page in list order, read back in
// that order after the run: memory stays flat however many pages a run
// makes. A page whose record is lost (no temporary file, a full disk) is
// converted again after the run.
//
// The EPS folder is the one there when the step began: a folder moved away
// or removed while the run goes on is told once and never made again, and
// no page is converted after it went. A folder that stops taking files
// (made read only, full) is told once, beside each page's failure.
//
// A follow can be abandoned from another thread (a signal that ends the
// run) while the step converts or the run's end is converting the rest:
// the page in hand is finished first, and no page is converted after.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "eps_step.h"
#include "list_follower.h"

namespace orlathrun {

class EpsFollow {
public:
    // Folders absolute; step loaded; the EPS folder there.
    EpsFollow(EpsStep& step, std::filesystem::path list, std::filesystem::path pageFolder,
              std::filesystem::path epsFolder);
    // A follow not finished is abandoned.
    ~EpsFollow();
    EpsFollow(const EpsFollow&) = delete;
    EpsFollow& operator=(const EpsFollow&) = delete;

    // Starts following the list (before the run).
    void Start();

    struct Tally {
        int converted = 0;          // EPS files written, whole
        int without = 0;            // of them, pages converted without a placed file
        int notConverted = 0;       // listed pages without an EPS
    };

    // The run ended normally: the rest of the list is converted, and the
    // pages replaced after their conversion again. What was told of the
    // pages (not converted, converted without a placed file) is written on
    // standard error, in list order.
    Tally Finish();

    // The run failed: the step stops after the page in hand, and every EPS
    // file it wrote is removed (a failed run leaves no EPS). Any thread;
    // once.
    void Abandon();

    // Whether the EPS folder is no longer the one the step began with
    // (moved away or removed); looked at anew.
    bool FolderGone();

    // Where the run's list is now, as the open list tells (a path, ending
    // in " (deleted)" when it was removed); empty when the run made none.
    std::string ListWhereNow() const { return m_Follower.WhereNow(); }

private:
    struct Page {
        bool known = true;  // false: its record was lost
        Converted converted = Converted::kNo;
        PageStamp stamp;  // of the file converted; none for a name refused
    };

    void Follow();
    void Convert(const std::string& name, std::size_t index, Page& page);
    // Whether pages can still be converted into the EPS folder; tells once
    // when the folder went away, or takes no files.
    bool FolderUsable();
    // Calls each (index, name, page) for the pages the thread took, in list
    // order, with the record kept of each, while each answers true. With
    // lockEach, each page is taken under the lock, and none once the follow
    // is abandoned.
    template <class Each>
    void ForEachPage(bool lockEach, Each each);

    EpsStep& m_Step;
    std::filesystem::path m_List;
    std::filesystem::path m_PageFolder;
    std::filesystem::path m_EpsFolder;
    dev_t m_nFolderDevice = 0;
    ino_t m_nFolderInode = 0;
    ListFollower m_Follower;
    std::thread m_Thread;
    // Held while a page is converted and its record written, and by
    // Abandon: everything below is kept under it.
    std::mutex m_Mutex;
    std::atomic<bool> m_bStop{false};
    bool m_bAbandoned = false;
    bool m_bFolderGone = false;
    bool m_bFolderRefusesTold = false;
    // The pages' records (null, or false, when they cannot be kept) and
    // their number.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_Records;
    bool m_bRecordsKept = true;
    std::size_t m_nPages = 0;
    std::vector<std::pair<std::size_t, std::string>> m_Messages;
};

}  // namespace orlathrun
