// libulvane.so as a host loads it: it brings liborlath.so and libvostrel.so
// along, and the one entry both export under one name, the font-table
// version, reaches the engine's and not the converter's; the converter's
// is set by its conversion entry.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The libraries' device-context handle: the global struct their entries take.
struct OrlathDeviceContext;
typedef OrlathDeviceContext* Hdc;

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
}

template <class F>
F Entry(void* lib, const char* name) {
    return reinterpret_cast<F>(dlsym(lib, name));
}


TEST(UlvaneLibrary, TableVersionReachesTheEngineOnly) {
    void* ulvane = dlopen((BuildFolder() / "libulvane.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, ulvane) << dlerror();
    void* orlath = dlopen((BuildFolder() / "liborlath.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    void* vostrel = dlopen((BuildFolder() / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(nullptr, orlath) << "loaded with the driver";
    ASSERT_NE(nullptr, vostrel) << "loaded with the driver";

    auto setVersion = Entry<int (*)(int)>(ulvane, "SetTableVersionUlvane");
    ASSERT_NE(nullptr, setVersion);
    EXPECT_NE(nullptr, Entry<void*>(ulvane, "_Z11MainProcessR10CInfoListsPKciP19OrlathDeviceContextS2_S2_S2_S2_"));
    // The driver has no SetTableVersion of its own: the name leads to the
    // engine.
    Dl_info found{};
    ASSERT_NE(0, dladdr(Entry<void*>(ulvane, "SetTableVersion"), &found));
    EXPECT_EQ("liborlath.so", fs::path(found.dli_fname).filename());

    // Version 2 font lists have alphabet fonts under "<number>_E".
    auto orlathVersion = Entry<long (*)(long)>(orlath, "SetTableVersion");
    auto orlathRead = Entry<long (*)(Hdc, const char*, const char*, int, int)>(orlath, "ReadTTFTable");
    auto orlathPitch = Entry<long (*)(const char*, char, double*, int)>(orlath, "GetPitch");
    auto vostrelVersion = Entry<void (*)(int)>(vostrel, "_Z15SetTableVersioni");
    auto vostrelRead =
        Entry<long (*)(Hdc, const char*, const char*, int, int)>(vostrel, "_Z12ReadTTFTableP19OrlathDeviceContextPKcS2_ii");
    auto vostrelPitch = Entry<long (*)(const char*, char, double*, int)>(vostrel, "_Z8GetPitchPKccPdi");
    ASSERT_TRUE(orlathVersion && orlathRead && orlathPitch && vostrelVersion && vostrelRead && vostrelPitch);

    char tmpl[] = "/tmp/ulvane-lib-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    const fs::path dir = tmpl;
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir / "fonts.ftf", std::ios::binary)
        << "YKT_FONT_TABLE\r\nFONTJLIST\r\n1,m,Mincho,Mincho\r\nFONTELIST\r\n1,a,Arial,Arial\r\n";
    const std::string table = (dir / "fonts.ftf").string(), pitch = (dir / "TTFPITCH.ptb").string();

    orlathVersion(0);
    vostrelVersion(0);
    EXPECT_EQ(2, setVersion(2));
    orlathRead(nullptr, table.c_str(), pitch.c_str(), 0, 0);
    vostrelRead(nullptr, table.c_str(), pitch.c_str(), 0, 0);
    double p = 0;
    EXPECT_EQ(0, orlathPitch("1_E", 'a', &p, 1)) << "the engine reads version 2";
    EXPECT_EQ(-1, vostrelPitch("1_E", 'a', &p, 1)) << "the converter keeps version 0";

    // The conversion entry the driver calls sets the converter's version,
    // and leaves the engine's (even when the page file is missing).
    auto midToEps3 = Entry<short (*)(const char*, const char*, const char*, int, const char*, const char*,
                                     const char*, int)>(vostrel, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i");
    ASSERT_NE(nullptr, midToEps3);
    orlathVersion(0);
    const std::string home = dir.string() + "/";
    EXPECT_EQ(-2001, midToEps3((dir / "missing.utf").c_str(), (dir / "x.eps").c_str(), "", 0, "", home.c_str(),
                               "EPSFONT.TBL", 2));
    orlathRead(nullptr, table.c_str(), pitch.c_str(), 0, 0);
    vostrelRead(nullptr, table.c_str(), pitch.c_str(), 0, 0);
    EXPECT_EQ(0, vostrelPitch("1_E", 'a', &p, 1)) << "the converter reads version 2";
    EXPECT_EQ(-1, orlathPitch("1_E", 'a', &p, 1)) << "the engine keeps version 0";
    midToEps3((dir / "missing.utf").c_str(), (dir / "x.eps").c_str(), "", 0, "", home.c_str(), "EPSFONT.TBL", 0);

    orlathVersion(0);
    fs::current_path(old);
    fs::remove_all(dir);
    dlclose(vostrel);
    dlclose(orlath);
    dlclose(ulvane);
}

}  // namespace
