// Throughput of the converter: a page file of rules, polylines with corner
// arcs, circles and ellipses under changing line, area and dash attributes
// (100 MB by default) converted into an EPS file, header, body and trailer,
// through the conversion entry. Bytes per second count the page file. The
// growth of the peak resident size over the conversion is reported, to
// show that memory stays flat however large the page file is.
//
//   build/tests/orlath_bench --benchmark_filter=Convert --benchmark_repetitions=5
#include "conversion_bench_run.h"
#include "drawing_page.h"

namespace {

using namespace vostrelbench;

void BM_ConvertLargePageFile(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    WritePage(dir / "page.utf", state.range(0));
    ConvertInScratch(state, dir);
}
BENCHMARK(BM_ConvertLargePageFile)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
