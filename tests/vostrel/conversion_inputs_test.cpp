// What a conversion call takes in: only regular files are read as the
// settings file, the list or a page file, and anything else is refused at
// once as a missing file of that name is; the names of a list stay inside
// the page and EPS folders; lines of the list and of a page file are
// bounded, so that memory never follows the longest line; a page that
// leaves a block open at its end is reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "body_run.h"
#include "conversion.h"
#include "support/alarm_guard.h"

namespace {

using namespace vostreltest;

class ConversionInputs : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        InstallOneLineSetup();
        fs::create_directories(Path("pages"));
        fs::create_directories(Path("out"));
    }
    // A page file with a line on it.
    void WritePage(const std::string& name, const std::string& lines = "L 0,0 25.4,0\n") {
        WriteFile(Path(name), PageText("<HD PSIZE=210,297>\n" + lines));
    }
    // A settings file naming list as MIDALL, pages/ as MID and out/ as BMP.
    void WriteSettings(const std::string& list) {
        WriteFile(Path("conv.ini"), "MIDALL=" + Path(list).string() + "\r\nMID=" + Path("pages").string() +
                                        "\r\nBMP=" + Path("out").string() + "\r\n");
    }
    int ConvertList(const std::string& settings = "conv.ini") {
        return ConvertPageFiles(Path(settings).c_str(), "", "", 0, "");
    }
    std::string Messages1() const {
        std::string out;
        for (const Message& m : Messages()) out += m.caption + ": " + m.text + "\n";
        return out;
    }
    // A node of each kind that is no regular file, made in the test's
    // folder under name + a suffix: a pipe, a folder and (where the test
    // may make one) a device that reads zeros without end.
    std::vector<std::string> SpecialFiles(const std::string& name) {
        std::vector<std::string> names;
        EXPECT_EQ(0, ::mkfifo(Path(name + "-pipe").c_str(), 0600));
        names.push_back(name + "-pipe");
        fs::create_directories(Path(name + "-folder"));
        names.push_back(name + "-folder");
        if (::mknod(Path(name + "-zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
            names.push_back(name + "-zero");
        return names;
    }
};

// The body between the layer's opening lines and the trailer.
std::string BodyOfEps(const std::string& eps) {
    const std::string head = "%AI3_Note:\r\n0 D\r\n1 g\r\n";
    const std::size_t b = eps.find(head), e = eps.find("%AI5_EndLayer--");
    if (b == std::string::npos || e == std::string::npos) return "(no body)";
    return WithLf(eps.substr(b + head.size(), e - b - head.size()));
}

bool IsWholeEps(const std::string& eps) {
    return eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0\r\n") && eps.ends_with("%%EOF\r\n");
}

// A value in kB of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":")) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Runs work in a child process; how much its peak memory rose above what
// it held at the start, in MB (-1 when the child did not end normally or
// its peak cannot be told). result receives work's result.
double PeakGrowthMb(const std::function<int()>& work, int& result) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // A child that does not end is stopped; its report is then missing.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(60);
        // The peak starts again from what the child holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS");
        const int r = work();
        const long peak = StatusKb("VmHWM");
        const long report[2] = {r, before < 0 || peak < 0 ? -1024 : peak - before};
        ssize_t ignored = ::write(pipeFds[1], report, sizeof report);
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    long report[2] = {0, 0};
    const ssize_t got = ::read(pipeFds[0], report, sizeof report);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof report) || !WIFEXITED(status)) return -1;
    result = static_cast<int>(report[0]);
    return static_cast<double>(report[1]) / 1024.0;
}

