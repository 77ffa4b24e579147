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
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "eps_step.h"
#include "list_follower.h"

namespace orlathrun {

class EpsFollow {
public:
    // Folders absolute; step loaded.
    EpsFollow(EpsStep& step, std::filesystem::path list, std::filesystem::path pageFolder,
              std::filesystem::path epsFolder);
    // A follow not finished is abandoned.
    ~EpsFollow();
    EpsFollow(const EpsFollow&) = delete;
    EpsFollow& operator=(const EpsFollow&) = delete;

    // Starts following the list (before the run).
    void Start();

    // The run ended normally: the rest of the list is converted, and the
    // pages replaced after their conversion again. The pages that were not
    // converted are told on standard error, in list order. Returns the
    // number of listed pages not converted; converted receives the number
    // of EPS files written.
    int Finish(int& converted);

    // The run failed: the thread stops after the page in hand, and every
    // EPS file it wrote is removed (a failed run leaves no EPS).
    void Abandon();

private:
    struct Page {
        bool known = true;  // false: its record was lost
        bool converted = false;
        PageStamp stamp;  // of the file converted; none for a name refused
    };

    void Follow();
    void Convert(const std::string& name, std::size_t index, Page& page);
    // Calls each (index, name, page) for the pages the thread took, in list
    // order, with the record kept of each.
    template <class Each>
    void ForEachPage(Each each);

    EpsStep& m_Step;
    std::filesystem::path m_List;
    std::filesystem::path m_PageFolder;
    std::filesystem::path m_EpsFolder;
    ListFollower m_Follower;
    std::thread m_Thread;
    std::atomic<bool> m_bStop{false};
    // Written by the thread only, read after it is joined: the pages'
    // records (null, or false, when they cannot be kept) and their number.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_Records;
    bool m_bRecordsKept = true;
    std::size_t m_nPages = 0;
    std::vector<std::pair<std::size_t, std::string>> m_Messages;
};

}  // namespace orlathrun
