// The shared page-file fixtures (written by the engine's writer) converted
// whole, each EPS file compared with its expected text in
// tests/data/vostrel/expected/ (written anew with ORLATH_WRITE_GOLDEN=1).
// The macro files are one line each, so that the files show the header,
// body and trailer the converter writes itself.
#include <gtest/gtest.h>

#include "body_run.h"
#include "conversion.h"
#include "support/page_fixtures.h"

namespace {

using namespace vostreltest;

class FixtureConversion : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        InstallOneLineSetup();
    }
    void ExpectEps(const std::string& file, const std::string& expected) {
        const fs::path path = fs::path(ORLATH_TEST_DATA) / "vostrel" / "expected" / expected;
        const std::string bytes = ReadFile(Path(file));
        if (std::getenv("ORLATH_WRITE_GOLDEN")) WriteFile(path, bytes);
        EXPECT_EQ(ReadFile(path), bytes) << expected;
    }
};

// The EPS files of the placed figures are not in the folder: those pages
// are converted without them, answered 1, and the files named in the log.
TEST_F(FixtureConversion, EveryFixtureConvertsToItsExpectedEps) {
    const fs::path folder = fs::path(ORLATH_TEST_DATA) / "pagefiles";
    for (const auto& [name, bytes] : pagefixtures::MakeSet()) {
        if (!name.ends_with(".utf")) continue;
        SCOPED_TRACE(name);
        const std::string stem = name.substr(0, name.size() - 4);
        const fs::path page = folder / name;
        const int result = pagefixtures::PlacesEpsFiles(name) ? 1 : 0;
        ASSERT_EQ(result, ConvertPageFiles(page.c_str(), Path(stem + ".eps").c_str(), "", 0, ""));
        ExpectEps(stem + ".eps", stem + ".eps");
    }
    EXPECT_TRUE(Messages().empty());
    auto logged = [&](const char* page, const std::vector<std::string>& files) {
        std::string lines;
        for (const std::string& f : files)
            lines += "MidToEps fn[" + (folder / page).string() + "] image[" + f + "] cannot be opened\r\n";
        return lines;
    };
    EXPECT_EQ(logged("placed.utf", {"logo.eps", "own.eps"}) + logged("groups.utf", {"masked.eps"}) +
                  logged("all.utf", {"logo.eps", "own.eps", "masked.eps"}),
              ReadFile(Path("vostrel_u.log")));
}

// A page file that ends inside a mask group (its placed figure never came)
// closes the group at its end; the next file of the list is drawn as
// usual, not turned into clip paths.
TEST_F(FixtureConversion, FileEndingInsideAMaskGroupThenASecondFile) {
    const std::string groups = ReadFile(fs::path(ORLATH_TEST_DATA) / "pagefiles" / "groups.utf");
    const std::size_t cut = groups.find("CEND\r\n");
    ASSERT_NE(std::string::npos, cut);
    WriteFile(Path("pages/open.utf"), groups.substr(0, cut + 6));
    fs::copy_file(fs::path(ORLATH_TEST_DATA) / "pagefiles" / "figures.utf", Path("pages/figures.utf"));
    WriteFile(Path("conv.ini"), "MIDALL=" + Path("list.txt").string() + "\r\nMID=" + Path("pages").string() +
                                    "\r\nBMP=" + Path("out").string() + "\r\n");
    WriteFile(Path("list.txt"), "open\r\nfigures\r\n");
    fs::create_directories(Path("out"));
    ASSERT_EQ(0, ConvertPageFiles(Path("conv.ini").c_str(), "", "", 0, ""));
    ExpectEps("out/open.eps", "open_mask_group.eps");
    ExpectEps("out/figures.eps", "figures.eps");
    const std::string open = ReadFile(Path("out/open.eps"));
    EXPECT_NE(std::string::npos, open.find("h\r\nW\r\nn\r\nQ\r\n%AI5_EndLayer--"));
}

}  // namespace
