// Speed of the converter's page-file reading alone: the drawing page of the
// conversion benchmark (10 MB) read record by record through
// CAttriButes::ReadRecord, each record's figure then taken as the body
// writer takes it, with nothing written. The reader is this program's own
// copy of the converter's archive.
//
//   build/tests/orlath_bench --benchmark_filter=ReadPageFile --benchmark_repetitions=5
#include "attributes.h"
#include "conversion_bench_run.h"
#include "drawing_page.h"

namespace {

using namespace vostrelbench;

void BM_ReadPageFileRecords(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    const fs::path page = dir / "page.utf";
    WritePage(page, state.range(0));
    const auto bytes = static_cast<std::int64_t>(fs::file_size(page));
    CAttriButes reader(32 * 1024);  // the conversion's buffer
    reader.CreateRecord();
    std::int64_t records = 0;
    for (auto _ : state) {
        if (!reader.Open(page.c_str())) state.SkipWithError("page file cannot be opened");
        while (reader.ReadRecord()) {
            reader.ClearFigure();
            reader.ClearPolyEnd();
            ++records;
        }
        reader.Close();
        reader.Reset();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadPageFileRecords)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
