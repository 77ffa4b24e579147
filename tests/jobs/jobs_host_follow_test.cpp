// orlath-run --eps converts each page while the engine lays out the next:
// the EPS files are those a conversion after the run makes, byte for byte,
// also where a page is deleted or replaced under ERRMODE; a run that fails
// keeps none.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "eps_step.h"
#include "job_run.h"
#include "jobs/listing_run.h"
#include "platform/codepage.h"

namespace {

using namespace jobtest;

class HostFollow : public JobFolder {
protected:
    // Every listed page converted again after the run, into a folder of its
    // own: each EPS of the run is the same, byte for byte, and the run's
    // folder holds the EPS of the listed pages only.
    void ExpectAsConvertedAfterTheRun(const JobRun& run, const std::set<std::string>& others = {}) {
        orlathrun::EpsStep step;
        std::string error;
        ASSERT_TRUE(step.Load(error, BuildFolder())) << error;
        const fs::path after = Path("after");
        fs::create_directories(after);
        std::set<std::string> want(others.begin(), others.end());
        for (const std::string& page : run.pages) {
            // The published list names the pages as their files are named.
            orlathrun::PageStamp stamp;
            std::string message;
            ASSERT_EQ(orlathrun::Converted::kYes, step.ConvertPage(page, run.out, after, stamp, message)) << message;
            EXPECT_TRUE(ReadFile(run.EpsFile(page)) == ReadFile(after / (page + ".eps"))) << page;
            want.insert(page);
        }
        EXPECT_EQ(want, EpsFilesBelow(run.eps));
    }

    // The EPS files below a folder, by their paths from it without ".eps".
    static std::set<std::string> EpsFilesBelow(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == ".eps")
                names.insert(e.path().lexically_relative(folder).replace_extension().string());
        return names;
    }

    static std::string ErrLog(const JobRun& run) {
        const fs::path log = run.out / "ERR_u.LOG";
        return fs::exists(log) ? ReadFile(log) : std::string();
    }
};

