// Speed of standard text items in a whole run: BM_TextItemRecords lays
// 100,000 records (and 10,000) out through OrlathMain4, each a pattern of
// five standard text items -- a Japanese name, its reading, an address
// that breaks into two lines under kinsoku, the building, and an amount --
// 24 records to an A4 page, measured from the pitch tables. Every value is
// composed twice (fit and output). Reports records per second and the
// resident size after the run, to show that memory does not grow with the
// records. BM_TextItemRecordsDC is the same job measured through a device
// context (OrlathCreateDC: the fonts' own widths through FreeType).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "measure/pitch_test_env.h"
#include "orlath_dc.h"
#include "support/bench_run.h"

namespace fs = std::filesystem;

namespace {

const char kDef[] =
    "<HEADER\r\nERRMODE=1000\r\nKINSOKUFILE=kinsoku.txt\r\n>\r\n"
    "<PITCH\r\nFONTTBL=fonts.tbl\r\nPITCHASCII=ascii.pit\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"5)\r\nITEM=NAME,KANA,ADDR,BLDG,AMOUNT\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SN\r\nFONT=1\r\nCSIZE=4,3,0.5\r\nMAXLNO=1\r\nKAIHI=CS\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SK\r\nFONT=2\r\nCSIZE=2.5\r\nMAXLNO=1\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SA\r\nFONT=1\r\nCSIZE=3.5\r\nLTYPE=G,0.5\r\nKINSOKU=3\r\nMAXLNO=2\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SB\r\nFONT=1\r\nCSIZE=3\r\nMAXLNO=1\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SM\r\nFONT=2\r\nCSIZE=3.5\r\nMAXLNO=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=SN\r\nSIZE=40,5\r\n"
    "XPOS=1,L,P,L\r\nYPOS=-1,T,P,T\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_KANA\r\nTYPE=STANDARD\r\nSTYLEREF=SK\r\nSIZE=40,3\r\n"
    "XPOS=1,L,P,L\r\nYPOS=1,B,P,B\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_ADDR\r\nTYPE=STANDARD\r\nSTYLEREF=SA\r\nSIZE=95,7.5\r\n"
    "XPOS=45,L,P,L\r\nYPOS=-0.5,T,P,T\r\nTEXTPOS=TL\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_BLDG\r\nTYPE=STANDARD\r\nSTYLEREF=SB\r\nSIZE=95,3\r\n"
    "XPOS=45,L,P,L\r\nYPOS=0.5,B,P,B\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_AMOUNT\r\nTYPE=STANDARD\r\nSTYLEREF=SM\r\nSIZE=45,4\r\n"
    "XPOS=-1,R,P,R\r\nYPOS=0,M,P,M\r\nTEXTPOS=BR\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=190,11\r\nPATTERNREF=P\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nITEMSET=NAME,T_NAME\r\nITEMSET=KANA,T_KANA\r\n"
    "ITEMSET=ADDR,T_ADDR\r\nITEMSET=BLDG,T_BLDG\r\nITEMSET=AMOUNT,T_AMOUNT\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=10,L,P,L\r\nYPOS=-10,T,P,T\r\nARRAY=1,R,0,N,24,D,11.5,N\r\nBLOCK=BODY,1\r\n>\r\n>\r\n";

struct Person {
  const char* name;
  const char* kana;
};
const Person kPeople[] = {
    {"山田　太郎", "ヤマダ　タロウ"},       {"長谷川　美奈子", "ハセガワ　ミナコ"},
    {"佐藤　健", "サトウ　ケン"},           {"勅使河原　勘三郎", "テシガワラ　カンザブロウ"},
    {"鈴木　一二三", "スズキ　ヒフミ"},     {"五十嵐　誠", "イガラシ　マコト"},
    {"中村　あい", "ナカムラ　アイ"},
};
// Addresses of 24 to 34 characters: two lines of 27 at 3.5 mm in 95 mm.
const char* const kAddresses[] = {
    "東京都港区芝公園四丁目二番八号、東京タワー前の交差点を左に入る",
    "大阪府大阪市北区梅田三丁目一番一号「梅田ビル」の裏手、駐車場の隣",
    "北海道札幌市中央区北一条西二丁目一番地、時計台の向かい側の角",
    "福岡県福岡市博多区博多駅前二丁目一番一号、博多駅筑紫口から徒歩三分",
    "愛知県名古屋市中村区名駅一丁目一番四号、ちょっと奥まった所",
};
const char* const kBuildings[] = {"グランドメゾン芝公園１０１号", "梅田スカイハイツ二〇三",
                                  "", "サンシャイン博多ビル五階", "名駅コーポ"};

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// A folder with the definition, the tables, the kinsoku settings and n
// records.
fs::path Prepare(int n) {
  const fs::path dir = fs::temp_directory_path() / ("orlath_text_records_bench_" +
                                                    std::to_string(getpid()) + "_" +
                                                    std::to_string(n));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteBytes(dir / "bench.def", kDef);
  WriteBytes(dir / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  WriteBytes(dir / "ascii.pit", pitchtest::StandardPitFile());
  WriteBytes(dir / "kinsoku.txt", "H:、。」）ーっゃゅょッャュョ\r\nT:「（\r\n");
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char amount[32];
  for (int i = 0; i < n; ++i) {
    const Person& p = kPeople[i % std::size(kPeople)];
    std::snprintf(amount, sizeof amount, "%d,%03d円", (i * 37) % 1000, (i * 91) % 1000);
    data << p.name << ',' << p.kana << ',' << kAddresses[i % std::size(kAddresses)] << ','
         << kBuildings[i % std::size(kBuildings)] << ",\"" << amount << "\"\r\n";
  }
  return dir;
}

// Runs the job of n records (state.range(0)) with font type `type` and the
// device context dc; records per second and the resident size after it.
void RunRecords(benchmark::State& state, int type, HDC dc) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = Prepare(n);
  long rss = 0;
  int pages = 0;
  for (auto _ : state) {
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::string def = "bench.def";
    std::string data = "bench.csv";
    const int r = OrlathMain4(def.data(), data.data(), const_cast<char*>(""), type, dc, "", "");
    fs::current_path(old);
    if (r != 0) state.SkipWithError(("run failed: " + std::to_string(r)).c_str());
    rss = benchrun::CurrentRssKb();
    state.PauseTiming();
    // What the run wrote: every page (24 records each) and no report.
    pages = 0;
    for (const auto& f : fs::directory_iterator(dir))
      if (f.path().extension() == ".utf") ++pages;
    if (pages != (n + 23) / 24) state.SkipWithError("pages missing");
    if (fs::exists(dir / "ERR_u.LOG") && fs::file_size(dir / "ERR_u.LOG") != 0)
      state.SkipWithError("the run reported errors (ERR_u.LOG)");
    state.ResumeTiming();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  state.counters["pages"] = pages;
  fs::remove_all(dir);
}

void BM_TextItemRecords(benchmark::State& state) { RunRecords(state, 0, nullptr); }
BENCHMARK(BM_TextItemRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextItemRecordsDC(benchmark::State& state) {
  HDC dc = OrlathCreateDC(600, 600);
  RunRecords(state, 1, dc);
  OrlathDeleteDC(dc);
}
BENCHMARK(BM_TextItemRecordsDC)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
