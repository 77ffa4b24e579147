// A page's body is kept in memory up to a bound and goes on beyond it in the
// EPS file itself, or in a scratch file where it may not. Every way the EPS
// file is the same, byte for byte, no scratch file outlives the call, and a
// folder that could take no scratch file fails the page with the code it
// always had.
#include <gtest/gtest.h>

#include "body_run.h"
#include "conversion.h"
#include "eps_file.h"

namespace {

using namespace vostreltest;

class BodyInMemory : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        InstallOneLineSetup();
        fs::create_directories(Path("home"));
        g_EpsEnv.SetHomePath(FolderText(Path("home")).c_str());
        WriteFile(Path("small.utf"), PageText("<HD PSIZE=210,297>\nL 0,0 25.4,0\n"));
        // Past the 64 KB buffer of the body: lines, texts, colours.
        std::string lines = "<HD PSIZE=210,297>\n<TA F=Mincho>\n";
        for (int i = 0; i < 2500; ++i) {
            const std::string n = std::to_string(i % 200);
            lines += "<LA C=0," + std::to_string(i % 100) + ",0,0>\nL " + n + ",1 " + n + ".5,190\nT 10," + n +
                     " record " + std::to_string(i) + "\n";
        }
        WriteFile(Path("big.utf"), PageText(lines));
    }

    struct Result {
        int code = 0;
        BodyRoutes routes;
        std::string eps;
    };
    Result Convert(const std::string& page, std::size_t bound, bool intoEps = true,
                   const std::string& eps = "page.eps") {
        Result r;
        r.routes.bound = bound;
        r.routes.intoEps = intoEps;
        fs::remove(Path(eps));
        r.code = ConvertPageFiles(Path(page).c_str(), Path(eps).c_str(), "", 0, "", r.routes);
        r.eps = fs::exists(Path(eps)) ? ReadFile(Path(eps)) : "(none)";
        return r;
    }
    // Files left in the scratch folder or anywhere else under the test's.
    std::vector<std::string> ScratchFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(m_dir)) {
            const std::string n = e.path().filename().string();
            if (n.size() > 4 && n.substr(n.size() - 4) == ".TMP") names.push_back(n);
        }
        return names;
    }
};

// The bytes between the layer's opening lines and the trailer.
std::size_t BodySize(const std::string& eps) {
    const std::string head = "%AI3_Note:\r\n0 D\r\n1 g\r\n";
    const std::size_t b = eps.find(head), e = eps.find("%AI5_EndLayer--");
    if (b == std::string::npos || e == std::string::npos) return 0;
    return e - b - head.size();
}

TEST_F(BodyInMemory, BothSidesOfTheBoundGiveTheSameFile) {
    for (const char* page : {"small.utf", "big.utf"}) {
        // Bound 0 without the EPS route: every body goes to a scratch file.
        const Result scratch = Convert(page, 0, false);
        ASSERT_EQ(0, scratch.code) << page;
        EXPECT_EQ(1, scratch.routes.scratchPages) << page;
        EXPECT_EQ(0, scratch.routes.epsPages) << page;
        const std::size_t size = BodySize(scratch.eps);
        ASSERT_GT(size, 0u) << page;
        for (bool intoEps : {false, true}) {
            for (std::size_t bound : {std::size_t{0}, size - 1, size, size + 1, CEpsFile::kBodyInMemory}) {
                const Result r = Convert(page, bound, intoEps);
                const bool beyond = bound < size;
                EXPECT_EQ(0, r.code) << page << " " << bound << " " << intoEps;
                EXPECT_EQ(beyond && !intoEps ? 1 : 0, r.routes.scratchPages) << page << " " << bound << " " << intoEps;
                EXPECT_EQ(beyond && intoEps ? 1 : 0, r.routes.epsPages) << page << " " << bound << " " << intoEps;
                EXPECT_EQ(scratch.eps, r.eps) << page << " " << bound << " " << intoEps;
            }
        }
        EXPECT_TRUE(ScratchFiles().empty()) << page;
    }
    EXPECT_GT(BodySize(Convert("big.utf", 0).eps), 64u * 1024u);
    EXPECT_TRUE(Messages().empty());
}

