// Speed of the personal-name item. BM_ComposeName: CNameItem::ComposeName
// over a pattern of name, given-name and ruby items, names of one to four
// characters per part with ruby markup, alternating table layouts (types 1,
// 2, 7, 8, 9) and a jidori type (60); reports names per second.
// BM_NameListRecords: a whole run through OrlathMain4 of a name list of
// 10,000 (and 100,000) records, a name item with its given-name item per
// record, 80 records a page; reports records per second and the resident
// size after the run, to show that memory does not grow with the records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/names/jidori_table.h"
#include "layout/names/name_item.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"
#include "measure/pitch_test_env.h"
#include "support/bench_run.h"

namespace fs = std::filesystem;

namespace {

// Each definition line goes through a fresh CDefParser, is classified, then is applied by SetAttr,
// so later lines for the same attribute are applied after earlier ones.
void Feed(CdbDefBase& target, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    CDefParser parser;
    parser.SetLine(l);
    parser.Classify();
    target.SetAttr(&parser);
  }
}

// Hands every item a text style of its own.
class StyleRegistry : public CatDefTemp {
 public:
  // Every lookup gets a newly made CdbTxtStyle, whatever kind or name is asked for, so items
  // resolve their style without any style definition in the list.
  CdbDefBase* SearchDefPtr(int /*kind*/, const char* /*name*/) override { return new CdbTxtStyle; }
};

struct Name {
  const char* sur;
  const char* giv;
};

// Ten surname and given-name pairs of one to four characters each; braces mark a ruby-annotated
// character as {base!reading}.
const Name kNames[] = {
    {"{山!やま}{田!だ}", "{太!た}{郎!ろう}"}, {"林", "一"},     {"{佐!さ}{藤!とう}", "{健!けん}"},
    {"長谷川", "美奈子"},                   {"鈴木", "一二三"}, {"勅使河原", "勘三郎"},
    {"{西!にし}", "{さ}{く}{ら}"},           {"五十嵐", "誠"},   {"中村", "あい"},
    {"武者小路", "実篤"},
};

// Writes a jidori settings file into a directory named by the process id, then builds one resolved
// name item per layout type and composes names in a loop.
void BM_ComposeName(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("orlath_name_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream f(dir / "jidori.txt", std::ios::binary);
    f << "pattern:60\r\ns,1/2,s,m,1/2,m\r\ns,1,m\r\ns,1/4,s,1,m,1/4,m,1/4,m\r\n"
         "default,1/4,1,1/4\r\n";
  }
  // The table is cleared before the file name is set, so the first composition reads this file
  // rather than keeping a table read earlier.
  g_Jidori.Clear();
  g_PrgMode.m_strJidoriFile = (dir / "jidori.txt").string();
  // Type 60 appears twice, so the jidori layout is composed twice as often as each table layout
  // over the seven item lists.
  const int types[] = {1, 60, 2, 7, 60, 8, 9};
  StyleRegistry reg;
  std::vector<std::unique_ptr<CatItemList>> lists;
  std::vector<CNameItem*> items;
  std::vector<CStdItem*> givens;
  // Each list holds the name item SEI with MEI, R1 and R2 as the items it names; SetDefPtr
  // resolves those names against the list and reg.
  for (int type : types) {
    auto list = std::make_unique<CatItemList>();
    auto* name = new CNameItem;
    Feed(*name, {"NAME=SEI", "NTYPE=" + std::to_string(type), "NEXTNAME=MEI", "RUBINAME=R1",
                 "RUBINAME2=R2"});
    list->AddDummy("SEI")->SetItem(name);
    auto* mei = new CStdItem;
    Feed(*mei, {"NAME=MEI"});
    list->AddDummy("MEI")->SetItem(mei);
    for (const char* r : {"R1", "R2"}) {
      auto* ruby = new CStdItem;
      Feed(*ruby, {std::string("NAME=") + r});
      list->AddDummy(r)->SetItem(ruby);
    }
    // A failed resolve marks the benchmark as errored but does not stop the setup loop.
    if (name->SetDefPtr(&reg, list.get()) != 0) state.SkipWithError("resolve failed");
    items.push_back(name);
    givens.push_back(mei);
    lists.push_back(std::move(list));
  }
  // i cycles the ten names and seven items independently, and 10 and 7 share no factor, so every
  // name meets every type within 70 iterations; for example, i=12 gives kNames[2] on item 5 (type
  // 8).
  size_t i = 0;
  for (auto _ : state) {
    const Name& n = kNames[i % std::size(kNames)];
    const size_t k = i % items.size();
    ++i;
    items[k]->ResetState(0);
    items[k]->PutValue(n.sur);
    givens[k]->PutValue(n.giv);
    items[k]->ComposeName();
    benchmark::DoNotOptimize(items[k]->GetValueStr());
  }
  // One item per iteration, so the reported rate is names composed per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // The global table and file name are cleared so that later benchmarks start with no jidori
  // settings.
  g_Jidori.Clear();
  g_PrgMode.m_strJidoriFile.clear();
  fs::remove_all(dir);
}
BENCHMARK(BM_ComposeName);

