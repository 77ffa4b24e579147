// liborlath.so and libvostrel.so loaded into one process from the build
// folder beside the test programs, with the entries the listing job calls,
// as a host binds them: by name (the converter's C++ entries by their
// mangled names).
#pragma once

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The engine's device-context handle: the global struct its entries take
// (a pointer of another type would call them through the wrong type).
struct OrlathDeviceContext;

namespace listingjob {

struct Libraries {
    void* orlath = nullptr;
    void* vostrel = nullptr;
    int (*orlathMain4)(char*, char*, char*, int, OrlathDeviceContext*, const char*, const char*) = nullptr;
    int (*setFilePath)(const char*, const char*, const char*, const char*, const char*, const char*) = nullptr;
    short (*midToEps)(const char*, const char*, const char*, int, const char*) = nullptr;
    int32_t (*epsSetFilePath)(const char*, const char*) = nullptr;
    short (*setHomePath)(const char*) = nullptr;

    // The folder of the libraries: one above the running test program's.
    static std::filesystem::path BuildFolder() {
        char exe[PATH_MAX] = {};
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return {};
        return std::filesystem::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
    }

    // Loads and binds both libraries once and points the converter at the
    // macro files and font table installed beside them: "" or what failed.
    std::string Load() {
        if (orlath && vostrel) return "";
        const std::filesystem::path build = BuildFolder();
        // Each failure's reason is taken at once: a later call may clear it.
        std::string why;
        auto open = [&why](const std::filesystem::path& library) {
            void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
            const char* error = handle ? nullptr : dlerror();
            if (!handle && why.empty()) why = error ? error : library.string() + ": cannot be loaded";
            return handle;
        };
        orlath = open(build / "liborlath.so");
        vostrel = open(build / "libvostrel.so");
        if (!orlath || !vostrel) return "cannot load the libraries: " + why;
        std::string missing;
        Bind(orlath, orlathMain4, "OrlathMain4", missing);
        Bind(orlath, setFilePath, "VuskSetFilePath", missing);
        Bind(vostrel, midToEps, "MidToEps", missing);
        Bind(vostrel, epsSetFilePath, "_Z14EpsSetFilePathPKcS0_", missing);
        Bind(vostrel, setHomePath, "_Z11SetHomePathPKc", missing);
        if (!missing.empty()) {
            orlath = vostrel = nullptr;
            return missing;
        }
        epsSetFilePath((build.string() + "/").c_str(), ((build / "PITCH").string() + "/").c_str());
        return "";
    }

private:
    template <class F>
    static void Bind(void* lib, F& fn, const char* name, std::string& missing) {
        fn = reinterpret_cast<F>(dlsym(lib, name));
        if (!fn) missing += std::string("not exported: ") + name + "\n";
    }
};

}  // namespace listingjob