// The listing and a run of many small pages (address cards, ten times
// over): the EPS of the run are those converted after it. The listing's
// first EPS was written before its last page was laid out (the cards are
// laid out faster than the converter starts).
TEST_F(HostFollow, PagesConvertedAlongsideAreThoseConvertedAfterTheRun) {
    const fs::path address = ExampleFolder("address");
    std::string cards;
    for (int i = 0; i < 10; ++i) cards += ReadFile(address / "addresses.csv");
    WriteFile(Path("cards.csv"), cards);
    ASSERT_EQ("", listingjob::MakeData(2000, Path("listing.csv")));
    struct Case {
        const char* job;
        fs::path definition, data;
        std::size_t pages;
    } cases[] = {
        {"listing", ExampleFolder("listing") / "listing.def", Path("listing.csv"), 84},
        {"address", address / "address.def", Path("cards.csv"), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const JobRun run = RunJob(m_dir, c.job, c.definition, c.data);
        ASSERT_EQ(0, run.host.exitCode) << run.host.output;
        ASSERT_EQ(c.pages, run.pages.size());
        EXPECT_NE(std::string::npos,
                  run.host.output.find("eps: " + std::to_string(c.pages) + " pages converted into " +
                                       run.eps.string() + "\n"))
            << run.host.output;
        ExpectAsConvertedAfterTheRun(run);
        if (c.job == std::string("listing"))
            EXPECT_LT(fs::last_write_time(run.EpsFile(run.pages.front())),
                      fs::last_write_time(run.PageFile(run.pages.back())));
    }
}

// Pages named by their records in Japanese -- names whose CP932 form holds
// the byte 0x5C (表, ソ), with and without a folder cut from the name
// (APEXCEPT) -- are listed as their files are named (UTF-8, the folder part
// cut with '/'; the engine's own list holds them in CP932) and each
// converted under its own name, as a conversion after the run makes it;
// every page draws its record's text.
TEST_F(HostFollow, PagesWithJapaneseNames) {
    ExpectOracles();
    if (HasFatalFailure()) return;
    auto definition = [](const std::string& header) {
        return NamedPagesDefinition("ERRMODE=1\n" + header, (ExampleFolder("namelist") / "fonts.tbl").string());
    };
    struct Case {
        const char* name;
        std::string header;
        std::vector<std::pair<std::string, std::string>> records;  // name, text
        std::vector<std::string> pages;                             // as listed (UTF-8), in order
    } cases[] = {
        {"names",
         "",
         {{"表紙", "表紙の頁"}, {"ソース", "ソースの頁"}, {"頁", "頁の頁"}, {"東京", "東京の頁"}, {"A表B", "混ざった名"},
          {"plain", "ASCII"}},
         {"表紙", "ソース", "頁", "東京", "A表B", "plain"}},
        // The first four bytes of a name become its folder, the cut never
        // inside a character: 表示\板 (表 and 示 in the folder).
        {"folders",
         "APEXCEPT=1\n",
         {{"表示板", "表示板の頁"}, {"ソース表", "ソース表の頁"}, {"東京都港区", "港区の頁"}},
         {"表示/板", "ソー/ス表", "東京/都港区"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Path(c.name);
        WriteFile(dir / "job.def", definition(c.header));
        std::string records;
        for (const auto& [name, text] : c.records) records += name + ",BODY," + text + "\n";
        WriteFile(dir / "job.csv", records);
        // Without host folders the folder cut from a name is made in the
        // working folder; with them, in the host's output folder, or in the
        // working folder when they give none (the definition's folders
        // give way to the host's: its font table is the host's table
        // folder's).
        const struct {
            const char* what;
            bool hostFolders;
            bool outputFolder;
        } runs[] = {{"no host folders", false, false},
                    {"host folders with an output folder", true, true},
                    {"host folders without one", true, false}};
        for (const auto& r : runs) {
            SCOPED_TRACE(r.what);
            const std::string run_ = r.hostFolders ? (r.outputFolder ? "of_" : "nof_") : "";
            JobRun run;
            run.out = dir / (run_ + "out");
            run.eps = dir / (run_ + "eps");
            std::vector<std::string> args = {(BuildFolder() / "orlath-run").string(), "--out",
                                             run.out.string(), "--eps", run.eps.string()};
            if (r.hostFolders) {
                std::string out;
                if (r.outputFolder) {
                    args[2] = (dir / (run_ + "work")).string();
                    fs::create_directories(run.out);
                    out = run.out.string() + "/";
                }
                args.insert(args.end(), {"--folders", ",," + out + "," + ExampleFolder("namelist").string() + "/,,"});
            }
            args.insert(args.end(), {(dir / "job.def").string(), (dir / "job.csv").string()});
            run.host = RunProgram(args);
            run.pages = Lines(run.eps / "pages.lst");
            ASSERT_EQ(0, run.host.exitCode) << run.host.output << ErrLog(run);
            EXPECT_NE(std::string::npos,
                      run.host.output.find("eps: " + std::to_string(c.pages.size()) + " pages converted into " +
                                           run.eps.string() + "\n"))
                << run.host.output;
            EXPECT_EQ(c.pages, run.pages);
            ExpectAsConvertedAfterTheRun(run);
            std::vector<fs::path> eps;
            for (const std::string& page : c.pages) eps.push_back(run.eps / (page + ".eps"));
            ExpectEachDrawsInsideItsBox(eps, CidFontMapFile());
            std::vector<std::string> texts;
            for (const auto& record : c.records) texts.push_back(record.second);
            EXPECT_EQ(texts, TextOfEachEps(eps, CidFontMapFile(), dir / (run_ + "pages.pdf")));
        }
    }
}

// A run that fails part way (ERRMODE 2 stops at the page of a record that
// fits nowhere) answers as a failed run, and keeps no EPS, of the pages
// listed before the failure neither; the list is published as ever, and an
// EPS of an earlier run's page stays.
TEST_F(HostFollow, ARunThatFailsPartWayKeepsNoEps) {
    ASSERT_EQ("", listingjob::MakeData(1000, Path("listing.csv")));
    std::vector<std::string> lines = Lines(Path("listing.csv"));
    // The address of record 700, four times over: it fits no size.
    std::vector<std::string> f = Fields(lines[699]);
    f[6] = f[6] + f[6] + f[6] + f[6];
    std::string records;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 699) {
            records += lines[i] + "\n";
            continue;
        }
        for (std::size_t k = 0; k < f.size(); ++k) records += (k ? "," : "") + f[k];
        records += "\n";
    }
    WriteFile(Path("failing.csv"), records);
    WriteFile(Path("listing/eps/earlier.eps"), "earlier");
    const JobRun run = RunJob(m_dir, "listing", ExampleFolder("listing") / "listing.def", Path("failing.csv"),
                              {"--chg", "errmode,ADDITEM,<HEADER\r\nERRMODE=2\r\n>"});
    EXPECT_EQ(1, run.host.exitCode) << run.host.output;
    EXPECT_EQ(0u, run.host.output.find("result: -300\n")) << run.host.output;
    EXPECT_EQ(std::string::npos, run.host.output.find("eps:")) << run.host.output;
    EXPECT_EQ(29u, run.pages.size()) << ErrLog(run);
    EXPECT_EQ(std::vector<fs::path>{run.eps / "earlier.eps"}, FilesWithExtension(run.eps, ".eps"));
    EXPECT_EQ("earlier", ReadFile(run.eps / "earlier.eps"));
}

// Pages named by a record (OUTITEM), one a page. A page whose record names
// no block (APSELECT 1) is passed over: no page and no EPS of it. A later
// page of a name taken before is dropped under ERRMODE 1, and the run, which
// lost its record, fails and leaves no EPS; under ERRMODE 1000 it replaces
// the earlier page's file, and the EPS is that of the later page, though the
// earlier was listed, and converted, long before.
TEST_F(HostFollow, PagesDeletedOrReplacedUnderErrModeLeaveNoEpsOfThem) {
    auto definition = [](int errMode) {
        return NamedPagesDefinition("ERRMODE=" + std::to_string(errMode) + "\nAPSELECT=1\n", "fonts.tbl");
    };
    std::string records = "dup,BODY,first version\n";
    for (int i = 1; i <= 300; ++i) {
        records += "p" + std::to_string(i) + (i == 40 ? ",NOBLOCK," : ",BODY,") + "page " + std::to_string(i) + "\n";
    }
    // Record p40, whose key names no block, is passed over (APSELECT): it
    // makes no page and no EPS, and the page before it stays.
    auto expectDeleted = [](const JobRun& run) {
        EXPECT_FALSE(fs::exists(run.out / "p40.UTF"));
        EXPECT_FALSE(fs::exists(run.EpsFile("p40")));
        EXPECT_TRUE(fs::exists(run.out / "p39.UTF"));
    };
    records += "dup,BODY,second version\n";
    WriteFile(Path("job.csv"), records);
    {
        SCOPED_TRACE("ERRMODE 1");
        WriteFile(Path("job1.def"), definition(1));
        const JobRun run = RunJob(m_dir / "1", "namelist", Path("job1.def"), Path("job.csv"));
        // The second page named dup is dropped, and with it its record:
        // the run fails.
        EXPECT_EQ(1, run.host.exitCode) << run.host.output << ErrLog(run);
        EXPECT_EQ(300u, run.pages.size());
        EXPECT_NE(std::string::npos, ReadFile(run.out / "dup.UTF").find("first version"));
        EXPECT_EQ(std::set<std::string>{}, EpsFilesBelow(run.eps));
        expectDeleted(run);
    }
    {
        SCOPED_TRACE("ERRMODE 1000");
        WriteFile(Path("job1000.def"), definition(1000));
        const JobRun run = RunJob(m_dir / "1000", "namelist", Path("job1000.def"), Path("job.csv"));
        EXPECT_EQ(0, run.host.exitCode) << run.host.output << ErrLog(run);
        ASSERT_EQ(300u, run.pages.size());
        EXPECT_EQ("dup", run.pages.front());
        EXPECT_NE(std::string::npos, ReadFile(run.out / "dup.UTF").find("second version"));
        ExpectAsConvertedAfterTheRun(run);
        expectDeleted(run);
        EXPECT_TRUE(fs::exists(run.EpsFile("p39")));
    }
}

}  // namespace
