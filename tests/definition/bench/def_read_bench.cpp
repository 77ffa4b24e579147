// Reading speed of the definition reader: a generated definition of 20,000
// lines with macros and a WHILE, read from a file through the parser and
// the registry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "support/bench_util.h"

namespace {

// 20,000 physical lines: DEFINE macros, block and style definitions whose
// values use them, and a WHILE whose body is replayed.
std::string MakeDefinition(int* logicalLines) {
  std::string text = "// generated\r\n<DEFINE\r\nW=12.5\r\nH=7\r\nFONT=MS-Mincho\r\n>\r\n";
  int lines = 6;
  int logical = 5;
  text += "<WHILE 10,5\r\n<STYLEDEF\r\nNAME=W%FCNT%\r\nCSIZE=%CNT*2%,%W%\r\n>\r\n>\r\n";
  lines += 6;
  logical += 2 + 10 * 4;
  int n = 0;
  while (lines < 20000) {
    text += "<BLOCKDEF NAME=B" + std::to_string(n) + ">\r\n";  // 3 logical lines
    text += "<PATTERNDEF\r\n";
    text += "  NAME=P" + std::to_string(n) + "   // pattern\r\n";
    text += "  XPOS=%W%,L,P,L\r\n";
    text += "  YPOS=%H%*2,T,P,T\r\n";
    text += "  SIZE=100,%H%\r\n";
    text += "  STR=\"value // not a comment\"\r\n";
    text += ">\r\n";
    lines += 8;
    logical += 3 + 7;
    ++n;
  }
  *logicalLines = logical;
  return text;
}

void BM_ReadDefinition(benchmark::State& state) {
  benchutil::TempDir dir("def_read_bench");
  const std::string path = dir.File("bench.def");
  int logical = 0;
  {
    std::ofstream out(path, std::ios::binary);
    out << MakeDefinition(&logical);
  }
  for (auto _ : state) {
    CDefParser parser;
    CatDefTemp registry;
    parser.SetFileName(path);
    DefineHomeMacro(&parser, "C:\\job", path.c_str());
    benchmark::DoNotOptimize(ReadDef(&registry, &parser));
  }
  g_SharedDefObjs.Clear();
  state.counters["lines/s"] =
      benchmark::Counter(20000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["logical/s"] = benchmark::Counter(
      static_cast<double>(logical) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadDefinition)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
