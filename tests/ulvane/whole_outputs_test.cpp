// A job's sheet and EPS file appear under their names only when whole. A
// job killed while it writes its sheet (a two-sided print job while it
// appends its back side), or a two-sided EPS job killed in its back pass,
// leaves the earlier file of that name byte for byte; a two-sided EPS job
// whose back pass fails leaves its front, whole; a later job clears what
// the killed one left and writes its outputs whole.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "real_job_env.h"
#include "support/alarm_guard.h"
#include "ulvane.h"

namespace {

using namespace ulvtest;

// Two pages side by side on a sheet with crop marks.
const char* kPattern =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n";
const char* kOneSided = "P2|S2\r\nF.def|A01|a\r\nF.def|A02|b\r\n";
// Engine runs 1 and 2 make the front, 3 and 4 the back.
const char* kTwoSided = "RYOMEN\r\nP2|S2\r\nF.def|A01|a\r\nF.def|A02|b\r\nPAGEGAE\r\nP2|S2\r\nB.def|B01|c\r\nB.def|B02|d\r\n";

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WholeOutputs : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat", kPattern);
        WriteFile(m_dir / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
    }
    int Run(const std::string& data, int tp, const std::string& eps = "") {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, nullptr, Home().c_str(), "", eps.c_str(), "");
    }
};

// Killed while its sheet is neither the earlier nor the new size (the
// two-sided job while its back side is appended): the sheet is the earlier
// one, byte for byte. The next job removes the hidden file the killed one
// left and gives the sheet whole.
TEST_F(WholeOutputs, PrintJobKilledWhileItWritesItsSheetLeavesTheEarlierSheet) {
    AlarmGuard alarm(240);
    // Crop marks of some megabytes: writing a sheet takes a while.
    std::string marks;
    for (int i = 0; i < 400000; ++i) marks += "L 0,0 " + std::to_string(i % 297) + ",1\r\n";
    WriteFile(m_dir / "pattern" / "tombo.utf", marks);
    const fs::path sheet = m_dir / "UTF" / "PageUp.utf";
    const struct Case {
        const char* name;
        const char* data;
    } cases[] = {{"one-sided", kOneSided}, {"two-sided", kTwoSided}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRyomenOffset(0, 0, 0, 0);
        ASSERT_EQ(0, Run(c.data, 1));
        const std::string earlier = ReadFile(sheet);
        SetRyomenOffset(5, 5, 7, 7);
        ASSERT_EQ(0, Run(c.data, 1));
        const std::string whole = ReadFile(sheet);
        ASSERT_NE(earlier, whole);
        // The two-sided job is killed while it appends its back side.
        const std::size_t back = whole.find("<HD PGCHG>");
        const std::size_t before = back == std::string::npos ? 0 : back;
        // On a loaded machine the job can end between two looks at its
        // sheet: it is then run again, from the earlier sheet, a few times.
        bool writing = false;
        int status = 0;
        for (int attempt = 0; attempt < 3 && !writing; ++attempt) {
            WriteFile(sheet, earlier);
            const pid_t child = ::fork();
            if (child == 0) ::_exit(Run(c.data, 1) == 0 ? 0 : 1);
            ASSERT_GT(child, 0);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            bool ended = false;
            while (!writing && !ended && std::chrono::steady_clock::now() < until) {
                if (::waitpid(child, &status, WNOHANG) == child) {
                    ended = true;
                    break;
                }
                for (const auto& e : fs::directory_iterator(m_dir / "UTF")) {
                    const std::string name = e.path().filename().string();
                    if (name != "PageUp.utf" && !name.starts_with(".PageUp.utf.")) continue;
                    std::error_code ec;
                    const auto size = fs::file_size(e.path(), ec);
                    if (!ec && size > before && size < whole.size() && size != earlier.size()) writing = true;
                }
            }
            if (!ended) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
            }
        }
        ASSERT_TRUE(writing) << "the job was not seen writing its sheet before it ended";
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(earlier == ReadFile(sheet)) << "a sheet of " << ReadFile(sheet).size() << " bytes";

        ASSERT_EQ(0, Run(c.data, 1));
        EXPECT_TRUE(whole == ReadFile(sheet));
        for (const std::string& name : Names(m_dir / "UTF")) EXPECT_NE('.', name[0]) << name;
    }
}

