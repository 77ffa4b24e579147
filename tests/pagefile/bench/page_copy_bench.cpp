// Throughput of the page-file copier: a 50 MB page file copied into a page
// file with an offset and a per-axis scale; and the imposition of a 1 MB
// page onto a 2 x 2 sheet. The peak resident size is reported with each
// run, to show that copying keeps memory flat.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "layout/page/cdb_blk_ary.h"
#include "pagefile/out_file_vusk.h"
#include "support/page_fixtures.h"

namespace {

std::string TempName(const char* stem) {
  std::string tmpl = (std::filesystem::temp_directory_path() / stem).string() + "-XXXXXX";
  const int fd = mkstemp(tmpl.data());
  if (fd >= 0) close(fd);
  return tmpl;
}

// A page file of at least bytes bytes: the shared fixture of every line
// kind, its drawing repeated.
std::string MakePage(std::size_t bytes) {
  const std::string all = pagefixtures::MakeAll();
  const std::string body = all.substr(all.find("<HD RGB=0>"));
  std::string page = "<HD PSIZE=210,297>\r\n";
  while (page.size() < bytes) page += body;
  return page;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_CopyLargePageFile(benchmark::State& state) {
  const std::string source = TempName("orlath-copy-src");
  const std::string target = TempName("orlath-copy-dst");
  {
    std::ofstream out(source, std::ios::binary);
    out << MakePage(static_cast<std::size_t>(state.range(0)) << 20);
  }
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(source));
  const double rssBefore = PeakRssMb();
  for (auto _ : state) {
    COutFileVusk out(8192);
    out.OpenWrite(target.c_str());
    COutFileVusk reader(2048);
    reader.SetInsSize(420, 297);
    reader.SetPSize(210, 297);
    reader.SetInsScale(1, 1.0);
    const CDblPoint at(10, 5);
    if (reader.InsFile(&out, &at, source.c_str(), 2, 0) != 0) state.SkipWithError("copy failed");
    out.Flush();
    out.Close();
  }
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["peak_rss_growth_MB"] = PeakRssMb() - rssBefore;
  std::remove(source.c_str());
  std::remove(target.c_str());
}
BENCHMARK(BM_CopyLargePageFile)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImposeTwoByTwo(benchmark::State& state) {
  CatDefTemp registry;
  CDefParser parser;
  ReadDefText(&registry, &parser, "<BLKARY\r\nNAME=S\r\nPTRN=105,2,148,2\r\nOFFSET=0,0\r\n>\r\n");
  auto* ary = registry.Count() ? dynamic_cast<CdbBlkAry*>(registry.Entry(0)) : nullptr;
  if (!ary) {
    state.SkipWithError("no imposition");
    return;
  }
  const std::string folder = TempName("orlath-impose");
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  const std::string name = folder + "/P001.utf";
  const std::string page = MakePage(1 << 20);
  for (auto _ : state) {
    state.PauseTiming();
    g_OutFile.ResetAttr();
    g_OutFile.OpenWrite(name.c_str());
    g_OutFile.WriteString(page);
    state.ResumeTiming();
    CDblPoint sheet;
    if (ary->Impose(name, &sheet, CDblPoint(105, 148)) != 0) state.SkipWithError("impose failed");
    g_OutFile.Flush();
    g_OutFile.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(page.size()) * state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImposeTwoByTwo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
