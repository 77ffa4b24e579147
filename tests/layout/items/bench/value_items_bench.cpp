// Speed of the value transforms of listings: a record value through a
// 10,000-row substitution table (exact keys and, before them, wildcard
// rows, so that the first-match order is kept), and money amounts, times,
// value formats and long-name splits. Reports values per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "layout/items/money_text.h"
#include "layout/items/name_split.h"
#include "layout/items/subst_table.h"
#include "layout/items/time_text.h"
#include "layout/items/value_format.h"
#include "layout/text/std_item.h"
#include "support/bench_util.h"

namespace {

constexpr int kRows = 10000;
constexpr int kValues = 100000;

// A code table of kRows rows, a few wildcard rows first: every lookup of
// their length must look at them before its exact row.
void WriteCodeTable(const std::string& file) {
  std::ofstream f(file, std::ios::binary);
  for (int i = 0; i < 20; ++i) f << "X" << i << "??:group" << i << "\r\n";
  for (int i = 0; i < kRows - 20; ++i) f << "C" << (100000 + i) << ":品目" << i << "\r\n";
}

// kValues codes spread over the table, some of them not in it.
std::vector<std::string> CodeValues() {
  std::vector<std::string> values;
  values.reserve(kValues);
  for (int i = 0; i < kValues; ++i) values.push_back("C" + std::to_string(100000 + (i * 7919) % (kRows + 500)));
  return values;
}

void BM_SubstTable10000Rows(benchmark::State& state) {
  benchutil::TempDir dir("subst_bench");
  const std::string file = dir.File("codes.tbl");
  WriteCodeTable(file);
  const std::vector<std::string> values = CodeValues();
  for (auto _ : state) {
    CSubstTable table;
    table.Load(file.c_str());
    size_t found = 0;
    for (const std::string& v : values) found += table.Find(v) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValues);
}
BENCHMARK(BM_SubstTable10000Rows)->Unit(benchmark::kMillisecond);

void BM_ValueTransforms(benchmark::State& state) {
  const char* amounts[] = {"1234567", "5", "1000000", "1020304", "１２３４", "98000", "1,234"};
  const char* times[] = {"1230", "0905", "１２３０", "2359"};
  const char* names[] = {"山田太郎", "株式会社山田商事東京本社営業部", "あいうえおかきくけこさしすせそたちつ"};
  const ValueFormat format = *ParseValueFormat("No.%-4s");
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    out = MoneyText(amounts[i % 7], 1, i % 3, "￥", "円");
    benchmark::DoNotOptimize(out.data());
    out = InsertAtWidth(times[i % 4], ":", 2);
    benchmark::DoNotOptimize(out.data());
    out = ApplyValueFormat(format, amounts[i % 7]);
    benchmark::DoNotOptimize(IsOddValue(out));
    out = SplitLongName(names[i % 3], "|", "＃");
    benchmark::DoNotOptimize(out.data());
    ++i;
  }
  // Four values each iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_ValueTransforms);

// An item as the definition reader makes it from a TYPE line and more lines.
std::unique_ptr<CdbDefBase> MakeItem(const std::string& type, const std::vector<std::string>& lines) {
  CDefParser parser;
  parser.SetLine("TYPE=" + type);
  parser.Classify();
  std::unique_ptr<CdbDefBase> item(CreateItemByType(&parser, "I"));
  for (const std::string& l : lines) {
    CDefParser p;
    p.SetLine(l);
    p.Classify();
    item->SetAttr(&p);
  }
  return item;
}

// Record values through a SUBST item (the table read on its first value,
// then every value looked up and given the standard value rules).
void BM_SubstItem10000Rows(benchmark::State& state) {
  benchutil::TempDir dir("subst_item_bench");
  const std::string file = dir.File("codes.tbl");
  WriteCodeTable(file);
  const std::vector<std::string> values = CodeValues();
  for (auto _ : state) {
    auto item = MakeItem("SUBST", {"SFILE=" + file});
    for (const std::string& v : values) item->SetValue(v.c_str());
    benchmark::DoNotOptimize(item->GetValueStr());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValues);
}
BENCHMARK(BM_SubstItem10000Rows)->Unit(benchmark::kMillisecond);

// Record values through MONEY, TIME, EVENODD and APSPC items.
void BM_ValueItems(benchmark::State& state) {
  const auto money = MakeItem("MONEY", {"UTYPE=1", "STR_B=￥", "STR_A=円", "KETA=1"});
  const auto time = MakeItem("TIME", {"STR=:", "STRPOS=2"});
  const auto evenOdd = MakeItem("EVENODD", {"EVENPOS=10,10", "ODDPOS=100,10", "FORMAT=No.%s"});
  const auto split = MakeItem("APSPC", {"LFCHAR=＃", "NOTBREAK=＠"});
  const char* amounts[] = {"1234567", "5", "1000000", "1020304", "１２３４", "98000", "1,234"};
  const char* times[] = {"1230", "0905", "１２３０", "2359"};
  const char* names[] = {"山田太郎", "株式会社山田商事東京本社営業部", "あいうえおかきくけこさしすせそたちつ"};
  size_t i = 0;
  for (auto _ : state) {
    money->SetValue(amounts[i % 7]);
    time->SetValue(times[i % 4]);
    evenOdd->SetValue(amounts[i % 7]);
    split->SetValue(names[i % 3]);
    benchmark::DoNotOptimize(split->GetValueStr());
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
}
BENCHMARK(BM_ValueItems);

}  // namespace
