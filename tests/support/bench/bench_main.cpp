// The benchmark program's main: Google Benchmark's own, with the build type
// in the context every report begins with (figures of a Debug or sanitizer
// build say little).
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::AddCustomContext("orlath_build_type", ORLATH_BUILD_TYPE);
#if defined(__SANITIZE_ADDRESS__)
  benchmark::AddCustomContext("orlath_sanitizers", "address,undefined");
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
