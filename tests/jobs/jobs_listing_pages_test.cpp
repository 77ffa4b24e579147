// The listing job end to end as far as its page files: 10,000 records of
// the example's generator through liborlath.so, every record in its box on
// the right page with all its values, every address line set by the
// kinsoku rules, and no record lost, also when records fail under ERRMODE 1.
#include <set>

#include "listing_run.h"
#include "control/run_test_env.h"

namespace {

using namespace listingjob;

std::string ErrLog() {
    return fs::exists("ERR_u.LOG") ? ReadText("ERR_u.LOG") : std::string();
}

TEST_F(ListingFolder, TenThousandRecordsAllStandInTheirBoxes) {
    ASSERT_EQ("", MakeData(10000, Path("listing.csv")));
    const std::vector<Record> records = ReadRecords(Path("listing.csv"));
    ASSERT_EQ(10000u, records.size());
    ASSERT_EQ(0, RunListing(Path("listing.csv")));
    EXPECT_EQ("", ErrLog());

    const std::vector<fs::path> pages = PageFiles(m_dir);
    EXPECT_EQ(417u, pages.size());
    const PageWalk walk = WalkPages(pages, records, Headings(records));
    EXPECT_EQ(10000, walk.recordNumbers);
    EXPECT_EQ(417, walk.pages);
    for (const std::string& p : walk.problems) ADD_FAILURE() << p;
    // The data's long addresses take the second line (or a smaller size).
    EXPECT_GT(walk.twoLineAddresses, 1000);
}

// Records made to fail (an address that no size reduction fits into two
// lines) are reported with their record numbers and left out; every other
// record stands on a page, in order, and no page is lost.
TEST_F(ListingFolder, RecordsThatFailUnderErrModeOneAreTheOnlyOnesMissing) {
    ASSERT_EQ("", MakeData(1000, Path("listing.csv")));
    std::vector<Record> records = ReadRecords(Path("listing.csv"));
    ASSERT_EQ(1000u, records.size());
    // The first box of the data, a last box of a page, two in a row, the
    // last record.
    const std::set<std::size_t> failing = {0, 23, 400, 401, 999};
    for (std::size_t i : failing) records[i].addr += records[i].addr + records[i].addr + records[i].addr;
    WriteRecords(Path("listing.csv"), records);
    // The run lays out every other record and fails.
    ASSERT_EQ(-200, RunListing(Path("listing.csv")));

    const std::string log = ErrLog();
    std::vector<Record> placed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const std::string line = runtest::Cp932("［項目オーバーフロー］レコード番号:" + number +
                                                ", DBITEM:ADDR, ITEMDEF:T_ADDR, STYLE:S_ADDR");
        const std::string leftOut = runtest::Cp932("［実行エラー］レコード番号:" + number + ", レコードを出力しません:");
        EXPECT_EQ(failing.count(i) != 0, log.find(line) != std::string::npos) << "record " << i + 1 << "\n" << log;
        EXPECT_EQ(failing.count(i) != 0, log.find(leftOut) != std::string::npos) << "record " << i + 1 << "\n" << log;
        if (failing.count(i)) continue;
        placed.push_back(records[i]);
    }
    const std::vector<fs::path> pages = PageFiles(m_dir);
    EXPECT_EQ(42u, pages.size());  // 995 records
    // A record left out leaves the heading of its group to the next one.
    const PageWalk walk = WalkPages(pages, placed, Headings(placed));
    EXPECT_EQ(995, walk.recordNumbers);
    for (const std::string& p : walk.problems) ADD_FAILURE() << p;
}

// Address lines that kinsoku made longer than the box are squeezed to it;
// each such line is dumped to tumeinfo.log, which keeps the lines of
// earlier runs: value (CP932), lengths and flags, time, ":" and LF.
TEST_F(ListingFolder, SqueezedLinesAreDumpedRunAfterRun) {
    ASSERT_EQ("", MakeData(48, Path("listing.csv")));
    ASSERT_EQ(0, RunListing(Path("listing.csv")));
    const std::string once = ReadText("tumeinfo.log");
    ASSERT_EQ(0, RunListing(Path("listing.csv")));
    const std::string twice = ReadText("tumeinfo.log");
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once, twice.substr(0, once.size()));
    EXPECT_EQ(2 * once.size(), twice.size());
    std::size_t lines = 0;
    for (std::size_t at = 0; at < once.size(); ++lines) {
        const std::size_t end = once.find('\n', at);
        ASSERT_NE(std::string::npos, end);
        const std::string line = once.substr(at, end - at);
        EXPECT_EQ(0u, line.rfind("str=[", 0)) << line;
        for (const char* field : {"] m_CurLlen=[", "] m_Llimit=[52.00] Ttype=[ ] m_nLFUsed=[0] m_flgLastChar=[0]",
                                  " m_CurLno=[", "] m_nLastLine=[", "] m_flgDiffFont=[", "] m_dTiplen=[",
                                  "] m_dTumeGap=[", "] m_nTipCnt=[", "] m_dTiplenTotal=["})
            EXPECT_NE(std::string::npos, line.find(field)) << field << "\n" << line;
        EXPECT_EQ("  :", line.substr(line.size() - 3)) << line;
        at = end + 1;
    }
    EXPECT_GT(lines, 5u);
}

}  // namespace
