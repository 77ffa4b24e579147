// The EPS step of orlath-run: every page of the run's output-name list is
// converted into an EPS file by libvostrel.so. The converter exports the
// same names as liborlath.so, so it is loaded apart (RTLD_LOCAL) and its
// entries are taken from its own handle.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace orlathrun {

class MadeRecord;

// The CP932 (ANSI) form of a UTF-8 path of this host, which the libraries'
// entries take; false, with a message on standard error naming what and the
// path, when it has none.
bool AnsiPathFor(const std::string& path, std::string& ansi, const char* what);

// The page name of a line of the output-name list, as a name of this
// system (UTF-8): the engine lists its page names in CP932 (ANSI), and the
// line is read as the engine names the page file -- blanks around removed,
// the code page converted, then a folder part ("folder\\name") written
// with '/' (a CP932 trail byte 0x5C, as in "表", is part of its character).
// Empty for a line that names no page.
std::string ListedName(const std::string& line);

// Whether a listed name stays inside its folder: page names can come from
// record data, and an EPS file must not land outside the EPS folder.
bool StaysInside(const std::string& name);

// What became of a page given to the converter.
enum class Converted {
    kNo,
    kYes,
    // The EPS is complete but a placed file is left out of it (or the
    // page's body ended early): the converter answered 1.
    kWithout,
};

// What a page file was when it was looked at: a page placed anew under the
// same name (a new file renamed over the old) has a stamp of its own.
struct PageStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // ns
    std::int64_t changed = 0;   // ns
    bool operator==(const PageStamp&) const = default;
};

class EpsStep {
public:
    EpsStep() = default;
    ~EpsStep();
    EpsStep(const EpsStep&) = delete;
    EpsStep& operator=(const EpsStep&) = delete;

    // Loads the converter from folder (by default the folder of this
    // program; else from the library path) and points it at the macro
    // files and the font table installed beside it. False, with the reason
    // in error, when it cannot.
    bool Load(std::string& error, const std::filesystem::path& folder = {});

    // Converts the page file of a listed name (ListedName: without its
    // extension, as the engine lists it), found in pageFolder, into
    // epsFolder/<name>.eps; both folders absolute. The folders of a name
    // with a folder part are made inside epsFolder; epsFolder itself never
    // is. stamp receives what the page file was just before the converter
    // read it. message receives what to tell on standard error: why a page
    // was not converted, or, for kWithout, a warning naming the placed
    // files left out (from the converter's log, vostrel_u.log in the
    // current folder) and the log.
    Converted ConvertPage(const std::string& name, const std::filesystem::path& pageFolder,
                          const std::filesystem::path& epsFolder, PageStamp& stamp, std::string& message);

    // Notes in record what stands under each page's EPS name before the
    // page is converted (none: nothing is noted); a page whose note cannot
    // be written is not converted.
    void RecordInto(MadeRecord* record) { m_pRecord = record; }

    // What the page file of a listed name is now (nothing for a name that
    // leaves its folder, as ConvertPage gives).
    static PageStamp StampOfPage(const std::string& name, const std::filesystem::path& pageFolder);
    // The EPS file of a listed name.
    static std::filesystem::path EpsFileOf(const std::filesystem::path& epsFolder, const std::string& name);

private:
    using MidToEps2Fn = short (*)(const char*, const char*, const char*, int, const char*,
                                  const char*, const char*);

    void* m_lib = nullptr;
    MadeRecord* m_pRecord = nullptr;
    MidToEps2Fn m_midToEps2 = nullptr;
    std::string m_fontTable;
    // The EPS folder a page was converted into last and its CP932 form with
    // a separator (the converter's home folder): the same for every page
    // of a run.
    std::string m_homeOf;
    std::string m_home;
    // The converter's log, in the working folder of the first page
    // converted.
    std::filesystem::path m_log;
    // Where the log's lines of the next page that leaves a placed file out
    // begin: its size before the first page, and after each page the
    // converter did not answer 0 (only such a page logs the files it left
    // out; what the others log names no placed file). -1: not known yet.
    std::intmax_t m_nLogFrom = -1;
};

}  // namespace orlathrun