// The first data field, T or J, matches the names of the two blocks: T uses pattern P1 with name
// type 1, and J uses P60 with type 60.
const char kDef[] =
    "<HEADER\r\nERRMODE=1000\r\nJIDORIFILE=jidori.txt\r\n>\r\n"
    "<PITCH\r\nFONTTBL=fonts.tbl\r\nPITCHASCII=ascii.pit\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"3)\r\nITEM=KIND,SEI,MEI\r\n<DEFITEM\r\n"
    "REFNAME=KIND\r\n>\r\n>\r\n"
    "<STYLEDEF\r\nNAME=SN\r\nFONT=1\r\nCSIZE=4\r\nMAXLNO=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=S1\r\nTYPE=NAME\r\nNTYPE=1\r\nNEXTNAME=MEI\r\nSTYLEREF=SN\r\nSIZE=40,5\r\n"
    "XPOS=1\r\nYPOS=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=S60\r\nTYPE=NAME\r\nNTYPE=60\r\nNEXTNAME=MEI\r\nSTYLEREF=SN\r\nSIZE=40,5\r\n"
    "XPOS=1\r\nYPOS=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=M\r\nTYPE=STANDARD\r\nSTYLEREF=SN\r\nSIZE=40,5\r\nXPOS=0,L,SEI,R\r\n"
    "YPOS=1\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=T\r\nSIZE=90,6\r\nPATTERNREF=P1\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=J\r\nSIZE=90,6\r\nPATTERNREF=P60\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P1\r\nITEMSET=SEI,S1\r\nITEMSET=MEI,M\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P60\r\nITEMSET=SEI,S60\r\nITEMSET=MEI,M\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nARRAY=2,R,95,N,40,D,7,N\r\nBLOCK=T,1\r\nBLOCK=J,1\r\n>\r\n"
    ">\r\n";

// The directory name carries both the pid and n so the two sizes do not share files; any leftover
// directory is removed first.
fs::path Prepare(int n) {
  const fs::path dir = fs::temp_directory_path() /
                       ("orlath_namelist_bench_" + std::to_string(getpid()) + "_" +
                        std::to_string(n));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  };
  write("bench.def", kDef);
  write("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
  write("ascii.pit", pitchtest::StandardPitFile());
  write("jidori.txt", "pattern:60\r\ns,1/2,s,m,1/2,m\r\ns,1,m\r\ndefault,1/4,1,1/4\r\n");
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  static const char* const kSur[] = {"山田", "林", "長谷川", "佐藤", "勅使河原"};
  static const char* const kGiv[] = {"太郎", "一", "美奈子", "健", "勘三郎", "あい"};
  // Records with i%3 nonzero get T, so two in three use the table layout; i=0 gives J with 山田 and
  // 太郎.
  for (int i = 0; i < n; ++i)
    data << (i % 3 ? "T," : "J,") << kSur[i % 5] << ',' << kGiv[i % 6] << "\r\n";
  // data is closed when Prepare returns, so the CSV is complete before any run reads it.
  return dir;
}

void BM_NameListRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = Prepare(n);
  long rss = 0;
  for (auto _ : state) {
    // Clearing before each iteration makes every run read jidori.txt again, as a fresh run would.
    g_Jidori.Clear();
    if (benchrun::RunMain4In(dir, "bench.def", "bench.csv") != 0) state.SkipWithError("run failed");
    // Only the resident size after the last run is kept.
    rss = benchrun::CurrentRssKb();
  }
  // kIsIterationInvariantRate multiplies n by the iterations and divides by the time, giving
  // records per second.
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_kb_after_run"] = static_cast<double>(rss);
  g_Jidori.Clear();
  fs::remove_all(dir);
}
BENCHMARK(BM_NameListRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
