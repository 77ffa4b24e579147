// What the converter's throughput benchmarks share: a scratch folder on a
// memory file system, short macro files, and the timed conversion of one
// page file with its counters (page and EPS size, peak memory growth).
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "conversion.h"
#include "eps_environment.h"

namespace vostrelbench {

namespace fs = std::filesystem;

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
// files of one line each (the body is measured, not the prolog) and the
// folder as program and pitch folder; removes the folder afterwards.
inline void ConvertInScratch(benchmark::State& state, const fs::path& dir) {
    const fs::path page = dir / "page.utf";
    const auto bytes = static_cast<std::int64_t>(fs::file_size(page));
    for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
        std::ofstream(dir / name, std::ios::binary) << "%%" << name << "\r\n";
    const std::string folder = dir.string() + "/";
    g_EpsEnv = EpsEnvironment();
    g_EpsEnv.SetFilePaths(folder.c_str(), folder.c_str());
    g_EpsEnv.SetHomePath(folder.c_str());
    const std::string eps = (dir / "page.eps").string();
    const double rssBefore = PeakRssMb();
    for (auto _ : state) {
        if (ConvertPageFiles(page.c_str(), eps.c_str(), "", 0, "") != 0) state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["page_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["eps_MB"] = static_cast<double>(fs::file_size(eps)) / (1 << 20);
    state.counters["peak_rss_growth_MB"] = PeakRssMb() - rssBefore;
    g_EpsEnv = EpsEnvironment();
    fs::remove_all(dir);
}

}  // namespace vostrelbench
