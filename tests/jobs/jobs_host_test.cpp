// The EPS step of the command-line host (orlath-run --eps DIR): after a
// run that returned 0, every page of the run's output-name list becomes
// DIR/<page>.eps through libvostrel.so; a page that cannot be converted is
// named with the converter's result and makes the exit status 3.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "job_run.h"
#include "platform/codepage.h"
#include "support/alarm_guard.h"
#include "support/tmpfs_mount.h"

namespace {

using namespace jobtest;

class HostEps : public JobFolder {
protected:
    JobRun RunAddress(const std::vector<std::string>& extra = {}) {
        const fs::path example = ExampleFolder("address");
        return RunJob(m_dir, "address", example / "address.def", example / "addresses.csv", extra);
    }
};

TEST_F(HostEps, EveryListedPageBecomesAnEpsFileOfItsName) {
    const JobRun run = RunAddress();
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("result: 0")) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("eps: 20 pages converted into " + run.eps.string()))
        << run.host.output;

    // One card a record, listed in page order; the list replaces the
    // definition's own.
    ASSERT_EQ(20u, run.pages.size());
    for (std::size_t i = 0; i < run.pages.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "AD%03zu", i + 1);
        EXPECT_EQ(name, run.pages[i]);
    }
    EXPECT_FALSE(fs::exists(run.out / "cards.lst"));

    // The EPS folder holds one EPS per page file and nothing else (the
    // converter's temporary body files are gone).
    const std::set<std::string> listed(run.pages.begin(), run.pages.end());
    EXPECT_EQ(listed, Stems(FilesWithExtension(run.out, ".utf")));
    EXPECT_EQ(listed, Stems(FilesWithExtension(run.eps, ".eps")));
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(run.eps)) entries += e.path().filename() != "pages.lst";
    EXPECT_EQ(20u, entries);
    for (const std::string& page : run.pages) {
        const std::string eps = ReadFile(run.EpsFile(page));
        EXPECT_EQ(0u, eps.find("%!PS-Adobe-3.0 EPSF-3.0")) << page;
        // 100 x 148 mm.
        EXPECT_NE(std::string::npos, eps.find("%%BoundingBox: 0 0 283 419")) << page;
    }
}

// A page whose EPS file cannot be written: the converter's result names
// it, every other page is still converted, and the exit status is 3.
TEST_F(HostEps, AFailingConversionIsReportedAndTheOthersGoOn) {
    fs::create_directories(m_dir / "address" / "eps" / "AD003.eps");
    const JobRun run = RunAddress();
    EXPECT_EQ(3, run.host.exitCode) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("AD003.utf not converted: MidToEps2 returned -2003"))
        << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("eps: 19 pages converted")) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("eps: 1 pages not converted")) << run.host.output;
    EXPECT_EQ(20u, run.pages.size());
    EXPECT_TRUE(fs::exists(run.EpsFile("AD002")));
    EXPECT_TRUE(fs::exists(run.EpsFile("AD004")));
    EXPECT_TRUE(fs::is_directory(run.EpsFile("AD003")));
}

