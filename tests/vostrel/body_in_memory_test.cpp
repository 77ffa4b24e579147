// A page's body is kept in memory up to a bound and goes on in a scratch
// file beyond it. Either way the EPS file is the same, byte for byte, no
// scratch file outlives the call, and a folder that could take no scratch
// file fails the page with the code it always had.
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
        int spills = -1;
        std::string eps;
    };
    Result Convert(const std::string& page, std::size_t bound) {
        Result r;
        fs::remove(Path("page.eps"));
        r.code = ConvertPageFiles(Path(page).c_str(), Path("page.eps").c_str(), "", 0, "", bound, &r.spills);
        r.eps = fs::exists(Path("page.eps")) ? ReadFile(Path("page.eps")) : "(none)";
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
        // Bound 0: every body goes to a scratch file.
        const Result scratch = Convert(page, 0);
        ASSERT_EQ(0, scratch.code) << page;
        EXPECT_EQ(1, scratch.spills) << page;
        const std::size_t size = BodySize(scratch.eps);
        ASSERT_GT(size, 0u) << page;
        struct Case {
            std::size_t bound;
            int spills;
        } cases[] = {{size - 1, 1}, {size, 0}, {size + 1, 0}, {CEpsFile::kBodyInMemory, 0}};
        for (const Case& c : cases) {
            const Result r = Convert(page, c.bound);
            EXPECT_EQ(0, r.code) << page << " " << c.bound;
            EXPECT_EQ(c.spills, r.spills) << page << " " << c.bound;
            EXPECT_EQ(scratch.eps, r.eps) << page << " " << c.bound;
        }
        EXPECT_TRUE(ScratchFiles().empty()) << page;
    }
    EXPECT_GT(BodySize(Convert("big.utf", 0).eps), 64u * 1024u);
    EXPECT_TRUE(Messages().empty());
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
    int spills = -1;
    ASSERT_EQ(0, ConvertPageFiles(Path("conv.ini").c_str(), "", "", 0, "", 0, &spills));
    EXPECT_EQ(3, spills);
    std::vector<std::string> scratchRoute;
    for (const char* n : {"a", "b", "c"}) scratchRoute.push_back(ReadFile(Path("out/" + std::string(n) + ".eps")));
    ASSERT_EQ(0, ConvertPageFiles(Path("conv.ini").c_str(), "", "", 0, "", 64 * 1024, &spills));
    EXPECT_EQ(1, spills);
    int i = 0;
    for (const char* n : {"a", "b", "c"}) EXPECT_EQ(scratchRoute[i++], ReadFile(Path("out/" + std::string(n) + ".eps"))) << n;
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
    // Without a home folder the scratch folder is the EPS file's.
    g_EpsEnv = EpsEnvironment();
    g_EpsEnv.SetFilePaths(FolderText(Path("macro")).c_str(), FolderText(Path("pitch")).c_str());
    fs::create_directories(Path("out"));
    int spills = -1;
    EXPECT_EQ(0, ConvertPageFiles(Path("big.utf").c_str(), Path("out/page.eps").c_str(), "", 0, "", 0, &spills));
    EXPECT_EQ(1, spills);
    EXPECT_EQ(-2004, ConvertPageFiles(Path("big.utf").c_str(), Path("nofolder/page.eps").c_str(), "", 0, "", 0, &spills));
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
