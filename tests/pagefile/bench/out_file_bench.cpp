// Throughput of the page-file writer: a page of 10,000 text runs and rules
// whose attributes change from line to line, written to a file and to a
// string. Reports bytes per second of page-file output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "geometry/cmyk_color.h"
#include "pagefile/out_file_vusk.h"

namespace {

// Writes one page of 5,000 text runs and 5,000 rules.
void WritePage(COutFileVusk& f) {
  static const char* const kFonts[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "Helvetica"};
  static const char* const kText = "請求書 No.12345 お客様各位 合計金額 ¥1,234,567";
  const int textLen = static_cast<int>(std::char_traits<char>::length(kText));
  CCmykColor colors[3];
  colors[0].SetCmyk(0, 0, 0, 100);
  colors[1].SetCmyk(0, 100, 100, 0);
  colors[2].SetCmyk(100, 0, 0, 0);
  const double dash[2] = {1, 0.5};
  f.WriteLine("<HD PSIZE=210,297>");
  f.WriteLine("<HD RGB=0>");
  for (int i = 0; i < 5000; ++i) {
    const double y = 290.0 - (i % 500) * 0.57;
    f.SetTaAttr(kFonts[i % 3], (i % 7) ? 'Y' : 'T', 3.0 + (i % 5) * 0.5, (i % 2) ? "BL" : "BR",
                &colors[i % 3]);
    f.SetTaCp(3.0 + (i % 5) * 0.5, nullptr);
    f.WriteTaTags();
    f.WriteText(10.25 + (i % 13), y, kText, nullptr, 0, textLen);
    f.WriteLaTags(0.1 + (i % 4) * 0.05, i % 2, dash, nullptr, &colors[(i + 1) % 3]);
    f.WriteL(10, y - 0.1, 200.125, y - 0.1, 2);
  }
  f.WriteLine("END");
  f.Flush();
}

void BM_WritePageToFile(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "orlath_bench_page.utf").string();
  size_t bytes = 0;
  for (auto _ : state) {
    COutFileVusk f(8192);
    f.OpenWrite(path.c_str());
    WritePage(f);
    f.Close();
    bytes += std::filesystem::file_size(path);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WritePageToFile)->Unit(benchmark::kMillisecond);

void BM_WritePageToString(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    COutFileVusk f(8192);
    f.SetStrMode(1);
    f.OpenWrite("page");
    WritePage(f);
    std::string s;
    f.GetStr(s);
    bytes += s.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WritePageToString)->Unit(benchmark::kMillisecond);

}  // namespace