// A run that starts at BEGREC or stops at MAXREC (result 2, a normal end)
// converts the pages it wrote, every one and no other, and exits 0.
TEST_F(HostEps, RecordRangesConvertThePagesWritten) {
    const fs::path example = ExampleFolder("address");
    const std::string def = ReadFile(example / "address.def");
    const std::string link = "ITEM=CODE,ZIP,ADDR,SEI,MEI\r\n";
    const std::size_t at = def.find(link);
    ASSERT_NE(std::string::npos, at);
    struct Case {
        const char* range;
        const char* result;
    } cases[] = {{"BEGREC=18", "result: 0"}, {"MAXREC=3", "result: 2"}, {"BEGREC=4\r\nMAXREC=6", "result: 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        std::string ranged = def;
        ranged.insert(at, std::string(c.range) + "\r\n");
        const fs::path dir = Path(std::to_string(&c - cases));
        WriteFile(dir / "range.def", ranged);
        const JobRun run = RunJob(dir, "address", dir / "range.def", example / "addresses.csv");
        EXPECT_EQ(0, run.host.exitCode) << run.host.output;
        EXPECT_NE(std::string::npos, run.host.output.find(c.result)) << run.host.output;
        // Some of the twenty cards, one a page, each listed once.
        const std::set<std::string> written = Stems(FilesWithExtension(run.out, ".utf"));
        EXPECT_FALSE(written.empty());
        EXPECT_LT(written.size(), 20u);
        EXPECT_EQ(written.size(), run.pages.size());
        EXPECT_EQ(written, std::set<std::string>(run.pages.begin(), run.pages.end()));
        EXPECT_EQ(written, Stems(FilesWithExtension(run.eps, ".eps")));
        EXPECT_NE(std::string::npos,
                  run.host.output.find("eps: " + std::to_string(written.size()) + " pages converted"))
            << run.host.output;
    }
}

// A page whose placed EPS is left out by the converter (a text file named
// note.eps, an empty file): its EPS is complete, the box stays empty, and
// the page counts as converted with a warning naming each file left out and
// the converter's log; every page converted, but not as drawn, exits 4. A
// run that fails later keeps no EPS of such a page either.
TEST_F(HostEps, PagesConvertedWithoutAPlacedFile) {
    ExpectOracles();
    if (HasFatalFailure()) return;
    WriteFile(Path("note.eps"), "a note, no art\n");
    WriteFile(Path("empty.eps"), "");
    WriteFile(Path("good.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 moveto 72 72 lineto stroke\n");
    auto definition = [this](int errMode) {
        std::string figures;
        for (int i = 1; i <= 2; ++i)
            figures += "<ITEMDEF\nNAME=FIG" + std::to_string(i) + "\nTYPE=CAD,EPS\nSCALEMODE=1\nSIZE=40,40\nFILEPATH=" +
                       m_dir.string() + "/\nXPOS=" + std::to_string(10 + 50 * (i - 1)) + ",L,P,L\nYPOS=-30,T,P,T\n>\n";
        return "<HEADER\nERRMODE=" + std::to_string(errMode) + "\nPOSUNIT=M\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
               "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\nITEM=F1,F2,T\n>\n"
               "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=8\nMAXLNO=1\n>\n"
               "<ITEMDEF\nNAME=TEXT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=100,10\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n>\n" +
               figures +
               "<BLOCKDEF\nNAME=BODY\nSIZE=210,297\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\nITEMSET=T,TEXT\n"
               "ITEMSET=F1,FIG1\nITEMSET=F2,FIG2\n>\n"
               "<PAGEDEF\nSIZE=210,297\nOUTFILE=F%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n"
               "ARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
    };
    const std::string dir = m_dir.string() + "/";
    struct Case {
        const char* name;
        const char* record;
        int exitCode;
        std::string without;  // what the warning names; "" for none
    } cases[] = {
        {"text file", "note.eps,good.eps,テキストの頁", 4,
         "without the placed file " + dir + "note.eps (has no PostScript head)"},
        {"two left out", "note.eps,empty.eps,二つの図", 4,
         "without the placed files " + dir + "note.eps (has no PostScript head), " + dir + "empty.eps (is empty)"},
        {"placed", "good.eps,good.eps,図のある頁", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path job = Path(c.name);
        WriteFile(job / "job.def", definition(1));
        WriteFile(job / "job.csv", std::string(c.record) + "\n");
        const JobRun run = RunJob(job, "namelist", job / "job.def", job / "job.csv");
        EXPECT_EQ(c.exitCode, run.host.exitCode) << run.host.output;
        EXPECT_NE(std::string::npos, run.host.output.find("eps: 1 pages converted into " + run.eps.string() + "\n"))
            << run.host.output;
        EXPECT_EQ(std::string::npos, run.host.output.find("not converted")) << run.host.output;
        const std::string warning = "orlath-run: warning: " + run.PageFile("F001").string() + " converted " +
                                    c.without + "; the converter's log: " + (run.out / "vostrel_u.log").string() + "\n";
        if (c.without.empty()) {
            EXPECT_EQ(std::string::npos, run.host.output.find("warning")) << run.host.output;
        } else {
            EXPECT_NE(std::string::npos, run.host.output.find(warning)) << run.host.output;
            EXPECT_NE(std::string::npos, run.host.output.find("eps: 1 pages converted without a placed file\n"))
                << run.host.output;
        }
        ASSERT_EQ(std::vector<std::string>{"F001"}, run.pages);
        ExpectEachDrawsInsideItsBox(run.EpsFiles(), CidFontMapFile());
        const std::string record = c.record;
        EXPECT_EQ(std::vector<std::string>{record.substr(record.rfind(',') + 1)},
                  TextOfEachEps(run.EpsFiles(), CidFontMapFile(), job / "page.pdf"));
    }

    // ERRMODE 2: the note's page, many pages after it, then a page whose
    // figure is missing, which stops the run: no EPS of any page stays.
    std::string records = "note.eps,good.eps,first\n";
    for (int i = 0; i < 150; ++i) records += "good.eps,good.eps,page " + std::to_string(i) + "\n";
    records += "missing.eps,good.eps,last\n";
    const fs::path job = Path("failing");
    WriteFile(job / "job.def", definition(2));
    WriteFile(job / "job.csv", records);
    const JobRun run = RunJob(job, "namelist", job / "job.def", job / "job.csv");
    EXPECT_EQ(1, run.host.exitCode) << run.host.output;
    EXPECT_EQ(0u, run.host.output.find("result: -300\n")) << run.host.output;
    EXPECT_EQ(151u, run.pages.size()) << run.host.output;
    EXPECT_EQ(std::vector<fs::path>{}, FilesWithExtension(run.eps, ".eps"));
}

// Pages named by their records (OUTITEM) into a folder of OUTPATH: without
// the folder no page file can be opened, each record is reported and left
// out, and the run fails -- never 0, through the host with or without the
// EPS step; with the folder there the same job writes its pages and
// answers 0.
TEST_F(HostEps, ARunThatCouldWriteNoPageFails) {
    auto definition = [](const std::string& errMode) {
        return NamedPagesDefinition(errMode, (ExampleFolder("namelist") / "fonts.tbl").string(), "OUTPATH=UTF/\n");
    };
    WriteFile(Path("job.csv"), "P1,BODY,one\nP2,BODY,two\n");
    const std::string refused = "［実行エラー］レコード番号:";
    std::string log;
    for (const char* page : {"1, 出力ファイルが開けません:P1\r\n", "2, 出力ファイルが開けません:P2\r\n"}) {
        std::string line;
        ASSERT_TRUE(platform::Utf8ToAnsi(refused + page, line));
        log += line;
    }
    struct Case {
        const char* name;
        const char* errMode;
        bool eps;
        bool folder;
        int exitCode;
        const char* result;
    } cases[] = {
        {"default", "", false, false, 1, "result: -200\n"},
        {"default --eps", "", true, false, 1, "result: -200\n"},
        {"ERRMODE 1", "ERRMODE=1\n", false, false, 1, "result: -200\n"},
        {"ERRMODE 1 --eps", "ERRMODE=1\n", true, false, 1, "result: -200\n"},
        {"ERRMODE 2", "ERRMODE=2\n", false, false, 1, "result: -200\n"},
        {"folder there", "", false, true, 0, "result: 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = Path(c.name);
        WriteFile(out / "job.def", definition(c.errMode));
        if (c.folder) fs::create_directories(out / "UTF");
        // Without host folders, which set OUTPATH aside.
        std::vector<std::string> args = {(BuildFolder() / "orlath-run").string(), "--out", out.string()};
        if (c.eps) args.insert(args.end(), {"--eps", (out / "eps").string()});
        args.insert(args.end(), {(out / "job.def").string(), Path("job.csv").string()});
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(c.exitCode, run.exitCode) << run.output;
        EXPECT_EQ(0u, run.output.find(c.result)) << run.output;
        if (c.folder) {
            EXPECT_EQ((std::vector<fs::path>{out / "UTF" / "P1.UTF", out / "UTF" / "P2.UTF"}),
                      FilesWithExtension(out / "UTF", ".UTF"));
            EXPECT_FALSE(fs::exists(out / "ERR_u.LOG"));
            continue;
        }
        EXPECT_FALSE(fs::exists(out / "UTF"));
        EXPECT_EQ(log, ReadFile(out / "ERR_u.LOG"));
        if (c.eps) EXPECT_EQ(std::vector<fs::path>{}, FilesWithExtension(out / "eps", ".eps"));
    }
}

// An EPS folder that takes no files (read only, or a full disk) would take
// neither the run's list nor its EPS files: the job stops before the run,
// says why and exits 3, never "0 pages converted" with 0.
TEST_F(HostEps, AnEpsFolderThatTakesNoFilesStopsTheJob) {
    const fs::path example = ExampleFolder("address");
    struct Case {
        const char* name;
        TmpfsMount::Kind kind;
    } cases[] = {{"read-only", TmpfsMount::kReadOnly}, {"full", TmpfsMount::kFull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path eps = Path(std::string(c.name) + "-eps");
        TmpfsMount mount(eps, c.kind);
        if (!mount.Mounted()) {
            std::printf("skipped: no tmpfs mount for %s\n", c.name);
            continue;
        }
        const ProgramRun run = RunProgram({(BuildFolder() / "orlath-run").string(), "--out",
                                           Path(c.name).string(), "--eps", eps.string(), "--folders",
                                           ",,,,," + example.string() + "/", (example / "address.def").string(),
                                           (example / "addresses.csv").string()});
        EXPECT_EQ(3, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("cannot write in the EPS folder " + eps.string()))
            << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("result:")) << run.output;
    }
}

// The hidden files of a run that was killed are removed by a later run into
// the EPS folder, with the EPS files the killed run made -- as its record
// tells: the regular files that stand under its pages' names with another
// inode than before it converted them -- and nothing else: an earlier EPS
// it had not reached, a link it refused to write through, a file reached
// through a linked folder all stay. The files of a run still alive stay.
// Before, every page the killed run listed lost its EPS, links went, and a
// name through a linked folder removed a file outside the EPS folder.
TEST_F(HostEps, ALaterRunRemovesTheListsOfKilledRuns) {
    const fs::path eps = m_dir / "address" / "eps";
    const fs::path outside = m_dir / "outside";
    fs::create_directories(eps);
    fs::create_directories(outside);
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(gone, ::waitpid(gone, nullptr, 0));
    const fs::path killed = eps / (".pages." + std::to_string(gone) + ".lst");
    const fs::path record = eps / (".pages." + std::to_string(gone) + ".made");
    const fs::path alive = eps / (".pages." + std::to_string(::getpid()) + ".lst");
    const fs::path aliveRecord = eps / (".pages." + std::to_string(::getpid()) + ".made");
    const fs::path other = eps / ".pages.x.lst";
    for (const fs::path& list : {killed, alive, other}) WriteFile(list, "X1\r\nX2\r\nX3\r\nX4\r\nsub/X5\r\n");
    // X1: the earlier run's, not reached. X2: made by the killed run over
    // the earlier one. X3: made where there was none. X4: a link the killed
    // run refused. sub/X5: the EPS folder's sub is a link to a folder
    // outside.
    WriteFile(eps / "X1.eps", "earlier X1");
    WriteFile(eps / "X2.eps", "earlier X2");
    WriteFile(outside / "X4.eps", "outside X4");
    WriteFile(outside / "X5.eps", "outside X5");
    fs::create_symlink(outside / "X4.eps", eps / "X4.eps");
    fs::create_symlink(outside, eps / "sub");
    auto inode = [](const fs::path& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0ULL;
    };
    std::string made;
    for (const char* name : {"X1", "X2", "X3", "X4"})
        made += std::to_string(inode(eps / (std::string(name) + ".eps"))) + " " + name + "\n";
    made += "0 sub/X5\n";
    // A line the kill cut short names no page.
    made += "0 X";
    WriteFile(record, made);
    WriteFile(aliveRecord, "0 X3\n");
    WriteFile(eps / "X2.eps.new", "killed run's X2");
    fs::rename(eps / "X2.eps.new", eps / "X2.eps");
    WriteFile(eps / "X3.eps", "killed run's X3");
    WriteFile(eps / "X.eps", "earlier X");

    const JobRun run = RunAddress();
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("orlath-run: run " + std::to_string(gone) + " into " +
                                                      eps.string() + " was killed: 2 EPS files of its pages removed\n"))
        << run.host.output;
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ("earlier X1", ReadFile(eps / "X1.eps"));
    EXPECT_FALSE(fs::exists(eps / "X2.eps"));
    EXPECT_FALSE(fs::exists(eps / "X3.eps"));
    EXPECT_TRUE(fs::is_symlink(eps / "X4.eps"));
    EXPECT_EQ("outside X4", ReadFile(outside / "X4.eps"));
    EXPECT_EQ("outside X5", ReadFile(outside / "X5.eps"));
    EXPECT_EQ("earlier X", ReadFile(eps / "X.eps"));
    EXPECT_EQ("X1\r\nX2\r\nX3\r\nX4\r\nsub/X5\r\n", ReadFile(alive));
    EXPECT_EQ("0 X3\n", ReadFile(aliveRecord));
    EXPECT_TRUE(fs::exists(other));
}

// Every name of the command line is tried before anything is made: an EPS
// folder that cannot be named in a definition line (a line end, a quote) or
// has no CP932 form stops the job with a message and leaves no folder
// behind, neither the EPS folder nor its missing parents nor the --out
// folder. Before, they were all made, and stayed empty.
TEST_F(HostEps, ARefusedNameMakesNoFolder) {
    const fs::path example = ExampleFolder("address");
    struct Case {
        std::string name;
        int exit;
        const char* told;
    } cases[] = {{"dir\ne", 3, "the EPS folder cannot be named in a definition"},
                 {"q\"e", 3, "the EPS folder cannot be named in a definition"},
                 {"emoji\xF0\x9F\x98\x80", 2, "has no CP932 (ANSI) form"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path parent = m_dir / "parent";
        const ProgramRun run = RunProgram({(BuildFolder() / "orlath-run").string(), "--out", (m_dir / "out").string(),
                                           "--eps", (parent / c.name / "eps").string(),
                                           (example / "address.def").string(), (example / "addresses.csv").string()});
        EXPECT_EQ(c.exit, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.told)) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("result:")) << run.output;
        EXPECT_FALSE(fs::exists(parent));
        EXPECT_FALSE(fs::exists(m_dir / "out"));
    }
}

// Pages with Japanese names: the published list names them as their files
// are named (UTF-8), so that a line of it and ".eps" name the page's EPS
// file, as run-sample.sh finds its first page; the line ends are the
// engine's. Before, the list held the names in CP932.
TEST_F(HostEps, TheListNamesPagesAsTheirFilesAreNamed) {
    const fs::path example = ExampleFolder("address");
    std::string def = ReadFile(example / "address.def");
    const std::size_t at = def.find("OUTFILE=AD%03d.utf");
    ASSERT_NE(std::string::npos, at);
    def.replace(at, 18, "OUTFILE=会員名簿_%02d.utf");
    WriteFile(m_dir / "jp.def", def);
    const JobRun run = RunJob(m_dir, "address", m_dir / "jp.def", example / "addresses.csv");
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    std::string expected;
    for (int i = 1; i <= 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "会員名簿_%02d", i);
        expected += std::string(name) + "\r\n";
        EXPECT_TRUE(fs::is_regular_file(run.eps / (std::string(name) + ".eps"))) << name;
        EXPECT_TRUE(fs::is_regular_file(run.out / (std::string(name) + ".utf"))) << name;
    }
    EXPECT_EQ(expected, ReadFile(run.eps / "pages.lst"));
    EXPECT_EQ(20u, FilesWithExtension(run.eps, ".eps").size());
    EXPECT_EQ(std::vector<fs::path>{run.eps / "pages.lst"}, FilesWithExtension(run.eps, ".lst"));
}

// The list drops the page file's extension: page files of another OUTFILE
// form are found by their name.
TEST_F(HostEps, PageFilesOfAnotherExtension) {
    const fs::path example = ExampleFolder("address");
    std::string def = ReadFile(example / "address.def");
    const std::size_t at = def.find("OUTFILE=AD%03d.utf");
    ASSERT_NE(std::string::npos, at);
    def.replace(at, 18, "OUTFILE=AD%03d.mid");
    WriteFile(m_dir / "mid.def", def);
    const JobRun run = RunJob(m_dir, "address", m_dir / "mid.def", example / "addresses.csv");
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    EXPECT_EQ(20u, FilesWithExtension(run.out, ".mid").size());
    EXPECT_EQ(Stems(FilesWithExtension(run.out, ".mid")), Stems(FilesWithExtension(run.eps, ".eps")));
}

// The host holds its paths in UTF-8; the libraries take CP932. A job whose
// folders have Japanese names runs whole, and a path that has no CP932 form
// is refused before the run, never handed over in another spelling.
TEST_F(HostEps, FoldersWithJapaneseNames) {
    const fs::path example = ExampleFolder("address");
    const JobRun run = RunJob(m_dir / "出力・東京都", "address", example / "address.def", example / "addresses.csv");
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("eps: 20 pages converted")) << run.host.output;
    ASSERT_EQ(20u, run.pages.size());
    EXPECT_EQ(Stems(FilesWithExtension(run.out, ".utf")), Stems(FilesWithExtension(run.eps, ".eps")));
    for (const std::string& page : run.pages)
        EXPECT_EQ(0u, ReadFile(run.EpsFile(page)).find("%!PS-Adobe-3.0 EPSF-3.0")) << page;

    for (const char* folder : {"출력", "out〜wave"}) {
        SCOPED_TRACE(folder);
        const JobRun refused = RunJob(m_dir / folder, "address", example / "address.def", example / "addresses.csv");
        EXPECT_EQ(2, refused.host.exitCode) << refused.host.output;
        EXPECT_NE(std::string::npos, refused.host.output.find("has no CP932 (ANSI) form")) << refused.host.output;
        EXPECT_EQ(std::string::npos, refused.host.output.find("result:")) << refused.host.output;
    }
}

