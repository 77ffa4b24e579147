// What the converter's throughput benchmarks share: a scratch folder on a
// memory file system, short macro files, and the timed conversion of one
// page file with its counters (page and EPS size, peak memory growth).
//
// The conversion runs in libvostrel.so, through its entries, as a host
// calls it: the library carries the converter's own copy of the font
// functions (without the engine's pitch log), which the engine's archive
// linked into this program does not.
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace vostrelbench {

namespace fs = std::filesystem;

// The build folder: libvostrel.so and the installed macro files lie there,
// one folder above this program.
inline fs::path BuildFolder() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
}

// The entries of libvostrel.so (built beside this program's folder), or
// null ones when it cannot be loaded.
struct ConverterEntries {
    short (*midToEps)(const char*, const char*, const char*, int, const char*) = nullptr;
    short (*midToEps2)(const char*, const char*, const char*, int, const char*, const char*, const char*) = nullptr;
    std::int32_t (*setFilePath)(const char*, const char*) = nullptr;
    short (*setHomePath)(const char*) = nullptr;

    static const ConverterEntries& Get() {
        static const ConverterEntries entries = Load();
        return entries;
    }

private:
    static ConverterEntries Load() {
        ConverterEntries e;
        const fs::path folder = BuildFolder();
        if (folder.empty()) return e;
        const fs::path lib = folder / "libvostrel.so";
        void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return e;
        e.midToEps = reinterpret_cast<decltype(e.midToEps)>(dlsym(handle, "MidToEps"));
        e.midToEps2 = reinterpret_cast<decltype(e.midToEps2)>(dlsym(handle, "MidToEps2"));
        e.setFilePath = reinterpret_cast<decltype(e.setFilePath)>(dlsym(handle, "_Z14EpsSetFilePathPKcS0_"));
        e.setHomePath = reinterpret_cast<decltype(e.setHomePath)>(dlsym(handle, "_Z11SetHomePathPKc"));
        return e;
    }
};

// Files on a memory file system where there is one: the conversion, not
// the disk, is measured.
inline fs::path ScratchFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "vostrel-bench-XXXXXX").string();
    return mkdtemp(tmpl.data());
}

inline std::string Fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

inline double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Converts dir/page.utf into dir/page.eps once per iteration, with macro
// files of one line each (the body is measured, not the prolog), a font
// table of one line unless the benchmark wrote its own, and the folder as
// program and pitch folder; removes the folder afterwards.
inline void ConvertInScratch(benchmark::State& state, const fs::path& dir) {
    const fs::path page = dir / "page.utf";
    const auto bytes = static_cast<std::int64_t>(fs::file_size(page));
    for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
        std::ofstream(dir / name, std::ios::binary) << "%%" << name << "\r\n";
    // A font table, as every installation has one (a missing one fails the
    // call).
    if (!fs::exists(dir / "EPSFONT.TBL"))
        std::ofstream(dir / "EPSFONT.TBL", std::ios::binary) << "Mincho:_Ryumin-Light-90msp-RKSJ-H,MINCHO\r\n";
    const std::string folder = dir.string() + "/";
    const ConverterEntries& entries = ConverterEntries::Get();
    if (!entries.midToEps || !entries.setFilePath || !entries.setHomePath) {
        state.SkipWithError("libvostrel.so cannot be loaded");
        fs::remove_all(dir);
        return;
    }
    entries.setFilePath(folder.c_str(), folder.c_str());
    entries.setHomePath(folder.c_str());
    const std::string eps = (dir / "page.eps").string();
    const double rssBefore = PeakRssMb();
    for (auto _ : state) {
        if (entries.midToEps(page.c_str(), eps.c_str(), "", 0, "") != 0) state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["page_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["eps_MB"] = static_cast<double>(fs::file_size(eps)) / (1 << 20);
    state.counters["peak_rss_growth_MB"] = PeakRssMb() - rssBefore;
    fs::remove_all(dir);
}

}  // namespace vostrelbench
