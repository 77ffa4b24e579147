// Speed of text measurement.
//
// GetTTYMixTextLen: a 40-character mixed Japanese text in 6 runs through the
// PDF width layer, fonts and glyph advances cached, the pitch log written as
// the font functions write it (about 2.5 KB for each text) into a folder of
// its own. Floor: 200,000 texts per second on one core, log on. Wall time,
// as the log goes to a file.
//
// GetStrPitch: an 81-byte mixed text summed in em from a font table and a
// pitch file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/mixed_text_sample.h"
#include "measure/pdflib_width.h"
#include "measure/pit_fixture.h"
#include "measure/pitch_char.h"
#include "measure/pitch_log.h"
#include "measure/pitch_table.h"
#include "measure/tty_text_len.h"
#include "platform/gdi_dc.h"
#include "support/bench_util.h"

namespace {

std::string ReadData(const std::string& relative) {
  std::ifstream in(std::string(ORLATH_TEST_DATA) + "/" + relative, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_MixedTextWidthWithPitchLog(benchmark::State& state) {
  benchutil::TempDir dir("measure_bench");
  benchutil::InDir in(dir.Path());
  g_FontMap.Reset();
  g_nTableVersion = 2;
  LoadFontList(ReadData("measure/list_installed.ftf"), 0);
  OrlathDeviceContext dc(300, 300);
  for (auto _ : state) {
    const double w =
        GetTTYMixTextLen(&dc, kMixedText40, "1", "1_E", "1_N", 10, 10, 10, 'Y', 0, 1, 0, 0);
    if (w != kMixedTextWidthMm) {
      state.SkipWithError("the text measured another width");
      break;
    }
  }
  // Every line reaches the file within the timing, as the end of a run
  // would write it.
  FlushPitchLog();
  std::ifstream log("pitch_u.log", std::ios::binary | std::ios::ate);
  state.counters["log_bytes_per_text"] =
      state.iterations() ? static_cast<double>(log.tellg()) / static_cast<double>(state.iterations()) : 0;
  state.SetItemsProcessed(state.iterations());
  DeletePdflib();
  g_FontMap.Reset();
  g_nTableVersion = 0;
}
BENCHMARK(BM_MixedTextWidthWithPitchLog)->UseRealTime()->MinTime(1.0);

void BM_StrPitchOfMixedText(benchmark::State& state) {
  benchutil::TempDir dir("pitch_bench");
  benchutil::InDir in(dir.Path());
  {
    // The pitch tests' standard table: three fonts of a pitch file whose
    // widths are those of the fixture generator.
    std::ofstream(dir.File("fonts.tbl"), std::ios::binary) << ReadData("pitch/fonts.tbl");
    pitfixture::PitSpec spec;
    for (const char* name : {"MINCHO", "GOTHIC", "ARIAL"}) {
      spec.names.push_back(name);
      spec.records.push_back(pitfixture::CellRecord(std::vector<unsigned char>(94, 96)));
    }
    std::ofstream(dir.File("ascii.pit"), std::ios::binary) << pitfixture::Build(spec);
  }
  g_PTbl.SetPitInfo(dir.File("fonts.tbl").c_str(), nullptr, dir.File("ascii.pit").c_str(), 0.0);
  if (g_PTbl.SetTbl() != 0) {
    state.SkipWithError("the pitch table did not load");
    return;
  }
  SetPitchFont("12", "13", nullptr);
  // 81 bytes: Japanese, half-width katakana, letters, digits and spacing codes.
  const std::string text = "請求書 No.12345 ｶﾀｶﾅ お客様各位 合計金額 1,234,567円\xFF\x02(税込)";
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetStrPitch(text, 0, text.size(), "12", 0));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  g_PTbl.ResetPitInfo();
  g_FontMap.Reset();
}
BENCHMARK(BM_StrPitchOfMixedText);

}  // namespace
