// ulvane-run: a small host of libulvane.so, the imposition job driver. It
// does what a host program does around a job -- folders, one job entry --
// and tells the result and where the job log went. It is not part of the
// driver: it only calls the library's entries.
//
//   ulvane-run [options] HOME JOBDATA
//     --eps FILE        an EPS job (type 0): the imposed sheet converted to
//                       FILE through libvostrel.so
//     --tp N            the job type (default 0 with --eps, else 1: a print
//                       job, whose sheet HOME/UTF/PageUp.utf is left for
//                       printing)
//     --title TEXT      the EPS title (default: the EPS file's name)
//     --table NAME      the font table the engine and the converter measure
//                       with (tblName)
//     --folders A1,A2,A3,A4,A5,A6,A7,A8   the eight folders of
//                       UlvaneSetFilePath (pattern, crop marks, EPS.TXT,
//                       definitions and converter macros, output, tables,
//                       logs, jidori); without it the job works below HOME
//
// The job runs in the current folder: ulvane_u.log and the engine's logs go
// there, and the definitions the job data names are opened from there. The
// converter finds its macro files in the folder of libvostrel.so, and
// converts the sheet with EPSFONT.TBL of its PITCH folder, unless --folders
// names other folders (its sixth for the table) or --table the job's table.
//
// Paths are handed to the library in CP932 (ANSI), as it takes them; a path
// that has no CP932 form is refused.
//
// Exit status: 0 when the job answered 0, 1 when it answered an error
// (printed, with the job log's name), 2 for a usage error or a path
// without a CP932 form.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage_path.h"
#include "ulvane.h"
#include "vostrel.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string eps;
    std::string tp;
    std::string title;
    std::string table;
    std::string folders;
    std::string home;
    std::string data;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: ulvane-run [--eps FILE] [--tp N] [--title TEXT] [--table NAME]\n"
                 "                  [--folders A1,A2,A3,A4,A5,A6,A7,A8] HOME JOBDATA\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--eps") {
            if (!value(o.eps) || o.eps.empty()) return false;
        } else if (a == "--tp") {
            if (!value(o.tp) || o.tp.empty()) return false;
        } else if (a == "--title") {
            if (!value(o.title)) return false;
        } else if (a == "--table") {
            if (!value(o.table)) return false;
        } else if (a == "--folders") {
            if (!value(o.folders)) return false;
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() != 2) return false;
    o.home = plain[0];
    o.data = plain[1];
    return true;
}

bool Ansi(const std::string& utf8, std::string& ansi, const char* what) {
    if (platform::Utf8PathToAnsi(utf8, ansi)) return true;
    std::fprintf(stderr, "ulvane-run: %s has no CP932 form: %s\n", what, utf8.c_str());
    return false;
}

// The folder of the loaded library that holds address, with a trailing '/'.
std::string LibraryFolder(void* address) {
    Dl_info info = {};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return fs::absolute(info.dli_fname).parent_path().string() + "/";
}

// Whether the job log could not be written in the working folder (the
// driver then told its lines on standard error), and the system's reason.
bool LogNotWritten(const std::string& log, std::string& why) {
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(log, ec));
    const std::string what = there ? log : fs::path(log).parent_path().string();
    if (::access(what.c_str(), W_OK) == 0) return false;
    why = std::strerror(errno);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    char* end = nullptr;
    const long tp = o.tp.empty() ? (o.eps.empty() ? 1 : 0) : std::strtol(o.tp.c_str(), &end, 10);
    if (!o.tp.empty() && (*end != '\0' || tp < 0 || tp > 9)) {
        Usage();
        return 2;
    }

    // The converter's macro files and font table, beside the converter.
    const std::string converter = LibraryFolder(reinterpret_cast<void*>(&EpsSetFilePath));
    std::string macros, pitch;
    if (!Ansi(converter, macros, "the converter's folder") ||
        !Ansi(converter + "PITCH/", pitch, "the converter's folder"))
        return 2;
    EpsSetFilePath(macros.c_str(), pitch.c_str());
    std::string tableFolder = converter + "PITCH/";

    if (!o.folders.empty()) {
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t comma; (comma = o.folders.find(',', start)) != std::string::npos; start = comma + 1)
            f.push_back(o.folders.substr(start, comma - start));
        f.push_back(o.folders.substr(start));
        if (f.size() != 8) {
            Usage();
            return 2;
        }
        std::vector<std::string> a(8);
        for (size_t i = 0; i < 8; ++i)
            if (!Ansi(f[i], a[i], "a folder")) return 2;
        UlvaneSetFilePath(a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str(), a[4].c_str(), a[5].c_str(),
                          a[6].c_str(), a[7].c_str());
        tableFolder = f[5].empty() || f[5].back() == '/' ? f[5] : f[5] + "/";
    }
    // The converter's table is named to the converter itself: a job without
    // --table hands it no table name, and the sheet is converted with this
    // one.
    std::string fontTable;
    if (!Ansi(tableFolder + "EPSFONT.TBL", fontTable, "the converter's font table")) return 2;
    SetEnvPath(nullptr, fontTable.c_str());

    std::string home, data, eps, table;
    if (!Ansi(o.home, home, "the home folder") || !Ansi(o.data, data, "the job data") ||
        !Ansi(o.eps, eps, "the EPS file") || !Ansi(o.table, table, "the font table"))
        return 2;
    // The title is text of the EPS file, in the code page of its texts.
    std::string title;
    if (!Ansi(o.title, title, "the title")) return 2;

    const int r = UlvaneVusk(data.c_str(), static_cast<int>(tp), nullptr, home.c_str(), table.c_str(), eps.c_str(),
                             title.c_str());
    const std::string log = (fs::current_path() / "ulvane_u.log").string();
    if (r != 0) {
        std::string why;
        if (LogNotWritten(log, why))
            std::printf("ulvane-run: the job answered %d; its log %s could not be written (%s): its lines are on "
                        "standard error\n",
                        r, log.c_str(), why.c_str());
        else
            std::printf("ulvane-run: the job answered %d; its log: %s\n", r, log.c_str());
        return 1;
    }
    if (!o.eps.empty()) std::printf("ulvane-run: the job answered 0; the sheet in EPS: %s\n", o.eps.c_str());
    else std::printf("ulvane-run: the job answered 0; the sheet: PageUp.utf in %s\n",
                     o.folders.empty() ? (fs::path(o.home) / "UTF").c_str() : "the output folder");
    std::printf("ulvane-run: its log: %s\n", log.c_str());
    return 0;
}
