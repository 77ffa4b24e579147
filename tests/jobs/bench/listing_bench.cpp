// The listing job of examples/listing end to end in one process, as a host
// runs it: the definition and a CSV of the example's generator through
// liborlath.so (OrlathMain4: page files), then every page file through
// libvostrel.so (MidToEps: EPS files). The counters split the time into
// layout_s and convert_s per job and give pages/s, MB written (page files
// and EPS files) and the process's peak resident size so far: the 10,000
// record job runs before the 100,000 record job, so an equal peak after the
// larger one shows memory flat in the record count.
//
//   taskset -c 6 build/tests/orlath_bench --benchmark_filter=ListingJob --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "jobs/listing_libraries.h"
#include "support/bench_util.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// examples/listing beside the tests' data folder.
fs::path ExampleFolder() { return fs::path(ORLATH_TEST_DATA).parent_path().parent_path() / "examples" / "listing"; }

listingjob::Libraries g_libs;

// The generator's data for count records, made once per count in a folder
// that lives as long as the benchmark program.
std::string DataFile(int count) {
  static benchutil::TempDir dir("listing_data");
  static std::map<int, std::string> files;
  auto it = files.find(count);
  if (it != files.end()) return it->second;
  const std::string csv = dir.File("listing" + std::to_string(count) + ".csv");
  // The generator writes straight into the file (an argument vector, no
  // shell), so that the data never passes through this process's memory
  // and the peak resident size stays the job's.
  const std::string script = (ExampleFolder() / "make_data.py").string(), n = std::to_string(count);
  std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                             const_cast<char*>(n.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, csv.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return files[count] = csv;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_ListingJob(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (const std::string error = g_libs.Load(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string csv = DataFile(count);
  if (csv.empty()) {
    state.SkipWithError("make_data.py failed");
    return;
  }
  std::string def = (ExampleFolder() / "listing.def").string();
  const std::string folder = ExampleFolder().string() + "/";
  double layout = 0, convert = 0, bytes = 0;
  std::size_t pages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    benchutil::TempDir out("listing_out");
    benchutil::InDir in(out.Path());  // page files and logs
    g_libs.setHomePath((out.Path().string() + "/").c_str());
    state.ResumeTiming();

    const auto t0 = Clock::now();
    g_libs.setFilePath("", "", "", "", "", folder.c_str());
    std::string data = csv, option;
    const int r = g_libs.orlathMain4(def.data(), data.data(), option.data(), 0, nullptr, "", "");
    const auto t1 = Clock::now();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(out.Path()))
      if (e.path().extension() == ".utf") files.push_back(e.path());
    short converted = 0;
    for (const fs::path& page : files) {
      fs::path eps = page;
      eps.replace_extension(".eps");
      converted |= g_libs.midToEps(page.c_str(), eps.c_str(), "", 0, "");
    }
    const auto t2 = Clock::now();
    layout += std::chrono::duration<double>(t1 - t0).count();
    convert += std::chrono::duration<double>(t2 - t1).count();

    state.PauseTiming();
    if (r != 0 || converted != 0) state.SkipWithError("the job failed");
    pages = files.size();
    bytes = 0;
    for (const auto& e : fs::directory_iterator(out.Path()))
      if (e.path().extension() == ".utf" || e.path().extension() == ".eps") bytes += static_cast<double>(e.file_size());
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * n, benchmark::Counter::kIsRate);
  state.counters["layout_s"] = layout / n;
  state.counters["convert_s"] = convert / n;
  state.counters["MB_written"] = bytes / 1e6;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_ListingJob)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
