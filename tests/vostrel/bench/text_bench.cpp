// Throughput of the converter on Japanese text: a page file of text lines
// (100 MB by default), horizontal and vertical, with half-width runs,
// tracking and colour changes, converted into an EPS file through the
// conversion entry, the reading of the UTF-8 texts into CP932 included.
// Bytes per second count the page file; the growth of the peak resident
// size over the conversion shows that memory stays flat.
//
//   build/tests/orlath_bench --benchmark_filter=ConvertText --benchmark_repetitions=5
#include <fstream>
#include <string>

#include "conversion_bench_run.h"

namespace {

using namespace vostrelbench;

const char* const kNames[] = {"山田太郎", "髙橋一郎", "佐々木花子", "渡邊ソウ", "ｶﾌﾞｼｷｶﾞｲｼｬ"};
const char* const kLines[] = {
    "東京都千代田区丸の内一丁目２番３号", "ＴＥＬ 03-1234-5678", "価格 12,800円（税込）",
    "お問い合わせは営業部まで", "第12回 会員名簿 2026年版",
};

// One block of a listing: a name, an address line, a vertical heading,
// an amount with half-width digits, under changing attributes.
std::string Block(int i) {
    const double x = 10 + (i % 150), y = 10 + (i * 7 % 270);
    const std::string p = Fixed2(x), q = Fixed2(y);
    std::string s;
    s += "<TA F=Mincho>\r\n<TA K=Y>\r\n<TA SZ=" + Fixed2(3.5 + (i % 3) * 0.5) + ">\r\n";
    s += "<TA CL=0,0,0," + std::to_string(60 + i % 40) + ">\r\n";
    s += "T TC " + p + "," + q + " " + kNames[i % 5] + "\r\n";
    s += "<TA BP=BR>\r\n<TA TT=T,R=" + Fixed2(60 + i % 20) + ">\r\n";
    s += "T " + Fixed2(x + 80) + "," + q + " " + kLines[i % 5] + "\r\n";
    s += "<TA TT=0>\r\n<TA BP=BL>\r\n<TA F=Minchoh>\r\n";
    s += "T " + p + "," + Fixed2(y + 6) + " \\" + std::to_string(1000 + i % 90000) + " (a) 12ab\r\n";
    s += "<TA F=Gothic>\r\n<TA K=T>\r\n<TA BP=TC>\r\n";
    s += "T " + Fixed2(x + 100) + "," + Fixed2(y + 40) + " 縦書き見出しAB" + std::to_string(i % 100) + "\r\n";
    return s;
}

void WritePage(const fs::path& path, std::int64_t mb) {
    std::ofstream out(path, std::ios::binary);
    out << "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n<HD TPOS=1>\r\n";
    std::int64_t written = 0;
    for (int i = 0; written < (mb << 20); ++i) {
        const std::string s = Block(i);
        out << s;
        written += static_cast<std::int64_t>(s.size());
    }
    out << "END\r\n";
}

void BM_ConvertTextPageFile(benchmark::State& state) {
    const fs::path dir = ScratchFolder();
    WritePage(dir / "page.utf", state.range(0));
    // The pitch folder's font table: two Mincho names, one of them a
    // half-width font for the digits, and a Gothic.
    std::ofstream(dir / "EPSFONT.TBL", std::ios::binary)
        << "HANKAKU:0123456789\r\nMincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n"
           "Minchoh:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\nGothic:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n";
    ConvertInScratch(state, dir);
}
BENCHMARK(BM_ConvertTextPageFile)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
