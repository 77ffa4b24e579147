// What the benchmarks share: the resident size of the process and a whole
// run of the engine in a folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "orlath.h"

namespace bench {

// Resident size now, in kilobytes.
inline long CurrentRssKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// OrlathMain4 on "bench.def" and "bench.csv" of dir, run in dir: its result.
inline int RunOrlathIn(const std::filesystem::path& dir) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  char def[] = "bench.def";
  char data[] = "bench.csv";
  const int r = OrlathMain4(def, data, const_cast<char*>(""), 0, nullptr, "", "");
  std::filesystem::current_path(old);
  return r;
}

}  // namespace bench
