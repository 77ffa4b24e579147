// Throughput of the converter on Japanese text: a page file of text lines
// (100 MB by default), horizontal and vertical, with half-width runs,
// tracking and colour changes, converted into an EPS file through the
// conversion entry, the reading of the UTF-8 texts into CP932 included.
// Bytes per second count the page file; the growth of the peak resident
// size over the conversion shows that memory stays flat.
//
//   build/tests/orlath_bench --benchmark_filter=ConvertText --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "conversion.h"
#include "eps_environment.h"

namespace {

namespace fs = std::filesystem;

fs::path ScratchFolder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "vostrel-text-bench-XXXXXX").string();
    return mkdtemp(tmpl.data());
}

std::string Fixed2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

const char* const kNames[] = {"山田太郎", "髙橋一郎", "佐々木花子", "渡邊ソウ", "ｶﾌﾞｼｷｶﾞｲｼｬ"};
const char* const kLines[] = {
    "東京都千代田区丸の内一丁目２番３号", "ＴＥＬ 03-1234-5678", "価格 12,800円（税込）",
    "お問い合わせは営業部まで", "第12回 会員名簿 2026年版",
};

// One block of a listing: a name, an address line, a vertical heading,
// an amount with half-width digits, under changing attributes.
std::string Block(int i) {
    const double x = 10 + (i % 150), y = 10 + (i * 7 % 270);
    const std::string p = Fixed2(x), q = Fixed2(y);
    std::string s;
    s += "<TA F=Mincho>\r\n<TA K=Y>\r\n<TA SZ=" + Fixed2(3.5 + (i % 3) * 0.5) + ">\r\n";
    s += "<TA CL=0,0,0," + std::to_string(60 + i % 40) + ">\r\n";
    s += "T TC " + p + "," + q + " " + kNames[i % 5] + "\r\n";
    s += "<TA BP=BR>\r\n<TA TT=T,R=" + Fixed2(60 + i % 20) + ">\r\n";
    s += "T " + Fixed2(x + 80) + "," + q + " " + kLines[i % 5] + "\r\n";
    s += "<TA TT=0>\r\n<TA BP=BL>\r\n<TA F=Minchoh>\r\n";
    s += "T " + p + "," + Fixed2(y + 6) + " \\" + std::to_string(1000 + i % 90000) + " (a) 12ab\r\n";
    s += "<TA F=Gothic>\r\n<TA K=T>\r\n<TA BP=TC>\r\n";
    s += "T " + Fixed2(x + 100) + "," + Fixed2(y + 40) + " 縦書き見出しAB" + std::to_string(i % 100) + "\r\n";
    return s;
}

void WritePage(const fs::path& path, std::int64_t mb) {
    std::ofstream out(path, std::ios::binary);
    out << "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n<HD TPOS=1>\r\n";
    std::int64_t written = 0;
    for (int i = 0; written < (mb << 20); ++i) {
        const std::string s = Block(i);
        out << s;
        written += static_cast<std::int64_t>(s.size());
    }
    out << "END\r\n";
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_ConvertTextPageFile(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    const fs::path page = dir / "page.utf";
    WritePage(page, state.range(0));
    const auto bytes = static_cast<std::int64_t>(fs::file_size(page));
    for (const char* name : {"EPSMACRO.DAT", "EPSMCR2.DAT", "EPSMCR3.DAT", "EPSMCR4.DAT"})
        std::ofstream(dir / name, std::ios::binary) << "%%" << name << "\r\n";
    std::ofstream(dir / "EPSFONT.TBL", std::ios::binary)
        << "HANKAKU:0123456789\r\nMincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n"
           "Minchoh:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\nGothic:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n";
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
BENCHMARK(BM_ConvertTextPageFile)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
