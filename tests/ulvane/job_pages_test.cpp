// Every page a job asks for is on its sheet, or the job fails and its log
// names the page, with a fake engine: lists of the pattern file of any
// length, page names that meet in one page file, pages that do not appear,
// engine runs that fail.
#include "real_job_env.h"
#include "ulvane.h"

namespace {

using namespace ulvtest;

class JobPages : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        TheFakes().pageFolder = (m_dir / "UTF").string();
        // Every page is 10 x 8 and draws one line from its origin.
        TheFakes().pageText = [](const std::string&) { return "<HD PSIZE=10,8>\r\nL 0,0 1,1\r\n"; };
    }
    int Run(const std::string& data, int tp = 1) {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, nullptr, Home().c_str(), "", tp == 0 ? "sheet.eps" : "", "");
    }
    std::string Sheet() const { return ReadFile(m_dir / "UTF" / "PageUp.utf"); }
};

// "1,2,...,n" and the job data of n pages P1 ... Pn.
std::string Order(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? "," : "") + std::to_string(i);
    return s;
}
std::string JobData(const std::string& names, int n) {
    std::string s = names + "\r\n";
    for (int i = 1; i <= n; ++i) s += "D.def|P" + std::to_string(i) + "|x\r\n";
    return s;
}
// n values "v,0,v,0,...,v": n / 2 steps of v, n / 2 + 1 columns or rows.
std::string Steps(int n, int v) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i > 0 ? "," : "") + std::to_string(i % 2 ? 0 : v);
    return s;
}

// Lists of many more than 200 values keep every value: a DATAORDER of 600
// positions on a sheet of 30 x 20, a NEW_PTRN of 250 columns (499 values)
// and one of 201 rows. Every page is run and placed at its position.
TEST_F(JobPages, ListsOfManyValuesKeepEveryValue) {
    const struct Case {
        const char* what;
        std::string blk;
        int pages;
        std::function<std::pair<int, int>(int)> at;
    } cases[] = {
        {"600 positions", "PTRN=10,30,8,20\r\nPAPERSZ=300,160\r\n", 600,
         [](int k) { return std::pair{k % 30 * 10, (20 - k / 30 - 1) * 8}; }},
        {"250 columns", "NEW_PTRN=" + Steps(499, 12) + ";20\r\nPAPERSZ=3000,20\r\n", 250,
         [](int k) { return std::pair{k * 12, 0}; }},
        {"201 rows", "NEW_PTRN=10;" + Steps(401, 8) + "\r\nPAPERSZ=10,1610\r\n", 201,
         [](int k) { return std::pair{0, k * 8}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheFakes().runs.clear();
        WriteFile(m_dir / "pattern" / "menptrn.dat", "<ARYPTRN\r\nNAME=P\r\nDATANUM=" + std::to_string(c.pages) +
                                                         "\r\nDATAORDER=" + Order(c.pages) +
                                                         "\r\n>\r\n<BLKARY\r\nNAME=G\r\n" + c.blk + ">\r\n");
        ASSERT_EQ(0, Run(JobData("P|G", c.pages)));
        ASSERT_EQ(static_cast<std::size_t>(c.pages), TheFakes().runs.size());
        EXPECT_EQ("P" + std::to_string(c.pages) + "|x", TheFakes().runs.back().controlText);
        const std::string sheet = Sheet();
        std::string expected = sheet.substr(0, sheet.find("\r\n") + 2);
        for (int k = 0; k < c.pages; ++k) {
            const auto [x, y] = c.at(k);
            expected += kInsert + "L " + Pt(x, y) + " " + Pt(x + 1, y + 1) + "\r\n";
        }
        EXPECT_EQ(expected, sheet);
    }
}

}  // namespace