// Exit status by case: a run that fails converts nothing (1); a usage
// error (2); an EPS folder that cannot be made stops before the run (3).
TEST_F(HostEps, ExitStatus) {
    const fs::path example = ExampleFolder("address");
    {
        SCOPED_TRACE("missing definition");
        const JobRun run = RunJob(m_dir, "address", m_dir / "none.def", example / "addresses.csv");
        EXPECT_EQ(1, run.host.exitCode) << run.host.output;
        EXPECT_EQ(std::string::npos, run.host.output.find("eps:")) << run.host.output;
        EXPECT_TRUE(FilesWithExtension(run.eps, ".eps").empty());
    }
    {
        SCOPED_TRACE("--eps without a folder");
        const ProgramRun run =
            RunProgram({(BuildFolder() / "orlath-run").string(), (example / "address.def").string(), "--eps"});
        EXPECT_EQ(2, run.exitCode) << run.output;
    }
    {
        SCOPED_TRACE("EPS folder is a file");
        WriteFile(m_dir / "taken", "x");
        const ProgramRun run =
            RunProgram({(BuildFolder() / "orlath-run").string(), "--out", (m_dir / "out").string(), "--eps",
                        (m_dir / "taken").string(), (example / "address.def").string(),
                        (example / "addresses.csv").string()});
        EXPECT_EQ(3, run.exitCode) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("result:")) << run.output;
    }
    {
        SCOPED_TRACE("without --eps the run converts nothing");
        const ProgramRun run = RunProgram({(BuildFolder() / "orlath-run").string(), "--out",
                                           (m_dir / "plain").string(), "--folders",
                                           ",,,,," + example.string() + "/", (example / "address.def").string(),
                                           (example / "addresses.csv").string()});
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(20u, Lines(m_dir / "plain" / "cards.lst").size());
        EXPECT_TRUE(FilesWithExtension(m_dir / "plain", ".eps").empty());
    }
}

