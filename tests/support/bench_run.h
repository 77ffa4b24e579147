// Helpers of the benchmarks that run the engine whole: the resident size of
// the process, and one OrlathMain4 run inside a folder.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "orlath.h"

namespace benchrun {

// The resident set size of this process in KiB.
inline long CurrentRssKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The largest resident set size of this process so far, in KiB.
inline long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// OrlathMain4 on a definition and a data file of dir, run in dir; the run's
// result.
inline int RunMain4In(const std::filesystem::path& dir, const char* def, const char* data) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::string d = def;
  std::string f = data;
  const int r = OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, "", "");
  std::filesystem::current_path(old);
  return r;
}

}  // namespace benchrun
