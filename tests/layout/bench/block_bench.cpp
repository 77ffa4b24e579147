// Placement speed: a whole run through OrlathMain4 that places 100,000
// records into keyed blocks along ARRAY steps, 100 records a page (1,000
// page files). The patterns hold one hidden entry each (no text yet), so
// the figure is that of record reading, values handed to the patterns,
// block choice, placement, the output hold-back and page files.
// Reports records per second, and the resident size after a run of a tenth
// of the records next to the one after the whole run, to show that memory
// does not grow with the number of pages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/bench_run.h"
#include "support/bench_util.h"

namespace fs = std::filesystem;

namespace {

// Writes the definition and a data file of n records into dir.
void Prepare(const fs::path& dir, int n) {
  std::ofstream def(dir / "bench.def", std::ios::binary);
  def << "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"3)\r\n<DEFITEM\r\nREFNAME=KIND\r\n>\r\n"
         "ITEM=KIND,NAME,V\r\n>\r\n"
         "<BLOCKDEF\r\nNAME=WIDE\r\nSIZE=40,10\r\nPATTERNREF=PW\r\n>\r\n"
         "<BLOCKDEF\r\nNAME=NARROW\r\nSIZE=20,10\r\nPATTERNREF=PN\r\n>\r\n"
         "<ITEMDEF\r\nNAME=HIDDEN\r\nTYPE=DUMMY\r\n>\r\n"
         "<PATTERNDEF\r\nNAME=PW\r\nHITEMSET=NAME,HIDDEN\r\n>\r\n"
         "<PATTERNDEF\r\nNAME=PN\r\nHITEMSET=V,HIDDEN\r\n>\r\n"
         "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
         "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nARRAY=10,R,20,N,10,D,12,N\r\n"
         "BLOCK=WIDE,1\r\nBLOCK=NARROW,1\r\n>\r\n>\r\n";
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char line[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "%s,name%07d,%d\r\n", i % 3 ? "NARROW" : "WIDE", i, i % 97);
    data << line;
  }
}

void BM_PlaceRecordsIntoBlocks(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  benchutil::TempDir temp("block_bench");
  const fs::path& dir = temp.Path();
  Prepare(dir, n);
  long rss = 0;
  for (auto _ : state) {
    if (benchrun::RunMain4In(dir, "bench.def", "bench.csv") != 0) state.SkipWithError("run failed");
    rss = benchrun::CurrentRssKb();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  state.counters["pages"] = n / 100;
}
BENCHMARK(BM_PlaceRecordsIntoBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
