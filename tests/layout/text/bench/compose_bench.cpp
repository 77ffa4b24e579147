// Speed of line composition in measuring mode: CheckFit of a standard text
// item (table pitches, kinsoku on) over a Japanese text broken into lines,
// and over a typical one-line name. Reports characters composed per second
// and how much the resident size grew from the first composition to the
// last (0: memory flat).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/prg_mode.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "layout/text/kinsoku.h"
#include "layout/text/std_item.h"
#include "measure/pit_fixture.h"
#include "orlath_font.h"
#include "support/bench_run.h"
#include "util/char_util.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string PitFile() {
  pitfixture::PitSpec s;
  std::vector<unsigned char> w(94, 96);
  s.names.push_back("MINCHO");
  s.records.push_back(pitfixture::CellRecord(w));
  return pitfixture::Build(s);
}

// A folder with the tables and the kinsoku settings; the tables loaded.
struct Tables {
  fs::path dir;
  fs::path old;
  Tables() {
    old = fs::current_path();
    dir = fs::temp_directory_path() / ("orlath_compose_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    WriteBytes("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    WriteBytes("ascii.pit", PitFile());
    WriteBytes("kinsoku.txt", "H:、。」）ーっゃゅょッャュョ\r\nT:「（\r\n");
    std::string tbl = "fonts.tbl", pit = "ascii.pit";
    ReadTable(tbl.c_str(), pit.c_str(), 4);
    g_pKinsoku = new CKinsoku;
    g_pKinsoku->SetFile("kinsoku.txt");
  }
  ~Tables() {
    delete g_pKinsoku;
    g_pKinsoku = nullptr;
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

void Compose(benchmark::State& state, const char* size, const std::string& text) {
  Tables tables;
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("b.def");
  ReadDefText(&registry, &parser,
              std::string("<STYLEDEF\r\nNAME=S\r\nFONT=1\r\nCSIZE=5\r\nLTYPE=G,1\r\nKINSOKU=3\r\n>"
                          "\r\n<ITEMDEF\r\nNAME=I\r\nTYPE=STANDARD\r\nSTYLEREF=S\r\nSIZE=") +
                  size + "\r\n>\r\n");
  CStdItem* item = nullptr;
  for (int i = 0; i < registry.Count(); ++i)
    if (auto* t = dynamic_cast<CStdItem*>(registry.Entry(i))) item = t;
  if (!item || item->SetDefPtr(&registry, nullptr) != 0) {
    state.SkipWithError("no item");
    return;
  }
  item->SetValue(text.c_str());
  CDblPoint box;
  item->GetBaseSize(&box);
  const int chars = CountMbChars(text);
  g_PrgMode.m_nOverflowMark = 1;  // lay everything out, however long
  long rssFirst = -1;
  for (auto _ : state) {
    double sz[2] = {box.x, box.y};
    int pos = 0;
    benchmark::DoNotOptimize(item->CheckFit(sz, &pos));
    if (rssFirst < 0) rssFirst = benchrun::CurrentRssKb();
  }
  g_PrgMode.m_nOverflowMark = 0;
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(chars), benchmark::Counter::kIsIterationInvariantRate);
  // Memory stays flat: the resident size after the last composition less
  // that after the first.
  state.counters["rss_growth_kb"] = static_cast<double>(benchrun::CurrentRssKb() - rssFirst);
}

void BM_ComposeJapaneseText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "東京都港区芝公園四丁目、「東京タワー」の下でっかいカレーを食べた。";
  Compose(state, "60,2000", text);
}
BENCHMARK(BM_ComposeJapaneseText);

void BM_ComposeNameLine(benchmark::State& state) {
  Compose(state, "60,6", "山田　太郎（ヤマダ　タロウ）東京都港区");
}
BENCHMARK(BM_ComposeNameLine);

}  // namespace