// A settings file, a list or a page file that is a pipe, a folder or a
// device is refused at once, with the result and the message that a
// missing file of that name gets.
TEST_F(ConversionInputs, OnlyRegularFilesAreRead) {
    const AlarmGuard guard(20);
    WritePage("pages/first.utf");
    // The yardsticks: missing files of those names.
    Messages().clear();
    const int missingSettings = ConvertList("absent.ini");
    const std::string missingSettingsMessage = Messages1();
    WriteSettings("absent.lst");
    Messages().clear();
    const int missingList = ConvertList();
    const std::string missingListMessage = Messages1();
    ASSERT_EQ(-1, missingSettings);
    ASSERT_EQ(-1, missingList);
    for (const std::string& name : SpecialFiles("settings")) {
        SCOPED_TRACE(name);
        Messages().clear();
        EXPECT_EQ(missingSettings, ConvertList(name));
        std::string expected = missingSettingsMessage;
        expected.replace(expected.find(Path("absent.ini").string()), Path("absent.ini").string().size(),
                         Path(name).string());
        EXPECT_EQ(expected, Messages1());
    }
    for (const std::string& name : SpecialFiles("list")) {
        SCOPED_TRACE(name);
        WriteSettings(name);
        Messages().clear();
        EXPECT_EQ(missingList, ConvertList());
        EXPECT_EQ(missingListMessage, Messages1());
        EXPECT_TRUE(fs::is_empty(Path("out")));
    }
    // A page file of the list: -2001 with its name, the earlier entry
    // converted.
    for (const std::string& name : SpecialFiles("pages/page")) {
        SCOPED_TRACE(name);
        fs::remove_all(Path("out"));
        fs::create_directories(Path("out"));
        const std::string entry = name.substr(std::string("pages/").size());
        fs::rename(Path(name), Path(name + ".utf"));
        WriteFile(Path("page.lst"), "first\r\n" + entry + "\r\nfirst\r\n");
        WriteSettings("page.lst");
        Messages().clear();
        EXPECT_EQ(-2001, ConvertList());
        EXPECT_EQ("ファイルオープンエラー: " + Path("pages").string() + "\\" + entry + ".utf\n", Messages1());
        EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/first.eps"))));
        EXPECT_FALSE(fs::exists(Path("out/" + entry + ".eps")));
    }
}

