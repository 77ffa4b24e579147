// Sheet rows: whole runs through OrlathMain4 of one outer record a page,
// each laying out a sheet of 50 rows from a data file of its own (the
// sheet reopens the file at every outer record), with two title entries
// and two text entries a row (the block tests' text items, one page-file
// line each). Reports rows per second and the resident size after the
// run, for 100 and for 1,000 pages, to show that memory does not grow with
// the number of pages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/items/block_test_items.h"
#include "support/bench_run.h"
#include "support/bench_util.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRowsPerPage = 50;

void Prepare(const fs::path& dir, int pages) {
  std::ofstream def(dir / "bench.def", std::ios::binary);
  def << "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"1)\r\nITEM=K\r\n>\r\n"
         "<DBLINKDEF\r\nNAME=SLINK\r\nFILETYPE=CSV1(,\"3)\r\nITEM=CODE,NAME,QTY\r\n>\r\n"
         "<ITEMDEF\r\nNAME=TT1\r\nTYPE=STANDARD\r\nSIZE=40,4\r\nSTR=Code\r\nXPOS=0,L,P,L\r\nYPOS=0,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=TT2\r\nTYPE=STANDARD\r\nSIZE=40,4\r\nSTR=Name\r\nXPOS=40,L,P,L\r\nYPOS=0,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=ICODE\r\nTYPE=STANDARD\r\nSIZE=30,4\r\nXPOS=0,L,P,L\r\nYPOS=-5,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=INAME\r\nTYPE=STANDARD\r\nSIZE=60,4\r\nXPOS=40,L,P,L\r\nYPOS=-5,T,P,T\r\n>\r\n"
         "<ITEMDEF\r\nNAME=SH\r\nTYPE=SHEET\r\nSIZE=180,FREE\r\nXPOS=0,L,P,L\r\nYPOS=0,T,P,T\r\n"
         "DBLINKREF=SLINK\r\nFNAME=rows.csv\r\nMAXREC=" << kRowsPerPage << "\r\n"
         "TITLROW=1\r\nHEIGHTS=2,5,5\r\n<ITEMLINE\r\nITEMSET=@DUMMY,TT1\r\nITEMSET=@DUMMY,TT2\r\n"
         "ITEMSET=CODE,ICODE\r\nITEMSET=NAME,INAME\r\n>\r\n>\r\n"
         "<PATTERNDEF\r\nNAME=P\r\nBLKITEM=SH\r\n>\r\n"
         "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=190,280\r\nPATTERNREF=P\r\n>\r\n"
         "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
         "XPOS=10,L,P,L\r\nYPOS=-10,T,P,T\r\nARRAY=1,R,0,N,1,D,0,N\r\nBLOCK=BODY,1\r\n>\r\n>\r\n";
  std::ofstream rows(dir / "rows.csv", std::ios::binary);
  char line[64];
  for (int i = 0; i < kRowsPerPage; ++i) {
    std::snprintf(line, sizeof line, "C%04d,name of row %04d,%d\r\n", i, i, i % 97);
    rows << line;
  }
  std::ofstream outer(dir / "outer.csv", std::ios::binary);
  for (int i = 0; i < pages; ++i) outer << "k" << i << "\r\n";
}

void BM_SheetRows(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  benchutil::TempDir temp("sheet_bench");
  Prepare(temp.Path(), pages);
  block_test::ItemHook hook;
  long rss = 0;
  for (auto _ : state) {
    if (benchrun::RunMain4In(temp.Path(), "bench.def", "outer.csv") != 0)
      state.SkipWithError("run failed");
    rss = benchrun::CurrentRssKb();
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(pages) * kRowsPerPage,
                                                    benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_SheetRows)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
