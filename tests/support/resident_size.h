// Resident size of the process, for the benchmarks that show that memory
// does not grow with the size of their input.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace bench {

// The resident size now, in KB.
inline long CurrentRssKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The largest resident size so far, in KB.
inline long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace bench
