// Throughput of the page-file writer: a page of 5,000 text runs and 5,000
// rules whose attributes change from line to line, written to a file and to
// a string (the run entry that returns the page as text), each plainly and
// through the hold-back of fit attempts (every record in a hold of its own,
// one attempt in ten dropped and written again). Reports bytes per second
// of page-file output, in wall time.
//
// Floors: 100 MB/s to a file; the string target within 1.5 times the time
// of the file, with and without holds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "geometry/cmyk_color.h"
#include "pagefile/out_file_vusk.h"
#include "support/bench_util.h"

namespace {

// One record: a text run and a rule with attributes of their own.
void WriteRecord(COutFileVusk& f, int i) {
  static const char* const kFonts[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "Helvetica"};
  static const char* const kText = "請求書 No.12345 お客様各位 合計金額 ¥1,234,567";
  static const int textLen = static_cast<int>(std::char_traits<char>::length(kText));
  static const CCmykColor* const colors = [] {
    static CCmykColor c[3];
    c[0].SetCmyk(0, 0, 0, 100);
    c[1].SetCmyk(0, 100, 100, 0);
    c[2].SetCmyk(100, 0, 0, 0);
    return c;
  }();
  static const double dash[2] = {1, 0.5};
  const double y = 290.0 - (i % 500) * 0.57;
  f.SetTaAttr(kFonts[i % 3], (i % 7) ? 'Y' : 'T', 3.0 + (i % 5) * 0.5, (i % 2) ? "BL" : "BR",
              &colors[i % 3]);
  f.SetTaCp(3.0 + (i % 5) * 0.5, nullptr);
  f.WriteTaTags();
  f.WriteText(10.25 + (i % 13), y, kText, nullptr, 0, textLen);
  f.WriteLaTags(0.1 + (i % 4) * 0.05, i % 2, dash, nullptr, &colors[(i + 1) % 3]);
  f.WriteL(10, y - 0.1, 200.125, y - 0.1, 2);
}

// Writes one page of 5,000 records.
void WritePage(COutFileVusk& f, bool held) {
  f.WriteLine("<HD PSIZE=210,297>");
  f.WriteLine("<HD RGB=0>");
  for (int i = 0; i < 5000; ++i) {
    if (!held) {
      WriteRecord(f, i);
      continue;
    }
    int mark = f.BeginHold();
    WriteRecord(f, i);
    if (i % 10 == 0) {
      f.DropHold(mark);  // did not fit: the next attempt writes again
      mark = f.BeginHold();
      WriteRecord(f, i + 1);
    }
    f.CommitHold(mark);
  }
  f.WriteLine("END");
  f.Flush();
}

// A new file for every page, as a run makes them (writing over one file
// again would measure the file system's truncation instead).
void WriteToFile(benchmark::State& state, bool held) {
  benchutil::TempDir dir("out_file_bench");
  COutFileVusk f(8192);
  std::size_t bytes = 0;
  int page = 0;
  for (auto _ : state) {
    const std::string path = dir.File("P" + std::to_string(++page) + ".utf");
    f.OpenWrite(path.c_str());
    WritePage(f, held);
    f.Close();
    f.ResetAttr();
    bytes += std::filesystem::file_size(path);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// As the run entry that returns its page as text: string mode for the
// call, the text handed over at its end into the caller's string (a host
// that lays out page after page passes the same string again).
void WriteToString(benchmark::State& state, bool held) {
  COutFileVusk f(8192);
  std::size_t bytes = 0;
  std::string s;
  for (auto _ : state) {
    f.SetStrMode(1);
    f.OpenWrite("page");
    WritePage(f, held);
    f.TakeStr(s);
    f.SetStrMode(0);
    f.ResetAttr();
    bytes += s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_WritePageToFile(benchmark::State& state) { WriteToFile(state, false); }
void BM_WritePageToString(benchmark::State& state) { WriteToString(state, false); }
void BM_WriteHeldPageToFile(benchmark::State& state) { WriteToFile(state, true); }
void BM_WriteHeldPageToString(benchmark::State& state) { WriteToString(state, true); }
BENCHMARK(BM_WritePageToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritePageToString)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteHeldPageToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteHeldPageToString)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
