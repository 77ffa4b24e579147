// Framed record blocks: every block drawn with a frame of four rulers and
// two dividers.
//  - BM_FramedBlockRules: the block's rule chain drawn for block after
//    block into a page file, the writer's attributes forgotten between
//    blocks as the placement loop does: the rule drawing alone.
//  - BM_FramedBlocksWholeRun: a whole run through OrlathMain4 placing
//    records into framed blocks, 100 a page, next to the same run with
//    blocks that have no rules.
// Both report blocks per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "geometry/db_box.h"
#include "layout/rules/cdb_keisen.h"
#include "layout/rules/keisen_chain.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"

namespace fs = std::filesystem;

namespace {

const char kBlockRules[] =
    "<KEISEN\r\nSPOS=30,L,0,B\r\nEPOS=30,L,0,T\r\nBCOLOR=0,0,0,100\r\nLNTYPE=1,1,0.5\r\n"
    "NEXT\r\nSPOS=60,L,0,B\r\nEPOS=60,L,0,T\r\nBCOLOR=0,0,0,100\r\n>\r\n"
    "<KAKOMIKEI\r\nRULER=1,0,0.3,0,0,0,100\r\nRULER=3,0,0.3,0,0,0,100\r\n"
    "RULER=4,0,0.2,0,0,0,100\r\nRULER=6,0,0.2,0,0,0,100\r\nCORNER=2,2,2,2\r\n>\r\n";

// A block box owning the rules of its definition lines, as a block does.
class BenchBlock : public CdbBox {
 public:
  BenchBlock() : CdbBox(kKindBlock) {
    SetVAlign('T');
    SetHAlign('L');
  }
  int SetAttr(CDefParser* parser) override {
    const int code = parser->Code();
    if (parser->BlockKind() == BLOCK_ORDINARY && (code == CMD_KEISEN || code == CMD_KAKOMIKEI)) {
      parser->PushObj(chain.Open(code, this));
      return 0;
    }
    return CdbBox::SetAttr(parser);
  }
  CKeisenChain chain;
};

std::string UniqueName(const char* stem) {
  return (fs::temp_directory_path() /
          (std::string(stem) + "_" + std::to_string(getpid()) + "_" + std::to_string(rand())))
      .string();
}

void BM_FramedBlockRules(benchmark::State& state) {
  BenchBlock block;
  CatDefTemp registry;
  CDefParser parser;
  parser.SetRootPage(&block);
  ReadDefText(&registry, &parser, std::string("<PAGEDEF\r\nSIZE=90,10\r\n") + kBlockRules + ">\r\n");
  std::string path = UniqueName("orlath_keisen_bench") + ".utf";
  g_OutFile.OpenOut(path);
  long blocks = 0;
  for (auto _ : state) {
    // One page of 100 blocks, 10 columns of 10 rows.
    for (int i = 0; i < 100; ++i) {
      block.SetCurPos(CDblPoint(5 + 20.0 * (i % 10), 287 - 12.0 * (i / 10)));
      block.chain.Output();
      g_OutFile.ResetAttr();
    }
    blocks += 100;
  }
  g_OutFile.Close();
  g_OutFile.ResetAttr();
  fs::remove(path);
  state.counters["blocks_per_s"] =
      benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramedBlockRules)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A folder with the definition and a data file of n records.
fs::path PrepareRun(int n, bool framed) {
  fs::path dir = UniqueName(framed ? "orlath_framed_run" : "orlath_plain_run");
  fs::create_directories(dir);
  std::ofstream def(dir / "bench.def", std::ios::binary);
  def << "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"2)\r\nITEM=NAME,V\r\n>\r\n"
         "<BLOCKDEF\r\nNAME=BODY\r\nSIZE=18,10\r\nPATTERNREF=P\r\n"
      << (framed ? kBlockRules : "")
      << ">\r\n"
         "<ITEMDEF\r\nNAME=HIDDEN\r\nTYPE=DUMMY\r\n>\r\n"
         "<PATTERNDEF\r\nNAME=P\r\nHITEMSET=NAME,HIDDEN\r\n>\r\n"
         "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=P%05d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
         "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nARRAY=10,R,20,N,10,D,12,N\r\n"
         "BLOCK=BODY,1\r\n>\r\n>\r\n";
  std::ofstream data(dir / "bench.csv", std::ios::binary);
  char line[64];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "name%07d,%d\r\n", i, i % 97);
    data << line;
  }
  return dir;
}

void BM_FramedBlocksWholeRun(benchmark::State& state) {
  const int n = 100000;
  const bool framed = state.range(0) != 0;
  const fs::path dir = PrepareRun(n, framed);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    char def[] = "bench.def";
    char data[] = "bench.csv";
    if (OrlathMain4(def, data, const_cast<char*>(""), 0, nullptr, "", "") != 0) {
      state.SkipWithError("run failed");
    }
  }
  fs::current_path(old);
  fs::remove_all(dir);
  state.SetLabel(framed ? "framed" : "no rules");
  state.counters["blocks_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FramedBlocksWholeRun)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