// A sheet that cannot be written whole (here past a file-size limit):
// the job gives -8 and the sheet under its name is the earlier one; a
// two-sided print job whose back side fails leaves its whole front sheet.
TEST_F(WholeOutputs, PrintJobThatCannotWriteItsSheetLeavesAWholeOne) {
    std::string marks;
    for (int i = 0; i < 2000; ++i) marks += "L 0,0 " + std::to_string(i % 297) + ",1\r\n";
    WriteFile(m_dir / "pattern" / "tombo.utf", marks);
    const fs::path sheet = m_dir / "UTF" / "PageUp.utf";
    enum Left { kEarlier, kFront };
    const struct Case {
        const char* name;
        const char* data;
        bool failInBack;
        Left left;
    } cases[] = {
        {"one-sided", kOneSided, false, kEarlier},
        {"two-sided, in its front", kTwoSided, false, kEarlier},
        {"two-sided, in its back", kTwoSided, true, kFront},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRyomenOffset(0, 0, 0, 0);
        ASSERT_EQ(0, Run(c.data, 1));
        const std::string earlier = ReadFile(sheet);
        SetRyomenOffset(5, 5, 7, 7);
        ASSERT_EQ(0, Run(c.data, 1));
        const std::string whole = ReadFile(sheet);
        const std::string front = whole.substr(0, whole.find("<HD PGCHG>"));
        WriteFile(sheet, earlier);
        const std::size_t limit = c.failInBack ? front.size() + 8 : front.size() - 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            ::_exit(Run(c.data, 1) == -8 ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not -8";
        EXPECT_TRUE((c.left == kEarlier ? earlier : front) == ReadFile(sheet));
        for (const std::string& name : Names(m_dir / "UTF")) EXPECT_NE('.', name[0]) << name;
    }
}

// The converter of these jobs: the fake, with a back side that fails,
// kills the job or is larger, as a case asks.
struct Converter {
    static inline short backResult = 0;
    static inline bool killAfterBack = false;
    static inline std::size_t sideBytes = 0;
    static short Convert(const char* page, const char* eps, const char* mode, int rot, const char* ini,
                         const char* home, const char* table, int32_t version) {
        const bool isBack = TheFakes().conversions.size() == 1;
        if (isBack && backResult != 0) return backResult;
        const short r = FakeLinks().midToEps3(page, eps, mode, rot, ini, home, table, version);
        if (sideBytes > 0) WriteFile(eps, std::string(sideBytes, isBack ? 'b' : 'f'));
        if (isBack && killAfterBack) ::raise(SIGKILL);
        return r;
    }
};

// The engine of these jobs: the fake, killing the job at its n-th run.
struct Engine {
    static inline int killOnRun = 0;
    static int Main4(char* def, char* data, char* option, int type, HDC hdc, const char* home, const char* table) {
        if (static_cast<int>(TheFakes().runs.size()) + 1 == killOnRun) ::raise(SIGKILL);
        return FakeLinks().orlathMain4(def, data, option, type, hdc, home, table);
    }
};

// A two-sided EPS job over an earlier EPS file that fails in its back
// pass gives its failure and leaves its front EPS, whole (also when the
// back could not be appended to it whole); one killed in its back pass
// leaves the earlier file byte for byte. Nothing else of the job takes a
// name there. The next job removes what the killed one left (no back-side
// file stays) and writes both sides.
TEST_F(WholeOutputs, TwoSidedEpsJobEndedInItsBackPassLeavesItsFrontOrTheEarlierFile) {
    AlarmGuard alarm(60);
    constexpr int kKilled = 1;
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0 of an earlier job\n";
    const struct Case {
        const char* name;
        void (*arrange)();
        int result;
        std::string left;
    } cases[] = {
        {"the back's definition is missing", [] { TheFakes().failOnRun = 3; }, -7, "%!EPS 1\n"},
        {"the back's conversion fails", [] { Converter::backResult = -2003; }, -2003, "%!EPS 1\n"},
        {"a file-size limit in the append",
         [] {
             Converter::sideBytes = 3000;
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{5000, 5000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         -8, std::string(3000, 'f')},
        {"killed in the back's page runs", [] { Engine::killOnRun = 3; }, kKilled, earlier},
        {"killed once the back is converted", [] { Converter::killAfterBack = true; }, kKilled, earlier},
    };
    UlvaneLinks links = Links();
    links.orlathMain4 = Engine::Main4;
    links.midToEps3 = Converter::Convert;
    InstallLinks(links);
    const std::vector<std::string> jobFiles{"UTF", "file1.txt", "file2.txt", "job.txt", "out.eps", "pattern",
                                            "ulvane_u.log"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("out.eps"), earlier);
        const pid_t child = ::fork();
        if (child == 0) {
            TheFakes().conversions.clear();
            TheFakes().runs.clear();
            c.arrange();
            ::_exit(Run(kTwoSided, 0, Path("out.eps").string()) == c.result ? 0 : 1);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        if (c.result == kKilled) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not the expected result";
        }
        EXPECT_EQ(c.left, ReadFile(Path("out.eps")));
        // Nothing of the job but hidden files beside the earlier one.
        for (const std::string& name : Names(m_dir))
            EXPECT_TRUE(name[0] == '.' || std::count(jobFiles.begin(), jobFiles.end(), name)) << name;

        TheFakes().conversions.clear();
        TheFakes().runs.clear();
        ASSERT_EQ(0, Run(kTwoSided, 0, Path("out.eps").string()));
        EXPECT_EQ("%!EPS 1\n%!EPS 2\n", ReadFile(Path("out.eps")));
        EXPECT_EQ(jobFiles, Names(m_dir));
    }
}

// The sides of a two-sided EPS job, converted into hidden files, keep the
// titles of the names they stand for when the job gives none: the job's
// EPS file and the back side's "page2.eps". The converter is left without
// a title, as the job found it.
TEST_F(WholeOutputs, HiddenSidesAreTitledByTheirNames) {
    ASSERT_EQ(0, Run(kTwoSided, 0, Path("out.eps").string()));
    const auto& c = TheFakes().conversions;
    ASSERT_EQ(2u, c.size());
    EXPECT_EQ("out.eps", c[0].title);
    EXPECT_EQ("page2.eps", c[1].title);
    EXPECT_EQ("", TheFakes().epsTitle);
    for (const Conversion& conv : c) {
        const fs::path target = conv.epsFile;
        EXPECT_EQ(m_dir, target.parent_path());
        EXPECT_TRUE(target.filename().string().starts_with(".out.eps." + std::to_string(::getpid()) + "-"))
            << conv.epsFile;
    }
    EXPECT_EQ((std::vector<std::string>{"UTF", "file1.txt", "file2.txt", "job.txt", "out.eps", "pattern",
                                        "ulvane_u.log"}),
              Names(m_dir));
}

// Through the real engine and converter: both sides stand whole in the
// EPS file under the titles of their names, and nothing hidden stays.
TEST_F(RealJob, TwoSidedEpsJobIsWholeUnderItsName) {
    Pattern("<ARYPTRN\r\nNAME=P1\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
            "<BLKARY\r\nNAME=S1\r\nPTRN=150,1,100,1\r\nPAPERSZ=150,90\r\n>\r\n");
    WriteFile(Path("sheet.eps"), "earlier\n");
    ASSERT_EQ(0, Run("RYOMEN\r\nP1|S1\r\nCARD.def|A01|表\r\nPAGEGAE\r\nP1|S1\r\nCARD.def|B01|裏\r\n", 0,
                     Path("sheet.eps").string()));
    const std::string eps = ReadFile(Path("sheet.eps"));
    const std::size_t back = eps.find("%!PS-Adobe-3.0 EPSF-3.0", 1);
    ASSERT_NE(std::string::npos, back) << eps.substr(0, 200);
    EXPECT_EQ(0u, eps.find("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: \r\n%%For: (TOBRIN)()\r\n%%Title: (sheet.eps)\r\n"));
    EXPECT_EQ(back, eps.find("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: \r\n%%For: (TOBRIN)()\r\n%%Title: (page2.eps)\r\n"));
    for (const std::string& name : Names(m_dir)) EXPECT_NE('.', name[0]) << name;
    EXPECT_NE(std::string::npos, eps.rfind("%%EOF\r\n", back - 1));
    EXPECT_TRUE(eps.ends_with("%%EOF\r\n"));
    for (const std::string& name : Names(m_dir / "UTF")) EXPECT_NE('.', name[0]) << name;
}

}  // namespace
