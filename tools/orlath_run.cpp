// orlath-run: a command-line host of liborlath.so. It does what a host
// program does around a run -- folders, change rows, one run entry -- and
// tells the result and where the logs went. It is not part of the engine:
// it only calls the library's entries.
//
//   orlath-run [options] DEFINITION [DATAFILE]
//     --out DIR           work in DIR: page files, lists and logs go there
//     --home DIR          home folder of the definition (@HOME)
//     --table NAME        the host's font table (SetNewTbl): a comma-separated
//                         font list, read whatever its name, in place of the
//                         definition's FONTTBL; without --table the
//                         definition's own FONTTBL is read
//     --folders D,T,O,F,L,J   the six host folders (VuskSetFilePath)
//     --chg ITEM,KEY,VALUE    a change row (SetChgInfoStr); may repeat
//     --option X          option letter of the run (e, E, D)
//     --eps DIR           convert every page of the run's output-name list to
//                         DIR/<page>.eps through libvostrel.so, each while
//                         the run lays out the next; a run that does not end
//                         normally keeps none of them; the list is DIR/pages.lst
//                         (it takes the place of the definition's LISTFILE;
//                         while the run lasts it has a name of the run's own,
//                         so that runs into one folder each convert their own
//                         pages); a folder that takes no file stops the job
//                         before the run, and the hidden files of runs that
//                         were killed are removed with the EPS files those
//                         runs made (regular files they wrote under their
//                         pages' names; never a link, nothing through a
//                         linked folder). The published list names the
//                         pages in UTF-8, as their files are named.
//                         A run stopped by SIGTERM, SIGINT or SIGHUP ends as
//                         a failed one (its EPS removed, its list published)
//                         and then by the signal itself
//
// Paths are handed to the libraries in CP932 (ANSI), as they take them; a
// path that has no CP932 form is refused.
//
// A run ends normally when it returns 0, or 2: the record limit MAXREC
// ended it, every page it made is whole and listed.
//
// Exit status: 0 when the run ended normally (and every page was
// converted), 1 when it did not, 2 for a usage error or a path without a
// CP932 form, 3 when the EPS step could not start (its folder cannot be
// made or takes no file), a page was not converted (the EPS folder went
// away, among others) or the list could not be published, 4 when every
// page was converted but some without a placed file (named on standard
// error). A run stopped by a signal ends by that signal.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "eps_follow.h"
#include "eps_step.h"
#include "made_record.h"
#include "orlath.h"
#include "signal_end.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string out;
    std::string home;
    std::optional<std::string> table;
    std::string folders;
    std::string option;
    std::string eps;
    std::vector<std::string> changes;
    std::string definition;
    std::string data;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: orlath-run [--out DIR] [--home DIR] [--table NAME]\n"
                 "                  [--folders DEF,TMB,OUT,TBL,LOG,JIDORI] [--chg ITEM,KEY,VALUE]...\n"
                 "                  [--option X] [--eps DIR] DEFINITION [DATAFILE]\n");
}

bool ParseArgs(int argc, char** argv, Options& o)
{
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--out") { if (!value(o.out)) return false; }
        else if (a == "--home") { if (!value(o.home)) return false; }
        else if (a == "--table") { if (!value(o.table.emplace())) return false; }
        else if (a == "--folders") { if (!value(o.folders)) return false; }
        else if (a == "--option") { if (!value(o.option)) return false; }
        else if (a == "--eps") { if (!value(o.eps) || o.eps.empty()) return false; }
        else if (a == "--chg") {
            std::string row;
            if (!value(row)) return false;
            o.changes.push_back(row);
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            plain.push_back(a);
        }
    }
    if (plain.empty() || plain.size() > 2) return false;
    o.definition = plain[0];
    if (plain.size() > 1) o.data = plain[1];
    return true;
}

// Entries the host looks up by name, as a host of a component library
// does: a build of the engine without them still runs the job.
using SetFilePathFn = int (*)(const char*, const char*, const char*, const char*, const char*,
                              const char*);
using SetChgInfoStrFn = int (*)(const char*, const char*, const char*);
using ResetChgInfoFn = int (*)();