// A body that left memory behind room for the header as it then was is
// moved once the header comes out longer (a colour or a font first used
// later, toward the end of the file) or shorter (a smaller page size given
// later, toward its start), over more than one block of the move; the file
// is the scratch route's, with no bytes of the room or the old body left.
TEST_F(BodyInMemory, BodyMovesWhenTheHeaderChangesItsLength) {
    std::string early = "<HD PSIZE=210,297>\n";
    for (int i = 0; i < 60000; ++i) early += "L 1,1 " + std::to_string(i % 200) + ".25,190\n";
    const struct Case {
        const char* name;
        std::string lines;
    } cases[] = {
        {"same", early + "L 0,0 5,5\n"},
        {"colour", early + "<LA CL=100,0,0,0>\nL LC 0,0 5,5\n"},
        {"font", early + "<TA F=Mincho>\nT 10,10 late text\n"},
        {"smaller", early + "<HD PSIZE=10,10>\nL 0,0 5,5\n"},
        {"colour+0x1A", early + "<LA CL=0,0,100,0>\nL LC 0,0 5,5\n\x1a"},
    };
    for (const Case& c : cases) {
        const std::string page = std::string(c.name) + ".utf";
        WriteFile(Path(page), PageText(c.lines));
        const Result scratch = Convert(page, 0, false);
        ASSERT_EQ(0, scratch.code) << c.name;
        ASSERT_GT(BodySize(scratch.eps), std::size_t{1} << 21) << c.name;
        const Result r = Convert(page, 64 * 1024);
        EXPECT_EQ(0, r.code) << c.name;
        EXPECT_EQ(1, r.routes.epsPages) << c.name;
        EXPECT_EQ(std::string(c.name) == "same" ? 0 : 1, r.routes.movedPages) << c.name;
        EXPECT_TRUE(scratch.eps == r.eps) << c.name << ": " << scratch.eps.size() << " against " << r.eps.size();
    }
    EXPECT_TRUE(ScratchFiles().empty());
}

// A page file converted into itself is read to its end before the EPS file
// takes its name: its body goes on in the EPS file's own new file, never in
// the page being read.
TEST_F(BodyInMemory, PageFileThatIsItsOwnEpsFile) {
    fs::create_directories(Path("ref"));
    const Result ref = Convert("big.utf", 0, true, "ref/self.eps");
    fs::copy_file(Path("big.utf"), Path("self.eps"));
    Result r;
    r.routes.bound = 0;
    ASSERT_EQ(0, ConvertPageFiles(Path("self.eps").c_str(), Path("self.eps").c_str(), "", 0, "", r.routes));
    EXPECT_EQ(0, r.routes.scratchPages);
    EXPECT_EQ(1, r.routes.epsPages);
    EXPECT_TRUE(ref.eps == ReadFile(Path("self.eps")));
    EXPECT_TRUE(ScratchFiles().empty());
}

// An EPS file that cannot be made when the body outgrows memory leaves the
// body to the scratch file and is reported at the end, as it always was.
TEST_F(BodyInMemory, EpsFileThatCannotBeMadeWhenTheBodyLeavesMemory) {
    const Result r = Convert("big.utf", 0, true, "nofolder/page.eps");
    EXPECT_EQ(-2003, r.code);
    EXPECT_EQ(1, r.routes.scratchPages);
    EXPECT_EQ(0, r.routes.epsPages);
    EXPECT_EQ("(none)", r.eps);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].text.find("page.eps"));
    EXPECT_TRUE(ScratchFiles().empty());
}

