// Reading speed of the record data link: a generated CSV file of 1,000,000
// records (100 MB) read item by item as the page loop reads it.
// Reports bytes per second, records per second and the peak resident size
// of the process, and the resident size after the first tenth of the file,
// to show that memory does not grow with the file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "recdata/dblink.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "util/name_list.h"
#include "support/bench_run.h"
#include "support/bench_util.h"

namespace {

constexpr int kRecords = 1000000;

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The data files, made once and removed when the program ends.
benchutil::TempDir& BenchDir() {
    static benchutil::TempDir dir("dblink_bench");
    return dir;
}

const std::string& DataFile() {
    static const std::string path = [] {
        std::string p = BenchDir().File("1m_100b.csv");
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        char id[16];
        for (int i = 0; i < kRecords; ++i) {
            std::snprintf(id, sizeof id, "%07d", i);
            // 100 bytes: quotes, an escaped quote, Japanese text, CR LF.
            out << id << ",\"山田 太郎\",東京都千代田区,1000005,\"note, \\\"q\\\"\","
                << "ABCDEFGH,12345.50,2026-12-14,X\r\n";
        }
        return p;
    }();
    return path;
}

const std::string& FixedFile() {
    static const std::string path = [] {
        std::string p = BenchDir().File("1m_fixed100.dat");
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        char id[16];
        for (int i = 0; i < kRecords; ++i) {
            std::snprintf(id, sizeof id, "%07d", i);
            // 100 bytes: 7 id, 15 name, 21 address, 7 zip, 20 note, 28
            // blanks and zeros, CR LF.
            out << id << "山田 太郎  " << "東京都千代田区" << "1000005" << "note                "
                << "12345.50000000              \r\n";
        }
        return p;
    }();
    return path;
}

void Define(CdbDbLink& link, std::initializer_list<const char*> lines) {
    CDefParser p;
    p.PushObj(&link);
    for (const char* line : lines) {
        p.SetLine(line);
        p.Step();
    }
}

void ReadThrough(benchmark::State& state, const std::string& file, std::initializer_list<const char*> def) {
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(file));
    g_ErrLog.m_nSilent = 1;
    long rssAtTenth = 0;
    int64_t items = 0;
    for (auto _ : state) {
        CdbDbLink link;
        Define(link, def);
        CNameList files;
        files.AddName(file);
        CNameList::ResetCursor();
        if (link.OpenNextData(&files) != 0) {
            state.SkipWithError("cannot open the data file");
            return;
        }
        std::string name;
        const char* value = nullptr;
        int records = 0;
        while (!link.IsEof()) {
            link.IncRecNo();
            int pageNo = 0;
            link.ResetItemCursor();
            link.ReadRecHead(&pageNo);
            while (link.GetNextItem(name, &value)) {
                benchmark::DoNotOptimize(value);
                ++items;
            }
            link.NextRecord();
            if (++records == kRecords / 10) rssAtTenth = benchrun::CurrentRssKb();
        }
        if (records != kRecords) state.SkipWithError("wrong record count");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["items"] = static_cast<double>(items);
    state.counters["rss_kb_at_10pct"] = static_cast<double>(rssAtTenth);
    state.counters["rss_kb_at_end"] = static_cast<double>(benchrun::CurrentRssKb());
    state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
void BM_ReadCsvItemByItem(benchmark::State& state) {
    ReadThrough(state, DataFile(),
                {"NAME=BENCH", "FILETYPE=CSV1(,\"9)", "ITEM=ID,NAME,ADDR,ZIP,NOTE,CODE,AMOUNT,DATE,FLAG", ">"});
}
BENCHMARK(BM_ReadCsvItemByItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadFixedItemByItem(benchmark::State& state) {
    ReadThrough(state, FixedFile(),
                {"NAME=BENCH", "FILETYPE=FIXED2(100,1-7,8-15,23-21,44-7,51-20,71-28)",
                 "ITEM=ID,NAME,ADDR,ZIP,NOTE,AMOUNT", ">"});
}
BENCHMARK(BM_ReadFixedItemByItem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
