// Speed of text styles. BM_StyledRecords: a whole run through OrlathMain4
// that lays 100,000 records out into three styled test items each
// (styled_test_item.h: the width measured through the style and the pitch
// tables, the style's tags and one text line), every fifth name taking two
// reduction steps, 100 records a page. Reports records per second and the
// resident size after a run of a tenth of the records next to the one after
// the whole run, to show that memory does not grow with the records.
// BM_TextWidth: GetTextWidth of a 40-character text of Japanese, digits and
// Latin letters through the pitch tables.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/text/styled_test_item.h"
#include "measure/pit_fixture.h"
#include "measure/pitch_table.h"
#include "support/bench_run.h"

namespace fs = std::filesystem;

namespace {

// A pitch file with the widths of two fonts (1/128 em; 96 for the rest).
std::string PitFile() {
  pitfixture::PitSpec s;
  for (const char* name : {"MINCHO", "GOTHIC"}) {
    std::vector<unsigned char> w(94, 96);
    w['A' - 0x21] = 77;
    w['1' - 0x21] = 64;
    s.names.push_back(name);
    s.records.push_back(pitfixture::CellRecord(w));
  }
  return pitfixture::Build(s);
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

const char kDef[] =
    "<HEADER\r\nERRMODE=1000\r\n>\r\n"
    "<PITCH\r\nFONTTBL=fonts.tbl\r\nPITCHASCII=ascii.pit\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"3)\r\nITEM=NAME,NOTE,CODE\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S1\r\nFONT=1\r\nCSIZE=5,3,0.5\r\nCH=C,1.0,0.7,0.1\r\nKAIHI=CH,CS,Y\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S2\r\nFONT=2\r\nCSIZE=3\r\nCP=0.2\r\nYAKUH=1\r\nCOLOR=0,100,100,0\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S3\r\nFONT=1\r\nCSIZE=2.5\r\nSUJIH=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S1\r\nSIZE=30,6\r\nXPOS=1\r\nYPOS=4\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NOTE\r\nTYPE=STANDARD\r\nSTYLEREF=S2\r\nSIZE=12,4\r\nXPOS=32\r\nYPOS=5\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_CODE\r\nTYPE=STANDARD\r\nSTYLEREF=S3\r\nSIZE=30,3\r\nXPOS=1\r\nYPOS=0.5\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=45,10\r\nPATTERNREF=P\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nITEMSET=NAME,T_NAME\r\nITEMSET=NOTE,T_NOTE\r\nITEMSET=CODE,T_CODE\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nARRAY=4,R,50,N,25,D,11,N\r\nBLOCK=BODY,1\r\n>\r\n>\r\n";

// A folder with the definition, the tables and a data file of n records.
fs::path Prepare(int n) {
  const fs::path dir = fs::temp_directory_path() /
                       ("orlath_styled_bench_" + std::to_string(getpid()) + "_" + std::to_string(n));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteBytes(dir / "bench.def", kDef);
  WriteBytes(dir / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  WriteBytes(dir / "ascii.pit", PitFile());
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char line[160];
  for (int i = 0; i < n; ++i) {
    // Five characters fit at 5 mm; every fifth name has seven, which fit
    // after two condensing steps.
    std::snprintf(line, sizeof line, "%s,備考（%d）,A-%07d\r\n",
                  i % 5 ? "東京都港区" : "東京都港区芝公", i % 10, i);
    data << line;
  }
  return dir;
}

void BM_StyledRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = Prepare(n);
  styled::HookScope hook;
  long rss = 0;
  for (auto _ : state) {
    if (benchrun::RunMain4In(dir, "bench.def", "bench.csv") != 0) state.SkipWithError("run failed");
    rss = benchrun::CurrentRssKb();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  fs::remove_all(dir);
}
BENCHMARK(BM_StyledRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextWidth(benchmark::State& state) {
  const fs::path dir = Prepare(0);
  g_PTbl.ResetPitInfo();
  g_PTbl.SetPitInfo((dir / "fonts.tbl").c_str(), nullptr, (dir / "ascii.pit").c_str(), 0.0);
  if (g_PTbl.SetTbl() != 0) state.SkipWithError("tables not loaded");
  CdbTxtStyle style;
  style.SetFontJ("1");
  style.SetSizeJ(4);
  style.SetHenkei(0.8);
  styled::StyledItem::SetupMeasure(style);
  // 40 characters: Japanese, digits, Latin letters and punctuation.
  const std::string text = "東京都港区芝公園四丁目２番８号 Tower 12F（受付）ABC-123ビル。X";
  double sum = 0.0;
  for (auto _ : state) {
    sum += style.GetTextWidth(text);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["texts_per_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  g_PTbl.ResetPitInfo();
  fs::remove_all(dir);
}
BENCHMARK(BM_TextWidth);

}  // namespace
