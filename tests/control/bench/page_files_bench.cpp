// Page files per second: a whole run through OrlathMain4 of N records, one
// record to a page whose pattern holds a hidden entry only, so every page
// file is its header lines. BM_RunOfPages starts with the output folder
// holding the pages of an earlier run of the same job, as in a shop that
// runs a job again; BM_RunOfPagesIntoEmptyFolder creates every page anew.
// The time per page must not grow with the number of pages: compare the
// runs of 100,000 and 300,000 records (wall time, since the work is in the
// file system). The folders lie under TMPDIR (/tmp when it is not set).
//
//   build/tests/orlath_bench --benchmark_filter=BM_RunOfPages --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "orlath.h"

#ifndef ORLATH_BUILD_TYPE
#define ORLATH_BUILD_TYPE "unknown"
#endif

namespace fs = std::filesystem;

namespace {

const char kDef[] =
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"1)\r\nITEM=V\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=ONE\r\nSIZE=40,10\r\nPATTERNREF=P\r\n>\r\n"
    "<ITEMDEF\r\nNAME=HIDDEN\r\nTYPE=DUMMY\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nHITEMSET=V,HIDDEN\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%06d.utf\r\nPAGENO=1,999999\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=ONE,1\r\n>\r\n>\r\n";

// A fresh folder of its own with the definition and n records.
fs::path Prepare(int n) {
  std::string tmpl = (fs::temp_directory_path() / "orlath_pages_bench_XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  const fs::path dir = tmpl;
  std::ofstream(dir / "bench.def", std::ios::binary) << kDef;
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char line[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "v%07d\r\n", i);
    data << line;
  }
  return dir;
}

int RunIn(const fs::path& dir) {
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  char def[] = "bench.def";
  char data[] = "bench.csv";
  const int r = OrlathMain4(def, data, const_cast<char*>(""), 0, nullptr, "", "");
  fs::current_path(old);
  return r;
}

void BM_RunOfPages(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = Prepare(n);
  if (dir.empty() || RunIn(dir) != 0) {
    state.SkipWithError("set-up run failed");
    return;
  }
  for (auto _ : state) {
    if (RunIn(dir) != 0) state.SkipWithError("run failed");
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(ORLATH_BUILD_TYPE);
  fs::remove_all(dir);
}
BENCHMARK(BM_RunOfPages)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_RunOfPagesIntoEmptyFolder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = Prepare(n);
  if (dir.empty()) {
    state.SkipWithError("set-up failed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".utf") fs::remove(e.path());
    }
    state.ResumeTiming();
    if (RunIn(dir) != 0) state.SkipWithError("run failed");
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(ORLATH_BUILD_TYPE);
  fs::remove_all(dir);
}
BENCHMARK(BM_RunOfPagesIntoEmptyFolder)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
