#include "eps_step.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/codepage_path.h"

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

// Calls each for every page name of the list as it is read, one line at a
// time, so that a list of any length takes no more memory than its longest
// line: one a line, CR LF or LF, blanks around removed, empty lines
// skipped. A folder part ("folder\name") is written with the engine's
// separator.
template <class Each>
void ForEachListName(const fs::path& list, Each each)
{
    std::ifstream in(list, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const size_t last = line.find_last_not_of(" \t\r");
        std::string name = line.substr(first, last - first + 1);
        for (char& c : name)
            if (c == '\\') c = '/';
        each(name);
    }
}

// Whether a listed name stays inside its folder: page names can come from
// record data, and an EPS file must not land outside the EPS folder.
bool StaysInside(const fs::path& name)
{
    if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
    for (const fs::path& part : name.lexically_normal())
        if (part == "..") return false;
    return true;
}

// The page file of a listed name: the list drops the extension, which is
// ".utf" (".UTF" for a page renamed after a head value) or, for another
// OUTFILE form, the one file of that name in the folder.
fs::path PageFileOf(const fs::path& folder, const fs::path& name)
{
    for (const char* ext : {".utf", ".UTF"}) {
        fs::path p = folder / name;
        p += ext;
        if (fs::exists(p)) return p;
    }
    std::error_code ec;
    const fs::path dir = (folder / name).parent_path();
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().stem() == name.filename() &&
            entry.path().extension() != ".eps")
            return entry.path();
    }
    fs::path p = folder / name;
    p += ".utf";
    return p;  // missing: the converter reports it
}

}  // namespace

bool AnsiPathFor(const std::string& path, std::string& ansi, const char* what)
{
    if (platform::Utf8PathToAnsi(path, ansi)) return true;
    std::fprintf(stderr,
                 "orlath-run: %s %s has no CP932 (ANSI) form; the libraries take only CP932 "
                 "paths\n",
                 what, path.c_str());
    return false;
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

int EpsStep::ConvertList(const fs::path& list, const fs::path& pageFolder, const fs::path& epsFolder,
                         int& converted)
{
    converted = 0;
    int failed = 0;
    // The converter makes its temporary body files in its home folder.
    std::string home;
    if (!AnsiPathFor(epsFolder.string() + "/", home, "the EPS folder")) {
        ForEachListName(list, [&](const std::string&) { ++failed; });
        return failed;
    }
    // Each page is converted as its name is read: the list is never held.
    ForEachListName(list, [&](const std::string& text) {
        const fs::path name(text);
        if (!StaysInside(name)) {
            std::fprintf(stderr, "orlath-run: page name %s leaves the output folder; not converted\n",
                         text.c_str());
            ++failed;
            return;
        }
        const fs::path page = PageFileOf(pageFolder, name);
        fs::path eps = epsFolder / name;
        eps += ".eps";
        std::string ansiPage, ansiEps;
        if (!AnsiPathFor(page.string(), ansiPage, "the page file") ||
            !AnsiPathFor(eps.string(), ansiEps, "the EPS file")) {
            ++failed;
            return;
        }
        std::error_code ec;
        fs::create_directories(eps.parent_path(), ec);
        const short r =
            m_midToEps2(ansiPage.c_str(), ansiEps.c_str(), "", 0, "", home.c_str(), m_fontTable.c_str());
        if (r != 0) {
            std::fprintf(stderr, "orlath-run: %s not converted: MidToEps2 returned %d\n", page.c_str(), r);
            ++failed;
            return;
        }
        ++converted;
    });
    return failed;
}

}  // namespace orlathrun
