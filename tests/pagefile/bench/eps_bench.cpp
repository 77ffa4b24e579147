// Speed of the EPS reader: an Illustrator-style EPS of 10 MB and of 100 MB
// (paths with lines and curves, fills and strokes, colours, dashes and text
// runs) converted into a page file, scaled into a box as a placed figure is.
// Reports bytes of EPS per second (and per second of CPU time of the reading
// thread), the peak resident size of the process, and how far the resident
// size grew while the file was read, to show that memory does not grow with
// the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "support/bench_run.h"
#include "support/bench_util.h"

namespace {

using benchrun::CurrentRssKb;
using benchrun::PeakRssKb;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One block of art, about 1.3 KB, moved by i so that no two blocks are equal.
void AppendBlock(std::string& out, int i) {
  const int x = 10 + i % 500;
  const int y = 10 + (i / 7) % 700;
  char buf[1600];
  std::snprintf(buf, sizeof buf,
                "u\n0 0.5 1 0 k\n0 0 0 1 K\n0 i 0 J 0 j 0.5 w 4 M []0 d\n"
                "%d %d m\n%d %d l\n%d %d l\n%d %d L\n%d %d l\nf\n"
                "1 0 0 0 K\n1 w [3 2]0 d\n"
                "%d %d m\n%d.5 %d.25 %d %d %d %d c\n%d %d %d %d v\n%d %d %d %d y\n%d %d l\nS\n"
                "0.25 g\n%d %d m\n%d %d l\n%d %d l\nb\n"
                "0 To\n1 0 0 1 %d %d 0 Tp\nTP\n/_Ryumin-Light-83pv-RKSJ-H 9 9 0 Tf\n100 Tz\n"
                "(Floor plan \\(ground\\) %d) Tx\n(\\223\\214\\213\\236 room) Tx\n(\\r) TX\n"
                "(second line %d) Tx\nTO\n"
                "1 D\n%d %d m\n%d %d l\n%d %d l\nf\n0 D\nU\n",
                x, y, x + 40, y, x + 40, y + 30, x, y + 30, x, y,              // fill
                x, y, x + 10, y + 20, x + 30, y + 20, x + 40, y,               // curve c
                x + 50, y - 10, x + 60, y, x + 60, y + 10, x + 50, y + 20, x + 45, y + 25,
                x, y, x + 5, y + 5, x + 10, y,                                  // b
                x, y + 40, i, i,                                                 // text
                x, y, x + 3, y, x + 3, y + 3);                                   // compound
  out += buf;
}

// A file of about mb megabytes, written block by block (memory stays low).
void MakeEps(const std::string& path, int mb) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: Adobe Illustrator(R) 8.0\r\n"
         "%%BoundingBox: 0 0 600 800\r\n%%HiResBoundingBox: 0 0 600 800\r\n%%EndComments\r\n"
         "%%BeginProlog\r\n%%EndProlog\r\n%%BeginSetup\r\n%%EndSetup\r\n";
  const std::size_t target = static_cast<std::size_t>(mb) * 1000 * 1000;
  std::size_t written = 0;
  std::string block;
  for (int i = 0; written < target; ++i) {
    block.clear();
    AppendBlock(block, i);
    out << block;
    written += block.size();
  }
  out << "%%PageTrailer\r\n%%Trailer\r\n%%EOF\r\n";
}

void BM_EpsToPageFile(benchmark::State& state) {
  const benchutil::TempDir dir("eps_bench");
  const std::string in = dir.File("art.eps");
  const std::string outPath = dir.File("page.utf");
  MakeEps(in, static_cast<int>(state.range(0)));
  const double size = static_cast<double>(std::filesystem::file_size(in));
  long grown = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpuStart = ThreadCpuSeconds();
    COutFileVusk out(8192);
    out.OpenWrite(outPath.c_str());
    CEpsFileVusk eps;
    eps.OpenEps(in.c_str());
    const CDblPoint origin(10, 10), box(180, 250);
    eps.SetOrigin(&origin);
    eps.SetBoxSize(&box);
    eps.SetPlaceMode(CEpsFileVusk::kFitBox | CEpsFileVusk::kUniform);
    std::string line;
    long tenth = 0;
    std::size_t read = 0;
    while (eps.ReadEpsLine(line) == 0) {
      read += line.size() + 2;
      if (eps.ConvLine(line, &out) == CEpsFileVusk::kEpsEof) break;
      if (tenth == 0 && read > size / 10) tenth = CurrentRssKb();
    }
    eps.Close();
    out.Flush();
    out.Close();
    grown = CurrentRssKb() - tenth;
    cpu += ThreadCpuSeconds() - cpuStart;
  }
  // The speed on one core, whatever else the machine is busy with.
  state.counters["cpu_MB_per_s"] = static_cast<double>(state.iterations()) * size / 1e6 / cpu;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
  state.counters["rss_growth_after_first_tenth_kb"] = static_cast<double>(grown);
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
BENCHMARK(BM_EpsToPageFile)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
