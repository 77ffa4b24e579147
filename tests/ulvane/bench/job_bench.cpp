// Speed of the job driver's own part. BM_DriverEpsJob100: a one-sided EPS
// job of 100 pages on a 10 x 10 BLKARY with crop marks through UlvaneVusk:
// the pattern file, the job data, 100 writes of EPS.TXT, the page-size
// reads, and composing and rewriting the 100 page files (the shared page
// fixture all.utf) into the sheet. The engine and the converter are
// stand-ins that answer at once (the engine links the page file written
// beforehand under the page's name, as a run leaves it), so the figure is
// the driver's part alone. BM_RewriterCopy: one page file
// of 20 MB copied through InsFile with an offset, in bytes per second, with
// the buffers of the composer (64 KB) and with 4 KB / 8 KB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <iterator>
#include <string>

#include "neighbour_links.h"
#include "out_file_men.h"
#include "sheet_100.h"
#include "support/bench_util.h"
#include "ulvane.h"
#include "ulvane_state.h"

namespace {

constexpr int kPages = 100;

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(ORLATH_TEST_DATA) + "/pagefiles/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The pages of the job, in the order of their runs, each written once
// into the folder of the prepared pages.
struct PreparedPages {
  static inline std::string prepared, pages;
  static inline int next = 0;
};
std::string PageName(int i) { return "A" + std::to_string(1000 + i); }

int LinkedPage(char*, char*, char*, int, HDC, const char*, const char*) {
  const std::string name = PageName(PreparedPages::next++ % kPages) + ".UTF";
  // A page left by the run before stands as it would be made again.
  const int r = ::link((PreparedPages::prepared + name).c_str(), (PreparedPages::pages + name).c_str());
  return r == 0 || errno == EEXIST ? 0 : -1;
}
int NoChange(const char*, const char*, const char*) { return 0; }
int NoReset() { return 0; }
short NoTitle(const char*) { return 0; }
int NoOffset(double, double) { return 0; }
void NoVersion(int) {}
short NoConversion(const char*, const char*, const char*, int, const char*, const char*, const char*, int32_t) {
  return 0;
}

void BM_DriverEpsJob100(benchmark::State& state) {
  benchutil::TempDir dir("ulvane_bench");
  const std::filesystem::path& d = dir.Path();
  benchutil::WriteSheet100(d);
  std::filesystem::create_directories(d / "UTF");
  std::filesystem::create_directories(d / "prepared");
  const std::string page = ReadFixture("all.utf");
  std::string data = "P100|S100\r\n";
  for (int i = 0; i < kPages; ++i) {
    const std::string name = PageName(i);
    data += "LIST.def|" + name + "|field one,field two,1234\r\n";
    Write((d / "prepared" / (name + ".UTF")).string(), page);
  }
  Write((d / "job.txt").string(), data);
  PreparedPages::prepared = (d / "prepared").string() + "/";
  PreparedPages::pages = (d / "UTF").string() + "/";
  PreparedPages::next = 0;

  UlvaneLinks links;
  links.orlathMain4 = LinkedPage;
  links.setChgInfoStr = NoChange;
  links.resetChgInfo = NoReset;
  links.setEngineTableVersion = NoVersion;
  links.setEpsTitle = NoTitle;
  links.setEpsOffset = NoOffset;
  links.midToEps3 = NoConversion;
  const UlvaneLinks old = InstallLinks(links);
  benchutil::InDir in(d);  // the job log
  const std::string home = d.string() + "/";
  const std::string job = (d / "job.txt").string();
  const std::string eps = (d / "out.eps").string();
  for (auto _ : state) {
    std::filesystem::remove(d / "ulvane_u.log");
    if (UlvaneVusk(job.c_str(), 0, nullptr, home.c_str(), "", eps.c_str(), "") != 0) state.SkipWithError("job failed");
  }
  InstallLinks(old);
  state.counters["sheet_MB"] = static_cast<double>(std::filesystem::file_size(d / "UTF" / "PageUp.utf")) / 1e6;
}
BENCHMARK(BM_DriverEpsJob100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RewriterCopy(benchmark::State& state) {
  const int readBuf = static_cast<int>(state.range(0)), writeBuf = static_cast<int>(state.range(1));
  benchutil::TempDir dir("ulvane_bench");
  const std::string page = ReadFixture("all.utf");
  std::string big;
  while (big.size() < 20u * 1000 * 1000) big += page;
  const std::string in = dir.File("big.utf");
  const std::string out = dir.File("sheet.utf");
  Write(in, big);
  benchutil::InDir cwd(dir.Path());
  g_UlvState = UlvaneState();
  for (auto _ : state) {
    COutFileMen sheet(writeBuf);
    sheet.OpenWrite(out.c_str());
    COutFileMen inserter(readBuf);
    inserter.SetScaleOff();
    if (inserter.InsFile(sheet, {10.5, 20.25}, in) != 0) state.SkipWithError("copy failed");
    sheet.Flush();
    sheet.Close();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(big.size()));
}
BENCHMARK(BM_RewriterCopy)->Args({65536, 65536})->Args({4096, 8192})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