// Each name of a list is converted from the page-file folder into the EPS
// folder: an absolute name, or one that climbs out of the folders, is
// refused as a page file that cannot be opened, and nothing is read or
// written outside the folders. Names of subfolders that stay inside are
// converted.
TEST_F(ConversionInputs, ListNamesStayInsideTheirFolders) {
    WritePage("escaped.utf");
    WritePage("pages/first.utf");
    WritePage("pages/sub/inner.utf");
    fs::create_directories(Path("out/sub"));
    const std::string absolute = Path("escaped").string();
    const struct Case {
        std::string entry;
        bool refused;
    } cases[] = {
        {"../escaped", true},
        {"..\\escaped", true},
        {"sub/../../escaped", true},
        {"sub\\..\\..\\escaped", true},
        {"..", true},
        {absolute, true},
        {"sub/inner", false},
        {"sub\\inner", false},
        {"sub/../first", false},
        {"./first", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        for (const char* eps : {"escaped.eps", "out/first.eps", "out/sub/inner.eps"}) fs::remove(Path(eps));
        WriteFile(Path("names.lst"), c.entry + "\r\nfirst\r\n");
        WriteSettings("names.lst");
        Messages().clear();
        if (c.refused) {
            EXPECT_EQ(-2001, ConvertList());
            EXPECT_EQ("ファイルオープンエラー: " + Path("pages").string() + "\\" + c.entry + ".utf\n", Messages1());
            EXPECT_FALSE(fs::exists(Path("out/first.eps")));
        } else {
            EXPECT_EQ(0, ConvertList());
            EXPECT_TRUE(Messages().empty());
            EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/first.eps"))));
        }
        EXPECT_FALSE(fs::exists(Path("escaped.eps")));
        EXPECT_EQ(c.entry.starts_with("sub") && c.entry.ends_with("inner"), fs::exists(Path("out/sub/inner.eps")));
    }
}

// A line of the list longer than any name of a file is not held: it is
// refused as a page file that cannot be opened, its start named. A line of
// a page file past 16 MB is not held either: the page's body ends there,
// the EPS file is completed and the call gives 1, as for a page whose
// reading failed; such a line of placed art ends the art. Memory stays
// flat however long the line.
TEST_F(ConversionInputs, LongLinesAreNotHeld) {
    const AlarmGuard guard(120);
    const std::size_t kBound = std::size_t{16} << 20;
    WritePage("pages/first.utf");
    WritePage("pages/last.utf");
    const std::string longName(5000, 'n');
    WriteFile(Path("names.lst"), "first\r\n" + longName + "\r\nlast\r\n");
    WriteSettings("names.lst");
    EXPECT_EQ(-2001, ConvertList());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Path("pages").string() + "\\" + longName.substr(0, 4096) + ".utf", Messages()[0].text);
    EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/first.eps"))));
    EXPECT_FALSE(fs::exists(Path("out/last.eps")));

    // A line of exactly the bound is read; one byte more is not. (A line
    // of a letter the reader does not know, so that only its length
    // counts.)
    for (std::size_t length : {kBound, kBound + 1}) {
        SCOPED_TRACE(length);
        WritePage("pages/long.utf", "L 0,0 25.4,0\n" + std::string(length, 'X') + "\nL 0,0 0,25.4\n");
        const int r = ConvertPageFiles(Path("pages/long.utf").c_str(), Path("out/long.eps").c_str(), "", 0, "");
        const std::string eps = ReadFile(Path("out/long.eps"));
        EXPECT_TRUE(IsWholeEps(eps));
        const std::string body = BodyOfEps(eps);
        if (length == kBound) {
            EXPECT_EQ(0, r);
            EXPECT_NE(std::string::npos, body.find("0 72 L\nS\n"));
        } else {
            EXPECT_EQ(1, r);
            EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", body);
        }
    }

    // A list line and a page-file line of 64 MB without a line end.
    const std::size_t kHuge = std::size_t{64} << 20;
    const struct Case {
        const char* what;
        std::function<void()> write;
        std::function<int()> convert;
        int result;
    } cases[] = {
        {"list line",
         [&] { WriteFile(Path("names.lst"), "first\r\n" + std::string(kHuge, 'n')); },
         [&] { return ConvertList(); }, -2001},
        {"page-file line",
         [&] { WriteFile(Path("pages/huge.utf"), "<HD PSIZE=210,297>\r\n" + std::string(kHuge, 'X')); },
         [&] {
             return ConvertPageFiles(Path("pages/huge.utf").c_str(), Path("out/huge.eps").c_str(), "", 0, "");
         },
         1},
        {"line of placed art",
         [&] {
             WriteFile(Path("art.ai"), "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\n%%EndSetup\n" + std::string(kHuge, 'x'));
             WritePage("pages/art.utf", "IP 0,0 \"" + Path("art.ai").string() + "\" AI 25.4,25.4 BL 0 0\n");
         },
         [&] { return ConvertPageFiles(Path("pages/art.utf").c_str(), Path("out/art.eps").c_str(), "", 0, ""); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        int result = 0;
        const double growth = PeakGrowthMb(c.convert, result);
        EXPECT_EQ(c.result, result);
        EXPECT_GE(growth, 0.0);
        // Less than the line itself: what is held is the line's bound and
        // the copies on the way to it.
        EXPECT_LT(growth, 64.0);
    }
}

// A page that ends with a block still open (a rounded rectangle, a
// polyline, a text or text-area block, a Bezier or a spline block) lost
// what followed the block's start: the EPS file is completed, and the call
// gives 1. The same blocks closed give 0.
TEST_F(ConversionInputs, BlockLeftOpenAtTheEndOfThePage) {
    const struct Case {
        const char* block;
        const char* end;
    } cases[] = {
        {"RT 1,1 10,10\nR=1,1,1,1\n1,1\n10,1\n10,10\n1,10\n", "RTEND\n"},
        {"PL\n0,0\n5,5\n", "PLEND\n"},
        {"MT 5,5\nT 1,1 inner\n", "MTEND\n"},
        {"AT 0,0 50,20 MC\nT 1,1 in\n", "ATEND\n"},
        {"BZ\n0,0 1,1 2,2 3,3\n", "BZEND\n"},
        {"SP\n", "SPEND\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        WritePage("pages/open.utf", std::string("L 0,0 25.4,0\n") + c.block + "L 0,0 0,25.4\n");
        WritePage("pages/closed.utf", std::string("L 0,0 25.4,0\n") + c.block + c.end + "L 0,0 0,25.4\n");
        EXPECT_EQ(1, ConvertPageFiles(Path("pages/open.utf").c_str(), Path("out/open.eps").c_str(), "", 0, ""));
        EXPECT_TRUE(IsWholeEps(ReadFile(Path("out/open.eps"))));
        EXPECT_EQ(0, ConvertPageFiles(Path("pages/closed.utf").c_str(), Path("out/closed.eps").c_str(), "", 0, ""));
        // In a list the open block is reported, though a later page is whole.
        WriteFile(Path("open.lst"), "open\r\nclosed\r\n");
        WriteSettings("open.lst");
        EXPECT_EQ(1, ConvertList());
    }
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
