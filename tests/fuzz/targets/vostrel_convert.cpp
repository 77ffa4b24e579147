// Whole conversions of the converter over any page file: header, body and
// trailer into an EPS file, one file or a list. The first byte chooses the
// mode, the rotation, the paper mode and the route of the body (in memory,
// into the EPS file's own document, or a scratch file); in list mode the
// first line is the list (any bytes, its names separated by CR, NUL or
// 0x1A as well), the rest is the page file "page", which the list may name.
// A conversion gives a documented result, a whole EPS file wherever it
// gives 0 or 1 (its boxes integers that PostScript holds), nothing outside
// the EPS folder, and no file of its own left behind.
#include <cstdint>
#include <string>
#include <vector>

#include "conversion.h"
#include "eps_environment.h"
#include "fuzz_input.h"
#include "orlath_font.h"
#include "platform/message_box.h"

namespace {

namespace fs = std::filesystem;

void Quiet(const char*, const char*, unsigned) {}

// Macro files of one line, a font table and a home folder, once.
void SetUp() {
    static const bool done = [] {
        for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
            fuzz::WriteFile(fuzz::ScratchPath(name), std::string("%%") + name + "\r\n[\r\n");
        fs::create_directories(fuzz::ScratchPath("pitch"));
        fuzz::WriteFile(fuzz::ScratchPath("pitch/EPSFONT.TBL"), "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
        fs::create_directories(fuzz::ScratchPath("home"));
        return true;
    }();
    (void)done;
    g_EpsEnv = EpsEnvironment();
    g_EpsEnv.SetFilePaths((fuzz::ScratchFolder() + "/").c_str(), fuzz::ScratchPath("pitch/").c_str());
    g_EpsEnv.SetHomePath(fuzz::ScratchPath("home/").c_str());
}

bool Documented(int r) {
    for (int code : {0, 1, -1, -2001, -2002, -2003, -2004, -2101, -2102, -2103, -2104, -2105, -2110})
        if (r == code) return true;
    return false;
}

// The integer after key on its line, as text.
std::string NumberAfter(const std::string& eps, const std::string& key) {
    const std::size_t at = eps.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t end = eps.find("\r\n", at);
    return eps.substr(at + key.size(), end - at - key.size());
}

// A whole EPS file: its head, its end, a bounding box of four integers
// that a PostScript integer holds.
void CheckWholeEps(const fs::path& path) {
    const std::string eps = fuzz::ReadFile(path.string());
    FUZZ_CHECK(eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0\r\n"));
    FUZZ_CHECK(eps.ends_with("%%EOF\r\n"));
    const std::string box = NumberAfter(eps, "%%BoundingBox: ");
    FUZZ_CHECK(box.starts_with("0 0 "));
    int numbers = 0;
    std::size_t at = 0;
    while (at < box.size()) {
        std::size_t end = box.find(' ', at);
        if (end == std::string::npos) end = box.size();
        const std::string n = box.substr(at, end - at);
        FUZZ_CHECK(!n.empty() && n.size() <= 11);
        FUZZ_CHECK(n.find_first_not_of("-0123456789") == std::string::npos);
        const long long v = std::stoll(n);
        FUZZ_CHECK(v >= -2147483647LL && v <= 2147483647LL);
        ++numbers;
        at = end + 1;
    }
    FUZZ_CHECK(numbers == 4);
    FUZZ_CHECK(NumberAfter(eps, "%%HiResBoundingBox: ").size() < 64);
}

// Every file below folder (the EPS files a list made), none of them a
// hidden document or scratch file left behind.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        FUZZ_CHECK(!(name.starts_with(".") && name.ends_with(".tmp")));
        files.push_back(e.path());
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();
    const bool listMode = choice & 1;
    static constexpr int kRotations[] = {0, 3, 4, 1};
    const int rotation = kRotations[(choice >> 1) & 3];
    const char* paper = (choice & 8) ? "IA3" : "";
    BodyRoutes routes;
    static constexpr std::size_t kBounds[] = {CEpsFile::kBodyInMemory, 0, 4096, 64};
    routes.bound = kBounds[(choice >> 4) & 3];
    routes.intoEps = !(choice & 64);
    const std::string_view list = listMode ? in.Line() : std::string_view();

    platform::SetMessageSink(Quiet);
    SetUp();
    SetTableVersion(0);
    const fs::path root = fuzz::ScratchFolder();
    fs::remove_all(root / "out");
    fs::remove_all(root / "pages");
    fs::create_directories(root / "out");
    fs::create_directories(root / "pages");
    fuzz::WriteFile((root / "pages/page.utf").string(), in.Rest());

    int r = 0;
    if (listMode) {
        fuzz::WriteFile((root / "list.lst").string(), list);
        fuzz::WriteFile((root / "conv.ini").string(), "MIDALL=" + (root / "list.lst").string() + "\r\nMID=" +
                                                          (root / "pages").string() + "\r\nBMP=" +
                                                          (root / "out").string() + "\r\n");
        r = ConvertPageFiles((root / "conv.ini").c_str(), "", paper, rotation, "", routes);
        FUZZ_CHECK(Documented(r));
        for (const fs::path& eps : FilesBelow(root / "out")) CheckWholeEps(eps);
    } else {
        const fs::path eps = root / "out/page.eps";
        r = ConvertPageFiles((root / "pages/page.utf").c_str(), eps.c_str(), paper, rotation, "", routes);
        FUZZ_CHECK(r == 0 || r == 1);
        const std::vector<fs::path> files = FilesBelow(root / "out");
        FUZZ_CHECK(files.size() == 1 && files[0] == eps);
        CheckWholeEps(eps);
    }
    // Nothing was made beside the folders, and no scratch file stays.
    FUZZ_CHECK(fs::is_empty(root / "home"));
    for (const auto& e : fs::directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        FUZZ_CHECK(name == "out" || name == "pages" || name == "home" || name == "pitch" || name == "list.lst" ||
                   name == "conv.ini" || name.starts_with("EPSM") || name == "vostrel_u.log");
    }
    return 0;
}
