// Speed of the buffered text file alone: 200,000 lines of 90 bytes (18 MB)
// written with WriteLine and read back with ReadLine, 4096-byte buffer.
// Wall time, as both go through a file.
#include <benchmark/benchmark.h>

#include <string>

#include "pagefile/buf_file_vusk.h"
#include "support/bench_util.h"

namespace {

constexpr int kLines = 200000;

// Builds an 88-byte line whose second number runs from 280 down to 31 as i goes through 0..249 and
// repeats; the byte counts below add two bytes per line, giving 90.
std::string Line(int i) {
  std::string line = "T 10.25 " + std::to_string(280 - i % 250) + ".50 ";
  line.resize(88, 'x');
  return line;
}

void BM_BufFileWriteLines(benchmark::State& state) {
  benchutil::TempDir dir("buf_file_bench");
  const std::string path = dir.File("lines.utf");
  // One line is built before timing, so the write loop measures only WriteLine and not string
  // building.
  const std::string line = Line(7);
  for (auto _ : state) {
    CBufFileVusk f;
    f.OpenWrite(path.c_str());
    for (int i = 0; i < kLines; ++i) f.WriteLine(line);
    // Flushing inside the timed loop counts the last partial buffer's write too; a nonzero result
    // ends the run with an error.
    if (f.Flush() != 0) state.SkipWithError("write failed");
    f.Close();
  }
  state.SetBytesProcessed(state.iterations() * kLines * static_cast<int64_t>(line.size() + 2));
}
BENCHMARK(BM_BufFileWriteLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BufFileReadLines(benchmark::State& state) {
  benchutil::TempDir dir("buf_file_bench");
  const std::string path = dir.File("lines.utf");
  {
    CBufFileVusk f;
    f.OpenWrite(path.c_str());
    for (int i = 0; i < kLines; ++i) f.WriteLine(Line(i));
    f.Flush();
    f.Close();
  }
  std::string line;
  for (auto _ : state) {
    CBufFileVusk f;
    f.OpenRead(path.c_str());
    int n = 0;
    while (f.ReadLine(line) == 0) ++n;
    f.Close();
    // Any count other than kLines marks the run as failed rather than reporting a speed.
    if (n != kLines) state.SkipWithError("lines were lost");
  }
  state.SetBytesProcessed(state.iterations() * kLines * 90);
}
BENCHMARK(BM_BufFileReadLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
