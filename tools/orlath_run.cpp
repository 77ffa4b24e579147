// orlath-run: a command-line host of liborlath.so. It does what a host
// program does around a run -- folders, change rows, one run entry -- and
// tells the result and where the logs went. It is not part of the engine:
// it only calls the library's entries.
//
//   orlath-run [options] DEFINITION [DATAFILE]
//     --out DIR           work in DIR: page files, lists and logs go there
//     --home DIR          home folder of the definition (@HOME)
//     --table NAME        font table set (SetNewTbl)
//     --folders D,T,O,F,L,J   the six host folders (VuskSetFilePath)
//     --chg ITEM,KEY,VALUE    a change row (SetChgInfoStr); may repeat
//     --option X          option letter of the run (e, E, D)
//
// Exit status: 0 when the run returned 0, 1 otherwise, 2 for a usage error.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orlath.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string out;
    std::string home;
    std::string table;
    std::string folders;
    std::string option;
    std::vector<std::string> changes;
    std::string definition;
    std::string data;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: orlath-run [--out DIR] [--home DIR] [--table NAME]\n"
                 "                  [--folders DEF,TMB,OUT,TBL,LOG,JIDORI] [--chg ITEM,KEY,VALUE]...\n"
                 "                  [--option X] DEFINITION [DATAFILE]\n");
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
        else if (a == "--table") { if (!value(o.table)) return false; }
        else if (a == "--folders") { if (!value(o.folders)) return false; }
        else if (a == "--option") { if (!value(o.option)) return false; }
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

std::string Absolute(const std::string& path)
{
    return path.empty() ? path : fs::absolute(path).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    // Paths are taken before the host moves into its output folder.
    std::string definition = Absolute(o.definition);
    std::string data = Absolute(o.data);
    std::string home = o.home.empty() ? std::string() : Absolute(o.home) + "/";
    if (!o.out.empty()) {
        std::error_code ec;
        fs::create_directories(o.out, ec);
        if (chdir(o.out.c_str()) != 0) {
            std::fprintf(stderr, "orlath-run: cannot work in %s\n", o.out.c_str());
            return 1;
        }
    }

    if (!o.folders.empty()) {
        std::vector<std::string> f = Split(o.folders, ',', 6);
        f.resize(6);
        auto setFilePath = Entry<SetFilePathFn>("VuskSetFilePath");
        if (!setFilePath) {
            std::fprintf(stderr, "orlath-run: this engine has no VuskSetFilePath; folders not set\n");
        } else {
            setFilePath(f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(),
                        f[5].c_str());
        }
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

    std::vector<char> def(definition.begin(), definition.end());
    def.push_back('\0');
    std::vector<char> dat(data.begin(), data.end());
    dat.push_back('\0');
    std::vector<char> opt(o.option.begin(), o.option.end());
    opt.push_back('\0');
    int result = OrlathMain4(def.data(), dat.data(), opt.data(), 0, nullptr,
                             home.empty() ? nullptr : home.c_str(), o.table.c_str());

    if (!o.changes.empty()) {
        if (auto resetChg = Entry<ResetChgInfoFn>("ResetChgInfo")) resetChg();
    }

    std::printf("result: %d\n", result);
    fs::path where = fs::current_path();
    for (const char* log : {"ERR_u.LOG", "DATACHK_u.LOG", "ENVCHK.LOG"}) {
        if (fs::exists(where / log)) std::printf("log: %s\n", (where / log).c_str());
    }
    return result == 0 ? 0 : 1;
}
