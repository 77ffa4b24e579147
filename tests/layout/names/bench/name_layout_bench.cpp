// Composition speed of personal names: the characters of both parts
// counted, then the name laid out by its type, over names of one to seven
// characters per part. One run takes the fixed layouts (types 1, 2, 4, 7, 8
// and 9), one the jidori patterns of a settings file (types 60 and 61,
// cells and default gaps). Reports names per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "layout/names/jidori_table.h"
#include "layout/names/name_layouts.h"
#include "support/bench_util.h"
#include "util/char_util.h"

namespace {

struct Name {
  std::string sur, giv;
};

const std::vector<Name>& Names() {
  static const std::vector<Name> names = {
      {"林", "一"},       {"山田", "太郎"},     {"佐藤", "健"},       {"長谷川", "美奈子"},
      {"鈴木", "一二三"}, {"林", "由美子"},     {"勅使河原", "勘三郎"}, {"小鳥遊", "ひなた"},
      {"西", "さくら"},   {"五十嵐", "誠"},     {"田中", "ひろし"},   {"中村", "あい"},
      {"東海林", "太郎"}, {"森", "一郎"},       {"伊集院", "光"},     {"藤原", "瑞穂"},
      {"大", "輔"},       {"高橋", "明日香"},   {"渡辺", "翔"},       {"武者小路", "実篤"},
  };
  return names;
}

void Compose(benchmark::State& state, const std::vector<int>& types) {
  const std::vector<Name>& names = Names();
  std::string out;
  out.reserve(256);
  size_t i = 0;
  for (auto _ : state) {
    const Name& n = names[i % names.size()];
    const int type = types[i % types.size()];
    ++i;
    NameParts parts{n.sur, n.giv, CountMbChars(n.sur), CountMbChars(n.giv)};
    benchmark::DoNotOptimize(LayoutNameByType(type, out, parts));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_NameTableLayouts(benchmark::State& state) { Compose(state, {1, 2, 4, 7, 8, 9, 3}); }
BENCHMARK(BM_NameTableLayouts);

void BM_NameJidori(benchmark::State& state) {
  benchutil::TempDir dir("jidori_bench");
  const std::string file = dir.File("jidori.txt");
  {
    std::ofstream f(file, std::ios::binary);
    f << "// name list\r\npattern:60\r\n"
         "s,m\r\ns,1,m\r\ns,1/2,s,m,1/2,m\r\ns,1/4,s,m,1/4,m,1/4,m\r\n"
         "s,1/3,s,1/3,s,1,m,1/3,m,1/3,m\r\n@:s,15,s,m,15,m\r\n"
         "default,1/4,1,1/4\r\n"
         "pattern:61\r\n#:s,s,50,m,m\r\n#:s,25,s,25,s,100,m,25,m,25,m\r\ndefault,10,100,10\r\n";
  }
  g_Jidori.Clear();
  g_PrgMode.m_strJidoriFile = file;
  Compose(state, {60, 61});
  if (g_Jidori.GetStatus() != CJidoriTable::kRead) state.SkipWithError("settings not read");
  g_Jidori.Clear();
  g_PrgMode.m_strJidoriFile.clear();
}
BENCHMARK(BM_NameJidori);

}  // namespace
