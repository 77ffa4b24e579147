// Speed of the utilities every reader and writer leans on: number
// formatting, field splitting and expression evaluation.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "util/field_tokenizer.h"
#include "util/number_util.h"

namespace {

// Amounts, positions and sizes as definitions and records give them.
const double kNumbers[] = {0.0, 1.5, -2.25, 12.3456, 210.0, 297.0, 1234567.891, 0.0001, -0.5, 99.99};

void BM_DblToStr4(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DblToStr4(kNumbers[i++ % std::size(kNumbers)]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DblToStr4);

// A CSV record of 20 fields with quotes, a quoted separator and Japanese.
void BM_SplitFields20(benchmark::State& state) {
  const std::string line =
      "1001,\"山田 太郎\",ﾔﾏﾀﾞ ﾀﾛｳ,100-0001,東京都千代田区,\"1,234,567\",2024/04/01,A,B,C,"
      "\"note, with comma\",12.5,-3,0,営業部,第2課,03-1234-5678,x,y,end";
  std::vector<std::string> fields;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SplitFields(line, fields, ',', 100));
  }
  if (fields.size() != 20) state.SkipWithError("the line did not give 20 fields");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_SplitFields20);

// Expressions of definition values: sums, products and brackets.
void BM_CalcExpr(benchmark::State& state) {
  const char* const exprs[] = {"12.5*2+3", "(210-20)/3", "3+4", "100-2-3*4", "1.5*(2+3.25)/0.5", "42"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalcExpr(exprs[i++ % std::size(exprs)]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalcExpr);

}  // namespace
