// What a run of orlath-run made in its EPS folder, recorded as it goes, so
// that a later run into the folder can take away exactly that when this
// run was killed (SIGKILL, a power cut) and could not take it away itself.
//
// Before the converter writes a page's EPS, the run appends one line to
// its record (".pages.PID.made" in the EPS folder): the inode that stood
// under the page's EPS name then (0 for none) and the name. The converter
// always gives a whole EPS its name by renaming a new file over the name,
// so a regular file that stands there afterwards with another inode is the
// run's; one with the inode noted -- an earlier run's EPS the run never
// reached, a page it refused (a link, a folder) -- is not. Removing then
// goes from the EPS folder down the name's folders without following a
// link, and removes regular files only.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orlathrun {

class MadeRecord {
public:
    MadeRecord() = default;
    ~MadeRecord();
    MadeRecord(const MadeRecord&) = delete;
    MadeRecord& operator=(const MadeRecord&) = delete;

    // The record of the run with process id pid in epsFolder.
    static std::filesystem::path FileOf(const std::filesystem::path& epsFolder, pid_t pid);
    // The process id in the name of a record (".pages.PID.made"), or 0.
    static pid_t RunOfName(const std::string& fileName);

    // Starts the record of this run (a new file). False when it cannot be
    // made; the run then converts nothing, as its EPS could not be taken
    // away after a kill.
    bool Start(const std::filesystem::path& file, std::string& why);

    // Notes what stands under the EPS name of a listed page now, before the
    // converter writes it. False when the line could not be written.
    bool Before(const std::filesystem::path& epsFolder, const std::string& name);

    // The run took away what it made, or ended normally: the record goes.
    void Drop();

    // Removes what the record file says its run made in epsFolder, then
    // the record; how many EPS files were removed.
    static int RemoveMade(const std::filesystem::path& record, const std::filesystem::path& epsFolder);

private:
    int m_fd = -1;
    std::filesystem::path m_file;
};

}  // namespace orlathrun
