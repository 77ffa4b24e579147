// A two-sided EPS job with the real converter: one EPS file holding the
// front and the back document, which Ghostscript renders as exactly two
// pages without an error, the back drawn at the back's converter offset.
#include <dlfcn.h>

#include <sstream>

#include "ulvane.h"
#include "ulvane_test_env.h"
#include "support/run_program.h"
#include "vostrel/vostrel_test_env.h"

namespace {

using namespace ulvtest;

// The lower left corners of the pages' boxes.
std::vector<std::pair<double, double>> BoxCorners(const std::string& gsOutput) {
    std::vector<std::pair<double, double>> lefts;
    const std::string key = "%%HiResBoundingBox:";
    for (std::size_t pos = 0; (pos = gsOutput.find(key, pos)) != std::string::npos; pos += key.size()) {
        std::istringstream in(gsOutput.substr(pos + key.size(), 100));
        double llx = 0, lly = 0;
        in >> llx >> lly;
        lefts.emplace_back(llx, lly);
    }
    return lefts;
}

class EpsJob : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        ASSERT_EQ(0, testprog::RunProgram({"gs", "--version"}).exitCode) << "Ghostscript (gs) is needed";
        // The converter as the driver library meets it: libvostrel.so.
        const fs::path lib = vostreltest::BuildFolder();
        ASSERT_TRUE(fs::exists(lib / "EPSMACRO.DAT")) << lib;
        m_vostrel = dlopen((lib / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_vostrel) << dlerror();
        auto setPaths = reinterpret_cast<int32_t (*)(const char*, const char*)>(
            dlsym(m_vostrel, "_Z14EpsSetFilePathPKcS0_"));
        UlvaneLinks links = Links();
        links.midToEps3 = reinterpret_cast<decltype(links.midToEps3)>(
            dlsym(m_vostrel, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i"));
        links.setEpsTitle = reinterpret_cast<decltype(links.setEpsTitle)>(dlsym(m_vostrel, "_Z11SetEpsTitlePKc"));
        links.setEpsOffset = reinterpret_cast<decltype(links.setEpsOffset)>(dlsym(m_vostrel, "SetEpsOffset"));
        ASSERT_TRUE(setPaths && links.midToEps3 && links.setEpsTitle && links.setEpsOffset);
        setPaths((lib.string() + "/").c_str(), ((lib / "PITCH").string() + "/").c_str());
        m_setOffset = links.setEpsOffset;
        InstallLinks(links);
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat",
                  "<ARYPTRN\r\nNAME=P\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
                  "<BLKARY\r\nNAME=S\r\nPTRN=100,1,100,1\r\nOFFSET=20,20\r\nPAPERSZ=210,297\r\n>\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
        TheFakes().pageText = [](const std::string&) {
            return ReadFile(fs::path(ORLATH_TEST_DATA) / "pagefiles" / "figures.utf");
        };
    }
    void TearDown() override {
        if (m_setOffset) m_setOffset(0, 0);
        UlvaneTest::TearDown();
        if (m_vostrel) dlclose(m_vostrel);
    }
    void* m_vostrel = nullptr;
    int (*m_setOffset)(double, double) = nullptr;
};

TEST_F(EpsJob, TwoSidedJobRendersAsTwoPagesFrontThenBack) {
    SetRyomenOffset(0, 0, 50, 0);
    WriteFile(m_dir / "job.txt", "RYOMEN\r\nP|S\r\nF.def|A01|a\r\nPAGEGAE\r\nP|S\r\nB.def|B01|b\r\n");
    ASSERT_EQ(0, UlvaneVusk(Path("job.txt").c_str(), 0, nullptr, Home().c_str(), "", Path("out.eps").c_str(),
                            "two sides"));
    EXPECT_FALSE(fs::exists(m_dir / "page2.eps"));
    const testprog::ProgramRun run = testprog::RunProgram(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", Path("out.eps").string()});
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Error")) << run.output;
    const auto corners = BoxCorners(run.output);
    ASSERT_EQ(2u, corners.size()) << run.output;
    // The back is the same page moved by 50 mm; the portrait sheet is
    // turned for the EPS, so the move is along the EPS's y.
    EXPECT_NEAR(0, corners[1].first - corners[0].first, 0.01) << run.output;
    EXPECT_NEAR(50 * 72 / 25.4, corners[1].second - corners[0].second, 0.5) << run.output;
}

}  // namespace
