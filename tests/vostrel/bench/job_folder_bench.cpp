// A host converting a job page by page: one MidToEps2 call a page, the home
// folder holding the job's page files and EPS files beside the installed
// macro files (the converter asks for "epsmacro.dat", the folder holds
// "EPSMACRO.DAT"), each page's EPS file made anew. The time of a page must
// not grow with the number of files in the folder: 400 and 4,000 files.
//
//   build/tests/orlath_bench --benchmark_filter=BM_ConvertPageByPageInJobFolder \
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <fstream>
#include <string>

#include "conversion_bench_run.h"

namespace {

using namespace vostrelbench;

// A page of a listing: a heading, names and rules.
const char* kPage =
    "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n<TA F=Gothic>\r\n<TA K=Y>\r\n<TA SZ=6>\r\nT 15,280 会員名簿\r\n"
    "<LA W=0.25>\r\nL 15,275 195,275\r\n<TA F=Mincho>\r\n<TA SZ=4>\r\nT 15,265 山田太郎\r\nT 15,255 髙橋一郎\r\n"
    "T 15,245 佐々木花子\r\nL 15,240 195,240\r\n<TA K=T>\r\nT 190,230 縦書き\r\nEND\r\n";

void BM_ConvertPageByPageInJobFolder(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    const ConverterEntries& entries = ConverterEntries::Get();
    const fs::path build = fs::path(BuildFolder());
    if (!entries.midToEps2 || !fs::exists(build / "EPSMACRO.DAT")) {
        state.SkipWithError("libvostrel.so or its macro files cannot be found");
        fs::remove_all(dir);
        return;
    }
    for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
        fs::copy_file(build / name, dir / name);
    fs::create_directories(dir / "PITCH");
    fs::copy_file(build / "PITCH" / "EPSFONT.TBL", dir / "PITCH" / "EPSFONT.TBL");
    // The job's files: half page files, half their EPS files.
    const int pages = static_cast<int>(state.range(0) / 2);
    auto name = [&](int i, const char* ext) { return (dir / ("P" + std::to_string(10000 + i) + ext)).string(); };
    for (int i = 0; i < pages; ++i) {
        std::ofstream(name(i, ".utf"), std::ios::binary) << kPage;
        std::ofstream(name(i, ".eps"), std::ios::binary) << "%!PS-Adobe-3.0 EPSF-3.0\r\n";
    }
    const std::string home = dir.string() + "/";
    const std::string table = (dir / "PITCH" / "EPSFONT.TBL").string();
    int next = 0;
    for (auto _ : state) {
        const std::string page = name(next % pages, ".utf"), eps = name(next % pages, ".eps");
        ++next;
        fs::remove(eps);
        if (entries.midToEps2(page.c_str(), eps.c_str(), "", 0, "", home.c_str(), table.c_str()) != 0)
            state.SkipWithError("conversion failed");
    }
    state.counters["files"] = static_cast<double>(state.range(0));
    fs::remove_all(dir);
}
BENCHMARK(BM_ConvertPageByPageInJobFolder)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
