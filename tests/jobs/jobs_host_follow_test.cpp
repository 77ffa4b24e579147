// orlath-run --eps converts each page while the engine lays out the next:
// the EPS files are those a conversion after the run makes, byte for byte,
// also where a page is deleted or replaced under ERRMODE; a run that fails
// keeps none.
#include <gtest/gtest.h>

#include <set>

#include "eps_step.h"
#include "job_run.h"
#include "jobs/listing_run.h"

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
        for (const std::string& page : run.pages) {
            orlathrun::PageStamp stamp;
            std::string message;
            ASSERT_TRUE(step.ConvertPage(page, run.out, after, stamp, message)) << message;
            EXPECT_TRUE(ReadFile(run.EpsFile(page)) == ReadFile(after / (page + ".eps"))) << page;
        }
        std::set<std::string> want(run.pages.begin(), run.pages.end());
        want.insert(others.begin(), others.end());
        EXPECT_EQ(want, Stems(FilesWithExtension(run.eps, ".eps")));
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
// no block (APSELECT 1) is deleted and never listed: no EPS of it. A later
// page of a name taken before is dropped under ERRMODE 1; under ERRMODE
// 1000 it replaces the earlier page's file, and the EPS is that of the
// later page, though the earlier was listed, and converted, long before.
TEST_F(HostFollow, PagesDeletedOrReplacedUnderErrModeLeaveNoEpsOfThem) {
    auto definition = [](int errMode) {
        return "<HEADER\nERRMODE=" + std::to_string(errMode) +
               "\nAPSELECT=1\nPOSUNIT=M\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
               "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\n<OUTITEM\nREFNAME=NAME\n>\n<DEFITEM\nREFNAME=KIND\n>\n"
               "ITEM=NAME,KIND,A\n>\n"
               "<STYLEDEF\nNAME=S_H\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n"
               "<ITEMDEF\nNAME=T_HEAD\nTYPE=STANDARD\nSTYLEREF=S_H\nSIZE=100,8\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
               "<BLOCKDEF\nNAME=BODY\nSIZE=150,70\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\nITEMSET=A,T_HEAD\n>\n"
               "<PAGEDEF\nSIZE=210,297\nOUTFILE=N%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\n"
               "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,70,N\nBLOCK=BODY,1\n>\n>\n";
    };
    std::string records = "dup,BODY,first version\n";
    for (int i = 1; i <= 300; ++i) {
        records += "p" + std::to_string(i) + (i == 40 ? ",NOBLOCK," : ",BODY,") + "page " + std::to_string(i) + "\n";
    }
    // The page of record p40 goes, and the one named p39 that it ended.
    auto expectDeleted = [](const JobRun& run) {
        for (const char* page : {"p39", "p40"}) {
            EXPECT_FALSE(fs::exists(run.out / (std::string(page) + ".UTF"))) << page;
            EXPECT_FALSE(fs::exists(run.EpsFile(page))) << page;
        }
    };
    records += "dup,BODY,second version\n";
    WriteFile(Path("job.csv"), records);
    {
        SCOPED_TRACE("ERRMODE 1");
        WriteFile(Path("job1.def"), definition(1));
        const JobRun run = RunJob(m_dir / "1", "namelist", Path("job1.def"), Path("job.csv"));
        EXPECT_EQ(0, run.host.exitCode) << run.host.output << ErrLog(run);
        // The second page named dup is dropped too.
        EXPECT_EQ(299u, run.pages.size());
        EXPECT_NE(std::string::npos, ReadFile(run.out / "dup.UTF").find("first version"));
        ExpectAsConvertedAfterTheRun(run);
        expectDeleted(run);
    }
    {
        SCOPED_TRACE("ERRMODE 1000");
        WriteFile(Path("job1000.def"), definition(1000));
        const JobRun run = RunJob(m_dir / "1000", "namelist", Path("job1000.def"), Path("job.csv"));
        EXPECT_EQ(0, run.host.exitCode) << run.host.output << ErrLog(run);
        ASSERT_EQ(299u, run.pages.size());
        EXPECT_EQ("dup", run.pages.front());
        EXPECT_NE(std::string::npos, ReadFile(run.out / "dup.UTF").find("second version"));
        ExpectAsConvertedAfterTheRun(run);
        expectDeleted(run);
    }
}

}  // namespace
