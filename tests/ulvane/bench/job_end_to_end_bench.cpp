// A one-sided EPS job of 100 pages on a 10 x 10 BLKARY with crop marks,
// end to end: the job driver (libulvane's code) runs the layout engine
// (liborlath.so) once a page on a real definition of text items and rules,
// composes the 100 page files onto the sheet and converts the sheet with
// the converter (libvostrel.so). The engine's and the converter's calls
// are timed where the driver makes them, so the figure splits into its
// parts: engine_s, convert_s and driver_s (the pattern, the job data, the
// EPS.TXT writes, composing and rewriting the pages), each per job.
//
//   build/tests/orlath_bench --benchmark_filter=EndToEnd --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "neighbour_links.h"
#include "sheet_100.h"
#include "support/bench_util.h"
#include "ulvane.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 100;

fs::path BuildFolder() {
  char exe[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  return fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The two neighbours as the driver meets them, and the time spent in each.
struct Neighbours {
  void* orlath = nullptr;
  void* vostrel = nullptr;
  UlvaneLinks real;
  double engineSeconds = 0;
  double convertSeconds = 0;
};
Neighbours g_n;

template <class F>
bool Bind(void* lib, F& fn, const char* name) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

int TimedEngine(char* def, char* data, char* option, int type, HDC hdc, const char* home, const char* table) {
  const auto t0 = Clock::now();
  const int r = g_n.real.orlathMain4(def, data, option, type, hdc, home, table);
  g_n.engineSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  return r;
}

short TimedConversion(const char* page, const char* eps, const char* paper, int rotation, const char* settings,
                      const char* home, const char* table, int32_t version) {
  const auto t0 = Clock::now();
  const short r = g_n.real.midToEps3(page, eps, paper, rotation, settings, home, table, version);
  g_n.convertSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  return r;
}

void EngineVersion(int version) {
  static long (*entry)(long) = nullptr;
  if (!entry) Bind(g_n.orlath, entry, "SetTableVersion");
  if (entry) entry(version);
}

// Loads both libraries and binds the driver's links to them; false when
// either is missing.
bool LoadNeighbours() {
  if (g_n.orlath) return true;
  const fs::path lib = BuildFolder();
  g_n.orlath = dlopen((lib / "liborlath.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  g_n.vostrel = dlopen((lib / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!g_n.orlath || !g_n.vostrel) return false;
  UlvaneLinks& l = g_n.real;
  int32_t (*epsSetFilePath)(const char*, const char*) = nullptr;
  const bool bound = Bind(g_n.orlath, l.orlathMain4, "OrlathMain4") &&
                     Bind(g_n.orlath, l.setChgInfoStr, "SetChgInfoStr") &&
                     Bind(g_n.orlath, l.resetChgInfo, "ResetChgInfo") &&
                     Bind(g_n.vostrel, l.midToEps3, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i") &&
                     Bind(g_n.vostrel, l.setEpsTitle, "_Z11SetEpsTitlePKc") &&
                     Bind(g_n.vostrel, l.setEpsOffset, "SetEpsOffset") &&
                     Bind(g_n.vostrel, epsSetFilePath, "_Z14EpsSetFilePathPKcS0_");
  if (!bound) return false;
  l.setEngineTableVersion = EngineVersion;
  // The macro files installed beside the libraries.
  epsSetFilePath((lib.string() + "/").c_str(), ((lib / "PITCH").string() + "/").c_str());
  return true;
}

// A card of 100 x 140 mm: a name in Gothic that shrinks to fit, an
// address over up to two lines in Mincho, an amount.
std::string Definition(const fs::path& dir) {
  return "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
         "<PITCH\r\nFONTTBL=" + (dir / "fonts.tbl").string() + "\r\n>\r\n"
         "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"4)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
         "ITEM=PAGE,NAME,ADDR,AMOUNT\r\n>\r\n"
         "<STYLEDEF\r\nNAME=S_NAME\r\nFONT=2\r\nCSIZE=8,5,0.5\r\nKAIHI=CS\r\nMAXLNO=1\r\n>\r\n"
         "<STYLEDEF\r\nNAME=S_ADDR\r\nFONT=1\r\nCSIZE=4\r\nMAXLNO=2\r\n>\r\n"
         "<STYLEDEF\r\nNAME=S_AMOUNT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
         "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_NAME\r\nSIZE=80,10\r\n"
         "XPOS=5,L,P,L\r\nYPOS=-10,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=T_ADDR\r\nTYPE=STANDARD\r\nSTYLEREF=S_ADDR\r\nSIZE=80,10\r\n"
         "XPOS=5,L,P,L\r\nYPOS=-30,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=T_AMOUNT\r\nTYPE=STANDARD\r\nSTYLEREF=S_AMOUNT\r\nSIZE=40,6\r\n"
         "XPOS=-5,R,P,R\r\nYPOS=10,B,P,B\r\n>\r\n"
         "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=90,130\r\nPATTERNREF=PCARD\r\n>\r\n"
         "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nITEMSET=ADDR,T_ADDR\r\n"
         "ITEMSET=AMOUNT,T_AMOUNT\r\n>\r\n"
         "<PAGEDEF\r\nSIZE=100,140\r\nOUTPATH=" + (dir / "UTF").string() + "/\r\n"
         "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";
}

void BM_EpsJob100EndToEnd(benchmark::State& state) {
  if (!LoadNeighbours()) {
    state.SkipWithError("liborlath.so or libvostrel.so not found beside the tests");
    return;
  }
  benchutil::TempDir dir("ulvane_e2e");
  const fs::path& d = dir.Path();
  benchutil::WriteSheet100(d);
  fs::create_directories(d / "UTF");
  Write(d / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  Write(d / "CARD.def", Definition(d));
  std::string data = "P100|S100\r\n";
  for (int i = 0; i < kPages; ++i) {
    data += (d / "CARD.def").string() + "|A" + std::to_string(1000 + i) + "|山田 太郎" + std::to_string(i) +
            "|東京都千代田区丸の内一丁目" + std::to_string(i + 1) + "番" + std::to_string(i % 9 + 1) +
            "号 ビル" + std::to_string(i % 30 + 1) + "階|" + std::to_string(1000 + 37 * i) + "円\r\n";
  }
  Write(d / "job.txt", data);

  UlvaneLinks links = g_n.real;
  links.orlathMain4 = TimedEngine;
  links.midToEps3 = TimedConversion;
  const UlvaneLinks old = InstallLinks(links);
  benchutil::InDir in(d);  // the logs
  const std::string home = d.string() + "/";
  const std::string job = (d / "job.txt").string();
  const std::string eps = (d / "out.eps").string();
  double engine = 0, convert = 0, total = 0;
  for (auto _ : state) {
    fs::remove(d / "ulvane_u.log");
    for (const auto& e : fs::directory_iterator(d / "UTF")) fs::remove(e.path());
    g_n.engineSeconds = g_n.convertSeconds = 0;
    const auto t0 = Clock::now();
    const int r = UlvaneVusk(job.c_str(), 0, nullptr, home.c_str(), "", eps.c_str(), "");
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    engine += g_n.engineSeconds;
    convert += g_n.convertSeconds;
    if (r != 0) state.SkipWithError(("job failed: " + std::to_string(r)).c_str());
  }
  InstallLinks(old);
  // Every page came from the engine.
  int pages = 0;
  for (const auto& e : fs::directory_iterator(d / "UTF")) pages += e.path().filename().string()[0] == 'A';
  if (pages != kPages) state.SkipWithError(("pages written: " + std::to_string(pages)).c_str());
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_s"] = engine / n;
  state.counters["convert_s"] = convert / n;
  state.counters["driver_s"] = (total - engine - convert) / n;
  if (fs::exists(d / "UTF" / "PageUp.utf"))
    state.counters["sheet_MB"] = static_cast<double>(fs::file_size(d / "UTF" / "PageUp.utf")) / 1e6;
  if (fs::exists(eps)) state.counters["eps_MB"] = static_cast<double>(fs::file_size(eps)) / 1e6;
}
BENCHMARK(BM_EpsJob100EndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