// Two runs into one EPS folder, the second started and ended while the
// first is held mid-run: each converts its own pages, and the folder's
// list is that of the run that ended last.
TEST_F(HostEps, RunsIntoOneFolderEachConvertTheirOwnPages) {
    AlarmGuard alarm(240);
    // The long run: the address cards twenty times over, a card a page.
    const fs::path address = ExampleFolder("address");
    std::string cards;
    for (int i = 0; i < 20; ++i) cards += ReadFile(address / "addresses.csv");
    WriteFile(Path("cards.csv"), cards);
    const fs::path eps = Path("eps"), longOut = Path("long"), longOutput = Path("long.txt");
    const std::vector<std::string> longArgs = {(BuildFolder() / "orlath-run").string(),
                                               "--out", longOut.string(), "--eps", eps.string(),
                                               "--folders", ",,,,," + address.string() + "/",
                                               (address / "address.def").string(), Path("cards.csv").string()};
    const pid_t longRun = ::fork();
    ASSERT_GE(longRun, 0);
    if (longRun == 0) {
        const int fd = ::open(longOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<char*> argv;
        for (const std::string& a : longArgs) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Held once its first page is written, the long run waits while the
    // short one runs whole.
    int status = 0;
    bool ended = false;
    while (FilesWithExtension(longOut, ".utf").empty() && !ended) {
        ended = ::waitpid(longRun, &status, WNOHANG) == longRun;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(ended) << ReadFile(longOutput);
    ::kill(longRun, SIGSTOP);
    // kill() returns before the stop has reached every thread of the run.
    ASSERT_EQ(::waitpid(longRun, &status, WUNTRACED), longRun);
    // Stopped, not ended: on a loaded machine it may have laid out every
    // page by now, but it has still to convert them and write its list.
    ASSERT_TRUE(WIFSTOPPED(status)) << ReadFile(longOutput);
    const fs::path names = ExampleFolder("namelist");
    const ProgramRun shortRun = RunProgram({(BuildFolder() / "orlath-run").string(), "--out", Path("short").string(),
                                            "--eps", eps.string(), "--folders", ",,,,," + names.string() + "/",
                                            (names / "namelist.def").string(), (names / "names.csv").string()});
    ::kill(longRun, SIGCONT);
    ASSERT_EQ(::waitpid(longRun, &status, 0), longRun);

    const std::set<std::string> longPages = Stems(FilesWithExtension(longOut, ".utf"));
    const std::set<std::string> shortPages = Stems(FilesWithExtension(Path("short"), ".utf"));
    ASSERT_EQ(400u, longPages.size());
    ASSERT_FALSE(shortPages.empty());
    EXPECT_EQ(0, shortRun.exitCode) << shortRun.output;
    EXPECT_NE(std::string::npos,
              shortRun.output.find("eps: " + std::to_string(shortPages.size()) + " pages converted"))
        << shortRun.output;
    const std::string longRunOutput = ReadFile(longOutput);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << longRunOutput;
    EXPECT_NE(std::string::npos, longRunOutput.find("eps: 400 pages converted")) << longRunOutput;
    std::set<std::string> all = longPages;
    all.insert(shortPages.begin(), shortPages.end());
    EXPECT_EQ(all, Stems(FilesWithExtension(eps, ".eps")));
    const std::vector<std::string> listed = Lines(eps / "pages.lst");
    EXPECT_EQ(longPages, std::set<std::string>(listed.begin(), listed.end()));
    // No list of a run is left beside the EPS files.
    EXPECT_EQ(std::vector<fs::path>{eps / "pages.lst"}, FilesWithExtension(eps, ".lst"));
}

// orlath-run --eps converts the pages the run wrote, and says as many as
// it made: a page that finds no record (an empty data file between two) is
// no page, and a renamed page that comes to an earlier page's file under
// ERRMODE 1000 takes that file, listed once. Before, the empty page was
// written, listed and converted (3 pages for 2 of records), and the
// renamed page was listed again: "3 pages converted" with two EPS.
TEST_F(HostEps, OnlyPagesWithRecordsAreConvertedAndCounted) {
    WriteFile(Path("a.csv"), "BODY,rA\nBODY,rB\n");
    WriteFile(Path("e.csv"), "");
    WriteFile(Path("b.csv"), "BODY,rC\nEND,p001.utf\nBODY,rD\n");
    const std::string def =
        "<HEADER\nERRMODE=1000\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,K\n>\n"
        "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=3\n>\n"
        "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
        "<ITEMDEF\nNAME=T_HEAD\nTYPE=DUMMY\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=PB\n>\n"
        "<BLOCKDEF\nNAME=END\nSIZE=100,10\nCHGPAGE=2\nPATTERNREF=PE\n>\n"
        "<PATTERNDEF\nNAME=PB\nITEMSET=K,IK\n>\n<PATTERNDEF\nNAME=PE\nHITEMSET=K,T_HEAD\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=p%03d.utf\nDBFILE=" + Path("a.csv").string() + "\nDBFILE=" +
        Path("e.csv").string() + "\nDBFILE=" + Path("b.csv").string() +
        "\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,10,N\n"
        "BLOCK=BODY,1\nBLOCK=END,1\n>\n>\n";
    WriteFile(Path("run.def"), def);
    // The definition's own data files: no data file on the command line.
    JobRun run;
    run.out = Path("runs");
    run.eps = run.out / "eps";
    run.host = RunProgram({(BuildFolder() / "orlath-run").string(), "--out", run.out.string(), "--eps",
                           run.eps.string(), Path("run.def").string()});
    run.pages = Lines(run.eps / "pages.lst");
    EXPECT_EQ(0, run.host.exitCode) << run.host.output;
    // p001 (rA rB, a.csv); nothing of e.csv; page 2 (rC and the END
    // naming p001.utf) takes p001's file; p003 (rD).
    EXPECT_EQ((std::vector<std::string>{"p001", "p003"}), run.pages);
    EXPECT_NE(std::string::npos, run.host.output.find("eps: 2 pages converted")) << run.host.output;
    EXPECT_EQ((std::set<std::string>{"p001", "p003"}), Stems(FilesWithExtension(run.eps, ".eps")));
    EXPECT_EQ((std::set<std::string>{"p001", "p003"}), Stems(FilesWithExtension(run.out, ".utf")));
    EXPECT_NE(std::string::npos, ReadFile(run.out / "p001.utf").find(" rC\r\n"));
}

}  // namespace