template <typename Fn>
Fn Entry(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

std::vector<std::string> Split(const std::string& text, char sep, size_t maxParts)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The result of a run that the record limit (MAXREC) ended.
const int kResultMaxRecord = 2;

// The name of the output-name list of a run with the EPS step, in the EPS
// folder, once the run and its step are done.
const char kEpsListName[] = "pages.lst";

// The list's name while the run writes it and the step reads it: the run's
// own, as another run may write into the same EPS folder meanwhile.
fs::path RunListFile(const fs::path& epsFolder, pid_t pid = ::getpid())
{
    return epsFolder / (".pages." + std::to_string(pid) + ".lst");
}

// The process id in the name of one of a run's hidden files in the EPS
// folder (".pages.PID.lst", its list; ".pages.PID.named", its list as
// published, while it is written), or 0 for any other name.
pid_t RunOfListName(const std::string& name)
{
    const std::string head = ".pages.";
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return 0;
    const std::size_t dot = name.find('.', head.size());
    if (dot == std::string::npos) return 0;
    const std::string tail = name.substr(dot);
    if (tail != ".lst" && tail != ".named") return 0;
    const std::string digits = name.substr(head.size(), dot - head.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// The published list while it is written, for a list that is not
// published as the engine wrote it.
fs::path NamedListFile(const fs::path& epsFolder, pid_t pid)
{
    return epsFolder / (".pages." + std::to_string(pid) + ".named");
}

// Removes from the EPS folder the hidden files of runs that no longer
// exist (killed while they laid out or converted) and the EPS files that
// such a run made, as its record tells; the files of a run that is still
// alive stay. Process ids tell them apart: the folder is not shared across
// machines or PID namespaces.
void RemoveListsOfEndedRuns(const fs::path& epsFolder)
{
    std::error_code ec;
    std::vector<pid_t> ended;
    for (const auto& entry : fs::directory_iterator(epsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = RunOfListName(name);
        if (pid == 0) pid = orlathrun::MadeRecord::RunOfName(name);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code regular;
        if (!entry.is_regular_file(regular) || entry.is_symlink(regular)) continue;
        if (std::find(ended.begin(), ended.end(), pid) == ended.end()) ended.push_back(pid);
    }
    for (const pid_t pid : ended) {
        const fs::path record = orlathrun::MadeRecord::FileOf(epsFolder, pid);
        std::error_code there;
        const int removed = fs::is_regular_file(fs::symlink_status(record, there))
                                ? orlathrun::MadeRecord::RemoveMade(record, epsFolder)
                                : 0;
        std::error_code gone;
        fs::remove(RunListFile(epsFolder, pid), gone);
        fs::remove(NamedListFile(epsFolder, pid), gone);
        std::fprintf(stderr, "orlath-run: run %d into %s was killed: %d EPS files of its pages removed\n",
                     static_cast<int>(pid), epsFolder.c_str(), removed);
    }
}

// Whether files can be written in the EPS folder: a folder that is read
// only or full would take no list and no EPS, and the run would be made for
// nothing. Tried with the run's own list name, which is gone again after.
bool FolderTakesFiles(const fs::path& runList, std::string& why)
{
    const int fd = ::open(runList.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A local file system tells a full disk at the write; one that holds
    // writes back (a network one) tells it when the file is closed. Either
    // answer is enough, without forcing the file to the disk.
    bool written = ::write(fd, "\n", 1) == 1;
    int err = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) why = std::strerror(err);
    ::unlink(runList.c_str());
    return written;
}

// Whether the engine's list names only pages whose names are the same in
// CP932 and here (ASCII, no folder part written with '\\').
bool ListNamesAsFiles(const fs::path& runList)
{
    std::ifstream in(runList, std::ios::binary);
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(chunk[i]);
            if (c >= 0x80 || c == '\\') return false;
        }
        if (!in) break;
    }
    return true;
}

// Writes the list as it is published: each page named as its files are
// named on this system (UTF-8, a folder part with '/'), the line ends as
// the engine wrote them. False, with the reason, when it cannot.
bool WriteNamedList(const fs::path& runList, const fs::path& named, std::string& why)
{
    std::ifstream in(runList, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    const int fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::string out, line;
    bool written = true;
    auto flush = [&] {
        std::size_t done = 0;
        while (written && done < out.size()) {
            const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                written = false;
                why = std::strerror(errno);
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        out.clear();
    };
    while (std::getline(in, line)) {
        const bool ended = !in.eof();
        std::string end = ended ? "\n" : "";
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            end.insert(0, "\r");
        }
        out += orlathrun::ListedName(line);
        out += end;
        if (out.size() >= 65536) flush();
    }
    flush();
    if (::close(fd) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (!written) ::unlink(named.c_str());
    return written;
}

// Gives the run's list its published name, replacing an earlier run's list
// (which goes also when this run wrote no page, and so no list). False,
// with a line saying where the list stays (or that it went with its
// folder), when it cannot.
bool PublishList(const fs::path& runList, const fs::path& epsFolder, orlathrun::EpsFollow& follow)
{
    const fs::path published = epsFolder / kEpsListName;
    const std::string where = follow.ListWhereNow();
    if (follow.FolderGone()) {
        const std::string deleted = " (deleted)";
        const bool removed =
            where.size() >= deleted.size() && where.compare(where.size() - deleted.size(), deleted.size(), deleted) == 0;
        std::fprintf(stderr, "orlath-run: the list of the run's pages is not published as %s: the EPS folder is gone; %s\n",
                     published.c_str(),
                     where.empty() ? "the run listed no page"
                     : removed     ? "the list was removed with the folder"
                                   : ("the list stays as " + where).c_str());
        return false;
    }
    std::error_code ec;
    if (fs::exists(runList, ec)) {
        // The engine lists its pages in CP932; the published list names
        // them as their files are named here.
        if (!ListNamesAsFiles(runList)) {
            const fs::path named = NamedListFile(epsFolder, ::getpid());
            std::string why;
            if (!WriteNamedList(runList, named, why)) {
                std::fprintf(stderr, "orlath-run: the list of the run's pages cannot be published as %s: %s; it stays as %s\n",
                             published.c_str(), why.c_str(), runList.c_str());
                return false;
            }
            fs::rename(named, published, ec);
            if (!ec) {
                fs::remove(runList, ec);
                return true;
            }
            std::error_code gone;
            fs::remove(named, gone);
        } else {
            fs::rename(runList, published, ec);
        }
        if (!ec) return true;
        std::fprintf(stderr, "orlath-run: the list of the run's pages cannot be published as %s: %s; it stays as %s\n",
                     published.c_str(), ec.message().c_str(), runList.c_str());
        return false;
    }
    if (fs::remove(published, ec) || !ec) return true;
    std::fprintf(stderr, "orlath-run: the run listed no page, but the earlier list %s cannot be removed: %s\n",
                 published.c_str(), ec.message().c_str());
    return false;
}

// Whether the run's output-name list can be named in a definition line (a
// quoted value on a line of its own), as NameListFile names it.
bool ListFileNameable(const fs::path& list)
{
    const std::string text = list.string();
    if (text.find_first_of("\"\r\n") == std::string::npos) return true;
    std::fprintf(stderr, "orlath-run: the EPS folder cannot be named in a definition: %s\n", text.c_str());
    return false;
}

// Names the run's output-name list through a definition line that the
// engine reads after the definition (an ADDITEM row of the change
// information): the host then knows which pages the run wrote, whatever the
// definition names.
bool NameListFile(const fs::path& list)
{
    auto setChg = Entry<SetChgInfoStrFn>("SetChgInfoStr");
    if (!setChg) {
        std::fprintf(stderr, "orlath-run: this engine has no SetChgInfoStr; no EPS step\n");
        return false;
    }
    const std::string text = list.string();
    const std::string lines = "<HEADER\r\nLISTFILE=\"" + text + "\"\r\n>";
    if (setChg("orlath-run", "ADDITEM", lines.c_str()) != 0) {
        std::fprintf(stderr, "orlath-run: the output-name list could not be named\n");
        return false;
    }
    return true;
}

std::string Absolute(const std::string& path)
{
    return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv)
{
    // A reader of the host's output that goes away (a pipe closed early)
    // must not end the run half way, its EPS among an earlier run's and
    // its list unpublished: writes to it fail instead, and the run ends as
    // it would have.
    ::signal(SIGPIPE, SIG_IGN);
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    // Paths are taken before the host moves into its output folder.
    std::string definition = Absolute(o.definition);
    std::string data = Absolute(o.data);
    std::string home = o.home.empty() ? std::string() : Absolute(o.home);
    if (!home.empty() && home.back() != '/') home += '/';
    const std::string table = o.table ? Absolute(*o.table) : std::string();
    const std::string epsFolder = Absolute(o.eps);
    const std::string outFolder = o.out.empty() ? fs::current_path().string() : Absolute(o.out);

    // Every name is tried before anything is made: a run refused for a
    // name leaves no folder behind.
    std::vector<std::string> f = Split(o.folders, ',', 6);
    f.resize(6);
    // The libraries take their paths in CP932 (ANSI), as a Windows host
    // hands them over; this host holds them in UTF-8.
    std::vector<std::string> ansiFolders(6);
    for (size_t i = 0; i < f.size(); ++i) {
        if (!orlathrun::AnsiPathFor(f[i], ansiFolders[i], "the folder")) return 2;
    }
    std::string ansiDefinition, ansiData, ansiHome, ansiTable;
    if (!orlathrun::AnsiPathFor(definition, ansiDefinition, "the definition") ||
        !orlathrun::AnsiPathFor(data, ansiData, "the data file") ||
        !orlathrun::AnsiPathFor(home, ansiHome, "the home folder") ||
        !orlathrun::AnsiPathFor(table, ansiTable, "the font table")) {
        return 2;
    }
    // Page files lie in the output folder of --folders (taken from the
    // working folder, --out), else in the working folder; the converter is
    // given absolute paths.
    const fs::path pageFolderNamed =
        f[2].empty() ? fs::path(outFolder) : (fs::path(outFolder) / f[2]).lexically_normal();
    const fs::path listFile = epsFolder.empty() ? fs::path() : RunListFile(epsFolder);
    orlathrun::EpsStep epsStep;
    if (!epsFolder.empty()) {
        // The converter is given these folders' files while the run goes
        // on, and the engine the list's name in a definition line: a folder
        // that cannot be named so stops the job before the run.
        std::string ansi;
        if (!orlathrun::AnsiPathFor(epsFolder, ansi, "the EPS folder") ||
            !orlathrun::AnsiPathFor(pageFolderNamed.string(), ansi, "the folder of the page files")) {
            return 2;
        }
        if (!ListFileNameable(listFile)) return 3;
        // The converter is loaded before the run, so that a long run is not
        // made for nothing.
        std::string error;
        if (!epsStep.Load(error)) {
            std::fprintf(stderr, "orlath-run: %s\n", error.c_str());
            return 3;
        }
        std::error_code ec;
        fs::create_directories(epsFolder, ec);
        if (!fs::is_directory(epsFolder)) {
            std::fprintf(stderr, "orlath-run: cannot make the EPS folder %s\n", epsFolder.c_str());
            return 3;
        }
    }
    if (!o.out.empty()) {
        std::error_code ec;
        fs::create_directories(o.out, ec);
        if (chdir(o.out.c_str()) != 0) {
            std::fprintf(stderr, "orlath-run: cannot work in %s\n", o.out.c_str());
            return 1;
        }
    }

    if (!o.folders.empty()) {
        auto setFilePath = Entry<SetFilePathFn>("VuskSetFilePath");
        if (!setFilePath) {
            std::fprintf(stderr, "orlath-run: this engine has no VuskSetFilePath; folders not set\n");
        } else {
            setFilePath(ansiFolders[0].c_str(), ansiFolders[1].c_str(), ansiFolders[2].c_str(),
                        ansiFolders[3].c_str(), ansiFolders[4].c_str(), ansiFolders[5].c_str());
        }
    }
    // The page folder as the working folder names it now.
    const fs::path pageFolder = f[2].empty() ? fs::current_path() : fs::absolute(f[2]);
    if (!epsFolder.empty()) {
        std::string ansi;
        if (!orlathrun::AnsiPathFor(pageFolder.string(), ansi, "the folder of the page files")) return 2;
    }
    orlathrun::MadeRecord made;
    if (!listFile.empty()) {
        std::string why;
        if (!FolderTakesFiles(listFile, why)) {
            std::fprintf(stderr, "orlath-run: cannot write in the EPS folder %s: %s\n", epsFolder.c_str(),
                         why.c_str());
            return 3;
        }
        if (!NameListFile(listFile)) return 3;
        // Once a run, before its own list is written.
        RemoveListsOfEndedRuns(epsFolder);
        // What the run converts is recorded as it goes, for a later run to
        // take away should this one be killed.
        if (!made.Start(orlathrun::MadeRecord::FileOf(epsFolder, ::getpid()), why)) {
            std::fprintf(stderr, "orlath-run: cannot write in the EPS folder %s: %s\n", epsFolder.c_str(),
                         why.c_str());
            return 3;
        }
        epsStep.RecordInto(&made);
    }
    if (!o.changes.empty()) {
        auto setChg = Entry<SetChgInfoStrFn>("SetChgInfoStr");
        if (!setChg) {
            std::fprintf(stderr, "orlath-run: this engine has no SetChgInfoStr; change rows not set\n");
        } else {
            for (const std::string& row : o.changes) {
                std::vector<std::string> p = Split(row, ',', 3);
                p.resize(3);
                if (setChg(p[0].c_str(), p[1].c_str(), p[2].c_str()) != 0) {
                    std::fprintf(stderr, "orlath-run: change row not taken: %s\n", row.c_str());
                }
            }
        }
    }

    // The pages are converted as the run lists them; a signal that stops
    // the job ends the run as a failed one.
    std::optional<orlathrun::SignalEnd> signalEnd;
    std::optional<orlathrun::EpsFollow> follow;
    if (!listFile.empty()) {
        signalEnd.emplace();
        follow.emplace(epsStep, listFile, pageFolder, epsFolder);
        signalEnd->Watch([&](int signal) {
            std::fflush(stdout);
            std::fprintf(stderr, "orlath-run: stopped by %s: the run ends as a failed one, and keeps no EPS\n",
                         orlathrun::SignalEnd::NameOf(signal));
            follow->Abandon();
            made.Drop();
            PublishList(listFile, epsFolder, *follow);
            std::fflush(stderr);
        });
        follow->Start();
    }

    std::vector<char> def(ansiDefinition.begin(), ansiDefinition.end());
    def.push_back('\0');
    std::vector<char> dat(ansiData.begin(), ansiData.end());
    dat.push_back('\0');
    std::vector<char> opt(o.option.begin(), o.option.end());
    opt.push_back('\0');
    // A host table takes the place of the definition's FONTTBL; without one
    // the run is made as OrlathMain4 makes it but for the table, so that the
    // definition's own table is read.
    std::vector<char> homeArg(ansiHome.begin(), ansiHome.end());
    homeArg.push_back('\0');
    int result;
    if (o.table) {
        result = OrlathMain4(def.data(), dat.data(), opt.data(), 0, nullptr,
                             ansiHome.empty() ? nullptr : ansiHome.c_str(), ansiTable.c_str());
    } else {
        char empty[] = "";
        char* args[] = {empty, def.data(), dat.data(), opt.data()};
        result = ProcessMain(4, args, ansiHome.empty() ? nullptr : homeArg.data(), 0);
    }

    if (!o.changes.empty() || !listFile.empty()) {
        if (auto resetChg = Entry<ResetChgInfoFn>("ResetChgInfo")) resetChg();
    }

    std::printf("result: %d\n", result);
    fs::path where = fs::current_path();
    for (const char* log : {"ERR_u.LOG", "DATACHK_u.LOG", "ENVCHK.LOG"}) {
        if (fs::exists(where / log)) std::printf("log: %s\n", (where / log).c_str());
    }
    std::fflush(stdout);
    const bool normalEnd = result == 0 || result == kResultMaxRecord;
    if (listFile.empty()) return normalEnd ? 0 : 1;
    if (!normalEnd) {
        signalEnd->TakeEnd();
        follow->Abandon();
        made.Drop();
        PublishList(listFile, epsFolder, *follow);
        return 1;
    }

    const orlathrun::EpsFollow::Tally tally = follow->Finish();
    signalEnd->TakeEnd();
    made.Drop();
    const bool published = PublishList(listFile, epsFolder, *follow);
    std::printf("eps: %d pages converted into %s\n", tally.converted, epsFolder.c_str());
    if (tally.without != 0) std::printf("eps: %d pages converted without a placed file\n", tally.without);
    if (tally.notConverted != 0) std::printf("eps: %d pages not converted\n", tally.notConverted);
    if (tally.notConverted != 0 || !published) return 3;
    return tally.without == 0 ? 0 : 4;
}
