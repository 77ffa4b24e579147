#include "eps_step.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

#include "made_record.h"
#include "platform/codepage.h"
#include "platform/codepage_path.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace orlathrun {

namespace {

const char kConverter[] = "libvostrel.so";
// EpsSetFilePath(const char*, const char*) under its C++ name.
const char kEpsSetFilePath[] = "_Z14EpsSetFilePathPKcS0_";

fs::path ProgramFolder()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<size_t>(n))).parent_path();
}

// The folder of the loaded library that holds address.
fs::path LibraryFolder(void* address)
{
    Dl_info info = {};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return {};
    return fs::absolute(info.dli_fname).parent_path();
}

// The message of a path that has no CP932 form.
std::string NoAnsiForm(const char* what, const std::string& path)
{
    return std::string("orlath-run: ") + what + " " + path +
           " has no CP932 (ANSI) form; the libraries take only CP932 paths";
}

// What is known of a file after stat().
PageStamp StampOf(const struct stat& st)
{
    PageStamp stamp;
    stamp.present = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return stamp;
}

// folder/name with the extension ext, as fs::path's "/" and "+=" join them
// for a name that stays inside (relative, no root name), in one string:
// a run joins it for every page, twice.
std::string JoinedPath(const fs::path& folder, const std::string& name, const char* ext)
{
    const std::string& base = folder.native();
    std::string joined;
    joined.reserve(base.size() + name.size() + 8);
    joined = base;
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    joined += ext;
    return joined;
}

// The page file of a listed name: the list drops the extension, which is
// ".utf" (".UTF" for a page renamed after a head value) or, for another
// OUTFILE form, the one file of that name in the folder. stamp receives
// what the file is now.
std::string PageFileOf(const fs::path& folder, const std::string& name, PageStamp& stamp)
{
    stamp = PageStamp();
    struct stat st;
    for (const char* ext : {".utf", ".UTF"}) {
        std::string p = JoinedPath(folder, name, ext);
        if (::stat(p.c_str(), &st) == 0) {
            stamp = StampOf(st);
            return p;
        }
    }
    std::error_code ec;
    const fs::path listed(name);
    const fs::path dir = (folder / listed).parent_path();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().stem() == listed.filename() &&
            entry.path().extension() != ".eps") {
            if (::stat(entry.path().c_str(), &st) == 0) stamp = StampOf(st);
            return entry.path().native();
        }
    }
    return JoinedPath(folder, name, ".utf");  // missing: the converter reports it
}

// The converter's answer for a page whose EPS is complete but for a
// placed file left out of it (or a body that ended early); it logs each
// placed file left out in its log, in the current folder.
const short kConvertedWithout = 1;
const char kConverterLog[] = "vostrel_u.log";

std::uintmax_t SizeOf(const fs::path& file)
{
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// Makes the folders from inside (a folder below epsFolder) up to
// epsFolder, one by one; epsFolder itself is never made, so a folder that
// went away is not made again in silence. What cannot be made, the
// converter reports.
void MakeFoldersInside(const fs::path& epsFolder, const fs::path& inside)
{
    if (inside == epsFolder) return;
    fs::path folder = epsFolder;
    for (const fs::path& part : inside.lexically_relative(epsFolder)) {
        folder /= part;
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return;
    }
}

// What the converter's log, from byte `from` on, says was left out of the
// page file ansiPage: "without the placed file a.eps (cannot be opened)";
// the files in the page's order. A page that left out no file ended early.
std::string LeftOutOf(const fs::path& log, std::uintmax_t from, const std::string& ansiPage)
{
    std::ifstream in(log, std::ios::binary);
    // A log shorter than it was has been started anew (moved aside past its
    // size limit, or removed): all of it is new.
    in.seekg(0, std::ios::end);
    if (static_cast<std::uintmax_t>(std::max<std::streamoff>(in.tellg(), 0)) < from) from = 0;
    in.seekg(static_cast<std::streamoff>(from));
    const std::string head = "MidToEps fn[" + ansiPage + "] image[";
    std::vector<std::string> files;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, head.size(), head) != 0) continue;
        const std::size_t close = line.find("] ", head.size());
        if (close == std::string::npos) continue;
        files.push_back(platform::AnsiToUtf8Lenient(line.substr(head.size(), close - head.size())) + " (" +
                        line.substr(close + 2) + ")");
    }
    if (files.empty()) return "only up to a record it could not write (MidToEps2 returned 1)";
    std::string text = files.size() == 1 ? "without the placed file " : "without the placed files ";
    for (std::size_t i = 0; i < files.size(); ++i) text += (i ? ", " : "") + files[i];
    return text;
}

}  // namespace

bool StaysInside(const std::string& name)
{
    // A name of one part (the engine's page names) stays unless it is "..".
    if (!name.empty() && name.find('/') == std::string::npos) return name != "..";
    const fs::path path(name);
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const fs::path& part : path.lexically_normal())
        if (part == "..") return false;
    return true;
}

bool AnsiPathFor(const std::string& path, std::string& ansi, const char* what)
{
    if (platform::Utf8PathToAnsi(path, ansi)) return true;
    std::fprintf(stderr, "%s\n", NoAnsiForm(what, path).c_str());
    return false;
}

