// Placement speed of items placed by their relations: a whole run through
// OrlathMain4 that lays 100,000 records into a pattern of five text items,
// each placed against the one before it (right of it, under it, at its
// centre, in its right-hand middle) and the last one depending on another,
// 100 records a page (1,000 page files). The items are the test items of
// the area tests (one line per item); positions, relations, the resolve
// and the entries are the engine's.
// Reports records per second, and the resident size after a run of a tenth
// of the records next to the one after the whole run, to show that memory
// does not grow with the number of records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/area/area_test_items.h"
#include "support/bench_run.h"
#include "support/bench_util.h"

namespace fs = std::filesystem;

namespace {

const char kDef[] =
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"5)\r\nITEM=A,B,C,D,E\r\n>\r\n"
    "<ITEMDEF\r\nNAME=IA\r\nTYPE=STANDARD\r\nSIZE=15,4\r\nXPOS=1,L,P,L\r\nYPOS=-1,T,P,T\r\n>\r\n"
    "<ITEMDEF\r\nNAME=IB\r\nTYPE=STANDARD\r\nSIZE=12,4\r\nXPOS=2,L,A,R\r\nYPOS=0,T,A,T\r\n>\r\n"
    "<ITEMDEF\r\nNAME=IC\r\nTYPE=STANDARD\r\nSIZE=14,3\r\nXPOS=0,C,B,C\r\nYPOS=-0.5,T,B,B\r\n>\r\n"
    "<ITEMDEF\r\nNAME=ID\r\nTYPE=STANDARD\r\nSIZE=10,2\r\nXPOS=1,L,C,R\r\nYPOS=0,M,C,M\r\n>\r\n"
    "<ITEMDEF\r\nNAME=IE\r\nTYPE=STANDARD\r\nSIZE=15,2\r\nXPOS=0,R,D,R\r\nYPOS=-1,T,D,B\r\n"
    "DEPENDITEM=A\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=50,10\r\nPATTERNREF=P\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nITEMSET=A,IA\r\nITEMSET=B,IB\r\nITEMSET=C,IC\r\nITEMSET=D,ID\r\n"
    "ITEMSET=E,IE\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=10,L,P,L\r\nYPOS=-10,T,P,T\r\nARRAY=4,R,50,N,25,D,11,N\r\nBLOCK=BODY,1\r\n>\r\n>\r\n";

// Writes the definition and a data file of n records into dir.
void Prepare(const fs::path& dir, int n) {
  std::ofstream(dir / "bench.def", std::ios::binary) << kDef;
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char line[96];
  for (int i = 0; i < n; ++i) {
    // Every seventh record has no E: the last item then shows by A alone.
    std::snprintf(line, sizeof line, "name%07d,%d,c%d,d,%s\r\n", i, i % 997, i % 13,
                  i % 7 ? "e" : "");
    data << line;
  }
}

void BM_PlaceRecordsByRelations(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  benchutil::TempDir temp("area_bench");
  const fs::path& dir = temp.Path();
  Prepare(dir, n);
  area_test::ItemHook hook;
  long rss = 0;
  for (auto _ : state) {
    // Each run writes into a folder without page files: replacing the files
    // of the run before would time the file system's flushing of them.
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".utf") fs::remove(e.path());
    }
    state.ResumeTiming();
    if (benchrun::RunMain4In(dir, "bench.def", "bench.csv") != 0) state.SkipWithError("run failed");
    rss = benchrun::CurrentRssKb();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  state.counters["pages"] = n / 100;
}
BENCHMARK(BM_PlaceRecordsByRelations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