// Within one list call a page that spilled leaves the next page's body in
// memory again, and the files are those of the scratch-file route.
TEST_F(BodyInMemory, PagesOfAListSpillEachOnItsOwn) {
    fs::create_directories(Path("pages"));
    fs::create_directories(Path("out"));
    for (const char* n : {"a", "b", "c"})
        fs::copy_file(Path(std::string(n) == "b" ? "big.utf" : "small.utf"), Path("pages/" + std::string(n) + ".utf"));
    WriteFile(Path("conv.ini"), "MIDALL=" + Path("list.txt").string() + "\r\nMID=" + Path("pages").string() +
                                    "\r\nBMP=" + Path("out").string() + "\r\n");
    WriteFile(Path("list.txt"), "a\nb\nc\n");
    BodyRoutes routes;
    routes.bound = 0;
    routes.intoEps = false;
    ASSERT_EQ(0, ConvertPageFiles(Path("conv.ini").c_str(), "", "", 0, "", routes));
    EXPECT_EQ(3, routes.scratchPages);
    std::vector<std::string> scratchRoute;
    for (const char* n : {"a", "b", "c"}) scratchRoute.push_back(ReadFile(Path("out/" + std::string(n) + ".eps")));
    for (std::size_t bound : {std::size_t{0}, std::size_t{64 * 1024}}) {
        BodyRoutes eps;
        eps.bound = bound;
        ASSERT_EQ(0, ConvertPageFiles(Path("conv.ini").c_str(), "", "", 0, "", eps));
        EXPECT_EQ(bound == 0 ? 3 : 1, eps.epsPages);
        EXPECT_EQ(0, eps.scratchPages);
        int i = 0;
        for (const char* n : {"a", "b", "c"})
            EXPECT_EQ(scratchRoute[i++], ReadFile(Path("out/" + std::string(n) + ".eps"))) << n << " " << bound;
    }
    EXPECT_TRUE(ScratchFiles().empty());
}

// A home folder that could take no scratch file fails every page with
// -2004, no message and no EPS file, whether or not the body would have
// needed the file.
TEST_F(BodyInMemory, ScratchFolderThatTakesNoFile) {
    WriteFile(Path("plain-file"), "x");
    for (const char* home : {"missing", "plain-file"}) {
        g_EpsEnv.SetHomePath(Path(home).c_str());
        for (std::size_t bound : {std::size_t{0}, CEpsFile::kBodyInMemory}) {
            const Result r = Convert("small.utf", bound);
            EXPECT_EQ(-2004, r.code) << home << " " << bound;
            EXPECT_EQ("(none)", r.eps) << home << " " << bound;
        }
    }
    EXPECT_TRUE(Messages().empty());
    // Without a home folder the scratch folder is the EPS file's: a folder
    // missing there is the EPS file that cannot be made (-2003, named).
    g_EpsEnv = EpsEnvironment();
    g_EpsEnv.SetFilePaths(FolderText(Path("macro")).c_str(), FolderText(Path("pitch")).c_str());
    fs::create_directories(Path("out"));
    for (bool intoEps : {false, true}) {
        BodyRoutes routes;
        routes.bound = 0;
        routes.intoEps = intoEps;
        EXPECT_EQ(0, ConvertPageFiles(Path("big.utf").c_str(), Path("out/page.eps").c_str(), "", 0, "", routes));
        EXPECT_EQ(1, intoEps ? routes.epsPages : routes.scratchPages);
        Messages().clear();
        EXPECT_EQ(-2003,
                  ConvertPageFiles(Path("big.utf").c_str(), Path("nofolder/page.eps").c_str(), "", 0, "", routes));
        EXPECT_FALSE(fs::exists(Path("nofolder")));
        ASSERT_EQ(1u, Messages().size());
        EXPECT_EQ(Path("nofolder/page.eps").string(), Messages()[0].text);
    }
    EXPECT_TRUE(ScratchFiles().empty());
}

// The write that outgrows the bound raises the code of the scratch file
// that cannot be made; a final 0x1A of the body is dropped on both routes.
TEST_F(BodyInMemory, ScratchFileOfTheBody) {
    {
        CEpsFile eps(4096);
        eps.OpenBody(Path("missing").string(), 8);
        eps.WriteLine("0123456789");
        try {
            eps.Flush();
            ADD_FAILURE() << "no scratch file, no failure";
        } catch (const CEpsFile::ScratchFailed& failed) {
            EXPECT_EQ(-2004, failed.code);
        }
        EXPECT_TRUE(eps.ScratchName().empty());
    }
    for (std::size_t bound : {std::size_t{0}, std::size_t{100}}) {
        CEpsFile eps(4096);
        eps.OpenBody(FolderText(Path("home")), bound);
        eps.WriteString("body\r\n\x1a");
        eps.Flush();
        eps.Close();
        const std::string scratch = eps.ScratchName();
        EXPECT_EQ(bound == 0, !scratch.empty()) << bound;
        ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
        EXPECT_EQ(0, eps.AppendBody());
        eps.Close();
        eps.DropBody();
        EXPECT_EQ("body\r\n", ReadFile(Path("out.eps"))) << bound;
        EXPECT_TRUE(ScratchFiles().empty()) << bound;
    }
}

}  // namespace
