// Every page a job asks for is on its sheet, or the job fails and its log
// names the page, with a fake engine: lists of the pattern file of any
// length, page names that meet in one page file, pages that do not appear,
// engine runs that fail.
#include <algorithm>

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

// Two pages whose names meet in one page file (characters without a CP932
// form become blanks in file names; U+301C and U+FF5E are one CP932
// character; one name given twice for two records) fail the job before any
// page is laid out: -7, a log line naming both pages and the file, no
// sheet. The log quotes a character without a CP932 form by its code point
// (before, it wrote a blank, and the user could not tell the pages apart),
// and names the file as a path of this system. One page on two lines, or
// at two positions, is one page.
TEST_F(JobPages, PagesOfOneFileFailTheJob) {
    WriteFile(m_dir / "pattern" / "menptrn.dat",
              "<ARYPTRN\r\nNAME=P\r\nDATANUM=3\r\nDATAORDER=1,2,3\r\n>\r\n"
              "<ARYPTRN\r\nNAME=TWICE\r\nDATANUM=2\r\nDATAORDER=1,1,2\r\n>\r\n"
              "<BLKARY\r\nNAME=G\r\nPTRN=10,3,8,1\r\nPAPERSZ=30,8\r\n>\r\n");
    const struct Case {
        const char* data;
        int result;
        const char* log;  // UTF-8; the job log holds it in CP932
    } cases[] = {
        {"P|G\r\nD.def|a😀|x\r\nD.def|a😺|y\r\nD.def|C|z\r\n", -7,
         "Pages a<U+1F600> (entry 1) and a<U+1F63A> (entry 2) name one page file: HOME/UTF/a<U+1F63A>.UTF"},
        {"P|G\r\nD.def|C|z\r\nD.def|A〜B|x\r\nD.def|A～B|y\r\n", -7,
         "Pages A〜B (entry 2) and A～B (entry 3) name one page file: HOME/UTF/A～B.UTF"},
        {"P|G\r\nD.def|A01|x\r\nD.def|B|z\r\nD.def| A01 |y\r\n", -7,
         "Pages A01 (entry 1) and A01 (entry 3) name one page file: HOME/UTF/A01.UTF"},
        {"P|G\r\nD.def|A01|x\r\nE.def|A01|x\r\nD.def|C|z\r\n", -7,
         "Pages A01 (entry 1) and A01 (entry 2) name one page file: HOME/UTF/A01.UTF"},
        // One page: the same line twice, one entry at two positions; one
        // name alone.
        {"P|G\r\nD.def|A01|x\r\nD.def|A01|x\r\nD.def|C|z\r\n", 0, nullptr},
        {"TWICE|G\r\nD.def|A01|x\r\nD.def|C|z\r\n", 0, nullptr},
        {"P|G\r\nD.def|A〜B|x\r\nD.def|a😀|y\r\nD.def|C|z\r\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        ClearLog();
        TheFakes().runs.clear();
        fs::remove(m_dir / "UTF" / "PageUp.utf");
        ASSERT_EQ(c.result, Run(c.data));
        if (c.result == 0) {
            EXPECT_EQ(3u, TheFakes().runs.size());
            if (std::string(c.data).find("a😀") != std::string::npos) {
                const std::vector<std::string> lines = LogLines();
                EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Cp932(Home() + "UTF/a<U+1F600>.utf")));
            }
            // Three pages side by side.
            EXPECT_EQ("<HD PSIZE=30.00,8.00>\r\n" + kInsert + "L 0,0 1,1\r\n" + kInsert + "L 10,0 11,1\r\n" + kInsert +
                          "L 20,0 21,1\r\n",
                      Sheet());
            continue;
        }
        std::string log = c.log;
        log.replace(log.find("HOME/"), 5, Home());
        EXPECT_EQ(std::vector<std::string>{Cp932(log)}, LogLines());
        EXPECT_TRUE(TheFakes().runs.empty());
        EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
    }
}

// A run of the engine that fails ends the pass with -7; the log names the
// page and the engine's result.
TEST_F(JobPages, AFailedRunIsLoggedWithItsResult) {
    WriteFile(m_dir / "pattern" / "menptrn.dat",
              "<ARYPTRN\r\nNAME=P\r\nDATANUM=3\r\nDATAORDER=1,2,3\r\n>\r\n"
              "<BLKARY\r\nNAME=G\r\nPTRN=10,3,8,1\r\nPAPERSZ=30,8\r\n>\r\n");
    for (const int rc : {-200, -99, -1221, 5}) {
        SCOPED_TRACE(rc);
        ClearLog();
        TheFakes().runs.clear();
        TheFakes().failOnRun = 2;
        TheFakes().failRc = rc;
        EXPECT_EQ(-7, Run("P|G\r\nD.def|A01|x\r\nD.def|名前|y\r\nD.def|A03|z\r\n"));
        EXPECT_EQ(2u, TheFakes().runs.size());
        const std::vector<std::string> log = LogLines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(Cp932("Page 名前 (entry 2): OrlathMain4 ret[" + std::to_string(rc) + "]"), log.back());
        EXPECT_FALSE(fs::exists(m_dir / "UTF" / "PageUp.utf"));
    }
}

}  // namespace
