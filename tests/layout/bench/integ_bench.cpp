// Placement speed with visible items: 100,000 records laid out by item
// patterns of three entries (the test items of the layout tests, each
// writing one line), every tenth record taken by the block's second
// pattern after the first did not fit. The figure covers the patterns'
// fit loop with its hold-back of each entry's attempt and of each pattern's
// attempt, on top of record reading, placement and page files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/integ_harness.h"
#include "support/bench_util.h"

namespace fs = std::filesystem;

namespace {

const char kDef[] =
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"3)\nITEM=NAME,PRICE,NOTE\n>\n"
    "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_WIDE\nTYPE=STANDARD\n>\n"
    "<ITEMDEF\nNAME=T_PRICE\nTYPE=STANDARD\n>\n<ITEMDEF\nNAME=T_NOTE\nTYPE=STANDARD\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=90,10\nPATTERNREF=NARROW\nPATTERNREF=WIDE\n>\n"
    "<PATTERNDEF\nNAME=NARROW\nITEMSET=NAME,T_NAME\nITEMSET=PRICE,T_PRICE\nITEMSET=NOTE,T_NOTE\n>\n"
    "<PATTERNDEF\nNAME=WIDE\nITEMSET=NAME,T_WIDE\nITEMSET=PRICE,T_PRICE\nITEMSET=NOTE,T_NOTE\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%05d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
    "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=2,R,95,N,25,D,11,N\nBLOCK=BODY,1\n>\n>\n";

void BM_PlaceRecordsWithItems(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  benchutil::TempDir temp("integ_bench");
  const fs::path& dir = temp.Path();
  {
    std::ofstream data(dir / "data.csv", std::ios::binary);
    char line[96];
    for (int i = 0; i < n; ++i) {
      // Every tenth name is too long for NARROW's item (two reductions).
      std::snprintf(line, sizeof line, "%s%07d,%d,note\n", i % 10 ? "n" : "a longer name ", i,
                    i % 997);
      data << line;
    }
  }
  std::map<std::string, integ::ItemSetup> setups;
  setups["T_NAME"] = {.w = 40, .h = 10, .capacity = 10, .perStep = 2, .maxSteps = 2};
  setups["T_WIDE"] = {.w = 70, .h = 10, .capacity = 30};
  setups["T_PRICE"] = {.x = 90, .w = 20, .h = 10, .hAlign = 'R'};
  setups["T_NOTE"] = {.x = 45, .w = 20, .h = 10};
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    g_PrgMode.m_pszDataFile = "data.csv";
    if (integ::Prepare(kDef, setups, nullptr) != 0 || integ::RunPages() != 0)
      state.SkipWithError("run failed");
  }
  fs::current_path(old);
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlaceRecordsWithItems)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