std::string ListedName(const std::string& line)
{
    // Blanks, tabs and CR are never the trail byte of a CP932 character.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return platform::ToNativePath(std::string_view(line).substr(first, last - first + 1));
}

EpsStep::~EpsStep()
{
    if (m_lib) dlclose(m_lib);
}

bool EpsStep::Load(std::string& error, const fs::path& folder)
{
    const fs::path beside = (folder.empty() ? ProgramFolder() : folder) / kConverter;
    m_lib = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) m_lib = dlopen(kConverter, RTLD_NOW | RTLD_LOCAL);
    if (!m_lib) {
        const char* why = dlerror();
        error = std::string("cannot load ") + kConverter + (why ? std::string(": ") + why : "");
        return false;
    }
    m_midToEps2 = reinterpret_cast<MidToEps2Fn>(dlsym(m_lib, "MidToEps2"));
    auto setFilePath =
        reinterpret_cast<int32_t (*)(const char*, const char*)>(dlsym(m_lib, kEpsSetFilePath));
    if (!m_midToEps2 || !setFilePath) {
        error = std::string(kConverter) + " lacks MidToEps2 or EpsSetFilePath";
        return false;
    }
    // The macro files lie beside the library, the font table in its PITCH
    // folder, in the build folder as where it is installed.
    const fs::path libraryFolder = LibraryFolder(reinterpret_cast<void*>(m_midToEps2));
    std::string macros, pitch;
    if (!AnsiPathFor(libraryFolder.string() + "/", macros, "the converter's folder") ||
        !AnsiPathFor((libraryFolder / "PITCH").string() + "/", pitch, "the converter's folder") ||
        !AnsiPathFor((libraryFolder / "PITCH" / "EPSFONT.TBL").string(), m_fontTable, "the font table")) {
        error = "the converter's folder cannot be named to it";
        return false;
    }
    setFilePath(macros.c_str(), pitch.c_str());
    return true;
}

fs::path EpsStep::EpsFileOf(const fs::path& epsFolder, const std::string& name)
{
    fs::path eps = epsFolder / name;
    eps += ".eps";
    return eps;
}

PageStamp EpsStep::StampOfPage(const std::string& name, const fs::path& pageFolder)
{
    PageStamp stamp;
    if (StaysInside(name)) PageFileOf(pageFolder, name, stamp);
    return stamp;
}

Converted EpsStep::ConvertPage(const std::string& name, const fs::path& pageFolder, const fs::path& epsFolder,
                               PageStamp& stamp, std::string& message)
{
    stamp = PageStamp();
    message.clear();
    if (!StaysInside(name)) {
        message = "orlath-run: page name " + name + " leaves the output folder; not converted";
        return Converted::kNo;
    }
    // The converter makes its temporary body files in its home folder.
    if (m_home.empty() || m_homeOf != epsFolder.native()) {
        m_home.clear();
        if (!platform::Utf8PathToAnsi(epsFolder.string() + "/", m_home)) {
            m_home.clear();
            message = NoAnsiForm("the EPS folder", epsFolder.string() + "/");
            return Converted::kNo;
        }
        m_homeOf = epsFolder.native();
    }
    const std::string& home = m_home;
    // The page is looked at before the converter reads it: a page replaced
    // meanwhile shows a stamp of its own afterwards.
    const std::string page = PageFileOf(pageFolder, name, stamp);
    const std::string eps = JoinedPath(epsFolder, name, ".eps");
    std::string ansiPage, ansiEps;
    if (!platform::Utf8PathToAnsi(page, ansiPage)) {
        message = NoAnsiForm("the page file", page);
        return Converted::kNo;
    }
    if (!platform::Utf8PathToAnsi(eps, ansiEps)) {
        message = NoAnsiForm("the EPS file", eps);
        return Converted::kNo;
    }
    if (m_pRecord && !m_pRecord->Before(epsFolder, name)) {
        message = "orlath-run: " + page + " not converted: the run's record of its EPS files cannot be written";
        return Converted::kNo;
    }
    // (A name of one part has no folder of its own to make.)
    if (name.find('/') != std::string::npos) MakeFoldersInside(epsFolder, fs::path(eps).parent_path());
    // The working folder stays the run's (neither library changes it): it
    // is asked once, not for every page.
    if (m_log.empty()) m_log = fs::current_path() / kConverterLog;
    const fs::path& log = m_log;
    if (m_nLogFrom < 0) m_nLogFrom = static_cast<std::intmax_t>(SizeOf(log));
    const short r = m_midToEps2(ansiPage.c_str(), ansiEps.c_str(), "", 0, "", home.c_str(), m_fontTable.c_str());
    if (r != 0) {
        const auto logged = static_cast<std::uintmax_t>(m_nLogFrom);
        m_nLogFrom = static_cast<std::intmax_t>(SizeOf(log));
        if (r == kConvertedWithout) {
            message = "orlath-run: warning: " + page + " converted " +
                      LeftOutOf(log, logged, ansiPage) + "; the converter's log: " + log.string();
            return Converted::kWithout;
        }
    }
    if (r != 0) {
        message = "orlath-run: " + page + " not converted: MidToEps2 returned " + std::to_string(r);
        return Converted::kNo;
    }
    return Converted::kYes;
}

}  // namespace orlathrun
